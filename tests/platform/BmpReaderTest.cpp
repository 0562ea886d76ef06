// The BMP reader over files built here: every depth, the header versions,
// bit fields, both run-length encodings, and damaged files that must be
// refused without reading past their end.
#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as BMP files need, and drops anything above 16 bits.
void Put16(Bytes& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Low half first, so 0x11223344 goes out as 44 33 22 11. Negative sizes arrive here already cast
// to unsigned and keep their two's complement bits.
void Put32(Bytes& b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// What a test BMP holds; the builder lays it out as a writer would.
struct BmpLayout {
    BmpLayout(std::int32_t width, std::int32_t height, int bpp, Bytes bits)
        : Width(width), Height(height), Bpp(bpp), Bits(std::move(bits))
    {
    }
    // The setters return the object itself so that a layout can be described in one expression;
    // the result must be copied before the temporary it started from goes away, as the case lists
    // do.
    BmpLayout& Colors(std::vector<std::uint32_t> palette)
    {
        Palette = std::move(palette);
        return *this;
    }
    BmpLayout& Compressed(std::uint32_t method)
    {
        Compression = method;
        return *this;
    }
    // Sets the compression to 3, bit fields, together with the masks, because a reader looks for
    // masks only under that method.
    BmpLayout& Fields(std::vector<std::uint32_t> masks)
    {
        Compression = 3;
        Masks = std::move(masks);
        return *this;
    }
    BmpLayout& Header(int size)
    {
        HeaderSize = size;
        return *this;
    }

    std::int32_t Width;
    std::int32_t Height;   // negative: top down
    int Bpp;
    // Written to the file exactly as given, so row padding to four bytes and the bottom-up row
    // order are up to the caller.
    Bytes Bits;
    int HeaderSize = 40;   // 12 (core), 40, 108 or 124
    std::uint32_t Compression = 0;
    std::vector<std::uint32_t> Palette;   // 0xRRGGBB
    std::vector<std::uint32_t> Masks;     // bit fields R, G, B
};

// Builds the info header and colour table first, since the file header in front of them must state
// where the pixels begin. Nothing is checked for consistency: a depth of 7 or a wrong compression
// is written as asked, which the damaged cases rely on.
Bytes BuildBmp(const BmpLayout& s)
{
    Bytes h;
    bool core = s.HeaderSize == 12;
    Put32(h, std::uint32_t(s.HeaderSize));
    // The core header has 16-bit sizes and no room for compression or masks, so those two settings
    // have no effect with it.
    if (core) {
        Put16(h, std::uint32_t(s.Width));
        Put16(h, std::uint32_t(s.Height));
        Put16(h, 1);
        Put16(h, std::uint32_t(s.Bpp));
    } else {
        Put32(h, std::uint32_t(s.Width));
        Put32(h, std::uint32_t(s.Height));
        Put16(h, 1);
        Put16(h, std::uint32_t(s.Bpp));
        Put32(h, s.Compression);
        Put32(h, std::uint32_t(s.Bits.size()));
        Put32(h, 0);
        Put32(h, 0);
        Put32(h, std::uint32_t(s.Palette.size()));
        Put32(h, 0);
        // The larger headers hold four masks, the last for alpha and zero here, and are then
        // filled with zeros to their full size. After a 40-byte header the masks follow as
        // separate words and push the colour table back.
        if (s.HeaderSize > 40) {
            for (std::size_t i = 0; i < 4; ++i)
                Put32(h, i < s.Masks.size() ? s.Masks[i] : 0);
            h.resize(std::size_t(s.HeaderSize), 0);
        } else {
            for (std::uint32_t m : s.Masks)
                Put32(h, m);
        }
    }
    // Entries are stored blue, green, red, with a fourth zero byte except after a core header.
    for (std::uint32_t c : s.Palette) {
        h.push_back(std::uint8_t(c));
        h.push_back(std::uint8_t(c >> 8));
        h.push_back(std::uint8_t(c >> 16));
        if (!core) h.push_back(0);
    }
    Bytes file{'B', 'M'};
    // Pixels start after the 14-byte file header and everything in h: with a 40-byte header and
    // two colours, at 14 + 40 + 8 = 62.
    std::uint32_t offset = std::uint32_t(14 + h.size());
    Put32(file, std::uint32_t(14 + h.size() + s.Bits.size()));
    Put32(file, 0);
    Put32(file, offset);
    file.insert(file.end(), h.begin(), h.end());
    file.insert(file.end(), s.Bits.begin(), s.Bits.end());
    return file;
}

constexpr TColor R = clRed, G = clLime, B = clBlue, W = clWhite, K = clBlack, Y = clYellow;

struct GoodCase {
    const char* Name;
    BmpLayout Layout;
    // The size the bitmap should report, so Height is positive even where the layout's own height
    // is negative for top down.
    int Width, Height;
    std::vector<TColor> Expected;   // rows top down
    TPixelFormat Format;
    // Set only for the one-bit picture with a black and white table; one bit per pixel with other
    // colours must not count as monochrome.
    bool Mono = false;
};

// Expected pixels are listed top down while most files store the bottom row first. In the first
// case 0xA0 starts with bits 101, so its row is white, black, white and comes last in the list.
std::vector<GoodCase> GoodCases()
{
    // In the long RLE8 case, 2 1 gives two reds and 0 3 2 3 1 0 gives green, blue and a clipped
    // red plus a padding byte. After the line end, 0 2 1 0 moves one pixel right and 1 3 paints
    // one blue. Pixels that no run touches show entry 0, white there. In the narrow fields case,
    // 15 of 15 and 3 of 3 both scale to 255.
    return {
        {"1 bit, black and white",
         BmpLayout(3, 2, 1, Bytes{0xA0, 0, 0, 0, 0x40, 0, 0, 0}).Colors({0x000000, 0xFFFFFF}),
         3,
         2,
         {K, W, K, W, K, W},
         TPixelFormat::pf1bit,
         true},
        {"1 bit, coloured table",
         BmpLayout(2, 1, 1, Bytes{0x40, 0, 0, 0}).Colors({0xFF0000, 0x00FF00}),
         2,
         1,
         {R, G},
         TPixelFormat::pf1bit,
         false},
        {"4 bits, index past the table reads entry 0",
         BmpLayout(3, 1, 4, Bytes{0x12, 0x50, 0, 0}).Colors({0xFFFF00, 0xFF0000, 0x0000FF}),
         3,
         1,
         {R, B, Y},
         TPixelFormat::pf4bit},
        {"8 bits, top down",
         BmpLayout(2, -2, 8, Bytes{0, 1, 0, 0, 2, 3, 0, 0}).Colors({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}),
         2,
         2,
         {R, G, B, W},
         TPixelFormat::pf8bit},
        {"8 bits, core header with 3-byte entries",
         BmpLayout(2, 1, 8, Bytes{1, 0, 0, 0}).Header(12).Colors({0x0000FF, 0xFF0000}),
         2,
         1,
         {R, B},
         TPixelFormat::pf8bit},
        {"16 bits, default 5-5-5",
         BmpLayout(2, 1, 16, Bytes{0x00, 0x7C, 0x1F, 0x00}),
         2,
         1,
         {R, B},
         TPixelFormat::pf15bit},
        {"16 bits, 5-6-5 bit fields",
         BmpLayout(2, 1, 16, Bytes{0xE0, 0x07, 0x00, 0xF8}).Fields({0xF800, 0x07E0, 0x001F}),
         2,
         1,
         {G, R},
         TPixelFormat::pf16bit},
        {"24 bits, bottom up with row padding",
         BmpLayout(1, 2, 24, Bytes{0, 0, 255, 0, 0, 255, 0, 0}),
         1,
         2,
         {G, R},
         TPixelFormat::pf24bit},
        {"32 bits, plain", BmpLayout(2, 1, 32, Bytes{255, 0, 0, 0, 0, 255, 255, 0}), 2, 1, {B, Y}, TPixelFormat::pf32bit},
        {"32 bits, bit fields in a V5 header",
         BmpLayout(1, 1, 32, Bytes{0x10, 0x20, 0x30, 0}).Header(124).Fields({0x000000FF, 0x0000FF00, 0x00FF0000}),
         1,
         1,
         {RGB(0x10, 0x20, 0x30)},
         TPixelFormat::pf32bit},
        {"32 bits, narrow fields scaled to full range in a V4 header",
         BmpLayout(1, 1, 32, Bytes{0x03, 0, 0, 0xF0}).Header(108).Fields({0xF0000000, 0x0F000000, 0x00000003}),
         1,
         1,
         {RGB(255, 0, 255)},
         TPixelFormat::pf32bit},
        {"RLE8: runs, absolute run, delta, end of line, end of bitmap",
         BmpLayout(4, 2, 8,
                   Bytes{2, 1, 0, 3, 2, 3, 1, 0, /* row 0: R R G B ... clipped */ 0, 0, 0, 2, 1, 0,
                         /* delta to x 1 of row 1 */ 1, 3, 0, 1})
             .Colors({0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF})
             .Compressed(1),
         4,
         2,
         {W, B, W, W, R, R, G, B},
         TPixelFormat::pf8bit},
        {"RLE8: a run longer than the row is clipped",
         BmpLayout(2, 1, 8, Bytes{200, 1, 0, 1}).Colors({0x000000, 0xFFFF00}).Compressed(1),
         2,
         1,
         {Y, Y},
         TPixelFormat::pf8bit},
        {"RLE4: alternating run and absolute nibbles",
         BmpLayout(6, 1, 4, Bytes{3, 0x12, 0, 3, 0x21, 0x20, 0, 1}).Colors({0x000000, 0xFF0000, 0x0000FF}).Compressed(2),
         6,
         1,
         {R, B, R, B, R, B},
         TPixelFormat::pf4bit},
        {"RLE: a delta past the bottom ends the picture",
         BmpLayout(1, 1, 8, Bytes{0, 2, 0, 5}).Colors({0x0000FF}).Compressed(1),
         1,
         1,
         {B},
         TPixelFormat::pf8bit},
    };
}

TEST(BmpReader, DecodesEveryDepthAndEncoding)
{
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.Name);
        TBitmap bitmap;
        ASSERT_NO_THROW(bitmap.LoadFromBytes(BuildBmp(c.Layout)));
        // The sizes are asserted, not just expected, because the loops below index both the bitmap
        // and the expected list by them.
        ASSERT_EQ(bitmap.Width(), c.Width);
        ASSERT_EQ(bitmap.Height(), c.Height);
        EXPECT_EQ(bitmap.PixelFormat(), c.Format);
        EXPECT_EQ(bitmap.Monochrome(), c.Mono);
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x)
                EXPECT_EQ(bitmap.Pixel(x, y), c.Expected[std::size_t(y * c.Width + x)]) << x << "," << y;
    }
}

