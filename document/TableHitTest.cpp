// What lies under a point of a table, and the text operations, each handed
// to the flow of the right cell or of the caption.
#include "document/TableRun.h"

// Resolves points in two steps: FlowAt picks the caption or the grid by height, then CellAt walks
// the rows and columns to one cell. The flow found gets a y counted from its own top, while x
// stays in the coordinates of DrawX. Since Paint sets DrawX and Layout sets the heights, both must
// have run before a point is looked up. The text operations need no point and visit the flows in
// turn, mostly through ForEachFlow.
bool ThtmlTable::InGrid(int x) const { return DrawX <= x && x <= DrawX + GridWidth; }

bool ThtmlTable::InBox(int x) const
{
    // DrawX holds the painted x plus GridLeft, so swapping GridLeft for BoxLeft gives the box's
    // edge. With DrawX 60, GridLeft 60 and BoxLeft 10, the box starts at 10.
    int box = DrawX - GridLeft + BoxLeft;
    return box <= x && x <= box + TotalWidth;
}

TCellObj* ThtmlTable::CellAt(int x, int y, int& contentY, int& contentTop)
{
    int rowTop = 0;
    for (TCellList& row : Rows) {
        int colX = DrawX;
        for (int j = 0; j < row.Count(); ++j) {
            TCellObj& cell = row[j];
            // Width and height cover the whole span, so a spanning cell is met in its first row,
            // before the placeholders below it. The far edges are excluded, so neighbours never
            // share a point.
            if (colX <= x && x < colX + cell.CellWidth && rowTop <= y && y < rowTop + cell.CellHeight) {
                contentTop = rowTop + CellSpacing + CellPadding + cell.YOffset;
                contentY = y - contentTop;
                return &cell;
            }
            // Steps by one column, not by CellWidth, because placeholders fill the other columns
            // of a span and would be counted twice.
            colX += ColWidths[static_cast<std::size_t>(j)];
        }
        rowTop += row.RowHeight;
    }
    return nullptr;
}

TCell* ThtmlTable::FlowAt(int x, int y, int& flowY, int& flowTop)
{
    int gridY = y;
    int gridTop = 0;
    if (CaptionOnTop) {
        if (y < CaptionHeight) {
            flowY = y;
            flowTop = 0;
            return InBox(x) ? Caption->Cell.get() : nullptr;
        }
        gridY = y - CaptionHeight;
        gridTop = CaptionHeight;
    } else if (y >= BodyHeight) {
        flowY = y - BodyHeight;
        flowTop = BodyHeight;
        return InBox(x) ? Caption->Cell.get() : nullptr;
    }
    if (!InGrid(x)) return nullptr;
    TCellObj* cell = CellAt(x, gridY, flowY, flowTop);
    if (!cell) return nullptr;
    // CellAt counts from the first row; this makes the top relative to the table. With a caption
    // of 20 and a content top of 5, y 32 gives flowY 7 and flowTop 25.
    flowTop += gridTop;
    return cell->Cell.get();
}

bool ThtmlTable::FindLink(TCanvas& canvas, int x, int y, std::unique_ptr<TUrlTarget>& urlTarget,
                          TFormControlObj*& formControl)
{
    int flowY = 0;
    int flowTop = 0;
    // PaintHeight keeps the real height of a floating table, whose BlockHeight Layout sets to 0.
    TCell* flow = y > PaintHeight ? nullptr : FlowAt(x, y, flowY, flowTop);
    return flow && flow->FindCellLink(canvas, x, flowY, urlTarget, formControl);
}

bool ThtmlTable::FindImage(int x, int y, TImageObj*& obj, int& xInImage, int& yInImage)
{
    int flowY = 0;
    int flowTop = 0;
    TCell* flow = y > PaintHeight ? nullptr : FlowAt(x, y, flowY, flowTop);
    return flow && flow->FindCellImage(x, flowY, obj, xInImage, yInImage);
}

int ThtmlTable::FindCharIndex(TCanvas& canvas, int x, int y, int& charX, int& lineTop, int& lineHeight, TCell*& cell,
                              bool& inText)
{
    int flowY = 0;
    int flowTop = 0;
    TCell* flow = y > BlockHeight ? nullptr : FlowAt(x, y, flowY, flowTop);
    if (!flow) return -1;
    int index = flow->FindCellCharIndex(canvas, x, flowY, charX, lineTop, lineHeight, cell, inText);
    lineTop += flowTop;
    return index;
}

// Visits flows in the order Layout numbers their characters, and stops at the first visit that
// returns true.
template <class Visit>
bool ThtmlTable::ForEachFlow(Visit visit)
{
    if (CaptionOnTop && visit(*Caption->Cell)) return true;
    for (TCellList& row : Rows)
        for (TCellObj& cell : row)
            if (visit(*cell.Cell)) return true;
    return !CaptionOnTop && visit(*Caption->Cell);
}

int ThtmlTable::FindText(int startIndex, std::string_view text, bool matchCase)
{
    int found = -1;
    ForEachFlow([&](TCell& flow) {
        found = flow.FindCellText(startIndex, text, matchCase);
        return found >= 0;
    });
    return found;
}

bool ThtmlTable::CharIndexToPoint(TCanvas& canvas, int index, int& x, int& y)
{
    // The index just past the last character is let through.
    if (CharCount == 0 || index > FirstIndex + CharCount) return false;
    return ForEachFlow([&](TCell& flow) { return flow.CellCharIndexToPoint(canvas, index, x, y); });
}

bool ThtmlTable::CharAt(int index, char& ch, TSectionBase*& section)
{
    if (CharCount == 0 || index < FirstIndex || index > FirstIndex + CharCount) return false;
    // The caption first, wherever it stands.
    if (Caption->Cell->CellCharAt(index, ch, section)) return true;
    for (TCellList& row : Rows)
        for (TCellObj& cell : row)
            if (cell.Cell->CellCharAt(index, ch, section)) return true;
    return false;
}

void ThtmlTable::CopySelectedText()
{
    // Returning false keeps the walk going through every flow.
    ForEachFlow([](TCell& flow) {
        flow.CopyCellSelection();
        return false;
    });
}

// (What the cells remember of their widths and heights goes with the
// layout generation that a change of fonts begins.)
void ThtmlTable::RefreshFonts()
{
    ForEachFlow([](TCell& flow) {
        flow.RefreshCellFonts();
        return false;
    });
}

void ThtmlTable::RemeasureFonts()
{
    ForEachFlow([](TCell& flow) {
        flow.RemeasureCellFonts();
        return false;
    });
}
