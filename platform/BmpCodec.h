// Reading and writing the BMP file format.
#pragma once

#include "Graphics.h"

#include <cstdint>
#include <span>
#include <vector>

struct TDecodedBmp {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;   // 0xFFRRGGBB, rows top down
    bool Monochrome = false;             // one bit per pixel with a black and white table
    TPixelFormat Format = TPixelFormat::pfDevice;
    std::vector<TPaletteEntry> Palette;  // the colour table of 1 to 8 bits per pixel
};

// Decodes a whole BMP file. Every size and offset is checked against the
// bytes; damaged data raises EInvalidGraphic "Bitmap image is not valid".
TDecodedBmp DecodeBmp(std::span<const std::uint8_t> bytes);

// A BMP file of the bitmap: 1 bit per pixel for a monochrome bitmap, else 24.
std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap);
