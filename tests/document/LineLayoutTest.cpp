// Line layout of text sections, with expected values computed from the
// platform's font metrics.
#include "DocumentFixture.h"

#include "document/SectionText.h"

#include "platform/Utf8.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

namespace {

// Checks how sections are broken into lines and placed, by laying out small documents and
// comparing the line records with widths and heights measured from the same fonts. A test
// typically puts sections under Root with AddText or Add, calls Layout or Root.LayoutCell at a
// chosen width, then reads Lines, BlockHeight, PaintHeight or the floats in Root.IndentManager.
// The records describe the last layout, so a change of text, font or width needs another one
// before they are read. Where one test builds several documents, Root.Clear comes between them.
// The last test needs no document and checks UTF-8 fitting and measuring against a plain walk.
class LineLayout : public DocumentFixture {
protected:
    // Copies the text of each line, in order, into strings of its own, so that a whole layout can
    // be compared in one expectation and a failure prints every piece.
    std::vector<std::string> LineTexts(const TSection& section)
    {
        std::vector<std::string> texts;
        for (const LineRec& line : section.Lines)
            texts.emplace_back(LineText(section, line));
        return texts;
    }
};

using Lines = std::vector<std::string>;

TEST_F(LineLayout, BreaksAtSpacesAndNeverSplitsAWord)
{
    TMyFont font = Font();
    struct Case {
        std::string text;
        int width;
        Lines lines;
    };
    // Widths come from the font under test rather than from fixed pixels, so each case stays on
    // its side of the boundary whatever the font measures. The joined pieces keep every space,
    // because a line owns the spaces after its last word.
    const Case Cases[] = {
        // the first word, the space and one letter of the second fit
        {"abc def", Width(font, "abc d"), {"abc ", "def"}},
        {"abc def", Width(font, "abc def"), {"abc def"}},
        // a word longer than the line keeps its spaces and overflows
        {"Supercalifragilistic  next", 30, {"Supercalifragilistic  ", "next"}},
        {"Supercalifragilistic", 30, {"Supercalifragilistic"}},
        // spaces at the end of a line all hang on it
        {"abc   def", Width(font, "abc "), {"abc   ", "def"}},
        // a word that fits only without the space after it goes to the next line
        {"one two three", Width(font, "one two"), {"one ", "two ", "three"}},
        {"one two three", Width(font, "one two "), {"one two ", "three"}},
        // nothing fits: one word per line
        {"a b", 0, {"a ", "b"}},
    };
    for (const Case& c : Cases) {
        // The tree starts empty for each case, otherwise the sections of earlier cases would be
        // laid out too. The section reference is bound anew in every round for the same reason.
        Root.Clear();
        auto& section = AddText(c.text);
        Layout(c.width);
        EXPECT_EQ(LineTexts(section), c.lines) << c.text << " at " << c.width;
    }
}

// A text that fitted on one line is not fitted again at a width as wide,
// which must still follow every width and every change of text or fonts.
TEST_F(LineLayout, RelayoutFollowsWidthTextAndFontChanges)
{
    // The steps share one section, so each layout starts from what the one before left behind: a
    // wide fit, a narrower break, then a width that the text fills exactly.
    auto& section = AddText("abc def");
    TMyFont font = Font();
    int wide = Width(font, "abc def");
    Layout(wide + 50);
    EXPECT_EQ(LineTexts(section), Lines({"abc def"}));
    Layout(Width(font, "abc d"));
    EXPECT_EQ(LineTexts(section), Lines({"abc ", "def"}));
    Layout(wide);
    EXPECT_EQ(LineTexts(section), Lines({"abc def"}));

    // Text is added after a layout that had everything on one line. The new width holds only the
    // old text and one space, so "ghi" must wrap; a remembered fit of the old text would leave it
    // on the first line.
    section.AppendText(" ghi");
    Layout(Width(font, "abc def "));
    EXPECT_EQ(LineTexts(section), Lines({"abc def ", "ghi"}));

    Root.Clear();
    auto& resized = AddText("abc def");
    Layout(wide);
    EXPECT_EQ(LineTexts(resized), Lines({"abc def"}));
    // Only the font size changes here, while wide keeps the value measured with the old font. The
    // same width therefore has to give one line before the change and two after it.
    Root.FontSize = 24;
    Root.RefreshCellFonts();
    Layout(wide);
    EXPECT_EQ(LineTexts(resized), Lines({"abc ", "def"}));
}

TEST_F(LineLayout, EveryLineIsFullAndFitsUnlessItIsOneWord)
{
    std::string text;
    // Mixes short and long words so that lines end at many different distances from the edge: i =
    // 0 to 4 gives "layout of layout extraordinarily layout ". Every word brings its own space, so
    // the text ends with one.
    for (int i = 0; i < 60; ++i)
        text += (i % 7 == 3 ? "extraordinarily " : i % 2 ? "of " : "layout ");
    auto& section = AddText(text);
    TMyFont font = Font();
    for (int width : {90, 200, 333, 780}) {
        int height = Layout(width);
        std::string joined;
        int sum = 0;
        for (const LineRec& line : section.Lines) {
            std::string_view shown = LineText(section, line);
            joined += shown;
            sum += line.Height();
            // Spaces at the end hang past the edge and must not count towards the width. For a
            // line of spaces only, find_last_not_of gives npos, and adding 1 wraps to 0, which
            // leaves an empty view.
            std::string_view trimmed = shown.substr(0, shown.find_last_not_of(' ') + 1);
            // A space left inside the trimmed text means at least two words. Only such a line has
            // to fit, as a single word is allowed to overflow.
            if (trimmed.find(' ') != std::string_view::npos) {
                EXPECT_LE(Width(font, trimmed), width) << shown;
            }
            // Full: the next word with the space after it would not have fitted.
            std::size_t end = static_cast<std::size_t>(line.Start + line.Count);
            // The last line has no next word to try, so the check for fullness applies only while
            // text remains after the line.
            if (end < text.size()) {
                std::size_t space = text.find(' ', end);
                // Takes the next word together with one space, or up to the end of the text if no
                // space follows. After "layout of " with "layout " next, the string measured is
                // "layout of layout ".
                std::size_t next = space == std::string::npos ? text.size() : space + 1;
                std::string withNext = std::string(shown) + text.substr(end, next - end);
                EXPECT_GT(Width(font, withNext), width) << "the next word would have fitted: " << withNext;
                // A line that began with a space would mean that the spaces after a word were
                // split between two lines instead of all hanging on the first.
                EXPECT_NE(text[end], ' ');
            }
        }
        // The lines joined together must give back the text exactly, which rules out characters
        // lost or repeated at a break. Their heights must likewise add up to the height of the
        // block.
        EXPECT_EQ(joined, text);
        EXPECT_EQ(sum, height);
        EXPECT_EQ(section.BlockHeight, height);
    }
}

TEST_F(LineLayout, LayoutIsIdempotent)
{
    auto& section = AddText("the same text laid out again and again gives the same lines every time");
    // The float stands in the middle of the text, so its place depends on where the lines before
    // it break, and the lines after it depend on the float in turn.
    section.PlaceImage(Image(40, 50, TImageAlign::FloatLeft));
    section.AppendText("after the float there is more text to wrap beside it and below it");
    Layout(250);
    // Start records where each line breaks and LineX how far a float pushes it, so the two
    // together show a change in either.
    std::vector<std::pair<int, int>> first;
    for (const LineRec& line : section.Lines)
        first.emplace_back(line.Start, line.LineX);
    int height = section.BlockHeight;
    // A layout at another width comes between the two equal ones, so the second pass at 250 has to
    // be worked out afresh and cannot simply repeat the records already there.
    Layout(600);
    Layout(250);
    std::vector<std::pair<int, int>> again;
    for (const LineRec& line : section.Lines)
        again.emplace_back(line.Start, line.LineX);
    EXPECT_EQ(again, first);
    EXPECT_EQ(section.BlockHeight, height);
    // Three layouts have run, yet one float is expected. Floats left over from an earlier pass
    // would pile up here and narrow lines that have nothing beside them.
    EXPECT_EQ(Root.IndentManager.LeftFloats().size(), 1u);
}

TEST_F(LineLayout, LineHeightIsTheLargestSpacingOfTheSpansOnTheLine)
{
    TMyFont small = Font(10);
    TMyFont big = Font(24);
    auto& section = Add(Root.Make<TSection>(Context, 0, small, nullptr, THorzAlign::Left));
    section.AppendText("small ");
    section.ChangeFont(Context, big);
    section.AppendText("BIG ");
    section.ChangeFont(Context, small);
    section.AppendText("tail and more small words");
    // Adds up each span in its own font, so the first line ends exactly after "tail and " and
    // holds both fonts, while the second line holds the small one only.
    int width = Width(small, "small ") + Width(big, "BIG ") + Width(small, "tail and ");
    Layout(width);

    ASSERT_EQ(section.Lines.size(), 2u);
    const LineRec& first = section.Lines[0];
    const LineRec& second = section.Lines[1];
    EXPECT_EQ(LineText(section, first), "small BIG tail and ");
    EXPECT_EQ(first.LineHeight, LineSpacing(big));
    // The descent is taken from the big font as well, since the baseline is found from it and the
    // spans of a line share one baseline. The second line must not inherit either value.
    EXPECT_EQ(first.MaxDescent, big.TextMetric().tmDescent);
    EXPECT_EQ(second.LineHeight, LineSpacing(small));
    EXPECT_EQ(second.MaxDescent, small.TextMetric().tmDescent);
    EXPECT_EQ(section.BlockHeight, LineSpacing(big) + LineSpacing(small));
}

// Centred and right lines of several fonts, broken back to a space, past a
// word longer than the line and with hanging spaces, sit where their own
// measured width puts them.
TEST_F(LineLayout, JustifiedLinesSitByTheirMeasuredWidth)
{
    // Lengths run from one letter to a word wider than the narrowest layout, so that lines both
    // wrap and overflow across the four widths.
    std::string words[] = {"a", "harbour", "extraordinarily", "of", "lantern", "W"};
    for (THorzAlign justify : {THorzAlign::Centre, THorzAlign::Right}) {
        for (int width : {40, 95, 160, 333}) {
            Root.Clear();
            auto section = Root.Make<TSection>(Context, 0, Font(), nullptr, justify);
            for (int i = 0; i < 40; ++i) {
                // Fonts change at i = 3, 10, 17, 24, 31 and 38, giving 18 plain, 10 bold, 18 bold,
                // 10 plain, 18 bold and 10 bold. Lines thus mix sizes and weights, and their width
                // is a sum over several spans.
                if (i % 7 == 3) section->ChangeFont(Context, Font(i % 2 ? 18 : 10, i % 3 ? fsBold : 0));
                // Every fifth word is followed by three spaces, so that some lines end in more
                // than one hanging space.
                section->AppendText(words[i % 6] + (i % 5 == 4 ? "   " : " "));
            }
            // The section is built while still owned by the test and then handed to the tree, so
            // from here on it is reached only through the returned reference.
            TSection& laid = Add(std::move(section));
            Layout(width);
            for (const LineRec& line : laid.Lines) {
                int measured = laid.TextWidth(line.Start, line.Count, true);
                // A centred line wider than the space is held at 0, while a right-aligned one is
                // not held and starts left of the edge: measured 100 in a width of 40 gives 0 for
                // centre and -61 for right.
                int expected = justify == THorzAlign::Centre ? std::max(0, (width - measured) / 2)
                                                             : width - measured - 1;
                ASSERT_EQ(line.LineX, expected) << LineText(laid, line) << " at " << width;
            }
        }
    }
}

TEST_F(LineLayout, JustificationPlacesLinesWithoutTheirTrailingSpaces)
{
    TMyFont font = Font();
    // Measured without the trailing space that the section's text has, so a layout that counted
    // the space would place the centred and right lines too far left.
    int width = Width(font, "centre me");
    struct Case {
        THorzAlign justify;
        int lineX;
    };
    // With a text 60 wide in 500, centre starts at 220 and right at 439, one pixel being kept free
    // at the right edge. None is placed just as Right is.
    const Case Cases[] = {{THorzAlign::Left, 0},
                          {THorzAlign::Centre, (500 - width) / 2},
                          {THorzAlign::Right, 500 - width - 1},
                          {THorzAlign::None, 500 - width - 1}};
    for (const Case& c : Cases) {
        Root.Clear();
        auto& section = AddText("centre me ", c.justify);
        Layout(500);
        ASSERT_EQ(section.Lines.size(), 1u);
        EXPECT_EQ(section.Lines[0].LineX, c.lineX) << "justify " << CodeValue(c.justify);
    }
    // a centred line wider than the space starts at the left edge
    Root.Clear();
    // Half the width forces a break, and the first word alone is still wider than the space. Half
    // of the negative remainder would put the line left of the edge, so 0 is expected.
    auto& wide = AddText("centre me", THorzAlign::Centre);
    Layout(width / 2);
    EXPECT_EQ(wide.Lines[0].LineX, 0);
}

TEST_F(LineLayout, ListLevelsIndentLinesAndTheMarker)
{
    // The indent is 35 pixels for each level: level 2 starts at 70 and level 1 at 35. Wrapped
    // lines keep the indent of the first, and the plain section after the list returns to 0.
    auto& item = Add(Root.Make<TUListItem>(Context, 2, Font(), nullptr));
    item.AppendText("an item of a nested list with words enough to wrap onto lines");
    auto& numbered = Add(Root.Make<TOListItem>(Context, 1, Font(), nullptr, 'i', 4));
    numbered.AppendText("fourth");
    auto& after = AddText("after the list");
    Layout(200);

    EXPECT_EQ(item.Indent, 70);
    EXPECT_EQ(item.FirstLineX, 70);
    ASSERT_GT(item.Lines.size(), 1u);
    for (const LineRec& line : item.Lines) {
        EXPECT_EQ(line.LineX, 70);
        std::string_view shown = LineText(item, line);
        shown = shown.substr(0, shown.find_last_not_of(' ') + 1);
        if (shown.find(' ') != std::string_view::npos) {
            // The indent is taken out of the room for text, so lines of several words must fit in
            // 130 pixels, not 200.
            EXPECT_LE(Width(Font(), shown), 200 - 70) << shown;
        }
    }
    EXPECT_EQ(numbered.FirstLineX, 35);
    EXPECT_EQ(numbered.ListKind, TListKind::Ordered);
    EXPECT_EQ(numbered.ItemNumber, 4);
    EXPECT_EQ(numbered.NumberStyle, 'i');
    EXPECT_EQ(after.FirstLineX, 0);
    EXPECT_EQ(after.Lines[0].LineX, 0);
}

TEST_F(LineLayout, FloatsNarrowTheLinesBesideThem)
{
    for (TImageAlign align : {TImageAlign::FloatLeft, TImageAlign::FloatRight}) {
        Root.Clear();
        // The text is aligned to the side of the float, so that LineX shows the narrowed edge
        // directly in both rounds: the left edge for a left float, the right edge for a right one.
        auto& section = Add(
            Root.Make<TSection>(Context, 0, Font(), nullptr,
                                align == TImageAlign::FloatLeft ? THorzAlign::Left : THorzAlign::Right));
        TImageObj& image = section.PlaceImage(Image(100, 60, align));
        section.AppendText(" text that flows beside the floating picture and then on below it, "
                           "on lines of the full width of the flow, as many of them as it takes "
                           "to pass the bottom of the picture and go on for a little while after");
        int height = Layout(300);
        TMyFont font = Font();

        EXPECT_EQ(image.FloatX, align == TImageAlign::FloatLeft ? 0 : 200);
        // Adds up line heights to get the top of the current line. A line that starts above 60 is
        // beside the picture for its whole height, even if it ends lower.
        int top = 0;
        bool below = false;
        for (const LineRec& line : section.Lines) {
            std::string_view shown = LineText(section, line);
            std::string_view text = shown.substr(0, shown.find_last_not_of(' ') + 1);
            // The text keeps 5 pixels from the picture: a left float of 100 moves the edge to 105,
            // and a right one at 200 moves it to 195. Below the picture the edges are 0 and 300
            // again.
            int left = top < 60 && align == TImageAlign::FloatLeft ? 105 : 0;
            int right = top < 60 && align == TImageAlign::FloatRight ? 195 : 300;
            // The float is present in the text as a placeholder character. A line containing it is
            // left out of the width checks, because measuring the string would count a character
            // that takes no such room on the line.
            bool hasFloat = text.find('\x04') != std::string_view::npos;
            if (align == TImageAlign::FloatLeft) {
                EXPECT_EQ(line.LineX, left) << shown;
            } else if (!hasFloat) {
                EXPECT_EQ(line.LineX, right - Width(font, text) - 1) << shown;
            }
            if (!hasFloat) {
                EXPECT_LE(Width(font, text), right - left) << shown;
            }
            below = below || top >= 60;
            top += line.Height();
        }
        // Makes sure that the text really ran past the picture; otherwise the expectations for
        // lines of the full width would never have been tried.
        EXPECT_TRUE(below);
        EXPECT_EQ(height, section.BlockHeight);
        EXPECT_EQ(section.PaintHeight, section.BlockHeight);
    }
}

TEST_F(LineLayout, AFlowIsAsTallAsItsFloat)
{
    auto& section = Add(Root.Make<TSection>(Context, 0, Font(), nullptr, THorzAlign::Left));
    section.PlaceImage(Image(100, 300, TImageAlign::FloatLeft));
    section.AppendText("short");
    // The three heights differ on purpose. The flow is 300 tall to contain the float, the block
    // advances by its single line of text, and the painted extent reaches down to the bottom of
    // the float.
    EXPECT_EQ(Layout(500), 300);
    EXPECT_EQ(section.BlockHeight, LineSpacing(Font()));
    EXPECT_EQ(section.PaintHeight, 300);
}

TEST_F(LineLayout, AFloatAfterTextFloatsFromTheNextLine)
{
    auto& first = AddText("words first ");
    // Text already stands on the line when the float comes, so the float cannot narrow that line.
    // Its band starts below it, and the line keeps LineX 0 although it contains the placeholder.
    first.PlaceImage(Image(50, 40, TImageAlign::FloatLeft));
    first.AppendText("and on");
    auto& next = AddText("the next section");
    Layout(500);
    ASSERT_EQ(first.Lines.size(), 1u);
    ASSERT_EQ(Root.IndentManager.LeftFloats().size(), 1u);
    const IndentRec& band = Root.IndentManager.LeftFloats()[0];
    EXPECT_EQ(band.FromY, first.BlockHeight);
    EXPECT_EQ(band.ToY, first.BlockHeight + 40);
    EXPECT_EQ(first.Lines[0].LineX, 0);
    // The next section begins where the band begins, so its first line is pushed by the 50 of the
    // picture and the 5 of the gap.
    EXPECT_EQ(next.Lines[0].LineX, 55);
    EXPECT_EQ(next.FirstLineX, 55);
}

TEST_F(LineLayout, ClearMovesTheFirstLineBelowTheFloats)
{
    // A left float whose band ends at 120, and a section beginning at 100.
    auto floatThenGap = [this] {
        Root.Clear();
        auto& holder = Add(Root.Make<TSection>(Context, 0, Font(), nullptr, THorzAlign::Left));
        holder.PlaceImage(Image(50, 120, TImageAlign::FloatLeft));
        // The holder's line has no height, so this spacer runs from 0 to 100 and the section added
        // next begins at 100, still 20 above the end of the float.
        Add(Root.Make<TFixedSection>(100));
    };
    struct Case {
        TClearMode mode;
        int gap;
    };
    // Only a mode that covers the left side has anything to clear, and the distance is 120 - 100 =
    // 20. Right finds no float on its side and behaves like None.
    constexpr Case Cases[] = {{TClearMode::Left, 20},
                              {TClearMode::Right, 0},
                              {TClearMode::All, 20},
                              {TClearMode::None, 0}};
    for (const Case& c : Cases) {
        floatThenGap();
        auto& cleared = AddText("cleared");
        cleared.ClearMode = c.mode;
        Layout(400);
        EXPECT_EQ(cleared.TopY, 100);
        ASSERT_EQ(cleared.Lines.size(), c.gap > 0 ? 2u : 1u) << CodeValue(c.mode);
        if (c.gap > 0) {
            // The distance is kept as a leading line without characters, whose height is the gap.
            // The text then follows on a second line at the left edge, while uncleared text stays
            // beside the float at 55.
            EXPECT_EQ(cleared.Lines[0].Count, 0);
            EXPECT_EQ(cleared.Lines[0].LineHeight, c.gap);
        }
        EXPECT_EQ(cleared.Lines.back().LineX, c.gap > 0 ? 0 : 55) << CodeValue(c.mode);
        EXPECT_EQ(cleared.BlockHeight, c.gap + LineSpacing(Font()));
    }
    // An empty section takes only its clearing distance, and no characters.
    floatThenGap();
    auto& empty = Add(Root.Make<TSection>(Context, 0, Font(), nullptr, THorzAlign::Left));
    empty.ClearMode = TClearMode::All;
    int maxWidth = 0;
    int curs = 0;
    // Called directly because the running character index is wanted back. It ends at 1, the
    // placeholder of the float, since neither the spacer nor the empty section adds a character.
    Root.LayoutCell(ScreenDevice(), 0, 400, maxWidth, curs);
    EXPECT_EQ(Root[0].BlockHeight, 0);   // a line of a float only has no height
    EXPECT_EQ(empty.BlockHeight, 20);
    EXPECT_EQ(empty.PaintHeight, 20);
    EXPECT_EQ(empty.FirstIndex, 1);
    EXPECT_EQ(curs, 1);
}

TEST_F(LineLayout, ImagesOnALineMakeRoomByTheirAlignment)
{
    TMyFont font = Font();
    int h = LineSpacing(font);
    int descent = font.TextMetric().tmDescent;
    struct Case {
        TImageAlign align;
        int before;
        int after;
    };
    // With a line spacing of 19 and a descent of 4, Top adds 21 below, Middle splits the 21 into
    // 11 above and 10 below, and Bottom stands on the baseline and adds 40 - 15 = 25 above.
    const Case Cases[] = {
        {TImageAlign::Top, 0, 40 - h},
        {TImageAlign::Middle, 40 - h - (40 - h) / 2, (40 - h) / 2},
        {TImageAlign::Bottom, 40 - (h - descent), 0},
    };
    for (const Case& c : Cases) {
        Root.Clear();
        auto& section = AddText("text ");
        section.PlaceImage(Image(30, 40, c.align));
        Layout(500);
        ASSERT_EQ(section.Lines.size(), 1u);
        EXPECT_EQ(section.Lines[0].SpaceBefore, c.before) << int(c.align);
        EXPECT_EQ(section.Lines[0].SpaceAfter, c.after) << int(c.align);
        EXPECT_EQ(section.BlockHeight, h + c.before + c.after);
    }
    Root.Clear();
    // A line with only a picture takes no height from the font. All 40 pixels come from the space
    // made for the picture.
    auto& images = Add(Root.Make<TSection>(Context, 0, font, nullptr, THorzAlign::Left));
    images.PlaceImage(Image(30, 40, TImageAlign::Bottom));
    Layout(500);
    EXPECT_EQ(images.Lines[0].LineHeight, 0);
    EXPECT_EQ(images.BlockHeight, 40);
}

TEST_F(LineLayout, CharacterIndexesRunThroughTheSections)
{
    auto& a = AddText("hello ");
    Add(Root.Make<TParagraphSpace>());
    auto& b = AddText("world");
    int maxWidth = 0;
    // The count starts at 10 to show that the layout continues from the given index. "hello "
    // takes 10 to 15, the paragraph space takes nothing, "world" takes 16 to 20, and 21 comes
    // back.
    int curs = 10;
    Root.LayoutCell(ScreenDevice(), 0, 500, maxWidth, curs);
    EXPECT_EQ(a.FirstIndex, 10);
    EXPECT_EQ(b.FirstIndex, 16);
    EXPECT_EQ(curs, 21);
    EXPECT_EQ(Root.StartIndex, 10);
    EXPECT_EQ(Root.CharCount, 11);
    EXPECT_EQ(maxWidth, 500);
}

TEST_F(LineLayout, WidthRangeIsTheWidestWordAndTheWholeText)
{
    TMyFont font = Font();
    auto& section = Add(Root.Make<TUListItem>(Context, 1, font, nullptr));
    section.AppendText("a widest word");
    int minWidth = 0;
    int maxWidth = 0;
    section.GetWidthRange(ScreenDevice(), minWidth, maxWidth);
    // The least width is that of the widest word and the greatest that of the text on one line.
    // Both include the 35 of the list indent, which the section needs at either width.
    EXPECT_EQ(minWidth, Width(font, "widest") + 35);
    EXPECT_EQ(maxWidth, Width(font, "a widest word") + 35);

    TSection unbuilt(Context, 0, font, nullptr, THorzAlign::Left);
    // The variables still hold the widths from above, so the zeros show that a section without
    // text sets both and does not leave them alone.
    unbuilt.GetWidthRange(ScreenDevice(), minWidth, maxWidth);
    EXPECT_EQ(minWidth, 0);
    EXPECT_EQ(maxWidth, 0);
}

}   // namespace

