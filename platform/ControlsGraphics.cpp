// The controls that show bitmaps: picture controls, picture lists,
// custom-drawn controls and paint boxes.
#include "Controls.h"

#include "Graphics.h"
#include "QtBridge.h"
#include "Widget.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

constexpr int CopyBandRows = 16;

QPainter& PainterOf(void* painter) { return *static_cast<QPainter*>(painter); }

}   // namespace

TImage::TImage(TWinControl* parent) : TControl(parent), Bitmap(std::make_unique<TBitmap>()) {}

TImage::~TImage() = default;

TBitmap& TImage::Picture() { return *Bitmap; }

void TImage::LoadFromFile(std::string_view fileName)
{
    auto loaded = std::make_unique<TBitmap>();
    loaded->LoadFromFile(fileName);   // raises before anything changes
    Bitmap = std::move(loaded);
    if (AutoSize && Align() == TAlign::alNone) SetBounds(Left(), Top(), Bitmap->Width(), Bitmap->Height());
    Changed();
}

void TImage::Changed() { Invalidate(); }

void TImage::PaintWidget(void* painter)
{
    if (Bitmap->Empty()) {
        // Nothing to show: the window's own colour, not whatever was there.
        const TControl* c = Parent();
        while (c && !dynamic_cast<const TForm*>(c))
            c = c->Parent();
        TColor color = c ? static_cast<const TForm*>(c)->Color : clBtnFace;
        PainterOf(painter).fillRect(QRect(0, 0, Width(), Height()), ToQColor(ColorToRGB(color)));
        return;
    }
    QImage image = BitmapImage(*Bitmap);
    // On a screen of a whole-number pixel ratio each pixel of the picture
    // becomes a square of the screen's, as sharp as it was drawn; between
    // them it is filtered rather than doubled unevenly.
    double ratio = PainterOf(painter).device()->devicePixelRatioF();
    if (ratio != std::floor(ratio)) PainterOf(painter).setRenderHint(QPainter::SmoothPixmapTransform);
    if (Stretch)
        PainterOf(painter).drawImage(QRect(0, 0, Width(), Height()), image);
    else
        PainterOf(painter).drawImage(0, 0, image);
}

TImageList::TImageList(int width, int height) : ImageWidth(width), ImageHeight(height) {}

TImageList::~TImageList() = default;

