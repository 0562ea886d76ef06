// Table layout: row heights from the measured cells (spanning cells spread
// over their rows), the caption above or below, the cells placed in their
// rows, and the table's place in its flow, floating or not.
#include "document/TableRun.h"

#include "platform/Arith.h"

#include <algorithm>
#include <utility>

namespace {

// Sums of the row heights from the top: the height of rows r .. r+n-1 is
// tops[r + n] - tops[r].
std::vector<int> RowTops(const std::vector<int>& heights)
{
    std::vector<int> tops(heights.size() + 1, 0);
    for (std::size_t r = 0; r < heights.size(); ++r)
        tops[r + 1] = tops[r] + heights[r];
    return tops;
}

}   // namespace

int ThtmlTable::Layout(const TMeasuringDevice& device, int y, IndentManager& indent, int& maxWidth, int& curs)
{
    TOperation operation(*this);
    TopY = y;
    FirstIndex = curs;
    indent.SetListLevel(y, ListLevel);
    int avail = indent.RightEdge(y) - indent.LeftEdge(y);
    bool hasWidth = SpecWidth >= 1;
    int width = !hasWidth ? avail : SpecWidthIsPercent ? MulDiv(avail, SpecWidth, 1000) : SpecWidth;
    int target = std::max(width - CellSpacing, 20);
    NormalizeSpans();
    // Steady cells at the same target give the same widths.
    const TLayoutMemos& memos = Root().Memos;
    if (!memos.Holds(WidthsMark) || WidthsTarget != target) {
        RangesKept = true;
        ChooseColumnWidths(device, target, hasWidth);
        WidthsMark = RangesKept && SpansDone ? memos.Kept() : 0;
        WidthsTarget = target;
    }
    std::vector<int> heights = RowHeights(device);

    BlockHeight = 0;
    if (CaptionOnTop) {
        CaptionHeight = LayoutCaption(device, y, curs);
        BlockHeight = CaptionHeight;
        y += CaptionHeight;
    }
    int bodyTop = BlockHeight;
    // Inside a cell that a table around is measuring, only the height counts:
    // the cells are placed when that table places its own.
    LayoutRows(device, y, heights, curs, operation.Measuring());
    BlockHeight += CellSpacing;
    BodyHeight = BlockHeight - bodyTop;
    if (!CaptionOnTop) {
        CaptionHeight = LayoutCaption(device, TopY + BodyHeight, curs);
        BlockHeight += CaptionHeight;
    }
    PlaceHorizontally(indent, avail);
    CharCount = curs - FirstIndex;
    maxWidth = TotalWidth;
    PaintHeight = BlockHeight;
    if (!Floating) return BlockHeight;
    indent.AddSideIndent(TopY, TotalWidth + HSpace + 1, TableAlign, BlockHeight);
    BlockHeight = 0;
    return 0;
}

int ThtmlTable::LayoutCaption(const TMeasuringDevice& device, int y, int& curs)
{
    int width = 0;
    return Caption->Cell->LayoutCell(device, y, TotalWidth, width, curs);
}

// A column narrower than its spacing and padding leaves the content no
// room; it is laid out in none rather than in less.
int ThtmlTable::ContentWidth(const TCellObj& cell) const
{
    return std::max(0, cell.CellWidth - 2 * CellPadding - CellSpacing);
}

void ThtmlTable::MeasureCell(const TMeasuringDevice& device, TCellObj& cell)
{
    int width = ContentWidth(cell);
    TTableRun& run = Root().TableRun;
    const TLayoutMemos& memos = Root().Memos;
    if (memos.HoldsIn(run, cell.MeasuredRun) && cell.MeasuredWidth == width) return;
    TMeasuringScope measuring(run);
    int scratch = 0;
    int widest = 0;
    cell.ContentHeight = cell.Cell->LayoutCell(device, 0, width, widest, scratch);
    cell.MeasuredChars = scratch;
    cell.MeasuredWidth = width;
    cell.MeasuredRun = memos.For(run, cell.Cell->SteadyLayout());
}

// The content was measured at this width (in this operation, or before for a
// steady cell) and has not been laid out at another width since: a layout in
// place would only move what the measuring made.
bool ThtmlTable::HoldsMeasuredLayout(const TCellObj& cell, int width) const
{
    return Root().Memos.HoldsIn(Root().TableRun, cell.MeasuredRun) && cell.MeasuredWidth == width &&
           cell.Cell->IndentManager.FlowWidth == width;
}

int TCellList::MeasureCells(ThtmlTable& table, const TMeasuringDevice& device, int rowSpan)
{
    int tallest = 0;
    for (int j = 0; j < Count(); ++j) {
        TCellObj& cell = (*this)[j];
        if (cell.ColSpan <= 0) continue;
        cell.CellWidth = 0;
        for (int c = j; c < j + cell.ColSpan; ++c)
            cell.CellWidth += table.ColWidths[static_cast<std::size_t>(c)];
        if (cell.RowSpan != rowSpan) continue;
        table.MeasureCell(device, cell);
        tallest = std::max({tallest, cell.ContentHeight, cell.SpecHeight - 2 * table.CellPadding});
    }
    return tallest;
}

