// Table painting: the caption, the cells with their backgrounds and sunken
// frames, the border colour in the spacing between the cells, and the
// table's raised frame.
#include "document/TableRun.h"

#include <algorithm>

// The grid's band of the screen less the cells drawn in it: what shows the
// border colour. Kept as the rectangle and its holes, and filled band by band.
struct ThtmlTable::TBorderRegion {
    TRect Area;
    std::vector<TRect> Holes;

    void Fill(TCanvas& canvas, TColor color) const;
};

void ThtmlTable::TBorderRegion::Fill(TCanvas& canvas, TColor color) const
{
    if (Area.IsEmpty()) return;
    // Bands between every top and bottom met, so that within a band each
    // hole either covers it from top to bottom or misses it.
    std::vector<int> edges{Area.Top, Area.Bottom};
    for (const TRect& hole : Holes)
        for (int edge : {hole.Top, hole.Bottom})
            if (edge > Area.Top && edge < Area.Bottom) edges.push_back(edge);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int, int>> covered;
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        int top = edges[b];
        int bottom = edges[b + 1];
        covered.clear();
        for (const TRect& hole : Holes)
            if (hole.Top <= top && hole.Bottom >= bottom && hole.Left < hole.Right)
                covered.emplace_back(hole.Left, hole.Right);
        std::sort(covered.begin(), covered.end());
        int x = Area.Left;
        for (auto [left, right] : covered) {
            if (left > x) canvas.FillRectColor(Rect(x, top, std::min(left, Area.Right), bottom), color);
            x = std::max(x, right);
            if (x >= Area.Right) break;
        }
        if (x < Area.Right) canvas.FillRectColor(Rect(x, top, Area.Right, bottom), color);
    }
}

int ThtmlTable::Paint(TCanvas& canvas, const TRect& clip, IndentManager&, int x, int y)
{
    int scrollY = Root().ScrollY;
    int after = y + BlockHeight;
    if (y + PaintHeight - scrollY < clip.Top || y - scrollY >= clip.Bottom) return after;
    DrawX = x + GridLeft;
    int rowsY = y;
    if (CaptionOnTop) {
        Caption->Cell->PaintCell(canvas, clip, TotalWidth, x + BoxLeft, y);
        // The rows start where the layout put them: below the caption's
        // floats too, which the sum of its sections' heights leaves out.
        rowsY = y + CaptionHeight;
    }
    TBorderRegion region;
    if (HasBorderColor)
        region.Area = Rect(DrawX, std::max(clip.Top - 1, rowsY - scrollY), DrawX + GridWidth,
                           std::min(clip.Bottom, rowsY + BodyHeight - scrollY));
    int rowY = rowsY;
    for (TCellList& row : Rows) {
        int top = rowY - scrollY;
        if (top + row.SpanHeight >= clip.Top && top < clip.Bottom)
            PaintRow(canvas, clip, row, rowY, HasBorderColor ? &region : nullptr);
        rowY += row.RowHeight;
    }
    if (HasBorderColor) region.Fill(canvas, BorderColor | PaletteRelative);
    if (HasBorder)
        Draw3DFrame(canvas, Root().BackgroundColor, DrawX, rowsY - scrollY, DrawX + GridWidth - 1,
                    rowY + CellSpacing - scrollY - 1, true);
    if (!CaptionOnTop) Caption->Cell->PaintCell(canvas, clip, TotalWidth, x + BoxLeft, rowsY + BodyHeight);
    return after;
}

void ThtmlTable::PaintRow(TCanvas& canvas, const TRect& clip, TCellList& row, int rowY, TBorderRegion* region)
{
    int top = rowY - Root().ScrollY;
    int colX = DrawX;
    for (int j = 0; j < row.Count(); ++j) {
        TCellObj& cell = row[j];
        if (!cell.Cell->Empty()) {
            if (cell.Cell->HasBgColor)
                canvas.FillRectColor(Rect(colX + CellSpacing, top + CellSpacing, colX + cell.CellWidth,
                                          top + cell.CellHeight),
                                     cell.Cell->BgColor | PaletteRelative);
            cell.Cell->PaintCell(canvas, clip, ContentWidth(cell), colX + CellSpacing + CellPadding,
                                 rowY + CellSpacing + CellPadding + cell.YOffset);
            PaintFrames(canvas, cell, colX, top, region);
        }
        colX += ColWidths[static_cast<std::size_t>(j)];
    }
}

// The cell's sunken frame, and its place taken out of the border colour.
void ThtmlTable::PaintFrames(TCanvas& canvas, TCellObj& cell, int colX, int top, TBorderRegion* region)
{
    int left = colX + CellSpacing;
    int right = colX + cell.CellWidth;
    int bottom = top + cell.CellHeight;
    if (HasBorder) Draw3DFrame(canvas, Root().BackgroundColor, left - 1, top + CellSpacing - 1, right, bottom, false);
    if (!region) return;
    if (HasBorder)
        region->Holes.push_back(Rect(left - 1, top + CellSpacing - 1, right + 1, bottom + 1));
    else
        region->Holes.push_back(Rect(left, top + CellSpacing, right, bottom));
}
