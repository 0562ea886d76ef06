// The one walk over a text section's characters that layout, measuring,
// hit testing and painting share: pieces of text under one font span, cut
// before and after every embedded object, and the measuring of a piece.
#pragma once

#include "document/VeskSubs.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <array>
#include <climits>

namespace section_text {

inline bool IsObjectChar(char c) { return c == ImageChar || c == ControlChar; }
inline bool IsBreakChar(char c) { return c == ' ' || IsObjectChar(c); }

// Sum of the advances of text[from, to).
inline int Advance(const TFontMetrics& metrics, const char* text, int from, int to)
{
    if (metrics.Utf8) return metrics.Utf8TextWidth(std::string_view(text + from, std::size_t(to - from)));
    const std::array<int, 256>& widths = metrics.Widths;
    int width = 0;
    for (int i = from; i < to; ++i)
        width += widths[static_cast<unsigned char>(text[i])];
    return width;
}

struct Fit {
    int Count = 0;
    int Width = 0;
};

// FitPrefix for UTF-8 text: whole code points only, faster for text known
// to be valid. (Out of line: the line fitter is flattened, and single-byte
// text must not pay for this loop.)
Fit FitUtf8Prefix(const TFontMetrics& metrics, const char* text, int count, int room, bool valid);

// The longest prefix of text[0, count) no wider than room. Advances are
// never negative, so the prefix widths grow with the prefix: one pass adds
// the characters until the next would not fit, four at a time while all four
// do, and reads each character once.
inline Fit FitPrefix(const TFontMetrics& metrics, const char* text, int count, int room, bool validUtf8 = false)
{
    if (room < 0 || count == 0) return {};
    if (metrics.Utf8) [[unlikely]] return FitUtf8Prefix(metrics, text, count, room, validUtf8);
    const std::array<int, 256>& widths = metrics.Widths;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    int width = 0;
    for (; i + 4 <= count; i += 4) {
        int four = widths[bytes[i]] + widths[bytes[i + 1]] + widths[bytes[i + 2]] + widths[bytes[i + 3]];
        if (width + four > room) break;
        width += four;
    }
    for (; i < count; ++i) {
        int next = width + widths[bytes[i]];
        if (next > room) break;
        width = next;
    }
    return {i, width};
}

// For text without objects: the end of the stretch of [pos, end) under one
// span, with span moved on to the one in effect at pos (it starts at or
// before it). A stretch takes at least one character, as a piece does.
inline int SpanStretchEnd(const TFontObj* spans, int last, int charCount, int& span, int pos, int end)
{
    while (span < last && spans[span + 1].TextPos <= pos)
        ++span;
    int spanEnd = span < last ? spans[span + 1].TextPos : charCount;
    return std::max(pos + 1, std::min(spanEnd, end));
}

// One piece of a section's text: a run of characters under one font span,
// or the placeholder of one image or form control (Length 1).
struct TTextPiece {
    int Pos = 0;
    int Length = 0;
    const TFontObj* Span = nullptr;   // the span in effect at Pos
    TImageObj* Image = nullptr;
    TFormControlObj* Control = nullptr;

    bool IsText() const { return !Image && !Control; }
};

// The pieces of [from, end) of a section in text order. Objects are found
// by their positions in the section's lists, so a stray placeholder byte in
// the page's text is text like any other.
class TPieceWalker {
public:
    // The span hint is the index of a span at or before from (0 when not known).
    TPieceWalker(const TSection& section, int from, int end, int spanHint = 0)
        : Section(section), Controls(section.InlineControls.get()), LastSpan(section.Fonts.end() - 1),
          Span(section.Fonts.begin() + spanHint), Pos(from), End(end)
    {
        while (NextImage < Section.Images.Count() && Section.Images.Item(NextImage)->TextPos < from)
            ++NextImage;
        if (Controls)
            while (NextControl < ControlCount() && Controls->Items[NextControl]->TextPos < from)
                ++NextControl;
        ImagePos = ImagePosition();
        ControlPos = ControlPosition();
        ObjectPos = std::min(ImagePos, ControlPos);
        SpanEnd = SpanEndPosition();
    }

    // Text pieces also end at a bound of the selection [start, end) of
    // buffer positions: at its start when they begin before it, at its end
    // when they begin inside it.
    void CutAtSelection(int start, int end)
    {
        Cut = true;
        SelStart = start;
        SelEnd = end;
    }

    // Inlined: the line fitter asks for a piece or two per line.
    [[gnu::always_inline]] bool Next(TTextPiece& piece)
    {
        if (Pos >= End) return false;
        if (Pos >= SpanEnd) {
            while (Span != LastSpan && Span[1].TextPos <= Pos)
                ++Span;
            SpanEnd = SpanEndPosition();
        }
        piece.Pos = Pos;
        piece.Span = Span;
        piece.Image = nullptr;
        piece.Control = nullptr;
        if (ObjectPos == Pos) {
            TakeObject(piece);
        } else {
            int stop = std::min(std::min(SpanEnd, End), ObjectPos);
            if (Cut && Pos < SelStart)
                stop = std::min(stop, SelStart);
            else if (Cut && Pos < SelEnd)
                stop = std::min(stop, SelEnd);
            piece.Length = std::max(1, stop - Pos);
        }
        Pos += piece.Length;
        return true;
    }

private:
    // The image or control placeholder at Pos; an image first should both claim it.
    void TakeObject(TTextPiece& piece)
    {
        if (ImagePos == Pos) {
            piece.Image = Section.Images.Item(NextImage++);
            ImagePos = ImagePosition();
        } else {
            piece.Control = Controls->Items[static_cast<std::size_t>(NextControl++)];
            ControlPos = ControlPosition();
        }
        ObjectPos = std::min(ImagePos, ControlPos);
        piece.Length = 1;
    }
    int ControlCount() const { return static_cast<int>(Controls->Items.size()); }
    int ImagePosition() const
    {
        return NextImage < Section.Images.Count() ? Section.Images.Item(NextImage)->TextPos : INT_MAX;
    }
    int ControlPosition() const
    {
        return Controls && NextControl < ControlCount()
                   ? Controls->Items[static_cast<std::size_t>(NextControl)]->TextPos
                   : INT_MAX;
    }
    int SpanEndPosition() const { return Span != LastSpan ? Span[1].TextPos : Section.CharCount; }

    const TSection& Section;
    const TFormControlList* Controls;
    const TFontObj* LastSpan;
    const TFontObj* Span;
    int Pos;
    int End;
    int SpanEnd = 0;
    int ImagePos = INT_MAX;
    int ControlPos = INT_MAX;
    int ObjectPos = INT_MAX;   // the nearer of the two
    int NextImage = 0;
    int NextControl = 0;
    bool Cut = false;
    int SelStart = 0;
    int SelEnd = 0;
};

// The width a text piece takes: its advances in its span's font less the
// span's overhang.
inline int TextPieceWidth(const TSection& section, const TTextPiece& piece)
{
    return Advance(piece.Span->Metrics(), section.Buffer, piece.Pos, piece.Pos + piece.Length) - piece.Span->Overhang();
}

// The width an object takes in the text: none for a floating image, its
// own for an inline image, the platform control's for a form control.
int ObjectPieceWidth(const TTextPiece& piece);

}   // namespace section_text
