// Runs the scanner and the document builder together over fuzzed pages,
// then lays the document out and checks that every anchor names one of its
// sections, so that a section freed while still named, or a build that
// leaves the model in a state its layout cannot take, shows up. The first byte picks the options;
// the rest is the page. Seeded with the test fixtures' pages.
#include "fuzz/PageFuzz.h"

#include "parser/VeskPars.h"

#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

// Everything a document grows is bounded by the page: text, sections and
// spans can only come from its bytes (an include adds at most 64 of them).
void CheckBounds(const TSectionList& root, std::size_t sourceBytes)
{
    std::size_t limit = 4 * sourceBytes + 16;
    Require(std::size_t(root.Count()) <= limit);
    for (const TSectionBase& section : root) {
        if (auto* text = dynamic_cast<const TSection*>(&section)) {
            Require(text->CharCount >= 0 && std::size_t(text->CharCount) <= sourceBytes + 2);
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

}  // namespace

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
    CheckBounds(root, source.size() + included);
    if (options & 4) {
        TBitmap surface(64, 64);
        int maxWidth = 0;
        int curs = 0;
        root.LayoutCell(surface.Canvas(), 5, 20 + (options >> 3) * 25, maxWidth, curs);
    }
    // Every anchor names a section of the document (of the root flow: until
    // tables have their own flows, every section stands there).
    std::unordered_set<const TSectionBase*> sections;
    for (const TSectionBase& section : root) sections.insert(&section);
    for (int i = 0; i < anchors.Count(); ++i) Require(sections.count(anchors.Objects(i)) == 1);
    (void)DumpDocument(root, anchors);
    return 0;
}
