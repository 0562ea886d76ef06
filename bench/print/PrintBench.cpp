// Printing a generated page of about a hundred A4 pages to a PDF file, as
// the page viewer's Ctrl+Shift+S does (laid out for the paper, cut into
// pages, each painted through the print canvas, the file written), beside
// Qt's QTextDocument printing the same page to the same kind of file.
//
// Target: the hundred pages in under 2 s.
#include "bench/common/BenchPages.h"

#include "viewer/HTMLVesk.h"

#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/Print.h"

#include <QPdfWriter>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr int Runs = 3;
constexpr std::size_t PageBytes = 480 * 1024;

double Seconds(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int PagesOf(const std::filesystem::path& pdf)
{
    // Each page of a PDF is one "/Type /Page" object (the tree is "/Pages").
    std::ifstream in(pdf, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int pages = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        pages += bytes.compare(at, 12, "/Type /Pages") != 0;
    return pages;
}

}   // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application().Initialize(argc, argv);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "velmora-print-bench";
    std::filesystem::create_directories(dir);
    SetDiscRoot(dir.string());
    std::string html = bench::Page(PageBytes);
    std::ofstream(dir / "long.htm", std::ios::binary) << html;

    double ours = 1e9, qt = 1e9;
    int ourPages = 0, qtPages = 0;
    {
        TForm form;
        form.SetClientSize(780, 469);
        ThtmlVesk viewer(&form);
        viewer.SetBounds(0, 0, 780, 469);
        viewer.SetViewImages(true);
        viewer.LoadFromFile("\\long.htm");
        for (int run = 0; run < Runs; ++run)
            ours = std::min(ours, Seconds([&] {
                                auto job = TPrintJob::PdfFile((dir / "ours.pdf").string(), "long");
                                viewer.Print(*job);
                            }));
        ourPages = PagesOf(dir / "ours.pdf");
    }
    QTextDocument document;
    document.setHtml(QString::fromLatin1(html.data(), qsizetype(html.size())));
    for (int run = 0; run < Runs; ++run)
        qt = std::min(qt, Seconds([&] {
                          QPdfWriter writer(QString::fromStdString((dir / "qt.pdf").string()));
                          writer.setPageSize(QPageSize(QPageSize::A4));
                          document.print(&writer);
                      }));
    qtPages = PagesOf(dir / "qt.pdf");

    std::printf("%-10s %8s %8s %12s\n", "printer", "pages", "seconds", "per page");
    std::printf("%-10s %8d %8.3f %9.2f ms\n", "ours", ourPages, ours, 1000 * ours / std::max(1, ourPages));
    std::printf("%-10s %8d %8.3f %9.2f ms\n", "qt", qtPages, qt, 1000 * qt / std::max(1, qtPages));
    double hundred = ours * 100 / std::max(1, ourPages);
    std::printf("ours per 100 pages: %.3f s (target under 2 s); qt per page / ours per page: %.2f\n", hundred,
                (qt / std::max(1, qtPages)) / (ours / std::max(1, ourPages)));
    bool ok = ourPages >= 100 && hundred < 2.0;
    std::printf(ok ? "targets met\n" : "targets MISSED\n");
    Application().DestroyForms();
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
