// The canvas on the toolkit's paint devices: a PDF writer or a printer page
// through a painter, and a recorder of where text and pictures go.
//
// Fills and shapes go to the painter as they are. Text goes as glyph runs
// of the font the screen draws with, each glyph at the pen layout measured,
// so the device keeps it as text. Blits carry over by what they make, as
// there are no destination pixels to combine with: a plain copy draws the
// picture at its own resolution; a monochrome mask ANDed in and the picture
// ORed in after it over the same rectangle (the transparent pictures' pair)
// become one picture whose alpha is the mask's black; an OR alone draws the
// picture's non-black pixels, the OR's visible part over black; the XOR that
// starts an animated picture's overlay leaves the page as it is, since its
// AND and OR that follow put the picture on it; other raster operations of
// pictures draw nothing.
#include "Print.h"

#include "CanvasBackend.h"
#include "Controls.h"
#include "FontEngine.h"
#include "QtBridge.h"
#include "Utf8.h"
#include "Widget.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QColor WordColor(std::uint32_t word) { return QColor(int(word >> 16 & 0xFF), int(word >> 8 & 0xFF), int(word & 0xFF)); }

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// A rectangle of a blit with its extents made positive: a negative extent
// runs back from its position, which it includes. Flipped says whether it was.
TRect Normalized(const TRect& r, bool& flipX, bool& flipY)
{
    TRect n = r;
    flipX = r.Right < r.Left;
    flipY = r.Bottom < r.Top;
    if (flipX) n = {r.Right + 1, n.Top, r.Left + 1, n.Bottom};
    if (flipY) n = {n.Left, r.Bottom + 1, n.Right, r.Top + 1};
    return n;
}

// The pixels of the source rectangle as an image; a monochrome source in
// the destination's background (white) and text (black) colours.
QImage SourceImage(const TCanvas& canvas, const TCanvas& source, const TRect& from)
{
    const TBitmap& bitmap = *source.Bitmap();
    TPoint o = source.OriginOffset();
    QRect area = ToQRect(Moved(from, -o.X, -o.Y)).intersected(QRect(0, 0, bitmap.Width(), bitmap.Height()));
    QImage image = ToQImage(bitmap).copy(area);
    if (bitmap.Monochrome()) {
        QRgb back = ToQColor(canvas.DeviceColor(canvas.BkColor())).rgb();
        QRgb text = ToQColor(canvas.DeviceColor(canvas.TextColor())).rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = (row[x] & 0xFFFFFF) ? back : text;
        }
    }
    return image;
}

// The picture with alpha: opaque where keep says so.
template <class Keep>
QImage WithAlpha(const QImage& picture, Keep keep)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = keep(x, y, row[x]) ? (row[x] | 0xFF000000u) : 0u;
    }
    return out;
}

// Drawing on a painter whose coordinates are the canvas's device pixels.
class TPainterBackend : public TCanvasBackend {
public:
    QPainter* Device = nullptr;
    TSize Size;

    TSize Area() const override { return Size; }
    QPainter* Painter() override { return Device; }

    void Fill(const TRect& device, std::uint32_t word) override { Device->fillRect(ToQRect(device), WordColor(word)); }

    void Text(const TCanvas& canvas, const TFontEngine& e, TPoint origin, std::string_view text, TColor color) override
    {
        // Text wholly outside the page is left out, not merely clipped: it
        // would still be found and copied there.
        const TTextMetric& m = e.Metrics.Metric;
        TPoint o = canvas.OriginOffset();
        const TRect& bounds = canvas.CurrentClip().Bounds;
        int baseline = origin.Y - o.Y;
        if (baseline + m.tmDescent <= bounds.Top || baseline - m.tmAscent >= bounds.Bottom) return;
        // A run per face: UTF-8 text may take glyphs from fallback faces.
        const QRawFont* face = &e.Raw;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        auto flush = [&] {
            if (glyphs.isEmpty()) return;
            QGlyphRun run;
            run.setRawFont(*face);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            Clipped(canvas, [&] {
                Device->setPen(ToQColor(color));
                Device->drawGlyphRun(QPointF(origin.X - o.X, origin.Y - o.Y), run);
            });
            glyphs.clear();
            positions.clear();
        };
        int pen = 0;
        auto* p = reinterpret_cast<const unsigned char*>(text.data());
        auto* end = p + text.size();
        while (p != end) {
            const QRawFont* glyphFace = &e.Raw;
            quint32 glyph = e.Glyphs[*p];
            int advance = e.Metrics.Widths[*p];
            int length = 1;
            if (e.Metrics.Utf8 && *p >= 0x80) {
                const TWideGlyph& g = e.Wide(DecodeUtf8(p, end, length));
                glyphFace = g.Face;
                glyph = g.Face ? g.Glyph : 0;
                advance = g.Width;
            }
            if (glyph) {
                if (glyphFace != face) {
                    flush();
                    face = glyphFace;
                }
                glyphs.append(glyph);
                positions.append(QPointF(pen, 0));
            }
            pen += advance;
            p += length;
        }
        flush();
    }

