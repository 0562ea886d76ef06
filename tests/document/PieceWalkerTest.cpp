// The one walk over a section's text that fitting, measuring, hit testing
// and painting share: where its pieces begin and end, and that what is
// measured one way is found again the other way.
#include "DocumentFixture.h"

#include "document/SectionText.h"

#include <string>
#include <vector>

using namespace section_text;

namespace {

class PieceWalker : public DocumentFixture {
protected:
    // "ab" in the body font, "cd" in a larger one, an inline image, "e" with
    // a stray placeholder byte, a form control, "fg".
    TSection& Mixed()
    {
        auto section = Root.Make<TSection>(Context, 0, Font(), nullptr, THorzAlign::Left);
        section->AppendText("ab");
        section->ChangeFont(Context, Font(18));
        section->AppendText("cd");
        section->PlaceImage(Image(30, 10, TImageAlign::Bottom));
        section->AppendText(std::string("e") + ImageChar);
        section->PlaceFormControl(Control);
        section->AppendText("fg");
        return Add(std::move(section));
    }

    // Each piece as "pos+length" with i for an image, c for a control and
    // the span index for text.
    static std::string Pieces(const TSection& section, TPieceWalker walk)
    {
        std::string out;
        for (TTextPiece piece; walk.Next(piece);) {
            out += out.empty() ? "" : " ";
            out += std::to_string(piece.Pos) + "+" + std::to_string(piece.Length);
            out += piece.Image ? "i" : piece.Control ? "c" : ":" + std::to_string(piece.Span - &section.Fonts[0]);
        }
        return out;
    }

    TFormControlObj Control{&Root, 0};
};

}   // namespace

TEST_F(PieceWalker, PiecesEndAtSpansObjectsAndTheSelection)
{
    TSection& section = Mixed();
    ASSERT_EQ(section.Text(), std::string("abcd\x04"
                                          "e\x04\x02"
                                          "fg"));
    struct Case {
        int from;
        int end;
        int selStart;
        int selEnd;
        const char* pieces;
    };
    const Case Cases[] = {
        {0, 10, -1, -1, "0+2:0 2+2:1 4+1i 5+2:1 7+1c 8+2:1"},   // the stray byte is text
        {3, 9, -1, -1, "3+1:1 4+1i 5+2:1 7+1c 8+1:1"},          // a walk from inside a span
        {0, 10, 1, 6, "0+1:0 1+1:0 2+2:1 4+1i 5+1:1 6+1:1 7+1c 8+2:1"},
        {0, 10, 3, 3, "0+2:0 2+1:1 3+1:1 4+1i 5+2:1 7+1c 8+2:1"},   // an empty selection still cuts at its start
        {10, 10, -1, -1, ""},
    };
    for (const Case& c : Cases) {
        TPieceWalker walk(section, c.from, c.end);
        if (c.selStart >= 0) walk.CutAtSelection(c.selStart, c.selEnd);
        EXPECT_EQ(Pieces(section, walk), c.pieces)
            << c.from << ".." << c.end << " selection " << c.selStart << ".." << c.selEnd;
    }
}

// Widths and the characters found in a width are two walks over the same
// pieces: the width of the first k characters holds exactly those k (an
// object of no width is taken with them), and one pixel less holds fewer.
TEST_F(PieceWalker, WidthsAndHitTestsAgree)
{
    auto section = Root.Make<TSection>(Context, 0, Font(), nullptr, THorzAlign::Left);
    section->AppendText("Wide ");
    section->PlaceImage(Image(40, 20, TImageAlign::FloatLeft));   // a float: no width in the text
    section->ChangeFont(Context, Font(24, fsItalic));
    section->AppendText("big italic ");
    section->PlaceImage(Image(17, 12, TImageAlign::Middle));
    section->ChangeFont(Context, Font(9));
    section->AppendText("small tail");
    TSection& text = Add(std::move(section));
    Layout(2000);
    for (int k = 1; k <= text.CharCount; ++k) {
        int width = text.TextWidth(0, k, false);
        int found = text.CharsInWidth(width, text.CharCount, 0);
        int free = k < text.CharCount && text.TextWidth(k, 1, false) == 0 ? 1 : 0;
        EXPECT_EQ(found, k + free) << "first " << k << " characters, " << width << " pixels";
        if (text.TextWidth(k - 1, 1, false) > 0) {
            EXPECT_LT(text.CharsInWidth(width - 1, text.CharCount, 0), k) << k;
        }
        // A width is the sum of its pieces' widths, however the text is cut.
        EXPECT_EQ(text.TextWidth(0, k, false) + text.TextWidth(k, text.CharCount - k, false),
                  text.TextWidth(0, text.CharCount, false))
            << k;
    }
}
