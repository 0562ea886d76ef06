// The line layout of a text section: lines are ranges of the buffer fitted
// between the edges the indent manager gives at their Y, broken at spaces
// and before objects, with floats registered as the lines meet them.
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"
#include "document/SectionText.h"

#include "platform/Forms.h"

#include <algorithm>

using namespace section_text;


// The position of the next line and the floats waiting for its top.
struct TSection::LineState {
    LineState(IndentManager& indent, int y, std::vector<LineRec>& lines) : Indent(indent), Lines(lines), Y(y) {}
    IndentManager& Indent;
    std::vector<LineRec>& Lines;
    int Y;
    int P = 0;
    int Span = 0;   // the span in effect at P: lines go forward, so it only moves on
    // What the fitting of the line being made found: how many characters
    // fit, their width (-1 when not known exactly: objects or overhangs), and
    // the edges at the line's top.
    int Fitted = 0;
    int FittedWidth = -1;
    int Left = 0;
    int Right = 0;
    std::vector<TImageObj*> PendingFloats;
};

int TSection::Layout(const TMeasuringDevice& device, int y, IndentManager& indent, int& maxWidth, int& curs)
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
    if (!Images.Empty() || InlineControls) UpdateObjects(device, indent.RightEdge(y) - FirstLineX, maxWidth);
    LayoutLines(indent, y);
    curs = FirstIndex + CharCount;
    if (ListLevel > 0) BlockHeight = std::max(BlockHeight, indent.ListBottom() - TopY);
    PaintHeight = std::max(indent.FloatBottom() - TopY, BlockHeight);
    return BlockHeight;
}

// The lines keep their places in the section; what the layout recorded in
// document terms follows it, and what painting added is forgotten, as a new
// layout would.
void TSection::MoveLayout(int y, int firstIndex)
{
    TopY = y;
    FirstIndex = firstIndex;
    // (Lines that painting has not seen have nothing to forget: the move
    // then leaves them untouched.)
    if (LinesDrawn)
        for (LineRec& line : Lines)
            line.DrawX = 0;
    LinesDrawn = false;
    if (!InlineControls) return;
    int lineY = y;
    for (const LineRec& line : Lines) {
        for (TFormControlObj* control : InlineControls->Items)
            if (control->TextPos >= line.Start && control->TextPos < line.Start + line.Count) control->LineY = lineY;
        lineY += line.Height();
    }
}

void TSection::UpdateObjects(const TMeasuringDevice& device, int available, int& maxWidth)
{
    if (Owner)
        for (TImageObj& image : Images) {
            image.UpdateImage(*Owner, device, Fonts.FontObjAt(image.TextPos), available);
            maxWidth = std::max(maxWidth, image.ObjWidth + Indent);
        }
    if (InlineControls)
        for (const TFormControlObj* control : InlineControls->Items)
            if (control->Control) maxWidth = std::max(maxWidth, control->Control->Width() + Indent);
}

[[gnu::flatten]] void TSection::LayoutLines(IndentManager& indent, int y)
{
    // The lines are gathered in the document's scratch list and then copied,
    // so that a section's lines take one block of their exact number instead
    // of a series of growing ones.
    std::vector<LineRec> own;
    std::vector<LineRec>& gathered = Owner ? Owner->LineScratch : own;
    gathered.clear();
    LineState state(indent, y, gathered);
    if (int clear = ClearHeight(indent, y); clear > 0) {
        LineRec gap;
        gap.LineHeight = clear;
        gathered.push_back(gap);
        BlockHeight += clear;
        state.Y += clear;
    }
    bool objects = !Images.Empty() || InlineControls;
    bool noWrap = NoWrap();
    int oneLine = KnownOneLineWidth();
    while (state.P < CharCount) {
        state.Left = indent.LeftEdge(state.Y);
        state.Right = indent.RightEdge(state.Y);
        int available = noWrap ? NoWrapWidth : state.Right - state.Left;
        int remaining = CharCount - state.P;
        if (state.P == 0 && oneLine >= 0 && oneLine <= available) {
            state.Fitted = remaining;
            state.FittedWidth = oneLine;
            FinishLine(state, remaining);
            continue;
        }
        state.Span = SpanFrom(state.Span, state.P);
        state.FittedWidth = -1;
        int fits = FitChars(state, available, remaining);
        int fitted = fits > 0 ? fits : CharLength(state.P);
        if (objects || fits != fitted) state.FittedWidth = -1;
        if (state.P == 0 && fitted == remaining) OneLineWidth = state.FittedWidth;
        state.Fitted = fitted;
        FinishLine(state, ChooseBreak(state.P, fitted, remaining));
    }
    Lines.assign(Texts->Pool, gathered.begin(), gathered.end());
    LinesDrawn = false;
}