    bool Picture(const TCanvas& canvas, const TRect& dest, const TCanvas& source, const TRect& from, TRop rop) override
    {
        if (!source.Bitmap() || source.Bitmap()->Empty()) return false;
        bool dfx, dfy, sfx, sfy;
        TRect d = Normalized(dest, dfx, dfy), s = Normalized(from, sfx, sfy);
        if (d.IsEmpty() || s.IsEmpty()) return false;
        QImage image = SourceImage(canvas, source, s);
        if (dfx != sfx || dfy != sfy) image = image.mirrored(dfx != sfx, dfy != sfy);
        TPoint o = canvas.OriginOffset();
        QRect target = ToQRect(Moved(d, -o.X, -o.Y));
        switch (rop) {
        case SRCCOPY: Draw(canvas, target, image); break;
        case SRCAND:
            // The mask of a transparent picture, if the picture follows.
            if (source.Bitmap()->Monochrome()) Mask = {target, image};
            break;
        case SRCPAINT:
            if (Mask && Mask->Target == target && Mask->Pixels.size() == image.size()) {
                const QImage& mask = Mask->Pixels;
                QRgb opaque = ToQColor(canvas.DeviceColor(canvas.TextColor())).rgb();
                Draw(canvas, target, WithAlpha(image, [&](int x, int y, QRgb) { return mask.pixel(x, y) == opaque; }));
            } else {
                Draw(canvas, target, WithAlpha(image, [](int, int, QRgb p) { return (p & 0xFFFFFF) != 0; }));
            }
            Mask.reset();
            break;
        default: break;
        }
        return true;
    }

    bool AlphaPicture(const TCanvas& canvas, const TRect& dest, const TBitmap& source, const TRect& from) override
    {
        QImage image = ToQImage(source);
        if (source.HasAlpha()) {
            image = QImage(source.Width(), source.Height(), QImage::Format_ARGB32);
            for (int y = 0; y < source.Height(); ++y)
                std::copy_n(source.ScanLine(y), source.Width(), reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
        }
        image = image.copy(ToQRect(from));
        TPoint o = canvas.OriginOffset();
        Draw(canvas, ToQRect(Moved(dest, -o.X, -o.Y)), image);
        return true;
    }

    bool Pattern(const TCanvas& canvas, const TRect& dest, TRop rop) override
    {
        TColor color = rop == PATCOPY     ? canvas.DeviceColor(canvas.Brush().Color)
                       : rop == BLACKNESS ? clBlack
                       : rop == WHITENESS ? clWhite
                                          : clNone;
        if (color == clNone) return true;
        TPoint o = canvas.OriginOffset();
        Clipped(canvas, [&] { Device->fillRect(ToQRect(Moved(dest, -o.X, -o.Y)), ToQColor(color)); });
        return true;
    }

private:
    struct TPendingMask {
        QRect Target;
        QImage Pixels;
    };
    std::optional<TPendingMask> Mask;

    template <class F>
    void Clipped(const TCanvas& canvas, F&& draw)
    {
        Device->save();
        Device->setClipRect(ToQRect(canvas.CurrentClip().Bounds), Qt::IntersectClip);
        draw();
        Device->restore();
    }

    void Draw(const TCanvas& canvas, const QRect& target, const QImage& image)
    {
        if (!target.intersects(ToQRect(canvas.CurrentClip().Bounds))) return;
        Clipped(canvas, [&] {
            Device->setRenderHint(QPainter::SmoothPixmapTransform);
            Device->drawImage(QRectF(target), image);
        });
    }
};

// Keeps the vertical extent of what would be drawn.
class TRecordingBackend : public TCanvasBackend {
public:
    TSize Size;
    std::vector<std::pair<int, int>> Bands;

    TSize Area() const override { return Size; }
    QPainter* Painter() override { return nullptr; }
    void Fill(const TRect&, std::uint32_t) override {}

    void Text(const TCanvas&, const TFontEngine& e, TPoint origin, std::string_view, TColor) override
    {
        const TTextMetric& m = e.Metrics.Metric;
        Bands.emplace_back(origin.Y - m.tmAscent, origin.Y + m.tmDescent);
    }
    bool Picture(const TCanvas&, const TRect& dest, const TCanvas&, const TRect&, TRop) override
    {
        Keep(dest);
        return true;
    }
    bool AlphaPicture(const TCanvas&, const TRect& dest, const TBitmap&, const TRect&) override
    {
        Keep(dest);
        return true;
    }
    bool Pattern(const TCanvas&, const TRect&, TRop) override { return true; }

private:
    void Keep(const TRect& r)
    {
        bool fx, fy;
        TRect n = Normalized(r, fx, fy);
        if (!n.IsEmpty()) Bands.emplace_back(n.Top, n.Bottom);
    }
};

constexpr double MarginMillimetres = 15;

PrintDialogHook DialogHook;

}   // namespace

