// Block items of the document: the gaps before paragraphs and around
// headings, the horizontal rule, preformatted text and the list items.
#pragma once

#include "document/VeskSubs.h"

#include <string>
#include <vector>

// The gap before a paragraph: 14 points on the document's size scale.
class TParagraphSpace : public TSectionBase {
public:
    void CopySelectedText() override;
    void AdjustMetrics() override;
    bool Movable() const override { return true; }
    bool SteadyLayout() const override { return true; }
};

// The gap before and after a heading, by its level.
class THeadingSpace : public TSectionBase {
public:
    explicit THeadingSpace(int headingLevel) : HeadingLevel(headingLevel) {}
    int HeadingLevel;
    void CopySelectedText() override;
    void AdjustMetrics() override;
    bool Movable() const override { return true; }
    bool SteadyLayout() const override { return true; }
};

// A horizontal rule: a sunken outlined bar, or a filled one in its colour.
class THorzLine : public TSectionBase {
public:
    explicit THorzLine(const TAttributeList& attributes);

    int Thickness = 2;
    TPixelsOrPercent SpecWidth = -1;   // per cent with SpecWidthIsPercent; -1 for the free width less 10 each side
    bool SpecWidthIsPercent = false;
    TColor RuleColor = 0;
    THorzAlign RuleAlign = THorzAlign::Centre;
    bool Unshaded = false;
    bool HasRuleColor = false;

    void CopySelectedText() override;
    int Paint(TCanvas& canvas, const TRect& clip, IndentManager& indent, int x, int y) override;
    void AdjustMetrics() override;
    bool Movable() const override { return true; }
    bool SteadyLayout() const override { return true; }

private:
    void ReadAttribute(const TAttribute& attribute);
    void Extent(const IndentManager& indent, int x, int y, int& x1, int& x2) const;
    void DrawOutline(TCanvas& canvas, int x1, int x2, int top) const;
};

// Preformatted text: every space kept, never wrapped, as wide as its lines.
class TPreFormated : public TSection {
public:
    using TSection::TSection;
    void TakenByFlow(TTextStore* store) override;
    void AppendText(std::string_view text) override;
    int Layout(const TMeasuringDevice& device, int y, IndentManager& indent, int& maxWidth, int& curs) override;
    void GetWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth) override;

protected:
    bool NoWrap() const override { return true; }
};

// A bulleted list item (no bullet with NoBullet).
class TUListItem : public TSection {
public:
    TUListItem(TBuildContext& context, int listLevel, const TMyFont& font, const TUrlTarget* link);
    bool NoBullet = false;
};

// A definition list item: no marker.
class TDListItem : public TUListItem {
public:
    TDListItem(TBuildContext& context, int listLevel, const TMyFont& font, const TUrlTarget* link);
};

// A numbered item: decimal, letters or Roman numerals by NumberStyle.
class TOListItem : public TUListItem {
public:
    TOListItem(TBuildContext& context, int listLevel, const TMyFont& font, const TUrlTarget* link, char numberStyle,
               int number);
    char NumberStyle = '1';
    // "3.", "C.", "iii.": at most 7 characters, the period within them.
    std::string MarkerText() const override;
};
