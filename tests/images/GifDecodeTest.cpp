// Reading GIF data: the block structure, frames, colour tables, interlace,
// the LZW codes, transparency masks, and damaged or hostile files.
#include "GifWriter.h"
#include "PictureFixtures.h"

#include "images/VeskGif.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pictures;
using gifwriter::Bytes;
using gifwriter::RawCodes;
using gifwriter::TGifBuilder;

constexpr gifwriter::TRgb Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255};

// Image is empty when the loader refuses the data, so each test asserts it before looking inside.
// NotAnimated starts false, so a true value can only come from the loader.
struct TLoaded {
    std::unique_ptr<TGIFImage> Image;
    bool NotAnimated = false;
};

// Runs the full read, structure and pixels. The stream ends with this call while the picture lives
// on, so the tests look at the picture with its source already gone.
TLoaded Load(const Bytes& bytes)
{
    TMemoryStream stream(bytes);
    TLoaded loaded;
    loaded.Image = GifFromStream(stream, loaded.NotAnimated);
    return loaded;
}

// Runs the structure pass alone: the frames are counted, but no bitmap or surface is made. That
// lets a test check the count of very large frames without decoding them. Data that the pass
// refuses gives null, like an empty Image from Load.
std::unique_ptr<TGIFImage> Headers(const Bytes& bytes)
{
    TMemoryStream stream(bytes);
    auto image = std::make_unique<TGIFImage>();
    if (!image->LoadHeadersFromStream(stream)) return nullptr;
    return image;
}