int TImageList::Add(const TBitmap& image, const TBitmap* mask)
{
    auto picture = std::make_unique<TBitmap>(ImageWidth, ImageHeight);
    BitBlt(picture->Canvas(), 0, 0, ImageWidth, ImageHeight, const_cast<TBitmap&>(image).Canvas(), 0, 0, SRCCOPY);
    std::unique_ptr<TBitmap> ownMask;
    if (mask) {
        ownMask = std::make_unique<TBitmap>(ImageWidth, ImageHeight);
        ownMask->SetMonochrome(true);
        BitBlt(ownMask->Canvas(), 0, 0, ImageWidth, ImageHeight, const_cast<TBitmap&>(*mask).Canvas(), 0, 0, SRCCOPY);
        // Transparent pixels are kept black, so that drawing can OR the picture in.
        for (int y = 0; y < ImageHeight; ++y)
            for (int x = 0; x < ImageWidth; ++x)
                if (ownMask->Pixel(x, y) == clWhite) picture->SetPixel(x, y, clBlack);
    }
    Images.push_back(std::move(picture));
    Masks.push_back(std::move(ownMask));
    return Count() - 1;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const
{
    if (index < 0 || index >= Count()) return;
    TBitmap& picture = *Images[std::size_t(index)];
    TBitmap* mask = Masks[std::size_t(index)].get();
    if (!mask) {
        BitBlt(canvas, x, y, ImageWidth, ImageHeight, picture.Canvas(), 0, 0, SRCCOPY);
        return;
    }
    // Opaque pixels of the target become black, then the picture is OR-ed in.
    TColor bk = canvas.SetBkColor(clWhite);
    TColor text = canvas.SetTextColor(clBlack);
    BitBlt(canvas, x, y, ImageWidth, ImageHeight, mask->Canvas(), 0, 0, SRCAND);
    BitBlt(canvas, x, y, ImageWidth, ImageHeight, picture.Canvas(), 0, 0, SRCPAINT);
    canvas.SetBkColor(bk);
    canvas.SetTextColor(text);
}

void TImageList::GetBitmap(int index, TBitmap& bitmap) const
{
    bitmap.SetSize(ImageWidth, ImageHeight);
    Draw(bitmap.Canvas(), 0, 0, index);
}

// The window surface: what the control shows, drawn by Paint and copied to
// the screen in one step.
struct TCustomControl::Surface {
    TBitmap Pixels;
};

TCustomControl::TCustomControl(TWinControl* parent) : TWinControl(parent), Drawing(std::make_unique<Surface>())
{
    Widget().setAttribute(Qt::WA_OpaquePaintEvent);
    Widget().setAttribute(Qt::WA_NoSystemBackground);
}

TCustomControl::~TCustomControl() = default;

TCanvas& TCustomControl::Canvas() { return Drawing->Pixels.Canvas(); }

void TCustomControl::PaintWidget(void* painter)
{
    TBitmap& pixels = Drawing->Pixels;
    double scale = PixelRatio();
    int w = int(std::ceil(Width() * scale)), h = int(std::ceil(Height() * scale));
    if (pixels.Width() != w || pixels.Height() != h) pixels.SetSize(w, h);
    if (pixels.Empty()) return;
    QRect dirty = Widget().DirtyRect.intersected(QRect(0, 0, Width(), Height()));
    TCanvas& canvas = pixels.Canvas();
    if (canvas.Scale() != scale) canvas.SetScale(scale);
    canvas.RemoveClipping();
    canvas.SetClipRect(Rect(dirty.left(), dirty.top(), dirty.right() + 1, dirty.bottom() + 1));
    Paint();
    canvas.RemoveClipping();
    // In bands of a few rows: larger blits make the toolkit hand the work to
    // its threads, and waking them costs more than the copy itself.
    QImage image = BitmapImage(pixels);
    if (scale != 1.0) image.setDevicePixelRatio(scale);
    for (int top = dirty.top(); top <= dirty.bottom(); top += CopyBandRows) {
        QRect band(dirty.left(), top, dirty.width(), std::min(CopyBandRows, dirty.bottom() + 1 - top));
        if (scale == 1.0) {
            PainterOf(painter).drawImage(band, image, band);
            continue;
        }
        // The band's device pixels, one for one onto the screen's.
        QRectF from(band.x() * scale, band.y() * scale, band.width() * scale, band.height() * scale);
        PainterOf(painter).drawImage(QRectF(band), image, from);
    }
}

void TCustomControl::ScrollContents(int dx, int dy)
{
    TBitmap& pixels = Drawing->Pixels;
    double scale = pixels.Canvas().Scale();
    if (scale != std::floor(scale)) {
        // Between whole ratios a moved pixel lands between the screen's: the
        // surface is painted anew instead.
        Invalidate();
        return;
    }
    if (!pixels.Empty()) {
        // Keep the surface equal to the screen: move its pixels as well.
        TCanvas& canvas = pixels.Canvas();
        canvas.RemoveClipping();
        BitBlt(canvas, dx, dy, Width(), Height(), canvas, 0, 0, SRCCOPY);
    }
    Widget().scroll(dx, dy);
}

TPaintBox::TPaintBox(TWinControl* parent) : TCustomControl(parent) {}

void TPaintBox::Paint()
{
    if (OnPaint) OnPaint(this);
}

void CaptureControl(const TControl& control, TBitmap& bitmap)
{
    FromQImage(bitmap, plat::WidgetOf(control)->grab().toImage());
}
