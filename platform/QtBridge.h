// Bridges between the platform's drawing objects and Qt, for the other files
// of the platform (windows show bitmaps and paint off-screen images through
// these). Never included outside platform/.
#pragma once

#include "Graphics.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <string>
#include <string_view>

// A plain RGB colour as Qt's.
inline QColor ToQColor(TColor rgb) { return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }

// A view over the bitmap's pixels (no copy), for painting on them: valid
// while the bitmap keeps its size. A painter's drawing lands in the bitmap.
QImage BitmapImage(TBitmap& bitmap);
// A copy of the pixels as an RGB32 image.
QImage ToQImage(const TBitmap& bitmap);
// Replaces the bitmap's pixels with the image's (converted to RGB32).
void FromQImage(TBitmap& bitmap, const QImage& image);

// The mapped face at the font's em pixel size, with its style, unkerned.
QFont ToQFont(const TFont& font);

// Single-byte text of a Windows code page as Qt's text and back; a character
// the code page lacks becomes "?".
QString FromCodePage(std::string_view text, int codePage = 1252);
std::string ToCodePage(const QString& text, int codePage = 1252);

#include <QPainter>

#include <optional>

// A painter on a canvas's bitmap with the canvas's clip (narrowed further by
// an optional rectangle in logical coordinates) and origin applied, so that
// it draws in the canvas's logical coordinates. On a monochrome bitmap the
// painted pixels are turned back into black and white when it ends; after a
// raster-operation pen mode the pixel words get their fixed top byte back.
class TCanvasPainter {
public:
    explicit TCanvasPainter(TCanvas& canvas, const TRect* logicalClip = nullptr);
    ~TCanvasPainter();
    TCanvasPainter(const TCanvasPainter&) = delete;
    TCanvasPainter& operator=(const TCanvasPainter&) = delete;
    // False when there is nothing to draw on or everything is clipped away.
    bool Active() const { return Painter.has_value() || Device; }
    QPainter& operator*() { return Device ? *Device : *Painter; }
    QPainter* operator->() { return Device ? Device : &*Painter; }
    void MarkRasterOp() { RasterOp = true; }

private:
    TCanvas& Canvas;
    QImage Image;
    TRect DeviceBounds;
    std::optional<QPainter> Painter;
    QPainter* Device = nullptr;   // a print device's painter instead of the bitmap's
    bool RasterOp = false;
};
