// Blits on tiny bitmaps: each raster operation, the colour/monochrome
// conversions both ways, the stretch modes when shrinking, and clipping to
// the bitmaps, the clip rectangle, the clip region and the origin.
#include "BitmapPixels.h"

#include "platform/Graphics.h"
#include "platform/Region.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A bitmap of the given size whose pixels, left to right and top down, are
// the given colours.
std::unique_ptr<TBitmap> Make(int w, int h, std::vector<TColor> pixels, bool mono = false)
{
    // The bitmap turns monochrome before the pixels are set, so each colour is stored as black or
    // white from the start. Index i goes to column i % w and row i / w: with w = 2, pixel 3 lands
    // at (1, 1). The list must hold at least w * h colours.
    auto b = std::make_unique<TBitmap>(w, h);
    b->SetMonochrome(mono);
    for (int i = 0; i < w * h; ++i)
        b->SetPixel(i % w, i / w, pixels[std::size_t(i)]);
    return b;
}

// Short names let the pixel lists below read like small pictures.
constexpr TColor W = clWhite, K = clBlack, R = clRed, B = clBlue, G = clLime, Y = clYellow;

// Expect computes one pixel from brush, source and destination. Its result may have bits set above
// the 24 colour bits, which the test masks off.
struct RopCase {
    const char* Name;
    TRop Rop;
    std::function<TColor(TColor p, TColor s, TColor d)> Expect;
};

TEST(BitBlt, EveryRasterOperation)
{
    // The pairs mix bits that are set in the source only, the destination only, both or neither.
    // SRCERASE on the first pixel, for example, gives F0 & ~0F = F0, 0F & ~FF = 00 and 55 & ~AA =
    // 55.
    const std::vector<TColor> src = {RGB(0xF0, 0x0F, 0x55), K, W, RGB(0x12, 0x34, 0x56)};
    const std::vector<TColor> dst = {RGB(0x0F, 0xFF, 0xAA), W, K, RGB(0x65, 0x43, 0x21)};
    // Used by the operations that take a pattern. MERGECOPY on the first pixel gives 33 & F0 = 30,
    // 66 & 0F = 06 and 99 & 55 = 11.
    const TColor brush = RGB(0x33, 0x66, 0x99);
    const RopCase cases[] = {
        {"SRCCOPY", SRCCOPY, [](TColor, TColor s, TColor) { return s; }},
        {"SRCAND", SRCAND, [](TColor, TColor s, TColor d) { return s & d; }},
        {"SRCPAINT", SRCPAINT, [](TColor, TColor s, TColor d) { return s | d; }},
        {"SRCINVERT", SRCINVERT, [](TColor, TColor s, TColor d) { return s ^ d; }},
        {"SRCERASE", SRCERASE, [](TColor, TColor s, TColor d) { return s & ~d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](TColor, TColor s, TColor) { return ~s; }},
        {"NOTSRCERASE", NOTSRCERASE, [](TColor, TColor s, TColor d) { return ~(s | d); }},
        {"MERGEPAINT", MERGEPAINT, [](TColor, TColor s, TColor d) { return ~s | d; }},
        {"MERGECOPY", MERGECOPY, [](TColor p, TColor s, TColor) { return p & s; }},
        {"DSTINVERT", DSTINVERT, [](TColor, TColor, TColor d) { return ~d; }},
        {"PATCOPY", PATCOPY, [](TColor p, TColor, TColor) { return p; }},
        {"PATINVERT", PATINVERT, [](TColor p, TColor, TColor d) { return p ^ d; }},
        {"BLACKNESS", BLACKNESS, [](TColor, TColor, TColor) { return TColor(0); }},
        {"WHITENESS", WHITENESS, [](TColor, TColor, TColor) { return TColor(0xFFFFFF); }},
    };
    for (const RopCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both bitmaps are made anew for each operation, because most results depend on the old
        // destination.
        auto s = Make(2, 2, src);
        auto d = Make(2, 2, dst);
        d->Canvas().SetBrushColor(brush);
        ASSERT_TRUE(BitBlt(d->Canvas(), 0, 0, 2, 2, s->Canvas(), 0, 0, c.Rop));
        auto got = Pixels(*d);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(got[i], c.Expect(brush, src[i], dst[i]) & 0xFFFFFF) << "pixel " << i;
    }
}