TEST(BmpReader, KeepsTheColourTableAsPalette)
{
    TBitmap bitmap;
    bitmap.LoadFromBytes(BuildBmp(BmpLayout(1, 1, 8, Bytes{1, 0, 0, 0}).Colors({0x112233, 0x445566})));
    ASSERT_NE(bitmap.Palette(), nullptr);
    ASSERT_EQ(bitmap.Palette()->Count(), 2);
    EXPECT_EQ(bitmap.Palette()->Color(1), RGB(0x44, 0x55, 0x66));
}

struct BadCase {
    const char* Name;
    Bytes File;
};

Bytes Truncated(Bytes b, std::size_t size)
{
    b.resize(size);
    return b;
}

// Overwrites four bytes, low byte first, at an offset from the start of the file. The offsets used
// with it are 10 for the pixel offset, 14 for the header size, 18 for the width and 22 for the
// height; the last two hold for a 40-byte header.
Bytes WithHeaderField(Bytes b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    return b;
}

std::vector<BadCase> BadCases()
{
    // A valid 2 x 2 picture whose rows of 6 bytes are padded to 8. Most header cases patch a copy
    // of it, so that little besides the field in question can cause the refusal.
    Bytes good = BuildBmp(BmpLayout(2, 2, 24, Bytes(16, 0x80)));
    Bytes rle = BuildBmp(BmpLayout(2, 1, 8, Bytes{2, 0, 0, 1}).Colors({0}).Compressed(1));
    // Sizes are picked for their arithmetic. 0x10000 squared is 2^32, which wraps to 0 in 32 bits,
    // and 0x80000000 has no positive counterpart as a 32-bit int. A run of two bytes paints at
    // most 255 pixels, so 8192 bytes of runs reach 1,044,480 pixels, far below the 16,777,216 of
    // 4096 x 4096.
    return {
        {"empty", {}},
        {"not a bitmap", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"truncated file header", Truncated(good, 10)},
        {"truncated info header", Truncated(good, 30)},
        {"pixel data one byte short", Truncated(good, good.size() - 5)},
        {"offset past the end", WithHeaderField(good, 10, 5000)},
        {"zero width", WithHeaderField(good, 18, 0)},
        {"negative width", WithHeaderField(good, 18, 0xFFFFFFFE)},
        {"zero height", WithHeaderField(good, 22, 0)},
        {"absurd size refused before allocating", WithHeaderField(WithHeaderField(good, 18, 0x10000), 22, 0x10000)},
        {"RLE of 16384 x 16384 pixels in 8 KB",
         BuildBmp(BmpLayout(16384, 16384, 8, Bytes(8300, 0)).Colors({0}).Compressed(1))},
        {"RLE of 4096 x 4096 pixels in 8 KB",
         BuildBmp(BmpLayout(4096, 4096, 8, Bytes(8192, 0)).Colors({0}).Compressed(1))},
        {"RLE of one end of bitmap for a 100 x 100 picture",
         BuildBmp(BmpLayout(100, 100, 8, Bytes{0, 1}).Colors({0}).Compressed(1))},
        {"more rows than the file holds", WithHeaderField(good, 22, 1000)},
        {"most negative height", WithHeaderField(good, 22, 0x80000000)},
        {"depth 7", BuildBmp(BmpLayout(2, 2, 7, Bytes(16, 0)))},
        {"unknown header size", WithHeaderField(good, 14, 20)},
        {"header size past the end", WithHeaderField(good, 14, 4000)},
        {"embedded JPEG compression", BuildBmp(BmpLayout(2, 2, 24, Bytes(16, 0)).Compressed(4))},
        {"RLE8 on a 4-bit picture", BuildBmp(BmpLayout(2, 2, 4, Bytes{0, 1}).Colors({0}).Compressed(1))},
        {"RLE top down", BuildBmp(BmpLayout(2, -1, 8, Bytes{0, 1}).Colors({0}).Compressed(1))},
        {"RLE without end of bitmap", Truncated(rle, rle.size() - 2)},
        {"RLE absolute run past the end", BuildBmp(BmpLayout(4, 1, 8, Bytes{0, 40, 1, 2}).Colors({0}).Compressed(1))},
        {"colour table past the end",
         Truncated(BuildBmp(BmpLayout(1, 1, 8, Bytes{0, 0, 0, 0}).Colors(std::vector<std::uint32_t>(256, 0))), 100)},
        {"bit fields on 24 bits", BuildBmp(BmpLayout(2, 2, 24, Bytes(16, 0)).Fields({1, 2, 4}))},
    };
}

