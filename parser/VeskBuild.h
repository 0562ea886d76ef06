// The document builder's state for one parse and its routines. The entry
// points of VeskPars.h make one builder per parse; it owns the scanner, the
// build context, the font stack, the link being built and the section being
// filled, so a parse that fails leaves nothing behind but what it handed to
// the document.
#pragma once

#include "VeskPars.h"

#include "document/VeskSbs1.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The results of the parse in progress (and, after it, of the last one).
struct TParseResults {
    std::string Title;
    std::string Base;
    std::string BaseTarget;
};
TParseResults& LastParseResults();

class THtmlBuilder {
public:
    static constexpr int MaxFonts = 25;
    // Preformatted text goes to its section in pieces of at most this many
    // characters and one more, so that the section's buffer grows in steps.
    static constexpr std::size_t PrePiece = 200;
    // Tab stops of preformatted text, in characters from the line's start.
    static constexpr std::size_t PreTabStop = 8;

    THtmlBuilder(TSectionList& root, TAnchorList& anchors, const TBuildEvents& events);
    THtmlBuilder(const THtmlBuilder&) = delete;
    THtmlBuilder& operator=(const THtmlBuilder&) = delete;

    THtmlScanner& Scanner() { return Scan; }
    // From the first symbol to the end of the top-level flow.
    void ParseHtml();
    void ParsePlainText();
    // The end step: the section being filled goes to its flow; the rest the
    // builder owns goes with it.
    void Finish();
    // The build was cut short by an error: the scanner's look-ahead may have
    // taken the rest of a character whose first bytes the text already holds.
    void CutShort();

private:
    void InitBuilder();

    // Symbols and sections.
    THtmlSymbol Sym() const { return Scan.CurSymbol(); }
    void Next() { Scan.NextSymbol(); }
    const TAttributeList& Attrs() const { return Scan.TagAttrs(); }
    TAttributeList ControlAttrList;   // ControlAttrs' copy for single-byte pages
    // A ">" outside a tag: the scanner gives it as a lone character, and
    // wherever text may stand it is text.
    bool IsLoneGreaterThan() const { return Sym() == LoneChar && Scan.TokenText() == ">"; }
    void OpenSection(int level, THorzAlign justify);
    void OpenSectionIfNone(int level);
    void CloseSection();
    void AddToFlow(std::unique_ptr<TSectionBase> section);

    // Block structure.
    void BuildFlow(int level, TSymbolSet stop, bool topLevel = false);
    void BuildBody(int level);
    void ReadTitle();
    void ReadBaseTag();
    void ReadMetaTag();
    void ReadSoundTag();
    void BuildParagraph(int level);
    THorzAlign ParagraphAlign() const;
    void StartHeading(int level);
    TMyFont MakeHeadingFont(int digit, const TMyFont& font) const;
    void EndHeading();
    void StartAddress(int level);
    void FinishAddress();
    void BuildRule();
    void BuildCenterDiv(int level, TSymbolSet stop);
    void BuildList(int level, THtmlSymbol kind, TSymbolSet stop);
    void BuildListItem(int level, THtmlSymbol kind, char style, int& number, bool plain);
    void ListEndStep();
    struct TTableBuild;
    void BuildTable(int level);
    void TableSymbol(TTableBuild& build);
    void BuildTextBetweenTags(TTableBuild& build);
    void BuildCell(TTableBuild& build);
    void StartRow(TTableBuild& build);
    void BuildCaption(TTableBuild& build);
    void StartCellContent(const TTableBuild& build);
    void EndTableContent(TTableBuild& build);
    void FinishCell(TTableBuild& build);
    void DropTable(TTableBuild& build);
    void BuildPlainText();

