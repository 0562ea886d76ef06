// Text output and measurement on a canvas. Glyphs are placed at the summed
// advances of the font's width table, so what is measured is what is drawn.
#include "FontEngine.h"
#include "QtBridge.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// The baseline origin of text of the given width, by the alignment flags.
TPoint TextOrigin(unsigned align, int x, int y, int width, const TTextMetric& m)
{
    if ((align & TA_CENTER) == TA_CENTER)
        x -= width / 2;
    else if (align & TA_RIGHT)
        x -= width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        return {x, y};
    if (align & TA_BOTTOM)
        return {x, y - m.tmDescent};
    return {x, y + m.tmAscent};
}

// Renders one glyph the way the toolkit draws it at a whole-pixel pen
// position, and keeps only its covered box.
std::unique_ptr<TGlyphMask> RenderGlyph(const TFontEngine& e, unsigned char c)
{
    auto mask = std::make_unique<TGlyphMask>();
    quint32 glyph = e.Glyphs[c];
    if (!glyph)
        return mask;
    const TTextMetric& m = e.Metrics.Metric;
    int pad = std::max(4, e.EmPixels);
    int w = e.Metrics.Widths[c] + 2 * pad, h = m.tmHeight + 2 * pad;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        QGlyphRun run;
        run.setRawFont(e.Raw);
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
    if (x1 < 0)
        return mask;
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
    return mask;
}

const TGlyphMask& MaskOf(const TFontEngine& e, unsigned char c)
{
    std::unique_ptr<TGlyphMask>& slot = e.Masks[c];
    if (!slot)
        slot = RenderGlyph(e, c);
    return *slot;
}

// One channel moved from d toward s by a of 255.
inline std::uint32_t Mix(std::uint32_t d, std::uint32_t s, std::uint32_t a)
{
    return (d * (255 - a) + s * a + 127) / 255;
}

// Blends a glyph's coverage in the colour into the bitmap, at the device
// position of its pen on the baseline, within the canvas's clip.
void BlendGlyph(TBitmap& bitmap, const TCanvas::ClipState& clip, const TGlyphMask& mask, int penX, int baseline,
                std::uint32_t color, bool mono)
{
    int left = penX + mask.Left, top = baseline + mask.Top;
    std::uint32_t r = color >> 16 & 0xFF, g = color >> 8 & 0xFF, b = color & 0xFF;
    for (int j = 0; j < mask.Height; ++j) {
        int y = top + j;
        const std::uint8_t* coverage = mask.Coverage.data() + std::size_t(j) * std::size_t(mask.Width);
        clip.ForEachSpan(y, left, left + mask.Width, [&](int a, int z) {
            std::uint32_t* line = bitmap.ScanLine(y);
            for (int x = a; x < z; ++x) {
                std::uint32_t alpha = coverage[x - left];
                if (alpha == 0)
                    continue;
                if (alpha == 255 || (mono && alpha >= 128)) {
                    line[x] = color;
                } else if (!mono) {
                    std::uint32_t d = line[x];
                    line[x] = 0xFF000000u | Mix(d >> 16 & 0xFF, r, alpha) << 16 | Mix(d >> 8 & 0xFF, g, alpha) << 8 |
                              Mix(d & 0xFF, b, alpha);
                }
            }
        });
    }
}

std::uint32_t PixelWord(TColor rgb)
{
    return 0xFF000000u | std::uint32_t(GetRValue(rgb)) << 16 | std::uint32_t(GetGValue(rgb)) << 8 |
           std::uint32_t(GetBValue(rgb));
}

