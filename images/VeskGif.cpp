// Reading GIF data: the block structure, frame descriptors, colour tables,
// the LZW pixel codes into the frames' colour indexes, and those as bitmaps
// and masks.
#include "VeskGif.h"
#include "images/formats/GifLzw.h"
#include "images/Pictures.h"

#include "platform/Bitmap.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Black = 0xFF000000;

constexpr std::uint8_t ExtensionIntroducer = 0x21;
constexpr std::uint8_t ImageSeparator = 0x2C;
constexpr std::uint8_t Trailer = 0x3B;
constexpr std::uint8_t PlainTextLabel = 0x01;
constexpr std::uint8_t GraphicControlLabel = 0xF9;
constexpr std::uint8_t CommentLabel = 0xFE;
constexpr std::uint8_t ApplicationLabel = 0xFF;

// Little-endian, as GIF stores its numbers: the bytes 2C 01 give 0x2C + 0x100 = 300.
int U16(const std::uint8_t* p) { return p[0] | p[1] << 8; }

// The graphic control extension's six bytes: block size, flags, delay (two
// bytes), transparent index, terminator. All zero without one.
using TControlBlock = std::array<std::uint8_t, 6>;

TDisposal DisposalOf(const TControlBlock& control)
{
    int method = control[1] >> 2 & 7;
    return method <= 1 || method == 3 ? static_cast<TDisposal>(method) : TDisposal::RestoreBackground;
}

}   // namespace

// The reading of one load: the bytes with the read position, the pending
// graphic control extension, and the frames' share of the pixel allowance.
struct TGifReader {
    TGIFImage& Image;
    std::span<const std::uint8_t> Bytes;
    // Must never pass the end of Bytes: Left() subtracts without a sign and would wrap to a huge
    // count. So each step forward is either checked against Left() first or cut to it.
    std::size_t Pos = 0;
    TControlBlock Control{};
    // Running total over the frames of this load, kept by WithinAllowance.
    std::int64_t FramePixels = 0;

    std::size_t Left() const { return Bytes.size() - Pos; }
    const std::uint8_t* At() const { return Bytes.data() + Pos; }

    bool ReadHeader();
    bool ReadBlock();
    bool ReadExtension();
    // Skips data sub-blocks from the position up to and past the terminator
    // (or to the end of the data).
    void SkipSubBlocks();
    // Joins the data sub-blocks from the position; the position ends past
    // the terminator.
    std::vector<std::uint8_t> JoinSubBlocks();
    bool ReadFrame(TFrame& frame);
    bool WithinAllowance(const TFrame& frame);
    bool DecodePixels(TFrame& frame);
};

bool TGifReader::ReadHeader()
{
    if (Bytes.size() < 3 || std::memcmp(Bytes.data(), "GIF", 3) != 0) return false;
    if (Bytes.size() < 13) return false;
    const std::uint8_t* screen = Bytes.data() + 6;
    Image.FWidth = U16(screen);
    Image.FHeight = U16(screen + 2);
    Pos = 13;
    Image.FGlobalPalette.fill(0);
    if (screen[4] & 0x80) {
        Image.FColorBits = (screen[4] & 7) + 1;
        std::size_t size = std::size_t(3) << Image.FColorBits;
        std::size_t have = std::min(size, Left());
        std::copy_n(At(), have, Image.FGlobalPalette.begin());
        Pos += have;
    }
    return true;
}

void TGifReader::SkipSubBlocks()
{
    while (Pos < Bytes.size()) {
        std::size_t size = Bytes[Pos++];
        if (size == 0) return;
        Pos += std::min(size, Left());
    }
}

std::vector<std::uint8_t> TGifReader::JoinSubBlocks()
{
    std::vector<std::uint8_t> joined;
    while (Pos < Bytes.size()) {
        std::size_t size = Bytes[Pos++];
        if (size == 0) break;
        size = std::min(size, Left());
        joined.insert(joined.end(), At(), At() + size);
        Pos += size;
    }
    return joined;
}

