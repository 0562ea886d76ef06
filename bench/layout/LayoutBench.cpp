// Layout speed and model memory over a generated document of about one
// million characters in 10000 paragraphs with mixed fonts, beside the floor:
// one plain loop summing the advance width of every character once. Targets:
// a re-layout costs at most 8 times the floor, and the model takes at most 12
// bytes per character beyond the text itself.
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Paragraphs = 10000;
constexpr std::size_t ParagraphChars = 100;

const char* const Words[] = {"velmora", "archive", "the", "of",    "records", "photo", "band",  "tour", "and",
                             "studio",  "album",   "a",   "night", "river",   "light", "sound", "disc", "history"};

unsigned Next(unsigned& seed)
{
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
}

std::string Words_(unsigned& seed, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += Words[Next(seed) % std::size(Words)];
        text += ' ';
    }
    return text;
}

// One paragraph as the builder hands it over: pieces of text between font
// changes (plain, bold, italic, a link, a larger size), about 100 characters.
struct Piece {
    int Font;   // index into the fonts below
    bool Link;
    std::string Text;
};

std::vector<std::vector<Piece>> MakeText(std::size_t& chars)
{
    unsigned seed = 1;
    std::vector<std::vector<Piece>> paragraphs(Paragraphs);
    chars = 0;
    for (auto& pieces : paragraphs) {
        std::size_t length = 0;
        int n = 0;
        while (length < ParagraphChars) {
            int font = n == 0 ? 0 : static_cast<int>(Next(seed) % 4);
            bool link = font == 3;
            pieces.push_back({font, link, Words_(seed, 1 + static_cast<int>(Next(seed) % 6))});
            length += pieces.back().Text.size();
            ++n;
        }
        chars += length;
    }
    return paragraphs;
}

std::vector<TMyFont> MakeFonts(const TSectionList& root)
{
    std::vector<TMyFont> fonts(4);
    const TFontStyles styles[] = {0, fsBold, fsItalic, fsUnderline};
    const int sizes[] = {12, 12, 12, 14};
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        fonts[i].SetName(root.FontName);
        fonts[i].SetNormalSize(root, sizes[i]);
        fonts[i].SetStyle(styles[i]);
        (void)fonts[i].Metrics();   // the platform's shared tables exist before the model is measured
    }
    return fonts;
}

void Build(TSectionList& root, const std::vector<std::vector<Piece>>& paragraphs, const std::vector<TMyFont>& fonts)
{
    TUrlTarget link;
    link.SetLink("page.htm");
    TBuildContext context(root);
    for (const auto& pieces : paragraphs) {
        root.AddSection(root.Make<TParagraphSpace>());
        auto section = root.Make<TSection>(context, 0, fonts[0], nullptr, THorzAlign::Left);
        for (const Piece& piece : pieces) {
            if (&piece != &pieces.front())
                section->ChangeFontAndLink(context, piece.Link ? AttrHref : EndA, fonts[std::size_t(piece.Font)],
                                           &link);
            section->AppendText(piece.Text);
        }
        root.AddSection(std::move(section));
    }
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Best of several runs, in seconds.
double Best(int runs, const std::function<long()>& run)
{
    double best = 1e30;
    long check = 0;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        check += run();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    if (check == 42) std::puts("");   // keeps the work observable
    return best;
}

// The floor: one plain loop over every character of the document, summing
// its advance in the body font.
long SumAdvances(const TSectionList& root, const std::array<int, 256>& widths)
{
    long sum = 0;
    for (const TSectionBase& item : root) {
        const auto* section = dynamic_cast<const TSection*>(&item);
        if (!section) continue;
        for (char c : section->Text())
            sum += widths[static_cast<unsigned char>(c)];
    }
    return sum;
}

// Spans per text section, to show how mixed the fonts are.
double SpansPerParagraph(const TSectionList& root)
{
    long spans = 0;
    long sections = 0;
    for (const TSectionBase& item : root)
        if (const auto* section = dynamic_cast<const TSection*>(&item)) {
            spans += section->Fonts.Count();
            ++sections;
        }
    return double(spans) / double(sections);
}

long LayOut(TSectionList& root, int width)
{
    int maxWidth = 0;
    int curs = 0;
    return root.LayoutCell(ScreenDevice(), 0, width, maxWidth, curs);
}

}   // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application().Initialize(argc, argv);

    TSectionList root;
    root.SetDefaults(TDocumentDefaults());
    std::vector<TMyFont> fonts = MakeFonts(root);
    std::size_t chars = 0;
    auto paragraphs = MakeText(chars);

    std::size_t before = HeapInUse();
    auto start = std::chrono::steady_clock::now();
    Build(root, paragraphs, fonts);
    std::chrono::duration<double> built = std::chrono::steady_clock::now() - start;
    double first = Best(1, [&] { return LayOut(root, 780); });
    std::size_t after = HeapInUse();

    double floor = Best(10, [&] { return SumAdvances(root, fonts[0].AdvanceWidths()); });
    double relayout600 = Best(10, [&] { return LayOut(root, 600); });
    double relayout780 = Best(10, [&] { return LayOut(root, 780); });
    double relayout = std::max(relayout600, relayout780);
    double perChar = (double(after - before) - double(chars)) / double(chars);

    auto rate = [&](double seconds) { return double(chars) / seconds / 1e6; };
    std::printf("document: %zu characters in %d paragraphs (%.1f font spans each), %d sections\n", chars, Paragraphs,
                SpansPerParagraph(root), root.Count());
    std::printf("%-22s %10s %14s\n", "pass", "ms", "M chars/s");
    std::printf("%-22s %10.2f %14.1f\n", "build", built.count() * 1e3, rate(built.count()));
    std::printf("%-22s %10.2f %14.1f\n", "floor (sum advances)", floor * 1e3, rate(floor));
    std::printf("%-22s %10.2f %14.1f\n", "layout at 780", first * 1e3, rate(first));
    std::printf("%-22s %10.2f %14.1f\n", "re-layout at 600", relayout600 * 1e3, rate(relayout600));
    std::printf("%-22s %10.2f %14.1f\n", "re-layout at 780", relayout780 * 1e3, rate(relayout780));
    double ratio = relayout / floor;
    bool fast = ratio <= 8.0;
    bool small = perChar <= 12.0;
    std::printf("re-layout / floor: %.2f (target at most 8)%s\n", ratio, fast ? "" : "  above target");
    std::printf("model memory beyond the text: %.2f bytes per character (target at most 12)%s\n", perChar,
                small ? "" : "  above target");
    return fast && small ? 0 : 1;
}
