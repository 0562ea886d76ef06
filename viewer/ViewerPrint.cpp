// Printing the page: laid out for the paper's width on the screen's
// device, cut into pages where no line of text, picture, form control or
// table row is split, each page painted through the print job's canvas with
// the form controls the paint placed drawn by the toolkit; afterwards laid
// out again for the window.
#include "HTMLVesk.h"
#include "ScopeExit.h"

#include <algorithm>
#include <cstdint>

namespace {

using TBand = std::pair<int, int>;   // [top, bottom) in document Y

// The rows of every table in the flow, however deep, as bands.
void CollectRows(const TCell& flow, std::vector<TBand>& rows)
{
    for (const TSectionBase& section : flow) {
        auto* table = dynamic_cast<const ThtmlTable*>(&section);
        if (!table) continue;
        int y = table->TopY + (table->CaptionOnTop ? table->CaptionHeight : 0);
        for (const TCellList& row : table->Rows) {
            rows.emplace_back(y, y + row.RowHeight);
            for (const TCellObj& cell : row)
                if (cell.Cell) CollectRows(*cell.Cell, rows);
            y += row.RowHeight;
        }
    }
}

// The form controls the last paint placed, with the bounds it gave them
// (the canvas's coordinates): real widgets, drawn by the toolkit.
template <class F>
void ForPlacedControls(const TSectionList& root, F&& use)
{
    for (TFormControlObj* control : root.FormControls)
        if (control && control->Placed && control->Control && control->Control->Visible())
            use(*control->Control, control->Control->BoundsRect());
}

// The places no cut may go through: the bands no taller than a page, those
// that overlap joined into one, in order. A cut inside one moves up to its
// start, which no other band of it straddles.
std::vector<TBand> Uncuttable(std::vector<TBand> bands, int pageHeight)
{
    std::erase_if(bands, [&](const TBand& b) { return b.second - b.first > pageHeight || b.second <= b.first; });
    std::sort(bands.begin(), bands.end());
    std::vector<TBand> joined;
    for (const TBand& band : bands)
        if (!joined.empty() && band.first < joined.back().second)
            joined.back().second = std::max(joined.back().second, band.second);
        else
            joined.push_back(band);
    return joined;
}

// The lowest Y in (top, limit] that cuts through no uncuttable band; top
// when there is none.
int CutAbove(const std::vector<TBand>& joined, int top, int limit)
{
    // The last band starting before the limit is the only one that can hold it.
    auto after = std::lower_bound(joined.begin(), joined.end(), TBand{limit, limit});
    int y = limit;
    if (after != joined.begin() && std::prev(after)->second > limit) y = std::prev(after)->first;
    return y > top ? y : top;
}

// Where each page ends: between rows where one fits, else between lines,
// pictures and controls, else (something taller than a page) at the page's
// bottom.
std::vector<int> PageEnds(const std::vector<TBand>& drawn, const std::vector<TBand>& rows, int height, int pageHeight)
{
    std::vector<TBand> all = drawn;
    all.insert(all.end(), rows.begin(), rows.end());
    std::vector<TBand> withRows = Uncuttable(std::move(all), pageHeight), alone = Uncuttable(drawn, pageHeight);
    std::vector<int> ends;
    for (int top = 0; top < height;) {
        int limit = top + pageHeight;
        int end = limit >= height ? height : CutAbove(withRows, top, limit);
        if (end <= top) end = CutAbove(alone, top, limit);
        if (end <= top) end = limit;
        ends.push_back(end);
        top = end;
    }
    if (ends.empty()) ends.push_back(0);
    return ends;
}

// Rows of the page's background made on a bitmap at a time, each band then
// going to the page as one picture.
constexpr int BackgroundBandRows = 256;

// One row of tiles across the band, its top at the band's row `top` (above
// the band when negative): the tile at the left, then what is drawn copied
// beside itself, twice as far each time.
void TileRow(TCanvas& band, const TBitmap& tile, int top, int width, int rows)
{
    int bw = tile.Width(), bh = tile.Height();
    if (tile.HasAlpha())
        AlphaStretchBlt(band, 0, top, bw, bh, tile, 0, 0, bw, bh);
    else
        BitBlt(band, 0, top, bw, bh, const_cast<TBitmap&>(tile).Canvas(), 0, 0, SRCCOPY);
    int from = std::max(top, 0), to = std::min(top + bh, rows);
    for (int done = bw; done < width; done *= 2)
        BitBlt(band, done, from, std::min(done, width - done), to - from, band, 0, from, SRCCOPY);
}

// The page colour, and its picture tiled from the document's top. The
// tiles are put together on a bitmap: drawn one by one, a tile of a few
// pixels would put a million pictures on the page.
void PrintBackground(TCanvas& canvas, const TSectionList& root, int top, int width, int height)
{
    TColor color = root.BackgroundColor | PaletteRelative;
    canvas.FillRectColor(Rect(0, 0, width, height), color);
    const TBitmap* tile = root.ViewImages ? root.BackgroundBitmap : nullptr;
    if (!tile || tile->Empty() || width <= 0 || height <= 0) return;
    int bh = tile->Height();
    TBitmap band(width, std::min(BackgroundBandRows, height));
    for (int y = 0; y < height; y += BackgroundBandRows) {
        int rows = std::min(BackgroundBandRows, height - y);
        band.Canvas().FillRectColor(Rect(0, 0, width, rows), color);
        for (int ty = -static_cast<int>((std::int64_t(top) + y) % bh); ty < rows; ty += bh)
            TileRow(band.Canvas(), *tile, ty, width, rows);
        BitBlt(canvas, 0, y, width, rows, band.Canvas(), 0, 0, SRCCOPY);
    }
}

}   // namespace