TEST(BmpReader, RefusesDamagedFiles)
{
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.Name);
        TBitmap bitmap;
        EXPECT_THROW(bitmap.LoadFromBytes(c.File), EInvalidGraphic);
        // The same bitmap object is used again after its first refusal, so a failed load must
        // leave it able to take another.
        TMemoryStream stream(c.File);
        EXPECT_THROW(bitmap.LoadFromStream(stream), EInvalidGraphic);
    }
}

TEST(BmpReader, DamageMessageIsTheFixedText)
{
    TBitmap bitmap;
    try {
        bitmap.LoadFromBytes(Bytes{'B', 'M', 1});
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }
}

// What loading some bytes gave: the reader's error, or a picture. Any other
// exception fails the test that asked.
struct Loaded {
    bool Picture = false;
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Pixels;   // rows top down
    friend bool operator==(const Loaded&, const Loaded&) = default;
};

Loaded LoadFrom(const Bytes& file, bool viaStream)
{
    TBitmap bitmap;
    try {
        if (viaStream) {
            TMemoryStream stream(file);
            bitmap.LoadFromStream(stream);
        } else {
            bitmap.LoadFromBytes(file);
        }
    } catch (const EInvalidGraphic&) {
        // A refusal is the default value, with no picture, no size and no pixels, so two refusals
        // compare equal.
        return {};
    }
    Loaded result{true, bitmap.Width(), bitmap.Height(), {}};
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            result.Pixels.push_back(bitmap.Pixel(x, y));
    return result;
}

