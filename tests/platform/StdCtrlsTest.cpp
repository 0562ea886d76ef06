// The standard window controls of page forms, used as a person would: real
// key presses and clicks on the controls inside a shown window.
#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/StdCtrls.h"
#include "platform/Widget.h"

#include "TestSupport.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A shown, active window with a drawing panel that holds the controls, as
// the viewer's panel holds a page's.
class StdCtrls : public testing::Test {
protected:
    // Keys and focus go to the active window, so the test waits until this one is. If that fails,
    // the assertion here keeps the test's body from running.
    void SetUp() override
    {
        Window = std::make_unique<TForm>();
        Window->SetClientSize(400, 300);
        Panel = std::make_unique<TPaintBox>(Window.get());
        Panel->SetBounds(0, 0, 400, 300);
        Window->Show();
        plat::WidgetOf(*Window)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(plat::WidgetOf(*Window)));
    }
    void TearDown() override
    {
        // The controls go before the panel that holds them, and the panel before its window.
        // Messages left over are taken out so that the next test starts with none.
        Controls.clear();
        Panel.reset();
        Window.reset();
        TakeMessages();
    }
    template <class C>
    C& Make(int left, int top, int width, int height, TWinControl* parent = nullptr)
    {
        // The control belongs to Controls, and the reference returned stays good while the list
        // grows, because just the pointer moves. It ends when the entry is erased or the list is
        // cleared at TearDown.
        auto control = std::make_unique<C>(parent ? parent : Panel.get());
        control->SetBounds(left, top, width, height);
        C& c = *control;
        Controls.push_back(std::move(control));
        return c;
    }
    // Records the control's events as "name event" lines.
    void Watch(TWinControl& c, const std::string& name)
    {
        // These assignments replace the handlers the control had, and a test that sets its own
        // later drops the logging for that event. The key handler logs the key's code and leaves
        // it unchanged, so the key still reaches the control.
        c.OnClick = [this, name](TObject*) { Log.push_back(name + " click"); };
        c.OnEnter = [this, name](TObject*) { Log.push_back(name + " enter"); };
        c.OnExit = [this, name](TObject*) { Log.push_back(name + " exit"); };
        c.OnKeyDown = [this, name](TObject*, unsigned short& key, TShiftState) {
            Log.push_back(name + " key " + std::to_string(key));
        };
    }
    // Reading the log also empties it, so a call whose result is ignored marks the point from
    // which events count.
    std::vector<std::string> TakeLog() { return std::exchange(Log, {}); }

    std::unique_ptr<TForm> Window;
    std::unique_ptr<TPaintBox> Panel;
    std::vector<std::unique_ptr<TWinControl>> Controls;
    std::vector<std::string> Log;
};

// The toolkit widget that has the keyboard focus now.
QWidget* FocusWidget() { return QApplication::focusWidget(); }

// Where pages put their controls before they are placed: out of view.
constexpr int UnplacedTopForTest = -400;

using Lines = std::vector<std::string>;

}   // namespace

TEST_F(StdCtrls, TypingReachesTheEditAndEnterIsKeyThirteen)
{
    auto& edit = Make<TEdit>(10, 10, 120, 20);
    Watch(edit, "edit");
    edit.SetFocus();
    // Drops the "enter" that SetFocus has just logged.
    TakeLog();
    // The log holds key codes and not characters: a small "a" is logged as 65, the code of the A
    // key.
    QTest::keyClicks(FocusWidget(), "ab");
    QTest::keyClick(FocusWidget(), Qt::Key_Return);
    QTest::keyClicks(plat::WidgetOf(edit), "c");   // sent to the control itself
    EXPECT_EQ(edit.Text(), "abc");
    EXPECT_EQ(TakeLog(), (Lines{"edit key 65", "edit key 66", "edit key 13", "edit key 67"}));
    // A handler that clears the key keeps it from the edit.
    edit.OnKeyDown = [](TObject*, unsigned short& key, TShiftState) {
        // The code compared is that of the X key, so the small "x" typed below matches too. It is
        // dropped and "y" goes through, which turns "abc" into "abcy".
        if (key == 'X') key = 0;
    };
    QTest::keyClicks(FocusWidget(), "xy");
    EXPECT_EQ(edit.Text(), "abcy");
    EXPECT_EQ(edit.SelStart(), 4);
    // The start is set before the length, and setting the length must leave the start where it is.
    edit.SetSelStart(1);
    edit.SetSelLength(2);
    EXPECT_EQ(edit.SelStart(), 1);
    EXPECT_EQ(edit.SelLength(), 2);
}

