// A demonstration picture that exercises the drawing layer together (text
// in two fonts, a masked picture over a pattern, a stretched blit, shapes),
// saved as PNG for people to look at; and text measured against what is drawn.
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr TColor Key = clFuchsia;
constexpr TColor Tan = RGB(230, 210, 170);
constexpr TColor Sage = RGB(170, 200, 160);

void DrawPattern(TCanvas& c, int w, int h)
{
    for (int y = 0; y < h; y += 10)
        for (int x = 0; x < w; x += 10) {
            c.SetBrushColor(((x + y) / 10) % 2 ? Tan : Sage);
            c.FillRect(Rect(x, y, x + 10, y + 10));
        }
}

// A 40 x 40 picture: a red disc with a yellow square on the key colour.
void DrawSprite(TBitmap& sprite)
{
    sprite.SetSize(40, 40);
    TCanvas& c = sprite.Canvas();
    c.SetBrushColor(Key);
    c.FillRect(Rect(0, 0, 40, 40));
    c.SetBrushColor(clRed);
    c.Pen().Color = clMaroon;
    c.Ellipse(2, 2, 38, 38);
    c.SetBrushColor(clYellow);
    c.FillRect(Rect(15, 15, 25, 25));
}

// The mask (white where the picture is transparent) and the two blits of a
// masked draw: AND the mask in, then OR the picture with black where clear.
void DrawMasked(TCanvas& dst, int x, int y, TBitmap& sprite)
{
    TBitmap mask(sprite.Width(), sprite.Height());
    mask.SetMonochrome(true);
    sprite.Canvas().SetBkColor(Key);
    BitBlt(mask.Canvas(), 0, 0, mask.Width(), mask.Height(), sprite.Canvas(), 0, 0, SRCCOPY);

    dst.SetBkColor(clWhite);
    dst.SetTextColor(clBlack);
    BitBlt(dst, x, y, mask.Width(), mask.Height(), mask.Canvas(), 0, 0, SRCAND);

    TBitmap cleared;
    cleared.Assign(sprite);
    cleared.Canvas().SetBkColor(clBlack);
    cleared.Canvas().SetTextColor(clWhite);
    BitBlt(cleared.Canvas(), 0, 0, cleared.Width(), cleared.Height(), mask.Canvas(), 0, 0, SRCAND);
    BitBlt(dst, x, y, cleared.Width(), cleared.Height(), cleared.Canvas(), 0, 0, SRCPAINT);
}

void DrawShapes(TCanvas& c)
{
    c.Pen().Color = clNavy;
    c.Pen().Width = 3;
    c.SetBrushColor(clAqua);
    c.Rectangle(20, 200, 120, 280);
    c.Pen().Width = 1;
    c.SetBrushColor(clLime);
    c.Ellipse(140, 200, 240, 280);
    const TPoint star[] = {{300, 200}, {320, 280}, {260, 230}, {340, 230}, {280, 280}};
    c.SetBrushColor(clPurple);
    c.Polygon(star);
    c.Pen().Color = clRed;
    c.Pen().Style = TPenStyle::psDot;
    c.MoveTo(10, 290);
    c.LineTo(390, 290);
    c.Pen().Style = TPenStyle::psSolid;
}

