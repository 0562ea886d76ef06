// Bit-block transfers: plain and stretched copies with the ternary raster
// operations, the colour/monochrome conversions and the stretch modes.
// Each destination row is first gathered from the source into a row buffer
// (converted to the destination's kind), then combined with the destination.
#include "CanvasBackend.h"
#include "Graphics.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Black = 0xFF000000;

std::uint32_t Word(TColor rgb)
{
    return 0xFF000000u | std::uint32_t(GetRValue(rgb)) << 16 | std::uint32_t(GetGValue(rgb)) << 8 |
           std::uint32_t(GetBValue(rgb));
}

std::uint8_t RopIndex(TRop rop) { return static_cast<std::uint8_t>(rop >> 16); }

bool UsesSource(std::uint8_t index) { return ((index >> 2) ^ index) & 0x33; }

// The ternary operation of any index on 32-bit words: the or of the
// minterms the index selects (bit n stands for P = n>>2, S = n>>1, D = n).
std::uint32_t Ternary(std::uint8_t index, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    std::uint32_t r = 0;
    for (int n = 0; n < 8; ++n)
        if (index >> n & 1) r |= ((n & 4) ? p : ~p) & ((n & 2) ? s : ~s) & ((n & 1) ? d : ~d);
    return r;
}

template <class Op>
void CombineSpan(std::uint32_t* dst, const std::uint32_t* src, int count, Op op)
{
    for (int i = 0; i < count; ++i)
        dst[i] = (op(src[i], dst[i]) & 0xFFFFFF) | 0xFF000000u;
}

// Writes count gathered source words into the destination row by the rop.
void Combine(std::uint8_t index, std::uint32_t brush, std::uint32_t* dst, const std::uint32_t* src, int count)
{
    switch (index) {
    case 0xCC: std::copy_n(src, count, dst); break;
    case 0x88: CombineSpan(dst, src, count, [](std::uint32_t s, std::uint32_t d) { return s & d; }); break;
    case 0xEE: CombineSpan(dst, src, count, [](std::uint32_t s, std::uint32_t d) { return s | d; }); break;
    case 0x66: CombineSpan(dst, src, count, [](std::uint32_t s, std::uint32_t d) { return s ^ d; }); break;
    case 0x44: CombineSpan(dst, src, count, [](std::uint32_t s, std::uint32_t d) { return s & ~d; }); break;
    case 0x33: CombineSpan(dst, src, count, [](std::uint32_t s, std::uint32_t) { return ~s; }); break;
    case 0xBB: CombineSpan(dst, src, count, [](std::uint32_t s, std::uint32_t d) { return ~s | d; }); break;
    default:
        CombineSpan(dst, src, count, [&](std::uint32_t s, std::uint32_t d) { return Ternary(index, brush, s, d); });
    }
}

// How source words become destination words.
struct Conversion {
    enum Kind { None, ColorToMono, MonoToColor } How = None;
    std::uint32_t SrcBk = 0;     // colour to mono: this colour becomes white
    std::uint32_t DstBk = 0;     // mono to colour: white becomes this
    std::uint32_t DstText = 0;   // and black this
    std::uint32_t operator()(std::uint32_t s) const
    {
        switch (How) {
        case ColorToMono: return (s & 0xFFFFFF) == SrcBk ? White : Black;
        case MonoToColor: return (s & 0xFFFFFF) ? DstBk : DstText;
        default: return s;
        }
    }
};

Conversion ConversionFor(const TCanvas& dst, const TCanvas& src)
{
    Conversion c;
    bool dstMono = dst.Bitmap()->Monochrome(), srcMono = src.Bitmap()->Monochrome();
    if (!dstMono && srcMono) {
        c.How = Conversion::MonoToColor;
        c.DstBk = Word(dst.DeviceColor(dst.BkColor()));
        c.DstText = Word(dst.DeviceColor(dst.TextColor()));
    } else if (dstMono && !srcMono) {
        c.How = Conversion::ColorToMono;
        c.SrcBk = Word(src.DeviceColor(src.BkColor())) & 0xFFFFFF;
    }
    return c;
}

