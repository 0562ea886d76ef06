// Drawing with coordinates anywhere in the int range: every primitive touches
// only the pixels of its surface and clip, draws there what the same shape
// ending just beyond the surface draws, and takes no longer for being large.
#include "BitmapPixels.h"

#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int Width = 24;
constexpr int Height = 16;

// The classic error-stepping loop of a one-pixel line, end point left out,
// with each pixel kept where it lands inside r.
void ReferenceLine(TBitmap& b, TPoint from, TPoint to, const TRect& r, TColor color)
{
    // The differences are taken in 64 bits, so ends far apart can't overflow. dx is kept at or
    // above zero and dy at or below it, which makes err = dx + dy the balance between the two
    // axes.
    std::int64_t dx = std::abs(std::int64_t(to.X) - from.X), sx = from.X < to.X ? 1 : -1;
    std::int64_t dy = -std::abs(std::int64_t(to.Y) - from.Y), sy = from.Y < to.Y ? 1 : -1;
    std::int64_t err = dx + dy, x = from.X, y = from.Y;
    // Equal ends draw nothing. Every pixel on the way is walked, on the surface or not, so the
    // time grows with the length. The table therefore stops at lines of about 200,000 pixels and
    // leaves the int range to FarCases.
    while (x != to.X || y != to.Y) {
        if (PtInRect(r, {int(x), int(y)})) b.SetPixel(int(x), int(y), color);
        // e2 is fixed before both tests, so the step in x can't sway the one in y. From (0,0) to
        // (4,1), dx is 4, dy is -1 and err starts at 3. e2 is then 6, 4, 10 and 8, and y steps
        // just at the 4, which gives (0,0), (1,0), (2,1) and (3,1).
        std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

struct LineCase {
    TPoint From, To;
};

// Every octant, both ways, exact diagonals and halves that round, lines that
// start and end off the surface, and long ones that cross it.
constexpr LineCase Lines[] = {
    {{1, 1}, {20, 1}},
    {{20, 2}, {1, 2}},
    {{3, 0}, {3, 15}},
    {{4, 15}, {4, 0}},
    {{0, 0}, {23, 15}},
    {{23, 15}, {0, 0}},
    {{0, 15}, {23, 0}},
    {{23, 0}, {0, 15}},
    {{2, 1}, {7, 14}},
    {{7, 14}, {2, 1}},
    {{7, 1}, {2, 14}},
    {{2, 14}, {7, 1}},
    {{0, 0}, {4, 1}},
    {{0, 0}, {4, 3}},
    {{0, 0}, {3, 4}},
    {{5, 5}, {6, 7}},
    {{-10, -3}, {40, 21}},
    {{40, 21}, {-10, -3}},
    {{-7, 30}, {30, -9}},
    {{12, -50}, {13, 60}},
    {{-100000, -3}, {100000, 19}},
    {{100003, 18}, {-99997, -5}},
    {{-5, -100000}, {9, 100000}},
    {{30, 99999}, {-6, -99999}},
};

TEST(FarShapes, ThinLinesAreTheSteppingLoopsPixelsWithinTheClip)
{
    // The second clip is smaller than the surface, so pixels that lie on the bitmap but outside
    // the clip must stay as they were.
    const TRect clips[] = {Rect(0, 0, Width, Height), Rect(3, 2, 19, 11)};
    for (const TRect& clip : clips) {
        for (const LineCase& line : Lines) {
            SCOPED_TRACE(testing::Message() << "(" << line.From.X << "," << line.From.Y << ") to (" << line.To.X << ","
                                            << line.To.Y << ") clipped to " << clip.Left << "," << clip.Top);
            TBitmap drawn(Width, Height), expected(Width, Height);
            drawn.Canvas().SetClipRect(clip);
            drawn.Canvas().MoveTo(line.From.X, line.From.Y);
            drawn.Canvas().LineTo(line.To.X, line.To.Y);
            ReferenceLine(expected, line.From, line.To, clip, clBlack);
            EXPECT_EQ(Pixels(drawn), Pixels(expected));
        }
    }
}

// Far and Near run on separate new bitmaps, so both must set the same pen, brush, font and origin
// themselves. An empty Near says that the far shape may draw nothing at all.
struct FarCase {
    const char* Name;
    std::function<void(TCanvas&)> Far;    // coordinates far beyond the surface
    std::function<void(TCanvas&)> Near;   // the same shape ending just beyond it
};

void Outline(TCanvas& c, int x1, int x2, int top, int bottom)
{
    // LineTo leaves its end point out, so each corner is drawn by the line that starts there. The
    // last line ends on the first pixel of the first one, which closes the outline.
    c.MoveTo(x1, bottom);
    c.LineTo(x1, top);
    c.LineTo(x2, top);
    c.LineTo(x2, bottom);
    c.LineTo(x1, bottom);
}

std::vector<FarCase> FarCases(const TBitmap& source)
{
    // The lambdas below keep this pointer, so the source bitmap must outlive the returned cases.
    const TCanvas* src = &const_cast<TBitmap&>(source).Canvas();
    // Near copies follow from the offsets. With destination -1000000000 and source -999999999,
    // source column 1 lands on column 0, so one column is copied. The stretch from -250000000
    // gives each source column 250000000 pixels, so column 1 alone covers the surface. Its mirror,
    // running left from 10, shows column 0 up to there.
    return {
        {"line across the int range",
         [](TCanvas& c) {
             // The distance between these ends is 2^32 - 1, more than an int holds.
             c.MoveTo(INT_MIN, 3);
             c.LineTo(INT_MAX, 3);
         },
         [](TCanvas& c) {
             c.MoveTo(-1, 3);
             c.LineTo(Width + 1, 3);
         }},
        {"upward line across the int range",
         [](TCanvas& c) {
             // The line runs upward and leaves its end out, so the near one must end at -1 for row
             // 0 to be drawn.
             c.MoveTo(5, INT_MAX);
             c.LineTo(5, INT_MIN);
         },
         [](TCanvas& c) {
             c.MoveTo(5, Height + 1);
             c.LineTo(5, -1);
         }},
        {"diagonal of two billion pixels",
         [](TCanvas& c) {
             c.MoveTo(-1000000000, -1000000000);
             // Both lines have a slope of exactly one and pass through (0,0), so they meet the
             // same pixels however far away they begin.
             c.LineTo(1000000000, 1000000000);
         },
         [](TCanvas& c) {
             c.MoveTo(-2, -2);
             c.LineTo(Width + 2, Width + 2);
         }},
        {"a rule's outline of 2^31 pixels", [](TCanvas& c) { Outline(c, -1073741428, 1073741829, 4, 6); },
         [](TCanvas& c) { Outline(c, -3, Width + 3, 4, 6); }},
        {"rectangle over the int range",
         [](TCanvas& c) {
             c.SetBrushColor(clRed);
             // The pen's left and right sides fall off the surface in both versions, which leaves
             // the top and bottom edges and the red inside to compare.
             c.Rectangle(INT_MIN, 2, INT_MAX, 9);
         },
         [](TCanvas& c) {
             c.SetBrushColor(clRed);
             c.Rectangle(-5, 2, Width + 5, 9);
         }},
        {"rectangle without pen over the int range",
         [](TCanvas& c) {
             c.Pen().Style = TPenStyle::psClear;
             c.SetBrushColor(clRed);
             // The corners come in reverse, right before left and bottom before top, in both
             // versions.
             c.Rectangle(INT_MAX, INT_MAX, INT_MIN, 5);
         },
         [](TCanvas& c) {
             c.Pen().Style = TPenStyle::psClear;
             c.SetBrushColor(clRed);
             c.Rectangle(Width + 5, Height + 5, -5, 5);
         }},
        {"frame over the int range",
         [](TCanvas& c) {
             c.SetBrushColor(clBlue);
             c.FrameRect(Rect(INT_MIN, 1, INT_MAX, 7));
         },
         [](TCanvas& c) {
             c.SetBrushColor(clBlue);
             c.FrameRect(Rect(-2, 1, Width + 2, 7));
         }},
        {"fill over the int range with an origin",
         [](TCanvas& c) {
             // The origin is taken away from the coordinates. The near rectangle from -101 to -70
             // then covers columns -1 to 29, and its bottom of 10 becomes 3, so rows 0 to 2 are
             // filled. For the far one, INT_MAX + 100 is beyond an int.
             c.SetOrigin(-100, 7);
             c.SetBrushColor(clLime);
             c.FillRect(Rect(INT_MIN, INT_MIN, INT_MAX, 10));
         },
         [](TCanvas& c) {
             c.SetOrigin(-100, 7);
             c.SetBrushColor(clLime);
             c.FillRect(Rect(-101, 0, -70, 10));
         }},
        {"underlined text far to the right and far to the left",
         [](TCanvas& c) {
             c.Font().SetStyle(fsUnderline);
             // The first text would run on past INT_MAX, and the second, aligned to its right end,
             // would begin before INT_MIN. A coordinate that wrapped round could bring either onto
             // the surface.
             c.TextOut(INT_MAX - 3, 2, "far");
             c.SetTextAlign(TA_RIGHT);
             c.TextOut(INT_MIN + 3, 2, "far");
         },
         [](TCanvas&) {}},
        {"pattern blit of two billion pixels", [](TCanvas& c) { PatBlt(c, -1000000000, 2, 2000000000, 3, BLACKNESS); },
         [](TCanvas& c) { PatBlt(c, -1, 2, Width + 2, 3, BLACKNESS); }},
        {"copy from far coordinates",
         [src](TCanvas& c) { BitBlt(c, -1000000000, 1, 2000000000, 2, *src, -1000000000, 0, SRCCOPY); },
         [src](TCanvas& c) { BitBlt(c, 0, 1, 2, 2, *src, 0, 0, SRCCOPY); }},
        {"copy with a raster operation from far coordinates",
         [src](TCanvas& c) { BitBlt(c, -1000000000, 1, 2000000000, 2, *src, -999999999, 0, SRCINVERT); },
         [src](TCanvas& c) { BitBlt(c, 0, 1, 1, 2, *src, 1, 0, SRCINVERT); }},
        {"copy over the int range from a source that lies before the surface",
         [src](TCanvas& c) { BitBlt(c, INT_MIN, 1, INT_MAX, 2, *src, INT_MIN + 1, 0, SRCINVERT); }, [](TCanvas&) {}},
        {"stretch half a billion pixels wide",
         [src](TCanvas& c) { StretchBlt(c, -250000000, 3, 500000000, 1, *src, 0, 0, 2, 1, SRCCOPY); },
         [src](TCanvas& c) { StretchBlt(c, 0, 3, Width, 1, *src, 1, 0, 1, 1, SRCCOPY); }},
        {"mirrored stretch half a billion pixels wide",
         [src](TCanvas& c) { StretchBlt(c, 10, 3, -500000000, 1, *src, 0, 0, 2, 1, SRCCOPY); },
         [src](TCanvas& c) { StretchBlt(c, 0, 3, 11, 1, *src, 0, 0, 1, 1, SRCCOPY); }},
        {"stretch of the most negative width, more pixels than a bitmap holds",
         [src](TCanvas& c) { EXPECT_FALSE(StretchBlt(c, 10, 3, INT_MIN, 1, *src, 0, 0, 2, 1, SRCCOPY)); },
         [](TCanvas&) {}},
        {"ellipse far off the surface", [](TCanvas& c) { c.Ellipse(1000000000, 5, 1000000010, 15); }, [](TCanvas&) {}},
    };
}

TEST(FarShapes, DrawWhatTheSameShapeEndingJustBeyondTheSurfaceDraws)
{
    // Four different colours, so that a copy or stretch which picks the wrong source pixel shows
    // in the comparison.
    TBitmap source(2, 2);
    source.SetPixel(0, 0, clRed);
    source.SetPixel(1, 0, clBlue);
    source.SetPixel(0, 1, clYellow);
    source.SetPixel(1, 1, clLime);
    for (const FarCase& c : FarCases(source)) {
        SCOPED_TRACE(c.Name);
        TBitmap far(Width, Height), near(Width, Height);
        c.Far(far.Canvas());
        c.Near(near.Canvas());
        EXPECT_EQ(Pixels(far), Pixels(near));
    }
}

// An ellipse whose box spans the int range covers the surface near its centre.
TEST(FarShapes, EllipseOverTheIntRange)
{
    TBitmap b(Width, Height);
    b.Canvas().SetBrushColor(clRed);
    // The box is centred within a pixel of the origin and its half axes are about 2^31 long, so
    // the pixel tested, (12, 8), lies deep inside the shape and must have the brush's colour.
    b.Canvas().Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(b.Pixel(Width / 2, Height / 2), clRed);
}

}   // namespace
