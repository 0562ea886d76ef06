// The drawing surface: the off-screen paint, the background colour or tiled
// picture under the document, and the mouse handed on to the viewer.
#include "HTMLVesk.h"
#include "ScopeExit.h"

TPaintPanel::TPaintPanel(ThtmlVesk& viewer) : TCustomControl(&viewer), Viewer(viewer) {}

void TPaintPanel::Paint()
{
    if (Viewer.Busy) return;
    Viewer.DrawBorder();
    TCanvas& window = Canvas();
    // A window moved to a screen of another pixel ratio lays its page out
    // anew for that screen's device before it paints it.
    if (window.MeasuringDevice() != Viewer.DocumentRoot->MeasuringDevice()) Viewer.RelayoutKeepPosition();
    window.SetBrushColor(Color);
    TRect r = window.ClipRect();
    if (r.IsEmpty()) return;
    if (EraseNeeded) {
        // The one background paint after a width change.
        DrawBackground(window, true);
        EraseNeeded = false;
    }
    // The surface's own bitmap is the off-screen image: the window receives
    // it only when this paint is done, in one copy. A canvas of its own gives
    // every paint a fresh drawing state.
    TCanvas canvas(window.Bitmap());
    canvas.SetScale(window.Scale());
    canvas.SetClipRect(r);
    canvas.Font().Assign(window.Font());
    canvas.SetBrushColor(Color);
    OffscreenCanvas = &canvas;
    TScopeExit done([this] { OffscreenCanvas = nullptr; });
    DrawBackground(canvas, false);
    if (OnPanelPaint) OnPanelPaint(this);
}

void TPaintPanel::DrawBackground(TCanvas& canvas, bool erasing)
{
    TRect r = canvas.ClipRect();
    TBrush saved = canvas.Brush();
    canvas.SetBrushColor(Color | PaletteRelative);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    const TSectionList& root = *Viewer.DocumentRoot;
    bool tiled = false;
    if (root.ViewImages && root.BackgroundBitmap && !root.BackgroundBitmap->Empty()) {
        try {
            // A picture with alpha is blended over the page colour.
            if (root.BackgroundBitmap->HasAlpha()) canvas.FillRect(r);
            TileBackground(canvas, *root.BackgroundBitmap, r, erasing);
            tiled = true;
        } catch (const std::exception&) {
            tiled = false;   // a damaged picture: the colour instead
        }
    }
    if (!tiled) canvas.FillRect(r);
    canvas.SetBrush(saved);
}

// Tiles anchored to the document, so that they scroll with it.
void TPaintPanel::TileBackground(TCanvas& canvas, const TBitmap& picture, const TRect& r, bool erasing)
{
    int bw = picture.Width(), bh = picture.Height();
    int x0 = Viewer.HScrollBar.Position(), y0 = Viewer.GetScrollPos();
    int ix = -(x0 % bw), iy = -(y0 % bh);
    while (iy < r.Top)
        iy += bh;
    while (ix < r.Left)
        ix += bw;
    TCanvas& source = const_cast<TBitmap&>(picture).Canvas();
    if (picture.HasAlpha()) {
        for (int y = iy - bh; y < r.Bottom; y += bh)
            for (int x = ix - bw; x < r.Right; x += bw)
                AlphaStretchBlt(canvas, x, y, bw, bh, picture, 0, 0, bw, bh);
        return;
    }
    bool copyFirst = !erasing && iy + bh <= r.Bottom && (ix + bw <= r.Right || (ix == r.Left && bw >= r.Width()));
    if (copyFirst) BitBlt(canvas, ix, iy, bw, bh, source, 0, 0, SRCCOPY);
    for (int y = iy - bh; y < r.Bottom; y += bh)
        for (int x = ix - bw; x < r.Right; x += bw) {
            if (copyFirst && x == ix && y == iy) continue;
            if (copyFirst)
                BitBlt(canvas, x, y, bw, bh, canvas, ix, iy, SRCCOPY);
            else
                BitBlt(canvas, x, y, bw, bh, source, 0, 0, SRCCOPY);
        }
}

void TPaintPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    LastPoint = {x, y};
    if (shift & ssDouble) return;   // the double click selects a word instead
    Viewer.PanelMouseDown(button, shift, x, y);
}

void TPaintPanel::MouseMove(TShiftState shift, int x, int y)
{
    LastPoint = {x, y};
    Viewer.PanelMouseMove(shift, x, y);
}

void TPaintPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    Viewer.PanelMouseUp(button, shift, x, y);
}

void TPaintPanel::DblClick() { Viewer.SelectWord(LastPoint.X, LastPoint.Y); }

bool TPaintPanel::MouseWheel(TShiftState shift, int delta, int x, int y)
{
    return TCustomControl::MouseWheel(shift, delta, x, y) || Viewer.WheelScroll(delta);
}