TEST_F(StdCtrls, EditLimitsLengthAndMasksPasswords)
{
    auto& edit = Make<TEdit>(10, 10, 120, 20);
    edit.SetMaxLength(3);
    edit.SetFocus();
    QTest::keyClicks(FocusWidget(), "abcdef");
    EXPECT_EQ(edit.Text(), "abc");
    // A limit of zero means none. Typing goes on behind the "abc" that the old limit let in.
    edit.SetMaxLength(0);
    QTest::keyClicks(FocusWidget(), "defghijklmnop");
    EXPECT_EQ(edit.Text(), "abcdefghijklmnop");

    edit.SetPasswordChar('*');
    edit.SetText("pw");
    // The control's widget passes its focus to the toolkit's line edit inside it. The cast is
    // unchecked and holds because the control is a TEdit.
    auto* inner = static_cast<QLineEdit*>(plat::WidgetOf(edit)->focusProxy());
    // The mask changes what is displayed and not the text, so Text() still answers "pw".
    EXPECT_EQ(inner->displayText(), QString("**"));
    EXPECT_EQ(edit.Text(), "pw");
    edit.SetPasswordChar(0);
    EXPECT_EQ(inner->displayText(), QString("pw"));
}

TEST_F(StdCtrls, ButtonsClickByMouseSpaceAndEnter)
{
    auto& button = Make<TButton>(10, 10, 80, 24);
    button.SetCaption("Submit");
    EXPECT_EQ(button.Caption(), "Submit");
    EXPECT_EQ(button.Font().Name(), "MS Sans Serif");
    EXPECT_EQ(button.Font().Height(), -11);
    Watch(button, "button");
    MouseClickOn(button, 40, 12);
    EXPECT_TRUE(button.Focused());   // the click gave it the focus
    // Drops the events of the mouse click, so that the lines below come from the two keys alone.
    // For both, the key event comes before the click it causes.
    TakeLog();
    QTest::keyClick(FocusWidget(), Qt::Key_Space);
    QTest::keyClick(FocusWidget(), Qt::Key_Return);
    EXPECT_EQ(TakeLog(), (Lines{"button key 32", "button click", "button key 13", "button click"}));
}

TEST_F(StdCtrls, ChecksAndRadiosToggleOnClicksOnly)
{
    auto& box = Make<TCheckBox>(10, 10, 13, 13);
    auto& panel1 = Make<TPanel>(40, 10, 13, 14);
    auto& panel2 = Make<TPanel>(60, 10, 13, 14);
    panel1.BevelOuter = TPanelBevel::bvNone;
    // The panel must stop taking its parent's colour for its own red to show, and it has no bevel,
    // so the red reaches its outermost pixels.
    panel1.ParentColor = false;
    panel1.SetColor(clRed);
    auto& radio1 = Make<TRadioButton>(0, 0, 13, 14, &panel1);
    auto& radio2 = Make<TRadioButton>(0, 0, 13, 14, &panel2);
    Watch(box, "box");
    Watch(radio1, "radio1");
    Watch(radio2, "radio2");

    box.SetChecked(true);
    radio1.SetChecked(true);
    EXPECT_TRUE(box.Checked());
    EXPECT_TRUE(radio1.Checked());
    EXPECT_EQ(TakeLog(), Lines{});   // set by code: no click

    // The point (1, 12) is in the lowest row of the 13 x 13 control, away from its middle.
    MouseClickOn(box, 1, 12);   // anywhere in the box
    EXPECT_FALSE(box.Checked());
    MouseClickOn(radio2, 6, 7);
    EXPECT_TRUE(radio2.Checked());
    EXPECT_TRUE(radio1.Checked());   // each in its own panel: no grouping
    MouseClickOn(radio2, 6, 7);
    EXPECT_TRUE(radio2.Checked());   // a click never unchecks a radio button
    // The clicks also move the focus, so the log holds enter and exit lines too. These are left
    // out before comparing.
    Lines clicks;
    for (const std::string& line : TakeLog())
        if (line.ends_with("click")) clicks.push_back(line);
    EXPECT_EQ(clicks, (Lines{"box click", "radio2 click", "radio2 click"}));

    // The panel shows its own colour around the button.
    TBitmap shot;
    CaptureControl(panel1, shot);
    // The panel is 13 x 14, so (12, 13) is its bottom right corner, which the round button leaves
    // uncovered.
    EXPECT_EQ(shot.Pixel(12, 13), clRed);
}

// Edit boxes and memos wear the system's sunken edge: shadow and dark
// shadow above and left, highlight and light below and right, two pixels in
// all, so that the frame shows whatever the page behind it.
TEST_F(StdCtrls, EditBoxesAndMemosHaveTheSunkenEdge)
{
    auto& edit = Make<TEdit>(10, 10, 120, 20);
    auto& memo = Make<TMemo>(10, 40, 150, 60);
    edit.SetText("text");
    memo.SetLines({"one", "two"});
    // Lets pending layout and painting happen before the controls are captured.
    QApplication::processEvents();
    for (TControl* control : std::vector<TControl*>{&edit, &memo}) {
        TBitmap shot;
        CaptureControl(*control, shot);
        // The edges are sampled away from the corners, where a dark side meets a light one and
        // either colour could stand.
        int right = shot.Width() - 1;
        int bottom = shot.Height() - 1;
        int midX = shot.Width() / 2;
        int midY = shot.Height() / 2;
        EXPECT_EQ(shot.Pixel(midX, 0), ColorToRGB(clBtnShadow));
        EXPECT_EQ(shot.Pixel(0, midY), ColorToRGB(clBtnShadow));
        EXPECT_EQ(shot.Pixel(midX, 1), ColorToRGB(cl3DDkShadow));
        EXPECT_EQ(shot.Pixel(1, midY), ColorToRGB(cl3DDkShadow));
        EXPECT_EQ(shot.Pixel(midX, bottom), ColorToRGB(clBtnHighlight));
        EXPECT_EQ(shot.Pixel(right, midY), ColorToRGB(clBtnHighlight));
        EXPECT_EQ(shot.Pixel(midX, bottom - 1), ColorToRGB(cl3DLight));
        EXPECT_EQ(shot.Pixel(right - 1, 3), ColorToRGB(cl3DLight));
        // Each edge has a dark and a light side, distinct from white and from black.
        for (TColor c : {ColorToRGB(clBtnShadow), ColorToRGB(cl3DLight)}) {
            EXPECT_NE(c, clWhite);
            EXPECT_NE(c, clBlack);
        }
    }
    // The memo's text stands inside the edge.
    auto* inner = static_cast<QAbstractScrollArea*>(plat::WidgetOf(memo)->focusProxy());
    // The edge is two pixels wide on each side, so the area that shows the text has to begin at
    // (2, 2).
    EXPECT_EQ(inner->viewport()->geometry().topLeft(), QPoint(2, 2));
}