// Each row as tall as its tallest cell; then, by increasing row span, each
// spanning cell's shortfall spread over its rows, the last one taking the
// remainder. Rows without a cell of the span at hand cannot fall short, so
// only the rows that have one are visited.
std::vector<int> ThtmlTable::RowHeights(const TMeasuringDevice& device)
{
    int rows = Rows.Count();
    int frame = 2 * CellPadding + CellSpacing;
    std::vector<int> heights(static_cast<std::size_t>(rows), 0);
    std::vector<std::pair<int, int>> spans;   // (row span, row)
    for (int r = 0; r < rows; ++r) {
        TCellList& row = Rows[r];
        heights[static_cast<std::size_t>(r)] = row.MeasureCells(*this, device, 1) + frame;
        for (const TCellObj& cell : row)
            if (cell.ColSpan > 0 && cell.RowSpan > 1) spans.emplace_back(cell.RowSpan, r);
    }
    std::sort(spans.begin(), spans.end());
    spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
    for (auto [span, r] : spans) {
        int need = Rows[r].MeasureCells(*this, device, span) + frame;
        auto first = heights.begin() + r;
        int sum = 0;
        for (auto h = first; h != first + span; ++h)
            sum += *h;
        if (sum >= need) continue;
        int more = need - sum;
        for (auto h = first; h != first + span; ++h)
            *h += more / span;
        first[span - 1] += more % span;
    }
    return heights;
}

void ThtmlTable::LayoutRows(const TMeasuringDevice& device, int y, const std::vector<int>& heights, int& curs,
                            bool measuring)
{
    std::vector<int> tops = RowTops(heights);
    for (int r = 0; r < Rows.Count(); ++r) {
        TCellList& row = Rows[r];
        int height = heights[static_cast<std::size_t>(r)];
        row.RowHeight = height;
        row.SpanHeight = 0;
        BlockHeight += height;
        for (TCellObj& cell : row) {
            int span = std::clamp(cell.RowSpan, 0, Rows.Count() - r);
            cell.CellHeight = tops[static_cast<std::size_t>(r + span)] - tops[static_cast<std::size_t>(r)];
            row.SpanHeight = std::max(row.SpanHeight, cell.CellHeight);
        }
        row.PlaceCells(*this, device, y, curs, measuring);
        y += height;
    }
}

void TCellList::PlaceCells(ThtmlTable& table, const TMeasuringDevice& device, int y, int& curs, bool measuring)
{
    int spacing = table.CellSpacing;
    int padding = table.CellPadding;
    for (TCellObj& cell : *this) {
        if (cell.Cell->Empty()) continue;
        int slack = cell.CellHeight - cell.ContentHeight - spacing - 2 * padding;
        cell.YOffset = cell.VAlign == TVertAlign::Middle ? slack / 2 : cell.VAlign == TVertAlign::Bottom ? slack : 0;
        if (measuring) {
            curs += cell.MeasuredChars;
            continue;
        }
        int top = y + padding + spacing + cell.YOffset;
        int width = table.ContentWidth(cell);
        if (table.HoldsMeasuredLayout(cell, width) && cell.Cell->MoveLayout(top, curs)) continue;
        int widest = 0;
        cell.Cell->LayoutCell(device, top, width, widest, curs);
    }
}

bool ThtmlTable::Movable() const
{
    if (Floating || !SpansDone || !Caption->Cell->Movable()) return false;
    for (const TCellList& row : Rows)
        for (const TCellObj& cell : row)
            if (!cell.Cell->Empty() && !(HoldsMeasuredLayout(cell, ContentWidth(cell)) && cell.Cell->Movable()))
                return false;
    return true;
}

void ThtmlTable::MoveLayout(int y, int firstIndex)
{
    TopY = y;
    FirstIndex = firstIndex;
    int curs = firstIndex;
    if (CaptionOnTop) {
        Caption->Cell->ShiftLayout(y, curs);
        y += CaptionHeight;
    }
    for (TCellList& row : Rows) {
        for (TCellObj& cell : row)
            if (!cell.Cell->Empty()) cell.Cell->ShiftLayout(y + CellPadding + CellSpacing + cell.YOffset, curs);
        y += row.RowHeight;
    }
    if (!CaptionOnTop) Caption->Cell->ShiftLayout(TopY + BodyHeight, curs);
}

void ThtmlTable::PlaceHorizontally(const IndentManager& indent, int avail)
{
    BoxLeft = 0;
    if (TotalWidth < avail) {
        if (TableAlign == THorzAlign::Centre)
            BoxLeft = (avail - TotalWidth) / 2;
        else if (TableAlign == THorzAlign::Right)
            BoxLeft = avail - TotalWidth;
    }
    BoxLeft += indent.LeftEdge(TopY);
    GridLeft = (TotalWidth - GridWidth) / 2 + BoxLeft;
}
