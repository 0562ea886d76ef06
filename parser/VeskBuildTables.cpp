// Tables: TABLE, TR, TD, TH and CAPTION build a table whose cells and
// caption are flows of their own; the table joins its flow at its end.
#include "VeskBuild.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

namespace {

constexpr TSymbolSet CellStops = {EndTable, TagTd, EndTd, TagTr, EndTr, TagTh, EndTh, TagCaption, EndCaption};

constexpr std::size_t CellAlignCut = 9;

// A cell's or row's ALIGN; none without one or for an unknown word.
THorzAlign CellAlign(const TAttributeList& attributes)
{
    return AlignCode(attributes.FindAttribute(AttrAlign), CellAlignCut);
}

// A cell's or row's VALIGN; the fallback without one or for an unknown word.
TVertAlign CellVAlign(const TAttributeList& attributes, TVertAlign fallback)
{
    const TAttribute* valign = attributes.FindAttribute(AttrVAlign);
    if (!valign) return fallback;
    std::string text = LowerCase(std::string_view(valign->Text).substr(0, CellAlignCut));
    if (text == "top" || text == "baseline") return TVertAlign::Top;
    if (text == "middle") return TVertAlign::Middle;
    if (text == "bottom") return TVertAlign::Bottom;
    return fallback;
}

// The sections of a cell not yet in its table, however deep.
void CollectCell(const TCellObj& cell, TSectionSet& sections)
{
    if (cell.Cell)
        for (const TSectionBase& section : *cell.Cell)
            CollectSectionsWithin(section, sections);
}

}   // namespace

// The table being built: the row and the cell open in it, the row's
// alignments, and what the TABLE tag found, which each cell starts from
// again and the table's end restores.
struct THtmlBuilder::TTableBuild {
    std::unique_ptr<ThtmlTable> Table;
    std::unique_ptr<TCellList> Row;
    std::unique_ptr<TCellObj> Cell;
    THorzAlign RowAlign = THorzAlign::None;
    TVertAlign RowVAlign = TVertAlign::Middle;
    TCell* Parent = nullptr;
    int Depth = 1;
    THorzAlign Align = THorzAlign::Left;
    TFontStyles Style = 0;
};

// The table's cells and caption are built in flows of their own while the
// enclosing flow waits; text met between the table's tags goes to that flow
// ahead of the table, which joins it only at its end. A table whose end is
// never reached because the parse fails is dropped with all it holds.
void THtmlBuilder::BuildTable(int level)
{
    if (!CanNest()) {
        Next();
        return;
    }
    TNesting nesting(Nesting);
    if (LinkOpen) CloseLink();
    TTableBuild build;
    build.Depth = FontDepth();
    build.Align = FlowAlign;
    build.Style = Context.Style;
    CloseSection();
    build.Parent = CurFlow;
    CurFlow = nullptr;
    build.Table = DocRoot.Make<ThtmlTable>(&DocRoot, level, build.Parent, FlowAlign, Attrs());
    try {
        Next();
        while (Sym() != EndTable && Sym() != InputEnd)
            TableSymbol(build);
        EndTableContent(build);
    } catch (...) {
        DropTable(build);
        throw;
    }
    CurFlow = build.Parent;
    AddToFlow(std::move(build.Table));
    Context.Style = build.Style;
    FlowAlign = build.Align;
    Next();
}

void THtmlBuilder::TableSymbol(TTableBuild& build)
{
    if (IsLoneGreaterThan()) {
        BuildTextBetweenTags(build);
        return;
    }
    switch (Sym()) {
    case TextToken: BuildTextBetweenTags(build); break;
    case TagTd:
    case TagTh: BuildCell(build); break;
    case EndTd:
    case EndTh:
        FinishCell(build);
        Next();
        break;
    case TagTr: StartRow(build); break;
    case EndTr:
        if (LinkOpen) CloseLink();
        if (build.Row) {
            FinishCell(build);
            build.Table->Rows.Add(std::move(build.Row));
        }
        Next();
        break;
    case TagCaption: BuildCaption(build); break;
    default: Next();
    }
}

