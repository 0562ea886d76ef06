// The line layout of a text section: lines are ranges of the buffer fitted
// between the edges the indent manager gives at their Y, broken at spaces
// and before objects, with floats registered as the lines meet them.
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"
#include "document/SectionText.h"

#include "platform/Forms.h"

#include <algorithm>

using namespace section_text;

namespace {

constexpr int NoWrapWidth = 32000;

struct Fit {
    int Count = 0;
    int Width = 0;
};

// The longest prefix of text[0, count) no wider than room, by bisection over
// prefixes. The probes start at an estimate and gallop away from it until
// they bracket the answer; each probe sums only the characters between it
// and a prefix already measured, so a call makes a logarithmic number of
// probes and reads each fitting character about once.
Fit FitPrefix(const std::array<int, 256>& widths, const char* text, int count, int room, int estimate)
{
    if (room < 0 || count == 0)
        return {};
    int lo = 0, loWidth = 0;   // fits
    int hi = count + 1;        // does not fit; count + 1 when none is known
    int probe = std::clamp(estimate, 1, count);
    int width = Advance(widths, text, 0, probe);
    int step = 4;
    if (width <= room) {
        lo = probe, loWidth = width;
        while (lo < count) {
            int next = std::min(count, lo + step);
            int nextWidth = loWidth + Advance(widths, text, lo, next);
            if (nextWidth > room) {
                hi = next;
                break;
            }
            lo = next, loWidth = nextWidth, step *= 2;
        }
        if (lo == count)
            return {lo, loWidth};
    } else {
        hi = probe;
        int hiWidth = width;
        for (;;) {
            int next = std::max(0, hi - step);
            int nextWidth = hiWidth - Advance(widths, text, next, hi);
            if (nextWidth <= room) {
                lo = next, loWidth = nextWidth;
                break;
            }
            hi = next, hiWidth = nextWidth, step *= 2;
        }
    }
    while (hi - lo > 1) {
        int mid = lo + (hi - lo) / 2;
        int midWidth = loWidth + Advance(widths, text, lo, mid);
        if (midWidth <= room)
            lo = mid, loWidth = midWidth;
        else
            hi = mid;
    }
    return {lo, loWidth};
}

} // namespace

// The position of the next line and the floats waiting for its top.
struct TSection::LineState {
    LineState(IndentManager& indent, int y) : Indent(indent), Y(y) {}
    IndentManager& Indent;
    int Y;
    int P = 0;
    std::vector<TImageObj*> PendingFloats;
};

int TSection::Layout(TCanvas& canvas, int y, IndentManager& indent, int& maxWidth, int& curs)
{
    TopY = y;
    FirstIndex = curs;
    BlockHeight = 0;
    Lines.clear();
    indent.SetListLevel(y, ListLevel);
    if (CharCount == 0) {
        PaintHeight = BlockHeight = ClearHeight(indent, y);
        maxWidth = 0;
        return BlockHeight;
    }
    FirstLineX = indent.LeftEdge(y);
    maxWidth = indent.FlowWidth;
    UpdateObjects(canvas, indent.RightEdge(y) - indent.LeftEdge(y), maxWidth);
    LayoutLines(indent, y);
    curs = FirstIndex + CharCount;
    if (ListLevel > 0)
        BlockHeight = std::max(BlockHeight, indent.ListBottom() - TopY);
    PaintHeight = std::max(indent.FloatBottom() - TopY, BlockHeight);
    return BlockHeight;
}

void TSection::UpdateObjects(TCanvas& canvas, int available, int& maxWidth)
{
    if (Owner)
        for (TImageObj& image : Images) {
            image.UpdateImage(*Owner, canvas, Fonts.FontObjAt(image.TextPos), available);
            maxWidth = std::max(maxWidth, image.ObjWidth + Indent);
        }
    if (InlineControls)
        for (const TFormControlObj* control : InlineControls->Items)
            if (control->Control)
                maxWidth = std::max(maxWidth, control->Control->Width() + Indent);
}

void TSection::LayoutLines(IndentManager& indent, int y)
{
    LineState state(indent, y);
    if (int clear = ClearHeight(indent, y); clear > 0) {
        LineRec gap;
        gap.LineHeight = clear;
        Lines.push_back(gap);
        BlockHeight += clear;
        state.Y += clear;
    }
    while (state.P < CharCount) {
        int available = NoWrap() ? NoWrapWidth : indent.RightEdge(state.Y) - indent.LeftEdge(state.Y);
        int remaining = CharCount - state.P;
        int fitted = std::max(1, FitChars(state, available, remaining));
        FinishLine(state, ChooseBreak(state.P, fitted, remaining));
    }
}

int TSection::ClearHeight(const IndentManager& indent, int y) const
{
    if (ClearMode == 0)
        return 0;
    int left = 0;
    int right = 0;
    indent.ClearBottoms(left, right);
    int bottom = ClearMode == 1 ? left : ClearMode == 2 ? right : std::max(left, right);
    return std::max(0, bottom - y - 1);
}

int TSection::SpanEnd(int spanIndex) const
{
    return spanIndex + 1 < Fonts.Count() ? Fonts[spanIndex + 1].TextPos : CharCount;
}