TEST_F(StdCtrls, ListBoxesSelectByClicksAndSizeByTheirFont)
{
    auto& list = Make<TListBox>(10, 10, 100, 100);
    for (const char* item : {"one", "two", "three", "four", "five", "six"})
        list.AddItem(item);
    EXPECT_EQ(list.ItemHeight(), list.Font().TextMetric().tmHeight);
    // Room for three of the six rows. That leaves something to scroll, and makes 3 the highest top
    // index at which the rows still fill the box.
    list.SetClientHeight(3 * list.ItemHeight());
    EXPECT_EQ(list.ClientHeight(), 3 * list.ItemHeight());
    QApplication::processEvents();
    auto* inner = static_cast<QAbstractScrollArea*>(plat::WidgetOf(list)->focusProxy());
    EXPECT_EQ(inner->viewport()->height(), list.ClientHeight());
    int row = list.ItemHeight();

    // Single choice: a click makes the item current and the only one selected.
    MouseClickOn(list, 20, row + row / 2);
    // The click was at one and a half rows down, the middle of the second row, so the index is 1.
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_TRUE(list.Selected(1));
    list.SetItemIndex(2);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_FALSE(list.Selected(1));

    list.SetMultiSelect(true);
    // Clears what single choice had selected, so that the clicks below start from an empty
    // selection.
    list.SetSelected(2, false);
    MouseClickOn(list, 20, row / 2);
    // The plain click selected the first row alone. This one, with Control, adds the third without
    // dropping the first, and the item index follows the row clicked last.
    QTest::mouseClick(plat::WidgetOf(list), Qt::LeftButton, Qt::ControlModifier, QPoint(20, 2 * row + row / 2));
    std::vector<bool> selected;
    for (int i = 0; i < list.Count(); ++i)
        selected.push_back(list.Selected(i));
    EXPECT_EQ(selected, (std::vector<bool>{true, false, true, false, false, false}));
    EXPECT_EQ(list.ItemIndex(), 2);

    list.SetTopIndex(3);
    EXPECT_EQ(list.TopIndex(), 3);
    list.SetTopIndex(0);
    EXPECT_EQ(list.TopIndex(), 0);

    // Lines put in through Items reach the widget when told.
    list.Items().Clear();
    // Items() is the list of strings itself, and adding to it doesn't tell the widget.
    // ItemsChanged() must follow before a click can find the new row.
    list.Items().Add("alpha");
    list.ItemsChanged();
    EXPECT_EQ(list.Count(), 1);
    MouseClickOn(list, 20, row / 2);
    EXPECT_TRUE(list.Selected(0));
}

// Every hundredth of n items left out: n / 100 runs of selected items.
std::vector<bool> MostlySelected(int n)
{
    // The count of n / 100 runs holds when n is a multiple of 100. For 2000, items 0, 100, 200 and
    // so on are left out, which leaves 20 runs of 99.
    std::vector<bool> selected(std::size_t(n), true);
    for (int i = 0; i < n; i += 100)
        selected[std::size_t(i)] = false;
    return selected;
}

std::vector<bool> SelectedItems(const TListBox& list)
{
    // Asks the control item by item, so the same check serves whether its widget answers or the
    // state kept before there is one.
    std::vector<bool> selected;
    for (int i = 0; i < list.Count(); ++i)
        selected.push_back(list.Selected(i));
    return selected;
}

