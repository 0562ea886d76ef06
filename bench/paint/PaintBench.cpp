// Painting the section window's view (780 x 469) at 20 positions through a
// page, for a 100 KB and an 8 MB page, beside Qt's QTextDocument drawing the
// same view of the same page (drawContents at the same scroll positions):
// - render: the view drawn into an image, as drawContents does;
// - repaint: the control's whole window repaint, through the toolkit's
//   widget machinery, as a person sees it;
// - step: a one-line scroll (the toolkit's: a view drawn 16 pixels on);
// - render at 2x: the view drawn into an image of twice the width and height,
//   as on a screen of twice the resolution.
//
// Targets: drawing the view at least 3 times faster than QTextDocument's,
// and its cost independent of the page's length (the 8 MB page within 20 %
// of the 100 KB one); drawing it at 2x at most 4.5 times the 1x drawing
// (four times the pixels).
#include "bench/common/BenchPages.h"

#include "viewer/HTMLVesk.h"

#include "platform/Files.h"
#include "platform/Forms.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

constexpr int ViewWidth = 780;
constexpr int ViewHeight = 469;
constexpr int Positions = 20;
constexpr int Rounds = 5;

double Micros(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct TPaintTimes {
    double Render = 0;     // median microseconds of drawing the view into an image
    double Repaint = 0;    // of one full window repaint
    double LineStep = 0;   // of one one-line scroll step
    double Render2x = 0;   // of drawing the view at twice the resolution
};

TPaintTimes MeasureOurs(const std::string& discName)
{
    TForm form;
    form.SetClientSize(ViewWidth, ViewHeight);
    ThtmlVesk viewer(&form);
    viewer.SetBounds(0, 0, ViewWidth, ViewHeight);
    viewer.SetBorderStyle(THTMLBorderStyle::htSingle);
    viewer.LoadFromFile(discName);
    form.Show();
    Application().ProcessMessages();   // the window is exposed once its events ran
    int paints = 0;
    TNotifyEvent draw = viewer.PaintPanel.OnPanelPaint;
    viewer.PaintPanel.OnPanelPaint = [&](TObject* sender) {
        ++paints;
        draw(sender);
    };
    std::vector<double> renders, repaints, steps, renders2x;
    TBitmap image(viewer.PaintPanel.Width(), viewer.PaintPanel.Height());
    TCanvas canvas(&image);
    TBitmap image2x(2 * viewer.PaintPanel.Width(), 2 * viewer.PaintPanel.Height());
    TCanvas canvas2x(&image2x);
    canvas2x.SetScale(2);
    auto render = [&](TCanvas& target) {
        viewer.PaintPanel.OffscreenCanvas = &target;
        viewer.PaintPanel.DrawBackground(target, false);
        viewer.DrawDocument(&viewer.PaintPanel);
        viewer.PaintPanel.OffscreenCanvas = nullptr;
    };
    for (int round = 0; round < Rounds; ++round)
        for (int i = 0; i < Positions; ++i) {
            viewer.ScrollTo(int(static_cast<long long>(viewer.DocHeight) * i / Positions));
            Application().ProcessMessages();   // the scroll bar's own repaint is not the view's
            renders.push_back(Micros([&] { render(canvas); }));
            renders2x.push_back(Micros([&] { render(canvas2x); }));
            repaints.push_back(Micros([&] { viewer.PaintPanel.Repaint(); }));
            Application().ProcessMessages();
            steps.push_back(Micros([&] { viewer.HandleVScroll(SB_LINEDOWN, 0); }));
        }
    if (paints < 2 * Rounds * Positions) std::fprintf(stderr, "only %d of the paints painted\n", paints);
    return {Median(renders), Median(repaints), Median(steps), Median(renders2x)};
}

TPaintTimes MeasureQt(const std::string& html)
{
    QTextDocument document;
    document.setHtml(QString::fromLatin1(html.data(), qsizetype(html.size())));
    document.setTextWidth(ViewWidth - 16 - 3);
    double height = document.documentLayout()->documentSize().height();
    QImage view(ViewWidth, ViewHeight, QImage::Format_RGB32);
    std::vector<double> repaints, steps;
    auto paintAt = [&](double y) {
        QPainter p(&view);
        p.fillRect(view.rect(), Qt::white);
        p.translate(0, -y);
        document.drawContents(&p, QRectF(0, y, ViewWidth, ViewHeight));
    };
    for (int round = 0; round < Rounds; ++round)
        for (int i = 0; i < Positions; ++i) {
            double y = height * i / Positions;
            repaints.push_back(Micros([&] { paintAt(y); }));
            steps.push_back(Micros([&] { paintAt(y + 16); }));
        }
    double render = Median(repaints);
    return {render, render, Median(steps)};
}

}   // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application().Initialize(argc, argv);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "velmora-paint-bench";
    std::filesystem::create_directories(dir);
    SetDiscRoot(dir.string());

    struct TPage {
        const char* Name;
        std::size_t Bytes;
    };
    const TPage pages[] = {{"100k.htm", 100 * 1024}, {"8m.htm", 8 * 1024 * 1024}};
    std::vector<TPaintTimes> ours;
    bool ok = true;
    std::printf("%-9s %12s %12s %6s %14s %12s %12s %12s %6s\n", "page", "ours render", "qt render", "ratio",
                "ours repaint", "ours step", "qt step", "ours 2x", "2x/1x");
    // "--small" measures the small page only (for profilers).
    bool smallOnly = argc > 1 && std::string(argv[1]) == "--small";
    for (const TPage& page : pages) {
        if (smallOnly && page.Bytes > 1024 * 1024) break;
        std::string html = bench::Page(page.Bytes);
        std::ofstream(dir / page.Name, std::ios::binary) << html;
        TPaintTimes our = MeasureOurs(std::string("\\") + page.Name);
        TPaintTimes qt = MeasureQt(html);
        double ratio = qt.Render / our.Render;
        double scaled = our.Render2x / our.Render;
        std::printf("%-9s %9.0f us %9.0f us %6.1f %11.0f us %9.0f us %9.0f us %9.0f us %6.2f\n", page.Name, our.Render,
                    qt.Render, ratio, our.Repaint, our.LineStep, qt.LineStep, our.Render2x, scaled);
        ours.push_back(our);
        ok = ok && ratio >= 3.0 && scaled <= 4.5;
    }
    if (ours.size() < 2) return 0;
    double growth = ours[1].Render / ours[0].Render;
    std::printf("8 MB render / 100 KB render: %.2f (target at most 1.20); render ratio target at least 3; 2x render "
                "at most 4.5 times the 1x\n",
                growth);
    ok = ok && growth <= 1.2;
    std::printf(ok ? "targets met\n" : "targets MISSED\n");
    Application().DestroyForms();
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
