// Widths of a text section: the pixel width of a stretch of its text, and
// the narrowest and widest it can be laid out in.
#include "document/SectionText.h"
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include "platform/Forms.h"

#include <algorithm>

using namespace section_text;

int TSection::TextWidth(int from, int count, bool excludeTrailingSpaces) const
{
    if (excludeTrailingSpaces)
        while (count > 1 && Buffer[from + count - 1] == ' ')
            --count;
    int width = 0;
    if (Images.Empty() && !InlineControls && Shortcuts()) {
        // Text only: the pieces are the stretches of the spans, found without a walker.
        const TFontObj* spans = Fonts.begin();
        int last = Fonts.Count() - 1;
        int span = SpanFrom(0, from);
        for (int pos = from, end = from + count; pos < end;) {
            int stop = SpanStretchEnd(spans, last, CharCount, span, pos, end);
            width += Advance(spans[span].Metrics(), Buffer, pos, stop) - spans[span].Overhang();
            pos = stop;
        }
        return width;
    }
    TPieceWalker walk(*this, from, from + count);
    for (TTextPiece piece; walk.Next(piece);)
        width += piece.IsText() ? TextPieceWidth(*this, piece) : ObjectPieceWidth(piece);
    return width;
}

namespace {

// Eight bytes at a time while they fit; the block that would not fit is
// walked character by character.
template <bool Valid>
Fit FitUtf8Blocks(const TFontMetrics& metrics, const unsigned char* bytes, int count, int room)
{
    int i = 0;
    int width = 0;
    int covered = 0;
    for (; i + 8 <= count; i += 8) {
        int blockCovered = covered;
        int eight = Valid ? metrics.ValidUtf8BlockWidth(bytes, count, i, blockCovered)
                          : metrics.Utf8BlockWidth(bytes, count, i, blockCovered);
        if (width + eight > room) break;
        width += eight;
        covered = blockCovered;
    }
    // The rest of a character the last block took goes with it.
    i = std::max(i, covered);
    while (i < count) {
        unsigned c = bytes[i];
        int length = 1;
        int next = width + (c < 0x80 ? metrics.Widths[c] : metrics.SequenceWidth(bytes, count, i, length));
        if (next > room) break;
        width = next;
        i += length;
    }
    return {i, width};
}

}   // namespace

Fit section_text::FitUtf8Prefix(const TFontMetrics& metrics, const char* text, int count, int room, bool valid)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    return valid ? FitUtf8Blocks<true>(metrics, bytes, count, room) : FitUtf8Blocks<false>(metrics, bytes, count, room);
}

int section_text::ObjectPieceWidth(const TTextPiece& piece)
{
    if (piece.Image) return piece.Image->Floating() ? 0 : piece.Image->ObjWidth;
    return piece.Control && piece.Control->Control ? piece.Control->Control->Width() : 0;
}

void TSection::GetWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth)
{
    minWidth = 0;
    maxWidth = 0;
    if (!Buffer) return;
    int floats = 0;
    for (TImageObj& image : Images) {
        if (Owner) image.UpdateImage(*Owner, device, Fonts.FontObjAt(image.TextPos), 0);
        if (image.PercentWidth) continue;
        if (image.Floating())
            floats += image.ObjWidth + image.HSpace;
        else
            minWidth = std::max(minWidth, image.ObjWidth);
    }
    int whole = 0;
    int widest = WordWidths(whole);
    // Without objects and overhangs that is exactly the width the line
    // fitter finds for the whole text: a layout at least as wide needs no fitting.
    if (Images.Empty() && !InlineControls &&
        std::all_of(Fonts.begin(), Fonts.end(), [](const TFontObj& span) { return span.Overhang() == 0; }))
        OneLineWidth = whole;
    maxWidth = floats + whole + Indent;
    minWidth = std::max(minWidth, widest) + floats + Indent;
}

namespace {

// WordWidths over a piece of UTF-8 text: per code point, and an ideograph
// is a word of its own, since lines may break on either side of it.
void Utf8PieceWords(const TFontObj& span, const char* text, int length, int& widest, int& word, int& whole)
{
    const TFontMetrics& m = span.Metrics();
    int overhang = span.Overhang();
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + length;
    int advance = 0;
    int stretch = 0;
    bool inStretch = false;
    auto closeStretch = [&] {
        if (inStretch) word += stretch - overhang;
        stretch = 0;
        inStretch = false;
    };
    while (p != end) {
        int bytes = 1;
        char32_t cp = *p < 0x80 ? *p : DecodeUtf8(p, end, bytes);
        int w = cp < 0x80 ? m.Widths[cp] : m.WideWidth(cp);
        p += bytes;
        advance += w;
        if (cp == ' ' || cp == char32_t(ImageChar) || IsIdeographic(cp)) {
            closeStretch();
            widest = std::max(widest, word);
            word = 0;
            if (cp != ' ' && cp != char32_t(ImageChar)) widest = std::max(widest, w - overhang);
            continue;
        }
        stretch += w;
        inStretch = true;
    }
    closeStretch();
    whole += advance - overhang;
}

}   // namespace

// The width of the widest word, and (whole) of all the text on one line, in
// one walk: words end at spaces and images; a control is part of the word it
// stands in.
int TSection::WordWidths(int& whole) const
{
    auto endsWord = [](char c) { return c == ' ' || c == ImageChar; };
    int widest = 0;
    int word = 0;
    whole = 0;
    TPieceWalker walk(*this, 0, CharCount);
    for (TTextPiece piece; walk.Next(piece);) {
        if (!piece.IsText()) {
            int width = ObjectPieceWidth(piece);
            whole += width;
            if (piece.Image) {
                widest = std::max(widest, word);
                word = 0;
            } else {
                word += width;
            }
            continue;
        }
        const TFontObj& span = *piece.Span;
        if (span.Metrics().Utf8) {
            Utf8PieceWords(span, Buffer + piece.Pos, piece.Length, widest, word, whole);
            continue;
        }
        const std::array<int, 256>& widths = span.Widths();
        int overhang = span.Overhang();
        const auto* p = reinterpret_cast<const unsigned char*>(Buffer) + piece.Pos;
        const auto* end = p + piece.Length;
        int advance = 0;   // of the piece
        while (p != end) {
            // A stretch of the word's characters; each stretch of a word
            // loses the span's overhang once.
            const auto* stretchStart = p;
            int stretch = 0;
            while (p != end && !endsWord(static_cast<char>(*p)))
                stretch += widths[*p++];
            if (p != stretchStart) word += stretch - overhang;
            advance += stretch;
            if (p == end) break;
            advance += widths[*p++];
            widest = std::max(widest, word);
            word = 0;
        }
        whole += advance - overhang;
    }
    return std::max(widest, word);
}
