// The builder's entry points, the start and end of a parse, and the
// sections being filled.
#include "VeskBuild.h"
#include "VeskCharset.h"

#include "platform/Classes.h"
#include "platform/Utf8.h"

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
        builder.CutShort();
        builder.Finish();
        if (!keepOnParseError) throw;
        return;
    } catch (...) {
        builder.CutShort();
        builder.Finish();
        throw;
    }
    builder.Finish();
}

// The file entry points read their file through a buffer of this size: the
// scanner takes any size alike, and a few larger reads cost far less than
// one system call per 2000 bytes (a fifth of the parse of a large page).
constexpr std::size_t FileReadBuffer = 16 * 1024;

// The first bytes of a file, where its character set is declared.
std::string FileHead(std::string_view fileName)
{
    TFileStream file(fileName);
    std::string head(CharsetPrescanBytes, '\0');
    std::int64_t count = file.Read(head.data(), std::int64_t(head.size()));
    head.resize(std::size_t(std::max<std::int64_t>(0, count)));
    return head;
}

std::string FileText(std::string_view fileName)
{
    TFileStream file(fileName);
    std::int64_t size = file.Seek(0, TSeekOrigin::End);
    file.Seek(0, TSeekOrigin::Beginning);
    std::string text(std::size_t(std::max<std::int64_t>(0, size)), '\0');
    std::int64_t count = file.Read(text.data(), std::int64_t(text.size()));
    text.resize(std::size_t(std::max<std::int64_t>(0, count)));
    return text;
}

// The page's text as UTF-8 unless it is single-byte text, with the root
// told which it is.
std::optional<std::string> Utf8Source(TSectionList& root, const TPageCharset& charset, std::string bytes)
{
    root.Utf8Declared = false;
    if (ReadAsSingleByte(charset, root.CharSet)) return std::nullopt;
    root.Utf8Declared = charset.Kind != TPageCharset::TKind::Undeclared;
    return PageAsUtf8(std::move(bytes), charset, true);
}

// Whether the file from its byte `from` on is valid UTF-8, read through a
// buffer so that a page needs no copy of its own.
bool FileIsValidUtf8(std::string_view fileName, std::size_t from)
{
    TFileStream file(fileName);
    file.Seek(std::int64_t(from), TSeekOrigin::Beginning);
    std::string chunk;
    std::string carried;   // the first bytes of a character the last chunk cut
    for (;;) {
        chunk.assign(carried);
        std::size_t kept = chunk.size();
        chunk.resize(kept + 65536);
        std::int64_t count = file.Read(chunk.data() + kept, 65536);
        chunk.resize(kept + std::size_t(std::max<std::int64_t>(0, count)));
        if (count <= 0) return IsValidUtf8(chunk);
        std::size_t cut = chunk.size();
        while (cut > 0 && chunk.size() - cut < 3 && IsUtf8Continuation(static_cast<unsigned char>(chunk[cut - 1])))
            --cut;
        if (cut > 0 && static_cast<unsigned char>(chunk[cut - 1]) >= 0xC0) --cut;
        carried = chunk.substr(cut);
        chunk.resize(cut);
        if (!IsValidUtf8(chunk)) return false;
    }
}

// Where the scanner reads a page file: the file itself, from the byte
// given, or the page's UTF-8 text.
struct TFileSource {
    std::optional<std::string> Text;
    std::size_t Skip = 0;
};

void OpenFileSource(THtmlScanner& scan, std::string_view fileName, const TFileSource& source)
{
    if (source.Text) {
        scan.OpenMemory(*source.Text);
        return;
    }
    scan.OpenFile(fileName, FileReadBuffer);
    scan.SkipBytes(source.Skip);
}

// A page file: a single-byte page, and a UTF-8 page that is valid as it
// stands, are read from the file; any other with a character set as its
// UTF-8 text.
TFileSource FileSource(TSectionList& root, std::string_view fileName, bool html)
{
    std::string head;
    try {
        head = FileHead(fileName);
    } catch (const Exception&) {
        // The scanner raises it again when it opens the file, as for any page.
        return {};
    }
    TPageCharset charset = SniffPageCharset(head);
    // A text file has no META: only its byte-order mark counts.
    if (!html && charset.BomBytes == 0) charset = {};
    root.Utf8Declared = false;
    if (ReadAsSingleByte(charset, root.CharSet)) return {};
    bool utf8 = charset.Kind == TPageCharset::TKind::Utf8 || charset.Kind == TPageCharset::TKind::Undeclared;
    if (utf8 && FileIsValidUtf8(fileName, charset.BomBytes)) {
        root.Utf8Declared = charset.Kind != TPageCharset::TKind::Undeclared;
        return {std::nullopt, charset.BomBytes};
    }
    return {Utf8Source(root, charset, FileText(fileName)), 0};
}

}   // namespace

void BuildFromFile(TSectionList& root, TAnchorList& anchors, std::string_view fileName, const TBuildEvents& events)
{
    TFileSource text = FileSource(root, fileName, true);
    THtmlBuilder builder(root, anchors, events);
    RunParse(
        builder, true, [&](THtmlScanner& scan) { OpenFileSource(scan, fileName, text); }, [&] { builder.ParseHtml(); });
}

void BuildFromBuffer(TSectionList& root, TAnchorList& anchors, std::string_view buffer, const TBuildEvents& events)
{
    TPageCharset charset = SniffPageCharset(buffer);
    std::optional<std::string> text;
    if (!ReadAsSingleByte(charset, root.CharSet))
        text = Utf8Source(root, charset, std::string(buffer));
    else
        root.Utf8Declared = false;
    THtmlBuilder builder(root, anchors, events);
    std::string_view source = text ? std::string_view(*text) : buffer;
    RunParse(
        builder, false, [&](THtmlScanner& scan) { scan.OpenMemory(source); }, [&] { builder.ParseHtml(); });
}

void BuildFromTextFile(TSectionList& root, TAnchorList& anchors, std::string_view fileName, TObject* sender)
{
    TBuildEvents events;
    events.Sender = sender;
    TFileSource text = FileSource(root, fileName, false);
    THtmlBuilder builder(root, anchors, events);
    RunParse(
        builder, true, [&](THtmlScanner& scan) { OpenFileSource(scan, fileName, text); },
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
    Scan.Utf8 = DocRoot.Utf8Text();
    DocRoot.ValidUtf8Text = Scan.Utf8;
    StackedFonts.clear();
    StackedFonts.reserve(MaxFonts);
    TMyFont& base = StackedFonts.emplace_back();
    base.SetName(DocRoot.FontName);
    base.SetColor(DocRoot.FontColor);
    base.SetCharSet(DocRoot.TextCharSet());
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

void THtmlBuilder::CutShort() { DocRoot.ValidUtf8Text = false; }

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
