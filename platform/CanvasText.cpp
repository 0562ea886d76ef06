// Text output and measurement on a canvas. Glyphs are placed at the summed
// advances of the font's width table, so what is measured is what is drawn.
#include "CanvasBackend.h"
#include "FontEngine.h"
#include "QtBridge.h"
#include "Utf8.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <climits>

namespace {

// The baseline origin of text of the given width, by the alignment flags.
TPoint TextOrigin(unsigned align, int x, int y, int width, const TTextMetric& m)
{
    std::int64_t left = x;
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (align & TA_RIGHT)
        left -= width;
    if ((align & TA_BASELINE) == TA_BASELINE) return {Saturated(left), y};
    if (align & TA_BOTTOM) return {Saturated(left), Saturated(std::int64_t(y) - m.tmDescent)};
    return {Saturated(left), Saturated(std::int64_t(y) + m.tmAscent)};
}

// The rectangle from (x, top) to (x + width, bottom), its right edge worked
// out without overflow.
TRect Span(int x, std::int64_t top, std::int64_t width, std::int64_t bottom)
{
    return Rect(x, Saturated(top), Saturated(x + width), Saturated(bottom));
}

// Renders one glyph the way the toolkit draws it at a whole-pixel pen
// position, and keeps only its covered box.
std::unique_ptr<TGlyphMask> RenderGlyph(const TFontEngine& e, const QRawFont& face, quint32 glyph, int advance)
{
    auto mask = std::make_unique<TGlyphMask>();
    if (!glyph) return mask;
    const TTextMetric& m = e.Metrics.Metric;
    int pad = std::max(4, e.EmPixels);
    int w = advance + 2 * pad, h = m.tmHeight + 2 * pad;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        QGlyphRun run;
        run.setRawFont(face);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(0, 0)});
        painter.setPen(Qt::white);
        painter.drawGlyphRun(QPointF(pad, pad + m.tmAscent), run);
    }
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (row[x] & 0xFF) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return mask;
    mask->Left = x0 - pad;
    mask->Top = y0 - pad - m.tmAscent;
    mask->Width = x1 - x0 + 1;
    mask->Height = y1 - y0 + 1;
    mask->Coverage.resize(std::size_t(mask->Width) * std::size_t(mask->Height));
    for (int y = 0; y < mask->Height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y0 + y)) + x0;
        for (int x = 0; x < mask->Width; ++x)
            mask->Coverage[std::size_t(y) * std::size_t(mask->Width) + std::size_t(x)] = std::uint8_t(row[x] & 0xFF);
    }
    mask->Rows.resize(std::size_t(mask->Height));
    for (int y = 0; y < mask->Height; ++y) {
        const std::uint8_t* coverage = mask->Coverage.data() + std::size_t(y) * std::size_t(mask->Width);
        int a = 0, z = mask->Width;
        while (a < z && coverage[a] == 0)
            ++a;
        while (z > a && coverage[z - 1] == 0)
            --z;
        mask->Rows[std::size_t(y)] = {std::uint16_t(a), std::uint16_t(z)};
    }
    return mask;
}

const TGlyphMask& MaskOf(const TFontEngine& e, unsigned char c)
{
    std::unique_ptr<TGlyphMask>& slot = e.Masks[c];
    if (!slot) slot = RenderGlyph(e, e.Raw, e.Glyphs[c], e.Metrics.Widths[c]);
    return *slot;
}

// The three channels of a pixel word in 16-bit lanes of a 64-bit word, so
// that one multiplication weighs all of them.
inline std::uint64_t Lanes(std::uint32_t p)
{
    return (p & 0xFFu) | std::uint64_t(p & 0xFF00u) << 8 | std::uint64_t(p & 0xFF0000u) << 16;
}

// Each channel of d moved toward the colour (in lanes) by a of 255, rounded
// to nearest: (v + 128 + ((v + 128) >> 8)) >> 8 is v / 255 rounded for every
// v up to 255 * 255, and no lane overflows into the next. A coverage of 0
// gives d back and one of 255 the colour itself.
inline std::uint32_t Blend(std::uint32_t d, std::uint64_t colorLanes, std::uint32_t a)
{
    constexpr std::uint64_t Low = 0x00FF00FF00FFull;
    std::uint64_t v = Lanes(d) * (255 - a) + colorLanes * a + 0x008000800080ull;
    v = (v + (v >> 8 & Low)) >> 8 & Low;
    return 0xFF000000u | std::uint32_t(v & 0xFF) | std::uint32_t(v >> 8 & 0xFF00) | std::uint32_t(v >> 16 & 0xFF0000);
}

// The colour blended onto one background at every coverage. Text mostly
// lies on one colour, whose pixels then take one lookup; others are blended.
struct TBlendTable {
    std::uint32_t Color = 0;
    std::uint32_t Background = 0;
    std::uint64_t ColorLanes = 0;
    std::array<std::uint32_t, 256> Pixels{};
};

