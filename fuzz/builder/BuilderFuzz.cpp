// Runs the scanner and the document builder together over fuzzed pages,
// then lays the document out and checks that every anchor names one of its
// sections (in the root flow or in a table's cells), so that a section freed while still named, or a build that
// leaves the model in a state its layout cannot take, shows up; a page built as UTF-8 must leave valid UTF-8. The first byte picks the options;
// the rest is the page. Seeded with the test fixtures' pages.
#include "fuzz/PageFuzz.h"

#include "parser/VeskPars.h"

#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

// Every section of the flow and of the cells and captions of its tables.
void CollectSections(const TCell& flow, std::unordered_set<const TSectionBase*>& sections)
{
    for (const TSectionBase& section : flow) {
        sections.insert(&section);
        auto* table = dynamic_cast<const ThtmlTable*>(&section);
        if (!table) continue;
        for (const TCellList& row : table->Rows)
            for (const TCellObj& cell : row)
                CollectSections(*cell.Cell, sections);
        CollectSections(*table->Caption->Cell, sections);
    }
}

// Everything a document grows is bounded by the page: text, sections and
// spans can only come from its bytes (an include adds at most 64 of them; a
// tab in preformatted text makes at most TabStop spaces), in the root
// flow and in table cells alike.
constexpr std::size_t TabStop = 8;

// A document built as UTF-8 holds valid UTF-8 in every section, which its
// line fitter counts on.
void CheckUtf8(const TSectionList& root, const std::unordered_set<const TSectionBase*>& sections)
{
    if (!root.ValidUtf8Text) return;
    for (const TSectionBase* section : sections)
        if (auto* text = dynamic_cast<const TSection*>(section); text && text->Buffer)
            Require(IsValidUtf8(std::string_view(text->Buffer, std::size_t(text->CharCount))));
}

void CheckBounds(const std::unordered_set<const TSectionBase*>& sections, std::size_t sourceBytes)
{
    std::size_t limit = 4 * sourceBytes + 16;
    Require(sections.size() <= limit);
    for (const TSectionBase* section : sections) {
        if (auto* text = dynamic_cast<const TSection*>(section)) {
            Require(text->CharCount >= 0 && std::size_t(text->CharCount) <= TabStop * sourceBytes + 2);
            Require(text->CharCount <= TSection::TextLimit + 202);
            Require(std::size_t(text->Fonts.Count()) <= limit);
            Require(text->ListLevel >= 0 && text->ListLevel <= MaxBuildNesting);
        }
    }
}

// A viewer that takes scripts, each no longer than the page can make it.
struct TScriptBound : TNoViewer {
    explicit TScriptBound(std::size_t pageBytes) : PageBytes(pageBytes) {}
    bool HandlesScripts() const override { return true; }
    void ScriptMet(const std::string&, const std::string& script) override
    {
        Require(script.size() <= 2 * PageBytes + 2);
    }
    std::size_t PageBytes;
};

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    std::uint8_t options = data[0];
    std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
    TScriptBound scripts(source.size());
    TSectionList root(options & 1 ? &scripts : nullptr);
    root.SetDefaults(TDocumentDefaults());
    TAnchorList anchors;
    TBuildEvents events;
    std::size_t included = 0;
    if (options & 2) {
        // Answers with a slice of the page itself, so included text is fuzzed too.
        events.OnInclude = [&](const std::string&, std::unique_ptr<TStringList>, std::string& buffer) {
            buffer = source.substr(source.size() / 2, 64);
            included += buffer.size();
        };
    }
    events.OnMeta = [](TObject*, const std::string&, const std::string&, const std::string&) {};
    events.OnSoundRequest = [](TObject*, const std::string&, int, bool) {};
    try {
        BuildFromBuffer(root, anchors, source, events);
    } catch (const EParseError&) {
    }
    std::unordered_set<const TSectionBase*> sections;
    CollectSections(root, sections);
    CheckBounds(sections, source.size() + included);
    CheckUtf8(root, sections);
    if (options & 4) {
        TBitmap surface(64, 64);
        int maxWidth = 0;
        int curs = 0;
        root.LayoutCell(ScreenDevice(), 5, 20 + (options >> 3) * 25, maxWidth, curs);
    }
    // Every anchor names a section of the document, in the root flow or in
    // a cell or caption of a table in it.
    for (int i = 0; i < anchors.Count(); ++i)
        Require(sections.count(anchors.Objects(i)) == 1);
    (void)DumpDocument(root, anchors);
    return 0;
}
