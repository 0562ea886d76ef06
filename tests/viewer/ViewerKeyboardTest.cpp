// The page under the keyboard: Tab and back tab through links, map areas and
// form controls in document order, the focused link framed and kept in view,
// and Enter following it through the events a click raises.
#include "ViewerOnAForm.h"

#include "platform/StdCtrls.h"
#include "platform/Widget.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ViewerKeyboard : public ViewerOnAForm {
protected:
    void SetUp() override
    {
        ViewerOnAForm::SetUp();
        std::string page = "<BODY BGCOLOR=white TEXT=black><P>Start <A HREF=\"one.htm\">first link</A> then"
                           "<FORM><INPUT NAME=box></FORM>"
                           "<P><IMG SRC=map.gif WIDTH=100 HEIGHT=40 USEMAP=\"#nav\">"
                           "<MAP NAME=nav><AREA SHAPE=rect COORDS=0,0,50,40 HREF=\"left.htm\">"
                           "<AREA SHAPE=rect COORDS=50,0,100,40 NOHREF></MAP>"
                           "<TABLE BORDER=1><TR><TD><A HREF=\"cell.htm\">in a cell</A></TABLE>";
        for (int i = 0; i < 60; ++i)
            page += "<P>filler line " + std::to_string(i);
        page += "<P><A HREF=\"next.htm\">far link</A>";
        WriteFile(Disc / "next.htm", "<TITLE>Next</TITLE><P>The next page.");
        Load(page);
        View->SetFocus();
        Application().ProcessMessages();
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        Application().ProcessMessages();
        View->PaintPanel.Repaint();
    }
    // What has the focus: a link's address, or "edit" for the form's box.
    std::string FocusedStop()
    {
        if (const TFocusItem* stop = View->FocusedLink()) return stop->Link.Url;
        auto* edit = dynamic_cast<TEdit*>(View->DocumentRoot->FormControls.at(0)->TheControl());
        return edit && edit->Focused() ? "edit" : "?";
    }
};

}   // namespace

TEST_F(ViewerKeyboard, TabAndBackTabGoThroughTheStopsInDocumentOrder)
{
    const std::vector<std::string> order = {"one.htm", "edit", "left.htm", "cell.htm", "next.htm"};
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < order.size() + 1; ++i) {
        Press(Qt::Key_Tab);
        seen.push_back(FocusedStop());
    }
    std::vector<std::string> expected = order;
    expected.push_back("one.htm");   // nothing outside the page takes it: round to the first
    EXPECT_EQ(seen, expected);

    seen.clear();
    for (std::size_t i = 0; i < order.size(); ++i) {
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        seen.push_back(FocusedStop());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"next.htm", "cell.htm", "left.htm", "edit", "one.htm"}));
}

