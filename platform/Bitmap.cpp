// Bitmaps in memory: size, pixels, monochrome form, palette, loading and saving.
#include "BmpCodec.h"
#include "Classes.h"
#include "QtBridge.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <fstream>

namespace {

// Both words have the top byte set, like each word ToPixel builds.
constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Black = 0xFF000000;

std::uint32_t ToPixel(TColor rgb)
{
    return 0xFF000000u | std::uint32_t(GetRValue(rgb)) << 16 | std::uint32_t(GetGValue(rgb)) << 8 |
           std::uint32_t(GetBValue(rgb));
}

TColor FromPixel(std::uint32_t p) { return RGB(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)); }

// The nearer of black and white, as a monochrome device shows a colour.
std::uint32_t MonoPixel(std::uint32_t p)
{
    // The sum runs from 0 to 765 and the channels weigh the same: grey 128 gives 384 and turns
    // white, grey 127 gives 381 and turns black, and so does pure red with 255.
    int sum = int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF);
    return sum >= 383 ? White : Black;
}

}   // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == W && height == H) return;
    if (std::int64_t(width) * height > MaxPixels) throw EOutOfResources("Out of Resources");
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), White);
    int cw = std::min(width, W), ch = std::min(height, H);
    for (int y = 0; y < ch; ++y)
        std::copy_n(ScanLine(y), cw, bits.data() + static_cast<std::size_t>(y) * std::size_t(width));
    Bits = std::move(bits);
    W = width;
    H = height;
}

void TBitmap::SetMonochrome(bool mono)
{
    if (mono == Mono) return;
    Mono = mono;
    if (mono) {
        for (std::uint32_t& p : Bits)
            p = MonoPixel(p);
        Format = TPixelFormat::pf1bit;
    } else if (Format == TPixelFormat::pf1bit) {
        Format = TPixelFormat::pfDevice;
    }
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    // Must come before the assignment, because SetMonochrome sets Format itself: from pf1bit to
    // pf24bit it passes through pfDevice.
    SetMonochrome(format == TPixelFormat::pf1bit);
    Format = format;
}

TColor TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= W || y >= H) return clBlack;
    return FromPixel(ScanLine(y)[x]);
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    std::uint32_t p = ToPixel(ColorToRGB(color));
    ScanLine(y)[x] = Mono ? MonoPixel(p) : p;
}

void TBitmap::Assign(const TBitmap& source)
{
    if (&source == this) return;
    W = source.W;
    H = source.H;
    Mono = source.Mono;
    Alpha = source.Alpha;
    Format = source.Format;
    Bits = source.Bits;
    SetPalette(source.Pal.get());
}

void TBitmap::SetPalette(const TPalette* palette) { Pal = palette ? std::make_unique<TPalette>(*palette) : nullptr; }

TCanvas& TBitmap::Canvas()
{
    if (!OwnCanvas) OwnCanvas = std::make_unique<TCanvas>(this);
    return *OwnCanvas;
}

void TBitmap::LoadFromFile(std::string_view discName)
{
    TFileStream stream(discName);
    try {
        LoadFromStream(stream);
    } catch (const EInvalidGraphic& damaged) {
        // The message names the picture, as the one for a missing file does.
        throw EInvalidGraphic(std::string(damaged.what()) + ": " + std::string(discName));
    }
}

void TBitmap::LoadFromStream(TStream& stream)
{
    std::int64_t left = stream.Size() - stream.Position();
    if (left <= 0) throw EInvalidGraphic("Bitmap image is not valid");
    // The headers are read and checked first, so that neither a file that is
    // no picture nor bytes past what its picture can use are read in.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min<std::int64_t>(left, BmpHeadBytes)));
    stream.ReadBuffer(bytes.data(), std::int64_t(bytes.size()));
    std::uint64_t wanted = std::min<std::uint64_t>(std::uint64_t(left), BmpFileBytes(bytes, std::uint64_t(left)));
    std::size_t head = bytes.size();
    if (wanted > head) {
        bytes.resize(static_cast<std::size_t>(wanted));
        stream.ReadBuffer(bytes.data() + head, std::int64_t(wanted - head));
    }
    LoadFromBytes(bytes);
}

void TBitmap::LoadFromBytes(std::span<const std::uint8_t> bytes)
{
    TDecodedBmp bmp = DecodeBmp(bytes);
    W = bmp.Width;
    H = bmp.Height;
    Bits = std::move(bmp.Pixels);
    Mono = bmp.Monochrome;
    Alpha = false;
    Format = bmp.Format;
    if (bmp.Palette.empty())
        Pal.reset();
    else
        Pal = std::make_unique<TPalette>(bmp.Palette);
}

void TBitmap::SaveToStream(TStream& stream) const
{
    std::vector<std::uint8_t> bytes = EncodeBmp(*this);
    stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TBitmap::SaveToFile(const std::string& nativePath) const
{
    std::vector<std::uint8_t> bytes = EncodeBmp(*this);
    std::ofstream file(nativePath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A full disk shows only when the buffered bytes go out.
    file.close();
    if (!file) throw EStreamError("Cannot create file " + nativePath);
}

void TBitmap::SavePng(const std::string& nativePath) const
{
    // Encoded in memory and written here, so that a failed write is seen:
    // the toolkit's writer does not report one that fails on closing.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    bool encoded = ToQImage(*this).save(&buffer, "PNG");
    std::ofstream file(nativePath, std::ios::binary);
    file.write(png.constData(), static_cast<std::streamsize>(png.size()));
    file.close();
    if (!encoded || !file) throw EStreamError("Cannot create file " + nativePath);
}
