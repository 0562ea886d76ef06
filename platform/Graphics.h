// The drawing half of the class library and the system's drawing services:
// bitmaps, canvases with pen, brush and font, text metrics, blits with raster
// operations, palettes and the simulated display depth.
#pragma once

#include "Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TStream;
class TRegion;
class TCanvas;
class TBitmap;
struct TFontEngine;

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// ---- Display depth and palettes --------------------------------------------

// Bits per pixel of the screen: 24, unless a test simulates an 8-bit display
// so that the palette paths of the picture code run.
int ScreenBits();
void SetSimulatedScreenBits(int bits);   // 0 ends the simulation

struct TPaletteEntry {
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

// A logical palette of at most 256 entries.
class TPalette {
public:
    static constexpr int MaxEntries = 256;
    TPalette() = default;
    // Entries past MaxEntries are dropped.
    explicit TPalette(std::span<const TPaletteEntry> entries);
    int Count() const { return static_cast<int>(Entries.size()); }
    const TPaletteEntry& Entry(int index) const { return Entries.at(static_cast<std::size_t>(index)); }
    void SetEntry(int index, TPaletteEntry entry) { Entries.at(static_cast<std::size_t>(index)) = entry; }
    std::span<const TPaletteEntry> Items() const { return Entries; }
    TColor Color(int index) const;   // the entry as a plain RGB colour
    // The index of the entry closest to the colour (squared RGB distance; the
    // first of equals); -1 for an empty palette.
    int NearestIndex(TColor color) const;
    TColor NearestColor(TColor color) const;

private:
    std::vector<TPaletteEntry> Entries;
};

// ---- Pens, brushes, fonts ---------------------------------------------------

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// How the pen combines with the pixels below (the binary raster operations).
enum class TPenMode { pmCopy, pmNot, pmXor, pmNotXor, pmMerge, pmMask, pmBlack, pmWhite };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
    TPenMode Mode = TPenMode::pmCopy;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2,
                       MAC_CHARSET = 77, SHIFTJIS_CHARSET = 128, HANGEUL_CHARSET = 129,
                       JOHAB_CHARSET = 130, GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136,
                       GREEK_CHARSET = 161, TURKISH_CHARSET = 162, VIETNAMESE_CHARSET = 163,
                       HEBREW_CHARSET = 177, ARABIC_CHARSET = 178, BALTIC_CHARSET = 186,
                       RUSSIAN_CHARSET = 204, THAI_CHARSET = 222, EASTEUROPE_CHARSET = 238,
                       OEM_CHARSET = 255;

// The style set of a font: or-ed flags.
using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;

// The text metrics of the old API, in pixels.
struct TTextMetric {
    int tmHeight = 0;            // ascent + descent: the cell height
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;   // cell height minus the em size
    int tmExternalLeading = 0;   // extra space the font suggests between lines
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmOverhang = 0;          // always 0: every face has real bold and italic cuts
};

// What a distinct font (face, height, bold, italic, character set) measures:
// shared by every TFont with those properties and never freed, so holding a
// reference to it is always safe.
struct TFontMetrics {
    std::array<int, 256> Widths{};   // advance of each byte's glyph
    TTextMetric Metric;
    int UnderlinePos = 0;            // below the baseline
    int StrikeOutPos = 0;            // above the baseline
    int LineThickness = 1;
    // Pixel width of single-byte text: a plain sum of advances.
    int TextWidth(std::string_view text) const
    {
        int width = 0;
        for (unsigned char c : text)
            width += Widths[c];
        return width;
    }
};

constexpr int ScreenPixelsPerInch = 96;

// A font of the class library: face, height (or point size), style, colour and
// character set, with a change notification fired on every property change.
// Height < 0 is the em size in pixels, Height > 0 the cell height; the point
// size is derived at 96 pixels per inch.
class TFont {
public:
    TFont() = default;
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);   // copies properties, keeps OnChange

    const std::string& Name() const { return FaceName; }
    void SetName(std::string_view name);
    int Height() const { return PixelHeight; }
    void SetHeight(int height);
    int Size() const;                        // points: -MulDiv(Height, 72, 96)
    void SetSize(int points);                // Height := -MulDiv(points, 96, 72)
    TFontStyles Style() const { return Styles; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FontColor; }
    void SetColor(TColor color);
    TFontCharset CharSet() const { return Charset; }
    void SetCharSet(TFontCharset charset);

    // Copies face, height, style, colour and character set; fires OnChange once.
    void Assign(const TFont& source);

    // Cheap after the first call for the current properties.
    const TFontMetrics& Metrics() const;
    const std::array<int, 256>& AdvanceWidths() const { return Metrics().Widths; }
    const TTextMetric& TextMetric() const { return Metrics().Metric; }
    int TextWidth(std::string_view text) const { return Metrics().TextWidth(text); }
    // The installed face the name maps to ("Liberation Sans", ...).
    std::string MappedFace() const;

    std::function<void()> OnChange;

private:
    friend const TFontEngine& FontEngineFor(const TFont& font);
    void Changed();
    std::string FaceName = "MS Sans Serif";
    int PixelHeight = -11;
    TFontStyles Styles = 0;
    TColor FontColor = clWindowText;
    TFontCharset Charset = DEFAULT_CHARSET;
    mutable const TFontEngine* Engine = nullptr;   // of the current properties, once asked for
};

// The installed face a face name (or comma list of names) maps to.
std::string MapFontFace(std::string_view faceName);

// ---- Bitmaps ---------------------------------------------------------------

// The depth a bitmap was loaded from (or set to); pixels are always 32-bit.
enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

