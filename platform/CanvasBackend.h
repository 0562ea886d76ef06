// Platform-internal: a device other than our bitmaps that a canvas draws on
// (a printed page, or a recorder of where things were drawn). The canvas
// keeps its state (fonts, colours, clip, origin) and hands each drawing
// operation over in its logical coordinates; the clip's bounds are the
// device's area in the canvas's device coordinates (logical minus origin).
#pragma once

#include "Blit.h"
#include "Canvas.h"

#include <string_view>

class QPainter;
struct TFontEngine;

class TCanvasBackend {
public:
    virtual ~TCanvasBackend() = default;
    // The drawing area in device pixels, from (0, 0).
    virtual TSize Area() const = 0;
    // A rectangle in device coordinates, already cut to the clip.
    virtual void Fill(const TRect& device, std::uint32_t word) = 0;
    // Text on its baseline from origin (logical), the pens at the summed
    // advances of the engine's width table.
    virtual void Text(const TCanvas& canvas, const TFontEngine& engine, TPoint origin, std::string_view text,
                      TColor color) = 0;
    // A blit from a canvas on a bitmap onto (logical) dest; the rectangles
    // may be stretched or mirrored as StretchBlt's are.
    virtual bool Picture(const TCanvas& canvas, const TRect& dest, const TCanvas& source, const TRect& from,
                         TRop rop) = 0;
    virtual bool AlphaPicture(const TCanvas& canvas, const TRect& dest, const TBitmap& source, const TRect& from) = 0;
    virtual bool Pattern(const TCanvas& canvas, const TRect& dest, TRop rop) = 0;
    // The toolkit's painter for shapes, set up for device coordinates; none
    // when the device keeps no shapes.
    virtual QPainter* Painter() = 0;
};
