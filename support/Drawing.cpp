/*
 * Measures and wraps text and draws frames on the caller's canvas, whose font decides widths and
 * line height. Canvas settings are not restored: wrapping leaves left alignment set, and a frame
 * leaves the pen's colour and position changed.
 */
#include "support/Drawing.h"
#include "support/TextHelpers.h"

#include "platform/Graphics.h"

#include <algorithm>

int TextExtentWidth(const TCanvas& canvas, std::string_view text, int count)
{
    // A negative count becomes 0 before the cast could turn it huge.
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(std::max(count, 0)));
    return GetTextExtentPoint32(canvas, text.substr(0, length)).cx;
}

namespace {

// The word up to the first space, removed from the text together with it.
std::string TakeWord(std::string& text)
{
    std::size_t space = text.find(' ');
    std::string word = text.substr(0, space);
    text.erase(0, space == std::string::npos ? text.size() : space + 1);
    return word;
}

}   // namespace

void WrapTextInRect(TCanvas& canvas, int left, int top, int right, int bottom, std::string_view text)
{
    const int lineHeight = canvas.TextHeight("A");
    const TRect clip = Rect(left, top, right, bottom);
    const int width = right - left;
    canvas.SetTextAlign(TA_LEFT);
    std::string rest(text), line;
    int y = top;
    while (!rest.empty() && y + lineHeight <= bottom) {
        rest = TrimText(rest);
        std::string word = TakeWord(rest);
        // Measured without the space after the word. With room for five equal-width characters,
        // "aa bb cc" draws "aa bb" and carries "cc" over. A too-wide word on an empty line draws
        // no blank line first.
        if (canvas.TextWidth(line + word) > width) {
            if (!line.empty()) {
                canvas.TextRect(clip, left, y, line);
                y += lineHeight;
            }
            line = word + ' ';
        } else {
            line += word + ' ';
        }
    }
    if (!line.empty() && y + lineHeight <= bottom) canvas.TextRect(clip, left, y, line);
}

void Draw3DFrame(TCanvas& canvas, TColor background, int left, int top, int right, int bottom, bool raised)
{
    const TColor lightGrey = RGB(192, 192, 192);
    bool light = (background & 0xFFFFFF) == 0xFFFFFF ||
                 (background == clWindow && GetSysColor(COLOR_WINDOW) == clWhite);
    TColor bright = light ? lightGrey : clBtnHighlight;
    canvas.Pen().Color = raised ? bright : clBtnShadow;
    // Left and top edges take the first colour, right and bottom the second; each LineTo starts
    // where the last ended.
    canvas.MoveTo(left, bottom);
    canvas.LineTo(left, top);
    canvas.LineTo(right, top);
    canvas.Pen().Color = raised ? clBtnShadow : bright;
    canvas.LineTo(right, bottom);
    canvas.LineTo(left, bottom);
}