// A bitmap in memory. Colour pixels are 32-bit words 0xFFRRGGBB, rows top
// down without padding (a Qt RGB32 image wraps them as they are). A
// monochrome bitmap uses the same words restricted to black (bit 0) and white
// (bit 1), so one set of blit loops and the same painter serve both. A new
// bitmap and the pixels added by SetSize are white.
class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return W; }
    int Height() const { return H; }
    bool Empty() const { return W == 0 || H == 0; }
    // Keeps the overlapping pixels; new ones are white. Sizes beyond
    // MaxPixels raise EOutOfResources "Out of Resources".
    void SetSize(int width, int height);
    static constexpr std::int64_t MaxPixels = 0x7FFFFFFF / 4;

    bool Monochrome() const { return Mono; }
    // Turning a colour bitmap monochrome maps each pixel to the nearer of black and white.
    void SetMonochrome(bool mono);
    TPixelFormat PixelFormat() const { return Format; }
    void SetPixelFormat(TPixelFormat format);   // pf1bit makes it monochrome

    // Out-of-range reads answer clBlack; out-of-range writes do nothing.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // The raw rows (0xFFRRGGBB words), for loops that need speed.
    std::uint32_t* ScanLine(int y) { return Bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(W); }
    const std::uint32_t* ScanLine(int y) const { return Bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(W); }

    // Deep copy of pixels, format and palette (the canvas keeps its own state).
    void Assign(const TBitmap& source);

    // Disc names; a missing file raises EFOpenError, damaged data EInvalidGraphic.
    void LoadFromFile(std::string_view discName);
    void LoadFromStream(TStream& stream);
    void LoadFromBytes(std::span<const std::uint8_t> bytes);
    // Native paths: 24-bit (or 1-bit for monochrome) BMP, and PNG.
    void SaveToFile(const std::string& nativePath) const;
    void SaveToStream(TStream& stream) const;
    void SavePng(const std::string& nativePath) const;

    TCanvas& Canvas();
    const TPalette* Palette() const { return Pal.get(); }
    void SetPalette(const TPalette* palette);   // copied; nullptr removes it

private:
    int W = 0;
    int H = 0;
    bool Mono = false;
    TPixelFormat Format = TPixelFormat::pfDevice;
    std::vector<std::uint32_t> Bits;
    std::unique_ptr<TPalette> Pal;
    std::unique_ptr<TCanvas> OwnCanvas;
};

// ---- Canvas ----------------------------------------------------------------

// Text alignment flags (SetTextAlign).
constexpr unsigned TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2,
                   TA_CENTER = 6, TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24;
// Background modes.
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// Stretch modes.
constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE, STRETCH_ORSCANS = WHITEONBLACK,
              STRETCH_DELETESCANS = COLORONCOLOR, STRETCH_HALFTONE = HALFTONE;

// Ternary raster operations of the blits (source S, destination D, brush P).
using TRop = std::uint32_t;
constexpr TRop SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
               SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
               NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226,
               PATCOPY = 0x00F00021, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009,
               BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;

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
    void MoveWindowOrg(int dx, int dy) { Origin.X += dx; Origin.Y += dy; }
    TPoint OriginOffset() const { return Origin; }

    // Palette selected for colour mapping on a simulated 8-bit display.
    const TPalette* SelectPalette(const TPalette* palette);
    const TPalette* SelectedPalette() const { return CanvasPalette; }
    // A colour as the device would show it: system colours looked up,
    // palette-relative ones mapped through the selected palette on an 8-bit
    // display, and black or white on a monochrome bitmap.
    TColor DeviceColor(TColor color) const;

    // Shapes: right and bottom edges exclusive, lines exclude their end point.
    void FillRect(const TRect& r);           // brush only
    void FillRectColor(const TRect& r, TColor color);   // a colour, whatever the brush
    void FrameRect(const TRect& r);          // one-pixel frame in the brush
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
    int TextWidth(std::string_view text) const { return CanvasFont.TextWidth(text); }
    int TextHeight(std::string_view text) const { return TextExtent(text).cy; }

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // The clip in device coordinates, together with the bitmap bounds: the
    // runs of drawable pixels per row. Used by the blit loops.
    struct ClipState {
        TRect Bounds;                                          // device coordinates
        std::vector<std::vector<std::pair<int, int>>> Rows;    // per row of Bounds, [x0, x1) runs
        bool Rectangular = true;
        int ForWidth = -1;                                     // the bitmap size it was made for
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
    if (y < Bounds.Top || y >= Bounds.Bottom)
        return;
    int lo = x0 > Bounds.Left ? x0 : Bounds.Left;
    int hi = x1 < Bounds.Right ? x1 : Bounds.Right;
    if (lo >= hi)
        return;
    if (Rectangular) {
        f(lo, hi);
        return;
    }
    for (const auto& [s, e] : Rows[static_cast<std::size_t>(y - Bounds.Top)]) {
        int a = s > lo ? s : lo;
        int z = e < hi ? e : hi;
        if (a < z)
            f(a, z);
    }
}

// ---- Free functions of the drawing services -------------------------------

TTextMetric GetTextMetrics(const TCanvas& canvas);
TSize GetTextExtentPoint32(const TCanvas& canvas, std::string_view text);
// Returns the previously selected palette; RealizePalette maps nothing (the
// canvas maps colours as it draws) and answers the number of entries.
const TPalette* SelectPalette(TCanvas& canvas, const TPalette* palette, bool forceBackground = false);
int RealizePalette(TCanvas& canvas);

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
bool StretchBlt(TCanvas& dst, int x, int y, int w, int h, const TCanvas& src,
                int sx, int sy, int sw, int sh, TRop rop);
// Raster operations without a source.
bool PatBlt(TCanvas& dst, int x, int y, int w, int h, TRop rop);
