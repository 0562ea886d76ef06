// The viewer under the mouse and the keyboard: links, cursors, selection,
// copying, the wheel, and what the surface shows.
#include "viewer/HTMLVesk.h"

#include "platform/Files.h"
#include "platform/Widget.h"

#include "TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Opens one small page in a shown viewer and lets tests name places by their text. FindCellText
// turns a phrase into a character index, PointOfIndex turns the index into a point on PaintPanel,
// and the mouse helpers act there. The phrases of page.htm are therefore part of the tests, and a
// changed word can break several of them.
class ViewerInput : public testing::Test {
protected:
    void SetUp() override
    {
        Disc = TestFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        // The accented letters are single bytes, so character counts and byte counts agree. A hex
        // escape takes in every hex digit after it, so a letter from a to f must not follow one
        // directly. No gone.htm is written, which makes its link a dead one.
        WriteFile(Disc / "page.htm",
                  "<BODY BGCOLOR=white TEXT=black><P>Plain words before <A HREF=\"next.htm\">the link</A> and after."
                  "<P>Caf\xE9 na\xEFve \xC9t\xE9\xD7x words<P><A HREF=\"gone.htm\">missing page</A>"
                  "<UL><LI>one<UL><LI>two</UL></UL>");
        WriteFile(Disc / "next.htm", "<TITLE>Next</TITLE><P>The next page.");
        SetDiscRoot(Disc.string());
        Form = Application().CreateForm<TForm>();
        Form->SetClientSize(800, 600);
        View = std::make_unique<ThtmlVesk>(Form);
        View->SetBounds(0, 0, 600, 400);
        View->SetBorderStyle(THTMLBorderStyle::htSingle);
        Form->Show();
        View->LoadFromFile("\\page.htm");
        Application().ProcessMessages();
        View->PaintPanel.Repaint();   // hit tests answer for what was painted
    }
    void TearDown() override
    {
        View.reset();
        Application().DestroyForms();
        TakeMessages();
    }
    // The surface point in the middle of the first character of a text.
    TPoint PointOf(const std::string& text, int extra = 0)
    {
        int index = View->DocumentRoot->FindCellText(0, text, true);
        // An EXPECT is used because an ASSERT cannot leave a function that returns a value.
        EXPECT_GE(index, 0) << text;
        return PointOfIndex(index + extra);
    }
    TPoint PointOfIndex(int index)
    {
        int x = 0, y = 0;
        EXPECT_TRUE(View->DocumentRoot->CellCharIndexToPoint(View->PaintPanel.Canvas(), index, x, y));
        // The point found is relative to the text and the document, so the margin is added and the
        // scroll position taken off. The extra 2 and 6 pixels move it from the character's top
        // left corner to its inside.
        return {x + View->MarginWidth() + 2, y - View->DocumentRoot->ScrollY + 6};
    }
    // Does not check the result: a phrase that is not on the page comes back as a negative index.
    int IndexOf(const std::string& text) { return View->DocumentRoot->FindCellText(0, text, true); }

    fs::path Disc;
    TForm* Form = nullptr;
    std::unique_ptr<ThtmlVesk> View;
};

}   // namespace

TEST_F(ViewerInput, HoveringALinkShowsTheHandAndReportsIt)
{
    std::vector<std::string> covered;
    int moves = 0;
    View->OnHotSpotCovered = [&](TObject*, const std::string& src) { covered.push_back(src); };
    View->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
    TPoint plain = PointOf("Plain"), link = PointOf("the link");
    MouseMoveTo(View->PaintPanel, plain.X, plain.Y);
    EXPECT_EQ(View->PaintPanel.Cursor(), TextCursor);
    MouseMoveTo(View->PaintPanel, link.X, link.Y);
    EXPECT_EQ(View->PaintPanel.Cursor(), HandCursor);
    MouseMoveTo(View->PaintPanel, plain.X, plain.Y);
    MouseMoveTo(View->PaintPanel, 590, 390);   // empty space
    EXPECT_EQ(View->PaintPanel.Cursor(), crArrow);
    // Only changes are reported. The first move to plain text gives nothing, the link gives its
    // name, leaving it gives an empty name, and the last move, from plain text to empty space,
    // adds nothing.
    EXPECT_EQ(covered, (std::vector<std::string>{"next.htm", ""}));
    EXPECT_EQ(moves, 8);   // twice for each move
}

