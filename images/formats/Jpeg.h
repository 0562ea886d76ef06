// The JPEG picture class: decodes JPEG data with libjpeg into a bitmap of 24
// bits per pixel, or of 8 bits mapped onto a given palette.
#pragma once

#include "platform/Graphics.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

enum class TJPEGPixelFormat { jf24Bit, jf8Bit };

class TJPEGImage {
public:
    TJPEGImage();
    ~TJPEGImage();
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    // Read the data and its header: a missing file raises EFOpenError, data
    // that is not a readable JPEG EInvalidGraphic. A stream's header is read
    // and checked before the rest, and of the rest only what the picture's
    // pixels can use. Pixels are decoded when the bitmap is first asked for.
    void LoadFromFile(std::string_view discName);
    void LoadFromStream(TStream& stream);
    void LoadFromBytes(std::span<const std::uint8_t> bytes);

    int Width() const { return W; }
    int Height() const { return H; }
    bool Grayscale() const { return Gray; }
    bool Empty() const { return Data.empty(); }

    TJPEGPixelFormat PixelFormat() const { return Format; }
    void SetPixelFormat(TJPEGPixelFormat format);
    // The palette 8-bit decoding maps onto (copied; nullptr: a grey ramp for
    // greyscale pictures, else the colours are kept).
    void SetPalette(const TPalette* palette);

    // Decodes on first use; damaged data raises EInvalidGraphic.
    TBitmap& Bitmap();
    void DIBNeeded() { Bitmap(); }

    // Largest picture decoded, in pixels: as for BMP files, 8192 x 8192.
    static constexpr std::int64_t MaxPixels = std::int64_t(1) << 26;

private:
    void Decode();
    std::vector<std::uint8_t> Data;
    int W = 0;
    int H = 0;
    bool Gray = false;
    TJPEGPixelFormat Format = TJPEGPixelFormat::jf24Bit;
    std::unique_ptr<TPalette> Palette;
    std::unique_ptr<TBitmap> Decoded;
};