// The same from bytes and from a stream, which reads the headers first.
Loaded Load(const Bytes& file)
{
    Loaded fromBytes = LoadFrom(file, false);
    // A non-fatal check, since the fatal ones of GoogleTest return without a value and cannot
    // stand in a function that has a result.
    EXPECT_EQ(fromBytes, LoadFrom(file, true)) << "bytes and stream disagree";
    return fromBytes;
}

// The bytes an uncompressed picture may lack at the end of its last row.
std::size_t LastRowPadding(const BmpLayout& layout)
{
    // Run-length data has no row padding: each of its bytes counts, the end marker included.
    if (layout.Compression == 1 || layout.Compression == 2) return 0;
    std::size_t rowBits = std::size_t(layout.Bpp) * std::size_t(std::abs(layout.Width));
    // Full 32-bit words minus the bytes that really hold pixels: a row of 3 pixels at 1 bit takes
    // 4 - 1 = 3 padding bytes, one pixel at 24 bits takes 4 - 3 = 1.
    return (rowBits + 31) / 32 * 4 - (rowBits + 7) / 8;
}

// A file cut anywhere short of its last pixel byte is refused as a whole: the
// reader keeps no partial rows, of uncompressed pixels or of run-length data
// without its end. Only the last row's padding may be missing, and then the
// picture is whole. Random byte changes give the reader's error or a picture
// no larger than the file can describe; changes confined to the pixels of an
// uncompressed file always give a picture of the header's size.
TEST(BmpReader, SurvivesTruncationAndMutation)
{
    // The fixed seed makes the same mutations come up on each run, so a failing round can be
    // repeated.
    std::mt19937 random(1234);
    for (const GoodCase& c : GoodCases()) {
        SCOPED_TRACE(c.Name);
        Bytes file = BuildBmp(c.Layout);
        std::size_t complete = file.size() - LastRowPadding(c.Layout);
        // Runs up to and including the full size, so the uncut file is tested too. The 1 x 2
        // picture at 24 bits is 62 bytes long with one byte of padding, so it loads at 61 and 62
        // bytes and at no shorter length.
        for (std::size_t size = 0; size <= file.size(); ++size) {
            Loaded loaded = Load(Truncated(file, size));
            ASSERT_EQ(loaded.Picture, size >= complete) << "cut to " << size << " of " << file.size();
            if (loaded.Picture) {
                EXPECT_EQ(loaded.Pixels, c.Expected) << "cut to " << size;
            }
        }
        bool uncompressed = c.Layout.Compression != 1 && c.Layout.Compression != 2;
        // The builder writes the pixel bytes last, so their start can be counted back from the
        // end.
        std::size_t pixelsAt = file.size() - c.Layout.Bits.size();
        for (int round = 0; round < 300; ++round) {
            // Even rounds keep to the pixels, odd ones may hit the headers as well. Run-length
            // files always take the second way, because a changed run byte can break the encoding.
            bool inPixels = uncompressed && round % 2 == 0;
            Bytes mutated = file;
            for (int k = 0; k < 3; ++k) {
                std::size_t at = inPixels ? pixelsAt + random() % c.Layout.Bits.size() : random() % mutated.size();
                mutated[at] = std::uint8_t(random());
            }
            Loaded loaded = Load(mutated);
            if (inPixels) {
                // Any byte is a valid pixel here, since an index past the colour table reads entry
                // 0.
                ASSERT_TRUE(loaded.Picture) << "round " << round;
                EXPECT_EQ(loaded.Width, c.Width);
                EXPECT_EQ(loaded.Height, c.Height);
            } else if (loaded.Picture) {
                ASSERT_GT(loaded.Width, 0);
                ASSERT_GT(loaded.Height, 0);
                // A deliberately loose limit: two run-length bytes paint at most 255 pixels, and
                // this allows 510 for each byte of the file. The width is widened before
                // multiplying so that large sizes cannot overflow.
                EXPECT_LE(std::int64_t(loaded.Width) * loaded.Height, std::int64_t(2 * 255 * mutated.size()));
            }
        }
    }
}