// How many of the remaining characters from P fit into the width; floats
// met at the start of the line are registered at once, later ones wait for
// the next line.
int TSection::FitChars(LineState& state, int available, int remaining)
{
    int used = 0;
    int taken = 0;
    bool atStart = true;
    for (int q = state.P;;) {
        int toImage = Images.Empty() ? 9999 : Images.DistanceToImage(q);
        int toControl = DistanceToControl(q);
        if (toImage == 0 || toControl == 0) {
            used += FitObject(state, q, atStart);
            if (used > available)
                return taken;
            if (taken + 1 >= remaining)
                return remaining;
            ++taken, ++q;
            continue;
        }
        int distance = std::min(toImage, toControl);
        int spanIndex = Fonts.IndexAt(q);
        const TFontObj& span = Fonts[spanIndex];
        int chunk = std::min(SpanEnd(spanIndex) - q, distance);
        int room = available - used + span.Overhang;
        Fit fit = FitPrefix(span.Widths(), Buffer.get() + q, chunk, room, room / std::max(1, span.AverageWidth()));
        if (taken + fit.Count >= remaining)
            return remaining;
        taken += fit.Count;
        if (fit.Count < chunk)
            return taken;
        used += fit.Width - span.Overhang;
        atStart = false;
        q += fit.Count;
    }
}

// The width an object at q takes on the line being fitted.
int TSection::FitObject(LineState& state, int q, bool& atStart)
{
    TImageObj* image = Images.ImageAt(q);
    if (image && image->Floating()) {
        if (!atStart) {
            state.PendingFloats.push_back(image);
            return 0;
        }
        state.Indent.AddFloat(state.Y, *image);
        return image->ObjWidth + image->HSpace;
    }
    atStart = false;
    return image ? image->ObjWidth : InlineControls->ControlWidthAt(q);
}

// The characters the line takes when `fitted` of them fit: a line ends after
// a space (with every space that follows), before an object, or after the
// last space or object; a word longer than the line is not split.
int TSection::ChooseBreak(int p, int fitted, int remaining) const
{
    const char* text = Buffer.get();
    auto withSpaces = [&](int end) {
        while (end < CharCount && text[end] == ' ')
            ++end;
        return end - p;
    };
    if (fitted >= remaining)
        return remaining;
    int last = p + fitted - 1;
    // Spaces hang past the edge, so a word that fits without the space after
    // it ends the line too.
    if (text[last] == ' ' || text[last + 1] == ' ')
        return withSpaces(last + 1);
    if (IsObjectChar(text[last + 1]))
        return fitted;
    for (int s = last; s > p; --s)
        if (IsBreakChar(text[s]))
            return s + 1 - p;
    int end = last + 1;
    while (end < CharCount && !IsBreakChar(text[end]))
        ++end;
    return withSpaces(end);
}

void TSection::FinishLine(LineState& state, int count)
{
    LineRec line;
    line.Start = state.P;
    line.Count = count;
    TextBand(line);
    ObjectSpace(line, state.Y);
    line.LineX = LineX(state.Indent, state.Y, line);
    Lines.push_back(line);
    state.P += count;
    BlockHeight += line.Height();
    state.Y += line.Height();
    for (TImageObj* image : state.PendingFloats)
        state.Indent.AddFloat(state.Y, *image);
    state.PendingFloats.clear();
}

// The text band: the tallest line spacing and the deepest descent of the
// spans the line touches; none on a line of objects only.
void TSection::TextBand(LineRec& line) const
{
    const char* text = Buffer.get() + line.Start;
    if (std::all_of(text, text + line.Count, IsObjectChar))
        return;
    int end = line.Start + line.Count;
    int first = Fonts.IndexAt(line.Start);
    for (int i = first; i < Fonts.Count() && (i == first || Fonts[i].TextPos < end); ++i) {
        line.LineHeight = std::max(line.LineHeight, Fonts[i].LineSpacing);
        line.MaxDescent = std::max(line.MaxDescent, Fonts[i].Descent);
    }
}

// Room above and below the text band for the line's images and controls.
void TSection::ObjectSpace(LineRec& line, int y) const
{
    int h = line.LineHeight;
    int baseline = h - line.MaxDescent;
    int end = line.Start + line.Count;
    for (const TImageObj& image : Images) {
        if (image.TextPos < line.Start || image.TextPos >= end)
            continue;
        int objHeight = image.ObjHeight;
        if (image.ImageAlign == 0) {
            line.SpaceAfter = std::max(line.SpaceAfter, objHeight - h);
        } else if (image.ImageAlign == 1) {
            int top = (objHeight - h) / 2;
            line.SpaceAfter = std::max(line.SpaceAfter, top);
            line.SpaceBefore = std::max(line.SpaceBefore, objHeight - h - top);
        } else if (!image.Floating()) {
            line.SpaceBefore = std::max(line.SpaceBefore, objHeight - baseline);
        }
    }
    if (!InlineControls)
        return;
    for (TFormControlObj* control : InlineControls->Items) {
        if (control->TextPos < line.Start || control->TextPos >= end)
            continue;
        bool onBaseline = false;
        int objHeight = InlineControls->ControlHeightAt(control->TextPos, onBaseline);
        line.SpaceBefore = std::max(line.SpaceBefore, objHeight - (onBaseline ? baseline : h));
        control->LineY = y;
    }
}

int TSection::LineX(const IndentManager& indent, int y, const LineRec& line) const
{
    int x = indent.LeftEdge(y);
    if (Justify == 1)
        return x;
    int width = TextWidth(line.Start, line.Count, true);
    if (Justify == 2)
        return std::max(x, (indent.RightEdge(y) + x - width) / 2);
    return indent.RightEdge(y) - width - 1;
}
