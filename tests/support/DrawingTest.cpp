/*
 * Checks the canvas helpers that measure a text prefix, wrap text into a rectangle and draw a 3D
 * frame. The drawing tests paint into a fresh bitmap for each case and read its pixels back, so
 * they judge what was painted. Text positions are worked out from the measured height of "A",
 * which keeps font metrics out of the expected values. The frame test also changes a system colour
 * and puts it back at the end.
 */
#include "support/Drawing.h"

#include "platform/Graphics.h"

#include <gtest/gtest.h>

namespace {

// Non-white pixels of the bitmap inside [x0, x1) × [y0, y1).
int InkIn(const TBitmap& bitmap, int x0, int y0, int x1, int y1)
{
    int ink = 0;
    // The mask drops the byte above the 24 colour bits, and each comparison adds 0 or 1. An empty
    // range gives 0.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ink += (bitmap.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return ink;
}

struct TCanvasFixture {
    TBitmap Bitmap{240, 120};
    // Refers into Bitmap, which must stay declared first because members are initialised in
    // declaration order.
    TCanvas& Canvas = Bitmap.Canvas();
    TCanvasFixture()
    {
        Canvas.Font().SetName("Arial");
        Canvas.Font().SetSize(10);
        Canvas.SetBrushStyle(TBrushStyle::bsClear);
    }
};

const char* const Words = "one two three four five six seven eight nine ten eleven twelve";

}   // namespace

TEST(Drawing, TextExtentWidthMeasuresThePrefix)
{
    TCanvasFixture f;
    EXPECT_EQ(TextExtentWidth(f.Canvas, "abcdef", 3), f.Canvas.TextWidth("abc"));
    // A count past the end is cut to the text's length; the zero and negative counts below measure
    // nothing.
    EXPECT_EQ(TextExtentWidth(f.Canvas, "abc", 10), f.Canvas.TextWidth("abc"));
    EXPECT_EQ(TextExtentWidth(f.Canvas, "abc", 0), 0);
    EXPECT_EQ(TextExtentWidth(f.Canvas, "abc", -2), 0);
    // Without this, a canvas that measures every text as 0 would pass the equalities above.
    EXPECT_GT(TextExtentWidth(f.Canvas, "abc", 3), 0);
}

TEST(Drawing, WrapTextInRectDrawsOnlyTheLinesThatFit)
{
    struct WrapCase {
        const char* name;
        int lines;   // rectangle height in lines of "A"
        bool inkOnLine2;
    };
    const WrapCase cases[] = {{"one line high", 1, false}, {"three lines high", 3, true}};
    for (const WrapCase& c : cases) {
        TCanvasFixture f;
        int h = f.Canvas.TextHeight("A");
        // With a height of 0 the regions below would be empty, and the "no ink" checks would pass
        // without testing anything.
        ASSERT_GT(h, 0);
        const int left = 10, top = 10, right = 130;
        // With h = 16, say, the one-line case gets y 10 to 26 and the three-line case 10 to 58.
        // The second line is then looked for in 26 to 42, which must be blank in the first case
        // and inked in the other.
        WrapTextInRect(f.Canvas, left, top, right, top + c.lines * h, Words);
        EXPECT_GT(InkIn(f.Bitmap, left, top, right, top + h), 0) << c.name;
        EXPECT_EQ(InkIn(f.Bitmap, left, top + h, right, top + 2 * h) > 0, c.inkOnLine2) << c.name;
        EXPECT_EQ(InkIn(f.Bitmap, left, top + c.lines * h, 240, 120), 0) << c.name;   // nothing below
        EXPECT_EQ(InkIn(f.Bitmap, right, 0, 240, 120), 0) << c.name;                  // nor beside
    }
}

TEST(Drawing, WrapTextInRectClipsAWordWiderThanTheRectangle)
{
    TCanvasFixture f;
    int h = f.Canvas.TextHeight("A");
    // The rectangle has room for a second line, so a remainder carried over from the cut word
    // would show up in the last check.
    WrapTextInRect(f.Canvas, 10, 10, 40, 10 + 2 * h, "Extraordinarily");
    EXPECT_GT(InkIn(f.Bitmap, 10, 10, 40, 10 + h), 0);
    EXPECT_EQ(InkIn(f.Bitmap, 40, 0, 240, 120), 0);
    EXPECT_EQ(InkIn(f.Bitmap, 0, 10 + h, 240, 120), 0);
}

TEST(Drawing, Draw3DFrameEdgesFollowTheBackground)
{
    // Expected for the lit edge when the background resolves to white; the other backgrounds take
    // the system highlight. A sunken frame swaps the two edges.
    const TColor grey = RGB(192, 192, 192);
    const TColor shadow = GetSysColor(COLOR_BTNSHADOW);
    const TColor highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    struct FrameCase {
        const char* name;
        TColor background;
        TColor window;   // the system window colour during the case
        bool raised;
        TColor topLeft, bottomRight;
    };
    const FrameCase cases[] = {
        {"raised on white", clWhite, clWhite, true, grey, shadow},
        {"sunken on white", clWhite, clWhite, false, shadow, grey},
        {"raised on palette white", PaletteRGB(255, 255, 255), clWhite, true, grey, shadow},
        {"raised on the white window colour", clWindow, clWhite, true, grey, shadow},
        {"raised on a grey window colour", clWindow, RGB(200, 200, 200), true, highlight, shadow},
        {"raised on silver", clSilver, clWhite, true, highlight, shadow},
        {"sunken on silver", clSilver, clWhite, false, shadow, highlight},
    };
    // This setting lives outside the test, so it is read before the first case changes it. The
    // loop uses EXPECT, which does not leave the function, so a failed comparison still reaches
    // the restore.
    const TColor savedWindow = GetSysColor(COLOR_WINDOW);
    for (const FrameCase& c : cases) {
        // Must come before the drawing, since the clWindow cases depend on the colour in force at
        // that moment.
        SetSysColor(COLOR_WINDOW, c.window);
        TBitmap bitmap(40, 40);
        // Right and bottom are inclusive: x 30 and y 20 are painted. Of the shared corners, (5,
        // 20) goes to the top-left colour and (30, 5) to the bottom-right one.
        Draw3DFrame(bitmap.Canvas(), c.background, 5, 5, 30, 20, c.raised);
        // The first pen starts at the bottom-left corner, the second ends beside it.
        for (auto [x, y] : {std::pair{5, 5}, {5, 12}, {5, 20}, {20, 5}, {29, 5}})
            EXPECT_EQ(bitmap.Pixel(x, y) & 0xFFFFFF, c.topLeft) << c.name << " " << x << "," << y;
        for (auto [x, y] : {std::pair{30, 5}, {30, 12}, {30, 20}, {29, 20}, {6, 20}})
            EXPECT_EQ(bitmap.Pixel(x, y) & 0xFFFFFF, c.bottomRight) << c.name << " " << x << "," << y;
        EXPECT_EQ(bitmap.Pixel(10, 10) & 0xFFFFFF, clWhite) << c.name;   // inside stays
    }
    SetSysColor(COLOR_WINDOW, savedWindow);
}