TEST_F(ViewerInput, AClickFollowsALinkOnRelease)
{
    TPoint link = PointOf("the link");
    MouseClickOn(View->PaintPanel, link.X, link.Y);
    EXPECT_EQ(View->Title, "Next");
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ViewerInput, ALinkToAMissingPageIsReportedAndChangesNothing)
{
    TPoint link = PointOf("missing page");
    MouseClickOn(View->PaintPanel, link.X, link.Y);
    // The message has the full path, so the relative link was expanded before the file was looked
    // for.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Can't locate file: D:\\gone.htm"});
    EXPECT_EQ(View->CurrentFile, "D:\\page.htm");
    EXPECT_FALSE(View->LeftDown);
}

TEST_F(ViewerInput, DraggingSelectsInEitherDirection)
{
    int from = IndexOf("words before"), to = IndexOf("and after");
    TPoint a = PointOfIndex(from), b = PointOfIndex(to);
    // Taking 2 off undoes the 2 that PointOfIndex adds, putting both ends at the left edge of
    // their characters. The selection thus starts with "words" and stops just before "and".
    MouseDrag(View->PaintPanel, a.X - 2, a.Y, b.X - 2, b.Y);
    EXPECT_EQ(View->DocumentRoot->SelStart, from);
    EXPECT_EQ(View->DocumentRoot->SelEnd, to);
    EXPECT_EQ(View->SelectedText(), "words before the link ");

    // Dragging backwards must give the same ordered pair, with SelStart below SelEnd.
    MouseDrag(View->PaintPanel, b.X - 2, b.Y, a.X - 2, a.Y);
    EXPECT_EQ(View->DocumentRoot->SelStart, from);
    EXPECT_EQ(View->DocumentRoot->SelEnd, to);

    // A release over a link after dragging does not follow it.
    TPoint link = PointOf("the link", 2);
    MouseDrag(View->PaintPanel, a.X - 2, a.Y, link.X, link.Y);
    EXPECT_EQ(View->CurrentFile, "D:\\page.htm");
    EXPECT_GT(View->DocumentRoot->SelEnd, View->DocumentRoot->SelStart);
}

TEST_F(ViewerInput, ADoubleClickSelectsAWord)
{
    struct Case {
        const char* clickOn;
        const char* word;
    };
    const Case cases[] = {
        {"Plain", "Plain"},
        {"na\xEFve", "na\xEFve"},
        {"\xC9t\xE9", "\xC9t\xE9"},   // the multiplication sign ends the word
    };
    for (const Case& c : cases) {
        // The click lands on the second character, so the selection has to grow to the left as
        // well as to the right.
        TPoint p = PointOf(c.clickOn, 1);
        MouseDoubleClickOn(View->PaintPanel, p.X, p.Y);
        int start = IndexOf(c.word);
        EXPECT_EQ(View->DocumentRoot->SelStart, start) << c.word;
        EXPECT_EQ(View->DocumentRoot->SelEnd, start + int(std::string(c.word).size())) << c.word;
    }
}

TEST_F(ViewerInput, CtrlCCopiesTheSelection)
{
    // Emptied first, so that text from an earlier copy cannot satisfy the check.
    SetClipboardText("");
    View->DocumentRoot->SelStart = IndexOf("Plain");
    // SelEnd is the index after the last selected character: "Plain" has five.
    View->DocumentRoot->SelEnd = IndexOf("Plain") + 5;
    View->SetFocus();
    QTest::keyClick(plat::WidgetOf(*View), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), "Plain");
}

