// The gaps before paragraphs and around headings, and the horizontal rule.
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include "parser/VeskVocab.h"

#include <algorithm>

namespace {

// A height in points on the document's size scale.
int Scaled(const TSectionList* owner, int points) { return owner ? MulDiv(points, owner->FontSize, 12) : 0; }

int HeadingGap(int level)
{
    constexpr int Gaps[] = {16, 12, 10, 8, 6, 4};
    return level >= 1 && level <= 6 ? Gaps[level - 1] : 8;
}

// One line end in the copy for a block without text.
void CopyLineEnd(TSectionList* owner)
{
    if (owner) WriteCopyLine(owner->CopyBuffer, "", 0);
}

// White pages, and the window colour while it is white, make the rule's lit
// edges grey (the highlight would not show on them).
bool WhiteBackground(TColor background)
{
    return (background & 0xFFFFFF) == 0xFFFFFF || (background == clWindow && GetSysColor(COLOR_WINDOW) == clWhite);
}

}   // namespace

void TParagraphSpace::CopySelectedText() { CopyLineEnd(Owner); }

void TParagraphSpace::AdjustMetrics() { BlockHeight = Scaled(Owner, 14); }

void THeadingSpace::CopySelectedText() { CopyLineEnd(Owner); }

void THeadingSpace::AdjustMetrics() { BlockHeight = Scaled(Owner, HeadingGap(HeadingLevel)); }

THorzLine::THorzLine(const TAttributeList& attributes)
{
    for (const TAttribute& attribute : attributes)
        ReadAttribute(attribute);
}

void THorzLine::ReadAttribute(const TAttribute& attribute)
{
    switch (attribute.Code) {
    case AttrSize:
        if (attribute.Number >= 1 && attribute.Number <= 20) Thickness = attribute.Number;
        break;
    case AttrAlign: {
        std::string align = LowerCase(std::string_view(attribute.Text).substr(0, 10));
        if (align == "left")
            RuleAlign = THorzAlign::Left;
        else if (align == "right")
            RuleAlign = THorzAlign::Right;
        break;
    }
    case AttrWidth:
        if (attribute.Number <= 0) break;
        if (attribute.Text.find('%') != std::string::npos) {
            SpecWidthIsPercent = true;
            if (attribute.Number <= 100) SpecWidth = attribute.Number;
        } else {
            // Clamped to 2^24 pixels, far wider than any page lays out, so
            // that the rule's ends cannot overflow.
            SpecWidth = std::min(attribute.Number, 1 << 24);
        }
        break;
    case AttrColor: {
        std::string text = attribute.Text;
        HasRuleColor = ReadColor(text, RuleColor);
        break;
    }
    case AttrNoShade: Unshaded = true; break;
    default: break;
    }
}

void THorzLine::CopySelectedText() { CopyLineEnd(Owner); }

void THorzLine::AdjustMetrics() { BlockHeight = Scaled(Owner, 20) + Thickness - 2; }

int THorzLine::Paint(TCanvas& canvas, const TRect& clip, IndentManager& indent, int x, int y)
{
    int bottom = TSectionBase::Paint(canvas, clip, indent, x, y);
    int screenY = y - (Owner ? Owner->ScrollY : 0);
    if (screenY + BlockHeight < clip.Top || screenY >= clip.Bottom) return bottom;
    int top = screenY + (BlockHeight - Thickness) / 2;
    int x1 = 0;
    int x2 = 0;
    Extent(indent, x, y, x1, x2);
    if (HasRuleColor) {
        canvas.SetBrush({RuleColor | PaletteRelative, TBrushStyle::bsSolid});
        canvas.FillRect({x1, top, x2, top + Thickness});
    } else if (Unshaded) {
        // A solid bar in the document's text colour.
        canvas.SetBrush({Owner ? Owner->FontColor : clBlack, TBrushStyle::bsSolid});
        canvas.FillRect({x1, top, x2, top + Thickness});
    } else {
        DrawOutline(canvas, x1, x2, top);
    }
    return bottom;
}

// The rule's ends within the free width beside floats at its Y.
void THorzLine::Extent(const IndentManager& indent, int x, int y, int& x1, int& x2) const
{
    int left = indent.LeftEdge(y);
    int right = indent.RightEdge(y);
    if (SpecWidth < 0) {
        x1 = left + 10;
        x2 = right - 10;
        return;
    }
    int width = SpecWidthIsPercent ? MulDiv(right - left, SpecWidth, 100) : SpecWidth;
    switch (RuleAlign) {
    case THorzAlign::Left: x1 = left; break;
    case THorzAlign::Centre: x1 = left + (right - left - width) / 2; break;
    case THorzAlign::Right: x1 = right - width; break;
    default: x1 = x; break;
    }
    x2 = x1 + width;
}

// Dark left and top edges, lit right and bottom ones: a sunken bar.
void THorzLine::DrawOutline(TCanvas& canvas, int x1, int x2, int top) const
{
    int bottomY = top + Thickness;
    TColor background = Owner ? Owner->BackgroundColor : clWhite;
    canvas.Pen().Color = clBtnShadow;
    canvas.MoveTo(x1, bottomY);
    canvas.LineTo(x1, top);
    canvas.LineTo(x2, top);
    canvas.Pen().Color = WhiteBackground(background) ? RGB(192, 192, 192) : clBtnHighlight;
    canvas.LineTo(x2, bottomY);
    canvas.LineTo(x1, bottomY);
}
