// JPEG decoding: pictures compressed here with libjpeg, decoded to 24 bits
// or onto a palette at 8, greyscale detection, damaged data keeping what
// decoded, four-channel pictures and progressive scan bombs.
#include "platform/Classes.h"
#include "images/formats/Jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "JpegSample.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Compress(int w, int h, bool gray) { return SampleJpeg(w, h, gray); }

bool Near(TColor c, TColor want, int tolerance)
{
    return std::abs(GetRValue(c) - GetRValue(want)) <= tolerance &&
           std::abs(GetGValue(c) - GetGValue(want)) <= tolerance &&
           std::abs(GetBValue(c) - GetBValue(want)) <= tolerance;
}

TEST(Jpeg, DecodesToTwentyFourBits)
{
    TJPEGImage jpeg;
    TMemoryStream stream(Compress(32, 16, false));
    jpeg.LoadFromStream(stream);
    EXPECT_EQ(jpeg.Width(), 32);
    EXPECT_EQ(jpeg.Height(), 16);
    EXPECT_FALSE(jpeg.Grayscale());
    TBitmap& b = jpeg.Bitmap();
    ASSERT_EQ(b.Width(), 32);
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_TRUE(Near(b.Pixel(4, 8), clRed, 24)) << std::hex << b.Pixel(4, 8);
    EXPECT_TRUE(Near(b.Pixel(28, 8), clBlue, 24)) << std::hex << b.Pixel(28, 8);
}

TEST(Jpeg, EightBitsMapOntoTheGivenPalette)
{
    const TPaletteEntry entries[] = {{0, 0, 0, 0}, {200, 0, 30, 0}, {0, 10, 180, 0}, {255, 255, 255, 0}};
    TPalette palette(entries);
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(Compress(32, 16, false));
    jpeg.SetPixelFormat(TJPEGPixelFormat::jf8Bit);
    jpeg.SetPalette(&palette);
    TBitmap& b = jpeg.Bitmap();
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(b.Pixel(4, 8), RGB(200, 0, 30));
    EXPECT_EQ(b.Pixel(28, 8), RGB(0, 10, 180));
    ASSERT_NE(b.Palette(), nullptr);
    EXPECT_EQ(b.Palette()->Count(), 4);
}

TEST(Jpeg, GreyscalePicturesSaySo)
{
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(Compress(16, 8, true));
    EXPECT_TRUE(jpeg.Grayscale());
    EXPECT_TRUE(Near(jpeg.Bitmap().Pixel(2, 2), RGB(40, 40, 40), 12));
    EXPECT_TRUE(Near(jpeg.Bitmap().Pixel(14, 2), RGB(220, 220, 220), 12));
}

// A header that cannot be read refuses the picture; damage in the pixel
// data keeps the rows decoded before it, the rest transparent.
TEST(Jpeg, DamagedDataKeepsTheRowsBeforeTheDamage)
{
    Bytes good = Compress(64, 64, false);
    struct Case {
        const char* Name;
        Bytes Data;
        bool AtLoad;
    };
    // Damage goes into the entropy-coded data after the start-of-scan marker.
    std::size_t scan = 0;
    while (scan + 1 < good.size() && !(good[scan] == 0xFF && good[scan + 1] == 0xDA))
        ++scan;
    ASSERT_LT(scan + 40, good.size());
    std::size_t middle = (scan + good.size()) / 2;
    Bytes truncated(good.begin(), good.begin() + std::ptrdiff_t(middle));
    Bytes headerOnly(good.begin(), good.begin() + 20);
    Bytes garbled = good;
    for (std::size_t i = middle - 10; i < middle + 10; ++i)
        garbled[i] = std::uint8_t(i * 37);
    Bytes huge = good;   // the frame header's height and width set to 65500
    for (std::size_t i = 0; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = 0xFF;
            huge[i + 6] = 0xDC;
            huge[i + 7] = 0xFF;
            huge[i + 8] = 0xDC;
            break;
        }
    const Case cases[] = {
        {"empty", {}, true},
        {"not a JPEG", {'B', 'M', 0, 0}, true},
        {"only the start of the header", headerOnly, true},
        {"truncated pixel data", truncated, false},
        {"garbled pixel data", garbled, false},
        {"absurd size", huge, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TJPEGImage jpeg;
        if (c.AtLoad) {
            EXPECT_THROW(jpeg.LoadFromBytes(c.Data), EInvalidGraphic);
            continue;
        }
        ASSERT_NO_THROW(jpeg.LoadFromBytes(c.Data));
        TBitmap& b = jpeg.Bitmap();
        ASSERT_EQ(b.Height(), 64);
        EXPECT_TRUE(b.HasAlpha());
        EXPECT_EQ(b.ScanLine(0)[4] >> 24, 0xFFu);
        EXPECT_TRUE(Near(b.Pixel(4, 0), RGB(255, 0, 0), 12));
        EXPECT_EQ(b.ScanLine(63)[4] >> 24, 0u);
    }
}

// A progressive picture cut short shows the scans that came, whole and
// coarse, as no row is missing.
TEST(Jpeg, ACutProgressivePictureShowsItsFirstScans)
{
    Bytes whole = ScanBombJpeg(32, 32, 10);
    std::size_t second = 0;   // the second scan's start
    for (std::size_t i = 0, seen = 0; i + 1 < whole.size(); ++i)
        if (whole[i] == 0xFF && whole[i + 1] == 0xDA && ++seen == 2) second = i;
    ASSERT_GT(second, 0u);
    Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(second + 20));
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(cut);
    TBitmap& b = jpeg.Bitmap();
    EXPECT_FALSE(b.HasAlpha());
    EXPECT_TRUE(Near(b.Pixel(16, 31), RGB(128, 128, 128), 8));
}

