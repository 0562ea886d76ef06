// The canvas: new bitmaps, device-context colours, shapes with their
// exclusive edges, clipping through rectangles and regions, the origin,
// monochrome targets and palette mapping on a simulated 8-bit display.
#include "platform/Graphics.h"
#include "platform/Region.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One character per pixel of a row: '.' white, '#' black, '?' anything else.
std::string Row(const TBitmap& b, int y)
{
    // Lets the tests compare a whole row with a picture in text, so a failure shows where the ink
    // went.
    std::string s;
    for (int x = 0; x < b.Width(); ++x) {
        TColor c = b.Pixel(x, y);
        s += c == clWhite ? '.' : c == clBlack ? '#' : '?';
    }
    return s;
}

TEST(Bitmap, NewPixelsAreWhiteAndResizingKeepsTheOverlap)
{
    TBitmap b(3, 2);
    EXPECT_EQ(Row(b, 0), "...");
    b.SetPixel(1, 1, clBlack);
    b.SetSize(4, 3);
    // The black pixel keeps its place at (1, 1), and the added column and row come up white.
    EXPECT_EQ(Row(b, 1), ".#..");
    EXPECT_EQ(Row(b, 2), "....");
    EXPECT_EQ(b.Pixel(-1, 0), clBlack);   // outside reads black, writes nothing
    b.SetPixel(9, 9, clRed);
    // 65536 * 65536 is 2^32, which becomes 0 in 32-bit arithmetic, so the size has to be refused
    // before such a product is relied on.
    EXPECT_THROW(b.SetSize(0x10000, 0x10000), EOutOfResources);
    // The failed resize leaves the old bitmap in place.
    EXPECT_EQ(b.Width(), 4);
}

TEST(Bitmap, AssignIsADeepCopyAndMonochromeMapsToNearest)
{
    TBitmap a(2, 1);
    a.SetPixel(0, 0, RGB(200, 200, 200));
    a.SetPixel(1, 0, RGB(100, 20, 20));
    TPalette pal(std::vector<TPaletteEntry>{{1, 2, 3, 0}});
    a.SetPalette(&pal);
    TBitmap b;
    b.Assign(a);
    // Changed only after the copy: shared pixels would turn red in b too.
    a.SetPixel(0, 0, clRed);
    EXPECT_EQ(b.Pixel(0, 0), RGB(200, 200, 200));
    ASSERT_NE(b.Palette(), nullptr);
    // The copy has a palette object of its own, not a pointer to the source's.
    EXPECT_NE(b.Palette(), a.Palette());
    b.SetMonochrome(true);
    // Light grey becomes white and dark red black.
    EXPECT_EQ(Row(b, 0), ".#");
    // The mapping applies to pixels set later as well, not only at the conversion.
    b.SetPixel(1, 0, clYellow);
    EXPECT_EQ(Row(b, 0), "..");
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf1bit);
}

TEST(Canvas, BrushAndFontSetTheDeviceColoursUntilOverridden)
{
    TBitmap b(1, 1);
    TCanvas& c = b.Canvas();
    EXPECT_EQ(c.BkMode(), OPAQUE);
    // Choosing a brush also sets the background colour, and a clear brush makes the background
    // mode transparent.
    c.SetBrushColor(clRed);
    EXPECT_EQ(c.BkColor(), clRed);
    c.SetBrushStyle(TBrushStyle::bsClear);
    EXPECT_EQ(c.BkMode(), TRANSPARENT);
    c.Font().SetColor(clBlue);
    EXPECT_EQ(c.TextColor(), clBlue);
    // Returns the colour it replaces, here the one the font had set. The override lasts until the
    // font's colour is set again.
    EXPECT_EQ(c.SetTextColor(clLime), clBlue);
    EXPECT_EQ(c.TextColor(), clLime);
    c.Font().SetColor(clYellow);
    EXPECT_EQ(c.TextColor(), clYellow);
}