int TSection::KnownOneLineWidth() const { return Shortcuts() ? OneLineWidth : -1; }

int TSection::ClearHeight(const IndentManager& indent, int y) const
{
    if (ClearMode == TClearMode::None) return 0;
    int left = 0;
    int right = 0;
    indent.ClearBottoms(left, right);
    int bottom = ClearMode == TClearMode::Left ? left : ClearMode == TClearMode::Right ? right : std::max(left, right);
    return std::max(0, bottom - y - 1);
}

// The span in effect at pos, looked for from a span at or before it.
int TSection::SpanFrom(int spanIndex, int pos) const
{
    const TFontObj* spans = Fonts.begin();
    int count = Fonts.Count();
    while (spanIndex + 1 < count && spans[spanIndex + 1].TextPos <= pos)
        ++spanIndex;
    return spanIndex;
}

// How many of the remaining characters from P fit into the width; floats
// met at the start of the line are registered at once, later ones wait for
// the next line.
int TSection::FitChars(LineState& state, int available, int remaining)
{
    if (Images.Empty() && !InlineControls && Shortcuts()) return FitText(state, available, remaining);
    int used = 0;
    int taken = 0;
    bool atStart = true;
    bool overhangs = false;
    TPieceWalker walk(*this, state.P, CharCount, state.Span);
    for (TTextPiece piece; walk.Next(piece);) {
        if (!piece.IsText()) {
            used += FitObject(state, piece, atStart);
            if (used > available) return taken;
            if (taken + 1 >= remaining) return remaining;
            ++taken;
            continue;
        }
        const TFontObj& span = *piece.Span;
        int room = available - used + span.Overhang();
        Fit fit = FitPrefix(span.Metrics(), Buffer + piece.Pos, piece.Length, room, span.Metrics().Utf8 && ValidUtf8());
        // The width is known exactly only without overhangs, which make room per span.
        bool exact = !overhangs && span.Overhang() == 0;
        if (taken + fit.Count >= remaining) {
            state.FittedWidth = exact ? used + fit.Width : -1;
            return remaining;
        }
        taken += fit.Count;
        if (fit.Count < piece.Length) {
            state.FittedWidth = exact ? used + fit.Width : -1;
            return taken;
        }
        used += fit.Width - span.Overhang();
        overhangs = !exact;
        atStart = false;
    }
    return taken;
}

// FitChars for a text without objects: the pieces are the stretches of the
// spans, met in order without a walker.
int TSection::FitText(LineState& state, int available, int remaining)
{
    const TFontObj* spans = Fonts.begin();
    int last = Fonts.Count() - 1;
    int used = 0;
    int taken = 0;
    bool overhangs = false;
    int span = state.Span;
    for (int pos = state.P; pos < CharCount;) {
        int length = SpanStretchEnd(spans, last, CharCount, span, pos, CharCount) - pos;
        int overhang = spans[span].Overhang();
        const TFontMetrics& metrics = spans[span].Metrics();
        // Only UTF-8 text asks whether it is valid: single-byte lines pay nothing for it.
        Fit fit = FitPrefix(metrics, Buffer + pos, length, available - used + overhang, metrics.Utf8 && ValidUtf8());
        bool exact = !overhangs && overhang == 0;
        if (taken + fit.Count >= remaining) {
            state.FittedWidth = exact ? used + fit.Width : -1;
            return remaining;
        }
        taken += fit.Count;
        if (fit.Count < length) {
            state.FittedWidth = exact ? used + fit.Width : -1;
            return taken;
        }
        used += fit.Width - overhang;
        overhangs = !exact;
        pos += length;
    }
    return taken;
}

