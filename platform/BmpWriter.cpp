// The BMP writer: 24 bits per pixel, or 1 bit for monochrome bitmaps, bottom up.
#include "BmpCodec.h"

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The low half goes first, so with Put16 a value lands little-endian: 54 is written as the hex
// bytes 36 00 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutRow(std::vector<std::uint8_t>& out, const std::uint32_t* row, int width, bool mono, std::size_t stride)
{
    std::size_t start = out.size();
    if (mono) {
        for (int x = 0; x < width; x += 8) {
            std::uint8_t b = 0;
            // The leftmost pixel takes the top bit, and a colour other than black sets it; the
            // mask leaves out the pixel word's top byte.
            for (int i = 0; i < 8 && x + i < width; ++i)
                if (row[x + i] & 0xFFFFFF) b |= static_cast<std::uint8_t>(0x80 >> i);
            out.push_back(b);
        }
    } else {
        for (int x = 0; x < width; ++x) {
            // Low byte first gives the order blue, green, red.
            out.push_back(static_cast<std::uint8_t>(row[x]));
            out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
            out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
        }
    }
    // Zeros fill the row up to the stride: 3 pixels of 24 bits are 9 bytes, padded to 12.
    out.resize(start + stride, 0);
}

}   // namespace

std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap)
{
    bool mono = bitmap.Monochrome();
    int bpp = mono ? 1 : 24;
    // Rows round up to whole 4-byte words: 33 monochrome pixels give (33 + 31) / 32 * 4 = 8 bytes.
    std::size_t stride = (static_cast<std::size_t>(bpp) * std::size_t(bitmap.Width()) + 31) / 32 * 4;
    std::uint32_t paletteSize = mono ? 8 : 0;
    std::uint32_t bitsAt = 14 + 40 + paletteSize;
    std::uint32_t imageSize = static_cast<std::uint32_t>(stride * std::size_t(bitmap.Height()));
    std::vector<std::uint8_t> out;
    out.reserve(bitsAt + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, bitsAt + imageSize);
    Put32(out, 0);
    Put32(out, bitsAt);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(bitmap.Width()));
    // A positive height declares the rows bottom up, which the loop below must match.
    Put32(out, static_cast<std::uint32_t>(bitmap.Height()));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bpp));
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 3780);   // 96 pixels per inch
    Put32(out, 3780);
    Put32(out, mono ? 2 : 0);
    Put32(out, 0);
    if (mono) {
        // Entry 0 is black and entry 1 white, the meaning PutRow gives its bits.
        Put32(out, 0x000000);
        Put32(out, 0xFFFFFF);
    }
    for (int y = bitmap.Height() - 1; y >= 0; --y)
        PutRow(out, bitmap.ScanLine(y), bitmap.Width(), mono, stride);
    return out;
}
