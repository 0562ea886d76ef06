// Loading BMP and JPEG pictures from files and streams: kinds by content,
// the display's depth (24 bits, or 8 bits onto the shared palette), TRANSP
// masks from files, and damaged or lying files, each of which gives no
// picture.
#include "PictureFixtures.h"
#include "PngSample.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace pictures;

// Builds small BMP, JPEG and PNG byte arrays, writes them to files with Put or wraps them in a
// TMemoryStream, and checks what the loaders make of them. LoadPictureFile gives a plain picture,
// while LoadPictureWithMask and LoadPictureStream also take a mask kind that is both request and
// result: it goes in as the kind wanted and LoadPictureStream hands it back as None on failure.
// Fetch goes through ImageCache, so tests using it also check or empty the cache. Simulate sets
// the display depth and has to come before the loads that depend on it.
class Load : public TPictureTest {};

TEST(DetectImageKind, FirstBytes)
{
    struct Case {
        Bytes Head;
        TImageKind Kind;
    };
    // The shortest heads that still decide a kind sit beside ones that do not: two bytes are
    // enough for BMP, one is not. A GIF head cut before its version digits counts as Gif87.
    // Matching is case-sensitive, and an empty head is Unknown.
    const Case cases[] = {
        {{'B', 'M', 0}, TImageKind::Bmp},
        {{'G', 'I', 'F', '8', '7', 'a'}, TImageKind::Gif87},
        {{'G', 'I', 'F', '8', '9', 'a'}, TImageKind::Gif89},
        {{'G', 'I', 'F', '8'}, TImageKind::Gif87},
        {{0x89, 'P', 'N', 'G'}, TImageKind::Png},
        {{0xFF, 0xD8, 0xFF}, TImageKind::Jpeg},
        {{0xFF, 0xD9}, TImageKind::Unknown},
        {{'b', 'm'}, TImageKind::Unknown},
        {{'B'}, TImageKind::Unknown},
        {{}, TImageKind::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectImageKind(c.Head), c.Kind) << std::string(c.Head.begin(), c.Head.end());
}

TEST_F(Load, FileKindReadsTheFileHead)
{
    // The .dat names give no hint, so only the content can decide the kind.
    EXPECT_EQ(DetectFileKind(Put("a.dat", Jpeg(8, 8))), TImageKind::Jpeg);
    EXPECT_EQ(DetectFileKind(Put("b.dat", {'B', 'M'})), TImageKind::Bmp);
    EXPECT_EQ(DetectFileKind(Put("c.dat", {})), TImageKind::Unknown);
    // A file that does not exist is reported as Unknown, the same answer as for an empty one, and
    // not as an exception.
    EXPECT_EQ(DetectFileKind("\\absent.dat"), TImageKind::Unknown);
}

TEST_F(Load, JpegOnATwentyFourBitDisplay)
{
    std::string name = Put("photo.jpg", Jpeg(32, 16));
    std::unique_ptr<TBitmap> b = LoadPictureFile(name, true);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 32);
    EXPECT_EQ(b->Height(), 16);
    // Nothing here calls Simulate, so the test relies on the depth the fixture starts with, at
    // which a picture carries no palette.
    EXPECT_FALSE(b->Palette());
    // Both samples lie well inside the left and right parts, and the bounds of 230 and 25 leave
    // room for JPEG's lossy colours.
    TColor left = b->Pixel(4, 8), right = b->Pixel(28, 8);
    EXPECT_GT(GetRValue(left), 230);
    EXPECT_LT(GetBValue(left), 25);
    EXPECT_GT(GetBValue(right), 230);
    EXPECT_LT(GetRValue(right), 25);
}

bool InPalette(const TBitmap& b, const TPalette& p)
{
    // Each pixel is mapped to its nearest entry and back. Only a colour that is exactly in the
    // palette survives the round trip unchanged, so one merely close to an entry fails.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (p.Color(p.NearestIndex(b.Pixel(x, y))) != b.Pixel(x, y)) return false;
    return true;
}

