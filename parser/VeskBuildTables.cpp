// Tables: until the table model comes, their cells are read as sections
// of the enclosing flow.
#include "VeskBuild.h"

#include <cstdint>

namespace {

constexpr TSymbolSet CellStops = {EndTable, TagTd, EndTd, TagTr, EndTr, TagTh, EndTh, TagCaption, EndCaption};

}  // namespace

// The table model comes later; until then a table's cells are read as
// sections of the enclosing flow, one or more per cell, with the rules of
// cells for fonts, styles, links and alignment, so that no text is lost.
void THtmlBuilder::BuildTable(int level)
{
    (void)level;   // cells are built at list level 0
    if (!CanNest()) {
        Next();
        return;
    }
    TNesting nesting(Nesting);
    if (LinkOpen) CloseLink();
    int depth = FontDepth();
    THorzAlign savedAlign = FlowAlign;
    TFontStyles savedStyle = Context.Style;
    CloseSection();
    Next();
    while (Sym() != EndTable && Sym() != InputEnd) {
        switch (Sym()) {
        case TextToken:
            BuildFlow(0, CellStops);
            CloseSection();
            break;
        case TagTd: case TagTh: case TagCaption: BuildTableCell(depth, savedStyle); break;
        case EndTd: case EndTh: case TagTr: case EndTr:
            if (LinkOpen) CloseLink();
            Next();
            break;
        default: Next();
        }
    }
    if (LinkOpen) CloseLink();
    PopFontsTo(depth);
    Context.Style = savedStyle;
    FlowAlign = savedAlign;
    Next();
}

// TD, TH or CAPTION is current: fonts and styles of the cell before are cut
// back to those at the TABLE tag.
void THtmlBuilder::BuildTableCell(int depth, TFontStyles style)
{
    THtmlSymbol kind = Sym();
    if (LinkOpen) CloseLink();
    PopFontsTo(depth);
    Context.Style = style;
    if (kind == TagCaption) {
        FlowAlign = THorzAlign::Centre;
        Next();
    } else {
        FlowAlign = kind == TagTh ? THorzAlign::Centre : THorzAlign::Left;
        Context.Style = kind == TagTh ? TFontStyles(Context.Style | fsBold) : TFontStyles(Context.Style & ~fsBold);
        if (THorzAlign code = AlignCode(Attrs().FindAttribute(AttrAlign), 9); code != THorzAlign::None)
            FlowAlign = code;
        Scan.SkipBlanks();
        Next();
        Scan.GapPlaced = true;
    }
    BuildFlow(0, CellStops);
    CloseSection();
    if (kind == TagCaption && Sym() == EndCaption) Next();
}
