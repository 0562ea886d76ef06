// The canvas's drawing: filling, frames, pixels and shapes, each clipped to
// the surface and the clip before its loop.
#include "CanvasBackend.h"
#include "QtBridge.h"
#include "Region.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

std::uint32_t PixelWord(TColor rgb)
{
    return 0xFF000000u | std::uint32_t(GetRValue(rgb)) << 16 | std::uint32_t(GetGValue(rgb)) << 8 |
           std::uint32_t(GetBValue(rgb));
}

// Sets n pixel words: a byte fill when the word's four bytes agree (white,
// black), else a short run copied onto itself in doubling blocks, so that
// the library's wide copies do the work rather than a word-by-word loop.
void FillWords(std::uint32_t* p, int n, std::uint32_t word)
{
    if (n <= 0) return;
    if (word == (word & 0xFFu) * 0x01010101u) {
        std::memset(p, int(word & 0xFF), std::size_t(n) * sizeof *p);
        return;
    }
    int done = std::min(n, 16);
    std::fill(p, p + done, word);
    while (done < n) {
        int count = std::min(done, n - done);
        std::memcpy(p + done, p, std::size_t(count) * sizeof *p);
        done += count;
    }
}

void FillDevice(TCanvas& canvas, TRect d, std::uint32_t word)
{
    TBitmap* bitmap = canvas.Bitmap();
    const TCanvas::ClipState& clip = canvas.CurrentClip();
    d = IntersectRect(d, clip.Bounds);
    if (d.IsEmpty()) return;
    if (canvas.Backend()) {
        canvas.Backend()->Fill(d, word);
        return;
    }
    if (clip.Rectangular) {
        for (int y = d.Top; y < d.Bottom; ++y)
            FillWords(bitmap->ScanLine(y) + d.Left, d.Right - d.Left, word);
        return;
    }
    for (int y = d.Top; y < d.Bottom; ++y) {
        std::uint32_t* row = bitmap->ScanLine(y);
        clip.ForEachSpan(y, d.Left, d.Right, [&](int a, int b) { FillWords(row + a, b - a, word); });
    }
}

QPen MakePen(const TPen& pen, TColor rgb)
{
    if (pen.Style == TPenStyle::psClear) return QPen(Qt::NoPen);
    QPen p(ToQColor(rgb));
    p.setWidth(std::max(1, pen.Width));
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    switch (pen.Style) {
    case TPenStyle::psDash: p.setStyle(Qt::DashLine); break;
    case TPenStyle::psDot: p.setStyle(Qt::DotLine); break;
    case TPenStyle::psDashDot: p.setStyle(Qt::DashDotLine); break;
    case TPenStyle::psDashDotDot: p.setStyle(Qt::DashDotDotLine); break;
    default: p.setStyle(Qt::SolidLine);
    }
    return p;
}

// Sets the pen mode; true when it is a raster operation on the pixel words.
bool ApplyPenMode(QPainter& painter, TPenMode mode)
{
    switch (mode) {
    case TPenMode::pmNot: painter.setCompositionMode(QPainter::RasterOp_NotDestination); return true;
    case TPenMode::pmXor: painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); return true;
    case TPenMode::pmNotXor: painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); return true;
    case TPenMode::pmMerge: painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination); return true;
    case TPenMode::pmMask: painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination); return true;
    default: painter.setCompositionMode(QPainter::CompositionMode_Source); return false;
    }
}

}   // namespace

void TCanvas::FillRect(const TRect& r)
{
    if ((!Target && !DeviceBackend) || CanvasBrush.Style == TBrushStyle::bsClear) return;
    FillDevice(*this, DeviceRect(r), PixelWord(DeviceColor(CanvasBrush.Color)));
}

void TCanvas::FillRectColor(const TRect& r, TColor color)
{
    if (Target || DeviceBackend) FillDevice(*this, DeviceRect(r), PixelWord(DeviceColor(color)));
}

void TCanvas::FrameRect(const TRect& r)
{
    if ((!Target && !DeviceBackend) || r.IsEmpty() || CanvasBrush.Style == TBrushStyle::bsClear) return;
    std::uint32_t word = PixelWord(DeviceColor(CanvasBrush.Color));
    // Sides beyond the clip are pulled in to just outside it, where they
    // still draw nothing, so that the arithmetic on them stays small.
    bool scaled = Scaled();
    TRect b = scaled ? ClipRect() : CurrentClip().Bounds;
    TRect d = scaled ? r : Moved(r, -Origin.X, -Origin.Y);
    d = {std::clamp(d.Left, b.Left - 1, b.Right + 1), std::clamp(d.Top, b.Top - 1, b.Bottom + 1),
         std::clamp(d.Right, b.Left - 1, b.Right + 1), std::clamp(d.Bottom, b.Top - 1, b.Bottom + 1)};
    // At a scale each side is one logical pixel wide, in whole device pixels.
    auto side = [&](TRect s) { FillDevice(*this, scaled ? DeviceRect(s) : s, word); };
    side(Rect(d.Left, d.Top, d.Right, d.Top + 1));
    side(Rect(d.Left, d.Bottom - 1, d.Right, d.Bottom));
    side(Rect(d.Left, d.Top, d.Left + 1, d.Bottom));
    side(Rect(d.Right - 1, d.Top, d.Right, d.Bottom));
}

