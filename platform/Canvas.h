// Canvases: the drawing state of a device context and the drawing operations
// on a bitmap, and the text metric calls on a canvas.
#pragma once

#include "Colors.h"
#include "Font.h"
#include "Geometry.h"
#include "PenBrush.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class TBitmap;
class TCanvasBackend;
class TPalette;
class TRegion;

// Text alignment flags (SetTextAlign).
constexpr unsigned TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
                   TA_BOTTOM = 8, TA_BASELINE = 24;
// Background modes.
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// Stretch modes.
constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE, STRETCH_ORSCANS = WHITEONBLACK, STRETCH_DELETESCANS = COLORONCOLOR,
              STRETCH_HALFTONE = HALFTONE;

// Drawing on a bitmap: the state of a device context (pen, brush, font, text
// and background colours, clipping, origin, palette) and the drawing
// operations. A bitmap's own canvas draws on it; a free canvas draws on the
// bitmap selected into it (SelectBitmap), like a memory device context.
// Coordinates are logical: (x, y) lands on bitmap pixel (x - ox, y - oy).
class TCanvas {
public:
    TCanvas();
    explicit TCanvas(TBitmap* bitmap);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBitmap* Bitmap() const { return Target; }
    // Returns the bitmap selected before.
    TBitmap* SelectBitmap(TBitmap* bitmap);

    // Device pixels per logical pixel: 2 on a screen of twice the resolution,
    // whose bitmap is twice as wide and high. Logical pixel x covers the
    // device pixels from DeviceX(x) to DeviceX(x + 1), so fills, frames and
    // rules land on whole device pixels; text is made at the scale's
    // resolution and placed where the scale's measuring device measured it.
    // Clip rectangles, coordinates and text widths stay logical. Setting the
    // scale removes the clip.
    void SetScale(double scale);
    double Scale() const { return DeviceScale; }
    bool Scaled() const { return DeviceScale != 1.0; }
    const TMeasuringDevice& MeasuringDevice() const { return Measure; }
    // Logical coordinates as device pixels of the bitmap, origin applied.
    int DeviceX(int x) const { return ToDevice(x, Origin.X); }
    int DeviceY(int y) const { return ToDevice(y, Origin.Y); }
    TRect DeviceRect(const TRect& r) const;

    // A canvas that draws on another kind of device (a printed page) rather
    // than a bitmap: set by the platform's print jobs.
    TCanvasBackend* Backend() const { return DeviceBackend; }
    void SetBackend(TCanvasBackend* backend) { DeviceBackend = backend; }

    // The pen's fields change in place; the brush changes through its
    // setters, which set the background colour and mode (opaque for a solid
    // brush), and a font change sets the text colour, as the class library
    // does when it selects them. The canvas uses its font's OnChange for
    // that: do not replace it.
    TPen& Pen() { return CanvasPen; }
    const TBrush& Brush() const { return CanvasBrush; }
    void SetBrush(const TBrush& brush);
    void SetBrushColor(TColor color);
    void SetBrushStyle(TBrushStyle style);
    TFont& Font() { return CanvasFont; }

    // The device context's own colours and mode.
    TColor SetTextColor(TColor color);   // each returns the previous value
    TColor SetBkColor(TColor color);
    int SetBkMode(int mode);
    TColor TextColor() const { return DcTextColor; }
    TColor BkColor() const { return DcBkColor; }
    int BkMode() const { return DcBkMode; }
    unsigned SetTextAlign(unsigned flags);
    unsigned TextAlign() const { return Align; }
    int SetStretchBltMode(int mode);
    int StretchBltMode() const { return StretchMode; }

    // Clipping. The clip rectangle is given in logical coordinates; a region
    // in bitmap (device) coordinates, as the system's clip regions are. Both
    // apply together; ClipRect answers the bounds of what may be drawn, in
    // logical coordinates.
    void SetClipRect(const TRect& r);
    void IntersectClipRect(const TRect& r);
    void SelectClipRegion(const TRegion* region);   // copied; nullptr removes
    void RemoveClipping();
    TRect ClipRect() const;
    // True when the device pixel may be drawn.
    bool InClip(int deviceX, int deviceY) const;

