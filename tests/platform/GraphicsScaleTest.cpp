// A canvas scaled to a screen of a higher pixel ratio: fills and frames on
// whole device pixels, text made at the device's resolution where layout
// measured it, pictures filtered and masks kept exact.
#include "platform/Controls.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// A bitmap of the screen's pixels for a logical w x h at the scale, with its
// canvas scaled.
struct TScaledSurface {
    TScaledSurface(int w, int h, double scale) : Bitmap(int(std::ceil(w * scale)), int(std::ceil(h * scale)))
    {
        Bitmap.Canvas().SetScale(scale);
    }
    TCanvas& Canvas() { return Bitmap.Canvas(); }
    TBitmap Bitmap;
};

int Grey(TColor c) { return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3; }

// Pixels that are neither the paper nor the ink: the soft edges of glyphs.
int EdgePixels(const TBitmap& b)
{
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            int g = Grey(b.Pixel(x, y));
            n += g > 16 && g < 239;
        }
    return n;
}

// Each pixel of the picture as a factor x factor square.
void BlowUp(const TBitmap& from, TBitmap& to, int factor)
{
    to.SetSize(from.Width() * factor, from.Height() * factor);
    for (int y = 0; y < to.Height(); ++y)
        for (int x = 0; x < to.Width(); ++x)
            to.SetPixel(x, y, from.Pixel(x / factor, y / factor));
}

void WriteText(TCanvas& canvas, const std::string& text)
{
    canvas.Font().SetName("Arial");
    canvas.Font().SetHeight(-16);
    canvas.Font().SetColor(clBlack);
    canvas.SetBkMode(TRANSPARENT);
    canvas.TextOut(4, 4, text);
}

}   // namespace

