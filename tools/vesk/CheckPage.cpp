// A page read for vesk check: the scanner delivers its tags as the builder
// receives them, and the raw source tells the line each one stands on.
#include "Check.h"

#include "parser/VeskPars.h"

#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

namespace {

// Reads the symbols of one page and keeps what the check needs of them.
class TPageReader {
public:
    TPageReader(THtmlScanner& scan, TPageSource& source, TPageFacts& facts) : Scan(scan), Source(source), Facts(facts)
    {
    }

    // The builder ends the page at </BODY>, after reading one symbol more.
    void ReadAll()
    {
        for (Scan.NextSymbol(); Scan.CurSymbol() != InputEnd; Scan.NextSymbol()) {
            if (Scan.CurSymbol() == EndBody && !MapName && !InSelect) {
                Scan.NextSymbol();
                TakeId();
                return;
            }
            Take(Scan.CurSymbol());
        }
    }

private:
    void Take(THtmlSymbol symbol)
    {
        TakeId();
        // A MAP's builder takes its areas only, a SELECT's nothing.
        if (MapName) {
            if (symbol == TagArea)
                TakeAttributes("AREA", {{AttrHref, "HREF", TReference::TKind::Link}});
            else if (symbol == EndMap)
                Facts.Maps.insert(*std::exchange(MapName, std::nullopt));
            return;
        }
        if (InSelect) {
            InSelect = symbol != EndSelect;
            return;
        }
        switch (symbol) {
        case TagA: TakeLink(); break;
        case TagImg:
            TakeAttributes("IMG", {{AttrSrc, "SRC", TReference::TKind::Picture},
                                   {AttrUseMap, "USEMAP", TReference::TKind::ImageMap}});
            break;
        case TagBody: TakeAttributes("BODY", {{AttrBackground, "BACKGROUND", TReference::TKind::Background}}); break;
        case TagBase:
            if (const TAttribute* href = Scan.TagAttrs().FindAttribute(AttrHref)) Facts.Base = href->Text;
            break;
        case TagMap: {
            // A map without its end tag is dropped by the builder.
            const TAttribute* name = Scan.TagAttrs().FindAttribute(AttrName);
            MapName = name ? UpperCase(name->Text) : std::string();
            break;
        }
        case TagSelect: InSelect = true; break;
        case TagScript:
            for (Scan.NextScriptSymbol(); Scan.CurSymbol() != EndScript && Scan.CurSymbol() != InputEnd;)
                Scan.NextScriptSymbol();
            break;
        case TagTextArea:
            for (Scan.NextTextAreaSymbol(); Scan.CurSymbol() != EndTextArea && Scan.CurSymbol() != InputEnd;)
                Scan.NextTextAreaSymbol();
            break;
        default: break;
        }
    }

    // An ID on any tag is a target, as the builder records it.
    void TakeId()
    {
        if (!Scan.TagId().empty()) Facts.Anchors.insert(UpperCase(Scan.TagId()));
    }

    void TakeLink()
    {
        const TPageSource::TTag* tag = Source.NextTag("A");
        for (const TAttribute& attribute : Scan.TagAttrs()) {
            if (attribute.Code == AttrHref)
                Add(TReference::TKind::Link, attribute.Text, tag, "HREF");
            else if (attribute.Code == AttrName)
                Facts.Anchors.insert(UpperCase(attribute.Text));
        }
    }

    // An attribute that names something, by its code and as the source spells it.
    struct TWanted {
        THtmlSymbol Code;
        std::string_view Name;
        TReference::TKind Kind;
    };

    void TakeAttributes(std::string_view tagName, std::initializer_list<TWanted> wanted)
    {
        const TPageSource::TTag* tag = Source.NextTag(tagName);
        for (const TAttribute& attribute : Scan.TagAttrs())
            for (const TWanted& w : wanted)
                if (attribute.Code == w.Code) Add(w.Kind, attribute.Text, tag, w.Name);
    }

    void Add(TReference::TKind kind, const std::string& text, const TPageSource::TTag* tag, std::string_view attribute)
    {
        int line = tag ? Source.AttributeLine(*tag, attribute) : Source.LastLine();
        Facts.References.push_back({kind, text, line});
    }

    THtmlScanner& Scan;
    TPageSource& Source;
    TPageFacts& Facts;
    std::optional<std::string> MapName;   // inside a MAP: its name in capitals
    bool InSelect = false;
};

std::optional<std::string> ReadBytes(const std::string& discName)
{
    std::optional<std::string> native = ResolveDiscPath(discName);
    if (!native) return std::nullopt;
    std::ifstream in(*native, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "vesk check: missing a.jpg b.jpg" names pictures or files that the page
// lacks on purpose (to show the viewer's placeholder, say).
void TakeNotes(const TPageSource& source, TPageFacts& facts)
{
    for (const std::string& note : source.CheckNotes()) {
        std::istringstream words(note);
        std::string word;
        if (!(words >> word) || word != "missing") continue;
        while (words >> word)
            facts.MissingOnPurpose.insert(word);
    }
}

}   // namespace

TPageFacts ReadPageFacts(const std::string& discName, const std::string& shown)
{
    TPageFacts facts;
    facts.DiscName = discName;
    facts.Shown = shown;
    std::optional<std::string> bytes = ReadBytes(discName);
    if (!bytes) {
        facts.Problem = "cannot read the page";
        facts.ProblemLine = 1;
        return facts;
    }
    TPageSource source(*bytes);
    TakeNotes(source, facts);
    THtmlScanner scan;
    TPageReader reader(scan, source, facts);
    try {
        scan.OpenFile(discName);
        scan.Advance();
        reader.ReadAll();
    } catch (const EParseError& e) {
        // The viewer shows what came before; the rest of the page is lost.
        facts.Problem = std::string("parse error: ") + e.what();
        facts.ProblemLine = source.OpenCommentLine() ? source.OpenCommentLine() : source.LastLine();
    } catch (const EFOpenError&) {
        facts.Problem = "cannot read the page";
        facts.ProblemLine = 1;
    }
    return facts;
}
