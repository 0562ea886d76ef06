// The viewer's painting of the document, its frame, and the scroll bars
// arranged around the surface.
#include "HTMLVesk.h"

#include <algorithm>

void ThtmlVesk::DrawDocument(TObject*)
{
    if (Busy || !PaintPanel.OffscreenCanvas) return;
    TRect clip = Rect(FMarginWidth, 1, PaintPanel.Width(), PaintPanel.Height());
    // Scrolling sideways shifts the page's origin left: margin 10 and position 30 start it at -20.
    // The clip keeps the shifted page out of the left margin.
    DocumentRoot->PaintCell(*PaintPanel.OffscreenCanvas, clip, 2000, FMarginWidth - HScrollBar.Position(),
                            FMarginHeight);
    PaintFocusFrame(*PaintPanel.OffscreenCanvas);
}

TColor ThtmlVesk::BorderColor() const
{
    // An htFocused frame without the focus takes the surface's colour, so it disappears without
    // any change of size.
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
    // Remembered so that DrawBorder can tell whether the frame on screen is out of date.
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
    // One bar's room can make the other necessary. With w 600, h 400, t 16, cw 620 and DocHeight
    // 390, the horizontal bar leaves too little height, and 390 >= 382 brings the vertical one.
    if (FScrollBars == TScrollStyle::ssVertical || both)
        vertical = DocHeight >= h - 2 || (both && DocHeight >= h - 2 - t && cw > w - t);
    if (FScrollBars == TScrollStyle::ssHorizontal || both) horizontal = cw > w || (vertical && cw > w - t);
    int w2 = vertical ? w - t : w;
    int surfaceHeight = h - 2 * b - (horizontal ? t : 0);
    PaintPanel.SetBounds(b, b, w2 - 2 * b, surfaceHeight);

    HScrollBar.SetVisible(horizontal);
    HScrollBar.LargeChange = std::max(1, w2 - 20);
    HScrollBar.SetBounds(b, h - t - b, w2 - b, t);
    HScrollBar.SetPageSize(w2);
    HScrollBar.SetParams(HScrollBar.Position(), 0, std::max(0, std::max(cw, w2 - 2 * b)));

    VScrollBar.SetBounds(w - t - b, b, t, surfaceHeight);
    // Paging moves one small step less than the surface, so a strip of the previous view stays
    // visible.
    VScrollBar.LargeChange = surfaceHeight - VScrollBar.SmallChange;
    VScrollBar.SetVisible(vertical);
    VScrollBar.SetParams(VScrollBar.Position(), surfaceHeight + 1, DocHeight, 0);
}

void ThtmlVesk::Resized()
{
    // A new height alone leaves the line breaks as they are. During processing LastWidth is not
    // updated, so a later resize still sees the changed width and lays out.
    if (Width() == LastWidth || FProcessing) {
        ArrangeScrollBars();
    } else {
        PaintPanel.EraseNeeded = true;
        RelayoutKeepPosition();
        LastWidth = Width();
    }
    // A page that now fits goes back to its top; otherwise ScrollTo clamps the old position to the
    // new surface.
    if (SurfaceHeight() > DocHeight)
        SetPosition(0);
    else
        ScrollTo(GetScrollPos());
    HScrollBar.SetPosition(ClampScroll(HScrollBar.Position(), HScrollBar.Max(), PaintPanel.Width()));
}
