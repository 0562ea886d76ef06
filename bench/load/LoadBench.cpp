// Load and layout of generated HTML 3.2 pages of 100 KB, 1 MB and 8 MB, and
// of table-heavy pages of 1 MB and 8 MB (rows of 3 to 7 cells, spans,
// captions, widths, tables inside cells), from file to laid-out document at
// width 780, and a re-layout at 600 and back; beside them the same files
// through three peers: Qt's QTextDocument (setHtml, then the document layout
// at the same text width), FLTK 1.3's Fl_Help_View (value(), then resize()
// for the re-layout) and wxWidgets 3.2's wxHTML (wxHtmlWinParser::Parse into
// a cell tree, then its Layout at the width, as wxHtmlWindow does).
//
// Every engine and page runs in child processes of its own, so that each
// peak resident memory is its own. A child makes one first load, in a fresh
// process, then a few warm loads, each followed by a re-layout; the engines
// take turns for five rounds of a child each. Every figure is a median: of
// the rounds' first loads, of all warm loads, of all re-layouts, of the
// rounds' memory growths. An engine that is slow on a page does fewer warm
// loads and rounds there, within a time budget, and the output says so.
// Every time is also shown as a ratio to the fastest of the three peers.
//
// FLTK and wxWidgets measure text on an X display (neither lays out without
// one), so without DISPLAY the benchmark runs itself again under xvfb-run;
// their views are laid out without showing a window. Qt runs offscreen.
//
// Targets against QTextDocument (warm loads; the first loads are shown
// beside): load + layout at least 30 times faster on the 1 MB page and 50
// times on the 8 MB page, re-layout at least 100 times faster; on the table
// pages load + layout at least 80 times faster and re-layout at least 200
// times; and peak memory growth (above the process's start) at most a
// quarter on every page.
#include "bench/common/BenchPages.h"
#include "bench/load/LoadEngine.h"

#include "viewer/ViewerMargins.h"

#include "parser/VeskPars.h"

#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QString>
#include <QTextDocument>

#include <malloc.h>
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
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace bench::load;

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

// The C library's heap in use: what a warm load leaves in it is the model
// the page made (its text store, sections, spans and lines), the fonts and
// faces being there from the first load.
long HeapInUseKb() { return long(mallinfo2().uordblks / 1024); }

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

struct TOurs {
    TSectionList Root;
    TAnchorList Anchors;
    // Layout measures with fonts only; the canvas is the window's, which is
    // there whatever page is loaded, and is not part of the document.
    TBitmap Surface{1, 1};

    void Layout(int width)
    {
        int maxWidth = 0, curs = 0;
        Root.LayoutCell(ScreenDevice(), DefaultMarginHeight, width, maxWidth, curs);
    }
    TEngine Engine()
    {
        return {[this](const std::filesystem::path& file) {
                    SetDiscRoot(file.parent_path().string());
                    Root.SetDefaults(TDocumentDefaults());
                    BuildFromFile(Root, Anchors, "\\" + file.filename().string());
                    Layout(LoadWidth);
                },
                [this] {
                    Layout(NarrowWidth);
                    Layout(LoadWidth);
                },
                [this] {
                    Root.Clear();
                    Anchors.Clear();
                }};
    }
};

struct TQt {
    std::unique_ptr<QTextDocument> Document;

    TEngine Engine()
    {
        return {[this](const std::filesystem::path& file) {
                    std::string text = ReadFile(file);
                    Document = std::make_unique<QTextDocument>();
                    Document->setHtml(QString::fromLatin1(text.data(), qsizetype(text.size())));
                    Document->setTextWidth(LoadWidth);
                    (void)Document->documentLayout()->documentSize();
                },
                [this] {
                    Document->setTextWidth(NarrowWidth);
                    (void)Document->documentLayout()->documentSize();
                    Document->setTextWidth(LoadWidth);
                    (void)Document->documentLayout()->documentSize();
                },
                [this] { Document.reset(); }};
    }
};


// A child's warm loads stop when it has run this long; the first load is always made.
constexpr double ChildBudgetMs = 12000;