// Text outside any cell goes to the enclosing flow, ahead of the table.
void THtmlBuilder::BuildTextBetweenTags(TTableBuild& build)
{
    TCell* was = CurFlow;
    CurFlow = build.Parent;
    BuildFlow(0, CellStops);
    CloseSection();
    CurFlow = was;
}

// The fonts, styles and link of the cell before stay there. A cell outside
// any TR opens a row of its own.
void THtmlBuilder::BuildCell(TTableBuild& build)
{
    bool head = Sym() == TagTh;
    StartCellContent(build);
    if (!build.Row) {
        build.Row = DocRoot.Make<TCellList>(DocRoot.Pool());
        build.RowAlign = THorzAlign::None;
        build.RowVAlign = TVertAlign::Middle;
    } else {
        FinishCell(build);
    }
    if (build.RowAlign != THorzAlign::None)
        FlowAlign = build.RowAlign;
    else
        FlowAlign = head ? THorzAlign::Centre : THorzAlign::Left;
    Context.Style = head ? TFontStyles(Context.Style | fsBold) : TFontStyles(Context.Style & ~fsBold);
    if (THorzAlign code = CellAlign(Attrs()); code != THorzAlign::None) FlowAlign = code;
    build.Cell = DocRoot.Make<TCellObj>(&DocRoot, Attrs(), CellVAlign(Attrs(), build.RowVAlign));
    CurFlow = build.Cell->Cell.get();
    Scan.SkipBlanks();
    Next();
    Scan.GapPlaced = true;
    BuildFlow(0, CellStops);
}

void THtmlBuilder::StartRow(TTableBuild& build)
{
    if (LinkOpen) CloseLink();
    if (build.Row) {
        FinishCell(build);
        build.Table->Rows.Add(std::move(build.Row));
    }
    build.Row = DocRoot.Make<TCellList>(DocRoot.Pool());
    build.RowAlign = CellAlign(Attrs());
    build.RowVAlign = CellVAlign(Attrs(), TVertAlign::Middle);
    build.Row->ApplyRowAttributes(Attrs());
    Next();
}

void THtmlBuilder::BuildCaption(TTableBuild& build)
{
    StartCellContent(build);
    FinishCell(build);
    if (const TAttribute* align = Attrs().FindAttribute(AttrAlign))
        build.Table->CaptionOnTop = LowerCase(align->Text) != "bottom";
    CurFlow = build.Table->Caption->Cell.get();
    FlowAlign = THorzAlign::Centre;
    Next();
    BuildFlow(0, CellStops);
    CloseSection();
    CurFlow = nullptr;
    if (Sym() == EndCaption) Next();
}

// A cell or the caption starts from the link, fonts and styles of the TABLE tag.
void THtmlBuilder::StartCellContent(const TTableBuild& build)
{
    if (LinkOpen) CloseLink();
    PopFontsTo(build.Depth);
    Context.Style = build.Style;
}

// The end of the table or of the input: the open cell and row join it.
void THtmlBuilder::EndTableContent(TTableBuild& build)
{
    if (LinkOpen) CloseLink();
    PopFontsTo(build.Depth);
    FinishCell(build);
    if (build.Row) build.Table->Rows.Add(std::move(build.Row));
}

// The open cell's last section goes into it and the cell into its row.
void THtmlBuilder::FinishCell(TTableBuild& build)
{
    if (!build.Cell) return;
    CloseSection();
    build.Row->Add(std::move(build.Cell));
    CurFlow = nullptr;
}

// The parse failed inside the table: the table goes with its cells and the
// section being filled in one of them, and no anchor may name any of them.
// Text already handed to the enclosing flow stays there.
void THtmlBuilder::DropTable(TTableBuild& build)
{
    bool inTable = CurFlow != build.Parent;
    CurFlow = build.Parent;
    std::unique_ptr<TSection> open = inTable ? std::move(CurSection) : nullptr;
    if (inTable) Pending.clear();
    TSectionSet gone;
    CollectSectionsWithin(*build.Table, gone);
    if (build.Row)
        for (const TCellObj& cell : *build.Row)
            CollectCell(cell, gone);
    if (build.Cell) CollectCell(*build.Cell, gone);
    if (open) gone.insert(open.get());
    AnchorList.RemoveObjects(gone);
}