// Draws the bytes with their pens at the summed advances from the origin
// (logical coordinates on the baseline).
void DrawGlyphs(TCanvas& canvas, const TFontEngine& e, TPoint origin, std::string_view text, TColor color)
{
    TBitmap* bitmap = canvas.Bitmap();
    if (!bitmap || bitmap->Empty())
        return;
    const TCanvas::ClipState& clip = canvas.CurrentClip();
    TPoint o = canvas.OriginOffset();
    int pen = origin.X - o.X, baseline = origin.Y - o.Y;
    std::uint32_t word = PixelWord(color);
    bool mono = bitmap->Monochrome();
    for (unsigned char c : text) {
        const TGlyphMask& mask = MaskOf(e, c);
        if (mask.Width > 0)
            BlendGlyph(*bitmap, clip, mask, pen, baseline, word, mono);
        pen += e.Metrics.Widths[c];
    }
}

void DrawDecorations(TCanvas& canvas, const TFont& font, const TFontMetrics& m, TPoint origin, int width, TColor color)
{
    if (font.Style() & fsUnderline)
        canvas.FillRectColor(Rect(origin.X, origin.Y + m.UnderlinePos, origin.X + width,
                                  origin.Y + m.UnderlinePos + m.LineThickness), color);
    if (font.Style() & fsStrikeOut)
        canvas.FillRectColor(Rect(origin.X, origin.Y - m.StrikeOutPos, origin.X + width,
                                  origin.Y - m.StrikeOutPos + m.LineThickness), color);
}

} // namespace

void TCanvas::TextOut(int x, int y, std::string_view text)
{
    const TFontEngine& e = FontEngineFor(CanvasFont);
    const TTextMetric& m = e.Metrics.Metric;
    int width = e.Metrics.TextWidth(text);
    if (Align & TA_UPDATECP) {
        x = PenPos.X;
        y = PenPos.Y;
    }
    TPoint origin = TextOrigin(Align, x, y, width, m);
    if (Align & TA_UPDATECP)
        PenPos.X = (Align & TA_CENTER) == TA_CENTER ? PenPos.X : (Align & TA_RIGHT) ? PenPos.X - width : PenPos.X + width;
    if (DcBkMode == OPAQUE && width > 0)
        FillRectColor(Rect(origin.X, origin.Y - m.tmAscent, origin.X + width, origin.Y + m.tmDescent), DcBkColor);
    TColor color = DeviceColor(DcTextColor);
    DrawGlyphs(*this, e, origin, text, color);
    DrawDecorations(*this, CanvasFont, e.Metrics, origin, width, color);
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text)
{
    if (CanvasBrush.Style == TBrushStyle::bsSolid)
        FillRectColor(r, DcBkColor);
    const TFontEngine& e = FontEngineFor(CanvasFont);
    int width = e.Metrics.TextWidth(text);
    TPoint origin = TextOrigin(Align & ~TA_UPDATECP, x, y, width, e.Metrics.Metric);
    // Clipped to the rectangle as well, for the time of the text.
    bool hadClip = HasClipRect;
    TRect savedClip = DeviceClipRect;
    TRect device = OffsetRect(r, -Origin.X, -Origin.Y);
    DeviceClipRect = hadClip ? IntersectRect(DeviceClipRect, device) : device;
    HasClipRect = true;
    ClipChanged();
    TColor color = DeviceColor(DcTextColor);
    DrawGlyphs(*this, e, origin, text, color);
    DrawDecorations(*this, CanvasFont, e.Metrics, origin, width, color);
    HasClipRect = hadClip;
    DeviceClipRect = savedClip;
    ClipChanged();
}

TSize TCanvas::TextExtent(std::string_view text) const
{
    const TFontMetrics& m = CanvasFont.Metrics();
    return {m.TextWidth(text), m.Metric.tmHeight};
}

TTextMetric GetTextMetrics(const TCanvas& canvas)
{
    return const_cast<TCanvas&>(canvas).Font().TextMetric();
}

TSize GetTextExtentPoint32(const TCanvas& canvas, std::string_view text)
{
    return canvas.TextExtent(text);
}

QFont ToQFont(const TFont& font)
{
    QFont f = FontEngineFor(font).Font;
    f.setUnderline((font.Style() & fsUnderline) != 0);
    f.setStrikeOut((font.Style() & fsStrikeOut) != 0);
    return f;
}
