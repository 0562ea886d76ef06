// Bit-block transfers between canvases with raster operations.
#pragma once

#include <cstdint>

class TBitmap;
class TCanvas;

// Ternary raster operations of the blits (source S, destination D, brush P).
using TRop = std::uint32_t;
constexpr TRop SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
               SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA,
               MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009,
               BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;

// Bit-block transfers between canvases (each in its own logical coordinates),
// clipped to both bitmaps and to the destination's clip. Colour to monochrome:
// a pixel equal to the source's background colour becomes white (1), others
// black (0). Monochrome to colour: white becomes the destination's background
// colour and black its text colour.
bool BitBlt(TCanvas& dst, int x, int y, int w, int h, const TCanvas& src, int sx, int sy, TRop rop);
// Stretches (sw, sh) of the source onto (w, h); a negative size mirrors and
// runs back from its position, which it includes. When
// shrinking, the destination's stretch mode combines the dropped pixels:
// BLACKONWHITE ANDs them, WHITEONBLACK ORs them, COLORONCOLOR and HALFTONE
// drop them.
bool StretchBlt(TCanvas& dst, int x, int y, int w, int h, const TCanvas& src, int sx, int sy, int sw, int sh, TRop rop);
// Stretches (sw, sh) of the source bitmap onto (w, h), nearest pixel,
// blending each source pixel over the destination by its alpha (the top byte;
// a bitmap without alpha is copied). Positive extents only.
bool AlphaStretchBlt(TCanvas& dst, int x, int y, int w, int h, const TBitmap& src, int sx, int sy, int sw, int sh);
// Raster operations without a source.
bool PatBlt(TCanvas& dst, int x, int y, int w, int h, TRop rop);