// One block; false when reading stops here.
bool TGifReader::ReadBlock()
{
    if (Pos >= Bytes.size()) return false;
    switch (Bytes[Pos]) {
    case ExtensionIntroducer: return ReadExtension();
    case ImageSeparator: {
        if (Image.FrameCount() >= TGIFImage::MaxFrames) return false;
        auto frame = std::make_unique<TFrame>(Image);
        if (!ReadFrame(*frame)) return false;
        Image.FColorBits = std::max(Image.FColorBits, frame->LocalBits);
        Image.FAnyTransparent = Image.FAnyTransparent || frame->Transparent;
        Image.Frames.push_back(std::move(frame));
        Control.fill(0);
        return true;
    }
    case Trailer:
    default:
        // The trailer, and any byte that starts no known block, end the picture.
        return false;
    }
}

bool TGifReader::ReadExtension()
{
    if (Left() < 2) return false;
    std::uint8_t label = Bytes[Pos + 1];
    switch (label) {
    case GraphicControlLabel:
        if (Left() < 2 + Control.size()) return false;
        std::copy_n(At() + 2, Control.size(), Control.begin());
        Pos += 2 + Control.size();
        return true;
    case PlainTextLabel:
    case CommentLabel:
        Pos += 2;
        SkipSubBlocks();
        return true;
    case ApplicationLabel: {
        Pos += 2;
        const std::uint8_t* block = At();
        if (Left() >= 17 && std::memcmp(block + 1, "NETSCAPE", 8) == 0 && std::memcmp(block + 9, "2.0", 3) == 0) {
            Image.FLoopCount = U16(block + 14);
            Pos += 17;
        } else {
            SkipSubBlocks();
        }
        return true;
    }
    default: return false;
    }
}

// A frame whose pixels would take the picture past its allowance is left
// out with those after it.
bool TGifReader::WithinAllowance(const TFrame& frame)
{
    FramePixels += std::int64_t(frame.Width) * frame.Height;
    return FramePixels <= TGIFImage::MaxFramePixels;
}

bool TGifReader::ReadFrame(TFrame& frame)
{
    if (Left() < 10 || Bytes[Pos] != ImageSeparator) return false;
    const std::uint8_t* d = At();
    frame.Left = U16(d + 1);
    frame.Top = U16(d + 3);
    frame.Width = U16(d + 5);
    frame.Height = U16(d + 7);
    std::uint8_t flags = d[9];
    Pos += 10;
    if (flags & 0x80) {
        frame.HasLocalPalette = true;
        frame.LocalBits = (flags & 7) + 1;
        // A table cut short by the end of the file keeps the colours that
        // are there (the rest black); the frame, with no codes left, shows
        // its first colour.
        std::size_t size = std::min(std::size_t(3) << frame.LocalBits, Left());
        if (!Image.FHeadersOnly) {
            frame.LocalPalette.assign(768, 0);
            std::copy_n(At(), size, frame.LocalPalette.begin());
        }
        Pos += size;
    }
    frame.Interlaced = flags & 0x40;
    frame.Disposal = DisposalOf(Control);
    frame.Delay = U16(Control.data() + 2) * 10;
    frame.Transparent = Control[1] & 1;
    frame.TransparentIndex = Control[4];
    if (!WithinAllowance(frame)) return false;
    if (Image.FHeadersOnly) {
        if (Pos < Bytes.size()) ++Pos;   // the minimum code size
        SkipSubBlocks();
        // Only this pass passes over stray zero bytes after a frame.
        while (Pos < Bytes.size() && Bytes[Pos] == 0)
            ++Pos;
        return true;
    }
    return DecodePixels(frame);
}

namespace {

// A monochrome bitmap, white: made monochrome while empty, so that no
// pixel needs converting.
std::unique_ptr<TBitmap> MonochromeBitmap(int width, int height)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetMonochrome(true);
    bitmap->SetSize(width, height);
    return bitmap;
}

// The colour of each index as the display shows it: the table's colour, or
// its nearest entry of the shared palette on an 8-bit display.
std::array<std::uint32_t, 256> ColorTable(std::span<const std::uint8_t> palette)
{
    std::array<std::uint32_t, 256> table{};
    const TPalette* shared = SharedPalette();
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t* rgb = palette.data() + 3 * i;
        TColor color = RGB(rgb[0], rgb[1], rgb[2]);
        if (shared) color = shared->NearestColor(color);
        table[std::size_t(i)] = Black | std::uint32_t(GetRValue(color)) << 16 | std::uint32_t(GetGValue(color)) << 8 |
                                GetBValue(color);
    }
    return table;
}