// Selected items one by one cost the toolkit a little more for each: a
// selection of many items is set in one change, as one range a run, both
// on a list shown at once and on one whose widget is made later; and what
// the user changes afterwards is what the list answers.
TEST_F(StdCtrls, ListBoxesTakeASelectionOfManyItemsInOneChange)
{
    constexpr int Items = 2000;
    const std::vector<bool> wanted = MostlySelected(Items);
    auto& shown = Make<TListBox>(10, 10, 100, 100);
    auto& later = Make<TListBox>(10, UnplacedTopForTest, 100, 100);
    for (TListBox* list : {&shown, &later}) {
        list->SetMultiSelect(true);
        for (int i = 0; i < Items; ++i)
            list->AddItem("item " + std::to_string(i));
    }
    // The second list is out of view and has no widget yet, so the one found here belongs to the
    // first.
    auto* widget = plat::WidgetOf(*Panel)->findChild<QListWidget*>();
    ASSERT_NE(widget, nullptr);
    int changes = 0;
    // Connected after the lists are filled, so that the changes counted are those made by setting
    // the selection.
    QObject::connect(widget->selectionModel(), &QItemSelectionModel::selectionChanged, [&] { ++changes; });
    shown.SetSelection(wanted);
    later.SetSelection(wanted);
    EXPECT_EQ(changes, 1);
    // The size of the toolkit's selection is its number of ranges and not of items: 20 here, one
    // for each run.
    EXPECT_EQ(widget->selectionModel()->selection().size(), Items / 100);
    EXPECT_EQ(SelectedItems(shown), wanted);
    EXPECT_EQ(SelectedItems(later), wanted);

    // Two things are checked after this move: the widget made now gets the selection as ranges as
    // well, and the control still gives the same answer.
    later.SetBounds(10, 120, 100, 100);   // in view: its widget is made now
    auto lists = plat::WidgetOf(*Panel)->findChildren<QListWidget*>();
    ASSERT_EQ(lists.size(), 2);
    for (QListWidget* list : lists)
        EXPECT_EQ(list->selectionModel()->selection().size(), Items / 100);
    EXPECT_EQ(SelectedItems(later), wanted);

    // Item 0 was one of those left out, so a click with Control switches it on and must leave the
    // rest of the selection alone.
    std::vector<bool> clicked = wanted;
    clicked[0] = true;   // the first row, clicked with Control
    QTest::mouseClick(plat::WidgetOf(shown), Qt::LeftButton, Qt::ControlModifier, QPoint(20, shown.ItemHeight() / 2));
    EXPECT_EQ(SelectedItems(shown), clicked);
    shown.SetSelected(1, false);
    clicked[1] = false;
    EXPECT_EQ(SelectedItems(shown), clicked);
    shown.AddItem("new");
    // An item added at the end starts unselected and leaves the selection before it unchanged.
    clicked.push_back(false);
    EXPECT_EQ(SelectedItems(shown), clicked);
    // The vector given may be shorter than the list: items it has no entry for become unselected,
    // so an empty one clears everything.
    shown.SetSelection({});
    EXPECT_EQ(SelectedItems(shown), std::vector<bool>(clicked.size(), false));
}

