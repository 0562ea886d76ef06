// Text output and measurement on a canvas. Glyphs are placed at the summed
// advances of the font's width table, so what is measured is what is drawn.
#include "FontEngine.h"
#include "QtBridge.h"

#include <QGlyphRun>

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

void DrawGlyphs(QPainter& painter, const TFontEngine& e, TPoint origin, std::string_view text, TColor color)
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(qsizetype(text.size()));
    positions.reserve(qsizetype(text.size()));
    int x = 0;
    for (unsigned char c : text) {
        if (quint32 g = e.Glyphs[c]) {
            glyphs.append(g);
            positions.append(QPointF(x, 0));
        }
        x += e.Metrics.Widths[c];
    }
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(e.Raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.setPen(ToQColor(color));
    painter.drawGlyphRun(QPointF(origin.X, origin.Y), run);
}

void DrawDecorations(QPainter& painter, const TFont& font, const TFontMetrics& m, TPoint origin, int width, TColor color)
{
    QColor c = ToQColor(color);
    if (font.Style() & fsUnderline)
        painter.fillRect(QRect(origin.X, origin.Y + m.UnderlinePos, width, m.LineThickness), c);
    if (font.Style() & fsStrikeOut)
        painter.fillRect(QRect(origin.X, origin.Y - m.StrikeOutPos, width, m.LineThickness), c);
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
    TCanvasPainter p(*this);
    if (!p.Active())
        return;
    TColor color = DeviceColor(DcTextColor);
    DrawGlyphs(*p, e, origin, text, color);
    DrawDecorations(*p, CanvasFont, e.Metrics, origin, width, color);
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text)
{
    if (CanvasBrush.Style == TBrushStyle::bsSolid)
        FillRectColor(r, DcBkColor);
    const TFontEngine& e = FontEngineFor(CanvasFont);
    int width = e.Metrics.TextWidth(text);
    TPoint origin = TextOrigin(Align & ~TA_UPDATECP, x, y, width, e.Metrics.Metric);
    TCanvasPainter p(*this, &r);
    if (!p.Active())
        return;
    TColor color = DeviceColor(DcTextColor);
    DrawGlyphs(*p, e, origin, text, color);
    DrawDecorations(*p, CanvasFont, e.Metrics, origin, width, color);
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