// Each code takes a bit of data at least and gives a string one pixel longer
// than the previous one at most (and never more than the table holds): so k
// codes give at most k (k + 3) / 2 pixels. No more than a frame's data can
// give are kept, whatever size its descriptor claims.
std::size_t MostPixelsOf(std::size_t codeBytes)
{
    std::uint64_t k = std::uint64_t(codeBytes) * 8;
    return std::size_t(std::min(k * (k + 3) / 2, k * 4097) + 1);
}

}   // namespace

// Calls row(y, indexes, count) for every row y of the frame, in the order
// the code stream gives them (the four passes of an interlaced frame, from
// rows 0, 4, 2, 1 in steps of 8, 8, 4, 2), with the row's indexes, of which
// count are there (the rest are 0).
template <class F>
void ForEachRow(const TFrame& frame, F&& row)
{
    int w = frame.Width, h = frame.Height;
    if (w <= 0 || h <= 0 || !frame.Pixels) return;
    const std::vector<std::uint8_t>& indexes = frame.Pixels->Indexes;
    static const std::uint8_t zeros[1] = {0};
    std::size_t streamRow = 0;
    auto one = [&](int y) {
        std::size_t at = streamRow++ * std::size_t(w);
        int count = at < indexes.size() ? int(std::min<std::size_t>(std::size_t(w), indexes.size() - at)) : 0;
        row(y, count ? indexes.data() + at : zeros, count);
    };
    if (!frame.Interlaced) {
        for (int y = 0; y < h; ++y)
            one(y);
        return;
    }
    constexpr int Start[] = {0, 4, 2, 1}, Step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = Start[pass]; y < h; y += Step[pass])
            one(y);
}

// The pixels go in as the codes give them, so that a frame whose data ends
// early keeps only what it decoded. Their memory is charged before it is
// taken: past the picture budget, the frame is left out.
bool TGifReader::DecodePixels(TFrame& frame)
{
    int minSize = Pos < Bytes.size() ? Bytes[Pos++] : 0;
    std::vector<std::uint8_t> codes = JoinSubBlocks();
    auto pixels = std::make_shared<TFramePixels>();
    std::size_t count = std::min(std::size_t(frame.Width) * std::size_t(frame.Height), MostPixelsOf(codes.size()));
    if (!pixels->Charge.Add(std::int64_t(count + sizeof pixels->Colors))) return false;
    pixels->Indexes.assign(count, 0);
    TLzwDecoder(std::move(codes), minSize).Decode(pixels->Indexes);
    pixels->Colors = ColorTable(frame.Palette());
    if (frame.Transparent) pixels->Colors[frame.TransparentIndex] = Black;
    frame.Pixels = std::move(pixels);
    return true;
}

std::span<const std::uint8_t> TFrame::Palette() const
{
    if (HasLocalPalette && !LocalPalette.empty()) return LocalPalette;
    return Image->GlobalPalette();
}

std::unique_ptr<TFrame> TFrame::CreateCopy(const TFrame& source, TGIFImage& owner)
{
    auto frame = std::make_unique<TFrame>(owner);
    frame->Left = source.Left;
    frame->Top = source.Top;
    frame->Width = source.Width;
    frame->Height = source.Height;
    frame->LocalBits = source.LocalBits;
    frame->Delay = source.Delay;
    frame->Disposal = source.Disposal;
    frame->HasLocalPalette = source.HasLocalPalette;
    frame->Interlaced = source.Interlaced;
    frame->Transparent = source.Transparent;
    frame->TransparentIndex = source.TransparentIndex;
    frame->Pixels = source.Pixels;
    return frame;
}

std::unique_ptr<TBitmap> TFrame::MakeBitmap() const
{
    if (!Pixels) return nullptr;
    auto bitmap = std::make_unique<TBitmap>(Width, Height);
    ForEachRow(*this, [&](int y, const std::uint8_t* indexes, int count) {
        std::uint32_t* row = bitmap->ScanLine(y);
        for (int x = 0; x < Width; ++x)
            row[x] = Pixels->Colors[x < count ? indexes[x] : 0];
    });
    return bitmap;
}

std::unique_ptr<TBitmap> TFrame::MakeMask() const
{
    if (!Pixels || !Transparent) return nullptr;
    std::unique_ptr<TBitmap> mask = MonochromeBitmap(Width, Height);
    ForEachRow(*this, [&](int y, const std::uint8_t* indexes, int count) {
        std::uint32_t* row = mask->ScanLine(y);
        for (int x = 0; x < Width; ++x)
            row[x] = (x < count ? indexes[x] : 0) == TransparentIndex ? White : Black;
    });
    return mask;
}