TEST_F(StdCtrls, ComboBoxesChooseOneItemAndTakeTheirFontsHeight)
{
    auto& combo = Make<TComboBox>(10, 10, 100, 50);
    // The height of 50 asked for is not used: a combo box is as tall as its font's line plus 8
    // pixels. It follows the font again when that changes, as checked further down.
    EXPECT_EQ(combo.Height(), combo.Font().TextMetric().tmHeight + 8);
    for (const char* item : {"red", "green", "blue"})
        combo.AddItem(item);
    combo.SetItemIndex(2);
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(combo.Item(1), "green");
    // The wheel changes the choice only when the list has the focus; else
    // it goes on to the page behind.
    int pageWheel = 0;
    Panel->OnMouseWheel = [&](TObject*, TShiftState, int, int, int, bool& handled) {
        ++pageWheel;
        handled = true;
    };
    // The wheel event is sent to the inner combo box, where a real one would arrive, and not to
    // the widget around it.
    QWidget* inner = plat::WidgetOf(combo)->focusProxy();
    auto wheel = [inner](int delta) {
        // A delta of 120 is one notch of the wheel. A positive one turns up, towards the first
        // item, so it takes the choice from 2 to 1.
        QWheelEvent e(QPointF(10, 10), inner->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(inner, &e);
    };
    wheel(-120);
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(pageWheel, 1);
    combo.SetFocus();
    wheel(120);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(pageWheel, 1);
    // With three items, 7 is out of range, and the result is no choice, -1, rather than the last
    // item.
    combo.SetItemIndex(7);
    EXPECT_EQ(combo.ItemIndex(), -1);
    combo.SetClientWidth(90);
    EXPECT_EQ(combo.ClientWidth(), 90);
    combo.Font().SetHeight(-20);
    EXPECT_EQ(combo.Height(), combo.Font().TextMetric().tmHeight + 8);
    combo.Clear();
    EXPECT_EQ(combo.Count(), 0);
}

TEST_F(StdCtrls, MemoLinesRoundTripAndSelectionCountsLineBreaksAsTwo)
{
    auto& memo = Make<TMemo>(10, 10, 200, 100);
    Watch(memo, "memo");
    memo.SetLines({"first", "", "third"});
    EXPECT_EQ(memo.Lines(), (Lines{"first", "", "third"}));
    EXPECT_EQ(memo.Text(), "first\r\n\r\nthird");
    // "first" has 5 characters and each of the two line breaks counts 2, so 9 is where "third"
    // begins. A length of 2 then takes in "th".
    memo.SetSelStart(9);   // after "first", two line breaks, "t"
    memo.SetSelLength(2);
    EXPECT_EQ(memo.SelStart(), 9);
    EXPECT_EQ(memo.SelLength(), 2);

    memo.SetFocus();
    TakeLog();
    // Sending End with Control also presses the Control key itself, which is why the log below
    // begins with 17 before the 35 of End.
    QTest::keyClick(FocusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(FocusWidget(), Qt::Key_Return);
    QTest::keyClicks(FocusWidget(), "x");
    EXPECT_EQ(memo.Lines(), (Lines{"first", "", "third", "x"}));
    EXPECT_EQ(TakeLog(), (Lines{"memo key 17", "memo key 35", "memo key 13", "memo key 88"}));
    QTest::keyClick(FocusWidget(), Qt::Key_Return);
    EXPECT_EQ(memo.Lines().size(), 4u);   // an empty last line is no line

    int plain = memo.ClientWidth();
    // The vertical bar takes its width from the client area. Client sizes set afterwards leave out
    // the bars and the edge, so the inner viewport must come out at exactly 150 x 60.
    memo.SetScrollBars(TMemo::TScrollBars::ssBoth);
    EXPECT_LT(memo.ClientWidth(), plain);
    memo.SetClientWidth(150);
    memo.SetClientHeight(60);
    EXPECT_EQ(memo.ClientWidth(), 150);
    EXPECT_EQ(memo.ClientHeight(), 60);
    QApplication::processEvents();
    auto* inner = static_cast<QAbstractScrollArea*>(plat::WidgetOf(memo)->focusProxy());
    EXPECT_EQ(inner->viewport()->size(), QSize(150, 60));

    // A long line runs on past the edge, or is wrapped to the width.
    memo.SetLines({std::string(200, 'w')});
    // Unwrapped, the 200 letters are wider than the viewport, so there must be something to scroll
    // sideways. Wrapped, that range falls to nothing while the text remains one line.
    memo.SetWordWrap(false);
    QApplication::processEvents();
    EXPECT_GT(inner->horizontalScrollBar()->maximum(), 0);
    memo.SetWordWrap(true);
    QApplication::processEvents();
    EXPECT_EQ(inner->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(memo.Lines().size(), 1u);   // lines are the text's, not the screen's
}

TEST_F(StdCtrls, MovingAControlLeavesItsWidgetAlone)
{
    // Counts requests for a new layout as well as changes of size. The filter returns false, so
    // the events it sees still reach the widget.
    struct ResizeCounter : QObject {
        int Resizes = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) ++Resizes;
            return false;
        }
    } counter;
    auto& list = Make<TListBox>(10, 10, 100, 60);
    for (int i = 0; i < 100; ++i)
        list.AddItem("item " + std::to_string(i));
    // What the filling asked for comes in more than one round.
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    QWidget* inner = plat::WidgetOf(list)->focusProxy();
    // Installed after the events of filling the list have run out, so that the count holds nothing
    // but what the moves cause.
    inner->installEventFilter(&counter);
    for (int y = 0; y < 200; ++y)
        list.SetBounds(-4000 + y, y - 100, 100, 60);
    QApplication::processEvents();
    // The 200 moves change the position and keep the size at 100 x 60, so the inner widget must
    // get no resize and no layout request.
    EXPECT_EQ(counter.Resizes, 0);
    // The counter is local to this test, while the widget lives on until TearDown.
    inner->removeEventFilter(&counter);
}

TEST_F(StdCtrls, FocusMovesRaiseEnterAndExitAndTabReachesParkedControls)
{
    auto& first = Make<TEdit>(10, 10, 120, 20);
    auto& parked = Make<TEdit>(-4000, 40, 120, 20);   // out of sight, still reachable
    auto& hidden = Make<TEdit>(10, -400, 120, 20);
    auto& last = Make<TButton>(10, 70, 80, 24);
    // A control that is merely out of sight stays in the Tab order, while one made invisible
    // leaves it.
    hidden.SetVisible(false);
    Watch(first, "first");
    Watch(parked, "parked");
    Watch(last, "last");

    first.SetFocus();
    EXPECT_EQ(FocusedControl(), &first);
    EXPECT_TRUE(first.Focused());
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(), &parked);
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);   // over the hidden one
    EXPECT_EQ(FocusedControl(), &last);
    // The focus is set through the base class here, which must work just as it does through TEdit.
    TWinControl& asWindowed = parked;
    asWindowed.SetFocus();
    EXPECT_TRUE(asWindowed.Focused());
    // The panel can hold the focus itself. It isn't watched, so the log ends with the exit of the
    // parked edit.
    Panel->SetFocus();
    EXPECT_EQ(FocusedControl(), Panel.get());
    EXPECT_EQ(TakeLog(), (Lines{"first enter", "first exit", "parked enter", "parked exit", "last enter", "last exit",
                                "parked enter", "parked exit"}));
}