// A few tables kept between calls: pages use few text colours on few
// backgrounds.
const TBlendTable& BlendTableFor(std::uint32_t color, std::uint32_t background)
{
    constexpr std::size_t Kept = 8;
    thread_local std::array<TBlendTable, Kept> tables;
    thread_local std::size_t used = 0, next = 0;
    for (std::size_t i = 0; i < used; ++i)
        if (tables[i].Color == color && tables[i].Background == background) return tables[i];
    std::size_t slot = used < Kept ? used++ : next++ % Kept;
    TBlendTable& t = tables[slot];
    t.Color = color;
    t.Background = background;
    t.ColorLanes = Lanes(color);
    for (std::uint32_t a = 0; a < 256; ++a)
        t.Pixels[a] = Blend(background, t.ColorLanes, a);
    return t;
}

// Blends coverage[a, z) onto line[a, z) (coverage indexed from the glyph's
// left column, left).
inline void BlendRun(std::uint32_t* line, const std::uint8_t* coverage, int left, int a, int z,
                     const TBlendTable& table, bool mono)
{
    const std::uint8_t* c = coverage - left;
    if (mono) {
        for (int x = a; x < z; ++x)
            if (c[x] >= 128) line[x] = table.Color;
        return;
    }
    for (int x = a; x < z; ++x) {
        std::uint32_t d = line[x];
        line[x] = d == table.Background ? table.Pixels[c[x]] : Blend(d, table.ColorLanes, c[x]);
    }
}

// Blends a glyph's coverage in the colour into the bitmap, at the device
// position of its pen on the baseline, within the canvas's clip.
void BlendGlyph(TBitmap& bitmap, const TCanvas::ClipState& clip, const TGlyphMask& mask, int penX, int baseline,
                const TBlendTable& table, bool mono)
{
    int left = penX + mask.Left, top = baseline + mask.Top;
    if (clip.Rectangular) {
        // One rectangle: the rows and columns are cut once for the glyph.
        int j0 = std::max(0, clip.Bounds.Top - top), j1 = std::min(mask.Height, clip.Bounds.Bottom - top);
        int lo = clip.Bounds.Left, hi = clip.Bounds.Right;
        for (int j = j0; j < j1; ++j) {
            const TGlyphMask::TRowExtent& row = mask.Rows[std::size_t(j)];
            int a = std::max(lo, left + row.Begin), z = std::min(hi, left + row.End);
            if (a < z)
                BlendRun(bitmap.ScanLine(top + j), mask.Coverage.data() + std::size_t(j) * std::size_t(mask.Width),
                         left, a, z, table, mono);
        }
        return;
    }
    for (int j = 0; j < mask.Height; ++j) {
        const TGlyphMask::TRowExtent& row = mask.Rows[std::size_t(j)];
        if (row.Begin >= row.End) continue;
        int y = top + j;
        const std::uint8_t* coverage = mask.Coverage.data() + std::size_t(j) * std::size_t(mask.Width);
        clip.ForEachSpan(y, left + row.Begin, left + row.End,
                         [&](int a, int z) { BlendRun(bitmap.ScanLine(y), coverage, left, a, z, table, mono); });
    }
}

std::uint32_t PixelWord(TColor rgb)
{
    return 0xFF000000u | std::uint32_t(GetRValue(rgb)) << 16 | std::uint32_t(GetGValue(rgb)) << 8 |
           std::uint32_t(GetBValue(rgb));
}

// The glyph of the character at p of UTF-8 text, its advance, and the bytes it takes.
const TGlyphMask& MaskAt(const TFontEngine& e, const unsigned char* p, const unsigned char* end, int& advance,
                         int& length)
{
    length = 1;
    if (*p < 0x80) {
        advance = e.Metrics.Widths[*p];
        return MaskOf(e, *p);
    }
    const TWideGlyph& g = e.Wide(DecodeUtf8(p, end, length));
    advance = g.Width;
    if (!g.Mask) g.Mask = g.Face ? RenderGlyph(e, *g.Face, g.Glyph, g.Width) : std::make_unique<TGlyphMask>();
    return *g.Mask;
}

// DrawGlyphs for UTF-8 text: one glyph per code point.
void DrawUtf8Glyphs(TBitmap& bitmap, const TCanvas::ClipState& clip, const TFontEngine& e, std::int64_t pen,
                    int baseline, std::string_view text, const TBlendTable& table, bool mono)
{
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    auto* end = p + text.size();
    while (p != end) {
        int advance = 0, length = 1;
        const TGlyphMask& mask = MaskAt(e, p, end, advance, length);
        std::int64_t left = pen + mask.Left;
        if (mask.Width > 0 && left < clip.Bounds.Right && left + mask.Width > clip.Bounds.Left)
            BlendGlyph(bitmap, clip, mask, int(pen), baseline, table, mono);
        pen += advance;
        p += length;
    }
}