TEST(Canvas, ShapesKeepTheirRightAndBottomEdgesOut)
{
    struct Case {
        const char* Name;
        void (*Draw)(TCanvas&);
        const char* Rows[4];
    };
    // Each drawing starts on a new white 6 x 4 bitmap with the canvas's initial pen and brush, so
    // a case sets only what differs from those.
    const Case cases[] = {
        {"fill",
         [](TCanvas& c) {
             c.SetBrushColor(clBlack);
             // Right and bottom are exclusive: 1 to 3 fills columns and rows 1 and 2.
             c.FillRect(Rect(1, 1, 3, 3));
         },
         {"......", ".##...", ".##...", "......"}},
        {"frame",
         [](TCanvas& c) {
             // The frame is drawn in the brush's colour, one pixel wide, and its inside stays
             // untouched.
             c.SetBrushColor(clBlack);
             c.FrameRect(Rect(0, 0, 4, 4));
         },
         {"####..", "#..#..", "#..#..", "####.."}},
        {"rectangle with pen, clear brush",
         [](TCanvas& c) {
             c.SetBrushStyle(TBrushStyle::bsClear);
             c.Rectangle(0, 0, 5, 3);
         },
         {"#####.", "#...#.", "#####.", "......"}},
        {"rectangle without pen fills one less",
         [](TCanvas& c) {
             c.Pen().Style = TPenStyle::psClear;
             c.SetBrushColor(clBlack);
             // With a pen this box would reach column and row 2. Without one the outline's share
             // is left empty, so only 2 x 2 pixels are filled.
             c.Rectangle(0, 0, 3, 3);
         },
         {"##....", "##....", "......", "......"}},
        {"line leaves out its end point",
         [](TCanvas& c) {
             c.MoveTo(0, 1);
             c.LineTo(4, 1);
         },
         {"......", "####..", "......", "......"}},
        {"vertical line",
         [](TCanvas& c) {
             c.MoveTo(2, 0);
             c.LineTo(2, 3);
         },
         {"..#...", "..#...", "..#...", "......"}},
        {"leftward line leaves out its end point",
         [](TCanvas& c) {
             // Inks columns 4 down to 1: the pixel left out is the one the line ends on, not the
             // one with the larger coordinate.
             c.MoveTo(4, 1);
             c.LineTo(0, 1);
         },
         {"......", ".####.", "......", "......"}},
        {"upward line leaves out its end point",
         [](TCanvas& c) {
             c.MoveTo(1, 3);
             c.LineTo(1, 0);
         },
         {"......", ".#....", ".#....", ".#...."}},
        {"polyline",
         [](TCanvas& c) {
             // The corner at (3, 0) is inked because the second segment starts there. Only the
             // very last point is left out, so row 3 stays empty.
             const TPoint pts[] = {{0, 0}, {3, 0}, {3, 3}};
             c.Polyline(pts);
         },
         {"####..", "...#..", "...#..", "......"}},
        {"clear pen draws nothing",
         [](TCanvas& c) {
             c.Pen().Style = TPenStyle::psClear;
             c.MoveTo(0, 0);
             c.LineTo(5, 0);
         },
         {"......", "......", "......", "......"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TBitmap b(6, 4);
        k.Draw(b.Canvas());
        for (int y = 0; y < 4; ++y)
            EXPECT_EQ(Row(b, y), k.Rows[y]) << "row " << y;
    }
}

TEST(Canvas, EllipseAndPolygonStayInsideTheirBox)
{
    TBitmap b(12, 12);
    TCanvas& c = b.Canvas();
    c.SetBrushColor(clRed);
    // The box ends before 11, so column 10 is the last that may be inked.
    c.Ellipse(1, 1, 11, 11);
    EXPECT_EQ(b.Pixel(6, 6), clRed);
    EXPECT_EQ(b.Pixel(1, 1), clWhite);    // corners of the box stay
    EXPECT_EQ(b.Pixel(11, 6), clWhite);   // right edge is outside
    EXPECT_EQ(b.Pixel(1, 6), clBlack);    // the outline touches the left edge
    TBitmap p(10, 10);
    p.Canvas().SetBrushColor(clBlue);
    p.Canvas().Pen().Color = clBlue;
    // The slanted side runs along x + y = 9, so (2, 2) is inside and (8, 8) outside.
    const TPoint tri[] = {{0, 0}, {9, 0}, {0, 9}};
    p.Canvas().Polygon(tri);
    EXPECT_EQ(p.Pixel(2, 2), clBlue);
    EXPECT_EQ(p.Pixel(8, 8), clWhite);
}

TEST(Canvas, ClipRegionAndRectangleLimitEveryKindOfDrawing)
{
    // Two strips, columns 0 to 1 and 4 to 5, with a gap between them. ClipRect reports the box
    // around both, so the checks in columns 2 and 3 show that drawing follows the region and not
    // that box.
    auto region = TRegion::CreateRect(0, 0, 2, 6);
    region->Combine(*TRegion::CreateRect(4, 0, 6, 6));
    struct Case {
        const char* Name;
        void (*Draw)(TCanvas&);
    };
    const Case cases[] = {
        {"fill",
         [](TCanvas& c) {
             c.SetBrushColor(clBlack);
             c.FillRect(Rect(0, 0, 6, 6));
         }},
        {"line",
         [](TCanvas& c) {
             c.MoveTo(0, 2);
             c.LineTo(6, 2);
         }},
        {"pixel",
         [](TCanvas& c) {
             // One pixel in the gap, which must be dropped, and one in the left strip, which must
             // be drawn.
             c.SetPixel(3, 2, clBlack);
             c.SetPixel(1, 2, clBlack);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        TBitmap b(6, 6);
        b.Canvas().SelectClipRegion(region.get());
        EXPECT_EQ(b.Canvas().ClipRect(), Rect(0, 0, 6, 6));
        k.Draw(b.Canvas());
        EXPECT_EQ(b.Pixel(2, 2), clWhite);
        EXPECT_EQ(b.Pixel(3, 2), clWhite);
        EXPECT_EQ(b.Pixel(1, 2), clBlack);
    }
    TBitmap b(6, 6);
    b.Canvas().SetOrigin(10, 0);
    // The rectangle is logical: under origin 10 it covers pixel columns 1 and 2, and ClipRect
    // gives it back in the same coordinates.
    b.Canvas().SetClipRect(Rect(11, 1, 13, 3));
    EXPECT_EQ(b.Canvas().ClipRect(), Rect(11, 1, 13, 3));
    b.Canvas().SetBrushColor(clBlack);
    b.Canvas().FillRect(Rect(0, 0, 100, 100));
    EXPECT_EQ(Row(b, 0), "......");
    EXPECT_EQ(Row(b, 1), ".##...");
    b.Canvas().RemoveClipping();
    // Without a clip the whole bitmap is reported, still in logical coordinates: 0 to 6 becomes 10
    // to 16.
    EXPECT_EQ(b.Canvas().ClipRect(), Rect(10, 0, 16, 6));
}

TEST(Canvas, OriginShiftsShapesAndText)
{
    TBitmap b(20, 20);
    TCanvas& c = b.Canvas();
    c.SetOrigin(100, 200);
    c.MoveTo(100, 205);
    // The origin is subtracted, so the line runs from pixel (0, 5) to (9, 5).
    c.LineTo(110, 205);
    EXPECT_EQ(b.Pixel(0, 5), clBlack);
    EXPECT_EQ(b.Pixel(9, 5), clBlack);
    c.SetBrushStyle(TBrushStyle::bsClear);
    c.Font().SetColor(clRed);
    c.TextOut(100, 208, "W");
    bool inked = false;
    // Glyph shapes depend on the fonts installed, so the test asks only for some ink near the
    // shifted position.
    for (int y = 8; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            inked = inked || b.Pixel(x, y) != clWhite;
    EXPECT_TRUE(inked);
}

TEST(Canvas, MonochromeTargetsStayBlackAndWhite)
{
    TBitmap mask(8, 8);
    mask.SetMonochrome(true);
    TCanvas& c = mask.Canvas();
    // A light colour, which the monochrome bitmap has to turn into plain white.
    c.SetBrushColor(RGB(250, 240, 230));
    c.FillRect(Rect(0, 0, 8, 8));
    c.Pen().Color = clNavy;
    c.Font().SetHeight(-8);
    // Smoothed glyph edges would bring in greys, which the loop below would find.
    c.TextOut(0, 0, "Ag");
    c.MoveTo(0, 7);
    c.LineTo(8, 7);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            TColor p = mask.Pixel(x, y);
            EXPECT_TRUE(p == clWhite || p == clBlack) << x << "," << y;
        }
    // The navy line comes out black.
    EXPECT_EQ(mask.Pixel(3, 7), clBlack);
}

TEST(Canvas, PaletteRelativeColoursMapOnAnEightBitDisplay)
{
    const TPaletteEntry entries[] = {{0, 0, 0, 0}, {200, 0, 0, 0}, {0, 0, 200, 0}};
    TPalette palette(entries);
    // Squared distances decide it clearly: 400 + 900 + 100 = 1400 to entry 1, against 33400 to
    // black. An empty palette has no nearest entry and gives -1.
    EXPECT_EQ(palette.NearestIndex(RGB(180, 30, 10)), 1);
    EXPECT_EQ(palette.NearestIndex(clNavy), 2);
    EXPECT_EQ(TPalette().NearestIndex(clRed), -1);
    struct Case {
        int Bits;
        TColor Color;
        TColor Expect;
    };
    // Only a palette-relative colour on the 8-bit display is moved to a palette entry. A system
    // colour is looked up and used as it is.
    const Case cases[] = {
        {24, PaletteRGB(180, 30, 10), RGB(180, 30, 10)},
        {8, PaletteRGB(180, 30, 10), RGB(200, 0, 0)},
        {8, RGB(180, 30, 10), RGB(180, 30, 10)},   // plain RGB is not mapped
        {8, clBtnFace, GetSysColor(COLOR_BTNFACE)},
    };
    for (const Case& k : cases) {
        // This setting outlives the bitmap and the test, so it is put back to 0 after the loop,
        // which restores 24 bits.
        SetSimulatedScreenBits(k.Bits);
        EXPECT_EQ(ScreenBits(), k.Bits);
        TBitmap b(1, 1);
        SelectPalette(b.Canvas(), &palette);
        // Gives the number of entries in the palette, at either depth.
        EXPECT_EQ(RealizePalette(b.Canvas()), 3);
        b.Canvas().SetBrushColor(k.Color);
        b.Canvas().FillRect(Rect(0, 0, 1, 1));
        EXPECT_EQ(b.Pixel(0, 0), k.Expect) << k.Bits << " " << std::hex << k.Color;
    }
    SetSimulatedScreenBits(0);
    EXPECT_EQ(ScreenBits(), 24);
}

}   // namespace