TEST_F(StdCtrls, TextCrossesInTheFontsCodePage)
{
    // The same text twice: as bytes in the charset's code page, and as the UTF-16 the toolkit
    // should hold.
    struct Case {
        TFontCharset charset;
        const char* bytes;
        const char16_t* unicode;
    };
    const Case cases[] = {
        {DEFAULT_CHARSET, "caf\xE9 \x80", u"café €"},
        {ANSI_CHARSET, "\x93q\x94", u"\u201Cq\u201D"},
        {RUSSIAN_CHARSET, "\xC0\xFF", u"\u0410\u044F"},
        {GREEK_CHARSET, "\xE1", u"\u03B1"},
    };
    auto& edit = Make<TEdit>(10, 10, 120, 20);
    auto* inner = static_cast<QLineEdit*>(plat::WidgetOf(edit)->focusProxy());
    for (const Case& c : cases) {
        // The charset is set before the text, because it decides how the bytes are read: 0xE1 is a
        // Greek alpha here but would be an accented Latin "a" in the Western code page.
        edit.Font().SetCharSet(c.charset);
        edit.SetText(c.bytes);
        EXPECT_EQ(inner->text(), QString::fromUtf16(c.unicode)) << c.bytes;
        // The way back uses the same code page, so the program gets exactly the bytes it put in.
        EXPECT_EQ(edit.Text(), c.bytes);
    }
    // Typed characters come back as bytes of the code page; others as '?'.
    edit.Font().SetCharSet(DEFAULT_CHARSET);
    edit.SetText("");
    edit.SetFocus();
    for (QChar ch : QString::fromUtf16(u"é€\u0410")) {
        // A key event with no key code and just a text, which types characters whatever the
        // keyboard layout has.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(FocusWidget(), &press);
    }
    // The first two characters exist in the default code page as 0xE9 and 0x80. The Cyrillic
    // letter doesn't, so it comes back as a question mark.
    EXPECT_EQ(edit.Text(), "\xE9\x80?");

    auto& list = Make<TListBox>(10, 40, 100, 60);
    list.AddItem("\xE9");
    EXPECT_EQ(list.Item(0), "\xE9");
    auto& memo = Make<TMemo>(10, 110, 100, 60);
    memo.SetLines({"\x80"});
    EXPECT_EQ(memo.Lines(), Lines{"\x80"});
}

