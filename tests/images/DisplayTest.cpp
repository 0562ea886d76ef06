// Drawing through masks, device-independent copies and display bitmaps, the
// shared palette of 8-bit displays, and the unit's own pictures and cursors.
#include "PictureFixtures.h"

#include "platform/Canvas.h"
#include "platform/Screen.h"

namespace {

using namespace pictures;

class Display : public TPictureTest {};

std::vector<TColor> PixelsOf(const TBitmap& b)
{
    std::vector<TColor> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            out.push_back(b.Pixel(x, y));
    return out;
}

// A 3 x 2 picture, white at the corner and in the middle of the top row,
// drawn doubled over a teal page: the white pixels keep the page.
TEST_F(Display, MaskedPictureKeepsTheBackgroundWhereTransparent)
{
    TBitmap picture(3, 2);
    const TColor rows[2][3] = {{R, W, B}, {W, G, R}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.SetPixel(x, y, rows[y][x]);
    std::unique_ptr<TBitmap> mask = MakeColorMask(picture);
    ASSERT_TRUE(mask);
    std::vector<TColor> before = PixelsOf(picture), maskBefore = PixelsOf(*mask);
    TBitmap page(10, 8);
    page.Canvas().FillRectColor(Rect(0, 0, 10, 8), clTeal);
    page.Canvas().SetBkColor(clYellow);
    DrawMasked(page.Canvas(), picture, *mask, 2, 1, 6, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 2 && x < 8 && y >= 1 && y < 5;
            TColor want = inside ? rows[(y - 1) / 2][(x - 2) / 2] : clTeal;
            if (want == W) want = clTeal;
            EXPECT_EQ(page.Pixel(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(PixelsOf(picture), before);
    EXPECT_EQ(PixelsOf(*mask), maskBefore);
    EXPECT_EQ(page.Canvas().BkColor(), clYellow);   // the canvas's colours are put back
}

TEST_F(Display, MaskedDrawingLeavesAMonochromeTargetAlone)
{
    TBitmap picture(2, 2), page(4, 4);
    picture.SetPixel(0, 0, clBlack);
    page.SetMonochrome(true);
    std::unique_ptr<TBitmap> mask = MakeColorMask(picture, true, clWhite);
    ASSERT_TRUE(mask);
    std::vector<TColor> before = PixelsOf(page);
    DrawMasked(page.Canvas(), picture, *mask, 0, 0, 4, 4);
    EXPECT_EQ(PixelsOf(page), before);
}

TEST_F(Display, ColorMaskOfAGivenColour)
{
    TBitmap picture(2, 1);
    picture.SetPixel(0, 0, R);
    picture.SetPixel(1, 0, G);
    std::unique_ptr<TBitmap> mask = MakeColorMask(picture, true, G);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->Pixel(0, 0), clBlack);
    EXPECT_EQ(mask->Pixel(1, 0), clWhite);
    EXPECT_FALSE(MakeColorMask(TBitmap()));
}

// The copy's header: its depth (16 and 32 bits kept as 24), the size of
// its colour table, and rows bottom up padded to 4 bytes.
TEST_F(Display, DibHeaderAndRows)
{
    struct Case {
        TPixelFormat Format;
        int Bits;
        int HeaderSize;
    };
    const Case cases[] = {
        {TPixelFormat::pf1bit, 1, 40 + 8}, {TPixelFormat::pf4bit, 4, 40 + 64}, {TPixelFormat::pf8bit, 8, 40 + 1024},
        {TPixelFormat::pf16bit, 24, 40},   {TPixelFormat::pf24bit, 24, 40},    {TPixelFormat::pf32bit, 24, 40},
        {TPixelFormat::pfDevice, 24, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bits);
        TBitmap b(3, 2);
        b.SetPixelFormat(c.Format);
        if (c.Format != TPixelFormat::pf1bit) {
            std::vector<TPaletteEntry> entries = {{255, 255, 255, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}};
            TPalette palette(entries);
            b.SetPalette(&palette);
            b.SetPixel(0, 1, R);
            b.SetPixel(2, 0, B);
        } else {
            b.SetPixel(0, 1, clBlack);
        }
        TCanvas dc;
        TDib dib(dc, b);
        EXPECT_EQ(dib.BitsPerPixel(), c.Bits);
        EXPECT_EQ(dib.HeaderSize(), c.HeaderSize);
        int rowSize = (c.Bits * 3 + 31) / 32 * 4;
        EXPECT_EQ(dib.BitsSize(), rowSize * 2);
        std::span<const std::uint8_t> h = dib.Header();
        EXPECT_EQ(h[0], 40);
        EXPECT_EQ(h[4], 3);
        EXPECT_EQ(h[8], 2);   // positive height: bottom up
        if (c.Bits == 24) {
            // The first row held is the bottom one: red first, blue green red bytes.
            EXPECT_EQ(dib.Bits()[0], 0);
            EXPECT_EQ(dib.Bits()[2], 255);
        }
        std::unique_ptr<TBitmap> back = dib.ToDeviceBitmap();
        EXPECT_EQ(PixelsOf(*back), PixelsOf(b));
    }
}

TEST_F(Display, DisplayBitmapOnTwentyFourBitsKeepsThePixels)
{
    auto b = std::make_unique<TBitmap>(5, 3);
    for (int i = 0; i < 15; ++i)
        b->SetPixel(i % 5, i / 5, RGB(i * 17, 255 - i * 13, i * 7));
    b->SetPixelFormat(TPixelFormat::pf24bit);
    std::vector<TColor> before = PixelsOf(*b);
    std::unique_ptr<TBitmap> shown = MakeDisplayBitmap(std::move(b));
    EXPECT_EQ(PixelsOf(*shown), before);
    EXPECT_FALSE(shown->Palette());
}

TEST_F(Display, SharedPaletteOnlyOnEightBitDisplays)
{
    EXPECT_EQ(DisplayBits(), 24);
    EXPECT_FALSE(SharedPalette());
    EXPECT_FALSE(CopySharedPalette(SharedPalette()));
    Simulate(8);
    EXPECT_EQ(DisplayBits(), 8);
    const TPalette* p = SharedPalette();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Count(), 256);
    struct Case {
        int Index;
        TColor Color;
    };
    const Case cases[] = {
        {0, clBlack},
        {7, clSilver},
        {9, RGB(166, 202, 240)},
        {10, RGB(55, 55, 55)},
        {11, RGB(115, 55, 55)},
        {15, RGB(255, 55, 55)},
        {16, RGB(55, 115, 55)},
        {46, RGB(55, 55, 115)},
        {224, RGB(235, 255, 255)},
        {225, RGB(135, 135, 135)},
        {248, RGB(250, 250, 250)},
        {249, clRed},
        {250, clLime},
        {251, clYellow},
        {252, clBlue},
        {253, clFuchsia},
        {254, clAqua},
        {255, clWhite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p->Color(c.Index), c.Color) << c.Index;
    std::unique_ptr<TPalette> copy = CopySharedPalette(p);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), p);
    EXPECT_TRUE(std::equal(p->Items().begin(), p->Items().end(), copy->Items().begin(), copy->Items().end()));
    Simulate(4);
    EXPECT_EQ(DisplayBits(), 4);
    EXPECT_FALSE(SharedPalette());
}

TEST_F(Display, DisplayBitmapOnEightBitsIsInTheSharedPalette)
{
    Simulate(8);
    auto b = std::make_unique<TBitmap>(2, 1);
    b->SetPixel(0, 0, RGB(60, 50, 58));
    b->SetPixel(1, 0, RGB(240, 250, 255));
    std::unique_ptr<TBitmap> shown = MakeDisplayBitmap(std::move(b));
    EXPECT_EQ(shown->Pixel(0, 0), RGB(55, 55, 55));
    EXPECT_EQ(shown->Pixel(1, 0), RGB(235, 255, 255));
    ASSERT_TRUE(shown->Palette());
    EXPECT_EQ(shown->Palette()->Color(225), RGB(135, 135, 135));
}

// The placeholders: the globe is blue in the middle and white at the
// corners; the broken picture is yellow with a black mark, and its mask
// makes exactly its rounded corners transparent.
TEST_F(Display, PlaceholderPictures)
{
    TBitmap& globe = PendingPicture();
    EXPECT_EQ(globe.Width(), 16);
    EXPECT_EQ(globe.Height(), 16);
    TColor middle = globe.Pixel(5, 10);
    EXPECT_GT(GetBValue(middle), 2 * GetRValue(middle) + 60);
    EXPECT_EQ(globe.Pixel(0, 0), clWhite);
    TBitmap& broken = BrokenPicture();
    TBitmap& mask = BrokenPictureMask();
    ASSERT_EQ(broken.Width(), 16);
    ASSERT_EQ(mask.Width(), 16);
    EXPECT_TRUE(mask.Monochrome());
    EXPECT_EQ(broken.Pixel(4, 4), clYellow);
    EXPECT_EQ(broken.Pixel(7, 5), clBlack);     // the bar
    EXPECT_EQ(broken.Pixel(8, 12), clBlack);    // the dot
    EXPECT_EQ(broken.Pixel(7, 10), clYellow);   // between them
    int transparent = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            transparent += mask.Pixel(x, y) == clWhite;
    EXPECT_EQ(transparent, 12);
    for (TPoint corner : {TPoint{0, 0}, TPoint{15, 0}, TPoint{0, 15}, TPoint{15, 15}})
        EXPECT_EQ(mask.Pixel(corner.X, corner.Y), clWhite);
    EXPECT_EQ(mask.Pixel(2, 0), clBlack);
    EXPECT_EQ(&PendingPicture(), &globe);   // made once
}

// The link and text cursors go into slots 1 and 2 of the screen's table as
// pictures of the program's own, pointing with an opaque pixel.
TEST_F(Display, CursorsAreRegistered)
{
    InitImageUnit();
    for (int slot : {1, 2}) {
        SCOPED_TRACE(slot);
        const TCursorImage* c = Screen().CursorImageOf(slot);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Width, 32);
        EXPECT_EQ(c->Height, 32);
        ASSERT_EQ(c->Mask.size(), 32u * 32u);
        std::size_t hot = std::size_t(c->HotSpot.Y) * 32 + std::size_t(c->HotSpot.X);
        EXPECT_EQ(c->Mask[hot], 0);
        int opaque = 0;
        for (std::uint8_t m : c->Mask)
            opaque += m == 0;
        EXPECT_GT(opaque, 30);
    }
    EXPECT_EQ(Screen().CursorImageOf(3), nullptr);
}

}   // namespace
