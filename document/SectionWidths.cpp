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
    maxWidth = floats + TextWidth(0, CharCount, false) + Indent;
    minWidth = std::max(minWidth, WidestWord()) + floats + Indent;
}

// The width of the widest word: words end at spaces and images; a control
// is part of the word it stands in.
int TSection::WidestWord() const
{
    auto endsWord = [](char c) { return c == ' ' || c == ImageChar; };
    int widest = 0;
    int word = 0;
    TPieceWalker walk(*this, 0, CharCount);
    for (TTextPiece piece; walk.Next(piece);) {
        if (piece.Image) {
            widest = std::max(widest, word);
            word = 0;
        } else if (piece.Control) {
            word += ObjectPieceWidth(piece);
        } else {
            const TFontObj& span = *piece.Span;
            int end = piece.Pos + piece.Length;
            for (int from = piece.Pos, i = piece.Pos; i <= end; ++i) {
                if (i < end && !endsWord(Buffer[i]))
                    continue;
                if (i > from)
                    word += Advance(span.Widths(), Buffer, from, i) - span.Overhang();
                if (i < end) {
                    widest = std::max(widest, word);
                    word = 0;
                }
                from = i + 1;
            }
        }
    }
    return std::max(widest, word);
}