// Draws the bytes with their pens at the summed advances from the origin
// (logical coordinates on the baseline); width is the sum of the advances.
void DrawGlyphs(TCanvas& canvas, const TFontEngine& e, TPoint origin, std::string_view text, int width, TColor color)
{
    TBitmap* bitmap = canvas.Bitmap();
    if (!bitmap || bitmap->Empty()) return;
    const TCanvas::ClipState& clip = canvas.CurrentClip();
    TPoint o = canvas.OriginOffset();
    std::int64_t pen = std::int64_t(origin.X) - o.X, baseline = std::int64_t(origin.Y) - o.Y;
    // Text wholly above or below the clip draws nothing.
    const TTextMetric& m = e.Metrics.Metric;
    int reach = m.tmHeight + std::max(4, e.EmPixels);   // as far as RenderGlyph looks
    if (baseline + reach < clip.Bounds.Top || baseline - reach >= clip.Bounds.Bottom) return;
    std::uint32_t word = PixelWord(color);
    bool mono = bitmap->Monochrome();
    // The background is guessed from the pixel at the text's origin; a wrong
    // guess only costs the lookups.
    int gx = int(std::clamp<std::int64_t>(pen, 0, bitmap->Width() - 1));
    int gy = int(std::clamp<std::int64_t>(baseline, 0, bitmap->Height() - 1));
    const TBlendTable& table = BlendTableFor(word, bitmap->ScanLine(gy)[gx]);
    // A glyph's mask reaches at most the renderer's pad beyond its advance. A
    // run that ends inside the clip, from a pen of ordinary size, is drawn
    // without a test per glyph: the blend cuts what lies left of the clip.
    if (e.Metrics.Utf8) {
        DrawUtf8Glyphs(*bitmap, clip, e, pen, int(baseline), text, table, mono);
        return;
    }
    int pad = std::max(4, e.EmPixels);
    if (pen > -(std::int64_t(1) << 30) && pen + width + pad <= clip.Bounds.Right) {
        int x = int(pen);
        for (unsigned char c : text) {
            const TGlyphMask& mask = MaskOf(e, c);
            if (mask.Width > 0) BlendGlyph(*bitmap, clip, mask, x, int(baseline), table, mono);
            x += e.Metrics.Widths[c];
        }
        return;
    }
    for (unsigned char c : text) {
        const TGlyphMask& mask = MaskOf(e, c);
        // Only glyphs that meet the clip are blended, so positions stay small.
        std::int64_t left = pen + mask.Left;
        if (mask.Width > 0 && left < clip.Bounds.Right && left + mask.Width > clip.Bounds.Left)
            BlendGlyph(*bitmap, clip, mask, int(pen), int(baseline), table, mono);
        pen += e.Metrics.Widths[c];
    }
}

// At a scale: the glyphs of the device's engine, each pen at the device
// position of its logical pen, the logical pens summing the advances the
// scale's measuring device gave layout.
void DrawGlyphsScaled(TCanvas& canvas, const TFontEngine& e, TPoint origin, std::string_view text, TColor color)
{
    TBitmap* bitmap = canvas.Bitmap();
    if (!bitmap || bitmap->Empty()) return;
    const TCanvas::ClipState& clip = canvas.CurrentClip();
    int baseline = canvas.DeviceY(origin.Y);
    int reach = e.Metrics.Metric.tmHeight + std::max(4, e.EmPixels);
    if (std::int64_t(baseline) + reach < clip.Bounds.Top || std::int64_t(baseline) - reach >= clip.Bounds.Bottom)
        return;
    bool mono = bitmap->Monochrome();
    int gx = std::clamp(canvas.DeviceX(origin.X), 0, bitmap->Width() - 1);
    int gy = std::clamp(baseline, 0, bitmap->Height() - 1);
    const TBlendTable& table = BlendTableFor(PixelWord(color), bitmap->ScanLine(gy)[gx]);
    std::int64_t pen = origin.X;
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    auto* end = p + text.size();
    while (p != end) {
        if (pen > INT_MAX) break;
        int x = canvas.DeviceX(int(pen));
        // One glyph per byte, or in UTF-8 per code point; the pens at layout's advances.
        int advance = 0, length = 1;
        const TGlyphMask& mask = e.Metrics.Utf8 ? MaskAt(e, p, end, advance, length) : MaskOf(e, *p);
        pen += e.Metrics.Utf8
                   ? e.PageMetrics.TextWidth(std::string_view(reinterpret_cast<const char*>(p), std::size_t(length)))
                   : e.PageMetrics.Widths[*p];
        p += length;
        if (x >= clip.Bounds.Right) break;
        std::int64_t left = std::int64_t(x) + mask.Left;
        if (mask.Width > 0 && left < clip.Bounds.Right && left + mask.Width > clip.Bounds.Left)
            BlendGlyph(*bitmap, clip, mask, x, baseline, table, mono);
    }
}

