// PNG pictures through the real loader: every colour type and depth,
// interlaced or not, tRNS, damaged and lying files.
#include "PictureFixtures.h"
#include "PngSample.h"

#include "images/formats/Png.h"

namespace {

using namespace pictures;

class Png : public TPictureTest {};

// Channels within one step of what they must be (16-bit samples may be cut
// or rounded to 8).
::testing::AssertionResult Near(std::uint32_t got, std::uint32_t want)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > 1)
            return ::testing::AssertionFailure() << std::hex << "0x" << got << " is not 0x" << want;
    return ::testing::AssertionSuccess();
}

void ExpectPixels(const TBitmap& b, const PngSample& s)
{
    ASSERT_EQ(b.Width(), s.Width);
    ASSERT_EQ(b.Height(), s.Height);
    bool opaque = true;
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) {
            std::uint32_t want = s.Expected(x, y);
            opaque &= (want >> 24) == 255;
            std::uint32_t got = b.ScanLine(y)[x];
            // Colour under a fully transparent pixel is not seen.
            if ((want >> 24) == 0)
                EXPECT_EQ(got >> 24, 0u) << x << "," << y;
            else
                EXPECT_TRUE(Near(got, want)) << x << "," << y;
        }
    EXPECT_EQ(b.HasAlpha(), !opaque);
}

TEST_F(Png, EveryColourTypeAndDepth)
{
    struct Case {
        std::uint8_t Type;
        std::vector<std::uint8_t> Depths;
    };
    const Case cases[] = {
        {SPNG_COLOR_TYPE_GRAYSCALE, {1, 2, 4, 8, 16}}, {SPNG_COLOR_TYPE_INDEXED, {1, 2, 4, 8}},
        {SPNG_COLOR_TYPE_TRUECOLOR, {8, 16}},          {SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, {8, 16}},
        {SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, {8, 16}},
    };
    for (const Case& c : cases)
        for (std::uint8_t depth : c.Depths)
            for (bool interlaced : {false, true})
                for (bool trns : {false, true}) {
                    if (trns &&
                        (c.Type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA || c.Type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA))
                        continue;   // these carry alpha of their own
                    // 11 x 9 crosses every Adam7 pass with partial blocks.
                    PngSample s{11, 9, c.Type, depth, interlaced, trns};
                    SCOPED_TRACE(testing::Message() << "type " << int(c.Type) << " depth " << int(depth)
                                                    << (interlaced ? " interlaced" : "") << (trns ? " tRNS" : ""));
                    TMemoryStream stream;
                    std::vector<std::uint8_t> bytes = s.Encode();
                    stream.Write(bytes.data(), std::int64_t(bytes.size()));
                    TMaskKind kind = TMaskKind::None;
                    std::unique_ptr<TBitmap> mask;
                    std::unique_ptr<TBitmap> b = LoadPictureStream(stream, kind, mask);
                    ASSERT_TRUE(b);
                    ExpectPixels(*b, s);
                    std::unique_ptr<TBitmap> fromFile = LoadPictureFile(Put("p.dat", bytes), true);
                    ASSERT_TRUE(fromFile);
                    ExpectPixels(*fromFile, s);
                }
}

// A file cut short keeps the rows decoded before the cut, the rest
// transparent; a file whose signature or header is damaged gives nothing,
// and so do sizes the file cannot hold.
TEST_F(Png, DamagedFilesKeepTheirDecodedRows)
{
    PngSample s{64, 64, SPNG_COLOR_TYPE_TRUECOLOR, 8, false, false};
    Bytes good = s.Encode();
    Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() * 2 / 3));
    std::unique_ptr<TBitmap> b = LoadPictureFile(Put("cut.png", cut), true);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->HasAlpha());
    EXPECT_TRUE(Near(b->ScanLine(0)[5], s.Expected(5, 0)));
    EXPECT_EQ(b->ScanLine(63)[5] >> 24, 0u);
    int decoded = 0;
    while (decoded < 64 && (b->ScanLine(decoded)[0] >> 24) == 255)
        ++decoded;
    EXPECT_GT(decoded, 0);
    EXPECT_LT(decoded, 64);
    for (int y = 0; y < decoded; ++y)
        EXPECT_TRUE(Near(b->ScanLine(y)[y % 64], s.Expected(y % 64, y))) << y;

    auto damaged = [&](std::size_t at, std::uint8_t value) {
        Bytes d = good;
        d[at] = value;
        return d;
    };
    Bytes huge = good;   // IHDR says 30000 x 30000, with its CRC made right
    huge[16] = huge[20] = 0;
    huge[17] = huge[21] = 0;
    huge[18] = huge[22] = 0x75;
    huge[19] = huge[23] = 0x30;
    {
        // The CRC over "IHDR" and its 13 bytes.
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::size_t i = 12; i < 12 + 17; ++i) {
            crc ^= huge[i];
            for (int k = 0; k < 8; ++k)
                crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
        crc ^= 0xFFFFFFFFu;
        for (int i = 0; i < 4; ++i)
            huge[29 + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
    }
    struct Case {
        const char* Name;
        Bytes Data;
    };
    const Case refused[] = {
        {"signature", damaged(1, 'Q')},
        {"header CRC", damaged(20, 0x7F)},
        {"header only", Bytes(good.begin(), good.begin() + 33)},
        {"bigger than the file holds", huge},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(LoadPictureFile(Put("bad.png", c.Data), true));
        EXPECT_THROW(DecodePng(c.Data), EInvalidGraphic);
    }
}

// On an 8-bit display the colours go onto the shared palette; alpha stays.
TEST_F(Png, EightBitDisplayKeepsAlpha)
{
    Simulate(8);
    PngSample s{8, 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, false, false};
    std::unique_ptr<TBitmap> b = LoadPictureFile(Put("a.png", s.Encode()), true);
    ASSERT_TRUE(b);
    ASSERT_TRUE(SharedPalette());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint32_t p = b->ScanLine(y)[x];
            EXPECT_EQ(p >> 24, s.Expected(x, y) >> 24);
            TColor c = RGB(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
            EXPECT_EQ(SharedPalette()->NearestColor(c), c);
        }
}

}   // namespace
