// The bitmap side of the bridge to Qt: images over a bitmap's pixels and
// copies between bitmaps and images.
#include "QtBridge.h"

#include <cstdint>

QImage BitmapImage(TBitmap& bitmap)
{
    if (bitmap.Empty()) return QImage();
    return QImage(reinterpret_cast<uchar*>(bitmap.ScanLine(0)), bitmap.Width(), bitmap.Height(),
                  qsizetype(bitmap.Width()) * 4, QImage::Format_RGB32);
}

QImage ToQImage(const TBitmap& bitmap) { return BitmapImage(const_cast<TBitmap&>(bitmap)).copy(); }

void FromQImage(TBitmap& bitmap, const QImage& image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    bitmap.SetMonochrome(false);
    bitmap.SetSize(0, 0);
    bitmap.SetSize(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        std::uint32_t* dst = bitmap.ScanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            dst[x] = src[x] | 0xFF000000u;
    }
}