// The clipboard gets line feeds and no spaces hanging at wrapped line ends,
// as desktop programs here expect; the copy text itself keeps CR LF.
TEST_F(ViewerInput, CopiesCarryLineFeedsWithoutHangingSpaces)
{
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word" + std::to_string(i) + " ";
    WriteFile(Disc / "long.htm", "<P>" + words + "<P>last");
    View->LoadFromFile("\\long.htm");
    View->PaintPanel.Repaint();
    View->DocumentRoot->SelStart = 0;
    View->DocumentRoot->SelEnd = IndexOf("last") + 4;
    std::string copy = View->SelectedText();
    // Without a space before a wrapped line end in the raw copy, the clipboard checks below would
    // prove nothing.
    ASSERT_NE(copy.find(" \r\n"), std::string::npos) << "the copy has a wrapped line";
    View->SetFocus();
    QTest::keyClick(plat::WidgetOf(*View), Qt::Key_C, Qt::ControlModifier);
    std::string pasted = ClipboardText();
    EXPECT_EQ(pasted.find('\r'), std::string::npos);
    EXPECT_EQ(pasted.find(" \n"), std::string::npos);
    EXPECT_NE(pasted.find("\n"), std::string::npos);
    EXPECT_EQ(pasted.substr(0, 11), "word0 word1");
    EXPECT_EQ(pasted.substr(pasted.size() - 5), "last\n");   // the selected line end
}

TEST_F(ViewerInput, TheWheelScrollsThreeLinesANotch)
{
    std::string page;
    for (int i = 0; i < 300; ++i)
        page += "<P>Line " + std::to_string(i);
    WriteFile(Disc / "long.htm", page);
    View->LoadFromFile("\\long.htm");
    MouseWheelOn(View->PaintPanel, 50, 50, -120);
    // Three lines of 16 pixels make 48. One notch is 120, and a negative value scrolls down.
    EXPECT_EQ(View->GetScrollPos(), 48);
    MouseWheelOn(View->PaintPanel, 50, 50, 120);
    EXPECT_EQ(View->GetScrollPos(), 0);
}

TEST_F(ViewerInput, SelectedTextIsDrawnInverted)
{
    TPoint before = PointOf("Plain"), inside = PointOf("words before");
    View->DocumentRoot->SelStart = IndexOf("words");
    View->DocumentRoot->SelEnd = IndexOf("words") + 5;
    TBitmap shot;
    CaptureControl(View->PaintPanel, shot);
    // Sample the top row of the text cells: above the glyphs, where only the
    // background shows.
    int top = inside.Y - 5;
    // PointOfIndex lies 6 pixels below the top of the line, so taking 5 off leaves the row 1 pixel
    // down. Both phrases stand on the same line, and one row serves for both.
    EXPECT_EQ(shot.Pixel(inside.X, top) & 0xFFFFFF, clBlack);   // selected: the font colour behind
    EXPECT_EQ(shot.Pixel(before.X, top) & 0xFFFFFF, clWhite);   // not selected
}

TEST_F(ViewerInput, BulletsAreColouredByLevelOnALightPage)
{
    TBitmap shot;
    CaptureControl(View->PaintPanel, shot);
    struct Case {
        const char* item;
        TColor colour;
    };
    const Case cases[] = {{"one", clNavy}, {"two", clMaroon}};
    for (const Case& c : cases) {
        TPoint p = PointOf(c.item);
        int found = 0;
        // Searches the 18 columns left of the item's text, from the top of its line through 14
        // rows, so the letters themselves are not counted.
        for (int x = p.X - 20; x < p.X - 2; ++x)
            for (int y = p.Y - 6; y < p.Y + 8; ++y)
                found += (shot.Pixel(x, y) & 0xFFFFFF) == c.colour;
        EXPECT_GT(found, 5) << c.item;
    }
}