struct Target {
    TBitmap* Bitmap;
    const TCanvas::ClipState* Clip;
    std::uint8_t Index;
    std::uint32_t Brush;
};

Target TargetFor(TCanvas& dst, TRop rop)
{
    return {dst.Bitmap(), &dst.CurrentClip(), RopIndex(rop), Word(dst.DeviceColor(dst.Brush().Color))};
}

// Runs of row y of the destination within [x0, x1): calls write(a, b).
template <class F>
void ForSpans(const Target& t, int y, int x0, int x1, F&& write)
{
    t.Clip->ForEachSpan(y, x0, x1, write);
}

// The device rectangle from (left, top) to (right, bottom), worked out in 64
// bits, cut to the clip bounds: the only pixels a blit may touch, so its
// loops and buffers are bounded by the surface, whatever the coordinates.
TRect Visible(const Target& t, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    const TRect& b = t.Clip->Bounds;
    left = std::max<std::int64_t>(left, b.Left);
    top = std::max<std::int64_t>(top, b.Top);
    right = std::min<std::int64_t>(right, b.Right);
    bottom = std::min<std::int64_t>(bottom, b.Bottom);
    if (left >= right || top >= bottom) return {};
    return Rect(int(left), int(top), int(right), int(bottom));
}

}   // namespace