// The colours of a bitmap's rows, top row first.
std::vector<std::vector<TColor>> Rows(const TBitmap& b)
{
    // One inner vector per row is made up front, so the loop can append by row number. A bitmap of
    // no height gives an empty list.
    std::vector<std::vector<TColor>> rows(std::size_t(b.Height()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            rows[std::size_t(y)].push_back(b.Pixel(x, y));
    return rows;
}

// Builds an animation of any length on a 2 x 1 screen. Frame i holds indexes i % 4 and (i + 1) %
// 4, so neighbouring frames differ: the first is red and green, the second green and blue, the
// fourth white and red. The fourth shows why both indexes need the remainder: the table has four
// colours.
Bytes TwoColourFrame(int frames)
{
    TGifBuilder gif;
    gif.Screen(2, 1, 2, {Red, Green, Blue, White});
    for (int i = 0; i < frames; ++i)
        gif.Control(1, 10).Frame(0, 0, 2, 1, {std::uint8_t(i % 4), std::uint8_t((i + 1) % 4)});
    return gif.Finish();
}

class GifDecode : public TPictureTest {};

TEST_F(GifDecode, PixelsTakeTheirColoursFromTheGlobalOrLocalTable)
{
    // The indexes 0 1 2 and 3 2 1 read the global table as red, green, blue over white, blue,
    // green. Every colour is used, and the two rows differ, so swapped rows or table entries would
    // show.
    Bytes bytes =
        TGifBuilder().Screen(3, 2, 2, {Red, Green, Blue, White}).Frame(0, 0, 3, 2, {0, 1, 2, 3, 2, 1}).Finish();
    TLoaded g = Load(bytes);
    ASSERT_TRUE(g.Image);
    // A single frame makes the picture a still one, which the loader reports through its flag and
    // the picture through IsAnimated.
    EXPECT_TRUE(g.NotAnimated);
    EXPECT_FALSE(g.Image->IsAnimated());
    ASSERT_EQ(g.Image->FrameCount(), 1);
    EXPECT_EQ(Rows(*g.Image->Frame(1).MakeBitmap()), (std::vector<std::vector<TColor>>{{R, G, B}, {W, B, G}}));
    // There is no control extension here, so no pixel is transparent and no mask is made. Callers
    // must take a null mask as fully opaque.
    EXPECT_EQ(g.Image->GetMask(), nullptr);
    ASSERT_NE(g.Image->GetBitmap(), nullptr);
    EXPECT_EQ(g.Image->GetBitmap()->Pixel(2, 1), G);

    // The global table is white throughout, so blue and red can only have come from the frame's
    // own table. Its two entries need one bit, which is what ColorBits must give.
    std::vector<std::uint8_t> px = {0, 1};
    Bytes local = TGifBuilder().Screen(2, 1, 1, {White, White}).Frame(0, 0, 2, 1, px, 2, false, 1, {Blue, Red}).Finish();
    TLoaded l = Load(local);
    ASSERT_TRUE(l.Image);
    EXPECT_EQ(Rows(*l.Image->Frame(1).MakeBitmap()), (std::vector<std::vector<TColor>>{{B, R}}));
    EXPECT_EQ(l.Image->ColorBits(), 1);
}

// Stream rows of an interlaced frame go to rows 0, 8, ... then 4, 12, ...,
// then 2, 6, ..., then the odd rows; a pass starting below the frame is
// passed over.
TEST_F(GifDecode, InterlacedRowsGoWhereTheirPassPutsThem)
{
    struct Case {
        int height;
        std::vector<int> rowOfStreamRow;
    };
    // With height 5 the first pass has row 0 alone, as 8 lies below the frame; the second gives
    // row 4, the third row 2, and the last rows 1 and 3. With height 3 the second pass would start
    // at row 4, so it takes no stream row at all.
    const Case cases[] = {
        {3, {0, 2, 1}},
        {5, {0, 4, 2, 1, 3}},
        {9, {0, 8, 4, 2, 6, 1, 3, 5, 7}},
        {1, {0}},
    };
    for (const Case& c : cases) {
        // The frame is one pixel wide and stream row r carries index r % 4, so a pixel's colour
        // tells which stream row reached it. At height 5, stream row 1 is green and must be found
        // in bitmap row 4.
        std::vector<std::uint8_t> px;
        for (int r = 0; r < c.height; ++r)
            px.push_back(std::uint8_t(r % 4));
        TGifBuilder gif;
        gif.Screen(1, c.height, 2, {Red, Green, Blue, White}).Frame(0, 0, 1, c.height, px, 2, true);
        TLoaded g = Load(gif.Finish());
        ASSERT_TRUE(g.Image) << c.height;
        const TColor colours[] = {R, G, B, W};
        for (int r = 0; r < c.height; ++r)
            EXPECT_EQ(g.Image->Frame(1).MakeBitmap()->Pixel(0, c.rowOfStreamRow[std::size_t(r)]), colours[r % 4])
                << "height " << c.height << ", stream row " << r;
    }
}

TEST_F(GifDecode, LoopCountComesFromTheNetscapeBlock)
{
    struct Case {
        int loop;   // negative: no block
        int expected;
    };
    // A file without the block plays once, while a stored 0 must stay 0, since it means endless
    // play and not a missing count. 65535 is the largest value the block's two bytes can hold and
    // must not turn negative.
    for (Case c : {Case{-1, 1}, Case{0, 0}, Case{3, 3}, Case{65535, 65535}}) {
        TGifBuilder gif;
        gif.Screen(2, 1, 2, {Red, Green});
        if (c.loop >= 0) gif.Loop(c.loop);
        // The comment extension stands between the loop block and the first frame, so the reader
        // has to step over it without losing the count or a frame.
        gif.Comment("made by hand").Control(0, 5).Frame(0, 0, 2, 1, {0, 1}).Control(0, 5).Frame(0, 0, 2, 1, {1, 0});
        TLoaded g = Load(gif.Finish());
        ASSERT_TRUE(g.Image) << c.loop;
        EXPECT_EQ(g.Image->LoopCount(), c.expected) << c.loop;
        EXPECT_EQ(g.Image->FrameCount(), 2) << c.loop;
        EXPECT_FALSE(g.NotAnimated);
    }
}

TEST_F(GifDecode, ControlExtensionGivesDelayDisposalAndTransparencyToTheNextFrameOnly)
{
    // Disposal fields 0 to 7: 0, 1 and 3 as they are, every other value restores the background.
    using enum TDisposal;
    const TDisposal expected[] = {Unspecified,       Leave,
                                  RestoreBackground, RestorePrevious,
                                  RestoreBackground, RestoreBackground,
                                  RestoreBackground, RestoreBackground};
    // The disposal field has three bits, so these eight rounds cover every value a file can hold.
    for (int field = 0; field < 8; ++field) {
        // Only the first frame has a control extension in front of it. The second is written
        // without one so that any value carried over from the first would show.
        Bytes bytes = TGifBuilder()
                          .Screen(2, 1, 2, {Red, Green})
                          .Control(field, 7, 1)
                          .Frame(0, 0, 2, 1, {0, 1})
                          .Frame(0, 0, 2, 1, {1, 0})
                          .Finish();
        TLoaded g = Load(bytes);
        ASSERT_TRUE(g.Image);
        const TFrame& first = g.Image->Frame(1);
        EXPECT_EQ(first.Disposal, expected[field]) << field;
        // The file counts delays in hundredths of a second and the frame keeps milliseconds, so 7
        // becomes 70.
        EXPECT_EQ(first.Delay, 70);
        EXPECT_TRUE(first.Transparent);
        EXPECT_EQ(first.TransparentIndex, 1);
        // With no extension of its own, the second frame must fall back to the defaults: no stated
        // disposal, no delay and no transparent index.
        const TFrame& second = g.Image->Frame(2);
        EXPECT_EQ(second.Disposal, Unspecified);
        EXPECT_EQ(second.Delay, 0);
        EXPECT_FALSE(second.Transparent);
    }
}

TEST_F(GifDecode, TransparentPixelsAreBlackInTheBitmapAndWhiteInTheMask)
{
    // Index 1 is the transparent one. Its table colour, green, must not reach the bitmap: the
    // pixel is black there and white in the mask, while the opaque red and blue pixels are black
    // in the mask.
    Bytes bytes =
        TGifBuilder().Screen(3, 1, 2, {Red, Green, Blue}).Control(0, 0, 1).Frame(0, 0, 3, 1, {0, 1, 2}).Finish();
    TLoaded g = Load(bytes);
    ASSERT_TRUE(g.Image);
    EXPECT_TRUE(g.Image->AnyTransparent());
    EXPECT_EQ(Rows(*g.Image->GetBitmap()), (std::vector<std::vector<TColor>>{{R, clBlack, B}}));
    ASSERT_NE(g.Image->GetMask(), nullptr);
    EXPECT_EQ(Rows(*g.Image->GetMask()), (std::vector<std::vector<TColor>>{{clBlack, clWhite, clBlack}}));
    EXPECT_TRUE(g.Image->GetMask()->Monochrome());
}

// Where reading ends, and what the frames before it make.
TEST_F(GifDecode, ReadingEndsAtTheTrailerAndAtAnyUnknownBlock)
{
    // Puts n frames before the tail and one more after it. A count of n therefore means that
    // reading ended at the tail, and n + 1 that the tail was passed over and reading went on.
    auto frames = [](int n, const Bytes& tail) {
        TGifBuilder gif;
        gif.Screen(2, 1, 2, {Red, Green});
        for (int i = 0; i < n; ++i)
            gif.Frame(0, 0, 2, 1, {0, 1});
        gif.Raw(tail);
        gif.Frame(0, 0, 2, 1, {1, 1});
        return gif.Finish();
    };
    struct Case {
        const char* what;
        Bytes bytes;
        int frames;
    };
    // An unknown extension ends the reading even though its sub-blocks are well formed. Plain text
    // and application extensions are skipped to their closing zero byte, so the frame behind them
    // counts: one before and one after make 2.
    const Case cases[] = {
        {"trailer", frames(2, {0x3B}), 2},
        {"unknown block", frames(2, {0x99}), 2},
        {"unknown extension", frames(1, {0x21, 0x42, 1, 0, 0}), 1},
        {"plain text skipped", frames(1, {0x21, 0x01, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c', 0}), 2},
        {"other application skipped",
         frames(1, {0x21, 0xFF, 11, 'A', 'N', 'I', 'M', 'E', 'X', 'T', 'S', '1', '.', '0', 2, 0, 0, 0}), 2},
    };
    for (const Case& c : cases) {
        TLoaded g = Load(c.bytes);
        ASSERT_TRUE(g.Image) << c.what;
        EXPECT_EQ(g.Image->FrameCount(), c.frames) << c.what;
    }
    // Data that does not begin with the GIF signature gives no picture at all, unlike a file that
    // breaks off after good frames.
    TLoaded none = Load({'B', 'M', 0, 0});
    EXPECT_FALSE(none.Image);
}

TEST_F(GifDecode, StrayZeroBytesAfterAFrameOnlyTheStructurePassSkips)
{
    // The two zero bytes stand where the next block should begin. The structure pass steps over
    // them and finds both frames; the pixel pass ends there and keeps one. The animated flag
    // follows the first count, so a picture can be reported as animated and yet hold a single
    // frame.
    Bytes bytes = TGifBuilder()
                      .Screen(2, 1, 2, {Red, Green})
                      .Frame(0, 0, 2, 1, {0, 1})
                      .Raw({0, 0})
                      .Frame(0, 0, 2, 1, {1, 0})
                      .Finish();
    std::unique_ptr<TGIFImage> headers = Headers(bytes);
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->FrameCount(), 2);
    EXPECT_EQ(headers->GetBitmap(), nullptr);
    EXPECT_EQ(headers->ImageSurface(), nullptr);
    TLoaded g = Load(bytes);
    ASSERT_TRUE(g.Image);
    EXPECT_FALSE(g.NotAnimated);   // counted as animated
    EXPECT_EQ(g.Image->FrameCount(), 1);
}

TEST_F(GifDecode, ThePictureCoversEveryFrame)
{
    // The second frame starts at (3, 1) and is 2 wide and 4 high, so it reaches 3 + 2 = 5 across
    // and 1 + 4 = 5 down. The picture grows from the 2 x 2 screen to 5 x 5, and the surface must
    // have that size for the frame to fit.
    Bytes bytes = TGifBuilder()
                      .Screen(2, 2, 2, {Red, Green})
                      .Frame(0, 0, 2, 2, {0, 0, 0, 0})
                      .Frame(3, 1, 2, 4, {1, 1, 1, 1, 1, 1, 1, 1})
                      .Finish();
    TLoaded g = Load(bytes);
    ASSERT_TRUE(g.Image);
    EXPECT_EQ(g.Image->Width(), 5);
    EXPECT_EQ(g.Image->Height(), 5);
    ASSERT_NE(g.Image->ImageSurface(), nullptr);
    EXPECT_EQ(g.Image->ImageSurface()->Width(), 5);
}

// Code streams as the decoder must read them, and broken ones it must
// survive: the first pixels of a 4-pixel frame of a 4-colour table (clear
// 4, end 5, codes of 3 bits), or of other code sizes.
TEST_F(GifDecode, CodeStreamsDecodeAsTheFormatSays)
{
    struct Case {
        const char* what;
        int minSize;
        Bytes codes;
        std::vector<TColor> pixels;   // of the 4-pixel row
    };
    const TColor K = clBlack;
    // In the first case codes 2 and 3 each add an entry, 6 and 7, which uses up the 3-bit codes;
    // the 0 after them is therefore written with 4 bits. In the second case 6 is the next free
    // entry, so it stands for the previous string 1 plus its own first pixel: 1 1, making three
    // greens.
    const Case cases[] = {
        {"leading clear codes skipped",
         2,
         RawCodes({{4, 3}, {4, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 4}, {5, 4}}),
         {G, B, W, K}},
        {"a code one past the table: previous string and its first pixel",
         2,
         RawCodes({{4, 3}, {1, 3}, {6, 3}, {5, 3}}),
         {G, G, G, K}},
        {"a code far past the table: the same", 2, RawCodes({{4, 3}, {2, 3}, {7, 3}, {5, 3}}), {B, B, B, K}},
        {"data ends before the end code: the pixels so far", 2, RawCodes({{4, 3}, {3, 3}, {1, 3}}), {W, G, K, K}},
        {"end code first: nothing", 2, RawCodes({{5, 3}, {1, 3}}), {K, K, K, K}},
        {"a later clear restarts the table",
         2,
         RawCodes({{4, 3}, {1, 3}, {4, 3}, {2, 3}, {6, 3}, {5, 3}}),
         {G, B, B, B}},
        {"after a clear any code is taken as a pixel (7 lies past this table: black)",
         2,
         RawCodes({{4, 3}, {1, 3}, {4, 3}, {7, 3}, {2, 3}}),
         {G, K, B, K}},
        {"code size 0: a 1-bit start that grows", 0, RawCodes({{1, 1}, {0, 1}, {0, 1}, {3, 2}, {2, 3}}), {K, K, K, K}},
        {"code size 1", 1, RawCodes({{2, 2}, {1, 2}, {0, 2}, {3, 3}}), {G, K, K, K}},
        {"code size 12 and more decodes nothing", 12, RawCodes({{4096, 13}, {1, 13}, {1, 13}}), {K, K, K, K}},
        {"code size 255", 255, RawCodes({{1, 8}}), {K, K, K, K}},
    };
    for (const Case& c : cases) {
        // Table entry 0 is black, and pixels the codes never reach have index 0. A black pixel in
        // the expected rows is thus either a decoded 0 or one that was not reached.
        Bytes bytes = TGifBuilder()
                          .Screen(4, 1, 2, {{0, 0, 0}, Green, Blue, White})
                          .FrameCodes(0, 0, 4, 1, c.minSize, c.codes)
                          .Finish();
        TLoaded g = Load(bytes);
        ASSERT_TRUE(g.Image) << c.what;
        EXPECT_EQ(Rows(*g.Image->Frame(1).MakeBitmap())[0], c.pixels) << c.what;
    }
}

// The first code after a clear is a pixel even where it is no root code:
// with minimum code size 2, clear, 6, 1, end gives indexes 6 and 1; the
// string 6 then stands for itself in the entry made after it.
TEST_F(GifDecode, TheFirstCodeAfterAClearIsAPixel)
{
    // Eight colours, although codes of minimum size 2 have only the roots 0 to 3. Index 6 thus has
    // a colour of its own, red, and a decoder that refused 6 or replaced it would be seen.
    const gifwriter::TRgb colours[] = {{0, 0, 0}, Green, Blue, White, {1, 1, 1}, {2, 2, 2}, Red, {3, 3, 3}};
    struct Case {
        const char* What;
        Bytes Codes;
        std::vector<TColor> Pixels;
    };
    // In the second case reading 1 after 6 makes entry 6 from the string 6 1. The next code 6 then
    // means that entry and gives 6 and 1 again; the row has room for the 6 only, hence red, green,
    // red.
    const Case cases[] = {
        {"clear, 6, 1, end", RawCodes({{4, 3}, {6, 3}, {1, 3}, {5, 3}}), {R, G, clBlack}},
        {"clear, 6, then the entry 6 1", RawCodes({{4, 3}, {6, 3}, {1, 3}, {6, 3}}), {R, G, R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Bytes bytes = TGifBuilder().Screen(3, 1, 3, colours).FrameCodes(0, 0, 3, 1, 2, c.Codes).Finish();
        TLoaded g = Load(bytes);
        ASSERT_TRUE(g.Image);
        EXPECT_EQ(Rows(*g.Image->Frame(1).MakeBitmap())[0], c.Pixels);
    }
}

// A local colour table cut short by the end of the file: the frame stays,
// with the colours that are there.
TEST_F(GifDecode, AFrameWhoseLocalTableIsCutShortIsKept)
{
    Bytes whole = TGifBuilder()
                      .Screen(2, 1, 1, {Red, Blue})
                      .Descriptor(0, 0, 2, 1, false, 2, {Green, White, Blue, Red})
                      .Unfinished();
    Bytes cut(whole.begin(), whole.end() - 7);   // two of the four colours and one byte
    // The cut removes 7 of the table's 12 bytes, which leaves green whole and white incomplete. No
    // codes follow, so both pixels have index 0 and show the local green, not the global red.
    TLoaded g = Load(cut);
    ASSERT_TRUE(g.Image);
    ASSERT_EQ(g.Image->FrameCount(), 1);
    EXPECT_EQ(Rows(*g.Image->Frame(1).MakeBitmap())[0], (std::vector<TColor>{G, G}));
}

// A long stream fills the table (4096 entries, 12-bit codes) and clears it
// again; every pixel comes back.
TEST_F(GifDecode, LargeFramesComeBackWhole)
{
    const int w = 300, h = 200;
    std::vector<std::uint8_t> px(std::size_t(w * h));
    // A fixed seed gives the same pixels on every run. The index is taken from the top four bits,
    // because the low bits of such a generator repeat after a few steps and would make a far too
    // regular picture.
    unsigned seed = 7;
    for (std::uint8_t& p : px) {
        seed = seed * 1103515245 + 12345;
        p = std::uint8_t(seed >> 28 & 15);
    }
    // Each entry has its own red value, from 0 to 240 in steps of 16, so no two indexes share a
    // colour and a wrong index cannot pass unnoticed.
    std::vector<gifwriter::TRgb> table;
    for (int i = 0; i < 16; ++i)
        table.push_back({std::uint8_t(i * 16), std::uint8_t(255 - i * 16), std::uint8_t(i * 5)});
    TGifBuilder gif;
    gif.Screen(w, h, 0).Descriptor(0, 0, w, h, false, 4, {}).Raw({});
    Bytes bytes = gif.Unfinished();
    // The local table's entries, then the codes.
    bytes.resize(bytes.size() - 48);
    for (const auto& c : table)
        bytes.insert(bytes.end(), {c.R, c.G, c.B});
    bytes.push_back(4);
    TGifBuilder rest;
    rest.SubBlocks(gifwriter::LzwEncode(px, 4));
    Bytes tail = rest.Finish();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    TLoaded g = Load(bytes);
    ASSERT_TRUE(g.Image);
    std::unique_ptr<TBitmap> bOwner = g.Image->Frame(1).MakeBitmap();
    const TBitmap& b = *bOwner;
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto& c = table[px[std::size_t(y * w + x)]];
            wrong += b.Pixel(x, y) != RGB(c.R, c.G, c.B);
        }
    EXPECT_EQ(wrong, 0);

    // Cut in the middle of the frame: the pixels read are kept, and every
    // pixel after them has index 0.
    Bytes cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
    TLoaded half = Load(cut);
    ASSERT_TRUE(half.Image);
    std::unique_ptr<TBitmap> keptOwner = half.Image->Frame(1).MakeBitmap();
    const TBitmap& kept = *keptOwner;
    auto colour = [&](int index) {
        return RGB(table[std::size_t(index)].R, table[std::size_t(index)].G, table[std::size_t(index)].B);
    };
    auto at = [&](int i) { return kept.Pixel(i % w, i / w); };
    int i = 0;
    // Finds the first pixel that differs from the source. A lost pixel whose source index is 0
    // still matches, so i may stop slightly past the last decoded one; the check after it holds
    // all the same, since everything from there on must be colour 0.
    while (i < w * h && at(i) == colour(px[std::size_t(i)]))
        ++i;
    EXPECT_GT(i, w * h / 4);
    EXPECT_LT(i, w * h);
    int unreached = 0;
    for (; i < w * h; ++i)
        unreached += at(i) != colour(0);
    EXPECT_EQ(unreached, 0);
}

TEST_F(GifDecode, HostileSizesAndCountsStayBounded)
{
    // A 65535 x 65535 screen with one 1 x 1 frame: beyond the bound, no picture.
    TLoaded huge = Load(TGifBuilder().Screen(65535, 65535, 1, {Red, Green}).Frame(0, 0, 1, 1, {1}).Finish());
    EXPECT_FALSE(huge.Image);
    // A frame placed far out widens the picture the same way.
    TLoaded far = Load(TGifBuilder().Screen(1, 1, 1, {Red, Green}).Frame(60000, 60000, 1, 1, {1}).Finish());
    EXPECT_FALSE(far.Image);

    // Long animations keep every frame, up to MaxFrames.
    TLoaded many = Load(TwoColourFrame(380));
    ASSERT_TRUE(many.Image);
    EXPECT_EQ(many.Image->FrameCount(), 380);
    // Frames beyond the limit are dropped and the picture is still given, so the count stops at
    // MaxFrames instead of the load failing.
    TLoaded tooMany = Load(TwoColourFrame(TGIFImage::MaxFrames + 4));
    ASSERT_TRUE(tooMany.Image);
    EXPECT_EQ(tooMany.Image->FrameCount(), TGIFImage::MaxFrames);

    // Large frames share one allowance of pixels: those past it are left out.
    TGifBuilder big;
    big.Screen(4000, 4000, 1, {Red, Green});
    // Each frame claims 16 million pixels but carries codes for just one, so a tiny file asks for
    // 320 million. Only the structure pass is run: the allowance has to take effect before any
    // pixels are decoded.
    for (int i = 0; i < 20; ++i)
        big.FrameCodes(0, 0, 4000, 4000, 2, RawCodes({{4, 3}, {1, 3}, {5, 3}}));
    std::unique_ptr<TGIFImage> headers = Headers(big.Finish());
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->FrameCount(), int(TGIFImage::MaxFramePixels / (4000 * 4000)));

    // Zero-sized frames write nothing; a picture of no pixels at all is none.
    TLoaded zero = Load(TGifBuilder()
                            .Screen(2, 1, 1, {Red, Green})
                            .FrameCodes(0, 0, 0, 5, 2, RawCodes({{4, 3}, {1, 3}, {1, 3}}))
                            .Frame(0, 0, 2, 1, {1, 0})
                            .Finish());
    ASSERT_TRUE(zero.Image);
    // The 0 x 5 frame still counts, so the numbers of the frames after it do not shift; it merely
    // gives an empty bitmap.
    EXPECT_EQ(zero.Image->FrameCount(), 2);
    EXPECT_TRUE(zero.Image->Frame(1).MakeBitmap()->Empty());
    EXPECT_EQ(zero.Image->GetBitmap(), nullptr);   // frame 1 has nothing to show
    TLoaded nothing = Load(TGifBuilder().Screen(0, 0, 1, {Red, Green}).Finish());
    EXPECT_FALSE(nothing.Image);
}

TEST_F(GifDecode, OnAnEightBitDisplayColoursComeFromTheSharedPalette)
{
    Simulate(8);
    ASSERT_NE(SharedPalette(), nullptr);
    TLoaded g = Load(TGifBuilder().Screen(2, 1, 1, {{50, 60, 50}, {250, 10, 10}}).Frame(0, 0, 2, 1, {0, 1}).Finish());
    ASSERT_TRUE(g.Image);
    std::unique_ptr<TBitmap> bOwner = g.Image->Frame(1).MakeBitmap();
    const TBitmap& b = *bOwner;
    // The expected colours are asked of the palette itself, so the test does not depend on which
    // entries it holds.
    EXPECT_EQ(b.Pixel(0, 0), SharedPalette()->NearestColor(RGB(50, 60, 50)));
    EXPECT_EQ(b.Pixel(1, 0), SharedPalette()->NearestColor(RGB(250, 10, 10)));
}

// The picture unit: still GIFs become bitmaps with their mask, animated ones
// stay GIF images; a damaged one gives no picture.
TEST_F(GifDecode, FetchedGifsAreStillBitmapsOrAnimatedImages)
{
    // Index 0 is marked transparent, so the first pixel must be white in the mask that comes with
    // the bitmap.
    std::string still = Put(
        "still.gif", TGifBuilder().Screen(2, 1, 2, {Red, Green}).Control(0, 0, 0).Frame(0, 0, 2, 1, {0, 1}).Finish());
    std::string moving = Put("moving.gif", TwoColourFrame(2));
    // The signature alone, with no screen size behind it, is too short to make a picture.
    std::string broken = Put("broken.gif", {'G', 'I', 'F', '8', '9', 'a'});
    Fetched s = Fetch(still);
    ASSERT_TRUE(s.Graphic.Bitmap);
    EXPECT_EQ(s.Kind, TMaskKind::GifColour);
    ASSERT_TRUE(s.Outcome.Mask);
    EXPECT_EQ(s.Outcome.Mask->Pixel(0, 0), clWhite);
    Fetched m = Fetch(moving);
    ASSERT_TRUE(m.Graphic.Gif);
    EXPECT_EQ(m.Graphic.Gif->FrameCount(), 2);
    // A fetched animation arrives stopped and hidden; whoever shows it has to turn on both.
    EXPECT_FALSE(m.Graphic.Gif->Animate());
    EXPECT_FALSE(m.Graphic.Gif->Visible());
    Fetched b = Fetch(broken);
    EXPECT_FALSE(b.Graphic);
}

}   // namespace
