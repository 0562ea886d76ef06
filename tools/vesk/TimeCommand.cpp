// vesk time PAGE [-w WIDTH] [-n N]: the page loaded and laid out N times the
// way the viewer does it, each time re-laid out as in a control 600 pixels
// wide and back at the page's own width; one line per phase with the median and least milliseconds and the
// peak resident memory of the process when the phase ended, and a last line
// with the resident memory once the document is cleared again.
#include "Commands.h"

#include "platform/Forms.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TPhase {
    explicit TPhase(std::string name) : Name(std::move(name)) {}
    std::string Name;
    std::vector<double> Millis;
    long PeakKb = 0;
};

long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double Timed(TPhase& phase, const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    phase.Millis.push_back(took.count());
    phase.PeakKb = PeakResidentKb();
    return took.count();
}

void Print(const TPhase& phase)
{
    std::vector<double> sorted = phase.Millis;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted.size() % 2 ? sorted[sorted.size() / 2]
                                      : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    std::printf("%-15s median %10.3f ms   min %10.3f ms   peak RSS %8.1f MB\n", phase.Name.c_str(), median,
                sorted.front(), double(phase.PeakKb) / 1024);
}

int Usage()
{
    std::fprintf(stderr, "usage: vesk time PAGE [-w WIDTH] [-n N] [--control-defaults] [--charset NAME]\n");
    return 2;
}

}   // namespace

int TimeCommand(TCommandArgs args)
{
    std::string pageArg;
    int controlWidth = SectionViewerWidth;
    int runs = 10;
    TViewSettings settings = SectionWindowSettings();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (ParseWidthOption(args, i, "-w", controlWidth) || ParseWidthOption(args, i, "-n", runs) ||
            ParseSettingsOption(args, i, settings))
            continue;
        if (args[i].empty() || args[i][0] == '-' || !pageArg.empty()) return Usage();
        pageArg = args[i];
    }
    if (pageArg.empty()) return Usage();
    std::optional<std::string> page = ResolvePage(pageArg);
    if (!page) {
        std::fprintf(stderr, "vesk time: no such file: %s\n", pageArg.c_str());
        return 1;
    }
    StartOffscreenToolkit();
    PageMessages().Page = pageArg;
    constexpr int NarrowControl = 600;
    int width = ViewerLayoutWidth(controlWidth);
    int narrow = ViewerLayoutWidth(NarrowControl);
    TPhase build{"build"}, layout{"layout"}, total{"load+layout"}, relayout{"relayout to " + std::to_string(narrow)},
        back{"relayout back"};
    TLoadedPage loaded(settings);
    try {
        for (int run = 0; run < runs; ++run) {
            double took = Timed(build, [&] { loaded.Load(*page); });
            took += Timed(layout, [&] { loaded.Layout(width); });
            total.Millis.push_back(took);
            total.PeakKb = PeakResidentKb();
            Timed(relayout, [&] { loaded.Layout(narrow); });
            Timed(back, [&] { loaded.Layout(width); });
        }
    } catch (const EFOpenError& e) {
        std::fprintf(stderr, "vesk time: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        // The viewer's error box: the page cannot be timed whole.
        Application().ShowException(e.what());
        return 1;
    }
    std::printf("vesk time: %s, %d runs, control width %d (layout width %d), each re-laid out at "
                "layout width %d (a control %d wide) and back, %s\n",
                page->c_str(), runs, controlWidth, width, narrow, NarrowControl, DescribeSettings(settings).c_str());
    for (const TPhase* phase : {&build, &layout, &total, &relayout, &back})
        Print(*phase);
    loaded.Root.Clear();
    loaded.Anchors.Clear();
    std::printf("%-15s resident %8.1f MB\n", "cleared", double(ResidentKb()) / 1024);
    return PageMessages().Count ? 1 : 0;
}
