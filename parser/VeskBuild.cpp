// The builder's entry points, the start and end of a parse, and the
// sections being filled.
#include "VeskBuild.h"

TParseResults& LastParseResults()
{
    static TParseResults results;
    return results;
}

const std::string& ParsedTitle() { return LastParseResults().Title; }
const std::string& ParsedBase() { return LastParseResults().Base; }
const std::string& ParsedBaseTarget() { return LastParseResults().BaseTarget; }

namespace {

// Runs one parse; an unclosed comment at the end ends it quietly when asked.
template <class Open, class Parse>
void RunParse(THtmlBuilder& builder, bool keepOnParseError, Open open, Parse parse)
{
    try {
        open(builder.Scanner());
        builder.Scanner().Advance();
        parse();
    } catch (const EParseError&) {
        builder.Finish();
        if (!keepOnParseError) throw;
        return;
    } catch (...) {
        builder.Finish();
        throw;
    }
    builder.Finish();
}

// The file entry points read their file through a buffer of this size: the
// scanner takes any size alike, and a few larger reads cost far less than
// one system call per 2000 bytes (a fifth of the parse of a large page).
constexpr std::size_t FileReadBuffer = 16 * 1024;

}   // namespace

void BuildFromFile(TSectionList& root, TAnchorList& anchors, std::string_view fileName, const TBuildEvents& events)
{
    THtmlBuilder builder(root, anchors, events);
    RunParse(
        builder, true, [&](THtmlScanner& scan) { scan.OpenFile(fileName, FileReadBuffer); },
        [&] { builder.ParseHtml(); });
}

void BuildFromBuffer(TSectionList& root, TAnchorList& anchors, std::string_view buffer, const TBuildEvents& events)
{
    THtmlBuilder builder(root, anchors, events);
    RunParse(
        builder, false, [&](THtmlScanner& scan) { scan.OpenMemory(buffer); }, [&] { builder.ParseHtml(); });
}

void BuildFromTextFile(TSectionList& root, TAnchorList& anchors, std::string_view fileName, TObject* sender)
{
    TBuildEvents events;
    events.Sender = sender;
    THtmlBuilder builder(root, anchors, events);
    RunParse(
        builder, true, [&](THtmlScanner& scan) { scan.OpenFile(fileName, FileReadBuffer); },
        [&] { builder.ParsePlainText(); });
}

THtmlBuilder::THtmlBuilder(TSectionList& root, TAnchorList& anchors, const TBuildEvents& events)
    : DocRoot(root), Context(root), AnchorList(anchors), Events(events), Results(LastParseResults()), CurFlow(&root)
{
    InitBuilder();
}

// The base font from the root's defaults, the results emptied, and the
// first section open.
void THtmlBuilder::InitBuilder()
{
    Scan.SetIncludeHandler(Events.OnInclude);
    Scan.OnIdsWaiting = [this] { return SymbolWithIdDone(); };
    StackedFonts.clear();
    StackedFonts.reserve(MaxFonts);
    TMyFont& base = StackedFonts.emplace_back();
    base.SetName(DocRoot.FontName);
    base.SetColor(DocRoot.FontColor);
    base.SetCharSet(DocRoot.CharSet);
    base.SetNormalSize(DocRoot, 12);
    Results = {};
    Context.Style = 0;
    Context.Shift = TVShift::None;
    Context.Form = nullptr;
    CurSection = DocRoot.Make<TSection>(Context, 0, TopFont(), nullptr, THorzAlign::Left);
}

void THtmlBuilder::ParseHtml()
{
    Next();
    BuildFlow(0, {}, true);
}

// No symbol is read first: it would take the first line of the text with it.
void THtmlBuilder::ParsePlainText() { BuildPlainText(); }

void THtmlBuilder::Finish()
{
    Scan.KeepWhitespace = false;
    Scan.ScriptMode = false;
    GivePending();
    // IDs after the last content still name a place: the end.
    if (SymbolWithIdDone() && CurFlow) {
        OpenSectionIfNone(0);
        PlaceIds();
    }
    CloseSection();
    // The document's top flow is complete: the room its list kept for more goes.
    Context.Document.Fit();
}

void THtmlBuilder::OpenSection(int level, THorzAlign justify)
{
    CurSection = DocRoot.Make<TSection>(Context, level, TopFont(), &ActiveLink, justify);
}

void THtmlBuilder::OpenSectionIfNone(int level)
{
    if (!CurSection) OpenSection(level, FlowAlign);
}

void THtmlBuilder::CloseSection()
{
    if (CurSection) AddToFlow(std::move(CurSection));
}

void THtmlBuilder::AddToFlow(std::unique_ptr<TSectionBase> section) { CurFlow->AddSection(std::move(section)); }