TEST(BitBlt, ColourToMonochromeUsesTheSourceBackground)
{
    auto colour = Make(2, 2, {R, B, R, G});
    auto mask = Make(2, 2, {K, K, K, K}, true);
    // Pixels of this colour become white and all others black, so R, B, R, G turns into W, K, W,
    // K. Using the mask's blue instead would give K, W, K, K.
    colour->Canvas().SetBkColor(R);
    mask->Canvas().SetBkColor(B);   // the destination's colour plays no part
    BitBlt(mask->Canvas(), 0, 0, 2, 2, colour->Canvas(), 0, 0, SRCCOPY);
    EXPECT_EQ(Pixels(*mask), (std::vector<TColor>{W, K, W, K}));
    // A palette-relative key colour matches its plain RGB pixels.
    colour->Canvas().SetBkColor(PaletteRelative | B);
    // SRCCOPY replaces the earlier mask completely, so it needs no clearing. Only the blue pixel
    // matches the key now.
    BitBlt(mask->Canvas(), 0, 0, 2, 2, colour->Canvas(), 0, 0, SRCCOPY);
    EXPECT_EQ(Pixels(*mask), (std::vector<TColor>{K, W, K, K}));
}

TEST(BitBlt, MonochromeToColourUsesTheDestinationColours)
{
    struct Case {
        const char* Name;
        TRop Rop;
        std::vector<TColor> Dst;
        std::vector<TColor> Expect;
    };
    const Case cases[] = {
        {"copy: white to background, black to text colour", SRCCOPY, {G, G, G, G}, {Y, B, B, Y}},
        {"and with the mask colours of the masked draw", SRCAND, {R, G, R, G}, {R, K, K, G}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto mono = Make(2, 2, {W, K, K, W}, true);
        auto colour = Make(2, 2, c.Dst);
        // White and black make the mask bits all ones or all zeros: ANDing keeps the page under
        // white and blackens it under black. The plain copy uses yellow and blue instead, so that
        // a mask copied without conversion would not pass.
        if (c.Rop == SRCAND) {
            colour->Canvas().SetBkColor(W);
            colour->Canvas().SetTextColor(K);
        } else {
            colour->Canvas().SetBkColor(Y);
            colour->Canvas().SetTextColor(B);
        }
        BitBlt(colour->Canvas(), 0, 0, 2, 2, mono->Canvas(), 0, 0, c.Rop);
        EXPECT_EQ(Pixels(*colour), c.Expect);
    }
}

TEST(StretchBlt, ShrinkingFollowsTheStretchMode)
{
    struct Case {
        const char* Name;
        int Mode;
        int SrcW, SrcH;
        std::vector<TColor> Src;
        TColor Expect;
    };
    // Black on white ANDs the source pixels that fall together, white on black ORs them, and the
    // other two modes keep the first. The last case shows the AND on each channel: F0 & 3C = 30,
    // FF & 0F = 0F, 0F & FF = 0F.
    const Case cases[] = {
        {"black on white keeps black", BLACKONWHITE, 2, 1, {W, K}, K},
        {"white on black keeps white", WHITEONBLACK, 2, 1, {K, W}, W},
        {"colour on colour drops the second", COLORONCOLOR, 2, 1, {W, K}, W},
        {"halftone as colour on colour", HALFTONE, 2, 1, {K, W}, K},
        {"black on white over both axes", BLACKONWHITE, 2, 2, {W, W, W, K}, K},
        {"white on black over both axes", WHITEONBLACK, 2, 2, {K, K, W, K}, W},
        {"colour on colour over both axes", COLORONCOLOR, 2, 2, {R, G, B, Y}, R},
        {"and of colours", BLACKONWHITE, 2, 1, {RGB(0xF0, 0xFF, 0x0F), RGB(0x3C, 0x0F, 0xFF)}, RGB(0x30, 0x0F, 0x0F)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto src = Make(c.SrcW, c.SrcH, c.Src);
        // Starts in lime, which no case expects, so a stretch that draws nothing fails too.
        auto dst = Make(1, 1, {G});
        // The mode is read from the destination canvas, not from the source.
        dst->Canvas().SetStretchBltMode(c.Mode);
        StretchBlt(dst->Canvas(), 0, 0, 1, 1, src->Canvas(), 0, 0, c.SrcW, c.SrcH, SRCCOPY);
        EXPECT_EQ(dst->Pixel(0, 0), c.Expect);
    }
}

TEST(StretchBlt, EnlargesAndMirrors)
{
    auto src = Make(2, 1, {R, B});
    auto dst = Make(4, 2, std::vector<TColor>(8, W));
    // Each source pixel covers a block of 2 x 2.
    StretchBlt(dst->Canvas(), 0, 0, 4, 2, src->Canvas(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(Pixels(*dst), (std::vector<TColor>{R, R, B, B, R, R, B, B}));
    auto mirrored = Make(2, 1, {W, W});
    // The negative width runs leftward from x = 1: the red source pixel lands in column 1 and the
    // blue one in column 0.
    StretchBlt(mirrored->Canvas(), 1, 0, -2, 1, src->Canvas(), 0, 0, 2, 1, SRCCOPY);   // pixels 1 and 0
    EXPECT_EQ(Pixels(*mirrored), (std::vector<TColor>{B, R}));
}

TEST(StretchBlt, MonochromeMaskStretchedWithAndKeepsPage)
{
    // The first step of the masked draw: a mask shrunk in black-on-white mode
    // and ANDed in with background white and text black.
    auto mask = Make(2, 2, {W, K, W, W}, true);
    auto page = Make(1, 1, {G});
    page->Canvas().SetBkColor(W);
    page->Canvas().SetTextColor(K);
    page->Canvas().SetStretchBltMode(WHITEONBLACK);
    // ORing the mask's four pixels gives white, and white AND lime leaves the page as it was, so
    // the second stretch starts from the same colour.
    StretchBlt(page->Canvas(), 0, 0, 1, 1, mask->Canvas(), 0, 0, 2, 2, SRCAND);
    EXPECT_EQ(page->Pixel(0, 0), G);
    page->Canvas().SetStretchBltMode(BLACKONWHITE);
    // ANDing them instead lets the single black pixel win, which blackens the page.
    StretchBlt(page->Canvas(), 0, 0, 1, 1, mask->Canvas(), 0, 0, 2, 2, SRCAND);
    EXPECT_EQ(page->Pixel(0, 0), K);
}

TEST(BitBlt, ClipsToBothBitmapsTheClipAndTheOrigin)
{
    // Each case copies a 2 x 2 block to X, Y from Sx, Sy, after Prepare has set clip or origin on
    // the two canvases. Cells that stay white were not drawn.
    struct Case {
        const char* Name;
        std::function<void(TCanvas& dst, TCanvas& src)> Prepare;
        int X, Y, Sx, Sy;
        std::vector<TColor> Expect;   // 3 x 3 destination
    };
    const Case cases[] = {
        {"plain copy", [](TCanvas&, TCanvas&) {}, 0, 0, 0, 0, {R, G, W, B, Y, W, W, W, W}},
        {"off the source: the rest stays", [](TCanvas&, TCanvas&) {}, 0, 0, 1, 1, {Y, W, W, W, W, W, W, W, W}},
        {"off the destination", [](TCanvas&, TCanvas&) {}, 2, 2, 0, 0, {W, W, W, W, W, W, W, W, R}},
        {"negative destination", [](TCanvas&, TCanvas&) {}, -1, -1, 0, 0, {Y, W, W, W, W, W, W, W, W}},
        {"clip rectangle",
         [](TCanvas& d, TCanvas&) { d.SetClipRect(Rect(1, 0, 3, 3)); },
         0,
         0,
         0,
         0,
         {W, G, W, W, Y, W, W, W, W}},
        {"clip region",
         [](TCanvas& d, TCanvas&) {
             // Two single pixels that touch only at a corner. Clipping to the box around them
             // would let green and blue through as well.
             auto r = TRegion::CreateRect(0, 0, 1, 1);
             r->Combine(*TRegion::CreateRect(1, 1, 2, 2));
             d.SelectClipRegion(r.get());
         },
         0,
         0,
         0,
         0,
         {R, W, W, W, Y, W, W, W, W}},
        {"destination origin",
         [](TCanvas& d, TCanvas&) { d.SetOrigin(10, 20); },
         11,
         21,
         0,
         0,
         {W, W, W, W, R, G, W, B, Y}},
        {"source origin", [](TCanvas&, TCanvas& s) { s.SetOrigin(-5, 0); }, 0, 0, -4, 0, {G, W, W, Y, W, W, W, W, W}},
        {"clip rectangle under an origin is logical",
         [](TCanvas& d, TCanvas&) {
             // With the origin at (1, 1) the logical rectangle covers pixel (0, 0), so red is
             // drawn. Taken as device pixels it would show the yellow one at (1, 1).
             d.SetOrigin(1, 1);
             d.SetClipRect(Rect(1, 1, 2, 2));
         },
         1,
         1,
         0,
         0,
         {R, W, W, W, W, W, W, W, W}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto src = Make(2, 2, {R, G, B, Y});
        auto dst = Make(3, 3, std::vector<TColor>(9, W));
        c.Prepare(dst->Canvas(), src->Canvas());
        // A source origin is subtracted like the destination's: Sx = -4 under origin -5 is source
        // column 1, so green and yellow arrive in column 0, and the column beyond the source is
        // left alone.
        BitBlt(dst->Canvas(), c.X, c.Y, 2, 2, src->Canvas(), c.Sx, c.Sy, SRCCOPY);
        EXPECT_EQ(Pixels(*dst), c.Expect);
    }
}

TEST(BitBlt, OverlappingCopyWithinOneBitmap)
{
    auto b = Make(1, 4, {R, G, B, Y});
    // Copying downward row by row from the top would read rows already overwritten and fill the
    // bitmap with red.
    BitBlt(b->Canvas(), 0, 1, 1, 3, b->Canvas(), 0, 0, SRCCOPY);
    EXPECT_EQ(Pixels(*b), (std::vector<TColor>{R, R, G, B}));
    // The opposite direction: here a copy that starts at the bottom would smear blue upward.
    BitBlt(b->Canvas(), 0, 0, 1, 3, b->Canvas(), 0, 1, SRCCOPY);
    EXPECT_EQ(Pixels(*b), (std::vector<TColor>{R, G, B, B}));
}

TEST(BitBlt, FreeCanvasDrawsOnTheSelectedBitmap)
{
    TBitmap target(2, 1);
    auto src = Make(2, 1, {R, B});
    TCanvas memory;
    // A canvas with no bitmap selected has nothing to draw on, and the blit reports it by
    // returning false.
    EXPECT_FALSE(BitBlt(memory, 0, 0, 2, 1, src->Canvas(), 0, 0, SRCCOPY));
    memory.SelectBitmap(&target);
    EXPECT_TRUE(BitBlt(memory, 0, 0, 2, 1, src->Canvas(), 0, 0, SRCCOPY));
    EXPECT_EQ(Pixels(target), (std::vector<TColor>{R, B}));
    // Selecting returns the bitmap that was selected before, so the caller can put it back.
    EXPECT_EQ(memory.SelectBitmap(nullptr), &target);
}

}   // namespace

namespace {

// Every channel comes out as (s a + d (255 - a)) / 255 rounded to nearest,
// opaque, at the source's own size (four pixels at a time) and stretched
// (one at a time), inside the clip only; a bitmap without alpha is copied.
TEST(AlphaStretchBlt, BlendsEachPixelByItsAlpha)
{
    // Both ends, their neighbours and the two values around the middle, where rounding slips are
    // likeliest to show.
    const std::uint32_t alphas[] = {0, 1, 64, 127, 128, 200, 254, 255};
    constexpr int N = 8 * 7;
    TBitmap source(N, 1);
    source.SetHasAlpha(true);
    for (int i = 0; i < N; ++i)
        source.ScanLine(0)[i] = alphas[i % 8] << 24 | std::uint32_t(i * 37 % 256) << 16 |
                                std::uint32_t(i * 91 % 256) << 8 | std::uint32_t(255 - i * 13 % 256);
    // An opaque backdrop that changes with x, so a blend against the wrong column is noticed.
    auto under = [](int x) {
        return 0xFF000000u | std::uint32_t(x * 53 % 256) << 16 | std::uint32_t(x * 7 % 256) << 8 | 77u;
    };
    // Red for i = 4 at x = 5: source 148, backdrop 9, alpha 128 give 148 * 128 + 9 * 127 = 20087.
    // Adding 127 before dividing by 255 gives 79, where plain division would cut it to 78.
    auto want = [&](int i, int x) {
        std::uint32_t s = source.ScanLine(0)[i], d = under(x), a = s >> 24, out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            std::uint32_t v = (s >> shift & 0xFF) * a + (d >> shift & 0xFF) * (255 - a);
            out |= (v + 127) / 255 << shift;
        }
        return out;
    };
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        // Wide enough for the doubled picture, with one untouched pixel on each side.
        TBitmap page(2 * N + 2, 1);
        for (int x = 0; x < page.Width(); ++x)
            page.ScanLine(0)[x] = under(x);
        // At scale 1 this leaves 55 pixels to draw, which is not a multiple of four, so the
        // remainder after the groups is covered too.
        page.Canvas().SetClipRect({0, 0, 1 + N * scale - 1, 1});   // the last source pixel is clipped away
        ASSERT_TRUE(AlphaStretchBlt(page.Canvas(), 1, 0, N * scale, 1, source, 0, 0, N, 1));
        int wrong = 0;
        for (int x = 1; x < N * scale; ++x) {
            // The picture starts at x = 1, so at scale 2 columns 1 and 2 both come from source
            // pixel 0.
            std::uint32_t got = page.ScanLine(0)[x], expected = want((x - 1) / scale, x);
            // No tolerance is allowed in the three colour channels; the alpha byte is not
            // compared. Counting gives one failure per scale instead of one per pixel.
            for (int shift = 0; shift < 24; shift += 8)
                wrong += std::abs(int(got >> shift & 0xFF) - int(expected >> shift & 0xFF)) > 0;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(page.ScanLine(0)[0], under(0));
        EXPECT_EQ(page.ScanLine(0)[N * scale], under(N * scale)) << "outside the clip";
    }
    source.SetHasAlpha(false);
    TBitmap page(N, 1);
    AlphaStretchBlt(page.Canvas(), 0, 0, N, 1, source, 0, 0, N, 1);
    // Pixel 8 has alpha 0, so blending would leave the page as it was. A plain copy brings its
    // colour over and makes it opaque.
    EXPECT_EQ(page.ScanLine(0)[8], source.ScanLine(0)[8] | 0xFF000000u);
}

}   // namespace
