// Telling a picture's format by its first bytes, and loading BMP, JPEG and
// PNG pictures from disc files and memory streams. Every error ends in no
// picture, with everything built on the way freed.
#include "images/Pictures.h"

#include "platform/Files.h"
#include "images/formats/Jpeg.h"
#include "images/formats/Png.h"

#include <algorithm>

TImageKind DetectImageKind(std::span<const std::uint8_t> b)
{
    auto starts = [&](std::initializer_list<std::uint8_t> head) {
        return b.size() >= head.size() && std::equal(head.begin(), head.end(), b.begin());
    };
    if (starts({'B', 'M'})) return TImageKind::Bmp;
    if (starts({'G', 'I', 'F', '8'})) return b.size() > 4 && b[4] == '9' ? TImageKind::Gif89 : TImageKind::Gif87;
    if (starts({0x89, 'P', 'N', 'G'})) return TImageKind::Png;
    if (starts({0xFF, 0xD8})) return TImageKind::Jpeg;
    return TImageKind::Unknown;
}

TImageKind DetectFileKind(std::string_view name)
{
    try {
        TFileStream file(name);
        std::uint8_t head[11] = {};
        std::int64_t got = file.Read(head, sizeof head);
        return DetectImageKind(std::span(head, static_cast<std::size_t>(std::max<std::int64_t>(got, 0))));
    } catch (const std::exception&) {
        return TImageKind::Unknown;
    }
}

namespace {

// The decoded bitmap of a JPEG image, as the display wants it: 24 bits, or
// 8 bits onto the shared palette (greyscale pictures onto their own greys).
std::unique_ptr<TBitmap> DecodeJpeg(TJPEGImage& jpeg)
{
    if (DisplayBits() > 8) {
        jpeg.SetPixelFormat(TJPEGPixelFormat::jf24Bit);
    } else {
        jpeg.SetPixelFormat(TJPEGPixelFormat::jf8Bit);
        if (!jpeg.Grayscale()) jpeg.SetPalette(CopySharedPalette(SharedPalette()).get());
    }
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(jpeg.Bitmap());
    return bitmap;
}

std::vector<std::uint8_t> ReadRest(TStream& stream, std::int64_t limit)
{
    std::int64_t left = std::min(stream.Size() - stream.Position(), limit);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int64_t>(left, 0)));
    std::int64_t got = bytes.empty() ? 0 : stream.Read(bytes.data(), std::int64_t(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
    return bytes;
}

// A picture with alpha (a PNG, or a damaged JPEG's missing rows) as the
// display shows it: as decoded on a 24-bit display, else each colour mapped
// onto the shared palette, its alpha kept for drawing.
std::unique_ptr<TBitmap> AlphaForDisplay(std::unique_ptr<TBitmap> bitmap)
{
    const TPalette* palette = SharedPalette();
    if (DisplayBits() > 8 || !palette) return bitmap;
    std::uint32_t lastIn = 0, lastOut = 0;
    bool have = false;
    for (int y = 0; y < bitmap->Height(); ++y) {
        std::uint32_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < bitmap->Width(); ++x) {
            std::uint32_t rgb = row[x] & 0xFFFFFFu;
            if (!have || rgb != lastIn) {
                TColor c = palette->NearestColor(RGB(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)));
                lastIn = rgb;
                lastOut = std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 | GetBValue(c);
                have = true;
            }
            row[x] = (row[x] & 0xFF000000u) | lastOut;
        }
    }
    bitmap->SetPalette(palette);
    return bitmap;
}

// A PNG is read only as far as its picture can use: a huge file that starts
// like one is not read whole.
std::unique_ptr<TBitmap> LoadPng(TStream& stream)
{
    std::int64_t at = stream.Position();
    std::uint8_t head[PngHeadBytes] = {};
    std::int64_t got = stream.Read(head, sizeof head);
    stream.SetPosition(at);
    std::uint64_t limit = PngFileBytes(std::span(head, std::size_t(std::max<std::int64_t>(got, 0))));
    return DecodePng(ReadRest(stream, std::int64_t(std::min<std::uint64_t>(limit, std::uint64_t(1) << 40))));
}

