// The canvas: device-context state, colour mapping and clipping.
#include "CanvasBackend.h"
#include "QtBridge.h"
#include "Region.h"

#include <algorithm>
#include <cmath>


// Keeps a canvas's drawing state and turns logical coordinates and colours into what the device
// shows. A brush or font change overwrites the background colour and mode, or the text colour, so
// values from SetBkColor, SetBkMode and SetTextColor last only until the next such change. Clip
// rectangles are stored in device pixels. Each clip change drops the cached clip, which
// CurrentClip rebuilds when ClipRect, InClip or a drawing loop next asks for it.
TCanvas::TCanvas()
{
    CanvasFont.OnChange = [this] { FontChanged(); };
    FontChanged();
    BrushChanged();
}

TCanvas::TCanvas(TBitmap* bitmap) : TCanvas() { Target = bitmap; }

TCanvas::~TCanvas() = default;

TBitmap* TCanvas::SelectBitmap(TBitmap* bitmap)
{
    TBitmap* old = Target;
    Target = bitmap;
    ClipChanged();
    return old;
}

void TCanvas::SetScale(double scale)
{
    // Written as a negated test so that NaN, which fails every comparison, also falls back to 1.0.
    if (!(scale > 0) || scale > 16) scale = 1.0;
    DeviceScale = scale;
    Measure = scale == 1.0 ? TMeasuringDevice() : TMeasuringDevice::ForScale(scale);
    // The stored clip rectangle was converted at the old scale and would now cover the wrong
    // pixels.
    RemoveClipping();
}

int TCanvas::ToDevice(int v, int origin) const
{
    if (DeviceScale == 1.0) return Saturated(std::int64_t(v) - origin);
    // Halves round towards positive infinity on both sides of zero. At scale 1.5, coordinates 0, 1
    // and 2 give 0, 2 and 3, so logical pixel 0 is two device pixels wide and pixel 1 is one.
    double d = std::floor((double(v) - double(origin)) * DeviceScale + 0.5);
    return Saturated(static_cast<std::int64_t>(std::clamp(d, -4e9, 4e9)));
}

TRect TCanvas::DeviceRect(const TRect& r) const
{
    if (DeviceScale == 1.0) return Moved(r, -Origin.X, -Origin.Y);
    // Edges are mapped one by one, not as position plus size, so rectangles that touch in logical
    // coordinates share a device edge, without gap or overlap.
    return {DeviceX(r.Left), DeviceY(r.Top), DeviceX(r.Right), DeviceY(r.Bottom)};
}

void TCanvas::BrushChanged()
{
    DcBkColor = CanvasBrush.Color;
    DcBkMode = CanvasBrush.Style == TBrushStyle::bsSolid ? OPAQUE : TRANSPARENT;
}

void TCanvas::FontChanged() { DcTextColor = CanvasFont.Color(); }

void TCanvas::SetBrush(const TBrush& brush)
{
    CanvasBrush = brush;
    BrushChanged();
}

void TCanvas::SetBrushColor(TColor color)
{
    CanvasBrush.Color = color;
    BrushChanged();
}

void TCanvas::SetBrushStyle(TBrushStyle style)
{
    CanvasBrush.Style = style;
    BrushChanged();
}

TColor TCanvas::SetTextColor(TColor color) { return std::exchange(DcTextColor, color); }

TColor TCanvas::SetBkColor(TColor color) { return std::exchange(DcBkColor, color); }

int TCanvas::SetBkMode(int mode) { return std::exchange(DcBkMode, mode == TRANSPARENT ? TRANSPARENT : OPAQUE); }

unsigned TCanvas::SetTextAlign(unsigned flags) { return std::exchange(Align, flags); }

int TCanvas::SetStretchBltMode(int mode)
{
    // Zero reports a rejected mode; the current one stays.
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    return std::exchange(StretchMode, mode);
}

const TPalette* TCanvas::SelectPalette(const TPalette* palette) { return std::exchange(CanvasPalette, palette); }

TColor TCanvas::DeviceColor(TColor color) const
{
    TColor rgb;
    if ((color & 0xFF000000) == PaletteRelative && ScreenBits() <= 8 && CanvasPalette && CanvasPalette->Count() > 0)
        rgb = CanvasPalette->NearestColor(color & 0xFFFFFF);
    else
        rgb = ColorToRGB(color);
    // The channel sum runs to 765, so 383 is the first value above half: (128, 128, 127) turns
    // white, (127, 127, 127) black.
    if (Target && Target->Monochrome())
        rgb = GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb) >= 383 ? clWhite : clBlack;
    return rgb;
}

