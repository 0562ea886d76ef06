// Styles and fonts: the font stack, the style tags, SUB and SUP, the
// teletype tags, FONT, BASEFONT, BIG and SMALL.
#include "VeskBuild.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int FontSizeSteps[] = {8, 10, 12, 14, 18, 24, 36};
constexpr int PreFontSizeSteps[] = {7, 8, 10, 12, 15, 20, 30};
constexpr std::size_t MaxFaceLength = 50;

struct TStyleTag {
    THtmlSymbol Symbol;
    TFontStyles Style;
    bool Adds;
};

// Style changes are not counted: one end tag clears what any number of start tags set.
constexpr TStyleTag StyleTags[] = {
    {TagB, fsBold, true},           {TagStrong, fsBold, true},  {EndB, fsBold, false},
    {EndStrong, fsBold, false},     {TagI, fsItalic, true},     {TagEm, fsItalic, true},
    {TagCite, fsItalic, true},      {TagVar, fsItalic, true},   {EndI, fsItalic, false},
    {EndEm, fsItalic, false},       {EndCite, fsItalic, false}, {EndVar, fsItalic, false},
    {TagU, fsUnderline, true},      {EndU, fsUnderline, false}, {TagS, fsStrikeOut, true},
    {TagStrike, fsStrikeOut, true}, {EndS, fsStrikeOut, false}, {EndStrike, fsStrikeOut, false},
};

// Every symbol's entry of the table above; a style of 0 for the others. The
// builder asks for each symbol it meets.
constexpr auto StyleBySymbol = [] {
    std::array<TStyleTag, LastHtmlSymbol + 1> table{};
    for (const TStyleTag& tag : StyleTags)
        table[std::size_t(tag.Symbol)] = tag;
    return table;
}();

// The FONT face: the names of its list, each trimmed, empty ones left out.
// The platform's face mapping takes the first of them that it has.
std::string FaceList(std::string_view text)
{
    text = text.substr(0, MaxFaceLength);
    std::string faces;
    for (;;) {
        std::size_t comma = text.find(',');
        if (std::string name = TrimText(text.substr(0, comma)); !name.empty()) {
            if (!faces.empty()) faces += ", ";
            faces += name;
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return faces;
}

}   // namespace

bool THtmlBuilder::PushFontCopy()
{
    if (FontDepth() >= MaxFonts) return false;
    StackedFonts.push_back(TopFont());
    return true;
}

void THtmlBuilder::PopFont()
{
    if (FontDepth() > 1) StackedFonts.pop_back();
}

void THtmlBuilder::PopFontsTo(int depth)
{
    while (FontDepth() > depth && FontDepth() > 1)
        StackedFonts.pop_back();
}

// The face of teletype and preformatted text.
void THtmlBuilder::MakeFixed(TMyFont& font)
{
    font.SetName(DocRoot.PreFontName);
    font.SetNormalSize(DocRoot, 10);
    font.Fixed = true;
}

void THtmlBuilder::ChangeFontIfOpen()
{
    if (CurSection) CurSection->ChangeFont(Context, TopFont());
}

bool THtmlBuilder::ChangeStyle(THtmlSymbol symbol)
{
    if (std::size_t(symbol) >= StyleBySymbol.size()) return false;
    const TStyleTag& tag = StyleBySymbol[std::size_t(symbol)];
    if (tag.Style == 0) return false;
    Context.Style = tag.Adds ? TFontStyles(Context.Style | tag.Style) : TFontStyles(Context.Style & ~tag.Style);
    return true;
}

// A new section sets the shift back to none, so the section comes first.
void THtmlBuilder::StartShift(int level, TVShift shift)
{
    OpenSectionIfNone(level);
    Context.Shift = shift;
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
            if (std::string faces = FaceList(attribute.Text); !faces.empty()) face = faces;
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