TEST(CanvasScale, FillsAndFramesCoverWholeDevicePixels)
{
    // At every scale each logical pixel of a fill or frame covers exactly
    // the device pixels of its block, and nothing is blended.
    for (double scale : {1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        TScaledSurface s(20, 20, scale);
        TCanvas& c = s.Canvas();
        c.FillRectColor(Rect(3, 3, 11, 9), clRed);
        c.SetBrushColor(clBlue);
        c.FrameRect(Rect(12, 2, 18, 19));
        c.Pen().Color = clGreen;
        c.MoveTo(1, 15);
        c.LineTo(10, 15);   // a rule, its end point left out
        for (int y = 0; y < s.Bitmap.Height(); ++y)
            for (int x = 0; x < s.Bitmap.Width(); ++x) {
                auto in = [&](const TRect& r) { return PtInRect(c.DeviceRect(r), Point(x, y)); };
                TColor want = clWhite;
                if (in(Rect(3, 3, 11, 9))) want = clRed;
                bool frame = in(Rect(12, 2, 18, 3)) || in(Rect(12, 18, 18, 19)) || in(Rect(12, 2, 13, 19)) ||
                             in(Rect(17, 2, 18, 19));
                if (frame) want = clBlue;
                if (in(Rect(1, 15, 10, 16))) want = clGreen;
                ASSERT_EQ(s.Bitmap.Pixel(x, y), want) << x << "," << y;
            }
        // The clip stays logical.
        c.SetClipRect(Rect(2, 2, 5, 5));
        EXPECT_EQ(c.ClipRect(), Rect(2, 2, 5, 5));
    }
}

TEST(CanvasScale, GlyphsAtTwiceTheResolutionHaveHalfTheSoftEdge)
{
    const std::string text = "Velmora harbour";
    TBitmap flat(160, 30);
    WriteText(flat.Canvas(), text);
    TBitmap blown;
    BlowUp(flat, blown, 2);
    TScaledSurface sharp(160, 30, 2.0);
    WriteText(sharp.Canvas(), text);
    // A glyph's outline is as long at 2x in device pixels as the blown-up
    // one's, but its soft edge is one device pixel wide instead of two.
    int soft = EdgePixels(blown), crisp = EdgePixels(sharp.Bitmap);
    EXPECT_GT(crisp, 0);
    EXPECT_GE(soft, crisp * 17 / 10) << soft << " soft edge pixels blown up, " << crisp << " at 2x";
    // The same text in the same place: the inked columns of both span the
    // same device columns, give or take the glyphs' own edge.
    auto inkedColumns = [](const TBitmap& b, int& first, int& last) {
        first = b.Width();
        last = -1;
        for (int x = 0; x < b.Width(); ++x)
            for (int y = 0; y < b.Height(); ++y)
                if (Grey(b.Pixel(x, y)) < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
    };
    int f1, l1, f2, l2;
    inkedColumns(blown, f1, l1);
    inkedColumns(sharp.Bitmap, f2, l2);
    EXPECT_LE(std::abs(f1 - f2), 3);
    EXPECT_LE(std::abs(l1 - l2), 4);
}

TEST(CanvasScale, TextMeasuresAsLayoutMeasuredIt)
{
    // Where the em is a whole number of device pixels at the scale, the
    // scale's device measures as the screen does; where it is not (11 pixels
    // at 1.5 make 16.5, drawn at 17), it measures what the glyphs drawn there
    // take.
    TFont font;
    font.SetName("Arial");
    font.SetHeight(-16);
    const std::string text = "Seventeen years, five records and a great many miles of coast road";
    int screen = ScreenDevice().TextWidth(font, text);
    for (double scale : {1.25, 1.5, 2.0, 3.0}) {
        TMeasuringDevice device = TMeasuringDevice::ForScale(scale);
        EXPECT_EQ(device.TextWidth(font, text), screen) << scale;
        EXPECT_EQ(device.TextHeight(font), ScreenDevice().TextHeight(font)) << scale;
        TScaledSurface s(10, 10, scale);
        s.Canvas().Font().Assign(font);
        EXPECT_EQ(s.Canvas().TextWidth(text), device.TextWidth(font, text));
    }
    font.SetHeight(-11);
    int small = ScreenDevice().TextWidth(font, text);
    int at15 = TMeasuringDevice::ForScale(1.5).TextWidth(font, text);
    EXPECT_GT(at15, small);
    EXPECT_LT(at15, small * 105 / 100);
}

TEST(CanvasScale, PicturesAreFilteredAndMasksStayExact)
{
    // A 2 x 1 picture, black and white, shown at its own size on a 2x
    // canvas: filtered, the middle columns take greys between the two.
    TBitmap picture(2, 1);
    picture.SetPixel(0, 0, clBlack);
    picture.SetPixel(1, 0, clWhite);
    TScaledSurface s(2, 1, 2.0);
    s.Canvas().SetStretchBltMode(COLORONCOLOR);
    StretchBlt(s.Canvas(), 0, 0, 2, 1, picture.Canvas(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(s.Bitmap.Pixel(0, 0), clBlack);
    EXPECT_EQ(s.Bitmap.Pixel(3, 1), clWhite);
    int g1 = Grey(s.Bitmap.Pixel(1, 0)), g2 = Grey(s.Bitmap.Pixel(2, 0));
    EXPECT_GT(g1, 0);
    EXPECT_LT(g1, g2);
    EXPECT_LT(g2, 255);

    // A picture with alpha, filtered by its opacity: the colour a transparent
    // pixel happens to hold (green here) never shows.
    TBitmap png(2, 1);
    png.SetHasAlpha(true);
    png.ScanLine(0)[0] = 0xFFFF0000u;   // opaque red
    png.ScanLine(0)[1] = 0x0000FF00u;   // transparent "green"
    TScaledSurface over(2, 1, 2.0);
    over.Canvas().FillRectColor(Rect(0, 0, 2, 1), clBlue);
    AlphaStretchBlt(over.Canvas(), 0, 0, 2, 1, png, 0, 0, 2, 1);
    EXPECT_EQ(over.Bitmap.Pixel(0, 0), clRed);
    EXPECT_EQ(over.Bitmap.Pixel(3, 0), clBlue);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(GetGValue(over.Bitmap.Pixel(x, 1)), 0) << x;
    EXPECT_GT(GetRValue(over.Bitmap.Pixel(2, 0)), 0);
    EXPECT_GT(GetBValue(over.Bitmap.Pixel(2, 0)), 0);

    // A picture through its mask: the transparent pixel keeps the page, the
    // opaque one its colour, each over its whole device block.
    TBitmap image(2, 1), mask(2, 1);
    image.SetPixel(0, 0, clRed);
    mask.SetMonochrome(true);
    mask.SetPixel(0, 0, clBlack);   // opaque
    mask.SetPixel(1, 0, clWhite);   // transparent
    TImageList list(2, 1);
    list.Add(image, &mask);
    for (double scale : {1.5, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        TScaledSurface page(2, 1, scale);
        page.Canvas().FillRectColor(Rect(0, 0, 2, 1), clYellow);
        list.Draw(page.Canvas(), 0, 0, 0);
        TCanvas& c = page.Canvas();
        for (int x = 0; x < page.Bitmap.Width(); ++x)
            for (int y = 0; y < page.Bitmap.Height(); ++y)
                EXPECT_EQ(page.Bitmap.Pixel(x, y), x < c.DeviceX(1) ? clRed : clYellow) << x << "," << y;
    }
}

TEST(CanvasScale, AStretchIsRefusedBySizeInThePagesPixels)
{
    // A stretch too large to draw is one of too many of the page's pixels,
    // whatever the screen's pixel ratio: a picture drawn on a screen of no
    // scale is drawn on one of twice the resolution, whose device pixels
    // for it are four times as many.
    TBitmap picture(2, 2);
    picture.Canvas().FillRectColor(Rect(0, 0, 2, 2), clRed);
    TBitmap png(2, 2);
    png.SetHasAlpha(true);
    std::fill_n(png.ScanLine(0), 4, 0xFF0000FFu);   // opaque blue
    struct Case {
        int size;
        bool drawn;
    };
    // 4e8 and 9e8 pixels, either side of the limit.
    for (const Case& c : {Case{20000, true}, Case{30000, false}})
        for (double scale : {1.0, 1.5, 2.0, 3.0, 4.0}) {
            SCOPED_TRACE(testing::Message() << c.size << " at " << scale);
            TScaledSurface copy(10, 10, scale);
            copy.Canvas().SetStretchBltMode(COLORONCOLOR);
            EXPECT_EQ(StretchBlt(copy.Canvas(), 0, 0, c.size, c.size, picture.Canvas(), 0, 0, 2, 2, SRCCOPY), c.drawn);
            EXPECT_EQ(copy.Bitmap.Pixel(5, 5) == clRed, c.drawn);
            TScaledSurface blend(10, 10, scale);
            EXPECT_EQ(AlphaStretchBlt(blend.Canvas(), 0, 0, c.size, c.size, png, 0, 0, 2, 2), c.drawn);
            EXPECT_EQ(blend.Bitmap.Pixel(5, 5) == clBlue, c.drawn);
        }
}

TEST(CanvasScale, CopiesWithinTheSurfaceMoveDevicePixels)
{
    // Scrolling moves the surface's own pixels: at 2x a logical step is two
    // device pixels, and the picture arrives unchanged.
    TScaledSurface s(8, 8, 2.0);
    TCanvas& c = s.Canvas();
    c.FillRectColor(Rect(0, 0, 8, 8), clWhite);
    c.Font().SetHeight(-8);
    c.SetBkMode(TRANSPARENT);
    c.TextOut(0, 0, "a");
    TBitmap before;
    before.Assign(s.Bitmap);
    BitBlt(c, 0, 3, 8, 8, c, 0, 0, SRCCOPY);
    for (int y = 6; y < s.Bitmap.Height(); ++y)
        for (int x = 0; x < s.Bitmap.Width(); ++x)
            ASSERT_EQ(s.Bitmap.Pixel(x, y), before.Pixel(x, y - 6)) << x << "," << y;
}