TGIFImage::TGIFImage() = default;

// Frames go last first.
TGIFImage::~TGIFImage()
{
    while (!Frames.empty())
        Frames.pop_back();
}

// Resets what a load finds out. FAnimate, FVisible and Speed are the user's settings and are not
// touched.
void TGIFImage::Clear()
{
    FEmpty = true;
    Frames.clear();
    FWidth = 0;
    FHeight = 0;
    FAnimated = false;
    FCurrentFrame = 1;
    FLoopCount = 1;
    FCurrentLoop = 1;
    FSkipFirstTick = true;
    FColorBits = 0;
    FAnyTransparent = false;
}

void TGIFImage::ClearAll()
{
    Clear();
    FirstBitmap.reset();
    FirstMask.reset();
    FImageSurface.reset();
    FMaskSurface.reset();
    FSavedImage.reset();
    FSavedMask.reset();
    FScratchSurface.reset();
    FSurfaceCharge.Release();
}

bool TGIFImage::Decode(std::span<const std::uint8_t> data)
{
    Clear();
    TGifReader reader{*this, data};
    if (!reader.ReadHeader()) return false;
    int screenWidth = FWidth, screenHeight = FHeight;
    while (reader.ReadBlock()) {
    }
    // Surfaces the picture budget has no room for: the last frames go, as
    // long as one is left.
    for (;;) {
        FWidth = screenWidth;
        FHeight = screenHeight;
        for (const auto& frame : Frames) {
            FWidth = std::max(FWidth, frame->Left + frame->Width);
            FHeight = std::max(FHeight, frame->Top + frame->Height);
        }
        FAnyTransparent = std::any_of(Frames.begin(), Frames.end(), [](const auto& f) { return f->Transparent; });
        // Nothing to show, or surfaces past the allowance: no picture.
        if (FWidth == 0 || FHeight == 0 || std::int64_t(FWidth) * FHeight > MaxPixels) return false;
        if (MakeSurfaces()) break;
        if (Frames.size() <= 1) return false;
        Frames.pop_back();
    }
    FAnimated = FrameCount() > 1;
    FEmpty = false;
    RenderFrame();
    return true;
}

bool TGIFImage::MakeSurfaces()
{
    FImageSurface.reset();
    FMaskSurface.reset();
    FSavedImage.reset();
    FSavedMask.reset();
    FScratchSurface.reset();
    FSurfaceCharge.Release();
    if (FHeadersOnly) return true;
    bool restores = std::any_of(Frames.begin(), Frames.end(),
                                [](const auto& f) { return f->Disposal == TDisposal::RestorePrevious; });
    std::int64_t surfaces = (1 + (FAnyTransparent ? 1 : 0)) * (restores ? 2 : 1);
    if (!FSurfaceCharge.Add(surfaces * 4 * std::int64_t(FWidth) * FHeight)) return false;
    FImageSurface = std::make_unique<TBitmap>(FWidth, FHeight);
    std::fill_n(FImageSurface->ScanLine(0), std::size_t(FWidth) * std::size_t(FHeight), Black);
    if (FAnyTransparent) FMaskSurface = MonochromeBitmap(FWidth, FHeight);
    if (restores) {
        FSavedImage = std::make_unique<TBitmap>(FWidth, FHeight);
        if (FAnyTransparent) FSavedMask = MonochromeBitmap(FWidth, FHeight);
    }
    return true;
}

bool TGIFImage::LoadFromBytes(std::span<const std::uint8_t> bytes, bool headersOnly)
{
    FHeadersOnly = headersOnly;
    try {
        if (Decode(bytes)) return true;
    } catch (const std::exception&) {
    }
    ClearAll();
    return false;
}

