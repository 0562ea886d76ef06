// Tables: a section of a flow holding a grid of rows of cells and a
// caption, each cell a flow of its own, so tables nest. The structure, the
// grid made regular and the column widths; layout, painting and the hit
// tests handed to the right cell.
#pragma once

#include "document/Cell.h"
#include "document/Section.h"

#include "support/VeskUn2.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TSectionList;

// Columns a table may have, and the room its column arrays keep.
constexpr int MaxTableColumns = 30;
using TColumnArray = std::array<int, MaxTableColumns + 1>;

// One cell, or a placeholder (ColSpan 0) where a spanning cell reaches.
class TCellObj : public TSlabAllocated {
public:
    // A cell of a TD or TH tag with the given vertical alignment code.
    TCellObj(TSectionList* document, const TAttributeList& attributes, TVertAlign vAlign);
    // An empty cell: the caption, and placeholders.
    TCellObj(TSectionList* document, int colSpan, int rowSpan);
    ~TCellObj();

    // (The small fields share a word: a table page has many cells and placeholders.)
    std::int16_t ColSpan = 1;   // at most MaxTableColumns + 1
    TVertAlign VAlign = TVertAlign::Top;
    bool SpecWidthIsPercent = false;
    int RowSpan = 1;
    int CellWidth = 0;
    int CellHeight = 0;
    int ContentHeight = 0;
    int SpecHeight = 0;
    int YOffset = 0;
    TPixelsOrPermille SpecWidth = 0;   // per-mille when SpecWidthIsPercent
    std::unique_ptr<TCell> Cell;       // the content; its HasBgColor/BgColor are the cell's

private:
    friend class ThtmlTable;
    friend class TCellList;
    // The content's width range as the table operation numbered RangeRun
    // found it, and its height at MeasuredWidth (ContentHeight, holding
    // MeasuredChars characters) in the operation MeasuredRun: a nested
    // table asks again for both, and would otherwise lay its cells out anew
    // for every table around it. A steady cell's are marked as holding for
    // the layout generation instead (TLayoutMemos).
    unsigned RangeRun = 0;
    int RangeMin = 0;
    int RangeMax = 0;
    unsigned MeasuredRun = 0;
    int MeasuredWidth = 0;
    int MeasuredChars = 0;
};

class ThtmlTable;

// One row: exactly one entry per grid column it reaches once spans are made regular.
class TCellList : public TPooledList<TCellObj>, public TSlabAllocated {
public:
    explicit TCellList(TSlabPool& pool) : TPooledList<TCellObj>(pool) {}
    int RowHeight = 0;
    int SpanHeight = 0;
    bool HasBgColor = false;
    TColor BgColor = 0;

    // BGCOLOR of the TR tag.
    void ApplyRowAttributes(const TAttributeList& attributes);
    // Cells without a colour of their own take the row's.
    void InheritRowColor();
    // Sets the width of every cell from the column widths, measures the
    // cells spanning the given number of rows, and answers the tallest need
    // among them (0 when none).
    int MeasureCells(ThtmlTable& table, const TMeasuringDevice& device, int rowSpan);
    // Lays the cells holding content out in place at the row's Y, aligned
    // in their heights; while measuring, only counts their characters.
    void PlaceCells(ThtmlTable& table, const TMeasuringDevice& device, int y, int& curs, bool measuring);
};

// The section and, for a table, every section of its cells and caption, however deep.
void CollectSectionsWithin(const TSectionBase& section, TSectionSet& sections);

class ThtmlTable : public TSectionBase {
public:
    // A TABLE tag's table at a list level in its flow, with the alignment
    // code in force at the tag.
    ThtmlTable(TSectionList* document, int listLevel, TCell* parentCell, THorzAlign align,
               const TAttributeList& attributes);
    ~ThtmlTable() override;

    TPooledList<TCellList> Rows;
    std::unique_ptr<TCellObj> Caption;
    bool SpansDone = false;
    bool HasBorder = false;
    bool CaptionOnTop = true;
    int GridLeft = 0;
    int BoxLeft = 0;
    THorzAlign TableAlign = THorzAlign::None;
    bool Floating = false;
    int ColCount = 0;
    int GridWidth = 0;
    int TotalWidth = 0;
    TPixelsOrPermille SpecWidth = 0;   // per-mille when SpecWidthIsPercent
    bool SpecWidthIsPercent = false;
    bool HasPixelCellWidth = false;
    int CaptionHeight = 0;
    int BodyHeight = 0;
    int CellPadding = 1;
    int CellSpacing = 2;
    int CaptionMinWidth = 0;
    TColumnArray ColWidths{};
    TColumnArray ColPermille{};
    int HSpace = 5;
    int ListLevel = 0;
    int DrawX = 0;
    bool HasBgColor = false;
    bool HasBorderColor = false;
    TColor BgColor = 0;
    TColor BorderColor = 0;
    TCell* ParentCell = nullptr;

    // A placeholder cell of this table's document.
    std::unique_ptr<TCellObj> NewPlaceholder(int rowSpan) const;

    // Makes the grid regular (once); raises EProcessError "Table has too
    // many Columns" beyond MaxTableColumns.
    void NormalizeSpans();
    // Per-column minimum and maximum widths with their sums.
    struct TColumnRanges {
        TColumnArray Min{};
        TColumnArray Max{};
        int SumMin = 0;
        int SumMax = 0;
    };
    void ColumnRangesPlain(const TMeasuringDevice& device, TColumnRanges& ranges);
    // The same with the columns' shares (ColPermille) against a reference width.
    void ColumnRangesShared(const TMeasuringDevice& device, int reference, TColumnRanges& ranges);
    void ChooseColumnWidths(const TMeasuringDevice& device, int target, bool hasWidth);