// The display form of a decoded picture: PNG pictures and pictures with
// alpha keep it.
std::unique_ptr<TBitmap> ForDisplay(std::unique_ptr<TBitmap> bitmap, TImageKind kind)
{
    if (kind == TImageKind::Png || bitmap->HasAlpha()) return AlphaForDisplay(std::move(bitmap));
    return MakeDisplayBitmap(std::move(bitmap));
}

}   // namespace

// The file is opened once: its first bytes tell the kind, and the decoder
// reads on from its start.
std::unique_ptr<TBitmap> LoadPictureFile(std::string_view name, bool convert)
{
    try {
        TFileStream file(name);
        std::uint8_t head[11] = {};
        std::int64_t got = file.Read(head, sizeof head);
        file.SetPosition(0);
        std::unique_ptr<TBitmap> bitmap;
        TImageKind kind = DetectImageKind(std::span(head, static_cast<std::size_t>(std::max<std::int64_t>(got, 0))));
        switch (kind) {
        case TImageKind::Png: bitmap = LoadPng(file); break;
        case TImageKind::Bmp:
            bitmap = std::make_unique<TBitmap>();
            bitmap->LoadFromStream(file);
            break;
        case TImageKind::Jpeg: {
            TJPEGImage jpeg;
            jpeg.LoadFromStream(file);
            bitmap = DecodeJpeg(jpeg);
            break;
        }
        default: return nullptr;
        }
        return convert ? ForDisplay(std::move(bitmap), kind) : std::move(bitmap);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<TBitmap> LoadPictureWithMask(std::string_view name, TMaskKind& maskKind, std::unique_ptr<TBitmap>& mask)
{
    mask.reset();
    std::unique_ptr<TBitmap> picture;
    if (!FileExists(name)) {
        maskKind = TMaskKind::None;
        return nullptr;
    }
    if (maskKind == TMaskKind::Corner) {
        // The mask comes from the picture as the file holds it; the picture
        // shown is read a second time, for the display. No mask, no picture.
        if (std::unique_ptr<TBitmap> plain = LoadPictureFile(name, false)) mask = MakeColorMask(*plain);
        if (mask) picture = LoadPictureFile(name, true);
        if (!picture) mask.reset();
    } else {
        picture = LoadPictureFile(name, true);
    }
    maskKind = mask ? TMaskKind::Corner : TMaskKind::None;
    return picture;
}

// Streams shorter than this hold no picture.
constexpr std::int64_t MinPictureBytes = 20;

std::unique_ptr<TBitmap> LoadPictureStream(TMemoryStream& stream, TMaskKind& maskKind, std::unique_ptr<TBitmap>& mask)
{
    mask.reset();
    TMaskKind asked = maskKind;
    maskKind = TMaskKind::None;
    if (!stream.Memory() || std::int64_t(stream.Data().size()) < MinPictureBytes) return nullptr;
    try {
        stream.SetPosition(0);
        std::unique_ptr<TBitmap> bitmap;
        TImageKind kind = DetectImageKind(stream.Data().first(11));
        switch (kind) {
        case TImageKind::Png: bitmap = LoadPng(stream); break;
        case TImageKind::Jpeg: {
            asked = TMaskKind::None;   // JPEG pictures from streams get no mask
            TJPEGImage jpeg;
            jpeg.LoadFromStream(stream);
            bitmap = DecodeJpeg(jpeg);
            break;
        }
        case TImageKind::Bmp:
            bitmap = std::make_unique<TBitmap>();
            bitmap->LoadFromStream(stream);
            break;
        default: return nullptr;
        }
        if (asked == TMaskKind::Corner) mask = MakeColorMask(*bitmap);
        std::unique_ptr<TBitmap> shown = ForDisplay(std::move(bitmap), kind);
        maskKind = mask ? TMaskKind::Corner : TMaskKind::None;
        return shown;
    } catch (const std::exception&) {
        mask.reset();
        return nullptr;
    }
}