TEST_F(ViewerKeyboard, TheFocusedLinkIsKeptInViewAndFramed)
{
    // The frame holds the link's own text and nothing after it.
    Press(Qt::Key_Tab);
    TRect first = FocusItemBounds(*View->FocusedLink());
    int x = 0, y0 = 0, xAfter = 0;
    TCanvas& canvas = View->PaintPanel.Canvas();
    ASSERT_TRUE(
        View->DocumentRoot->CellCharIndexToPoint(canvas, View->DocumentRoot->FindCellText(0, "first", true), x, y0));
    ASSERT_TRUE(View->DocumentRoot->CellCharIndexToPoint(canvas, View->DocumentRoot->FindCellText(0, " then", true),
                                                         xAfter, y0));
    EXPECT_EQ(first.Left, x + View->MarginWidth());
    EXPECT_EQ(first.Right, xAfter + View->MarginWidth());

    for (int i = 0; i < 4; ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(FocusedStop(), "next.htm");
    TRect link = FocusItemBounds(*View->FocusedLink());
    int top = View->GetScrollPos();
    EXPECT_GT(top, 0);
    EXPECT_GE(link.Top, top);
    EXPECT_LE(link.Bottom, top + View->PaintPanel.Height());

    // The frame inverts the white page around the link's text; without the
    // focus on the page it is not drawn.
    TBitmap shot;
    CaptureControl(View->PaintPanel, shot);
    int y = link.Top - top;
    int framed = 0;
    for (int x = link.Left; x < link.Right; ++x)
        framed += (shot.Pixel(x, y) & 0xFFFFFF) == clBlack;
    EXPECT_GT(framed, link.Width() / 4) << "a dotted line along the top";
    Form->SetFocus();
    Application().ProcessMessages();
    View->PaintPanel.Repaint();
    CaptureControl(View->PaintPanel, shot);
    EXPECT_EQ(shot.Pixel(link.Left + 1, y) & 0xFFFFFF, clWhite);
}

TEST_F(ViewerKeyboard, EnterFollowsTheFocusedLinkAsAClickDoes)
{
    std::vector<std::string> clicked, covered;
    View->OnHotSpotClick = [&](TObject*, const std::string& src, bool&) { clicked.push_back(src); };
    View->OnHotSpotCovered = [&](TObject*, const std::string& src) { covered.push_back(src); };
    Press(Qt::Key_Return);
    EXPECT_TRUE(clicked.empty()) << "no link has the focus yet";
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    Press(Qt::Key_Return);
    EXPECT_EQ(covered, std::vector<std::string>{"next.htm"});
    EXPECT_EQ(clicked, std::vector<std::string>{"next.htm"});
    EXPECT_EQ(View->Title, "Next");
    EXPECT_EQ(View->FocusedLink(), nullptr) << "the new page starts with no focused link";

    // A handler that takes the click keeps the page, as with the mouse.
    View->OnHotSpotClick = [&](TObject*, const std::string& src, bool& handled) {
        clicked.push_back(src);
        handled = true;
    };
    View->LoadFromFile("\\page.htm");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Return);
    EXPECT_EQ(clicked.back(), "one.htm");
    EXPECT_EQ(View->CurrentFile, "D:\\page.htm");
}

TEST_F(ViewerKeyboard, ScrollingKeysStillScrollWithALinkFocused)
{
    Press(Qt::Key_Tab);
    ASSERT_EQ(FocusedStop(), "one.htm");
    Press(Qt::Key_Down);
    EXPECT_EQ(View->GetScrollPos(), 16);
    Press(Qt::Key_End);
    EXPECT_GT(View->GetScrollPos(), 16);
    EXPECT_EQ(FocusedStop(), "one.htm");
    // A click elsewhere takes the keyboard's place away from the link.
    MouseClickOn(View->PaintPanel, 300, 100);
    EXPECT_EQ(View->FocusedLink(), nullptr);
}

// Each picture of a page finds its map by name, however many maps the page
// has: the walk for Tab reads each map's name once.
TEST(ViewerKeyboardStops, ManyMappedPicturesReadEachMapsNameOnce)
{
    std::string page;
    for (int i = 0; i < 500; ++i)
        page += "<MAP NAME=m" + std::to_string(i) + "><AREA COORDS=0,0,9,9 HREF=a" + std::to_string(i) +
                ".htm></MAP><IMG SRC=x.gif WIDTH=10 HEIGHT=10 USEMAP=#m" + std::to_string(i) + ">";
    TSectionList root;
    root.SetDefaults(TDocumentDefaults());
    TAnchorList anchors;
    BuildFromBuffer(root, anchors, page, TBuildEvents());
    std::vector<TFocusItem> stops = CollectFocusItems(root);
    ASSERT_EQ(stops.size(), 500u);
    EXPECT_EQ(stops[499].Link.Url, "a499.htm");
    EXPECT_EQ(root.MapList.NamesRead(), 500);
}

// Back tab from a control outside the page comes into it at its last stop.
TEST_F(ViewerKeyboard, BackTabFromOutsideComesToTheLastStop)
{
    TEdit outside(Form);
    outside.SetBounds(0, 450, 100, 20);
    outside.SetFocus();
    Application().ProcessMessages();
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedStop(), "next.htm");
    Press(Qt::Key_Tab);
    EXPECT_TRUE(outside.Focused()) << "past the last stop to the field";
    Press(Qt::Key_Tab);
    EXPECT_TRUE(View->Focused());
    EXPECT_EQ(View->FocusedLink(), nullptr) << "Tab comes to the page itself";
}