TEST(Demo, DrawsTextMasksStretchesAndShapes)
{
    TBitmap page(400, 300);
    TCanvas& c = page.Canvas();
    DrawPattern(c, 400, 300);

    c.SetBrushStyle(TBrushStyle::bsClear);
    c.Font().SetName("Times New Roman");
    c.Font().SetSize(24);
    c.Font().SetStyle(fsBold);
    c.Font().SetColor(clNavy);
    c.TextOut(10, 10, "Velmora drawing");
    c.Font().SetName("Arial");
    c.Font().SetSize(12);
    c.Font().SetStyle(fsUnderline | fsItalic);
    c.Font().SetColor(clMaroon);
    c.SetBrush({clWhite, TBrushStyle::bsSolid});
    c.TextOut(10, 60, "Opaque underlined italic text");

    TBitmap sprite;
    DrawSprite(sprite);
    DrawMasked(c, 20, 100, sprite);
    c.SetStretchBltMode(COLORONCOLOR);
    StretchBlt(c, 120, 100, 80, 60, sprite.Canvas(), 0, 0, 40, 40, SRCCOPY);
    StretchBlt(c, 220, 100, 20, 20, sprite.Canvas(), 0, 0, 40, 40, SRCCOPY);
    DrawShapes(c);

    std::filesystem::create_directories(VELMORA_TEST_OUTPUT);
    page.SavePng(std::string(VELMORA_TEST_OUTPUT) + "/demo.png");

    EXPECT_EQ(page.Pixel(20, 100), Sage);   // the sprite's clear corner keeps the pattern
    EXPECT_EQ(page.Pixel(30, 100), Tan);
    EXPECT_EQ(page.Pixel(40, 120), clYellow);   // its middle is the picture
    EXPECT_EQ(page.Pixel(28, 120), clRed);
    EXPECT_EQ(page.Pixel(121, 101), Key);   // the plain stretch keeps the key colour
    EXPECT_EQ(page.Pixel(160, 130), clYellow);
    EXPECT_EQ(page.Pixel(70, 240), clAqua);
    EXPECT_EQ(page.Pixel(190, 240), clLime);
    EXPECT_EQ(page.Pixel(300, 218), clPurple);   // a point of the star
    EXPECT_NE(page.Pixel(300, 240), clPurple);   // its middle is a hole under alternate fill
}

// Columns holding a pixel that is not the background, in [x0, x1).
std::pair<int, int> InkedColumns(const TBitmap& b)
{
    int left = b.Width(), right = -1;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != clWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(Demo, MeasuredWidthIsDrawnWidth)
{
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        SCOPED_TRACE(face);
        TFont font;
        font.SetName(face);
        font.SetSize(14);
        font.SetColor(clBlack);
        const std::string text = "Hello, measured World";
        int width = font.TextWidth(text);

        TBitmap one(400, 40);
        one.Canvas().Font().Assign(font);
        one.Canvas().SetBkMode(TRANSPARENT);
        one.Canvas().TextOut(10, 5, text);
        auto [left, right] = InkedColumns(one);
        EXPECT_GE(left, 10);
        EXPECT_LT(right, 10 + width);
        EXPECT_GT(right, 10 + width - font.AdvanceWidths()['d']);

        // Drawing the second half at the measured end of the first gives the
        // same pixels as drawing the whole.
        TBitmap two(400, 40);
        two.Canvas().Font().Assign(font);
        two.Canvas().SetBkMode(TRANSPARENT);
        std::string first = text.substr(0, 9), second = text.substr(9);
        two.Canvas().TextOut(10, 5, first);
        two.Canvas().TextOut(10 + two.Canvas().TextWidth(first), 5, second);
        int differing = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x)
                differing += one.Pixel(x, y) != two.Pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST(Demo, AlignmentAndCurrentPosition)
{
    TBitmap b(200, 60);
    TCanvas& c = b.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetHeight(-20);
    c.Font().SetColor(clBlack);
    c.SetBkMode(TRANSPARENT);
    const TTextMetric m = GetTextMetrics(c);
    int w = c.TextWidth("Ex");
    c.SetTextAlign(TA_RIGHT | TA_BASELINE);
    c.TextOut(100, 40, "Ex");
    auto [left, right] = InkedColumns(b);
    EXPECT_LT(right, 100);
    EXPECT_GE(left, 100 - w);
    int lowest = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (b.Pixel(x, y) != clWhite) lowest = y;
    EXPECT_EQ(lowest, 39);   // "Ex" has no descender: it stands on the baseline
    c.SetTextAlign(TA_UPDATECP);
    c.MoveTo(10, 0);
    c.TextOut(0, 0, "ab");
    EXPECT_EQ(c.PenPosition(), Point(10 + c.TextWidth("ab"), 0));
    EXPECT_GT(m.tmAscent, 15);
}

}   // namespace