// Prints, for the parent, "firstLoad baselineKb peakKb modelKb", then the
// warm loads, then the re-layouts, a line each; modelKb is what the last
// warm load (else the first) left in the heap, laid out.
int RunChild(const std::string& engineName, const std::filesystem::path& file, int warmLoads, int& argc, char** argv)
{
    // Ours is made after the application, whose fonts and canvas it needs.
    std::unique_ptr<TOurs> ours;
    TQt qt;
    TEngine engine;
    if (engineName == "ours" || engineName == "qt") {
        Application().Initialize(argc, argv);
        ours = std::make_unique<TOurs>();
        engine = engineName == "ours" ? ours->Engine() : qt.Engine();
        // Fonts and the toolkit warmed up, so the baseline holds what every load shares.
        TFont font;
        (void)font.TextWidth("warm up");
        // So are the fallback faces that text beyond one byte draws from.
        TFont wide;
        wide.SetCharSet(UTF8_CHARSET);
        (void)wide.TextWidth("warm \xC3\xA9 \xCE\xB1 \xE6\x97\xA5 up");
        QTextDocument warm;
        warm.setHtml("<b>warm</b> up");
        (void)warm.documentLayout()->documentSize();
#ifdef VELMORA_BENCH_PEERS
    } else if (engineName == "fltk" || engineName == "wx") {
        engine = engineName == "fltk" ? FltkEngine() : WxEngine(argc, argv);
        // The same warming with a page of a few words.
        std::filesystem::path warmFile = file.parent_path() / ("warm-" + std::to_string(getpid()) + ".htm");
        std::ofstream(warmFile, std::ios::binary) << "<HTML><BODY><B>warm</B> up</BODY></HTML>";
        engine.Load(warmFile);
        engine.Relayout();
        engine.Drop();
        std::filesystem::remove(warmFile);
#endif
    } else {
        std::fprintf(stderr, "bench_load: no engine %s\n", engineName.c_str());
        return 2;
    }
    long baseline = ResidentKb();
    auto start = std::chrono::steady_clock::now();
    double first = 0;
    long model = 0;
    std::vector<double> warm, relayouts;
    for (int run = 0; run <= warmLoads; ++run) {
        if (run > 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() > ChildBudgetMs)
            break;
        engine.Drop();
        long heapBefore = HeapInUseKb();
        double load = Millis([&] { engine.Load(file); });
        model = HeapInUseKb() - heapBefore;
        (run == 0 ? first : warm.emplace_back()) = load;
        relayouts.push_back(Millis(engine.Relayout));
    }
    long peak = PeakResidentKb();
    engine.Drop();
    std::printf("%f %ld %ld %ld\n", first, baseline, peak, model);
    for (double t : warm)
        std::printf(" %f", t);
    std::printf("\n");
    for (double t : relayouts)
        std::printf(" %f", t);
    std::printf("\n");
    std::fflush(stdout);
#ifdef VELMORA_BENCH_PEERS
    // wxWidgets and FLTK are left to the process's end: their teardown is not measured.
    if (engineName == "fltk" || engineName == "wx") std::_Exit(0);
#endif
    return 0;
}

// Running the children, in the parent.

struct TChildResult {
    double FirstLoad = 0;
    std::vector<double> Warm;
    std::vector<double> Relayouts;
    long BaselineKb = 0;
    long PeakKb = 0;
    long ModelKb = 0;
    double WallMs = 0;
};

TChildResult RunInChild(const std::string& engine, const std::filesystem::path& file, int warmLoads)
{
    int out[2];
    if (pipe(out) != 0) std::exit(3);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string warmText = std::to_string(warmLoads), fileText = file.string();
    std::string child = "--child";
    char* args[] = {self.data(),     child.data(),    const_cast<char*>(engine.c_str()),
                    fileText.data(), warmText.data(), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, args, environ) != 0) std::exit(3);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string reply;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        reply.append(buffer, std::size_t(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    TChildResult result;
    result.WallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::istringstream lines(reply);
    std::string head, warm, relayouts;
    std::getline(lines, head);
    std::getline(lines, warm);
    std::getline(lines, relayouts);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(head.c_str(), "%lf %ld %ld %ld", &result.FirstLoad, &result.BaselineKb, &result.PeakKb,
                    &result.ModelKb) != 4) {
        std::fprintf(stderr, "bench_load: the %s child failed on %s\n", engine.c_str(), fileText.c_str());
        std::exit(3);
    }
    std::istringstream warmIn(warm), relayoutIn(relayouts);
    for (double t; warmIn >> t;)
        result.Warm.push_back(t);
    for (double t; relayoutIn >> t;)
        result.Relayouts.push_back(t);
    return result;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// An engine's children on one page, and the medians of their figures.
struct TResult {
    std::vector<double> FirstLoads, Warm, Relayouts, Growths, Models;
    double WallMs = 0;

    void Add(const TChildResult& child)
    {
        FirstLoads.push_back(child.FirstLoad);
        Warm.insert(Warm.end(), child.Warm.begin(), child.Warm.end());
        Relayouts.insert(Relayouts.end(), child.Relayouts.begin(), child.Relayouts.end());
        Growths.push_back(double(std::max(1L, child.PeakKb - child.BaselineKb)));
        Models.push_back(double(std::max(1L, child.ModelKb)));
        WallMs += child.WallMs;
    }
    int Rounds() const { return int(FirstLoads.size()); }
    double FirstLoad() const { return Median(FirstLoads); }
    // Without warm loads (an engine too slow for them) the first loads stand in.
    double WarmLoad() const { return Warm.empty() ? FirstLoad() : Median(Warm); }
    double Relayout() const { return Median(Relayouts); }
    double GrowthKb() const { return Median(Growths); }
    double ModelKb() const { return Median(Models); }
};

struct TPage {
    const char* Name;
    std::string (*Make)(std::size_t bytes);
    std::size_t Bytes;
    double LoadTarget;       // least ratio of QTextDocument's time to ours; 0 for none
    double RelayoutTarget;   // the same for the re-layout
};

// Each child's warm loads after its first, and the rounds of a child per engine.
constexpr int WarmLoads = 3;
constexpr int Rounds = 5;
// An engine starts no further round on a page once its children there have
// run this long.
constexpr double EngineBudgetMs = 25000;

}   // namespace

