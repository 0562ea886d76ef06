// The BMP reader: file and information headers (the 12-byte core header, the
// 40-byte header and its larger versions), colour tables, uncompressed rows of
// 1 to 32 bits, bit-field masks and the two run-length encodings.
#include "BmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

enum : std::uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };

// Reads little-endian fields at absolute offsets, each checked against the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : Bytes(bytes) {}
    std::size_t Size() const { return Bytes.size(); }
    void Need(std::size_t at, std::size_t n) const
    {
        if (at > Bytes.size() || n > Bytes.size() - at) Invalid();
    }
    std::uint8_t U8(std::size_t at) const
    {
        Need(at, 1);
        return Bytes[at];
    }
    std::uint16_t U16(std::size_t at) const
    {
        Need(at, 2);
        return static_cast<std::uint16_t>(Bytes[at] | Bytes[at + 1] << 8);
    }
    std::uint32_t U32(std::size_t at) const
    {
        Need(at, 4);
        return std::uint32_t(Bytes[at]) | std::uint32_t(Bytes[at + 1]) << 8 | std::uint32_t(Bytes[at + 2]) << 16 |
               std::uint32_t(Bytes[at + 3]) << 24;
    }
    const std::uint8_t* At(std::size_t at) const { return Bytes.data() + at; }

private:
    std::span<const std::uint8_t> Bytes;
};

struct BmpHeader {
    std::int64_t Width = 0;
    std::int64_t Height = 0;   // always positive; TopDown tells the row order
    bool TopDown = false;
    int Bpp = 0;
    std::uint32_t Compression = BI_RGB;
    std::uint32_t ColorsUsed = 0;
    bool Core = false;   // 3-byte colour table entries
    std::array<std::uint32_t, 3> Masks{};
    bool HasMasks = false;
    std::size_t PaletteAt = 0;
    std::size_t BitsAt = 0;
};

constexpr std::size_t FileHeaderSize = 14;

// The largest picture read, whatever the file: 8192 x 8192, 256 MB of pixels.
constexpr std::int64_t MaxPicturePixels = std::int64_t(1) << 26;

void ReadCoreHeader(const ByteReader& r, BmpHeader& h)
{
    h.Core = true;
    h.Width = r.U16(FileHeaderSize + 4);
    h.Height = r.U16(FileHeaderSize + 6);
    h.Bpp = r.U16(FileHeaderSize + 10);
    h.PaletteAt = FileHeaderSize + 12;
}

void ReadInfoHeader(const ByteReader& r, BmpHeader& h, std::uint32_t headerSize)
{
    std::size_t at = FileHeaderSize;
    h.Width = static_cast<std::int32_t>(r.U32(at + 4));
    std::int64_t height = static_cast<std::int32_t>(r.U32(at + 8));
    h.TopDown = height < 0;
    h.Height = height < 0 ? -height : height;
    h.Bpp = r.U16(at + 14);
    h.Compression = r.U32(at + 16);
    h.ColorsUsed = r.U32(at + 32);
    std::size_t maskAt = at + 40;
    std::size_t afterHeader = at + headerSize;
    if (h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS) {
        h.HasMasks = true;
        for (std::size_t i = 0; i < 3; ++i)
            h.Masks[i] = r.U32(maskAt + 4 * i);
        // A 40-byte header is followed by the masks; larger ones hold them.
        if (headerSize < 52) afterHeader = maskAt + (h.Compression == BI_ALPHABITFIELDS ? 16 : 12);
    }
    h.PaletteAt = afterHeader;
}

void CheckHeader(const BmpHeader& h)
{
    static constexpr int depths[] = {1, 4, 8, 16, 24, 32};
    if (std::find(std::begin(depths), std::end(depths), h.Bpp) == std::end(depths)) Invalid();
    if (h.Width <= 0 || h.Height <= 0 || h.Width * h.Height > std::min(MaxPicturePixels, TBitmap::MaxPixels)) Invalid();
    switch (h.Compression) {
    case BI_RGB: break;
    case BI_RLE8:
        if (h.Bpp != 8 || h.TopDown) Invalid();
        break;
    case BI_RLE4:
        if (h.Bpp != 4 || h.TopDown) Invalid();
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        if (h.Bpp != 16 && h.Bpp != 32) Invalid();
        break;
    default: Invalid();   // embedded JPEG or PNG and unknown methods
    }
}

// The headers of a file of fileSize bytes; r may hold just its first BmpHeadBytes.
BmpHeader ReadHeaders(const ByteReader& r, std::uint64_t fileSize)
{
    if (r.U8(0) != 'B' || r.U8(1) != 'M') Invalid();
    BmpHeader h;
    std::uint32_t bitsOffset = r.U32(10);
    std::uint32_t headerSize = r.U32(FileHeaderSize);
    if (headerSize == 12)
        ReadCoreHeader(r, h);
    else if (headerSize >= 40 && headerSize <= fileSize)
        ReadInfoHeader(r, h, headerSize);
    else
        Invalid();
    CheckHeader(h);
    h.BitsAt = bitsOffset;
    return h;
}

