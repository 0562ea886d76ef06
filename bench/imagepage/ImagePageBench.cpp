// A page of 200 pictures, 20 distinct ones (BMP, then PNG with alpha in
// every other one), from file to the first painted
// view (780 x 469): load, layout and paint through the viewer control,
// beside Qt's QTextDocument with the same page and pictures (a fresh
// document each time: setHtml, layout at the same width, drawContents of
// the same view). Both keep their process-wide picture caches from one load
// to the next, as they do in use (ours its picture cache, Qt its pixmap
// cache), so the pictures are decoded in the first round only. Each runs
// five rounds; the first (cold) and the best (warm) are shown.
//
// Target: at least 20 times faster than QTextDocument warm, with each
// picture decoded once.
#include "viewer/HTMLVesk.h"

#include "platform/Files.h"
#include "platform/Forms.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr int ViewWidth = 780;
constexpr int ViewHeight = 469;
constexpr int Pictures = 20;
constexpr int Images = 200;
constexpr int Rounds = 5;

double Millis(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Twenty small photographs' worth of pixels: 24-bit BMPs of 96 x 72, each
// its own gradient so that none compresses to nothing; or the same as PNGs,
// every other one with an alpha that fades across it.
void WritePictures(const std::filesystem::path& dir, const std::string& ext)
{
    for (int p = 0; p < Pictures; ++p) {
        std::string name = (dir / ("pic" + std::to_string(p) + "." + ext)).string();
        if (ext == "png") {
            QImage picture(96, 72, QImage::Format_ARGB32);
            for (int y = 0; y < 72; ++y)
                for (int x = 0; x < 96; ++x)
                    picture.setPixel(x, y,
                                     qRgba((x * 2 + p * 11) & 255, (y * 3 + p * 7) & 255, (x + y + p * 13) & 255,
                                           p % 2 ? 255 : 128 + x));
            picture.save(QString::fromStdString(name), "PNG");
            continue;
        }
        TBitmap picture(96, 72);
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 96; ++x)
                picture.SetPixel(x, y, RGB((x * 2 + p * 11) & 255, (y * 3 + p * 7) & 255, (x + y + p * 13) & 255));
        picture.SaveToFile(name);
    }
}

// Thumbnails with captions, in paragraphs and floats as an index page has them.
std::string ImagePage(const std::string& ext)
{
    std::string page = "<HTML><HEAD><TITLE>Two hundred pictures</TITLE></HEAD><BODY>";
    for (int i = 0; i < Images; ++i) {
        std::string src = "pic" + std::to_string(i % Pictures) + "." + ext;
        if (i % 10 == 0) page += "<H2>Roll " + std::to_string(i / 10 + 1) + "</H2>";
        if (i % 4 == 0)
            page += "<P><IMG SRC=\"" + src + "\" ALIGN=LEFT HSPACE=8>Frame " + std::to_string(i) +
                    " of the tour archive, floated beside its caption with a few words about the night.<BR CLEAR=LEFT>";
        else
            page += "<IMG SRC=\"" + src + "\"> ";
    }
    return page + "</BODY></HTML>";
}

struct TRounds {
    double First = 0;
    double Best = 1e30;
    void Add(double ms)
    {
        if (First == 0) First = ms;
        Best = std::min(Best, ms);
    }
};

TRounds MeasureOurs(const std::string& discName, int& cached)
{
    TForm form;
    form.SetClientSize(ViewWidth, ViewHeight);
    ThtmlVesk viewer(&form);
    viewer.SetBounds(0, 0, ViewWidth, ViewHeight);
    viewer.SetBorderStyle(THTMLBorderStyle::htSingle);
    viewer.SetViewImages(true);
    form.Show();
    Application().ProcessMessages();
    TBitmap image(viewer.PaintPanel.Width(), viewer.PaintPanel.Height());
    TCanvas canvas(&image);
    TRounds rounds;
    for (int round = 0; round < Rounds; ++round) {
        viewer.Clear();
        rounds.Add(Millis([&] {
            viewer.LoadFromFile(discName);
            viewer.PaintPanel.OffscreenCanvas = &canvas;
            viewer.PaintPanel.DrawBackground(canvas, false);
            viewer.DrawDocument(&viewer.PaintPanel);
            viewer.PaintPanel.OffscreenCanvas = nullptr;
        }));
        cached = ImageCache().Count();
    }
    return rounds;
}

TRounds MeasureQt(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QImage view(ViewWidth, ViewHeight, QImage::Format_RGB32);
    TRounds rounds;
    for (int round = 0; round < Rounds; ++round) {
        rounds.Add(Millis([&] {
            QTextDocument document;
            document.setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(file.parent_path().string() + "/")));
            document.setHtml(QString::fromLatin1(html.data(), qsizetype(html.size())));
            document.setTextWidth(ViewWidth - 16 - 3);
            (void)document.documentLayout()->documentSize();
            QPainter p(&view);
            p.fillRect(view.rect(), Qt::white);
            document.drawContents(&p, QRectF(0, 0, ViewWidth, ViewHeight));
        }));
    }
    return rounds;
}

}   // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application().Initialize(argc, argv);
    bool ok = true;
    for (const std::string ext : {"bmp", "png"}) {
        std::filesystem::path dir = std::filesystem::temp_directory_path() / ("velmora-imagepage-bench-" + ext);
        std::filesystem::create_directories(dir);
        WritePictures(dir, ext);
        std::ofstream(dir / "pictures.htm", std::ios::binary) << ImagePage(ext);
        SetDiscRoot(dir.string());
        ImageCache().Clear();

        int cached = 0;
        TRounds ours = MeasureOurs("\\pictures.htm", cached);
        TRounds qt = MeasureQt(dir / "pictures.htm");
        std::printf("page of %d %s pictures (%d distinct), load + layout + first paint, %d rounds:\n", Images,
                    ext.c_str(), Pictures, Rounds);
        std::printf("  cold (first round)  ours %8.2f ms   QTextDocument %8.2f ms   ratio %6.1fx\n", ours.First,
                    qt.First, qt.First / ours.First);
        std::printf("  warm (best round)   ours %8.2f ms   QTextDocument %8.2f ms   ratio %6.1fx (target >= 20x)\n",
                    ours.Best, qt.Best, qt.Best / ours.Best);
        std::printf("  pictures decoded and cached by ours: %d (target %d: each once)\n", cached, Pictures);
        std::filesystem::remove_all(dir);
        ok &= cached == Pictures;
    }
    return ok ? 0 : 1;
}