    // Origin: drawing at (x, y) lands at (x - ox, y - oy) in the bitmap.
    void SetOrigin(int ox, int oy) { Origin = {ox, oy}; }
    void MoveWindowOrg(int dx, int dy)
    {
        Origin.X += dx;
        Origin.Y += dy;
    }
    TPoint OriginOffset() const { return Origin; }

    // Palette selected for colour mapping on a simulated 8-bit display.
    const TPalette* SelectPalette(const TPalette* palette);
    const TPalette* SelectedPalette() const { return CanvasPalette; }
    // A colour as the device would show it: system colours looked up,
    // palette-relative ones mapped through the selected palette on an 8-bit
    // display, and black or white on a monochrome bitmap.
    TColor DeviceColor(TColor color) const;

    // Shapes: right and bottom edges exclusive, lines exclude their end point.
    void FillRect(const TRect& r);                      // brush only
    void FillRectColor(const TRect& r, TColor color);   // a colour, whatever the brush
    void FrameRect(const TRect& r);                     // one-pixel frame in the brush
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void MoveTo(int x, int y) { PenPos = {x, y}; }
    void LineTo(int x, int y);
    TPoint PenPosition() const { return PenPos; }
    void Polyline(std::span<const TPoint> points);
    void Polygon(std::span<const TPoint> points);

    // Text in the canvas font, coloured by the text colour (Font.Color unless
    // SetTextColor came later), on the background when the mode is opaque.
    void TextOut(int x, int y, std::string_view text);
    // Text clipped to r; a solid brush fills r first.
    void TextRect(const TRect& r, int x, int y, std::string_view text);
    TSize TextExtent(std::string_view text) const;
    int TextWidth(std::string_view text) const { return Measure.TextWidth(CanvasFont, text); }
    int TextHeight(std::string_view text) const { return TextExtent(text).cy; }

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // The clip in device coordinates, together with the bitmap bounds: the
    // runs of drawable pixels per row. Used by the blit loops.
    struct ClipState {
        TRect Bounds;                                         // device coordinates
        std::vector<std::vector<std::pair<int, int>>> Rows;   // per row of Bounds, [x0, x1) runs
        bool Rectangular = true;
        int ForWidth = -1;   // the bitmap size it was made for
        int ForHeight = -1;
        // Calls f(a, b) for each run [a, b) of row y within [x0, x1).
        template <class F>
        void ForEachSpan(int y, int x0, int x1, F&& f) const;
    };
    const ClipState& CurrentClip() const;

private:
    void BrushChanged();
    void FontChanged();
    void ClipChanged() { Clip.reset(); }
    int ToDevice(int v, int origin) const;

    double DeviceScale = 1.0;
    TMeasuringDevice Measure;
    TCanvasBackend* DeviceBackend = nullptr;
    TBitmap* Target = nullptr;
    TPen CanvasPen;
    TBrush CanvasBrush;
    TFont CanvasFont;
    TColor DcTextColor = clBlack;
    TColor DcBkColor = clWhite;
    int DcBkMode = OPAQUE;
    unsigned Align = TA_LEFT | TA_TOP;
    int StretchMode = BLACKONWHITE;
    TPoint Origin;
    TPoint PenPos;
    bool HasClipRect = false;
    TRect DeviceClipRect;
    std::unique_ptr<TRegion> ClipRegion;
    mutable std::unique_ptr<ClipState> Clip;
    const TPalette* CanvasPalette = nullptr;
};

template <class F>
void TCanvas::ClipState::ForEachSpan(int y, int x0, int x1, F&& f) const
{
    if (y < Bounds.Top || y >= Bounds.Bottom) return;
    int lo = x0 > Bounds.Left ? x0 : Bounds.Left;
    int hi = x1 < Bounds.Right ? x1 : Bounds.Right;
    if (lo >= hi) return;
    if (Rectangular) {
        f(lo, hi);
        return;
    }
    for (const auto& [s, e] : Rows[static_cast<std::size_t>(y - Bounds.Top)]) {
        int a = s > lo ? s : lo;
        int z = e < hi ? e : hi;
        if (a < z) f(a, z);
    }
}

TTextMetric GetTextMetrics(const TCanvas& canvas);
TSize GetTextExtentPoint32(const TCanvas& canvas, std::string_view text);