namespace bench::load {

std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}   // namespace bench::load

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
    std::vector<std::string> engines = {"ours", "qt"};
#ifdef VELMORA_BENCH_PEERS
    // The peers' fonts need an X display: without one, the whole run starts
    // again under a virtual server of its own (the Qt children stay offscreen).
    if (!getenv("DISPLAY") && !getenv("VELMORA_BENCH_LOAD_XVFB")) {
        setenv("VELMORA_BENCH_LOAD_XVFB", "1", 1);
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                   const_cast<char*>("-screen 0 1280x1024x24 -nolisten tcp"), self.data()};
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        std::fflush(stdout);
        execvp("xvfb-run", args.data());
        std::fprintf(stderr, "bench_load: no DISPLAY and no xvfb-run: FLTK and wxWidgets are left out\n");
    }
    if (getenv("DISPLAY")) {
        engines.push_back("fltk");
        engines.push_back("wx");
        std::printf("FLTK and wxWidgets on display %s%s\n", getenv("DISPLAY"),
                    getenv("VELMORA_BENCH_LOAD_XVFB") ? " (xvfb-run)" : "");
    }
#else
    std::printf("built without FLTK and wxWidgets (Debian libfltk1.3-dev, libwxgtk3.2-dev): QTextDocument only\n");
