// The Qt painter over a canvas's bitmap.
#include "CanvasBackend.h"
#include "QtBridge.h"

#include <QRegion>

namespace {

// Gives the clip's part inside within as a region, empty when they do not meet. A rectangular clip
// needs one rectangle, any other is gathered span by span.
QRegion ClipToQRegion(const TCanvas::ClipState& clip, const TRect& within)
{
    TRect r = IntersectRect(clip.Bounds, within);
    if (r.IsEmpty()) return QRegion();
    if (clip.Rectangular) return QRegion(r.Left, r.Top, r.Width(), r.Height());
    QList<QRect> rects;
    for (int y = r.Top; y < r.Bottom; ++y)
        clip.ForEachSpan(y, r.Left, r.Right, [&](int a, int b) { rects.append(QRect(a, y, b - a, 1)); });
    QRegion region;
    // setRects takes the list as it stands, so it must be sorted by top, then left, without
    // overlap; hence the rows run downward.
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
                // 383 is just over half of 3 * 255: a grey of 128 sums to 384 and turns white, 127
                // sums to 381 and turns black.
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
    if (TCanvasBackend* backend = canvas.Backend()) {
        // The device's own painter, with the canvas's clip and origin for
        // the time of the shape.
        Device = backend->Painter();
        if (!Device) return;
        TRect r = canvas.ClipRect();
        if (logicalClip) r = IntersectRect(r, *logicalClip);
        if (r.IsEmpty()) {
            // Nothing was saved yet, so the destructor must not restore.
            Device = nullptr;
            return;
        }
        Device->save();
        TPoint o = canvas.OriginOffset();
        // Set before the translation, so the origin is subtracted by hand; intersecting keeps any
        // clip the device already has.
        Device->setClipRect(QRect(r.Left - o.X, r.Top - o.Y, r.Width(), r.Height()), Qt::IntersectClip);
        Device->translate(-o.X, -o.Y);
        return;
    }
    TBitmap* bitmap = canvas.Bitmap();
    if (!bitmap || bitmap->Empty()) return;
    const TCanvas::ClipState& clip = canvas.CurrentClip();
    TPoint o = canvas.OriginOffset();
    TRect within = logicalClip ? canvas.DeviceRect(*logicalClip) : clip.Bounds;
    DeviceBounds = IntersectRect(clip.Bounds, within);
    if (DeviceBounds.IsEmpty()) return;
    Image = BitmapImage(*bitmap);
    Painter.emplace(&Image);
    // The region is in device pixels, so it must be set before the scale and translation.
    Painter->setClipRegion(ClipToQRegion(clip, DeviceBounds));
    if (canvas.Scaled()) Painter->scale(canvas.Scale(), canvas.Scale());
    // The offset is subtracted before scaling: at scale 2 and offset 10, x = 30 lands on 40.
    Painter->translate(-o.X, -o.Y);
    Painter->setRenderHint(QPainter::Antialiasing, false);
    Painter->setRenderHint(QPainter::TextAntialiasing, true);
}

TCanvasPainter::~TCanvasPainter()
{
    if (Device) {
        Device->setCompositionMode(QPainter::CompositionMode_SourceOver);
        Device->restore();
        return;
    }
    if (!Painter) return;
    Painter->end();
    TBitmap* bitmap = Canvas.Bitmap();
    // Raster operations can disturb the alpha byte, as XOR of two opaque pixels clears it.
    if (bitmap->Monochrome() || RasterOp) FixPixels(*bitmap, DeviceBounds);
}