// Four-channel pictures: inverted as the Adobe marker says, CMYK or YCCK.
TEST(Jpeg, FourChannelPicturesComeOutInTheirColours)
{
    const std::uint8_t redInverted[4] = {255, 0, 0, 255};   // no cyan, full magenta and yellow, no black
    const std::uint8_t redPlain[4] = {0, 255, 255, 0};
    const std::uint8_t greyInverted[4] = {255, 255, 255, 128};   // half black
    struct Case {
        const char* Name;
        const std::uint8_t (&Cmyk)[4];
        bool Adobe, Ycck;
        TColor Shown;
    };
    const Case cases[] = {
        {"CMYK with the Adobe marker", redInverted, true, false, RGB(255, 0, 0)},
        {"YCCK with the Adobe marker", redInverted, true, true, RGB(255, 0, 0)},
        {"CMYK without it", redPlain, false, false, RGB(255, 0, 0)},
        {"half black", greyInverted, true, false, RGB(128, 128, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TJPEGImage jpeg;
        jpeg.LoadFromBytes(SampleCmykJpeg(16, 16, c.Cmyk, c.Adobe, c.Ycck));
        TColor shown = jpeg.Bitmap().Pixel(8, 8);
        EXPECT_TRUE(Near(shown, c.Shown, 10)) << std::hex << shown;
    }
}

// A progressive picture of a thousand scans still decodes; one of more is
// refused, however few its bytes.
TEST(Jpeg, ScansAreBounded)
{
    struct Case {
        int Scans;
        bool Shown;
    };
    const Case cases[] = {{20, true}, {1000, true}, {1001, false}, {20000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Scans);
        TJPEGImage jpeg;
        jpeg.LoadFromBytes(ScanBombJpeg(32, 32, c.Scans));
        if (c.Shown)
            EXPECT_TRUE(Near(jpeg.Bitmap().Pixel(4, 4), RGB(128, 128, 128), 4));
        else
            EXPECT_THROW(jpeg.Bitmap(), EInvalidGraphic);
    }
}

// A stream of a gigabyte that holds no data of its own: the given head,
// then the filler byte. It counts what is read from it.
class TCountingStream : public TStream {
public:
    TCountingStream(Bytes head, std::uint8_t filler) : Head(std::move(head)), Filler(filler) {}
    std::int64_t Read(void* buffer, std::int64_t count) override
    {
        std::int64_t n = std::clamp<std::int64_t>(Length - Pos, 0, count);
        auto* out = static_cast<std::uint8_t*>(buffer);
        for (std::int64_t i = 0; i < n; ++i)
            out[i] = Pos + i < std::int64_t(Head.size()) ? Head[std::size_t(Pos + i)] : Filler;
        Pos += n;
        BytesRead += n;
        return n;
    }
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override
    {
        std::int64_t base = origin == TSeekOrigin::Beginning ? 0 : origin == TSeekOrigin::Current ? Pos : Length;
        Pos = std::max<std::int64_t>(0, base + offset);
        return Pos;
    }
    static constexpr std::int64_t Length = std::int64_t(1) << 30;
    std::int64_t BytesRead = 0;

private:
    Bytes Head;
    std::uint8_t Filler;
    std::int64_t Pos = 0;
};

// A stream's header is read and checked first, in chunks: a start of image
// followed by a gigabyte of anything is refused after a bounded read, and
// of a good picture followed by a gigabyte only what its pixels can use is read.
TEST(Jpeg, StreamHeaderIsCheckedBeforeTheRestIsRead)
{
    Bytes good = Compress(16, 16, false);
    Bytes noEnd(good.begin(), good.end() - 2);
    struct Case {
        const char* Name;
        Bytes Head;
        std::uint8_t Filler;
        bool Loads;
        std::int64_t MaxRead;
    };
    const Case cases[] = {
        {"start of image, then zeros", {0xFF, 0xD8}, 0x00, false, std::int64_t(17) << 20},
        {"start of image, then markers of nothing", {0xFF, 0xD8}, 0xFF, false, std::int64_t(17) << 20},
        {"a marker segment, then garbage",
         {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0},
         0xA5,
         false,
         1 << 16},
        {"not a JPEG", {'B', 'M'}, 0x00, false, 2},
        {"a picture, then garbage", good, 0x5A, true, std::int64_t(2) << 20},
        {"a picture without its end, then zeros", noEnd, 0x00, true, std::int64_t(2) << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TCountingStream stream(c.Head, c.Filler);
        TJPEGImage jpeg;
        if (!c.Loads) {
            EXPECT_THROW(jpeg.LoadFromStream(stream), EInvalidGraphic);
        } else {
            ASSERT_NO_THROW(jpeg.LoadFromStream(stream));
            EXPECT_EQ(jpeg.Width(), 16);
        }
        EXPECT_LE(stream.BytesRead, c.MaxRead);
    }
    // Read in chunks from a stream, a picture decodes as from its bytes.
    TMemoryStream memory(good);
    TJPEGImage fromStream, fromBytes;
    fromStream.LoadFromStream(memory);
    fromBytes.LoadFromBytes(good);
    EXPECT_EQ(memory.Position(), std::int64_t(good.size()));
    for (int y = 0; y < 16; y += 5)
        for (int x = 0; x < 16; x += 5)
            EXPECT_EQ(fromStream.Bitmap().Pixel(x, y), fromBytes.Bitmap().Pixel(x, y));
}

TEST(Jpeg, MissingFileRaisesOpenError)
{
    TJPEGImage jpeg;
    EXPECT_THROW(jpeg.LoadFromFile("\\Photos\\none.jpg"), EFOpenError);
}

}   // namespace
