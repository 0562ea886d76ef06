// Scanning speed over generated pages, beside the floor: a plain loop over the
// same bytes in memory that counts the "<" characters. The scanner should
// reach 1/20 of the floor on the 8 MB page and 1/40 on a tag-heavy page.
#include "parser/VeskPars.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Plain ASCII words without "<" or "&", so the markup of a generated page comes only from the
// builders below.
const char* const Words[] = {"velmora", "archive", "the", "of",    "records", "photo", "band",  "tour", "and",
                             "studio",  "album",   "a",   "night", "river",   "light", "sound", "disc", "history"};

// Takes the seed by reference and leaves it advanced, so successive calls continue one sequence
// instead of repeating the same words.
std::string Sentence(unsigned& seed, int words)
{
    std::string text;
    for (int i = 0; i < words; ++i) {
        // Unsigned arithmetic wraps on overflow, which this generator relies on; a signed seed
        // would make it undefined.
        seed = seed * 1103515245u + 12345u;
        if (i > 0) text += ' ';
        // Uses the upper bits, since the low bits of such a generator repeat quickly. Seed 1
        // becomes 1103527590, shifted 16838, modulo 18 words 8: "and".
        text += Words[(seed >> 16) % std::size(Words)];
    }
    return text;
}

// Paragraphs of text with a few inline tags, entities, links and comments.
std::string TextPage(std::size_t bytes)
{
    unsigned seed = 1;
    std::string page =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<html><head><title>Bench</title></head>\r\n"
        "<body bgcolor=\"#FFFFF0\" text=black link=navy>\r\n";
    // The size is tested only between whole sections, so no tag is cut and the page ends somewhat
    // longer than asked.
    for (int n = 0; page.size() < bytes; ++n) {
        page += "<h2 align=center>" + Sentence(seed, 4) + "</h2>\r\n";
        page += "<p align=left>" + Sentence(seed, 40) + " &amp; " + Sentence(seed, 25) + " &copy; 1998\r\n";
        page += Sentence(seed, 30) + " <b>" + Sentence(seed, 3) + "</b> " + Sentence(seed, 20) + "\r\n";
        page += "<a href=\"page" + std::to_string(n) + ".htm\" target=_top>" + Sentence(seed, 2) + "</a>, ";
        page += Sentence(seed, 35) + " &#233;t&eacute;.</p>\r\n";
        // The inner double hyphen does not close the comment, as no ">" follows it.
        page += "<!-- section " + std::to_string(n) + " -- revised -->\r\n";
        // Single-quoted, bare and double-quoted attribute values together in one tag.
        page += "<img src='pics/p" + std::to_string(n) + ".gif' width=50% height=120 alt=\"" + Sentence(seed, 3) +
                "\">\r\n";
    }
    return page + "</body></html>\r\n";
}

// Tables of short cells: tags with several attributes and little text.
std::string TagPage(std::size_t bytes)
{
    unsigned seed = 7;
    std::string page = "<html><body>\r\n";
    // Each pass adds a whole one-row table of six one-word cells, so here too the size overshoots.
    while (page.size() < bytes) {
        page += "<table border=1 cellpadding=2 cellspacing=0 width=\"100%\">\r\n<tr>";
        for (int cell = 0; cell < 6; ++cell) {
            page += "<td width=16% align=center valign=top bgcolor=#C0C0C0><font face=\"Arial\" size=+1 "
                    "color=red><b><i>" +
                    Sentence(seed, 1) + "</i></b></font><br></td>";
        }
        page += "</tr>\r\n</table>\r\n";
    }
    return page + "</body></html>\r\n";
}

// Best of several runs, in MB/s of source.
double Throughput(const std::string& page, const std::function<long()>& run)
{
    double best = 1e30;
    long check = 0;
    // Pages above 4 MiB get 5 runs and smaller ones 20, as a short run is more easily disturbed.
    int runs = page.size() > (4u << 20) ? 5 : 20;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        check += run();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Keeps the shortest time, because interruptions by other work only lengthen a run.
        best = std::min(best, took.count());
    }
    // Output that depends on the summed results keeps the compiler from dropping the runs as
    // unused.
    if (check == 42) std::puts("");   // keeps the work observable
    return double(page.size()) / (1 << 20) / best;
}

// Builds a new scanner each run, so its setup and opening count in the measured time.
long ScanAll(const std::string& page)
{
    THtmlScanner scanner;
    scanner.OpenMemory(page);
    scanner.Advance();
    long symbols = 0;
    // The end symbol stops the loop and is not counted.
    for (scanner.NextSymbol(); scanner.CurSymbol() != InputEnd; scanner.NextSymbol())
        ++symbols;
    return symbols;
}

long CountLessThan(const std::string& page)
{
    long count = 0;
    for (char c : page)
        if (c == '<') ++count;
    return count;
}

}   // namespace

int main()
{
    struct TPage {
        const char* name;
        std::string text;
        double target;   // the least ratio of scanner to floor
    };
    // All pages are built before the first measurement, so generating them is never timed.
    std::vector<TPage> pages = {
        {"text 100 KB", TextPage(100 << 10), 1.0 / 20}, {"text 1 MB", TextPage(1 << 20), 1.0 / 20},
        {"text 8 MB", TextPage(8 << 20), 1.0 / 20},     {"tags 100 KB", TagPage(100 << 10), 1.0 / 40},
        {"tags 1 MB", TagPage(1 << 20), 1.0 / 40},      {"tags 8 MB", TagPage(8 << 20), 1.0 / 40},
    };
    std::printf("%-12s %10s %12s %12s %8s %8s\n", "page", "bytes", "scan MB/s", "floor MB/s", "ratio", "target");
    bool met = true;
    for (const TPage& page : pages) {
        double scan = Throughput(page.text, [&] { return ScanAll(page.text); });
        double floor = Throughput(page.text, [&] { return CountLessThan(page.text); });
        double ratio = scan / floor;
        // A scan of 60 MB/s against a floor of 1000 gives 0.06, enough for the text pages' 0.05.
        bool pageMet = ratio >= page.target;
        // One miss keeps this false, yet the remaining pages are still measured and printed.
        met = met && pageMet;
        std::printf("%-12s %10zu %12.1f %12.1f %8.4f %8.4f%s\n", page.name, page.text.size(), scan, floor, ratio,
                    page.target, pageMet ? "" : "  below target");
    }
    return met ? 0 : 1;
}