// The width an object takes on the line being fitted.
int TSection::FitObject(LineState& state, const TTextPiece& piece, bool& atStart)
{
    TImageObj* image = piece.Image;
    if (image && image->Floating()) {
        if (!atStart) {
            state.PendingFloats.push_back(image);
            return 0;
        }
        state.Indent.AddFloat(state.Y, *image);
        return image->ObjWidth + image->HSpace;
    }
    atStart = false;
    return ObjectPieceWidth(piece);
}

// The characters the line takes when `fitted` of them fit: a line ends after
// a space (with every space that follows), before an object, or after the
// last space or object before the last fitting character, even when the
// character after it is a space; a word longer than the line is not split.
int TSection::ChooseBreak(int p, int fitted, int remaining) const
{
    const char* text = Buffer;
    if (fitted >= remaining) return remaining;
    int last = p + fitted - 1;
    if (text[last] == ' ') return SpacesEnd(last + 1) - p;
    if (IsObjectChar(text[last + 1])) return fitted;
    if (Utf8Text()) return Utf8Break(p, last);
    for (int s = last; s > p; --s)
        if (IsBreakChar(text[s])) return s + 1 - p;
    int end = last + 1;
    while (end < CharCount && !IsBreakChar(text[end]))
        ++end;
    return SpacesEnd(end) - p;
}

// The end of the spaces from end on.
int TSection::SpacesEnd(int end) const
{
    while (end < CharCount && Buffer[end] == ' ')
        ++end;
    return end;
}

[[gnu::noinline]] int TSection::CharLength(int pos) const
{
    if (pos >= CharCount || static_cast<unsigned char>(Buffer[pos]) < 0x80 || !Utf8Text()) return 1;
    return Utf8CharLength(std::string_view(Buffer, std::size_t(CharCount)), std::size_t(pos));
}

namespace {

// Whether UTF-8 text may break at the byte position b (a sequence boundary):
// before or after an ideograph.
bool IdeographBreak(const char* text, int b, int count)
{
    auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (b < count && IsUtf8Continuation(bytes[b])) return false;
    auto ideographAt = [&](int i) {
        if (i < 0 || i >= count || bytes[i] < 0xE2 || IsUtf8Continuation(bytes[i])) return false;
        int length = 1;
        return IsIdeographic(DecodeUtf8(bytes + i, bytes + count, length));
    };
    if (ideographAt(b)) return true;
    int start = b - 1;
    while (start > 0 && b - start < 4 && IsUtf8Continuation(bytes[start]))
        --start;
    return ideographAt(start);
}

}   // namespace

// ChooseBreak for UTF-8 text, from where its common rules leave it: a line
// may also end before or after an ideograph, so that East Asian text
// without spaces wraps.
[[gnu::noinline]] int TSection::Utf8Break(int p, int last) const
{
    const char* text = Buffer;
    for (int s = last + 1; s > p; --s) {
        if (s <= last && IsBreakChar(text[s])) return s + 1 - p;
        if (!IsUtf8Continuation(static_cast<unsigned char>(text[s])) && IdeographBreak(text, s, CharCount))
            return s - p;
    }
    int end = last + 1;
    while (end < CharCount && !IsBreakChar(text[end]) && !IdeographBreak(text, end, CharCount))
        ++end;
    return SpacesEnd(end) - p;
}