namespace {

std::vector<std::uint8_t> StreamBytes(TStream& stream)
{
    std::int64_t size = stream.Size() - stream.Position();
    std::vector<std::uint8_t> bytes(std::size_t(std::max<std::int64_t>(size, 0)));
    if (!bytes.empty()) bytes.resize(std::size_t(stream.Read(bytes.data(), std::int64_t(bytes.size()))));
    return bytes;
}

// The bytes of a source, or none when it cannot be read.
template <class Source>
bool ReadSource(Source&& read, std::vector<std::uint8_t>& bytes)
{
    try {
        bytes = read();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}   // namespace

bool TGIFImage::LoadFromStream(TStream& stream)
{
    std::vector<std::uint8_t> bytes;
    return ReadSource([&] { return StreamBytes(stream); }, bytes) && LoadFromBytes(bytes, false);
}

bool TGIFImage::LoadHeadersFromStream(TStream& stream)
{
    std::vector<std::uint8_t> bytes;
    return ReadSource([&] { return StreamBytes(stream); }, bytes) && LoadFromBytes(bytes, true);
}

bool TGIFImage::LoadFromFile(std::string_view name)
{
    std::vector<std::uint8_t> bytes;
    return ReadSource([&] { return ReadFileBytes(name); }, bytes) && LoadFromBytes(bytes, false);
}

bool TGIFImage::LoadHeadersFromFile(std::string_view name)
{
    std::vector<std::uint8_t> bytes;
    return ReadSource([&] { return ReadFileBytes(name); }, bytes) && LoadFromBytes(bytes, true);
}

TBitmap* TGIFImage::GetBitmap()
{
    if (FEmpty || FHeadersOnly || Frames.empty() || !Frames[0]->Pixels || Frames[0]->Width == 0 ||
        Frames[0]->Height == 0)
        return nullptr;
    if (!FirstBitmap) FirstBitmap = Frames[0]->MakeBitmap();
    return FirstBitmap.get();
}

TBitmap* TGIFImage::GetMask()
{
    if (FEmpty || FHeadersOnly || !FAnyTransparent || Frames.empty()) return nullptr;
    if (!FirstMask) {
        const TFrame& first = *Frames[0];
        FirstMask = first.MakeMask();
        if (!FirstMask) {
            // Frame 1 is opaque though later frames are not: nothing of it is transparent.
            FirstMask = std::make_unique<TBitmap>();
            FirstMask->SetSize(first.Width, first.Height);
            FirstMask->SetMonochrome(true);
            if (!FirstMask->Empty())
                std::fill_n(FirstMask->ScanLine(0), std::size_t(first.Width) * std::size_t(first.Height), Black);
        }
    }
    return FirstMask.get();
}

namespace {

// Both passes over the same bytes: the structure, to learn whether the
// picture animates, then in full.
std::unique_ptr<TGIFImage> GifFromBytes(const std::vector<std::uint8_t>& bytes, bool& notAnimated)
{
    auto image = std::make_unique<TGIFImage>();
    if (!image->LoadFromBytes(bytes, true)) return nullptr;
    image->SetAnimate(false);
    image->SetVisible(false);
    notAnimated = !image->IsAnimated();
    if (!image->LoadFromBytes(bytes, false)) {
        ImageCache().PurgeUnused();
        return nullptr;
    }
    return image;
}

}   // namespace

std::unique_ptr<TGIFImage> GifFromStream(TStream& stream, bool& notAnimated)
{
    notAnimated = true;
    std::vector<std::uint8_t> bytes;
    if (!ReadSource([&] { return StreamBytes(stream); }, bytes)) return nullptr;
    return GifFromBytes(bytes, notAnimated);
}

std::unique_ptr<TGIFImage> GifFromFile(std::string_view name, bool& notAnimated)
{
    notAnimated = true;
    std::vector<std::uint8_t> bytes;
    if (!ReadSource([&] { return ReadFileBytes(name); }, bytes)) return nullptr;
    return GifFromBytes(bytes, notAnimated);
}

// The frame's pixels onto the surfaces: its opaque pixels in their colours,
// and black (opaque) in the mask there; transparent pixels keep what is
// there. Frames lie within the surfaces, which cover every frame.
void TGIFImage::ComposeFrame(const TFrame& frame)
{
    const std::array<std::uint32_t, 256>& colors = frame.Pixels->Colors;
    bool transparent = frame.Transparent;
    std::uint8_t clear = frame.TransparentIndex;
    ForEachRow(frame, [&](int y, const std::uint8_t* indexes, int count) {
        std::uint32_t* image = FImageSurface->ScanLine(frame.Top + y) + frame.Left;
        std::uint32_t* mask = FMaskSurface ? FMaskSurface->ScanLine(frame.Top + y) + frame.Left : nullptr;
        for (int x = 0; x < frame.Width; ++x) {
            std::uint8_t i = x < count ? indexes[x] : 0;
            if (transparent && i == clear) continue;
            image[x] = colors[i];
            if (mask) mask[x] = Black;
        }
    });
}