namespace {

// The blits below work in device pixels of their canvases: o and so are the
// origins that take the canvases' logical coordinates there (a scaled
// canvas is mapped to device pixels before, and its origin is then 0).
bool PatBltAt(TCanvas& dst, TPoint o, int x, int y, int w, int h, TRop rop)
{
    if (!dst.Bitmap() || w <= 0 || h <= 0) return false;
    Target t = TargetFor(dst, rop);
    std::int64_t dx = std::int64_t(x) - o.X, dy = std::int64_t(y) - o.Y;
    TRect v = Visible(t, dx, dy, dx + w, dy + h);
    if (v.IsEmpty()) return true;
    std::vector<std::uint32_t> none(static_cast<std::size_t>(v.Width()), 0);
    for (int row = v.Top; row < v.Bottom; ++row) {
        std::uint32_t* line = t.Bitmap->ScanLine(row);
        ForSpans(t, row, v.Left, v.Right, [&](int a, int b) {
            CombineSpan(line + a, none.data(), b - a,
                        [&](std::uint32_t s, std::uint32_t d) { return Ternary(t.Index, t.Brush, s, d); });
        });
    }
    return true;
}

bool BitBltAt(TCanvas& dst, TPoint o, int x, int y, int w, int h, const TCanvas& src, TPoint so, int sx, int sy,
              TRop rop)
{
    std::uint8_t index = RopIndex(rop);
    if (!UsesSource(index)) return PatBltAt(dst, o, x, y, w, h, rop);
    const TBitmap* from = src.Bitmap();
    if (!dst.Bitmap() || !from || w <= 0 || h <= 0) return false;
    Target t = TargetFor(dst, rop);
    Conversion convert = ConversionFor(dst, src);
    std::int64_t dx = std::int64_t(x) - o.X, dy = std::int64_t(y) - o.Y;
    std::int64_t sdx = std::int64_t(sx) - so.X, sdy = std::int64_t(sy) - so.Y;
    // The destination pixels within the clip whose source lies inside the
    // source bitmap; destination x reads source x + shiftX.
    std::int64_t shiftX = sdx - dx, shiftY = sdy - dy;
    TRect v = Visible(t, std::max(dx, -shiftX), std::max(dy, -shiftY), std::min(dx + w, from->Width() - shiftX),
                      std::min(dy + h, from->Height() - shiftY));
    if (v.IsEmpty()) return true;
    int x0 = v.Left, x1 = v.Right, y0 = v.Top, y1 = v.Bottom;
    // Copies within one bitmap go bottom up when moving down.
    bool upward = from == t.Bitmap && dy > sdy;
    if (index == 0xCC && convert.How == Conversion::None) {
        // A plain copy: whole runs at once, overlapping runs included.
        for (int i = 0; i < y1 - y0; ++i) {
            int ry = upward ? y1 - 1 - i : y0 + i;
            const std::uint32_t* s = from->ScanLine(int(ry + shiftY));
            std::uint32_t* line = t.Bitmap->ScanLine(ry);
            ForSpans(t, ry, x0, x1, [&](int a, int b) {
                std::memmove(line + a, s + (a + shiftX), std::size_t(b - a) * sizeof(std::uint32_t));
            });
        }
        return true;
    }
    std::vector<std::uint32_t> row(static_cast<std::size_t>(x1 - x0));
    for (int i = 0; i < y1 - y0; ++i) {
        int ry = upward ? y1 - 1 - i : y0 + i;
        const std::uint32_t* s = from->ScanLine(int(ry + shiftY)) + (x0 + shiftX);
        for (int k = 0; k < x1 - x0; ++k)
            row[static_cast<std::size_t>(k)] = convert(s[k]);
        std::uint32_t* line = t.Bitmap->ScanLine(ry);
        ForSpans(t, ry, x0, x1, [&](int a, int b) { Combine(index, t.Brush, line + a, row.data() + (a - x0), b - a); });
    }
    return true;
}

// One axis of a stretch: for destination position from + i, the source range
// [First[i], Last[i]) (a single index unless shrinking with a combining mode).
// Only the positions [from, to) that can be drawn are mapped.
struct AxisMap {
    std::vector<int> First, Last;
};

AxisMap MapAxis(std::int64_t from, std::int64_t to, std::int64_t dstLen, std::int64_t srcStart, std::int64_t srcLen,
                bool flip, bool combine, int srcLimit)
{
    AxisMap m;
    m.First.resize(static_cast<std::size_t>(to - from));
    m.Last.resize(static_cast<std::size_t>(to - from));
    for (std::int64_t i = from; i < to; ++i) {
        // Lengths are at most 2^31, so the products fit in 64 bits.
        std::int64_t a = i * srcLen / dstLen;
        std::int64_t b = combine ? std::max(a + 1, (i + 1) * srcLen / dstLen) : a + 1;
        if (flip) {
            std::int64_t fa = srcLen - b, fb = srcLen - a;
            a = fa;
            b = fb;
        }
        a += srcStart;
        b += srcStart;
        a = std::clamp<std::int64_t>(a, 0, srcLimit);
        b = std::clamp<std::int64_t>(b, 0, srcLimit);
        m.First[static_cast<std::size_t>(i - from)] = static_cast<int>(a);
        m.Last[static_cast<std::size_t>(i - from)] = static_cast<int>(b);   // a == b: outside the source
    }
    return m;
}

// A negative extent runs left (or up) from pos, pos itself included: the
// mirrored copy of a w-pixel row is drawn at x = w - 1 with extent -w.
void Normalize(std::int64_t& pos, std::int64_t& len, bool& flip)
{
    if (len < 0) {
        pos += len + 1;
        len = -len;
        flip = !flip;
    }
}

// One axis of both sides of a stretch: each turned round when negative, a
// mirror when just one of them was.
void NormalizeBoth(std::int64_t& pos, std::int64_t& len, std::int64_t& srcPos, std::int64_t& srcLen, bool& flip)
{
    Normalize(pos, len, flip);
    Normalize(srcPos, srcLen, flip);
}

// The colour between two pixel words, w of 256 toward b.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    std::uint32_t rb = ((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8 & 0xFF00FFu;
    std::uint32_t g = ((a & 0xFF00u) * (256 - w) + (b & 0xFF00u) * w) >> 8 & 0xFF00u;
    return 0xFF000000u | rb | g;
}

// One axis of a filtered stretch: for each destination position, the two
// source positions it lies between and the weight of the second, in 256ths.
struct SmoothAxis {
    std::vector<int> First, Second;
    std::vector<std::uint32_t> Weight;
};