// The colour table as 256 pixel words; indexes past the table read as entry 0.
std::array<std::uint32_t, 256> ReadColorTable(const ByteReader& r, BmpHeader& h, std::vector<TPaletteEntry>& palette)
{
    std::array<std::uint32_t, 256> table{};
    table.fill(0xFF000000);
    if (h.Bpp > 8) return table;
    std::size_t count = std::size_t(1) << h.Bpp;
    if (h.ColorsUsed != 0 && h.ColorsUsed < count) count = h.ColorsUsed;
    std::size_t entrySize = h.Core ? 3 : 4;
    // A table shorter than the depth allows ends where the pixels begin.
    if (h.BitsAt > h.PaletteAt && (h.BitsAt - h.PaletteAt) / entrySize < count)
        count = (h.BitsAt - h.PaletteAt) / entrySize;
    r.Need(h.PaletteAt, count * entrySize);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = r.At(h.PaletteAt + i * entrySize);
        palette.push_back({e[2], e[1], e[0], 0});
        table[i] = 0xFF000000u | std::uint32_t(e[2]) << 16 | std::uint32_t(e[1]) << 8 | e[0];
    }
    std::fill(table.begin() + static_cast<std::ptrdiff_t>(count), table.end(), table[0]);
    if (h.BitsAt == 0)   // some writers leave the offset out
        h.BitsAt = h.PaletteAt + count * entrySize;
    return table;
}

// One channel of a bit-field mask scaled to 0..255.
struct Channel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    std::uint64_t Max = 0;
    explicit Channel(std::uint32_t mask) : Mask(mask)
    {
        if (mask == 0) return;
        Shift = std::countr_zero(mask);
        Max = (std::uint64_t(1) << std::bit_width(mask >> Shift)) - 1;
    }
    std::uint32_t Get(std::uint32_t v) const
    {
        if (Max == 0) return 0;
        std::uint64_t c = (v & Mask) >> Shift;
        return static_cast<std::uint32_t>((c * 255 + Max / 2) / Max);
    }
};

struct Masks {
    Channel R, G, B;
    std::uint32_t Pixel(std::uint32_t v) const { return 0xFF000000u | R.Get(v) << 16 | G.Get(v) << 8 | B.Get(v); }
};

Masks MasksFor(const BmpHeader& h)
{
    if (h.HasMasks) return {Channel(h.Masks[0]), Channel(h.Masks[1]), Channel(h.Masks[2])};
    if (h.Bpp == 16) return {Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
    return {Channel(0xFF0000), Channel(0xFF00), Channel(0xFF)};
}

void DecodeRow(const std::uint8_t* src, int width, const BmpHeader& h, const std::array<std::uint32_t, 256>& table,
               const Masks& masks, std::uint32_t* out)
{
    switch (h.Bpp) {
    case 1:
        for (int x = 0; x < width; ++x)
            out[x] = table[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
    case 4:
        for (int x = 0; x < width; ++x)
            out[x] = table[(x & 1) ? src[x >> 1] & 15 : src[x >> 1] >> 4];
        break;
    case 8:
        for (int x = 0; x < width; ++x)
            out[x] = table[src[x]];
        break;
    case 16:
        for (int x = 0; x < width; ++x)
            out[x] = masks.Pixel(std::uint32_t(src[2 * x]) | std::uint32_t(src[2 * x + 1]) << 8);
        break;
    case 24:
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = src + 3 * x;
            out[x] = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
        }
        break;
    default:
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = src + 4 * x;
            out[x] = masks.Pixel(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                 std::uint32_t(p[3]) << 24);
        }
    }
}

void DecodeUncompressed(const ByteReader& r, const BmpHeader& h, const std::array<std::uint32_t, 256>& table,
                        TDecodedBmp& out)
{
    std::int64_t rowBits = h.Bpp * h.Width;
    std::int64_t stride = (rowBits + 31) / 32 * 4;
    // The last row may come without its padding.
    std::int64_t needed = stride * (h.Height - 1) + (rowBits + 7) / 8;
    if (h.BitsAt > r.Size() || needed > std::int64_t(r.Size() - h.BitsAt)) Invalid();
    int w = static_cast<int>(h.Width), height = static_cast<int>(h.Height);
    out.Pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(height));
    Masks masks = MasksFor(h);
    for (int row = 0; row < height; ++row) {
        int y = h.TopDown ? row : height - 1 - row;
        const std::uint8_t* src = r.At(h.BitsAt + static_cast<std::size_t>(stride * row));
        DecodeRow(src, w, h, table, masks, out.Pixels.data() + static_cast<std::size_t>(y) * std::size_t(w));
    }
}

