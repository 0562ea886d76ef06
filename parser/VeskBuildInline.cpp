// Inline content: text, line breaks, styles, the teletype tags, FONT,
// BASEFONT, BIG and SMALL, links and anchors, and what stands for images
// and form controls until they have their own builders.
#include "VeskBuild.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr int FontSizeSteps[] = {8, 10, 12, 14, 18, 24, 36};
constexpr int PreFontSizeSteps[] = {7, 8, 10, 12, 15, 20, 30};
constexpr TFontStyles LinkStyle = fsUnderline;
constexpr std::size_t MaxFaceLength = 50;

struct TStyleTag {
    THtmlSymbol Symbol;
    TFontStyles Style;
    bool Adds;
};

// Style changes are not counted: one end tag clears what any number of start tags set.
constexpr TStyleTag StyleTags[] = {
    {TagB, fsBold, true},           {TagStrong, fsBold, true},        {EndB, fsBold, false},
    {EndStrong, fsBold, false},     {TagI, fsItalic, true},           {TagEm, fsItalic, true},
    {TagCite, fsItalic, true},      {TagVar, fsItalic, true},         {EndI, fsItalic, false},
    {EndEm, fsItalic, false},       {EndCite, fsItalic, false},       {EndVar, fsItalic, false},
    {TagU, fsUnderline, true},      {EndU, fsUnderline, false},       {TagS, fsStrikeOut, true},
    {TagStrike, fsStrikeOut, true}, {EndS, fsStrikeOut, false},       {EndStrike, fsStrikeOut, false},
};

// Every symbol's entry of the table above; a style of 0 for the others. The
// builder asks for each symbol it meets.
constexpr auto StyleBySymbol = [] {
    std::array<TStyleTag, LastHtmlSymbol + 1> table{};
    for (const TStyleTag& tag : StyleTags) table[std::size_t(tag.Symbol)] = tag;
    return table;
}();

// The FONT face: the first of a list, trimmed.
std::string FirstFace(std::string_view text)
{
    text = text.substr(0, MaxFaceLength);
    return TrimText(text.substr(0, text.find(',')));
}

}  // namespace

// The symbol is one of the shared tags; the symbol after it is left current.
void THtmlBuilder::HandleCommonTag(int level)
{
    THtmlSymbol symbol = Sym();
    if (ChangeStyle(symbol)) {
        ChangeFontIfOpen();
        Next();
        return;
    }
    switch (symbol) {
    case TagP: case EndP: BuildParagraph(level); break;
    case TagH: StartHeading(level); break;
    case EndH: EndHeading(); break;
    case TagAddress: StartAddress(level); break;
    case EndAddress: FinishAddress(); break;
    case TagTable: BuildTable(level); break;
    case TextToken: AddText(level); break;
    case TagBr: BreakLine(level); break;
    case TagSub: StartShift(level, 1); break;
    case TagSup: StartShift(level, 2); break;
    case EndSub: case EndSup:
        CurrentShift = 0;
        ChangeFontIfOpen();
        Next();
        break;
    case TagTt: case TagCode: case TagKbd: case TagSamp: StartTeletype(); break;
    case EndTt: case EndCode: case EndKbd: case EndSamp: case EndFont: case EndBig: case EndSmall:
        EndFontTag();
        break;
    case TagFont: case TagBaseFont:
        if (ApplyFontTag(symbol, false)) ChangeFontIfOpen();
        Next();
        break;
    case TagBig: case TagSmall:
        if (ApplyBigSmall(symbol)) ChangeFontIfOpen();
        Next();
        break;
    case TagA: StartLink(level, false); break;
    case EndA:
        CloseLink();
        Next();
        break;
    case TagForm:
        CurrentForm = nullptr;   // forms are made by the form controls' builder
        Next();
        break;
    case EndForm:
        CurrentForm = nullptr;
        Next();
        break;
    case TagSelect:
        ReadSelectOptions();
        Next();
        break;
    case TagTextArea:
        ReadTextAreaContent();
        Next();
        break;
    case TagPre: BuildPre(level); break;
    case TagMap:
        BuildMap();
        Next();
        break;
    case TagScript:
        HandleScript();
        Next();
        break;
    default:   // TagImg, TagInput, EndTextArea: nothing of theirs is text
        Next();
    }
}

// ---- Text and line breaks -------------------------------------------------------

void THtmlBuilder::AddText(int level)
{
    OpenSectionIfNone(level);
    CurSection->AppendText(Scan.TokenText());
    Next();
}

// An empty line keeps its height; CLEAR acts where the new section begins.
void THtmlBuilder::BreakLine(int level)
{
    int justify = CurSection ? CurSection->FinishText() : FlowAlign;
    CloseSection();
    OpenSection(level, justify);
    CurSection->SetClear(Attrs());
    Next();
}

// ---- Styles and fonts ---------------------------------------------------------------

bool THtmlBuilder::ChangeStyle(THtmlSymbol symbol)
{
    if (std::size_t(symbol) >= StyleBySymbol.size()) return false;
    const TStyleTag& tag = StyleBySymbol[std::size_t(symbol)];
    if (tag.Style == 0) return false;
    CurrentStyle = tag.Adds ? TFontStyles(CurrentStyle | tag.Style) : TFontStyles(CurrentStyle & ~tag.Style);
    return true;
}

// A new section sets the shift back to 0, so the section comes first.
void THtmlBuilder::StartShift(int level, std::uint8_t shift)
{
    OpenSectionIfNone(level);
    CurrentShift = shift;
    ChangeFontIfOpen();
    Next();
}