void TCanvas::SetClipRect(const TRect& r)
{
    ClipRegion.reset();
    HasClipRect = true;
    // Converted with the origin and scale of this moment; a later SetOrigin does not move the
    // clip.
    DeviceClipRect = DeviceRect(r);
    ClipChanged();
}

void TCanvas::IntersectClipRect(const TRect& r)
{
    TRect d = DeviceRect(r);
    // A selected region stays in force here, whereas SetClipRect discards it.
    DeviceClipRect = HasClipRect ? IntersectRect(DeviceClipRect, d) : d;
    HasClipRect = true;
    ClipChanged();
}

void TCanvas::SelectClipRegion(const TRegion* region)
{
    HasClipRect = false;
    ClipRegion = region ? region->Clone() : nullptr;
    ClipChanged();
}

void TCanvas::RemoveClipping() { SelectClipRegion(nullptr); }

const TCanvas::ClipState& TCanvas::CurrentClip() const
{
    // A bitmap takes precedence over a backend; with neither, the area is empty and nothing can be
    // drawn.
    TSize area = Target ? TSize{Target->Width(), Target->Height()} : DeviceBackend ? DeviceBackend->Area() : TSize{};
    int w = area.cx, h = area.cy;
    // The size is compared because SetBackend changes the area without dropping the cache.
    if (Clip && Clip->ForWidth == w && Clip->ForHeight == h) return *Clip;
    auto c = std::make_unique<ClipState>();
    c->ForWidth = w;
    c->ForHeight = h;
    c->Bounds = IntersectRect(Rect(0, 0, w, h), HasClipRect ? DeviceClipRect : Rect(0, 0, w, h));
    if (ClipRegion) {
        c->Bounds = IntersectRect(c->Bounds, ClipRegion->Bounds());
        c->Rectangular = false;
        c->Rows.resize(static_cast<std::size_t>(std::max(0, c->Bounds.Height())));
        for (int y = c->Bounds.Top; y < c->Bounds.Bottom; ++y) {
            auto& row = c->Rows[static_cast<std::size_t>(y - c->Bounds.Top)];
            int start = -1;
            // Runs one column past the bounds, where the pixel counts as outside, to close a run
            // that reaches the right edge. With bounds 0 to 4 and pixels 2 and 3 inside, x = 4
            // stores [2, 4).
            for (int x = c->Bounds.Left; x <= c->Bounds.Right; ++x) {
                bool in = x < c->Bounds.Right && ClipRegion->Contains(x, y);
                if (in && start < 0)
                    start = x;
                else if (!in && start >= 0) {
                    row.emplace_back(start, x);
                    start = -1;
                }
            }
        }
    }
    Clip = std::move(c);
    return *Clip;
}

TRect TCanvas::ClipRect() const
{
    const TRect& b = CurrentClip().Bounds;
    if (DeviceScale == 1.0) return Moved(b, Origin.X, Origin.Y);
    // Every logical pixel whose block of device pixels meets the bounds:
    // pixel p covers [D(p), D(p + 1)) with D(p) = floor(p * scale + 0.5).
    if (b.IsEmpty()) return {};
    // The smallest p with D(p + 1) > a. At scale 2, a = 3 gives ceil(0.75) = 1, whose block [2, 4)
    // holds device pixel 3.
    auto first = [&](int a, int origin) {
        return Saturated(std::int64_t(std::ceil((a + 0.5) / DeviceScale - 1)) + origin);
    };
    // The smallest p with D(p) >= z, an exclusive end. At scale 2, z = 7 gives ceil(3.25) = 4, so
    // pixel 3, covering [6, 8), is still included.
    auto end = [&](int z, int origin) { return Saturated(std::int64_t(std::ceil((z - 0.5) / DeviceScale)) + origin); };
    return {first(b.Left, Origin.X), first(b.Top, Origin.Y), end(b.Right, Origin.X), end(b.Bottom, Origin.Y)};
}

bool TCanvas::InClip(int deviceX, int deviceY) const
{
    bool in = false;
    // Asks for a run one pixel wide; the callback runs only if that pixel survives the bounds and
    // the region's runs.
    CurrentClip().ForEachSpan(deviceY, deviceX, deviceX + 1, [&](int, int) { in = true; });
    return in;
}
