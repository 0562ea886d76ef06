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
    std::vector<TPaletteEntry> Palette;   // the colour table of 1 to 8 bits per pixel
};

// The bytes at the start of a BMP file that hold its headers.
constexpr std::size_t BmpHeadBytes = 14 + 40 + 16;

// Checks the headers of a BMP file of fileSize bytes from its first
// BmpHeadBytes (or all of a shorter file), raising EInvalidGraphic as
// DecodeBmp does, and answers how many bytes of the file its picture can use
// at most: what lies beyond need not be read.
std::uint64_t BmpFileBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize);

// Decodes a whole BMP file. Every size and offset is checked against the
// bytes; damaged data raises EInvalidGraphic "Bitmap image is not valid".
TDecodedBmp DecodeBmp(std::span<const std::uint8_t> bytes);

// A BMP file of the bitmap: 1 bit per pixel for a monochrome bitmap, else 24.
std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap);