// The stream's reads stop at the headers of bytes that are no picture, and
// at what the picture can use of a bitmap followed by other data.
TEST(BmpReader, StreamReadsNoMoreThanThePictureNeeds)
{
    Bytes notBitmap(1 << 20, 'G');
    TMemoryStream other(notBitmap);
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromStream(other), EInvalidGraphic);
    EXPECT_LE(other.Position(), 100);

    Bytes file = BuildBmp(BmpLayout(2, 1, 24, Bytes{0, 0, 255, 0, 255, 0, 0, 0}));
    std::size_t size = file.size();
    // A megabyte of other data follows, while the headers still describe the short picture; a
    // reader that took the whole stream would end far beyond the limit below.
    file.resize(size + (1 << 20), 0xAB);
    TMemoryStream trailing(file);
    bitmap.LoadFromStream(trailing);
    EXPECT_EQ(bitmap.Pixel(0, 0), R);
    EXPECT_EQ(bitmap.Pixel(1, 0), G);
    EXPECT_LT(trailing.Position(), 2000);
}

TEST(BmpReader, MissingFileRaisesOpenErrorWithTheNameAsGiven)
{
    TBitmap bitmap;
    try {
        bitmap.LoadFromFile("\\Data\\NoSuchPicture.bmp");
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        // The expected text is made from the same string, backslashes included, so a path
        // rewritten before it reached the message would fail here.
        EXPECT_EQ(e.Message, SFOpenError("\\Data\\NoSuchPicture.bmp"));
    }
}

