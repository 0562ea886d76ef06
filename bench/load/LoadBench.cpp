// Load and layout of generated HTML 3.2 pages of 100 KB, 1 MB and 8 MB, and
// of table-heavy pages of 1 MB and 8 MB (rows of 3 to 7 cells, spans,
// captions, widths, tables inside cells), from file to laid-out document at
// width 780, and a re-layout at 600 and back; beside them the same files
// through Qt's QTextDocument (setHtml, then the document layout at the same
// text width). Every engine and page runs in a child process of its own, so
// that each peak resident memory is its own; the two take turns for five
// rounds (three on the 8 MB table page, where one QTextDocument load and
// re-layout takes about a minute), and each keeps its best.
//
// Targets: load + layout at least 30 times faster than QTextDocument on the
// 1 MB page and 50 times on the 8 MB page, re-layout at least 100 times
// faster; on the table pages load + layout at least 80 times faster and
// re-layout at least 200 times; and peak memory (above the process's start)
// at most a quarter on every page.
#include "bench/common/BenchPages.h"

#include "viewer/ViewerMargins.h"

#include "parser/VeskPars.h"

#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QString>
#include <QTextDocument>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int LoadWidth = 780;
constexpr int NarrowWidth = 600;

// Measuring, in the child.

double Millis(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The process's own peak resident memory. (Not the rusage of the parent's
// wait: a child started by posix_spawn shares the parent's memory until its
// exec, and the kernel counts the parent's size into the child's peak, so a
// parent that has just written an 8 MB page would inflate the next child's.)
long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

struct TTimes {
    double Load = 1e30;
    double Relayout = 1e30;
};

TTimes MeasureOurs(const std::filesystem::path& file, int runs)
{
    SetDiscRoot(file.parent_path().string());
    std::string name = "\\" + file.filename().string();
    TSectionList root;
    TAnchorList anchors;
    // Layout measures with fonts only; the canvas is the window's, which is there
    // whatever page is loaded, and is not part of the document.
    TBitmap surface(1, 1);
    auto layout = [&](int width) {
        int maxWidth = 0, curs = 0;
        return root.LayoutCell(ScreenDevice(), DefaultMarginHeight, width, maxWidth, curs);
    };
    TTimes best;
    for (int run = 0; run < runs; ++run) {
        // Each load starts from an empty document, as each of QTextDocument's
        // does: freeing the previous one is not part of the load.
        root.Clear();
        anchors.Clear();
        best.Load = std::min(best.Load, Millis([&] {
                                 root.SetDefaults(TDocumentDefaults());
                                 BuildFromFile(root, anchors, name);
                                 layout(LoadWidth);
                             }));
        best.Relayout = std::min(best.Relayout, Millis([&] {
                                     layout(NarrowWidth);
                                     layout(LoadWidth);
                                 }));
    }
    return best;
}

TTimes MeasureQt(const std::filesystem::path& file, int runs)
{
    TTimes best;
    for (int run = 0; run < runs; ++run) {
        QTextDocument document;
        best.Load = std::min(best.Load, Millis([&] {
                                 std::ifstream in(file, std::ios::binary);
                                 std::ostringstream bytes;
                                 bytes << in.rdbuf();
                                 std::string text = bytes.str();
                                 document.setHtml(QString::fromLatin1(text.data(), qsizetype(text.size())));
                                 document.setTextWidth(LoadWidth);
                                 (void)document.documentLayout()->documentSize();
                             }));
        best.Relayout = std::min(best.Relayout, Millis([&] {
                                     document.setTextWidth(NarrowWidth);
                                     (void)document.documentLayout()->documentSize();
                                     document.setTextWidth(LoadWidth);
                                     (void)document.documentLayout()->documentSize();
                                 }));
    }
    return best;
}

// Prints "load relayout baselineKb peakKb" for the parent.
int RunChild(const std::string& engine, const std::filesystem::path& file, int runs, int& argc, char** argv)
{
    Application().Initialize(argc, argv);
    {
        // Fonts and the toolkit warmed up, so the baseline holds what every load shares.
        TFont font;
        (void)font.TextWidth("warm up");
        QTextDocument warm;
        warm.setHtml("<b>warm</b> up");
        (void)warm.documentLayout()->documentSize();
    }
    long baseline = ResidentKb();
    TTimes times = engine == "ours" ? MeasureOurs(file, runs) : MeasureQt(file, runs);
    std::printf("%f %f %ld %ld\n", times.Load, times.Relayout, baseline, PeakResidentKb());
    return 0;
}

// Running the children, in the parent.

struct TResult {
    TTimes Times;
    long BaselineKb = 0;
    long PeakKb = 0;
    long GrowthKb() const { return std::max(1L, PeakKb - BaselineKb); }
};

TResult RunInChild(const std::string& engine, const std::filesystem::path& file, int runs)
{
    int out[2];
    if (pipe(out) != 0) std::exit(3);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string runText = std::to_string(runs), fileText = file.string();
    std::string child = "--child";
    char* args[] = {self.data(),     child.data(),   const_cast<char*>(engine.c_str()),
                    fileText.data(), runText.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, args, environ) != 0) std::exit(3);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string reply;
    char buffer[256];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        reply.append(buffer, std::size_t(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    TResult result;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(reply.c_str(), "%lf %lf %ld %ld", &result.Times.Load, &result.Times.Relayout, &result.BaselineKb,
                    &result.PeakKb) != 4) {
        std::fprintf(stderr, "bench_load: the %s child failed on %s\n", engine.c_str(), fileText.c_str());
        std::exit(3);
    }
    return result;
}

// The best of the rounds so far: the least time of each phase and the least peak.
void Keep(TResult& best, const TResult& round, int index)
{
    if (index == 0) {
        best = round;
        return;
    }
    best.Times.Load = std::min(best.Times.Load, round.Times.Load);
    best.Times.Relayout = std::min(best.Times.Relayout, round.Times.Relayout);
    if (round.GrowthKb() < best.GrowthKb()) {
        best.BaselineKb = round.BaselineKb;
        best.PeakKb = round.PeakKb;
    }
}

struct TPage {
    const char* Name;
    std::string (*Make)(std::size_t bytes);
    std::size_t Bytes;
    double LoadTarget;       // least ratio of QTextDocument's time to ours; 0 for none
    double RelayoutTarget;   // the same for the re-layout
    int Runs;                // loads of the page by each engine in a round
    int Rounds;              // turns the engines take
};

}   // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc == 5 && std::string(argv[1]) == "--child")
        return RunChild(argv[2], argv[3], std::atoi(argv[4]), argc, argv);
    // Pages chosen by name ("--page tables" runs both table pages); all without.
    std::vector<std::string> chosen;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--page" && i + 1 < argc) {
            chosen.push_back(argv[++i]);
        } else {
            std::printf("usage: bench_load [--page NAME]...\n"
                        "  --page NAME  only the pages whose name contains NAME (100 KB, 1 MB, 8 MB, tables 1 MB,\n"
                        "               tables 8 MB); may be given more than once\n");
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    auto wanted = [&](const char* name) {
        return chosen.empty() || std::any_of(chosen.begin(), chosen.end(), [&](const std::string& part) {
                   return std::string(name).find(part) != std::string::npos;
               });
    };

    const TPage pages[] = {{"100 KB", bench::Page, 100u << 10, 0, 100, 10, 5},
                           {"1 MB", bench::Page, 1u << 20, 30, 100, 5, 5},
                           {"8 MB", bench::Page, 8u << 20, 50, 100, 2, 5},
                           {"tables 1 MB", bench::TablePage, 1u << 20, 80, 200, 2, 5},
                           {"tables 8 MB", bench::TablePage, 8u << 20, 80, 200, 1, 3}};
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("velmora-bench-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::printf("%-11s %-6s %12s %14s %10s %10s\n", "page", "engine", "load+layout", "relayout", "peak MB",
                "growth MB");
    bool met = true;
    for (const TPage& page : pages) {
        if (!wanted(page.Name)) continue;
        std::filesystem::path file = folder / "page.htm";
        std::ofstream(file, std::ios::binary) << page.Make(page.Bytes);
        // The engines take turns, a few rounds each, and each keeps its best
        // round: a machine that is busy for a while then slows both alike.
        // Both load the page as often in a round, so that each best is as warm.
        TResult ours, qt;
        for (int round = 0; round < page.Rounds; ++round) {
            Keep(ours, RunInChild("ours", file, page.Runs), round);
            Keep(qt, RunInChild("qt", file, page.Runs), round);
        }
        for (auto [name, result] : {std::pair{"ours", &ours}, std::pair{"qt", &qt}})
            std::printf("%-11s %-6s %9.1f ms %11.2f ms %10.1f %10.1f\n", page.Name, name, result->Times.Load,
                        result->Times.Relayout, result->PeakKb / 1024.0, result->GrowthKb() / 1024.0);
        double loadRatio = qt.Times.Load / ours.Times.Load;
        double relayoutRatio = qt.Times.Relayout / ours.Times.Relayout;
        double memoryRatio = double(ours.GrowthKb()) / double(qt.GrowthKb());
        bool pageMet = (page.LoadTarget == 0 || loadRatio >= page.LoadTarget) && relayoutRatio >= page.RelayoutTarget &&
                       memoryRatio <= 0.25;
        met = met && pageMet;
        std::printf(
            "%-11s ratio  load %.1fx (target %.0fx)  relayout %.1fx (target %.0fx)  memory %.3f (target 0.25)%s\n",
            page.Name, loadRatio, page.LoadTarget, relayoutRatio, page.RelayoutTarget, memoryRatio,
            pageMet ? "" : "  below target");
    }
    std::filesystem::remove_all(folder);
    return met ? 0 : 1;
}