TColor TCanvas::Pixel(int x, int y) const { return Target ? Target->Pixel(DeviceX(x), DeviceY(y)) : clBlack; }

void TCanvas::SetPixel(int x, int y, TColor color)
{
    if (Scaled() || DeviceBackend) {
        // The logical pixel's block of device pixels.
        if (Target || DeviceBackend)
            FillDevice(*this, DeviceRect(Rect(x, y, x + 1, y + 1)), PixelWord(DeviceColor(color)));
        return;
    }
    int dx = Saturated(std::int64_t(x) - Origin.X), dy = Saturated(std::int64_t(y) - Origin.Y);
    if (Target && InClip(dx, dy)) Target->SetPixel(dx, dy, DeviceColor(color));
}

namespace {

// Prepares pen and brush on a painter; the pen's colour for pmBlack and
// pmWhite is fixed.
void SetUpShape(TCanvas& canvas, TCanvasPainter& p, bool withBrush)
{
    const TPen& pen = canvas.Pen();
    TColor penColor = canvas.DeviceColor(pen.Color);
    if (pen.Mode == TPenMode::pmBlack)
        penColor = clBlack;
    else if (pen.Mode == TPenMode::pmWhite)
        penColor = clWhite;
    p->setPen(MakePen(pen, penColor));
    if (withBrush && canvas.Brush().Style == TBrushStyle::bsSolid)
        p->setBrush(QBrush(ToQColor(canvas.DeviceColor(canvas.Brush().Color))));
    else
        p->setBrush(Qt::NoBrush);
    if (ApplyPenMode(*p, pen.Mode)) p.MarkRasterOp();
}

QPolygon ToQPolygon(std::span<const TPoint> points)
{
    QPolygon poly;
    poly.reserve(qsizetype(points.size()));
    for (const TPoint& pt : points)
        poly.append(QPoint(pt.X, pt.Y));
    return poly;
}

}   // namespace

namespace {

// How far outside the clip a pen's stroke can still reach in.
int PenReach(const TPen& pen) { return std::clamp(pen.Width, 1, 1 << 20) + 2; }

// A coordinate pulled in to at most reach pixels outside [low, high]: what
// lies beyond cannot be drawn, so the shape draws the same pixels, and the
// arithmetic on it and the toolkit's work stay within the surface's size.
int Pulled(int v, int low, int high, int reach)
{
    return Saturated(std::clamp<std::int64_t>(v, std::int64_t(low) - reach, std::int64_t(high) + reach));
}

}   // namespace

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    TRect clip = ClipRect();
    int reach = PenReach(CanvasPen);
    left = Pulled(left, clip.Left, clip.Right, reach);
    right = Pulled(right, clip.Left, clip.Right, reach);
    top = Pulled(top, clip.Top, clip.Bottom, reach);
    bottom = Pulled(bottom, clip.Top, clip.Bottom, reach);
    bool noPen = CanvasPen.Style == TPenStyle::psClear;
    // Without a pen the system fills one pixel less to the right and bottom.
    if (noPen) {
        FillRect(Rect(left, top, right - 1, bottom - 1));
        return;
    }
    FillRect(Rect(left + 1, top + 1, right - 1, bottom - 1));
    if (Scaled() && CanvasPen.Width <= 1 && CanvasPen.Style == TPenStyle::psSolid &&
        CanvasPen.Mode == TPenMode::pmCopy) {
        // The outline as four one-pixel sides, on whole device pixels.
        TBrush saved = CanvasBrush;
        CanvasBrush = {CanvasPen.Color, TBrushStyle::bsSolid};
        FrameRect(Rect(left, top, right, bottom));
        CanvasBrush = saved;
        return;
    }
    TCanvasPainter p(*this);
    if (!p.Active() || right - left < 1 || bottom - top < 1) return;
    SetUpShape(*this, p, false);
    p->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    // Only an ellipse whose box, with the pen's reach, meets the clip is drawn.
    TRect clip = ClipRect();
    int reach = PenReach(CanvasPen);
    if (std::max(left, right) < std::int64_t(clip.Left) - reach ||
        std::min(left, right) > std::int64_t(clip.Right) + reach ||
        std::max(top, bottom) < std::int64_t(clip.Top) - reach ||
        std::min(top, bottom) > std::int64_t(clip.Bottom) + reach)
        return;
    TCanvasPainter p(*this);
    if (!p.Active()) return;
    SetUpShape(*this, p, true);
    std::int64_t w = std::int64_t(right) - left - 1, h = std::int64_t(bottom) - top - 1;
    // A box far beyond the surface goes as real numbers, whose edges cannot overflow.
    constexpr std::int64_t Near = 1 << 24;
    if (std::abs(std::int64_t(left)) < Near && std::abs(std::int64_t(top)) < Near && std::abs(w) < Near &&
        std::abs(h) < Near)
        p->drawEllipse(QRect(left, top, int(w), int(h)));
    else
        p->drawEllipse(QRectF(left, top, double(w), double(h)));
}

