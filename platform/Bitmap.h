// Bitmaps in memory.
#pragma once

#include "Colors.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TCanvas;
class TPalette;
class TStream;

// The depth a bitmap was loaded from (or set to); pixels are always 32-bit.
enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

// A bitmap in memory. Colour pixels are 32-bit words 0xFFRRGGBB, rows top
// down without padding (a Qt RGB32 image wraps them as they are). A
// monochrome bitmap uses the same words restricted to black (bit 0) and white
// (bit 1), so one set of blit loops and the same painter serve both. A new
// bitmap and the pixels added by SetSize are white. A bitmap with alpha
// (a PNG picture) keeps each pixel's opacity in the top byte, not
// premultiplied; the blits ignore it and AlphaStretchBlt blends by it.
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
    bool HasAlpha() const { return Alpha; }
    void SetHasAlpha(bool alpha) { Alpha = alpha; }
    TPixelFormat PixelFormat() const { return Format; }
    void SetPixelFormat(TPixelFormat format);   // pf1bit makes it monochrome

    // Out-of-range reads answer clBlack; out-of-range writes do nothing.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // The raw rows (0xFFRRGGBB words), for loops that need speed.
    std::uint32_t* ScanLine(int y) { return Bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(W); }
    const std::uint32_t* ScanLine(int y) const
    {
        return Bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(W);
    }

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
    bool Alpha = false;
    TPixelFormat Format = TPixelFormat::pfDevice;
    std::vector<std::uint32_t> Bits;
    std::unique_ptr<TPalette> Pal;
    std::unique_ptr<TCanvas> OwnCanvas;
};
