// GIF composition and animation: disposal methods on the surfaces, the
// timer steps with delays and loop counts, copies, and drawing onto a page
// over its colour or tiles.
#include "GifWriter.h"
#include "PictureFixtures.h"

#include "images/VeskGif.h"

#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace pictures;
using gifwriter::Bytes;
using gifwriter::TGifBuilder;

constexpr gifwriter::TRgb Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255};
constexpr TColor K = clBlack;

std::unique_ptr<TGIFImage> Load(const Bytes& bytes)
{
    TMemoryStream stream(bytes);
    bool notAnimated = false;
    return GifFromStream(stream, notAnimated);
}

std::vector<TColor> Row(const TBitmap& b, int y = 0)
{
    std::vector<TColor> row;
    for (int x = 0; x < b.Width(); ++x)
        row.push_back(b.Pixel(x, y));
    return row;
}

// As a document layout starts an animation.
void Start(TGIFImage& image)
{
    image.SetCurrentFrame(1);
    image.SetAnimate(false);
    image.SetAnimate(true);
}

// Ticks of the 50 ms timer on a clock the test moves.
class GifAnimation : public TPictureTest {
protected:
    void SetUp() override
    {
        TPictureTest::SetUp();
        SetSimulatedTime(true, Now);
    }
    void TearDown() override
    {
        SetSimulatedTime(false);
        TPictureTest::TearDown();
    }
    void Tick(TGIFImage& image)
    {
        Now += 50;
        SetSimulatedTime(true, Now);
        image.Tick(nullptr);
    }
    // The frames shown after each timer event, until the animation stops
    // or 30 events have passed.
    std::vector<int> Played(TGIFImage& image)
    {
        std::vector<int> frames;
        for (int i = 0; i < 30 && image.Animate(); ++i) {
            Tick(image);
            frames.push_back(image.CurrentFrame());
        }
        return frames;
    }
    std::uint32_t Now = 1000;
};

// Three frames on a 3 x 1 screen: frame 1 covers it (red, with white as the
// transparent colour when transparent), frame 2 puts green at x 1 with the
// disposal under test, frame 3 blue at x 2. What shows at frame 3, and after
// the step back to frame 1.
TEST_F(GifAnimation, EachDisposalMethodLeavesWhatItSays)
{
    struct Case {
        bool transparent;
        int disposal;
        std::vector<TColor> image;   // composition at frame 3
        std::vector<TColor> mask;    // empty: no mask surface
    };
    const Case cases[] = {
        {false, 0, {R, G, B}, {}},
        {false, 1, {R, G, B}, {}},
        {false, 2, {R, K, B}, {}},   // an opaque picture turns black there
        {false, 3, {R, R, B}, {}},
        {true, 1, {K, G, B}, {clWhite, K, K}},
        {true, 2, {K, K, B}, {clWhite, clWhite, K}},   // the page shows through
        {true, 3, {K, K, B}, {clWhite, clWhite, K}},   // back to frame 1's transparent pixel
    };
    for (const Case& c : cases) {
        TGifBuilder gif;
        gif.Screen(3, 1, 2, {Red, Green, Blue, White});
        if (c.transparent)
            gif.Control(1, 0, 3).Frame(0, 0, 3, 1, {3, 3, 0});
        else
            gif.Control(1, 0).Frame(0, 0, 3, 1, {0, 0, 0});
        gif.Control(c.disposal, 0).Frame(1, 0, 1, 1, {1});
        gif.Control(1, 0).Frame(2, 0, 1, 1, {2});
        std::unique_ptr<TGIFImage> image = Load(gif.Finish());
        ASSERT_TRUE(image);
        image->SetCurrentFrame(2);
        image->SetCurrentFrame(3);
        EXPECT_EQ(Row(*image->ImageSurface()), c.image) << c.transparent << " " << c.disposal;
        if (c.mask.empty())
            EXPECT_EQ(image->MaskSurface(), nullptr);
        else
            EXPECT_EQ(Row(*image->MaskSurface()), c.mask) << c.transparent << " " << c.disposal;
    }
}