// Run-length data: rows bottom up; runs and deltas that leave the picture are
// clipped, and running out of data before the end-of-bitmap escape is an error.
class RleDecoder {
public:
    RleDecoder(const ByteReader& r, const BmpHeader& h, const std::array<std::uint32_t, 256>& table, TDecodedBmp& out)
        : R(r), Pos(h.BitsAt), Four(h.Compression == BI_RLE4), W(static_cast<int>(h.Width)),
          H(static_cast<int>(h.Height)), Table(table), Out(out)
    {
    }
    void Run()
    {
        // A picture far larger than its data could describe is refused
        // before its pixels are allocated: a run's two bytes paint at most
        // 255 pixels, and a picture may be four times that, the rest left to
        // what end-of-line, delta and end-of-bitmap escapes skip.
        std::int64_t dataBytes = std::int64_t(R.Size() - Pos);
        if (std::int64_t(W) * H > dataBytes * MaxPixelsPerByte) Invalid();
        Out.Pixels.assign(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), Table[0]);
        while (Y < H) {
            std::uint8_t count = Next(), value = Next();
            if (count > 0)
                EncodedRun(count, value);
            else if (!Escape(value))
                return;
        }
    }

private:
    static constexpr std::int64_t MaxPixelsPerByte = 2 * 255;
    std::uint8_t Next() { return R.U8(Pos++); }
    void Put(int index)
    {
        if (X < W)
            Out.Pixels[static_cast<std::size_t>(H - 1 - Y) * std::size_t(W) + std::size_t(X)] =
                Table[std::size_t(index)];
        if (X < W) ++X;
    }
    void EncodedRun(int count, std::uint8_t value)
    {
        for (int i = 0; i < count; ++i)
            Put(Four ? ((i & 1) ? value & 15 : value >> 4) : value);
    }
    void AbsoluteRun(int count)
    {
        int bytes = Four ? (count + 1) / 2 : count;
        R.Need(Pos, static_cast<std::size_t>(bytes + (bytes & 1)));
        for (int i = 0; i < count; ++i) {
            std::uint8_t b = R.U8(Pos + static_cast<std::size_t>(Four ? i / 2 : i));
            Put(Four ? ((i & 1) ? b & 15 : b >> 4) : b);
        }
        Pos += static_cast<std::size_t>(bytes + (bytes & 1));   // runs end on a word boundary
    }
    // False at the end of the bitmap.
    bool Escape(std::uint8_t code)
    {
        switch (code) {
        case 0:
            X = 0;
            ++Y;
            return true;
        case 1: return false;
        case 2: {
            int dx = Next(), dy = Next();
            X = std::min(X + dx, W);
            Y += dy;
            return true;
        }
        default: AbsoluteRun(code); return true;
        }
    }

    const ByteReader& R;
    std::size_t Pos;
    bool Four;
    int W, H;
    int X = 0, Y = 0;
    const std::array<std::uint32_t, 256>& Table;
    TDecodedBmp& Out;
};

TPixelFormat FormatFor(const BmpHeader& h)
{
    switch (h.Bpp) {
    case 1: return TPixelFormat::pf1bit;
    case 4: return TPixelFormat::pf4bit;
    case 8: return TPixelFormat::pf8bit;
    case 16: return h.HasMasks && h.Masks[1] == 0x07E0 ? TPixelFormat::pf16bit : TPixelFormat::pf15bit;
    case 24: return TPixelFormat::pf24bit;
    default: return TPixelFormat::pf32bit;
    }
}

bool BlackAndWhite(const std::vector<TPaletteEntry>& palette)
{
    return std::all_of(palette.begin(), palette.end(), [](const TPaletteEntry& e) {
        bool black = e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0;
        bool white = e.peRed == 255 && e.peGreen == 255 && e.peBlue == 255;
        return black || white;
    });
}

}   // namespace

std::uint64_t BmpFileBytes(std::span<const std::uint8_t> head, std::uint64_t fileSize)
{
    BmpHeader h = ReadHeaders(ByteReader(head), fileSize);
    // The pixels begin at the offset, or after a colour table of at most 256
    // entries; no encoding takes more than 4 bytes a pixel and 4 a row (one-
    // pixel runs, deltas, padding) and 4 at the end.
    std::uint64_t start = std::max<std::uint64_t>(h.BitsAt, h.PaletteAt + 256 * 4);
    return start + 4 * std::uint64_t(h.Width + 1) * std::uint64_t(h.Height) + 4;
}

TDecodedBmp DecodeBmp(std::span<const std::uint8_t> bytes)
{
    ByteReader r(bytes);
    BmpHeader h = ReadHeaders(r, r.Size());
    TDecodedBmp out;
    auto table = ReadColorTable(r, h, out.Palette);
    if (h.BitsAt >= r.Size()) Invalid();
    if (h.Compression == BI_RLE4 || h.Compression == BI_RLE8)
        RleDecoder(r, h, table, out).Run();
    else
        DecodeUncompressed(r, h, table, out);
    out.Width = static_cast<int>(h.Width);
    out.Height = static_cast<int>(h.Height);
    out.Format = FormatFor(h);
    out.Monochrome = h.Bpp == 1 && BlackAndWhite(out.Palette);
    return out;
}