PrintDialogHook SetPrintDialogHook(PrintDialogHook hook)
{
    PrintDialogHook previous = std::move(DialogHook);
    DialogHook = std::move(hook);
    return previous;
}

struct TPrintJob::Impl {
    std::unique_ptr<QPdfWriter> Pdf;
    std::unique_ptr<QPrinter> Printer;
    QPagedPaintDevice* Device = nullptr;
    QPainter Painter;
    TPainterBackend Backend;
    TCanvas PageCanvas;
    int Width = 780;
    double Scale = 1;
    int Height = 1;
    bool Started = false;

    void Start()
    {
        if (Started) return;
        Started = true;
        // The printable area's device pixels, content pixels scaled to its width.
        Scale = double(Device->width()) / Width;
        Height = std::max(1, int(std::floor(Device->height() / Scale)));
        if (Painter.begin(Device)) {
            Painter.scale(Scale, Scale);
            Backend.Device = &Painter;
        }
        Backend.Size = {Width, Height};
        PageCanvas.SetBackend(Backend.Device ? &Backend : nullptr);
        PageCanvas.SetClipRect(Rect(0, 0, Width, Height));
    }
};

TPrintJob::TPrintJob(std::unique_ptr<Impl> impl) : Job(std::move(impl)) {}

TPrintJob::~TPrintJob()
{
    if (Job->Painter.isActive()) Job->Painter.end();
}

std::unique_ptr<TPrintJob> TPrintJob::PdfFile(const std::string& nativePath, const std::string& title)
{
    auto impl = std::make_unique<Impl>();
    impl->Pdf = std::make_unique<QPdfWriter>(QString::fromStdString(nativePath));
    impl->Pdf->setPageSize(QPageSize(QPageSize::A4));
    impl->Pdf->setPageMargins(QMarginsF(MarginMillimetres, MarginMillimetres, MarginMillimetres, MarginMillimetres),
                              QPageLayout::Millimeter);
    impl->Pdf->setTitle(FromCodePage(title));
    impl->Pdf->setCreator("Velmora");
    impl->Device = impl->Pdf.get();
    return std::unique_ptr<TPrintJob>(new TPrintJob(std::move(impl)));
}

std::unique_ptr<TPrintJob> TPrintJob::FromPrintDialog(TControl* owner, const std::string& title)
{
    if (DialogHook) return DialogHook(title);
    auto impl = std::make_unique<Impl>();
    impl->Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    impl->Printer->setDocName(FromCodePage(title));
    impl->Printer->setPageMargins(QMarginsF(MarginMillimetres, MarginMillimetres, MarginMillimetres, MarginMillimetres),
                                  QPageLayout::Millimeter);
    QPrintDialog dialog(impl->Printer.get(), owner ? plat::WidgetOf(*owner)->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    impl->Device = impl->Printer.get();
    return std::unique_ptr<TPrintJob>(new TPrintJob(std::move(impl)));
}

void TPrintJob::SetContentWidth(int width)
{
    if (!Job->Started) Job->Width = std::max(1, width);
}

int TPrintJob::ContentWidth() const { return Job->Width; }

int TPrintJob::PageHeight() const
{
    Job->Start();
    return Job->Height;
}

TCanvas& TPrintJob::Canvas()
{
    Job->Start();
    return Job->PageCanvas;
}

void TPrintJob::DrawControl(const TControl& control, const TRect& bounds)
{
    Job->Start();
    if (!Job->Backend.Device) return;
    QWidget* widget = plat::WidgetOf(control);
    Job->Painter.save();
    Job->Painter.setClipRect(QRect(0, 0, Job->Width, Job->Height), Qt::IntersectClip);
    // Through the painter, so that the control's text stays text too.
    widget->render(&Job->Painter, QPoint(bounds.Left, bounds.Top), QRegion(0, 0, bounds.Width(), bounds.Height()));
    Job->Painter.restore();
}

void TPrintJob::NewPage()
{
    Job->Start();
    if (Job->Backend.Device) Job->Device->newPage();
}

bool TPrintJob::Finish()
{
    Job->Start();
    if (!Job->Painter.isActive()) return false;
    return Job->Painter.end();
}

struct TBandRecorder::Impl {
    TRecordingBackend Backend;
    TCanvas RecordingCanvas;
};

TBandRecorder::TBandRecorder(int width, int height) : Recorder(std::make_unique<Impl>())
{
    Recorder->Backend.Size = {std::max(0, width), std::max(0, height)};
    Recorder->RecordingCanvas.SetBackend(&Recorder->Backend);
}

TBandRecorder::~TBandRecorder() = default;

TCanvas& TBandRecorder::Canvas() { return Recorder->RecordingCanvas; }

const std::vector<std::pair<int, int>>& TBandRecorder::Bands() const { return Recorder->Backend.Bands; }