    // Inline content.
    void HandleCommonTag(int level);
    void AddText(int level);
    void AddLoneText(int level);
    void BreakLine(int level);
    bool ChangeStyle(THtmlSymbol symbol);
    void StartShift(int level, TVShift shift);
    void StartTeletype();
    void EndFontTag();
    bool ApplyFontTag(THtmlSymbol symbol, bool preformatted);
    bool ApplyBigSmall(THtmlSymbol symbol);
    void StartLink(int level, bool preformatted);
    void BeginHref(const TAttribute& href);
    void AddAnchor(const std::string& name);
    bool SymbolWithIdDone();
    void NoteTagId();
    void PlaceIds();
    void CloseLink();
    void StartForm();
    TFormControlObj& AddFormControl(THtmlSymbol symbol);
    // Form controls hold their texts in UTF-8 whatever the page's text.
    std::string ControlText(std::string_view text) const;
    const TAttributeList& ControlAttrs();
    void ReadSelectOptions(TFormControlObj& control);
    void ReadTextAreaContent(TFormControlObj& control);
    void BuildPre(int level);
    bool PreTag(int level);
    static bool PreEnds(THtmlSymbol symbol);
    void NewPreLine(int level);
    void GivePending();
    void EndPreformatted();
    void BuildMap();
    void HandleScript();

    // The font stack.
    TMyFont& TopFont() { return StackedFonts.back(); }
    int FontDepth() const { return static_cast<int>(StackedFonts.size()); }
    bool PushFontCopy();
    void PopFont();
    void PopFontsTo(int depth);
    void MakeFixed(TMyFont& font);
    void ChangeFontIfOpen();

    // The depth of nested lists, blocks and tables; see MaxBuildNesting.
    struct TNesting;
    bool CanNest() const { return Nesting < MaxBuildNesting; }

    TSectionList& DocRoot;
    // The styles, shift and form in effect, handed to every section made.
    TBuildContext Context;
    TAnchorList& AnchorList;
    TBuildEvents Events;
    TParseResults& Results;
    THtmlScanner Scan;
    // Where finished sections go: the root, a table cell's or caption's
    // flow, or none between the cells of a table.
    TCell* CurFlow;
    std::unique_ptr<TSection> CurSection;
    // Room for MaxFonts is made at the start, so the fonts never move.
    std::vector<TMyFont> StackedFonts;
    TUrlTarget ActiveLink;
    bool LinkOpen = false;
    THorzAlign FlowAlign = THorzAlign::Left;
    int BaseSizeStep = 3;
    int Nesting = 0;
    // Preformatted text read but not yet given to its section; the end
    // step gives it, so a parse error keeps it.
    std::string Pending;
    // IDs of tags read since the last section was open, waiting for the
    // section their element stands in.
    std::vector<std::string> PendingIds;
    // The continuation bytes of UTF-8 in the first CountedBytes of the
    // section's text, so that a tab's column counts characters.
    const TSection* CountedSection = nullptr;
    std::size_t CountedBytes = 0;
    std::size_t CountedWide = 0;
    std::size_t PreColumn();
};

struct THtmlBuilder::TNesting {
    explicit TNesting(int& depth) : Depth(depth) { ++Depth; }
    ~TNesting() { --Depth; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;
    int& Depth;
};

// Shared by flows and lists: HandleCommonTag acts on these.
inline constexpr TSymbolSet CommonTags = {
    TagP,    EndP,        TagH,      EndH,        TagAddress,  EndAddress, TagTable,  TagBr,     TextToken, TagB,
    EndB,    TagI,        EndI,      TagEm,       EndEm,       TagStrong,  EndStrong, TagU,      EndU,      TagCite,
    EndCite, TagVar,      EndVar,    TagS,        EndS,        TagStrike,  EndStrike, TagSub,    EndSub,    TagSup,
    EndSup,  TagTt,       TagCode,   TagKbd,      TagSamp,     EndTt,      EndCode,   EndKbd,    EndSamp,   TagFont,
    EndFont, TagBaseFont, TagBig,    EndBig,      TagSmall,    EndSmall,   TagA,      EndA,      TagImg,    TagForm,
    EndForm, TagInput,    TagSelect, TagTextArea, EndTextArea, TagPre,     TagMap,    TagScript,
};

// An ALIGN text, cut to its first characters: left, centre, right, or none
// for anything else.
THorzAlign AlignCode(const TAttribute* align, std::size_t cut);