namespace {

// Bytes of the placeholder codes with no object behind them, widths of zero
// or less, and a long unbroken text: layout still ends with every character
// on a line.
TEST_F(LineLayout, HostileTextStillLaysOut)
{
    // The literals are split because a hex escape takes in every hex digit after it: written in
    // one piece, the b and the c would become part of the codes.
    std::string text = std::string("a\x04"
                                   "b\x02"
                                   "c ") +
                       std::string(30000, 'x') + " \x04\x04 end";
    for (int width : {-50, 0, 1, 400}) {
        Root.Clear();
        auto& section = AddText(text);
        Layout(width);
        int covered = 0;
        for (const LineRec& line : section.Lines) {
            // Each line must start where the one before ended and hold at least one character.
            // Together with the final count this proves that no character is skipped or placed
            // twice, and that each line moves forward.
            EXPECT_EQ(line.Start, covered);
            EXPECT_GT(line.Count, 0);
            covered += line.Count;
        }
        EXPECT_EQ(covered, section.CharCount) << width;
        int minWidth = 0;
        int maxWidth = 0;
        section.GetWidthRange(ScreenDevice(), minWidth, maxWidth);
        EXPECT_LE(minWidth, maxWidth);
    }
}

}   // namespace

namespace {

// The UTF-8 fitter and measure take eight bytes at a time, and the fitter
// finds the characters of text known to be valid by their first bytes
// alone: both must come to what a walk character by character comes to,
// wherever a character falls against the blocks, in valid and damaged text.
TEST(Utf8Fit, BlocksFitAndMeasureAsAWalkCharacterByCharacter)
{
    TFont font;
    font.SetName("Times New Roman");
    font.SetSize(12);
    font.SetCharSet(UTF8_CHARSET);
    const TFontMetrics& metrics = font.Metrics();
    // The pieces are one to four bytes long, so over many rounds their boundaries fall at
    // different offsets within a block of eight.
    const char* const pieces[] = {"a",          "W",        " ",        "il",           "\xC3\xA9",
                                  "\xD0\x96",   "\xCE\xB1", "\xE2\x80\x94", "\xE6\x97\xA5", "\xF0\x9F\x8E\xB5"};
    const char* const damage[] = {"\x80", "\xC3", "\xE6\x97", "\xFF", "\xED\xA0\x80", "\xC0\xAF"};
    unsigned seed = 7;
    // The fixed seed makes each run use the same texts, so the round number in a failure is enough
    // to find it again. The high bits are used because the low bits of such a generator repeat
    // quickly.
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int n = 0; n < 1500; ++n) {
        bool valid = n % 2 == 0;
        std::string text;
        // The length is drawn once, before the loop, and the last piece may run past it. Damage is
        // drawn only in odd rounds, so even rounds stay valid UTF-8.
        for (unsigned length = next() % 60; text.size() < length;) {
            text += pieces[next() % std::size(pieces)];
            if (!valid && next() % 6 == 0) text += damage[next() % std::size(damage)];
        }
        // The walk: the end and the width of every prefix of whole characters.
        auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        // Starts with the empty prefix, so there is an answer even when not one character fits.
        std::vector<std::pair<int, int>> prefixes = {{0, 0}};
        for (int i = 0, width = 0; i < int(text.size());) {
            int length = 1;
            char32_t cp = DecodeUtf8(bytes + i, bytes + text.size(), length);
            width += cp < 0x80 ? metrics.Widths[cp] : metrics.WideWidth(cp);
            i += length;
            prefixes.emplace_back(i, width);
        }
        ASSERT_EQ(metrics.TextWidth(text), prefixes.back().second) << n;
        std::vector<int> rooms = {0, prefixes.back().second + 3, int(next() % 400)};
        for (const auto& prefix : prefixes) {
            // Room exactly as wide as a prefix must accept it, and one pixel less must refuse it,
            // so every character is tried on both sides of its limit. The empty prefix gives -1,
            // which the loop below skips.
            rooms.push_back(prefix.second);
            rooms.push_back(prefix.second - 1);
        }
        for (int room : rooms) {
            if (room < 0) continue;
            std::size_t fits = 0;
            // Goes on while the next prefix is no wider than the room, so characters of zero width
            // are taken in as well. The fitter has to stop at the same byte.
            while (fits + 1 < prefixes.size() && prefixes[fits + 1].second <= room)
                ++fits;
            // The last argument tells the fitter whether the text is known to be valid, so both
            // ways of finding characters are compared with the same walk.
            section_text::Fit fit = section_text::FitPrefix(metrics, text.data(), int(text.size()), room, valid);
            ASSERT_EQ(fit.Count, prefixes[fits].first) << n << " room " << room;
            ASSERT_EQ(fit.Width, prefixes[fits].second) << n << " room " << room;
        }
    }
}

}   // namespace
