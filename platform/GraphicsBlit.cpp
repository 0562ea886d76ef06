// Bit-block transfers: plain and stretched copies with the ternary raster
// operations, the colour/monochrome conversions and the stretch modes.
// Each destination row is first gathered from the source into a row buffer
// (converted to the destination's kind), then combined with the destination.
#include "Graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Black = 0xFF000000;

std::uint32_t Word(TColor rgb)
{
    return 0xFF000000u | std::uint32_t(GetRValue(rgb)) << 16 | std::uint32_t(GetGValue(rgb)) << 8 | std::uint32_t(GetBValue(rgb));
}

std::uint8_t RopIndex(TRop rop)
{
    return static_cast<std::uint8_t>(rop >> 16);
}

bool UsesSource(std::uint8_t index)
{
    return ((index >> 2) ^ index) & 0x33;
}

// The ternary operation of any index on 32-bit words: the or of the
// minterms the index selects (bit n stands for P = n>>2, S = n>>1, D = n).
std::uint32_t Ternary(std::uint8_t index, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    std::uint32_t r = 0;
    for (int n = 0; n < 8; ++n)
        if (index >> n & 1)
            r |= ((n & 4) ? p : ~p) & ((n & 2) ? s : ~s) & ((n & 1) ? d : ~d);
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
    std::uint32_t SrcBk = 0;    // colour to mono: this colour becomes white
    std::uint32_t DstBk = 0;    // mono to colour: white becomes this
    std::uint32_t DstText = 0;  // and black this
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

} // namespace

bool PatBlt(TCanvas& dst, int x, int y, int w, int h, TRop rop)
{
    if (!dst.Bitmap() || w <= 0 || h <= 0)
        return false;
    Target t = TargetFor(dst, rop);
    TPoint o = dst.OriginOffset();
    int dx = x - o.X, dy = y - o.Y;
    std::vector<std::uint32_t> none(static_cast<std::size_t>(w), 0);
    for (int row = std::max(dy, 0); row < std::min(dy + h, t.Bitmap->Height()); ++row) {
        std::uint32_t* line = t.Bitmap->ScanLine(row);
        ForSpans(t, row, dx, dx + w, [&](int a, int b) {
            CombineSpan(line + a, none.data(), b - a, [&](std::uint32_t s, std::uint32_t d) { return Ternary(t.Index, t.Brush, s, d); });
        });
    }
    return true;
}

bool BitBlt(TCanvas& dst, int x, int y, int w, int h, const TCanvas& src, int sx, int sy, TRop rop)
{
    std::uint8_t index = RopIndex(rop);
    if (!UsesSource(index))
        return PatBlt(dst, x, y, w, h, rop);
    const TBitmap* from = src.Bitmap();
    if (!dst.Bitmap() || !from || w <= 0 || h <= 0)
        return false;
    Target t = TargetFor(dst, rop);
    Conversion convert = ConversionFor(dst, src);
    TPoint o = dst.OriginOffset(), so = src.OriginOffset();
    int dx = x - o.X, dy = y - o.Y;
    int sdx = sx - so.X, sdy = sy - so.Y;
    // The destination columns whose source lies inside the source bitmap.
    int x0 = std::max(dx, dx - sdx), x1 = std::min(dx + w, dx - sdx + from->Width());
    int y0 = std::max(dy, dy - sdy), y1 = std::min(dy + h, dy - sdy + from->Height());
    if (x0 >= x1 || y0 >= y1)
        return true;
    // Copies within one bitmap go bottom up when moving down.
    bool upward = from == t.Bitmap && dy > sdy;
    if (index == 0xCC && convert.How == Conversion::None) {
        // A plain copy: whole runs at once, overlapping runs included.
        for (int i = 0; i < y1 - y0; ++i) {
            int ry = upward ? y1 - 1 - i : y0 + i;
            const std::uint32_t* s = from->ScanLine(ry - dy + sdy) + (sdx - dx);
            std::uint32_t* line = t.Bitmap->ScanLine(ry);
            ForSpans(t, ry, x0, x1, [&](int a, int b) {
                std::memmove(line + a, s + a, std::size_t(b - a) * sizeof(std::uint32_t));
            });
        }
        return true;
    }
    std::vector<std::uint32_t> row(static_cast<std::size_t>(x1 - x0));
    for (int i = 0; i < y1 - y0; ++i) {
        int ry = upward ? y1 - 1 - i : y0 + i;
        if (ry < t.Clip->Bounds.Top || ry >= t.Clip->Bounds.Bottom)
            continue;
        const std::uint32_t* s = from->ScanLine(ry - dy + sdy) + (x0 - dx + sdx);
        for (int k = 0; k < x1 - x0; ++k)
            row[static_cast<std::size_t>(k)] = convert(s[k]);
        std::uint32_t* line = t.Bitmap->ScanLine(ry);
        ForSpans(t, ry, x0, x1, [&](int a, int b) { Combine(index, t.Brush, line + a, row.data() + (a - x0), b - a); });
    }
    return true;
}

