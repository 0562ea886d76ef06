// Blocks of a flow: paragraphs, headings and ADDRESS, rules, and CENTER and
// DIV with the alignment they give the flow inside them.
#include "VeskBuild.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

THorzAlign AlignCode(const TAttribute* align, std::size_t cut)
{
    if (!align) return THorzAlign::None;
    std::string text = LowerCase(std::string_view(align->Text).substr(0, cut));
    return text == "left"     ? THorzAlign::Left
           : text == "center" ? THorzAlign::Centre
           : text == "right"  ? THorzAlign::Right
                              : THorzAlign::None;
}

// A row of P and end P tags makes one gap, and none where a gap was just
// placed; the paragraph takes the alignment of the last tag of the row.
void THtmlBuilder::BuildParagraph(int level)
{
    CloseSection();
    if (!Scan.GapPlaced) AddToFlow(DocRoot.Make<TParagraphSpace>());
    Scan.SkipBlanks();
    THorzAlign align = ParagraphAlign();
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

THorzAlign THtmlBuilder::ParagraphAlign() const
{
    if (Sym() == EndP) return FlowAlign;
    THorzAlign code = AlignCode(Attrs().FindAttribute(AttrAlign), 10);
    return code != THorzAlign::None ? code : FlowAlign;
}

void THtmlBuilder::StartHeading(int level)
{
    if (FontDepth() < MaxFonts) {
        int digit = Scan.HeadingDigit();
        CloseSection();
        StackedFonts.push_back(MakeHeadingFont(digit, TopFont()));
        AddToFlow(DocRoot.Make<THeadingSpace>(digit));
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
        AddToFlow(DocRoot.Make<THeadingSpace>(Scan.HeadingDigit()));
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
    AddToFlow(DocRoot.Make<THorzLine>(Attrs()));
    Next();
}

// Either end tag ends either block; the alignment before the block comes back after it.
void THtmlBuilder::BuildCenterDiv(int level, TSymbolSet stop)
{
    if (!CanNest()) {
        Next();
        return;
    }
    TNesting nesting(Nesting);
    CloseSection();
    THorzAlign saved = FlowAlign;
    if (Sym() == TagCenter) {
        FlowAlign = THorzAlign::Centre;
    } else if (THorzAlign code = AlignCode(Attrs().FindAttribute(AttrAlign), 10); code != THorzAlign::None) {
        FlowAlign = code;
    }
    OpenSection(level, FlowAlign);
    Next();
    BuildFlow(level, stop + TSymbolSet{EndCenter, EndDiv});
    CloseSection();
    FlowAlign = saved;
    OpenSection(level, FlowAlign);
    if (Sym() == EndCenter || Sym() == EndDiv) Next();
}