void THtmlBuilder::StartTeletype()
{
    if (PushFontCopy()) {
        MakeFixed(TopFont());
        ChangeFontIfOpen();
    }
    Next();
}

// Removes the top font whatever tag added it, and also when its own start tag added none.
void THtmlBuilder::EndFontTag()
{
    PopFont();
    ChangeFontIfOpen();
    Next();
}

// FONT always pushes a font while there is room, so that its end tag
// balances it; BASEFONT changes the font only at the very start of the
// document, but its SIZE sets the step of relative sizes anywhere.
bool THtmlBuilder::ApplyFontTag(THtmlSymbol symbol, bool preformatted)
{
    bool isFont = symbol == TagFont;
    int step = 0;
    std::optional<TColor> color;
    std::string face;
    for (const TAttribute& attribute : Attrs()) {
        if (attribute.Code == AttrSize) {
            const std::string& text = attribute.Text;
            // Clamped to the seven steps either way: a larger size ends on
            // the same step, and the relative sum cannot overflow.
            int number = std::clamp(attribute.Number, -7, 7);
            if (text.size() >= 2 && (text[0] == '+' || text[0] == '-')) number += BaseSizeStep;
            step = std::clamp(number, 1, 7);
            if (!isFont) BaseSizeStep = step;
        } else if (isFont && attribute.Code == AttrColor) {
            std::string text = attribute.Text;
            TColor value = 0;
            if (ReadColor(text, value)) color = value;
        } else if (isFont && attribute.Code == AttrFace) {
            if (std::string first = FirstFace(attribute.Text); !first.empty()) face = first;
        }
    }
    if (!isFont && (CurFlow != &DocRoot || DocRoot.Count() > 0)) return false;
    if (!PushFontCopy()) return false;
    if (step == 0 && !color && face.empty()) return false;
    TMyFont& top = TopFont();
    if (color) top.SetColor(*color | PaletteRelative);
    if (step != 0) top.SetNormalSize(DocRoot, (preformatted ? PreFontSizeSteps : FontSizeSteps)[step - 1]);
    if (!face.empty()) top.SetName(face);
    return true;
}

// One step up or down the size table; nothing at its ends or for a size
// outside it (a heading's, for one).
bool THtmlBuilder::ApplyBigSmall(THtmlSymbol symbol)
{
    const int* at = std::find(std::begin(FontSizeSteps), std::end(FontSizeSteps), TopFont().NormalSize);
    if (at == std::end(FontSizeSteps)) return false;
    int step = static_cast<int>(at - std::begin(FontSizeSteps)) + (symbol == TagBig ? 1 : -1);
    if (step < 0 || step >= static_cast<int>(std::size(FontSizeSteps))) return false;
    if (!PushFontCopy()) return false;
    TopFont().SetNormalSize(DocRoot, FontSizeSteps[step]);
    return true;
}

// ---- Links and anchors ------------------------------------------------------------------

// A is current. Links do not nest: a new HREF ends the open one.
void THtmlBuilder::StartLink(int level, bool preformatted)
{
    for (const TAttribute& attribute : Attrs()) {
        if (attribute.Code == AttrHref) {
            BeginHref(attribute);
        } else if (attribute.Code == AttrName) {
            if (!preformatted) OpenSectionIfNone(level);
            AddAnchor(attribute.Text);
        }
    }
    if (!preformatted) Next();
}

// A link met with no section open reaches the next section through ActiveLink.
void THtmlBuilder::BeginHref(const TAttribute& href)
{
    if (LinkOpen) CloseLink();
    const TAttribute* target = Attrs().FindAttribute(AttrTarget);
    ActiveLink.SetLink(href.Text, target ? std::optional<std::string_view>(target->Text) : std::nullopt);
    LinkOpen = true;
    PushFontCopy();   // with a full stack the top font itself turns into the link font
    TopFont().SetStyle(TopFont().Style() | LinkStyle);
    TopFont().SetColor(DocRoot.HotSpotColor);
    if (CurSection) CurSection->ChangeFontAndLink(AttrHref, DocRoot, TopFont(), &ActiveLink);
}

// The anchor names the section it stands in.
void THtmlBuilder::AddAnchor(const std::string& name)
{
    if (CurSection) AnchorList.AddObject(UpperCase(name), CurSection.get());
}

// Whether or not a link was open, the text after it has no link.
void THtmlBuilder::CloseLink()
{
    if (LinkOpen) {
        ActiveLink.ClearLink();
        LinkOpen = false;
        PopFont();
    }
    if (CurSection) CurSection->ChangeFontAndLink(EndA, DocRoot, TopFont(), nullptr);
}

// ---- Form controls ---------------------------------------------------------------------------

// The controls come with their own builder; until then their content is
// read through so that it does not turn up as page text. SELECT ends at
// its end tag, left current for the caller.
void THtmlBuilder::ReadSelectOptions()
{
    Next();
    while (Sym() != EndSelect && Sym() != InputEnd) Next();
}

// Inside a TEXTAREA tags are text: only «</textarea» ends it, and the rest
// of that tag is read through here.
void THtmlBuilder::ReadTextAreaContent()
{
    Scan.NextTextAreaSymbol();
    while (Sym() != EndTextArea && Sym() != InputEnd) Scan.NextTextAreaSymbol();
    while (Scan.CurChar() != '>' && Scan.CurChar() != THtmlScanner::EndMark) Scan.Advance();
    Scan.Advance();
}