namespace {

// One axis of a stretch: for destination position i, the source range
// [First[i], Last[i]) (a single index unless shrinking with a combining mode).
struct AxisMap {
    std::vector<int> First, Last;
};

AxisMap MapAxis(int dstLen, int srcStart, int srcLen, bool flip, bool combine, int srcLimit)
{
    AxisMap m;
    m.First.resize(static_cast<std::size_t>(dstLen));
    m.Last.resize(static_cast<std::size_t>(dstLen));
    for (int i = 0; i < dstLen; ++i) {
        std::int64_t a = std::int64_t(i) * srcLen / dstLen;
        std::int64_t b = combine ? std::max(a + 1, std::int64_t(i + 1) * srcLen / dstLen) : a + 1;
        if (flip) {
            std::int64_t fa = srcLen - b, fb = srcLen - a;
            a = fa;
            b = fb;
        }
        a += srcStart;
        b += srcStart;
        a = std::clamp<std::int64_t>(a, 0, srcLimit);
        b = std::clamp<std::int64_t>(b, 0, srcLimit);
        m.First[static_cast<std::size_t>(i)] = static_cast<int>(a);
        m.Last[static_cast<std::size_t>(i)] = static_cast<int>(b);   // a == b: outside the source
    }
    return m;
}

// A negative extent runs left (or up) from pos, pos itself included: the
// mirrored copy of a w-pixel row is drawn at x = w - 1 with extent -w.
void Normalize(int& pos, int& len, bool& flip)
{
    if (len < 0) {
        pos += len + 1;
        len = -len;
        flip = !flip;
    }
}

} // namespace

bool StretchBlt(TCanvas& dst, int x, int y, int w, int h, const TCanvas& src,
                int sx, int sy, int sw, int sh, TRop rop)
{
    std::uint8_t index = RopIndex(rop);
    if (!UsesSource(index))
        return PatBlt(dst, x, y, std::abs(w), std::abs(h), rop);
    const TBitmap* from = src.Bitmap();
    if (!dst.Bitmap() || !from || w == 0 || h == 0 || sw == 0 || sh == 0)
        return false;
    bool flipX = false, flipY = false;
    Normalize(x, w, flipX);
    Normalize(sx, sw, flipX);
    Normalize(y, h, flipY);
    Normalize(sy, sh, flipY);
    if (std::int64_t(w) * h > TBitmap::MaxPixels)
        return false;
    Target t = TargetFor(dst, rop);
    Conversion convert = ConversionFor(dst, src);
    TPoint o = dst.OriginOffset(), so = src.OriginOffset();
    int dx = x - o.X, dy = y - o.Y;
    int mode = dst.StretchBltMode();
    bool combine = mode == BLACKONWHITE || mode == WHITEONBLACK;
    bool useAnd = mode == BLACKONWHITE;
    // Only the destination pixels that can be drawn are mapped.
    TRect visible = IntersectRect(t.Clip->Bounds, Rect(dx, dy, dx + w, dy + h));
    if (visible.IsEmpty())
        return true;
    AxisMap cols = MapAxis(w, sx - so.X, sw, flipX, combine && sw > w, from->Width());
    AxisMap rows = MapAxis(h, sy - so.Y, sh, flipY, combine && sh > h, from->Height());
    std::vector<std::uint32_t> row(static_cast<std::size_t>(visible.Width()));
    std::vector<bool> inside(static_cast<std::size_t>(visible.Width()));
    for (int ry = visible.Top; ry < visible.Bottom; ++ry) {
        std::size_t ri = static_cast<std::size_t>(ry - dy);
        int r0 = rows.First[ri], r1 = rows.Last[ri];
        if (r0 >= r1)
            continue;
        for (int cx = visible.Left; cx < visible.Right; ++cx) {
            std::size_t ci = static_cast<std::size_t>(cx - dx);
            int c0 = cols.First[ci], c1 = cols.Last[ci];
            std::size_t k = static_cast<std::size_t>(cx - visible.Left);
            inside[k] = c0 < c1;
            if (!inside[k])
                continue;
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
                if (inside[k])
                    Combine(index, t.Brush, line + cx, row.data() + k, 1);
            }
        });
    }
    return true;
}
