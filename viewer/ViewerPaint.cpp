// The drawing surface, the background, the frame and the scroll bars.
#include "HTMLVesk.h"

#include <algorithm>

// ---- TPaintPanel -----------------------------------------------------------

TPaintPanel::TPaintPanel(ThtmlVesk& viewer) : TCustomControl(&viewer), Viewer(viewer) {}

void TPaintPanel::Paint()
{
    if (Viewer.Busy) return;
    Viewer.DrawBorder();
    TCanvas& window = Canvas();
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
    canvas.SetClipRect(r);
    canvas.Font().Assign(window.Font());
    canvas.SetBrushColor(Color);
    OffscreenCanvas = &canvas;
    try {
        DrawBackground(canvas, false);
        if (OnPanelPaint) OnPanelPaint(this);
    } catch (...) {
        OffscreenCanvas = nullptr;
        throw;
    }
    OffscreenCanvas = nullptr;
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
    while (iy < r.Top) iy += bh;
    while (ix < r.Left) ix += bw;
    TCanvas& source = const_cast<TBitmap&>(picture).Canvas();
    bool copyFirst = !erasing && iy + bh <= r.Bottom && (ix + bw <= r.Right || (ix == r.Left && bw >= r.Width()));
    if (copyFirst) BitBlt(canvas, ix, iy, bw, bh, source, 0, 0, SRCCOPY);
    for (int y = iy - bh; y < r.Bottom; y += bh)
        for (int x = ix - bw; x < r.Right; x += bw) {
            if (copyFirst && x == ix && y == iy) continue;
            if (copyFirst) BitBlt(canvas, x, y, bw, bh, canvas, ix, iy, SRCCOPY);
            else BitBlt(canvas, x, y, bw, bh, source, 0, 0, SRCCOPY);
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

// ---- T32ScrollBar ----------------------------------------------------------

T32ScrollBar::T32ScrollBar(ThtmlVesk& viewer) : TScrollBar(&viewer, TScrollBarKind::sbVertical), Viewer(viewer) {}

void T32ScrollBar::SetParams(int position, int page, int maximum, int minimum)
{
    ScrollPos = position;
    ScrollPage = page;
    ScrollMax = maximum;
    ScrollMin = minimum;
    TScrollBar::SetPageSize(page);
    TScrollBar::SetParams(position, minimum, maximum);
}

void T32ScrollBar::Scroll(TScrollCode code, int position) { Viewer.HandleVScroll(code, position); }

// ---- The viewer's painting and bars ----------------------------------------

void ThtmlVesk::DrawDocument(TObject*)
{
    if (Busy || !PaintPanel.OffscreenCanvas) return;
    TRect clip = Rect(FMarginWidth, 1, PaintPanel.Width(), PaintPanel.Height());
    DocumentRoot->PaintCell(*PaintPanel.OffscreenCanvas, clip, 2000, FMarginWidth - HScrollBar.Position(),
                            FMarginHeight);
}

TColor ThtmlVesk::BorderColor() const
{
    bool framed = (FBorderStyle == THTMLBorderStyle::htFocused && Focused()) ||
                  FBorderStyle == THTMLBorderStyle::htSingle;
    return framed ? clBtnText : PaintPanel.Color;
}

// The frame box repaints only when the frame's colour changes: it lies under
// the surface, and repainting it would repaint the surface again.
void ThtmlVesk::DrawBorder()
{
    if (BorderColor() != DrawnBorderColor) BorderBox.Invalidate();
}

void ThtmlVesk::PaintBorder()
{
    TCanvas& canvas = BorderBox.Canvas();
    DrawnBorderColor = BorderColor();
    canvas.Pen().Color = DrawnBorderColor;
    canvas.SetBrushColor(PaintPanel.Color);
    canvas.Rectangle(0, 0, Width(), Height());
}

void ThtmlVesk::ArrangeScrollBars()
{
    int w = Width(), h = Height(), t = BarThickness, m = FMarginWidth;
    MaxDocWidth = std::min(MaxDocWidth, 2000);
    int cw = 2 * m + MaxDocWidth;
    int b = FBorderStyle == THTMLBorderStyle::htNone ? 0 : 1;
    bool both = FScrollBars == TScrollStyle::ssBoth;
    bool vertical = false, horizontal = false;
    if (FScrollBars == TScrollStyle::ssVertical || both)
        vertical = DocHeight >= h - 2 || (both && DocHeight >= h - 2 - t && cw > w - t);
    if (FScrollBars == TScrollStyle::ssHorizontal || both)
        horizontal = cw > w || (vertical && cw > w - t);
    int w2 = vertical ? w - t : w;
    int surfaceHeight = h - 2 * b - (horizontal ? t : 0);
    PaintPanel.SetBounds(b, b, w2 - 2 * b, surfaceHeight);

    HScrollBar.SetVisible(horizontal);
    HScrollBar.LargeChange = std::max(1, w2 - 20);
    HScrollBar.SetBounds(b, h - t - b, w2 - b, t);
    HScrollBar.SetPageSize(w2);
    HScrollBar.SetParams(HScrollBar.Position(), 0, std::max(0, std::max(cw, w2 - 2 * b)));

    VScrollBar.SetBounds(w - t - b, b, t, surfaceHeight);
    VScrollBar.LargeChange = surfaceHeight - VScrollBar.SmallChange;
    VScrollBar.SetVisible(vertical);
    VScrollBar.SetParams(VScrollBar.Position(), surfaceHeight + 1, DocHeight, 0);
}

void ThtmlVesk::Resized()
{
    if (Width() == LastWidth || FProcessing) {
        ArrangeScrollBars();
    } else {
        PaintPanel.EraseNeeded = true;
        RelayoutKeepPosition();
        LastWidth = Width();
    }
    if (SurfaceHeight() > DocHeight) SetPosition(0);
    else ScrollTo(GetScrollPos());
    HScrollBar.SetPosition(std::min(HScrollBar.Position(), HScrollBar.Max() - PaintPanel.Width()));
}