void TSection::FinishLine(LineState& state, int count)
{
    // Made in its place: a line built aside and then copied in costs a
    // stall where the copy reads what the building has just written.
    LineRec& line = state.Lines.emplace_back();
    line.Start = state.P;
    line.Count = count;
    TextBand(line, state.Span);
    if (!Images.Empty() || InlineControls) ObjectSpace(line, state.Y);
    line.LineX = LineX(state, line);
    state.P += count;
    BlockHeight += line.Height();
    state.Y += line.Height();
    for (TImageObj* image : state.PendingFloats)
        state.Indent.AddFloat(state.Y, *image);
    state.PendingFloats.clear();
}

// The text band: the tallest line spacing and the deepest descent of the
// spans the line touches, the first of them given; none on a line of
// objects only.
void TSection::TextBand(LineRec& line, int first) const
{
    const char* text = Buffer + line.Start;
    if (std::all_of(text, text + line.Count, IsObjectChar)) return;
    int end = line.Start + line.Count;
    const TFontObj* spans = Fonts.begin();
    int count = Fonts.Count();
    for (int i = first; i < count && (i == first || spans[i].TextPos < end); ++i) {
        line.LineHeight = std::max<int>(line.LineHeight, spans[i].LineSpacing());
        line.MaxDescent = std::max<int>(line.MaxDescent, spans[i].Descent());
    }
}

// Room above and below the text band for the line's images and controls.
void TSection::ObjectSpace(LineRec& line, int y) const
{
    int h = line.LineHeight;
    int baseline = h - line.MaxDescent;
    int end = line.Start + line.Count;
    for (const TImageObj& image : Images) {
        if (image.TextPos < line.Start || image.TextPos >= end) continue;
        int objHeight = image.ObjHeight;
        if (image.ImageAlign == TImageAlign::Top) {
            line.SpaceAfter = std::max(line.SpaceAfter, objHeight - h);
        } else if (image.ImageAlign == TImageAlign::Middle) {
            int top = (objHeight - h) / 2;
            line.SpaceAfter = std::max(line.SpaceAfter, top);
            line.SpaceBefore = std::max(line.SpaceBefore, objHeight - h - top);
        } else if (!image.Floating()) {
            line.SpaceBefore = std::max(line.SpaceBefore, objHeight - baseline);
        }
    }
    if (!InlineControls) return;
    for (TFormControlObj* control : InlineControls->Items) {
        if (control->TextPos < line.Start || control->TextPos >= end) continue;
        bool onBaseline = false;
        int objHeight = InlineControls->ControlHeightAt(control->TextPos, onBaseline);
        line.SpaceBefore = std::max(line.SpaceBefore, objHeight - (onBaseline ? baseline : h));
        control->LineY = y;
    }
}

int TSection::LineX(const LineState& state, const LineRec& line) const
{
    // Floats met on the line may have moved the edges since it was fitted.
    bool floats = !Images.Empty();
    int x = floats ? state.Indent.LeftEdge(state.Y) : state.Left;
    if (Justify == THorzAlign::Left) return x;
    int right = floats ? state.Indent.RightEdge(state.Y) : state.Right;
    int width = LineWidth(state, line);
    if (Justify == THorzAlign::Centre) return std::max(x, (right + x - width) / 2);
    return right - width - 1;
}

// The width of the line without its trailing spaces: from the width that
// fitting found, corrected by the few characters the break moved it by.
int TSection::LineWidth(const LineState& state, const LineRec& line) const
{
    if (state.FittedWidth < 0) return TextWidth(line.Start, line.Count, true);
    int end = line.Start + line.Count;
    while (end > line.Start + 1 && Buffer[end - 1] == ' ')
        --end;
    int fittedEnd = line.Start + state.Fitted;
    return end <= fittedEnd ? state.FittedWidth - TextWidth(end, fittedEnd - end, false)
                            : state.FittedWidth + TextWidth(fittedEnd, end - fittedEnd, false);
}