TEST_F(StdCtrls, AControlMayBeFreedByItsOwnEvents)
{
    auto& button = Make<TButton>(10, 10, 80, 24);
    auto& edit = Make<TEdit>(10, 40, 80, 20);
    auto& next = Make<TEdit>(10, 70, 80, 20);
    Watch(next, "next");
    auto drop = [this](TWinControl* target) {
        // Erasing the entry destroys the control while its own handler is still running, so the
        // handlers do nothing more once this returns.
        std::erase_if(Controls, [&](const auto& c) { return c.get() == target; });
    };
    button.OnClick = [&, target = &button](TObject*) { drop(target); };
    edit.OnKeyDown = [&, target = &edit](TObject*, unsigned short& key, TShiftState) {
        // Just the Enter key frees the edit, and its own key event is still being handled when it
        // goes.
        if (key == VK_RETURN) drop(target);
    };
    MouseClickOn(button, 40, 12);
    ASSERT_EQ(Controls.size(), 2u);
    edit.SetFocus();
    QTest::keyClick(FocusWidget(), Qt::Key_Return);
    ASSERT_EQ(Controls.size(), 1u);
    // The focus went with the edit, not on to the next control.
    EXPECT_EQ(FocusedControl(), nullptr);
    QApplication::processEvents();
    // processEvents() leaves deferred deletions alone, so they are sent here by hand. Widgets put
    // off for deletion then go while the log and the messages can still show whether that raised
    // anything.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The control after the edit must not have been entered, not even for a moment while the focus
    // was given up.
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

TEST_F(StdCtrls, ControlsOutOfViewKeepTheirStateWithoutWidgetsAndHandItOverWhenShown)
{
    // Counts the toolkit widgets inside the panel by kind. Buttons, check boxes and radio buttons
    // all fall under QAbstractButton, and a TPanel isn't counted, so the nine controls below come
    // to eight.
    auto widgets = [this] {
        QWidget* panel = plat::WidgetOf(*Panel);
        return panel->findChildren<QLineEdit*>().size() + panel->findChildren<QPlainTextEdit*>().size() +
               panel->findChildren<QListWidget*>().size() + panel->findChildren<QComboBox*>().size() +
               panel->findChildren<QAbstractButton*>().size();
    };
    auto& edit = Make<TEdit>(10, UnplacedTopForTest, 120, 20);
    auto& memo = Make<TMemo>(-4000, 10, 150, 60);
    auto& list = Make<TListBox>(10, UnplacedTopForTest, 100, 30);
    auto& multi = Make<TListBox>(10, UnplacedTopForTest, 100, 60);
    auto& combo = Make<TComboBox>(-4000, 10, 100, 20);
    auto& box = Make<TCheckBox>(10, UnplacedTopForTest, 13, 13);
    auto& button = Make<TButton>(-4000, 10, 80, 24);
    auto& panel = Make<TPanel>(10, UnplacedTopForTest, 13, 14);
    // The radio button's own position is in view, but its panel is not, so it must have no widget
    // either.
    auto& radio = Make<TRadioButton>(0, 0, 13, 14, &panel);
    // The limit is set before a longer text on purpose: SetText must keep all six characters.
    edit.SetMaxLength(4);
    edit.SetText("abcdef");
    edit.SetPasswordChar('*');
    memo.SetLines({"one", "two\rthree", ""});
    memo.SetScrollBars(TMemo::TScrollBars::ssBoth);
    // "one" and its line break take up 5, so the selection starts at the second line, and a length
    // of 3 covers "two".
    memo.SetSelStart(5);
    memo.SetSelLength(3);
    for (const char* item : {"a", "b", "c", "d"}) {
        list.AddItem(item);
        multi.AddItem(item);
        combo.AddItem(item);
    }
    // Must come before the selections below, since a list of single choice keeps one item at most.
    multi.SetMultiSelect(true);
    list.SetSelected(2, true);
    multi.SetSelected(1, true);
    multi.SetSelected(3, true);
    multi.SetItemIndex(3);
    list.SetTopIndex(1);
    EXPECT_EQ(combo.ItemIndex(), 0) << "the first item of a drop-down list is chosen";
    combo.SetItemIndex(2);
    box.SetChecked(true);
    radio.SetChecked(true);
    button.SetCaption("Go");
    // Gives any widget whose making was put off its chance to appear before they are counted.
    Application().ProcessMessages();
    ASSERT_EQ(widgets(), 0) << "no widgets for controls out of view";

    // What the controls answer at one moment, taken once without widgets and once with them, so
    // that the two can be compared.
    struct Seen {
        std::string Text, Caption;
        Lines MemoLines;
        int ListIndex, MultiIndex, ComboIndex;
        std::vector<bool> Multi;
        bool Box, Radio;
        std::string Item;
    };
    auto seen = [&] {
        std::vector<bool> selected;
        for (int i = 0; i < multi.Count(); ++i)
            selected.push_back(multi.Selected(i));
        return Seen{edit.Text(),       button.Caption(), memo.Lines(),  list.ItemIndex(), multi.ItemIndex(),
                    combo.ItemIndex(), selected,         box.Checked(), radio.Checked(),  combo.Item(3)};
    };
    Seen before = seen();
    EXPECT_EQ(before.Text, "abcdef");   // the limit holds for typing only
    // The return inside the second string splits it into two lines, and the empty last string adds
    // none.
    EXPECT_EQ(before.MemoLines, (Lines{"one", "two", "three"}));
    EXPECT_EQ(before.ListIndex, 2);
    EXPECT_TRUE(list.Selected(2));
    EXPECT_EQ(before.Multi, (std::vector<bool>{false, true, false, true}));
    // Worked out while there is no widget to ask, these sizes must agree with what the real ones
    // give later.
    int memoClient = memo.ClientWidth(), listClient = list.ClientHeight();

    // Shown at last: the widgets take the state over and answer from then on.
    for (TControl* c : std::vector<TControl*>{&edit, &memo, &list, &multi, &combo, &box, &button, &panel})
        c->SetBounds(10, 10, c->Width(), c->Height());
    ASSERT_EQ(widgets(), 8);
    Seen after = seen();
    EXPECT_EQ(after.Text, before.Text);
    EXPECT_EQ(after.Caption, "Go");
    EXPECT_EQ(after.MemoLines, before.MemoLines);
    EXPECT_EQ(after.ListIndex, 2);
    EXPECT_EQ(after.MultiIndex, 3);
    EXPECT_EQ(after.ComboIndex, 2);
    EXPECT_EQ(after.Multi, before.Multi);
    EXPECT_TRUE(after.Box);
    EXPECT_TRUE(after.Radio);
    EXPECT_EQ(after.Item, "d");
    EXPECT_EQ(memo.SelStart(), 5);
    EXPECT_EQ(memo.SelLength(), 3);
    EXPECT_EQ(list.TopIndex(), 1);
    EXPECT_EQ(memo.ClientWidth(), memoClient);
    EXPECT_EQ(list.ClientHeight(), listClient);
    auto* inner = static_cast<QLineEdit*>(plat::WidgetOf(edit)->focusProxy());
    // The mask was set while there was no widget. It must be handed over with all six characters,
    // although the limit is 4.
    EXPECT_EQ(inner->displayText(), QString("******"));
    EXPECT_EQ(inner->text(), QString("abcdef"));
    edit.SetText("xyzzy");
    EXPECT_EQ(inner->text(), QString("xyzzy")) << "a text set by the program stays whole";
    // Two characters leave room for two more under the limit of 4, so of the four typed, two get
    // in.
    edit.SetText("xy");
    edit.SetFocus();
    QTest::keyClicks(FocusWidget(), "zzzz");
    EXPECT_EQ(inner->text(), QString("xyzz")) << "the limit went with the text";
}

TEST_F(StdCtrls, MemoLinesAnswerAsTheWidgetWouldBeforeItIsMade)
{
    const std::vector<Lines> cases = {
        {}, {""}, {"", ""}, {"a", ""}, {"a\r\nb"}, {"a\rb", "c\n"}, {"\x85\x0B\x0C", "\t"}, {"end", "", ""},
    };
    for (const Lines& lines : cases) {
        // Both memos get the same lines, one out of view and so without a widget, the other in
        // view. The cases have line breaks inside a line and empty lines at the end, where the two
        // could come to count differently.
        auto& lazy = Make<TMemo>(-4000, 0, 100, 40);
        auto& made = Make<TMemo>(10, 10, 100, 40);
        lazy.SetLines(lines);
        made.SetLines(lines);
        EXPECT_EQ(lazy.Lines(), made.Lines()) << testing::PrintToString(lines);
        EXPECT_EQ(lazy.Text(), made.Text()) << testing::PrintToString(lines);
    }
}

TEST_F(StdCtrls, TabGoesInTheOrderTheControlsWereMadeAndReachesParkedOnes)
{
    // Widgets made out of order (the third control was seen first) and two
    // controls parked out of sight that were never shown.
    auto& first = Make<TEdit>(10, UnplacedTopForTest, 80, 20);
    auto& parked = Make<TEdit>(-4000, 40, 80, 20);
    auto& third = Make<TCheckBox>(10, 70, 13, 13);
    auto& panel = Make<TPanel>(-4000, 100, 13, 14);
    auto& radio = Make<TRadioButton>(0, 0, 13, 14, &panel);
    auto& last = Make<TButton>(-4000, 130, 80, 24);
    // Brings the first control into view after the third, so the order in which widgets are made
    // differs from the order of the controls. Tab must follow the controls.
    first.SetBounds(10, 10, 80, 20);
    Watch(first, "first");
    Watch(parked, "parked");
    Watch(third, "third");
    Watch(radio, "radio");
    Watch(last, "last");
    // Four Tabs from here go over the parked edit, the check box and the radio button to the last
    // button.
    first.SetFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(FocusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(), &last);
    EXPECT_EQ(last.Left(), -4000) << "reached where it was parked";
    EXPECT_TRUE(plat::WidgetOf(radio)->isVisible()) << "shown with its panel to take the focus";
    // Going back can arrive as Tab with Shift or as a key of its own. Each must take one step:
    // from the last button to the radio button, then to the check box.
    QTest::keyClick(FocusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(FocusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(FocusedControl(), &third);
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);   // past the last: round to the first
    EXPECT_EQ(FocusedControl(), &first);
    Lines enters;
    for (const std::string& line : TakeLog())
        if (line.ends_with("enter")) enters.push_back(line);
    EXPECT_EQ(enters, (Lines{"first enter", "parked enter", "third enter", "radio enter", "last enter", "radio enter",
                             "third enter", "radio enter", "last enter", "first enter"}));
    // A parked edit reached by Tab selects its text, as one reached by Tab does.
    parked.SetText("text");
    first.SetFocus();
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);
    // All four characters of "text" are selected, although the focus came to an edit that is out
    // of sight.
    EXPECT_EQ(parked.SelLength(), 4);
}

TEST_F(StdCtrls, AHiddenControlComesBackAsItWasAndTabLeavesTheHolderAfterTheLast)
{
    auto& edit = Make<TEdit>(10, 10, 120, 20);
    auto& memo = Make<TMemo>(10, 40, 150, 60);
    // Outside the panel: another holder's control.
    auto outside = std::make_unique<TEdit>(Window.get());
    outside->SetBounds(10, 250, 80, 20);
    edit.SetFocus();
    QTest::keyClicks(FocusWidget(), "typed");
    memo.SetLines({"a", "b"});
    // Noted while the edit is visible, since a hidden control must still give the same place on
    // the screen.
    TPoint screen = edit.ClientToScreen({1, 2});
    edit.SetVisible(false);
    memo.SetVisible(false);
    EXPECT_FALSE(plat::WidgetOf(edit)->isVisible());
    EXPECT_FALSE(edit.Showing());
    EXPECT_EQ(edit.ClientToScreen({1, 2}), screen);
    memo.SetBounds(10, 45, 150, 60);   // moved while hidden
    edit.SetVisible(true);
    memo.SetVisible(true);
    EXPECT_TRUE(plat::WidgetOf(edit)->isVisible());
    EXPECT_TRUE(plat::WidgetOf(memo)->isVisible());
    // Hiding must not leave the memo's widget without its place in the panel: shown again, it has
    // the same parent, and the position set meanwhile.
    EXPECT_EQ(plat::WidgetOf(memo)->parentWidget(), plat::WidgetOf(*Panel));
    EXPECT_EQ(memo.Top(), 45);
    EXPECT_EQ(edit.Text(), "typed");
    EXPECT_EQ(memo.Lines(), (Lines{"a", "b"}));

    // The memo is the panel's last control, so Tab must leave the panel for the edit outside, and
    // from there come round to the panel's first.
    memo.SetFocus();
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(), outside.get()) << "past the panel's last control";
    QTest::keyClick(FocusWidget(), Qt::Key_Tab);
    EXPECT_EQ(FocusedControl(), &edit) << "round to the panel's first";
    // Freed while the window that holds it still exists.
    outside.reset();
}