namespace {

// A one-pixel solid line, stepped here so that the end point is left out in
// whichever direction the line runs, as the old drawing services do; the
// toolkit's own rasteriser drops a different pixel for lines drawn leftwards
// or upwards. Answers false for pens it leaves to the toolkit.
//
// The line takes one pixel per step along its longer axis; step k lies k
// pixels along it and floor((2 * k * minor + major) / (2 * major)) along the
// other (the pixels of the classic error-stepping loop, which rounds halves
// the same way). Only the steps whose pixels fall within the clip are taken,
// so the cost is bounded by the surface, whatever the end points.
bool DrawThinLine(TCanvas& canvas, TPoint from, TPoint to)
{
    const TPen& pen = canvas.Pen();
    if (pen.Width > 1 || pen.Style != TPenStyle::psSolid || pen.Mode != TPenMode::pmCopy) return false;
    std::int64_t dx = std::abs(std::int64_t(to.X) - from.X), dy = std::abs(std::int64_t(to.Y) - from.Y);
    int sx = from.X < to.X ? 1 : -1, sy = from.Y < to.Y ? 1 : -1;
    bool xMajor = dx >= dy;
    std::int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    if (major == 0) return true;
    if ((canvas.Scaled() || canvas.Backend()) && minor == 0) {
        // A rule: the logical pixels it covers, end point left out, as one block.
        std::int64_t lo = !xMajor || sx > 0 ? from.X : std::int64_t(to.X) + 1;
        std::int64_t top = xMajor || sy > 0 ? from.Y : std::int64_t(to.Y) + 1;
        std::int64_t w = xMajor ? major : 1, h = xMajor ? 1 : major;
        canvas.FillRectColor(Rect(Saturated(lo), Saturated(top), Saturated(lo + w), Saturated(top + h)), pen.Color);
        return true;
    }
    TRect clip = canvas.ClipRect();
    std::int64_t start = xMajor ? from.X : from.Y, step = xMajor ? sx : sy;
    std::int64_t low = xMajor ? clip.Left : clip.Top, high = xMajor ? clip.Right : clip.Bottom;
    // The steps k with start + step * k in [low, high).
    std::int64_t first = step > 0 ? low - start : start - high + 1;
    std::int64_t last = step > 0 ? high - start : start - low + 1;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, major);
    // 2 * k * minor needs 128 bits only when k and minor may come near 2^32.
    bool wide = major >= (std::int64_t(1) << 30);
    for (std::int64_t k = first; k < last; ++k) {
        std::int64_t across = minor == 0 ? 0
                              : wide     ? static_cast<std::int64_t>((__int128(2) * k * minor + major) / (2 * major))
                                         : (2 * k * minor + major) / (2 * major);
        std::int64_t along = start + step * k;
        std::int64_t other = (xMajor ? from.Y : from.X) + (xMajor ? sy : sx) * across;
        if (xMajor)
            canvas.SetPixel(int(along), int(other), pen.Color);
        else
            canvas.SetPixel(int(other), int(along), pen.Color);
    }
    return true;
}

}   // namespace

void TCanvas::LineTo(int x, int y)
{
    TPoint from = PenPos;
    PenPos = {x, y};
    if (DrawThinLine(*this, from, PenPos)) return;
    TCanvasPainter p(*this);
    if (!p.Active() || from == PenPos) return;
    SetUpShape(*this, p, false);
    p->drawLine(QPoint(from.X, from.Y), QPoint(x, y));
}

void TCanvas::Polyline(std::span<const TPoint> points)
{
    if (points.size() < 2) return;
    TCanvasPainter p(*this);
    if (!p.Active()) return;
    SetUpShape(*this, p, false);
    p->drawPolyline(ToQPolygon(points));
}

void TCanvas::Polygon(std::span<const TPoint> points)
{
    if (points.size() < 2) return;
    TCanvasPainter p(*this);
    if (!p.Active()) return;
    SetUpShape(*this, p, true);
    p->drawPolygon(ToQPolygon(points), Qt::OddEvenFill);
}