// Frames that restore the previous picture undo only themselves, frame
// after frame; an opaque frame over a transparent one blackens the mask.
TEST_F(GifAnimation, RestoringThePreviousPictureOverSeveralFrames)
{
    Bytes bytes = TGifBuilder()
                      .Screen(2, 1, 2, {Red, Green, Blue, White})
                      .Control(1, 0, 3)
                      .Frame(0, 0, 2, 1, {0, 3})
                      .Control(3, 0)
                      .Frame(1, 0, 1, 1, {1})
                      .Control(3, 0)
                      .Frame(0, 0, 1, 1, {2})
                      .Finish();
    std::unique_ptr<TGIFImage> image = Load(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(Row(*image->ImageSurface()), (std::vector<TColor>{R, K}));
    image->SetCurrentFrame(2);
    EXPECT_EQ(Row(*image->ImageSurface()), (std::vector<TColor>{R, G}));
    EXPECT_EQ(Row(*image->MaskSurface()), (std::vector<TColor>{K, K}));
    image->SetCurrentFrame(3);
    EXPECT_EQ(Row(*image->ImageSurface()), (std::vector<TColor>{B, K}));
    EXPECT_EQ(Row(*image->MaskSurface()), (std::vector<TColor>{K, clWhite}));
    image->SetCurrentFrame(4);   // past the last: frame 1 again, over what frame 3 restored
    EXPECT_EQ(image->CurrentFrame(), 1);
    EXPECT_EQ(Row(*image->ImageSurface()), (std::vector<TColor>{R, K}));
}

using GifTiming = GifAnimation;

TEST_F(GifTiming, TheLoopCountIsHonoured)
{
    struct Case {
        int loop;   // negative: no loop block
        std::vector<int> frames;
    };
    const Case cases[] = {
        // The first due event after the load only clears SkipFirstTick.
        {-1, {1, 2, 3, 3}},
        {1, {1, 2, 3, 3}},
        {2, {1, 2, 3, 1, 2, 3, 3}},
        {3, {1, 2, 3, 1, 2, 3, 1, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        TGifBuilder gif;
        gif.Screen(1, 1, 2, {Red, Green, Blue});
        if (c.loop >= 0) gif.Loop(c.loop);
        for (std::uint8_t i = 0; i < 3; ++i)
            gif.Control(1, 0).Frame(0, 0, 1, 1, {i});
        std::unique_ptr<TGIFImage> image = Load(gif.Finish());
        ASSERT_TRUE(image);
        Start(*image);
        EXPECT_EQ(Played(*image), c.frames) << c.loop;
        EXPECT_EQ(Row(*image->ImageSurface()), std::vector<TColor>{B}) << "the last frame stays";
    }
    // Loop count 0 plays without end.
    std::unique_ptr<TGIFImage> endless = Load(
        TGifBuilder().Screen(1, 1, 1, {Red, Green}).Loop(0).Frame(0, 0, 1, 1, {0}).Frame(0, 0, 1, 1, {1}).Finish());
    Start(*endless);
    EXPECT_EQ(Played(*endless).size(), 30u);
    EXPECT_TRUE(endless->Animate());
}

TEST_F(GifTiming, EachFrameStaysForItsDelay)
{
    struct Case {
        std::vector<int> delays;   // hundredths of a second
        std::vector<int> frames;
    };
    // The frames after each 50 ms event that follows the first due one,
    // which only clears SkipFirstTick.
    const Case cases[] = {
        {{0, 0}, {2, 1, 2, 1, 2, 1}},     // delay 0: one timer period
        {{10, 10}, {1, 2, 2, 1, 1, 2}},   // 100 ms: every second event
        {{3, 15}, {2, 2, 2, 1, 2, 2}},    // 30 ms: the next event; 150 ms: every third
    };
    for (const Case& c : cases) {
        TGifBuilder gif;
        gif.Screen(1, 1, 1, {Red, Green}).Loop(0);
        for (std::size_t i = 0; i < c.delays.size(); ++i)
            gif.Control(1, c.delays[i]).Frame(0, 0, 1, 1, {std::uint8_t(i)});
        std::unique_ptr<TGIFImage> image = Load(gif.Finish());
        ASSERT_TRUE(image);
        Start(*image);
        while (image->SkipFirstTick())
            Tick(*image);
        std::vector<int> frames;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            Tick(*image);
            frames.push_back(image->CurrentFrame());
        }
        EXPECT_EQ(frames, c.frames) << c.delays[0] << "/" << c.delays[1];
    }
}

TEST_F(GifTiming, ACopyAnimatesOnItsOwnFromItsFirstDueEvent)
{
    std::unique_ptr<TGIFImage> image = Load(
        TGifBuilder().Screen(1, 1, 1, {Red, Green}).Loop(0).Frame(0, 0, 1, 1, {0}).Frame(0, 0, 1, 1, {1}).Finish());
    ASSERT_TRUE(image);
    std::unique_ptr<TGIFImage> copy = image->CreateCopy();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->OwnedCopy);
    EXPECT_FALSE(copy->SkipFirstTick());
    Start(*image);
    Start(*copy);
    Tick(*image);
    Tick(*copy);
    EXPECT_EQ(image->CurrentFrame(), 1);
    EXPECT_EQ(copy->CurrentFrame(), 2);
    EXPECT_EQ(Row(*copy->ImageSurface()), std::vector<TColor>{G});
    EXPECT_EQ(Row(*image->ImageSurface()), std::vector<TColor>{R});
}

// Drawing onto a page canvas of 20 x 20: the picture at (5, 6), drawn at
// its own size or stretched, over a colour or the page's tiles.
class GifDraw : public TPictureTest {
protected:
    TBitmap Page{20, 20};
    // A 4 x 3 tile of distinct colours.
    TBitmap Tile{4, 3};
    void SetUp() override
    {
        TPictureTest::SetUp();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                Tile.SetPixel(x, y, RGB(10 + 40 * x, 10 + 60 * y, 99));
    }
    // The page's own tiling: anchored to the document, scrolled by scrollY.
    TColor TileAt(int x, int y, int scrollY) const { return Tile.Pixel(x % 4, (y + scrollY) % 3); }
};

TEST_F(GifDraw, TransparentPicturesShowThePageAlignedWithItsTiles)
{
    // Frame 1: left column transparent, right column red; frame 2 restores
    // the background under it and frame 3 leaves itself in place: at frame 3
    // only its own pixel and frame 1's red show.
    Bytes bytes = TGifBuilder()
                      .Screen(2, 2, 2, {Red, Green, Blue, White})
                      .Control(1, 0, 3)
                      .Frame(0, 0, 2, 2, {3, 0, 3, 0})
                      .Control(2, 0)
                      .Frame(0, 0, 1, 2, {1, 1})
                      .Control(1, 0, 3)
                      .Frame(0, 1, 1, 1, {2})
                      .Finish();
    struct Case {
        int frame;
        int width, height;   // drawn size
        int scrollY;
        bool tiled;
    };
    const Case cases[] = {
        {1, 2, 2, 0, true}, {1, 2, 2, 5, true},  {2, 2, 2, 4, true},  {3, 2, 2, 2, true},
        {1, 6, 8, 1, true}, {3, 6, 8, 0, false}, {2, 4, 4, 0, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TGIFImage> image = Load(bytes);
        ASSERT_TRUE(image);
        image->SetVisible(true);
        for (int f = 2; f <= c.frame; ++f)
            image->SetCurrentFrame(f);
        TGifBackdrop backdrop;
        backdrop.ScrollY = c.scrollY;
        if (c.tiled)
            backdrop.Tile = &Tile;
        else
            backdrop.Color = RGB(1, 2, 3);
        // The page as painted first (with a text colour the mask must not take).
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                Page.SetPixel(x, y, c.tiled ? TileAt(x, y, c.scrollY) : RGB(1, 2, 3));
        Page.Canvas().SetTextColor(RGB(200, 0, 0));
        image->Draw(Page.Canvas(), backdrop, c.height, c.width, 6, 5);
        EXPECT_EQ(image->LastX, 5);
        EXPECT_EQ(image->LastY, 6);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                int gx = x * 2 / c.width, gy = y * 2 / c.height;
                TColor page = c.tiled ? TileAt(5 + x, 6 + y, c.scrollY) : RGB(1, 2, 3);
                TColor want = gx == 1 ? R : page;
                if (c.frame == 2 && gx == 0) want = G;
                if (c.frame == 3 && gx == 0 && gy == 1) want = B;
                wrong += Page.Pixel(5 + x, 6 + y) != want;
            }
        EXPECT_EQ(wrong, 0) << "frame " << c.frame << " at " << c.width << "x" << c.height << " scroll " << c.scrollY;
        EXPECT_EQ(Page.Pixel(4, 6), c.tiled ? TileAt(4, 6, c.scrollY) : RGB(1, 2, 3)) << "nothing drawn outside";
    }
}

TEST_F(GifDraw, OpaquePicturesAreCopiedStretchedAndHiddenOnesNotAtAll)
{
    std::unique_ptr<TGIFImage> image = Load(
        TGifBuilder().Screen(2, 1, 1, {Red, Green}).Frame(0, 0, 2, 1, {0, 1}).Frame(0, 0, 1, 1, {1}).Finish());
    ASSERT_TRUE(image);
    TGifBackdrop backdrop;
    image->Draw(Page.Canvas(), backdrop, 2, 4, 0, 0);
    EXPECT_EQ(Page.Pixel(0, 0), clWhite) << "a fresh picture is not visible";
    EXPECT_EQ(image->LastWidth, 4);
    image->SetVisible(true);
    image->Draw(Page.Canvas(), backdrop, 2, 4, 0, 0);
    EXPECT_EQ(Row(Page, 1).at(0), R);
    EXPECT_EQ(Row(Page, 1).at(1), R);
    EXPECT_EQ(Row(Page, 1).at(2), G);
    EXPECT_EQ(Row(Page, 1).at(3), G);
    EXPECT_EQ(Row(Page, 1).at(4), clWhite);
}

}   // namespace

