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
    TPieceWalker walk(*this, from, from + count);
    for (TTextPiece piece; walk.Next(piece);)
        width += piece.IsText() ? TextPieceWidth(*this, piece) : ObjectPieceWidth(piece);
    return width;
}

int section_text::ObjectPieceWidth(const TTextPiece& piece)
{
    if (piece.Image)
        return piece.Image->Floating() ? 0 : piece.Image->ObjWidth;
    return piece.Control && piece.Control->Control ? piece.Control->Control->Width() : 0;
}

void TSection::GetWidthRange(TCanvas& canvas, int& minWidth, int& maxWidth)
{
    minWidth = 0;
    maxWidth = 0;
    if (!Buffer)
        return;
    int floats = 0;
    for (TImageObj& image : Images) {
        if (Owner)
            image.UpdateImage(*Owner, canvas, Fonts.FontObjAt(image.TextPos), 0);
        if (image.PercentWidth)
            continue;
        if (image.Floating())
            floats += image.ObjWidth + image.HSpace;
        else
            minWidth = std::max(minWidth, image.ObjWidth);
    }
    int whole = 0;
    int widest = WordWidths(whole);
    maxWidth = floats + whole + Indent;
    minWidth = std::max(minWidth, widest) + floats + Indent;
}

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
        const std::array<int, 256>& widths = span.Widths();
        const auto* text = reinterpret_cast<const unsigned char*>(Buffer);
        int overhang = span.Overhang();
        int advance = 0;   // of the piece
        int stretch = 0;   // of the word's characters since its last end
        bool inStretch = false;
        for (int i = piece.Pos, end = piece.Pos + piece.Length; i < end; ++i) {
            int w = widths[text[i]];
            advance += w;
            if (!endsWord(static_cast<char>(text[i]))) {
                stretch += w;
                inStretch = true;
                continue;
            }
            if (inStretch)
                word += stretch - overhang;
            widest = std::max(widest, word);
            word = 0;
            stretch = 0;
            inStretch = false;
        }
        if (inStretch)
            word += stretch - overhang;
        whole += advance - overhang;
    }
    return std::max(widest, word);
}