#endif
    auto wanted = [&](const char* name) {
        return chosen.empty() || std::any_of(chosen.begin(), chosen.end(), [&](const std::string& part) {
                   return std::string(name).find(part) != std::string::npos;
               });
    };

    const TPage pages[] = {{"100 KB", bench::Page, 100u << 10, 0, 100},
                           {"1 MB", bench::Page, 1u << 20, 30, 100},
                           {"utf-8 1 MB", bench::Utf8Page, 1u << 20, 30, 100},
                           {"8 MB", bench::Page, 8u << 20, 50, 100},
                           {"tables 1 MB", bench::TablePage, 1u << 20, 80, 200},
                           {"tables 8 MB", bench::TablePage, 8u << 20, 80, 200}};
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("velmora-bench-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::printf("medians; in brackets the ratio to the fastest peer (%s); first load in a fresh process, then up to %d "
                "warm loads each, %d rounds\n",
                engines.size() > 2 ? "QTextDocument, Fl_Help_View, wxHTML" : "QTextDocument", WarmLoads, Rounds);
    std::printf("%-11s %-6s %20s %20s %20s %9s %17s\n", "page", "engine", "first load+layout", "warm load+layout",
                "relayout", "peak MB", "growth MB");
    bool met = true;
    // Ours on the single-byte 1 MB page, for the UTF-8 copy of it.
    TResult singleByte;
    double singleByteChars = 0;
    for (const TPage& page : pages) {
        if (!wanted(page.Name)) continue;
        std::filesystem::path file = folder / "page.htm";
        std::string made = page.Make(page.Bytes);
        // Characters, not bytes: the lead bytes of UTF-8 and every ASCII byte.
        double chars = double(std::count_if(made.begin(), made.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        std::ofstream(file, std::ios::binary) << made;
        // The engines take turns, a child each a round: a machine that is
        // busy for a while then slows all alike.
        std::vector<TResult> results(engines.size());
        std::vector<long> peaks(engines.size(), 0);
        for (int round = 0; round < Rounds; ++round)
            for (std::size_t e = 0; e < engines.size(); ++e) {
                if (results[e].WallMs > EngineBudgetMs) continue;
                TChildResult child = RunInChild(engines[e], file, WarmLoads);
                peaks[e] = std::max(peaks[e], child.PeakKb);
                results[e].Add(child);
            }
        // The fastest peer of each figure.
        auto fastest = [&](double (TResult::*figure)() const) {
            double best = 1e300;
            for (std::size_t e = 1; e < engines.size(); ++e)
                best = std::min(best, (results[e].*figure)());
            return best;
        };
        double firstBest = fastest(&TResult::FirstLoad), warmBest = fastest(&TResult::WarmLoad),
               relayoutBest = fastest(&TResult::Relayout), growthBest = fastest(&TResult::GrowthKb);
        for (std::size_t e = 0; e < engines.size(); ++e) {
            const TResult& r = results[e];
            std::printf("%-11s %-6s %9.1f ms (%5.2f) %9.1f ms (%5.2f) %9.2f ms (%5.2f) %9.1f %9.1f (%5.2f)", page.Name,
                        engines[e].c_str(), r.FirstLoad(), r.FirstLoad() / firstBest, r.WarmLoad(),
                        r.WarmLoad() / warmBest, r.Relayout(), r.Relayout() / relayoutBest, peaks[e] / 1024.0,
                        r.GrowthKb() / 1024.0, r.GrowthKb() / growthBest);
            if (r.Warm.empty())
                std::printf("  only %d rounds, no warm loads (time budget; warm = first)", r.Rounds());
            else if (r.Rounds() < Rounds || r.Warm.size() < std::size_t(Rounds * WarmLoads))
                std::printf("  only %d rounds, %zu warm loads (time budget)", r.Rounds(), r.Warm.size());
            std::printf("\n");
        }
        const TResult& ours = results[0];
        const TResult& qt = results[1];
        double loadRatio = qt.WarmLoad() / ours.WarmLoad();
        double firstRatio = qt.FirstLoad() / ours.FirstLoad();
        double relayoutRatio = qt.Relayout() / ours.Relayout();
        double memoryRatio = ours.GrowthKb() / qt.GrowthKb();
        bool pageMet = (page.LoadTarget == 0 || loadRatio >= page.LoadTarget) && relayoutRatio >= page.RelayoutTarget &&
                       memoryRatio <= 0.25;
        met = met && pageMet;
        std::printf("%-11s vs QTextDocument: load %.1fx (first %.1fx; target %.0fx)  relayout %.1fx (target %.0fx)  "
                    "memory %.3f (target 0.25)%s\n",
                    page.Name, loadRatio, firstRatio, page.LoadTarget, relayoutRatio, page.RelayoutTarget, memoryRatio,
                    pageMet ? "" : "  below target");
        if (std::string(page.Name) == "1 MB") {
            singleByte = ours;
            singleByteChars = chars;
        } else if (std::string(page.Name) == "utf-8 1 MB" && singleByteChars > 0) {
            // The UTF-8 copy against the single-byte page: time and memory per
            // character. The memory target is the model's; the peak resident
            // growth beside it also holds the fallback faces' font data.
            double warm = ours.WarmLoad() / singleByte.WarmLoad(), first = ours.FirstLoad() / singleByte.FirstLoad();
            double perChar = (ours.ModelKb() / chars) / (singleByte.ModelKb() / singleByteChars);
            double residentPerChar = (ours.GrowthKb() / chars) / (singleByte.GrowthKb() / singleByteChars);
            bool utf8Met = warm <= 1.3 && perChar <= 1.5;
            met = met && utf8Met;
            std::printf("%-11s vs 1 MB: load+layout %.2fx (first %.2fx; target 1.3x)  model bytes per character %.2fx "
                        "(%.2f vs %.2f; target 1.5x; peak resident growth %.2fx)%s\n",
                        page.Name, warm, first, perChar, ours.ModelKb() * 1024 / chars,
                        singleByte.ModelKb() * 1024 / singleByteChars, residentPerChar,
                        utf8Met ? "" : "  below target");
        }
        std::fflush(stdout);
    }
    std::filesystem::remove_all(folder);
    return met ? 0 : 1;
}