    void TakenByFlow(TTextStore* store) override;
    void CopySelectedText() override;
    int Layout(const TMeasuringDevice& device, int y, IndentManager& indent, int& maxWidth, int& curs) override;
    int Paint(TCanvas& canvas, const TRect& clip, IndentManager& indent, int x, int y) override;
    bool FindLink(TCanvas& canvas, int x, int y, std::unique_ptr<TUrlTarget>& urlTarget,
                  TFormControlObj*& formControl) override;
    bool FindImage(int x, int y, TImageObj*& obj, int& xInImage, int& yInImage) override;
    int FindCharIndex(TCanvas& canvas, int x, int y, int& charX, int& lineTop, int& lineHeight, TCell*& cell,
                      bool& inText) override;
    int FindText(int startIndex, std::string_view text, bool matchCase) override;
    bool CharIndexToPoint(TCanvas& canvas, int index, int& x, int& y) override;
    bool CharAt(int index, char& ch, TSectionBase*& section) override;
    void RefreshFonts() override;
    void RemeasureFonts() override;
    void GetWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth) override;
    // A table in its place in the flow moves with it when nothing of it needs
    // laying out again: it does not float (its band is the flow's), the
    // caption's layout can be moved, and so can that of every cell's
    // content, which holds its measuring at its width. The cells are then
    // put into their places in the rows, as placing them after measuring does.
    bool Movable() const override;
    void MoveLayout(int y, int firstIndex) override;
    // Steady when every cell and the caption is: its widths and heights then
    // follow from its text, fonts and width alone.
    bool SteadyLayout() const override;

private:
    friend class TCellList;
    class TOperation;
    struct TBorderRegion;

    // The document's root, also before a flow has taken the table.
    TSectionList& Root() const { return Owner ? *Owner : *Document; }
    [[noreturn]] void RaiseTooManyColumns();
    void PadColumnSpans(TCellList& row);
    void PushRowSpans(int columns);

    // The content's width range, worked out once per table operation, or
    // once until the fonts change for a steady cell.
    void CellRange(const TMeasuringDevice& device, TCellObj& cell, int& minWidth, int& maxWidth);
    void PaddedCellRange(const TMeasuringDevice& device, TCellObj& cell, int& minWidth, int& maxWidth);
    // The caption's minimum width, asked anew each time unless it is steady.
    int CaptionRange(const TMeasuringDevice& device);
    int CellShare(const TCellObj& cell, int reference) const;
    void SpreadShared(TColumnRanges& ranges, int j, int span, int share, int mn, int mx);
    bool DistributeShares(TColumnRanges& ranges, int target);
    void Interpolate(const TColumnRanges& ranges, int target);
    void FitColumnsPlain(const TMeasuringDevice& device, int target);
    void FitToSpecWidth(const TColumnRanges& ranges, int target);
    void ComputeWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth);

    // The width a cell's content is laid out in.
    int ContentWidth(const TCellObj& cell) const;
    // The content's height at its width, laid out at Y 0 unless the table
    // operation already did so (or, for a steady cell, any operation before).
    void MeasureCell(const TMeasuringDevice& device, TCellObj& cell);
    // Whether the content holds the layout of its measuring at this width,
    // to be moved into place rather than laid out again.
    bool HoldsMeasuredLayout(const TCellObj& cell, int width) const;
    std::vector<int> RowHeights(const TMeasuringDevice& device);
    int LayoutCaption(const TMeasuringDevice& device, int y, int& curs);
    void LayoutRows(const TMeasuringDevice& device, int y, const std::vector<int>& heights, int& curs, bool measuring);
    void PlaceHorizontally(const IndentManager& indent, int avail);

    void PaintRow(TCanvas& canvas, const TRect& clip, TCellList& row, int rowY, TBorderRegion* region);
    void PaintFrames(TCanvas& canvas, TCellObj& cell, int colX, int top, TBorderRegion* region);
    bool InGrid(int x) const;
    bool InBox(int x) const;
    // The cell whose box holds the point (Y from the top of the rows), with
    // the point's Y relative to its content; none when no cell does.
    TCellObj* CellAt(int x, int y, int& contentY, int& contentTop);
    // The flow a hit at the point goes to (caption or cell), with the point's
    // Y in it and the flow's offset in the table; none beside the grid and
    // the caption.
    TCell* FlowAt(int x, int y, int& flowY, int& flowTop);
    // Caption above, cells in order, caption below.
    template <class Visit>
    bool ForEachFlow(Visit visit);

    TSectionList* Document;
    // The column limit was passed once: the rows are left as they were then.
    bool SpansFailed = false;
    // What choosing the column widths gave (ColWidths, ColPermille,
    // GridWidth, CaptionMinWidth, TotalWidth) holds for WidthsTarget in the
    // layout generation of WidthsMark, which is set when every range it
    // asked for was a kept one. RangesKept tells that while the widths are chosen.
    unsigned WidthsMark = 0;
    bool RangesKept = false;
    int WidthsTarget = 0;
    // GetWidthRange's answer in the table operation numbered RangeRun, or
    // for the layout generation it marks.
    unsigned RangeRun = 0;
    int RangeMin = 0;
    int RangeMax = 0;
};