void DrawDecorations(TCanvas& canvas, const TFont& font, const TFontMetrics& m, TPoint origin, int width, TColor color)
{
    std::int64_t y = origin.Y;
    if (font.Style() & fsUnderline)
        canvas.FillRectColor(Span(origin.X, y + m.UnderlinePos, width, y + m.UnderlinePos + m.LineThickness), color);
    if (font.Style() & fsStrikeOut)
        canvas.FillRectColor(Span(origin.X, y - m.StrikeOutPos, width, y - m.StrikeOutPos + m.LineThickness), color);
}

// The glyphs on the canvas's device, a scaled bitmap or an ordinary one,
// then the underline and strike-out.
void DrawRun(TCanvas& canvas, const TFontEngine& e, const TFontMetrics& metrics, TPoint origin, std::string_view text,
             int width, TColor color)
{
    if (canvas.Backend())
        canvas.Backend()->Text(canvas, e, origin, text, color);
    else if (canvas.Scaled())
        DrawGlyphsScaled(canvas, e, origin, text, color);
    else
        DrawGlyphs(canvas, e, origin, text, width, color);
    DrawDecorations(canvas, canvas.Font(), metrics, origin, width, color);
}

}   // namespace

// The engine text is drawn with: the screen's, or at a scale the one made
// at the scale's resolution.
static const TFontEngine& TextEngine(const TFont& font, const TMeasuringDevice& device, bool scaled)
{
    return scaled ? FontEngineFor(font, device.PixelsPerInch()) : FontEngineFor(font);
}

void TCanvas::TextOut(int x, int y, std::string_view text)
{
    const TFontEngine& e = TextEngine(CanvasFont, Measure, Scaled());
    const TFontMetrics& metrics = Scaled() ? e.PageMetrics : e.Metrics;
    const TTextMetric& m = metrics.Metric;
    int width = metrics.TextWidth(text);
    if (Align & TA_UPDATECP) {
        x = PenPos.X;
        y = PenPos.Y;
    }
    TPoint origin = TextOrigin(Align, x, y, width, m);
    if (Align & TA_UPDATECP)
        PenPos.X = (Align & TA_CENTER) == TA_CENTER ? PenPos.X
                   : (Align & TA_RIGHT)             ? Saturated(std::int64_t(PenPos.X) - width)
                                                    : Saturated(std::int64_t(PenPos.X) + width);
    if (DcBkMode == OPAQUE && width > 0)
        FillRectColor(Span(origin.X, std::int64_t(origin.Y) - m.tmAscent, width, std::int64_t(origin.Y) + m.tmDescent),
                      DcBkColor);
    DrawRun(*this, e, metrics, origin, text, width, DeviceColor(DcTextColor));
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text)
{
    if (CanvasBrush.Style == TBrushStyle::bsSolid) FillRectColor(r, DcBkColor);
    const TFontEngine& e = TextEngine(CanvasFont, Measure, Scaled());
    const TFontMetrics& metrics = Scaled() ? e.PageMetrics : e.Metrics;
    int width = metrics.TextWidth(text);
    TPoint origin = TextOrigin(Align & ~TA_UPDATECP, x, y, width, metrics.Metric);
    // Clipped to the rectangle as well, for the time of the text.
    bool hadClip = HasClipRect;
    TRect savedClip = DeviceClipRect;
    TRect device = DeviceRect(r);
    DeviceClipRect = hadClip ? IntersectRect(DeviceClipRect, device) : device;
    HasClipRect = true;
    ClipChanged();
    DrawRun(*this, e, metrics, origin, text, width, DeviceColor(DcTextColor));
    HasClipRect = hadClip;
    DeviceClipRect = savedClip;
    ClipChanged();
}

TSize TCanvas::TextExtent(std::string_view text) const
{
    const TFontMetrics& m = Measure.Metrics(CanvasFont);
    return {m.TextWidth(text), m.Metric.tmHeight};
}

TTextMetric GetTextMetrics(const TCanvas& canvas)
{
    return canvas.MeasuringDevice().Metrics(const_cast<TCanvas&>(canvas).Font()).Metric;
}

TSize GetTextExtentPoint32(const TCanvas& canvas, std::string_view text) { return canvas.TextExtent(text); }

QFont ToQFont(const TFont& font)
{
    QFont f = FontEngineFor(font).Font;
    f.setUnderline((font.Style() & fsUnderline) != 0);
    f.setStrikeOut((font.Style() & fsStrikeOut) != 0);
    return f;
}
