// The Qt painter over a canvas's bitmap.
#include "QtBridge.h"

#include <QRegion>

namespace {

QRegion ClipToQRegion(const TCanvas::ClipState& clip, const TRect& within)
{
    TRect r = IntersectRect(clip.Bounds, within);
    if (r.IsEmpty()) return QRegion();
    if (clip.Rectangular) return QRegion(r.Left, r.Top, r.Width(), r.Height());
    QList<QRect> rects;
    for (int y = r.Top; y < r.Bottom; ++y)
        clip.ForEachSpan(y, r.Left, r.Right, [&](int a, int b) { rects.append(QRect(a, y, b - a, 1)); });
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

void FixPixels(TBitmap& bitmap, const TRect& r)
{
    bool mono = bitmap.Monochrome();
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::uint32_t* row = bitmap.ScanLine(y);
        for (int x = r.Left; x < r.Right; ++x) {
            std::uint32_t p = row[x];
            if (mono) {
                int sum = int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF);
                row[x] = sum >= 383 ? 0xFFFFFFFFu : 0xFF000000u;
            } else {
                row[x] = p | 0xFF000000u;
            }
        }
    }
}

}   // namespace

TCanvasPainter::TCanvasPainter(TCanvas& canvas, const TRect* logicalClip) : Canvas(canvas)
{
    TBitmap* bitmap = canvas.Bitmap();
    if (!bitmap || bitmap->Empty()) return;
    const TCanvas::ClipState& clip = canvas.CurrentClip();
    TPoint o = canvas.OriginOffset();
    TRect within = logicalClip ? OffsetRect(*logicalClip, -o.X, -o.Y) : clip.Bounds;
    DeviceBounds = IntersectRect(clip.Bounds, within);
    if (DeviceBounds.IsEmpty()) return;
    Image = BitmapImage(*bitmap);
    Painter.emplace(&Image);
    Painter->setClipRegion(ClipToQRegion(clip, DeviceBounds));
    Painter->translate(-o.X, -o.Y);
    Painter->setRenderHint(QPainter::Antialiasing, false);
    Painter->setRenderHint(QPainter::TextAntialiasing, true);
}

TCanvasPainter::~TCanvasPainter()
{
    if (!Painter) return;
    Painter->end();
    TBitmap* bitmap = Canvas.Bitmap();
    if (bitmap->Monochrome() || RasterOp) FixPixels(*bitmap, DeviceBounds);
}
