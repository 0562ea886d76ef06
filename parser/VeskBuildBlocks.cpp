// The block structure: the flow loop with its stop sets, the head elements
// and BODY, paragraphs, headings and ADDRESS, rules, CENTER and DIV, lists
// and BLOCKQUOTE, tables, and plain text files.
#include "VeskBuild.h"

#include <algorithm>

struct THtmlBuilder::TNesting {
    explicit TNesting(int& depth) : Depth(depth) { ++Depth; }
    ~TNesting() { --Depth; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;
    int& Depth;
};

namespace {

constexpr TSymbolSet ListStarts = {TagOl, TagUl, TagDir, TagMenu, TagDl};
constexpr TSymbolSet ListEnds = {EndOl, EndUl, EndDir, EndMenu, EndDl, EndBlockQuote};
constexpr TSymbolSet CellStops = {EndTable, TagTd, EndTd, TagTr, EndTr, TagTh, EndTh, TagCaption, EndCaption};

// Shared by flows and lists: HandleCommonTag acts on these.
constexpr TSymbolSet CommonTags = {
    TagP, EndP, TagH, EndH, TagAddress, EndAddress, TagTable, TagBr, TextToken, TagB, EndB, TagI, EndI,
    TagEm, EndEm, TagStrong, EndStrong, TagU, EndU, TagCite, EndCite, TagVar, EndVar, TagS, EndS,
    TagStrike, EndStrike, TagSub, EndSub, TagSup, EndSup, TagTt, TagCode, TagKbd, TagSamp, EndTt,
    EndCode, EndKbd, EndSamp, TagFont, EndFont, TagBaseFont, TagBig, EndBig, TagSmall, EndSmall, TagA,
    EndA, TagImg, TagForm, EndForm, TagInput, TagSelect, TagTextArea, EndTextArea, TagPre, TagMap,
    TagScript,
};

// An ALIGN text: 1 left, 2 centre, 3 right, 0 for anything else.
int AlignCode(const TAttribute* align, std::size_t cut)
{
    if (!align) return 0;
    std::string text = LowerCase(std::string_view(align->Text).substr(0, cut));
    return text == "left" ? 1 : text == "center" ? 2 : text == "right" ? 3 : 0;
}

std::string AttributeText(const TAttributeList& attributes, THtmlSymbol code)
{
    const TAttribute* attribute = attributes.FindAttribute(code);
    return attribute ? attribute->Text : std::string();
}

}  // namespace

// ---- The flow loop --------------------------------------------------------------

void THtmlBuilder::BuildFlow(int level, TSymbolSet stop)
{
    while (Sym() != InputEnd && Sym() != EndBody) {
        THtmlSymbol symbol = Sym();
        switch (symbol) {
        case TagTitle: ReadTitle(); break;
        case TagBody: BuildBody(level); break;
        case TagBase: ReadBaseTag(); break;
        case TagMeta: ReadMetaTag(); break;
        case TagBgSound: ReadSoundTag(); break;
        case TagHr: BuildRule(); break;
        case TagOl: case TagUl: case TagDir: case TagMenu: case TagDl:
            BuildList(1, symbol, stop);
            ListEndStep();
            break;
        case TagBlockQuote:
            CloseSection();
            BuildList(1, TagBlockQuote, stop);
            ListEndStep();
            break;
        case TagCenter: case TagDiv: BuildCenterDiv(level, stop); break;
        default:
            if (CommonTags.Contains(symbol))
                HandleCommonTag(level);
            else if (stop.Contains(symbol))
                return;
            else
                Next();
        }
    }
    Next();
}

// ---- Head elements and BODY -------------------------------------------------------

// Only before the first section of the flow: what was read before is dropped.
void THtmlBuilder::BuildBody(int level)
{
    if (CurFlow->Count() > 0) {
        Next();
        return;
    }
    // Anchors must not outlive the section they name.
    if (CurSection) AnchorList.RemoveObject(CurSection.get());
    CurSection.reset();
    for (const TAttribute& attribute : Attrs()) {
        std::string text = attribute.Text;
        TColor color = 0;
        switch (attribute.Code) {
        case AttrText:
            if (ReadColor(text, color)) {
                TopFont().SetColor(color | PaletteRelative);
                DocRoot.FontColor = color | PaletteRelative;
            }
            break;
        case AttrLink:
            if (ReadColor(text, color)) DocRoot.HotSpotColor = color | PaletteRelative;
            break;
        case AttrBgColor:
            if (ReadColor(text, color)) DocRoot.SetBackgroundColor(color | PaletteRelative);
            break;
        case AttrBackground: DocRoot.SetBackgroundName(attribute.Text); break;
        default: break;
        }
    }
    CurSection = std::make_unique<TSection>(level, StackedFonts.front(), nullptr, FlowAlign);
    Next();
}

// White space is reduced within each text span only; the title is not trimmed.
void THtmlBuilder::ReadTitle()
{
    Results.Title.clear();
    Next();
    while (Sym() == TextToken) {
        Results.Title += Scan.TokenText();
        Next();
    }
}

void THtmlBuilder::ReadBaseTag()
{
    for (const TAttribute& attribute : Attrs()) {
        if (attribute.Code == AttrHref) Results.Base = attribute.Text;
        if (attribute.Code == AttrTarget) Results.BaseTarget = attribute.Text;
    }
    Next();
}

void THtmlBuilder::ReadMetaTag()
{
    if (Events.OnMeta)
        Events.OnMeta(Events.Sender, AttributeText(Attrs(), AttrHttpEquiv), AttributeText(Attrs(), AttrName),
                      AttributeText(Attrs(), AttrContent));
    Next();
}

void THtmlBuilder::ReadSoundTag()
{
    const TAttribute* source = Attrs().FindAttribute(AttrSrc);
    if (Events.OnSoundRequest && source) {
        const TAttribute* loop = Attrs().FindAttribute(AttrLoop);
        Events.OnSoundRequest(Events.Sender, source->Text, loop ? loop->Number : 1, false);
    }
    Next();
}

// ---- Paragraphs, headings, ADDRESS and rules ----------------------------------------

// A row of P and end P tags makes one gap, and none where a gap was just
// placed; the paragraph takes the alignment of the last tag of the row.
void THtmlBuilder::BuildParagraph(int level)
{
    CloseSection();
    if (!Scan.GapPlaced) AddToFlow(std::make_unique<TParagraphSpace>());
    Scan.SkipBlanks();
    int align = ParagraphAlign();
    Scan.GapPlaced = true;
    Next();
    while (Sym() == TagP || Sym() == EndP) {
        align = ParagraphAlign();
        Scan.SkipBlanks();
        Scan.GapPlaced = true;
        Next();
    }
    OpenSection(level, align);
}

int THtmlBuilder::ParagraphAlign() const
{
    if (Sym() == EndP) return FlowAlign;
    int code = AlignCode(Attrs().FindAttribute(AttrAlign), 10);
    return code != 0 ? code : FlowAlign;
}

void THtmlBuilder::StartHeading(int level)
{
    if (FontDepth() < MaxFonts) {
        int digit = Scan.HeadingDigit();
        CloseSection();
        StackedFonts.push_back(MakeHeadingFont(digit, TopFont()));
        AddToFlow(std::make_unique<THeadingSpace>(digit));
        OpenSection(level, ParagraphAlign());
    }
    Next();
}

// Sizes by heading digit, 0 for a heading without one.
TMyFont THtmlBuilder::MakeHeadingFont(int digit, const TMyFont& font) const
{
    static constexpr int Sizes[] = {12, 24, 18, 15, 12, 10, 8};
    TMyFont heading(font);
    heading.SetNormalSize(DocRoot, Sizes[digit]);
    if (digit >= 1) heading.SetStyle(heading.Style() | fsBold);
    return heading;
}

// Whatever font is on top goes, as for every font end tag.
void THtmlBuilder::EndHeading()
{
    if (FontDepth() > 1) {
        CloseSection();
        AddToFlow(std::make_unique<THeadingSpace>(Scan.HeadingDigit()));
        PopFont();
    }
    Next();
}

// With a full stack the italic goes onto the top font itself.
void THtmlBuilder::StartAddress(int level)
{
    CloseSection();
    PushFontCopy();
    TopFont().SetStyle(TopFont().Style() | fsItalic);
    OpenSection(level, FlowAlign);
    Next();
}

void THtmlBuilder::FinishAddress()
{
    CloseSection();
    PopFont();
    Next();
}

void THtmlBuilder::BuildRule()
{
    CloseSection();
    AddToFlow(std::make_unique<THorzLine>(Attrs()));
    Next();
}

// ---- CENTER and DIV --------------------------------------------------------------------

// Either end tag ends either block; the alignment before the block comes back after it.
void THtmlBuilder::BuildCenterDiv(int level, TSymbolSet stop)
{
    if (!CanNest()) {
        Next();
        return;
    }
    TNesting nesting(Nesting);
    CloseSection();
    std::uint8_t saved = FlowAlign;
    if (Sym() == TagCenter) {
        FlowAlign = 2;
    } else if (int code = AlignCode(Attrs().FindAttribute(AttrAlign), 10); code != 0) {
        FlowAlign = static_cast<std::uint8_t>(code);
    }
    OpenSection(level, FlowAlign);
    Next();
    BuildFlow(level, stop + TSymbolSet{EndCenter, EndDiv});
    CloseSection();
    FlowAlign = saved;
    OpenSection(level, FlowAlign);
    if (Sym() == EndCenter || Sym() == EndDiv) Next();
}

// ---- Lists and BLOCKQUOTE -----------------------------------------------------------------

void THtmlBuilder::BuildList(int level, THtmlSymbol kind, TSymbolSet stop)
{
    if (!CanNest()) {
        Next();
        return;
    }
    TNesting nesting(Nesting);
    int number = 1;
    char style = '1';
    bool plain = false;
    if (kind == TagOl) {
        const TAttribute* start = Attrs().FindAttribute(AttrStart);
        // Clamped so that counting on through the items of any page cannot
        // overflow (a page has far fewer than a billion items).
        if (start && start->Number >= 0) number = std::min(start->Number, 1000000000);
        const TAttribute* type = Attrs().FindAttribute(AttrType);
        if (type && !type->Text.empty()) style = type->Text[0];
    } else if (kind == TagUl) {
        plain = Attrs().FindAttribute(AttrPlain) != nullptr;
    }
    int contentLevel = level;
    CloseSection();
    Next();
    while (!ListEnds.Contains(Sym()) && Sym() != InputEnd) {
        THtmlSymbol symbol = Sym();
        if (symbol == TagLi || symbol == TagDd || symbol == TagDt) {
            BuildListItem(level, kind, style, number, plain);
            contentLevel = symbol == TagDt ? level - 1 : level;
        } else if (ListStarts.Contains(symbol) || symbol == TagBlockQuote) {
            if (symbol == TagBlockQuote) CloseSection();
            BuildList(level + 1, symbol, stop);
            ListEndStep();
        } else if (symbol == TagCenter || symbol == TagDiv) {
            // A flow up to the list's end: LI, DD and DT mean nothing in it.
            BuildFlow(contentLevel, stop + ListEnds + TSymbolSet{InputEnd});
        } else if (symbol == TagHr) {
            BuildRule();
        } else if (symbol == TagTable) {
            // An empty item keeps its marker line.
            if (CurSection) CurSection->FinishText();
            BuildTable(contentLevel);
        } else if (CommonTags.Contains(symbol)) {
            HandleCommonTag(contentLevel);
        } else if (stop.Contains(symbol)) {
            return;
        } else {
            Next();
        }
    }
    CloseSection();
}

// LI, DD or DT is current. A P directly after LI is dropped; a DT stands one
// level to the left of its DD items.
void THtmlBuilder::BuildListItem(int level, THtmlSymbol kind, char style, int& number, bool plain)
{
    CloseSection();
    if (Sym() == TagLi) {
        if (kind == TagOl) {
            CurSection = std::make_unique<TOListItem>(level, TopFont(), &ActiveLink, style, number);
            ++number;
        } else {
            auto item = std::make_unique<TUListItem>(level, TopFont(), &ActiveLink);
            item->NoBullet = kind == TagUl && plain;
            CurSection = std::move(item);
        }
        Scan.SkipBlanks();
        Next();
        if (Sym() == TagP) Next();
        return;
    }
    int itemLevel = Sym() == TagDd ? level : level - 1;
    CurSection = std::make_unique<TDListItem>(itemLevel, TopFont(), &ActiveLink);
    Next();
}

// Any list end closes any list; other symbols are left to the caller.
void THtmlBuilder::ListEndStep()
{
    if (ListEnds.Contains(Sym())) Next();
}

// ---- Tables ---------------------------------------------------------------------------

// The table model comes later; until then a table's cells are read as
// sections of the enclosing flow, one or more per cell, with the rules of
// cells for fonts, styles, links and alignment, so that no text is lost.
void THtmlBuilder::BuildTable(int level)
{
    (void)level;   // cells are built at list level 0
    if (!CanNest()) {
        Next();
        return;
    }
    TNesting nesting(Nesting);
    if (LinkOpen) CloseLink();
    int depth = FontDepth();
    std::uint8_t savedAlign = FlowAlign;
    TFontStyles savedStyle = CurrentStyle;
    CloseSection();
    Next();
    while (Sym() != EndTable && Sym() != InputEnd) {
        switch (Sym()) {
        case TextToken:
            BuildFlow(0, CellStops);
            CloseSection();
            break;
        case TagTd: case TagTh: case TagCaption: BuildTableCell(depth, savedStyle); break;
        case EndTd: case EndTh: case TagTr: case EndTr:
            if (LinkOpen) CloseLink();
            Next();
            break;
        default: Next();
        }
    }
    if (LinkOpen) CloseLink();
    PopFontsTo(depth);
    CurrentStyle = savedStyle;
    FlowAlign = savedAlign;
    Next();
}

// TD, TH or CAPTION is current: fonts and styles of the cell before are cut
// back to those at the TABLE tag.
void THtmlBuilder::BuildTableCell(int depth, TFontStyles style)
{
    THtmlSymbol kind = Sym();
    if (LinkOpen) CloseLink();
    PopFontsTo(depth);
    CurrentStyle = style;
    if (kind == TagCaption) {
        FlowAlign = 2;
        Next();
    } else {
        FlowAlign = kind == TagTh ? 2 : 1;
        CurrentStyle = kind == TagTh ? TFontStyles(CurrentStyle | fsBold) : TFontStyles(CurrentStyle & ~fsBold);
        if (int code = AlignCode(Attrs().FindAttribute(AttrAlign), 9); code != 0)
            FlowAlign = static_cast<std::uint8_t>(code);
        Scan.SkipBlanks();
        Next();
        Scan.GapPlaced = true;
    }
    BuildFlow(0, CellStops);
    CloseSection();
    if (kind == TagCaption && Sym() == EndCaption) Next();
}

// ---- Plain text files --------------------------------------------------------------------

// Every line becomes one preformatted section; "<" and "&" are plain
// characters, though the scanner still leaves out «<!...>» constructs.
void THtmlBuilder::BuildPlainText()
{
    CloseSection();
    PushFontCopy();
    MakeFixed(TopFont());
    CurSection = std::make_unique<TPreFormated>(0, TopFont(), &ActiveLink, 1);
    Pending.clear();
    Scan.KeepWhitespace = true;
    for (char c = Scan.CurChar(); c != THtmlScanner::EndMark; c = Scan.CurChar()) {
        if (c == 13) {
            NewPreLine(0);
        } else {
            Pending += c;
            if (Pending.size() > PrePiece) GivePending();
        }
        Scan.Advance();
    }
    EndPreformatted();
}