namespace {

// A transparent picture stretched far past the page is composed only where
// the page shows it: its scratch surface is no bigger than the page, and
// the visible pixels are right (tiles of one pixel, aligned with the page).
TEST_F(GifDraw, AStretchedPictureIsComposedOnlyWhereItShows)
{
    Bytes bytes = TGifBuilder()
                      .Screen(2, 2, 2, {Red, Green, Blue, White})
                      .Control(1, 0, 3)
                      .Frame(0, 0, 2, 2, {3, 0, 3, 0})
                      .Control(1, 0, 3)
                      .Frame(0, 0, 2, 2, {3, 1, 3, 1})
                      .Finish();
    std::unique_ptr<TGIFImage> image = Load(bytes);
    ASSERT_TRUE(image);
    image->SetVisible(true);
    TBitmap dot(1, 1);
    dot.SetPixel(0, 0, RGB(7, 8, 9));
    TGifBackdrop backdrop;
    backdrop.Tile = &dot;
    for (int frame : {1, 2}) {
        image->SetCurrentFrame(frame);
        image->Draw(Page.Canvas(), backdrop, 16000, 16000, -7990, -7990);
        ASSERT_TRUE(image->ScratchSurface());
        EXPECT_LE(image->ScratchSurface()->Width(), 20);
        EXPECT_LE(image->ScratchSurface()->Height(), 20);
        // The picture's middle lies at page (10, 10): its left half is the
        // page, its right half red, then green.
        EXPECT_EQ(Page.Pixel(5, 5), RGB(7, 8, 9));
        EXPECT_EQ(Page.Pixel(15, 15), frame == 1 ? R : G);
    }
}

// Copies for several images share the decoded frames; each has only its
// own surfaces, and the budget counts each piece once.
TEST_F(GifDraw, CopiesShareTheirFrames)
{
    std::unique_ptr<TGIFImage> image = Load(TGifBuilder()
                                                .Screen(64, 64, 1, {Red, Green})
                                                .Frame(0, 0, 64, 64, std::vector<std::uint8_t>(64 * 64, 1))
                                                .Frame(0, 0, 64, 64, std::vector<std::uint8_t>(64 * 64, 0))
                                                .Finish());
    ASSERT_TRUE(image);
    std::int64_t one = PictureMemoryUsed();
    std::unique_ptr<TGIFImage> copy = image->CreateCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Frame(2).Pixels, image->Frame(2).Pixels);
    EXPECT_EQ(PictureMemoryUsed() - one, 4 * 64 * 64) << "only the copy's image surface";
    EXPECT_EQ(Row(*copy->ImageSurface()).at(3), G);
    copy->SetCurrentFrame(2);
    EXPECT_EQ(Row(*copy->ImageSurface()).at(3), R);
    EXPECT_EQ(Row(*image->ImageSurface()).at(3), G) << "the original's composition is its own";
    copy.reset();
    image.reset();
    EXPECT_EQ(PictureMemoryUsed(), 0);
}

}   // namespace

namespace {

// Under a transparent picture a page tile with alpha lies over the page
// colour, as the page itself paints it.
TEST_F(GifDraw, ATileWithAlphaLiesOverThePageColour)
{
    std::unique_ptr<TGIFImage> image = Load(TGifBuilder()
                                                .Screen(2, 1, 1, {Red, Green})
                                                .Control(1, 0, 1)
                                                .Frame(0, 0, 2, 1, {0, 1})
                                                .Frame(0, 0, 2, 1, {1, 0})
                                                .Finish());
    ASSERT_TRUE(image);
    image->SetVisible(true);
    TBitmap half(1, 1);
    half.SetHasAlpha(true);
    half.ScanLine(0)[0] = 0x80FFFFFFu;   // white, half opaque
    TGifBackdrop backdrop;
    backdrop.Tile = &half;
    backdrop.Color = RGB(0, 0, 255);
    image->Draw(Page.Canvas(), backdrop, 1, 2, 0, 0);
    EXPECT_EQ(Page.Pixel(0, 0), R);
    EXPECT_EQ(Page.Pixel(1, 0), RGB(128, 128, 255));
}

}   // namespace