bool ThtmlVesk::Print(TPrintJob& job, int width, bool backgrounds)
{
    if (Busy || FProcessing) return false;
    bool vertical = FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
    int layoutWidth = width > 0 ? width
                                : LayoutWidthOf(Width(), FBorderStyle != THTMLBorderStyle::htNone, vertical,
                                                FMarginWidth, BarThickness);
    job.SetContentWidth(layoutWidth);
    int pageHeight = job.PageHeight();
    TSectionList& root = *DocumentRoot;
    TDocPosition position = GetPosition();
    int selStart = root.SelStart, selEnd = root.SelEnd, scrollY = root.ScrollY;
    Busy = true;
    TScopeExit restore([&] {
        root.SelStart = selStart;
        root.SelEnd = selEnd;
        root.SetScrollY(scrollY);
        Busy = false;
        DoLayout();
        SetPosition(position);
        PaintPanel.Invalidate();
    });
    // Paper has no pixels to hint for: the screen's device, whose lines
    // break as the window's would at that width.
    int maxWidth = 0, curs = 0;
    int height = root.LayoutCell(ScreenDevice(), 0, layoutWidth, maxWidth, curs);
    root.SelStart = root.SelEnd = 0;

    root.SetScrollY(0);
    TBandRecorder recorder(layoutWidth, height);
    recorder.Canvas().SetClipRect(Rect(0, 0, layoutWidth, height));
    root.PaintCell(recorder.Canvas(), Rect(0, 0, layoutWidth, height), layoutWidth, 0, 0);
    std::vector<TBand> drawn = recorder.Bands();
    ForPlacedControls(root, [&](const TControl&, const TRect& r) { drawn.emplace_back(r.Top, r.Bottom); });
    std::vector<TBand> rows;
    CollectRows(root, rows);
    std::vector<int> ends = PageEnds(drawn, rows, height, pageHeight);

    int top = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (i > 0) job.NewPage();
        int pageBottom = std::min(ends[i], top + pageHeight);
        TCanvas& canvas = job.Canvas();
        TRect clip = Rect(0, 0, layoutWidth, pageBottom - top);
        if (backgrounds) {
            // Under the whole page, as far down as the paper goes.
            canvas.SetClipRect(Rect(0, 0, layoutWidth, pageHeight));
            PrintBackground(canvas, root, top, layoutWidth, pageHeight);
        }
        canvas.SetClipRect(clip);
        root.SetScrollY(top);
        root.PaintCell(canvas, clip, layoutWidth, 0, 0);
        // Gathered first: drawing a control may make its widget, and the
        // toolkit's events on the way must not change what is gathered.
        std::vector<std::pair<const TControl*, TRect>> controls;
        // (The first page's paint finds the controls placed as the recorder's
        // did, at the same scroll position: those below the page stay out.)
        ForPlacedControls(root, [&](const TControl& control, const TRect& r) {
            if (r.Bottom > 0 && r.Top < clip.Bottom) controls.emplace_back(&control, r);
        });
        for (const auto& [control, r] : controls) {
            job.DrawControl(*control, r);
        }
        top = ends[i];
    }
    return job.Finish();
}