// On an 8-bit display every picture, whatever its own colours, is drawn in
// the shared palette's and carries a copy of it.
TEST_F(Load, EightBitDisplayMapsOntoTheSharedPalette)
{
    Simulate(8);
    ASSERT_TRUE(SharedPalette());
    struct Case {
        const char* Name;
        Bytes Data;
    };
    // The last picture has a table of just two colours of its own, so the count of 256 checked
    // below shows that the table was replaced and not kept.
    const Case cases[] = {
        {"photo.jpg", Jpeg(32, 16)},
        {"grey.jpg", Jpeg(32, 16, true)},
        {"true.bmp", Bmp24({{RGB(10, 200, 30), RGB(250, 128, 3)}, {RGB(1, 2, 3), W}})},
        {"indexed.bmp", Bmp8({RGB(17, 99, 201), RGB(255, 255, 255)}, {{0, 1}, {1, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string name = Put(c.Name, c.Data);
        std::unique_ptr<TBitmap> b = LoadPictureFile(name, true);
        ASSERT_TRUE(b);
        EXPECT_TRUE(InPalette(*b, *SharedPalette()));
        ASSERT_TRUE(b->Palette());
        EXPECT_EQ(b->Palette()->Count(), 256);
        EXPECT_TRUE(
            std::equal(b->Palette()->Items().begin(), b->Palette()->Items().end(), SharedPalette()->Items().begin()));
        TMemoryStream stream(c.Data);
        TMaskKind kind = TMaskKind::None;
        std::unique_ptr<TBitmap> mask;
        std::unique_ptr<TBitmap> fromStream = LoadPictureStream(stream, kind, mask);
        ASSERT_TRUE(fromStream);
        EXPECT_TRUE(InPalette(*fromStream, *SharedPalette()));
    }
}

// Without conversion a picture keeps its file's colours; the mask of a
// TRANSP picture is made from those.
TEST_F(Load, MaskComesFromTheFilesColours)
{
    Simulate(8);
    // Two colours that the shared palette shows as one: only the corner's is transparent.
    std::string name = Put("two.bmp", Bmp24({{RGB(56, 56, 56), RGB(54, 54, 54)}, {RGB(54, 54, 54), RGB(56, 56, 56)}}));
    std::unique_ptr<TBitmap> plain = LoadPictureFile(name, false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Pixel(0, 0), RGB(56, 56, 56));
    TMaskKind kind = TMaskKind::Corner;
    std::unique_ptr<TBitmap> mask;
    std::unique_ptr<TBitmap> shown = LoadPictureWithMask(name, kind, mask);
    ASSERT_TRUE(shown && mask);
    EXPECT_EQ(kind, TMaskKind::Corner);
    // Equal colours here prove that both greys fell on one palette entry. A mask made after that
    // mapping could not tell them apart, yet the checks below want the 54s white and the 56 black.
    EXPECT_EQ(shown->Pixel(0, 0), shown->Pixel(1, 0));
    EXPECT_EQ(mask->Pixel(0, 1), clWhite);
    EXPECT_EQ(mask->Pixel(1, 0), clWhite);
    EXPECT_EQ(mask->Pixel(0, 0), clBlack);
}

// Streams: fewer than 20 bytes hold nothing; the stream is read from its start.
TEST_F(Load, StreamsAreReadFromTheirStart)
{
    Bytes bmp = Bmp24({{R, G, B}});
    ASSERT_GE(bmp.size(), 20u);
    TMemoryStream stream(bmp);
    // Starting at byte 7 would put the reader in the middle of the file header, so the load
    // succeeds only if it goes back to the start.
    stream.SetPosition(7);
    TMaskKind kind = TMaskKind::Corner;
    std::unique_ptr<TBitmap> mask;
    std::unique_ptr<TBitmap> b = LoadPictureStream(stream, kind, mask);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Pixel(2, 0), B);
    EXPECT_EQ(kind, TMaskKind::Corner);
    // One byte under the limit of 20. The kind is set to Corner again so that None afterwards must
    // come from the loader, and the mask variable is reused so that one from the first load may
    // not survive.
    TMemoryStream nineteen(Bytes(bmp.begin(), bmp.begin() + 19));
    kind = TMaskKind::Corner;
    EXPECT_FALSE(LoadPictureStream(nineteen, kind, mask));
    EXPECT_FALSE(mask);
    EXPECT_EQ(kind, TMaskKind::None);
}

// Every damaged or lying file gives no picture, from a file and from a
// stream, with or without a mask asked for.
TEST_F(Load, DamagedInputsGiveNoPicture)
{
    // Four 24-bit pixels fill a 12-byte row with no padding, so cutting 12 bytes off the end below
    // removes exactly one row.
    Bytes good = Bmp24({{R, G, B, W}, {W, B, G, R}});
    auto with = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    Bytes jpeg = Jpeg(16, 16);
    std::size_t sof = 0;
    // Finds the baseline frame marker, FF C0. Counted from it, the height is at +5 and +6, the
    // width at +7 and +8, both high byte first, and the component count at +9.
    while (sof + 1 < jpeg.size() && !(jpeg[sof] == 0xFF && jpeg[sof + 1] == 0xC0))
        ++sof;
    auto jpegWith = [&](auto change) {
        Bytes b = jpeg;
        change(b);
        return b;
    };
    Bytes table = Bmp8(std::vector<TColor>(256, R), {{0, 1}});
    struct Case {
        const char* What;
        Bytes Data;
    };
    // BMP fields are patched at their fixed offsets: 10 pixel data offset, 14 header size, 18
    // width, 22 height, 28 bits a pixel, 30 compression.
    const Case cases[] = {
        {"truncated BMP", Bytes(good.begin(), good.end() - 12)},
        {"BMP of only its headers", Bytes(good.begin(), good.begin() + 54)},
        {"width 10^9", with([](Bytes& b) { Set32(b, 18, 1000000000); })},
        {"height 10^9", with([](Bytes& b) { Set32(b, 22, 1000000000); })},
        {"negative width", with([](Bytes& b) { Set32(b, 18, std::uint32_t(-4)); })},
        {"zero height", with([](Bytes& b) { Set32(b, 22, 0); })},
        {"0 bits a pixel", with([](Bytes& b) { Set16(b, 28, 0); })},
        {"3 bits a pixel", with([](Bytes& b) { Set16(b, 28, 3); })},
        {"64 bits a pixel", with([](Bytes& b) { Set16(b, 28, 64); })},
        {"pixels offset past the end", with([](Bytes& b) { Set32(b, 10, 0x7FFFFFF0); })},
        {"header size past the end", with([](Bytes& b) { Set32(b, 14, 0x10000); })},
        {"colour table beyond the file", Bytes(table.begin(), table.begin() + 200)},
        {"RLE absolute run past the data",
         [] {
             Bytes b = Bmp8({R, G}, {{0, 0, 0, 0}});
             // Drops the single four-byte row and puts RLE data in its place: 0, 40 announces 40
             // literal pixels, but only two bytes follow.
             b.resize(b.size() - 4);
             for (std::uint8_t v : {0, 40, 1, 1})
                 b.push_back(v);
             // Compression 1 is 8-bit RLE; without it the new bytes would be read as plain pixels.
             Set32(b, 30, 1);
             return b;
         }()},
        {"JPEG start only", {0xFF, 0xD8}},
        {"JPEG header cut", Bytes(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(sof + 4))},
        {"JPEG data cut", Bytes(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(jpeg.size() * 2 / 3))},
        {"JPEG frame of width 0", jpegWith([&](Bytes& b) {
             b[sof + 7] = 0;
             b[sof + 8] = 0;
         })},
        {"JPEG of 65500 x 65500", jpegWith([&](Bytes& b) {
             // 0xFFDC is 65500, written to both height and width.
             b[sof + 5] = 0xFF;
             b[sof + 6] = 0xDC;
             b[sof + 7] = 0xFF;
             b[sof + 8] = 0xDC;
         })},
        {"JPEG broken marker", jpegWith([&](Bytes& b) { b[sof + 1] = 0x01; })},
        {"JPEG marker length past the end", jpegWith([&](Bytes& b) {
             // Bytes 4 and 5 are the length of the first segment after the start of image, here
             // made 65535.
             b[4] = 0xFF;
             b[5] = 0xFF;
         })},
        {"JPEG of 5 components", jpegWith([&](Bytes& b) { b[sof + 9] = 5; })},
        {"JPEG scan garbled", jpegWith([&](Bytes& b) {
             // The last two bytes, the end marker, are kept. A run of FF before a marker is only
             // fill, so the scan seems to end early.
             for (std::size_t i = b.size() - 60; i < b.size() - 2; ++i)
                 b[i] = 0xFF;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Every case goes under the same .bmp name, JPEGs included, since the kind comes from the
        // content.
        std::string name = Put("damaged.bmp", c.Data);
        // TJPEGImage by itself keeps the rows decoded before the damage, but these loaders refuse
        // such a picture altogether.
        EXPECT_FALSE(LoadPictureFile(name, true));
        for (TMaskKind asked : {TMaskKind::None, TMaskKind::Corner}) {
            TMaskKind kind = asked;
            std::unique_ptr<TBitmap> mask;
            EXPECT_FALSE(LoadPictureWithMask(name, kind, mask));
            EXPECT_FALSE(mask);
            TMemoryStream stream(c.Data);
            // Set again because the call above may have changed it.
            kind = asked;
            EXPECT_FALSE(LoadPictureStream(stream, kind, mask));
            EXPECT_FALSE(mask);
            EXPECT_EQ(kind, TMaskKind::None);
        }
        EXPECT_FALSE(Fetch(name).Graphic);
        // A failed fetch must leave no entry behind; the next case reuses the name and has to be
        // read afresh.
        EXPECT_EQ(ImageCache().Count(), 0);
    }
}

// A run longer than its row is cut at the row's end, as the platform reader does.
TEST_F(Load, RleRunPastTheRowIsCut)
{
    Bytes b = Bmp8({R, G}, {{0, 0}});
    // Replaces the padded row with 9, 1, a run of nine pixels of colour 1, and 0, 1, the end of
    // the bitmap. The row is two pixels wide, so two are kept and seven dropped.
    b.resize(b.size() - 4);
    for (std::uint8_t v : {9, 1, 0, 1})
        b.push_back(v);
    Set32(b, 30, 1);
    std::unique_ptr<TBitmap> shown = LoadPictureFile(Put("rle.bmp", b), true);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Width(), 2);
    EXPECT_EQ(shown->Pixel(1, 0), G);
}

// Gigabyte files that start like pictures are not read whole: nothing here
// may take more than a moment or much memory. Only the whole JPEG with
// zeros after it is a picture (its rows all decode).
TEST_F(Load, HugeSparseFilesAreNotReadWhole)
{
    Bytes jpeg = Jpeg(8, 8);
    Bytes png = PngSample{8, 8, SPNG_COLOR_TYPE_TRUECOLOR, 8, false, false}.Encode();
    struct Case {
        const char* Name;
        Bytes Head;
        bool Picture;
    };
    // Two cases expect a picture: the JPEG lacking only its end marker and the complete PNG. The
    // 33 bytes of header.png are the signature (8) and the whole IHDR chunk (25), with no pixel
    // data.
    const Case cases[] = {
        {"zeros.jpg", {}, false},
        {"start.jpg", {0xFF, 0xD8}, false},
        {"marker.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0}, false},
        {"header.jpg", Bytes(jpeg.begin(), jpeg.end() - 2), true},
        {"signature.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, false},
        {"header.png", Bytes(png.begin(), png.begin() + 33), false},
        {"whole.png", png, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string name = Put(c.Name, c.Head);
        // Growing the file fills it with zeros up to 1 GB, so every head is followed by zeros.
        std::filesystem::resize_file(Disc / c.Name, std::uintmax_t(1) << 30);
        EXPECT_EQ(bool(Fetch(name).Graphic), c.Picture);
        // Releasing and purging empties the cache of this picture, so the second fetch, with a
        // mask, has to load from the file again.
        ImageCache().Release(name);
        ImageCache().PurgeUnused();
        EXPECT_EQ(bool(Fetch(name, TMaskKind::Corner).Graphic), c.Picture);
        ImageCache().Release(name);
        ImageCache().PurgeUnused();
        // Removed within the loop so that the gigabyte files do not pile up where the file system
        // stores them in full.
        std::filesystem::remove(Disc / c.Name);
    }
}

}   // namespace