SmoothAxis MapSmooth(std::int64_t from, std::int64_t to, std::int64_t dstLen, std::int64_t srcStart,
                     std::int64_t srcLen, int srcLimit)
{
    SmoothAxis m;
    std::size_t n = static_cast<std::size_t>(to - from);
    m.First.resize(n);
    m.Second.resize(n);
    m.Weight.resize(n);
    // Pixel centres meet: position i samples the source at (i + 0.5) * srcLen / dstLen - 0.5.
    std::int64_t lo = std::max<std::int64_t>(srcStart, 0), hi = std::min<std::int64_t>(srcStart + srcLen, srcLimit) - 1;
    for (std::int64_t i = from; i < to; ++i) {
        double u = (double(i) + 0.5) * double(srcLen) / double(dstLen) - 0.5 + double(srcStart);
        u = std::clamp(u, double(lo), double(std::max(lo, hi)));
        std::int64_t a = static_cast<std::int64_t>(u);
        std::size_t k = static_cast<std::size_t>(i - from);
        m.First[k] = int(a);
        m.Second[k] = int(std::min(a + 1, std::max(lo, hi)));
        m.Weight[k] = std::uint32_t((u - double(a)) * 256.0);
    }
    return m;
}

// A pixel with alpha weighed by its opacity (premultiplied), so that
// filtering does not bring the colour of transparent pixels in.
inline std::uint32_t Premultiplied(std::uint32_t p)
{
    std::uint32_t a = p >> 24;
    std::uint32_t rb = (p & 0xFF00FFu) * a + 0x800080u;
    rb = ((rb + (rb >> 8 & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t g = (p & 0xFF00u) * a + 0x8000u;
    g = ((g + (g >> 8 & 0xFF00u)) >> 8) & 0xFF00u;
    return a << 24 | rb | g;
}

// Mix with the opacity mixed as well.
inline std::uint32_t MixWithAlpha(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    std::uint32_t alpha = ((a >> 24) * (256 - w) + (b >> 24) * w) >> 8;
    return (Mix(a, b, w) & 0xFFFFFFu) | alpha << 24;
}

// A premultiplied pixel over the destination.
inline std::uint32_t OverPremultiplied(std::uint32_t s, std::uint32_t d)
{
    std::uint32_t na = 255 - (s >> 24);
    std::uint32_t rb = (d & 0xFF00FFu) * na + 0x800080u;
    rb = ((rb + (rb >> 8 & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t g = (d & 0xFF00u) * na + 0x8000u;
    g = ((g + (g >> 8 & 0xFF00u)) >> 8) & 0xFF00u;
    return 0xFF000000u | (((s & 0xFF00FFu) + rb) & 0xFF00FFu) | (((s & 0xFF00u) + g) & 0xFF00u);
}

// A copy stretched with bilinear filtering, for photographs shown on a
// scaled surface; the source rectangle's edge pixels are repeated. A
// picture with alpha is filtered premultiplied and blended over what is
// there.
template <bool Alpha>
void SmoothStretch(const Target& t, const TRect& visible, std::int64_t dx, std::int64_t dy, std::int64_t w,
                   std::int64_t h, const TBitmap& from, std::int64_t sx, std::int64_t sy, std::int64_t sw,
                   std::int64_t sh)
{
    if (sx >= from.Width() || sy >= from.Height() || sx + sw <= 0 || sy + sh <= 0) return;
    SmoothAxis cols = MapSmooth(visible.Left - dx, visible.Right - dx, w, sx, sw, from.Width());
    SmoothAxis rows = MapSmooth(visible.Top - dy, visible.Bottom - dy, h, sy, sh, from.Height());
    auto load = [](std::uint32_t p) { return Alpha ? Premultiplied(p) : p; };
    auto mix = [](std::uint32_t a, std::uint32_t b, std::uint32_t w) {
        return Alpha ? MixWithAlpha(a, b, w) : Mix(a, b, w);
    };
    std::vector<std::uint32_t> row(static_cast<std::size_t>(visible.Width()));
    for (int ry = visible.Top; ry < visible.Bottom; ++ry) {
        std::size_t ri = static_cast<std::size_t>(ry - visible.Top);
        const std::uint32_t* upper = from.ScanLine(rows.First[ri]);
        const std::uint32_t* lower = from.ScanLine(rows.Second[ri]);
        std::uint32_t wy = rows.Weight[ri];
        for (std::size_t k = 0; k < row.size(); ++k) {
            int a = cols.First[k], b = cols.Second[k];
            std::uint32_t wx = cols.Weight[k];
            row[k] = mix(mix(load(upper[a]), load(upper[b]), wx), mix(load(lower[a]), load(lower[b]), wx), wy);
        }
        std::uint32_t* line = t.Bitmap->ScanLine(ry);
        ForSpans(t, ry, visible.Left, visible.Right, [&](int a, int b) {
            for (int cx = a; cx < b; ++cx) {
                std::uint32_t v = row[std::size_t(cx - visible.Left)];
                line[cx] = Alpha ? OverPremultiplied(v, line[cx]) : v;
            }
        });
    }
}

// The number of pixels a stretch covers, whichever way its extents run.
std::int64_t Area(std::int64_t w, std::int64_t h) { return std::abs(w) * std::abs(h); }

// Area: the size of the stretch in the destination's logical pixels, by
// which one too large to draw is refused whatever the canvas's scale.
bool StretchBltAt(TCanvas& dst, TPoint o, int x, int y, int w, int h, const TCanvas& src, TPoint so, int sx, int sy,
                  int sw, int sh, TRop rop, bool smooth, std::int64_t area)
{
    std::uint8_t index = RopIndex(rop);
    if (!UsesSource(index))
        return PatBltAt(dst, o, x, y, w == INT_MIN ? INT_MAX : std::abs(w), h == INT_MIN ? INT_MAX : std::abs(h), rop);
    const TBitmap* from = src.Bitmap();
    if (!dst.Bitmap() || !from || w == 0 || h == 0 || sw == 0 || sh == 0) return false;
    // Nothing to stretch: a picture drawn at its own size is a plain copy.
    if (w == sw && h == sh && w > 0 && h > 0) return BitBltAt(dst, o, x, y, w, h, src, so, sx, sy, rop);
    // 64 bits from here: a negative extent is turned round without overflow.
    std::int64_t x64 = x, y64 = y, w64 = w, h64 = h, sx64 = sx, sy64 = sy, sw64 = sw, sh64 = sh;
    bool flipX = false, flipY = false;
    NormalizeBoth(x64, w64, sx64, sw64, flipX);
    NormalizeBoth(y64, h64, sy64, sh64, flipY);
    if (area > TBitmap::MaxPixels) return false;
    Target t = TargetFor(dst, rop);
    Conversion convert = ConversionFor(dst, src);
    std::int64_t dx = x64 - o.X, dy = y64 - o.Y;
    int mode = dst.StretchBltMode();
    bool combine = mode == BLACKONWHITE || mode == WHITEONBLACK;
    bool useAnd = mode == BLACKONWHITE;
    // Only the destination pixels that can be drawn are mapped.
    TRect visible = Visible(t, dx, dy, dx + w64, dy + h64);
    if (visible.IsEmpty()) return true;
    if (smooth && index == 0xCC && convert.How == Conversion::None && !flipX && !flipY && !t.Bitmap->Monochrome()) {
        SmoothStretch<false>(t, visible, dx, dy, w64, h64, *from, sx64 - so.X, sy64 - so.Y, sw64, sh64);
        return true;
    }
    AxisMap cols = MapAxis(visible.Left - dx, visible.Right - dx, w64, sx64 - so.X, sw64, flipX, combine && sw64 > w64,
                           from->Width());
    AxisMap rows = MapAxis(visible.Top - dy, visible.Bottom - dy, h64, sy64 - so.Y, sh64, flipY, combine && sh64 > h64,
                           from->Height());
    std::vector<std::uint32_t> row(static_cast<std::size_t>(visible.Width()));
    std::vector<bool> inside(static_cast<std::size_t>(visible.Width()));
    for (int ry = visible.Top; ry < visible.Bottom; ++ry) {
        std::size_t ri = static_cast<std::size_t>(ry - visible.Top);
        int r0 = rows.First[ri], r1 = rows.Last[ri];
        if (r0 >= r1) continue;
        for (int cx = visible.Left; cx < visible.Right; ++cx) {
            std::size_t ci = static_cast<std::size_t>(cx - visible.Left);
            int c0 = cols.First[ci], c1 = cols.Last[ci];
            std::size_t k = static_cast<std::size_t>(cx - visible.Left);
            inside[k] = c0 < c1;
            if (!inside[k]) continue;
            std::uint32_t v = from->ScanLine(r0)[c0];
            if (combine)
                for (int sy2 = r0; sy2 < r1; ++sy2)
                    for (int sx2 = c0; sx2 < c1; ++sx2) {
                        std::uint32_t p = from->ScanLine(sy2)[sx2];
                        v = useAnd ? (v & p) : (v | p);
                    }
            row[k] = convert(v | 0xFF000000u);
        }
        std::uint32_t* line = t.Bitmap->ScanLine(ry);
        ForSpans(t, ry, visible.Left, visible.Right, [&](int a, int b) {
            for (int cx = a; cx < b; ++cx) {
                std::size_t k = static_cast<std::size_t>(cx - visible.Left);
                if (inside[k]) Combine(index, t.Brush, line + cx, row.data() + k, 1);
            }
        });
    }
    return true;
}


// Source over destination by the source's alpha a, each channel
// (s a + d (255 - a)) / 255 rounded; red and blue share one word, each in a
// 16-bit lane, and y / 255 is (y + y / 256) / 256 for y = x + 128.
inline std::uint32_t BlendOver(std::uint32_t s, std::uint32_t d)
{
    std::uint32_t a = s >> 24;
    if (a == 0xFF) return s;
    if (a == 0) return d | 0xFF000000u;
    std::uint32_t na = 255 - a;
    std::uint32_t rb = (s & 0xFF00FFu) * a + (d & 0xFF00FFu) * na + 0x800080u;
    rb = ((rb + (rb >> 8 & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t g = (s & 0xFF00u) * a + (d & 0xFF00u) * na + 0x8000u;
    g = ((g + (g >> 8 & 0xFF00u)) >> 8) & 0xFF00u;
    return 0xFF000000u | rb | g;
}

// n source pixels blended over n destination pixels, four at a time where
// SSE2 is there (the same rounding as BlendOver, so both give one result).
void BlendSpan(std::uint32_t* dst, const std::uint32_t* src, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128),
                  opaque = _mm_set1_epi32(int(0xFF000000u));
    auto blend = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a))),
                                  half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < n; ++i)
        dst[i] = BlendOver(src[i], dst[i]);
}


bool AlphaStretchBltAt(TCanvas& dst, TPoint o, int x, int y, int w, int h, const TBitmap& src, int sx, int sy, int sw,
                       int sh, bool smooth, std::int64_t area)
{
    if (!dst.Bitmap() || w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || src.Empty()) return false;
    if (area > TBitmap::MaxPixels) return false;
    Target t = TargetFor(dst, SRCCOPY);
    std::int64_t dx = std::int64_t(x) - o.X, dy = std::int64_t(y) - o.Y;
    // Only the destination pixels that can be drawn are mapped and blended.
    TRect visible = Visible(t, dx, dy, dx + w, dy + h);
    if (visible.IsEmpty()) return true;
    bool alpha = src.HasAlpha();
    if (w == sw && h == sh && sx >= 0 && sy >= 0 && std::int64_t(sx) + sw <= src.Width() &&
        std::int64_t(sy) + sh <= src.Height()) {
        // At its own size: row by row, no mapping.
        for (int ry = visible.Top; ry < visible.Bottom; ++ry) {
            const std::uint32_t* from = src.ScanLine(int(sy + (ry - dy))) + (sx - dx);
            std::uint32_t* line = t.Bitmap->ScanLine(ry);
            ForSpans(t, ry, visible.Left, visible.Right, [&](int a, int b) {
                if (alpha) {
                    BlendSpan(line + a, from + a, b - a);
                    return;
                }
                for (int cx = a; cx < b; ++cx)
                    line[cx] = from[cx] | 0xFF000000u;
            });
        }
        return true;
    }
    if (smooth) {
        if (alpha)
            SmoothStretch<true>(t, visible, dx, dy, w, h, src, sx, sy, sw, sh);
        else
            SmoothStretch<false>(t, visible, dx, dy, w, h, src, sx, sy, sw, sh);
        return true;
    }
    AxisMap cols = MapAxis(visible.Left - dx, visible.Right - dx, w, sx, sw, false, false, src.Width());
    AxisMap rows = MapAxis(visible.Top - dy, visible.Bottom - dy, h, sy, sh, false, false, src.Height());
    for (int ry = visible.Top; ry < visible.Bottom; ++ry) {
        std::size_t ri = static_cast<std::size_t>(ry - visible.Top);
        if (rows.First[ri] >= rows.Last[ri]) continue;
        const std::uint32_t* from = src.ScanLine(rows.First[ri]);
        std::uint32_t* line = t.Bitmap->ScanLine(ry);
        ForSpans(t, ry, visible.Left, visible.Right, [&](int a, int b) {
            for (int cx = a; cx < b; ++cx) {
                std::size_t ci = static_cast<std::size_t>(cx - visible.Left);
                if (cols.First[ci] >= cols.Last[ci]) continue;
                std::uint32_t s = from[cols.First[ci]];
                line[cx] = alpha ? BlendOver(s, line[cx]) : s | 0xFF000000u;
            }
        });
    }
    return true;
}

// A logical extent of a canvas as device pixels: [pos, pos + len) after a
// negative extent was turned round, mapped through the canvas's scale.
struct TDeviceSpan {
    int Pos = 0;
    int Len = 0;
};

TDeviceSpan DeviceSpan(const TCanvas& canvas, std::int64_t pos, std::int64_t len, bool vertical)
{
    auto map = [&](std::int64_t v) {
        int c = Saturated(v);
        return vertical ? canvas.DeviceY(c) : canvas.DeviceX(c);
    };
    int a = map(pos), b = map(pos + len);
    return {a, Saturated(std::int64_t(b) - a)};
}

// A blit between canvases of which one is scaled, done on device pixels:
// each side's rectangle mapped through its own canvas, then stretched from
// the one onto the other. Raster operations and masks keep working, as both
// pictures of a masked pair map onto the same device pixels.
bool ScaledBlt(TCanvas& dst, int x, int y, int w, int h, const TCanvas& src, int sx, int sy, int sw, int sh, TRop rop,
               bool smooth)
{
    std::int64_t x64 = x, y64 = y, w64 = w, h64 = h, sx64 = sx, sy64 = sy, sw64 = sw, sh64 = sh;
    bool flipX = false, flipY = false;
    NormalizeBoth(x64, w64, sx64, sw64, flipX);
    NormalizeBoth(y64, h64, sy64, sh64, flipY);
    TDeviceSpan dxs = DeviceSpan(dst, x64, w64, false), dys = DeviceSpan(dst, y64, h64, true);
    TDeviceSpan sxs = DeviceSpan(src, sx64, sw64, false), sys = DeviceSpan(src, sy64, sh64, true);
    if (dxs.Len <= 0 || dys.Len <= 0 || sxs.Len <= 0 || sys.Len <= 0) return true;
    // A mirrored copy runs back from the last device pixel of its span.
    int px = flipX ? dxs.Pos + dxs.Len - 1 : dxs.Pos, pw = flipX ? -dxs.Len : dxs.Len;
    int py = flipY ? dys.Pos + dys.Len - 1 : dys.Pos, ph = flipY ? -dys.Len : dys.Len;
    // A copy of the same size is never refused, as on a canvas of no scale.
    std::int64_t area = w == sw && h == sh && w > 0 && h > 0 ? 0 : Area(w64, h64);
    return StretchBltAt(dst, {}, px, py, pw, ph, src, {}, sxs.Pos, sys.Pos, sxs.Len, sys.Len, rop, smooth, area);
}

// Whether a copy onto a scaled canvas is filtered: a colour picture copied
// plainly, in a mode that does not combine pixels. Raster operations and
// masks take the nearest pixel, so that their pairs still meet exactly.
bool SmoothCopy(const TCanvas& dst, const TCanvas& src, TRop rop)
{
    int mode = dst.StretchBltMode();
    return dst.Scaled() && !src.Scaled() && rop == SRCCOPY && (mode == COLORONCOLOR || mode == HALFTONE) &&
           src.Bitmap() && !src.Bitmap()->Monochrome();
}

}   // namespace

bool PatBlt(TCanvas& dst, int x, int y, int w, int h, TRop rop)
{
    if (dst.Backend()) return dst.Backend()->Pattern(dst, Rect(x, y, x + w, y + h), rop);
    if (dst.Scaled()) {
        if (w <= 0 || h <= 0) return false;
        TDeviceSpan xs = DeviceSpan(dst, x, w, false), ys = DeviceSpan(dst, y, h, true);
        return PatBltAt(dst, {}, xs.Pos, ys.Pos, xs.Len, ys.Len, rop);
    }
    return PatBltAt(dst, dst.OriginOffset(), x, y, w, h, rop);
}

bool BitBlt(TCanvas& dst, int x, int y, int w, int h, const TCanvas& src, int sx, int sy, TRop rop)
{
    if (dst.Backend())
        return dst.Backend()->Picture(dst, Rect(x, y, x + w, y + h), src, Rect(sx, sy, sx + w, sy + h), rop);
    if (dst.Scaled() || src.Scaled()) {
        if (w <= 0 || h <= 0) return false;
        return ScaledBlt(dst, x, y, w, h, src, sx, sy, w, h, rop, false);
    }
    return BitBltAt(dst, dst.OriginOffset(), x, y, w, h, src, src.OriginOffset(), sx, sy, rop);
}

bool StretchBlt(TCanvas& dst, int x, int y, int w, int h, const TCanvas& src, int sx, int sy, int sw, int sh, TRop rop)
{
    if (dst.Backend())
        return dst.Backend()->Picture(dst, Rect(x, y, Saturated(std::int64_t(x) + w), Saturated(std::int64_t(y) + h)),
                                      src,
                                      Rect(sx, sy, Saturated(std::int64_t(sx) + sw), Saturated(std::int64_t(sy) + sh)),
                                      rop);
    if ((dst.Scaled() || src.Scaled()) && UsesSource(RopIndex(rop))) {
        if (!dst.Bitmap() || !src.Bitmap() || w == 0 || h == 0 || sw == 0 || sh == 0) return false;
        return ScaledBlt(dst, x, y, w, h, src, sx, sy, sw, sh, rop, SmoothCopy(dst, src, rop));
    }
    if (dst.Scaled())
        return PatBlt(dst, x, y, w == INT_MIN ? INT_MAX : std::abs(w), h == INT_MIN ? INT_MAX : std::abs(h), rop);
    return StretchBltAt(dst, dst.OriginOffset(), x, y, w, h, src, src.OriginOffset(), sx, sy, sw, sh, rop, false,
                        Area(w, h));
}

bool AlphaStretchBlt(TCanvas& dst, int x, int y, int w, int h, const TBitmap& src, int sx, int sy, int sw, int sh)
{
    if (dst.Backend()) {
        if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || src.Empty()) return false;
        return dst.Backend()->AlphaPicture(dst,
                                           Rect(x, y, Saturated(std::int64_t(x) + w), Saturated(std::int64_t(y) + h)),
                                           src, Rect(sx, sy, sx + sw, sy + sh));
    }
    if (dst.Scaled()) {
        if (w <= 0 || h <= 0) return false;
        TDeviceSpan xs = DeviceSpan(dst, x, w, false), ys = DeviceSpan(dst, y, h, true);
        return AlphaStretchBltAt(dst, {}, xs.Pos, ys.Pos, xs.Len, ys.Len, src, sx, sy, sw, sh, true, Area(w, h));
    }
    return AlphaStretchBltAt(dst, dst.OriginOffset(), x, y, w, h, src, sx, sy, sw, sh, false, Area(w, h));
}