TEST(BmpWriter, RoundTripsColourAndMonochrome)
{
    std::filesystem::create_directories(VELMORA_TEST_OUTPUT);
    for (bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "monochrome" : "colour");
        TBitmap source(5, 3);
        source.SetMonochrome(mono);
        source.SetPixel(0, 0, clBlack);
        // Monochrome pictures get only black and white, as one bit per pixel could not bring back
        // other colours.
        source.SetPixel(4, 2, mono ? clBlack : RGB(1, 2, 3));
        source.SetPixel(2, 1, mono ? clWhite : clRed);
        std::string path = std::string(VELMORA_TEST_OUTPUT) + (mono ? "/roundtrip-mono.bmp" : "/roundtrip.bmp");
        source.SaveToFile(path);
        TMemoryStream memory;
        source.SaveToStream(memory);
        // Saving leaves the position behind the written data, so it has to go back to the start
        // before loading.
        memory.SetPosition(0);
        TBitmap loaded;
        loaded.LoadFromStream(memory);
        EXPECT_EQ(loaded.Monochrome(), mono);
        ASSERT_EQ(loaded.Width(), 5);
        ASSERT_EQ(loaded.Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(loaded.Pixel(x, y), source.Pixel(x, y)) << x << "," << y;
        // Saving to a file and to a stream must give the same number of bytes; the pixels are
        // checked through the stream alone.
        EXPECT_TRUE(std::filesystem::file_size(path) == std::uintmax_t(memory.Size()));
    }
}

}   // namespace
