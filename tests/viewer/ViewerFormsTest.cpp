// Forms in pages through their real widgets: typing, clicking, Enter, reset,
// submission through OnFormSubmit after the click, OnObjectClick, and where
// the widgets stand on the page while it scrolls.
#include "ViewerOnAForm.h"

#include "platform/StdCtrls.h"
#include "platform/Widget.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What a handler of OnFormSubmit was given.
struct TSubmission {
    std::string Action, Target, EncType, Method;
    // One "name=value" line for each value sent, in the order the form gave them; a list box or
    // text area can add several lines under one name.
    std::vector<std::string> Results;
};

// The toolkit widget that takes input inside a control (the deepest child
// at its centre).
QWidget* InnerWidget(const TControl& control)
{
    QWidget* outer = plat::WidgetOf(control);
    // childAt takes a point in the outer widget's own coordinates and returns null where no child
    // lies there, so a control without an inner widget falls back to the outer one.
    QWidget* inner = outer->childAt(outer->width() / 2, outer->height() / 2);
    return inner ? inner : outer;
}

void ClickOn(const TControl& control)
{
    QWidget* inner = InnerWidget(control);
    // The point is local to the inner widget, so its centre is worked out again from that widget's
    // size and not from the outer one's.
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(inner->width() / 2, inner->height() / 2));
}

class ViewerForms : public ViewerOnAForm {
protected:
    // The base set-up runs first because the handler is installed on the View it prepares.
    void SetUp() override
    {
        ViewerOnAForm::SetUp();
        View->SetOnFormSubmit([this](TObject*, const std::string& action, const std::string& target,
                                     const std::string& encType, const std::string& method,
                                     std::unique_ptr<TStringList> results) {
            // The strings are copied out here because the handler owns the result list, which is
            // destroyed when the handler returns.
            TSubmission s{action, target, encType, method, {}};
            for (int i = 0; i < results->Count(); ++i)
                s.Results.push_back((*results)[i]);
            Submissions.push_back(s);
        });
    }
    // The page shown, and the controls placed by its paint settled.
    void Load(const std::string& html)
    {
        ViewerOnAForm::Load(html);
        Application().ProcessMessages();
    }
    // Indexes count through the whole document in source order, across forms, and hidden and image
    // inputs take a place too. With an edit box, a hidden input and a button, the button is number
    // 2. An index past the end makes at() throw.
    TFormControlObj& Control(int index) { return *View->DocumentRoot->FormControls.at(std::size_t(index)); }
    template <class T>
    T& Platform(int index)
    {
        // The cast checks the widget class as well as fetching it, so a test that names TEdit also
        // proves that the page made an edit box there.
        T* control = dynamic_cast<T*>(Control(index).TheControl());
        EXPECT_NE(control, nullptr) << "control " << index;
        return *control;
    }
    void Type(TWinControl& control, const std::string& text)
    {
        // Focus is set and the messages run before the keys are sent, because the keys go to
        // whichever widget the application says has the focus, which may be one inside the
        // control.
        control.SetFocus();
        Application().ProcessMessages();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text.c_str()));
    }
    void PressEnter(TWinControl& control)
    {
        control.SetFocus();
        Application().ProcessMessages();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Lets the posted submission arrive.
    void Settle() { Application().ProcessMessages(); }

    // Load does not clear this list, so the counts in a test add up over all its clicks and pages.
    // The fixture is built anew for each test, so nothing carries over between tests.
    std::vector<TSubmission> Submissions;
};

}   // namespace

TEST_F(ViewerForms, TypedTextIsSubmittedByTheButtonAfterTheClick)
{
    Load("<FORM ACTION=\"mailto:band\" METHOD=postal TARGET=t ENCTYPE=e>"
         "<INPUT NAME=who VALUE=x><INPUT TYPE=hidden NAME=h VALUE=hv>"
         "<INPUT TYPE=submit NAME=go VALUE=Send></FORM>");
    auto& edit = Platform<TEdit>(0);
    // The initial VALUE is emptied first, so that "Ann" alone is expected and not a mixture with
    // "x".
    edit.SetText("");
    Type(edit, "Ann");
    EXPECT_EQ(edit.Text(), "Ann");
    ClickOn(Platform<TButton>(2));
    EXPECT_TRUE(Submissions.empty()) << "the submission is posted, not delivered inside the click";
    Settle();
    ASSERT_EQ(Submissions.size(), 1u);
    const TSubmission& s = Submissions[0];
    EXPECT_EQ(s.Action, "mailto:band");
    EXPECT_EQ(s.Target, "t");
    EXPECT_EQ(s.EncType, "e");
    EXPECT_EQ(s.Method, "post");   // cut to 4 characters, case kept
    // Hidden inputs are sent along with the visible ones, and the clicked button adds its own name
    // and caption in its place in the document.
    EXPECT_EQ(s.Results, (std::vector<std::string>{"who=Ann", "h=hv", "go=Send"}));
}

TEST_F(ViewerForms, EnterSubmitsOnlyAFormWithOneVisibleControl)
{
    Load("<FORM><INPUT NAME=q VALUE=one><INPUT TYPE=hidden NAME=h VALUE=2></FORM>"
         "<FORM METHOD=GET><INPUT NAME=a><INPUT TYPE=checkbox NAME=c></FORM>"
         "<FORM><TEXTAREA NAME=t>x</TEXTAREA></FORM>");
    // The hidden input does not count as a visible control, so the first form has just one and
    // Enter submits it.
    PressEnter(Platform<TEdit>(0));
    Settle();
    ASSERT_EQ(Submissions.size(), 1u);
    // This form gives no METHOD, so the value is the default, "Get", in that exact case.
    EXPECT_EQ(Submissions[0].Method, "Get");
    EXPECT_EQ(Submissions[0].Results, (std::vector<std::string>{"q=one", "h=2"}));
    PressEnter(Platform<TEdit>(2));   // a second visible control in its form
    PressEnter(Platform<TMemo>(4));   // a text area takes Enter as a line break
    Settle();
    // The count stays at one: the second form has an edit box and a checkbox, and the third has a
    // text area, so neither Enter added a submission.
    EXPECT_EQ(Submissions.size(), 1u);
}

TEST_F(ViewerForms, EveryControlClassSubmitsInDocumentOrder)
{
    Load("<FORM>"
         "<INPUT NAME=e VALUE=text>"
         "<INPUT TYPE=password NAME=p VALUE=secret>"
         "<INPUT TYPE=checkbox NAME=c1 CHECKED><INPUT TYPE=checkbox NAME=c2 VALUE=no>"
         "<INPUT TYPE=radio NAME=r VALUE=a><INPUT TYPE=radio NAME=R VALUE=b CHECKED>"
         "<SELECT NAME=combo><OPTION>First<OPTION VALUE=v2 SELECTED>Second</SELECT>"
         "<SELECT NAME=none><OPTION>Only</SELECT>"
         "<SELECT NAME=list MULTIPLE><OPTION SELECTED>L1<OPTION>L2<OPTION SELECTED VALUE=x3>L3</SELECT>"
         "<SELECT NAME=single SIZE=2><OPTION>S1<OPTION SELECTED>S2<OPTION>S3</SELECT>"
         "<TEXTAREA NAME=t>line one\nline two\n\nline four</TEXTAREA>"
         "<INPUT TYPE=hidden NAME=h VALUE=hidden>"
         "<INPUT TYPE=submit></FORM>");
    // The submit button is number 12: the edit box, the password, two checkboxes, two radios, four
    // selects, the text area and the hidden input take 0 to 11.
    ClickOn(Platform<TButton>(12));
    Settle();
    ASSERT_EQ(Submissions.size(), 1u);
    // A checked box without a VALUE sends "On", while the unchecked box and radio send nothing. An
    // option sends its VALUE if it has one, else its text, and a drop-down list with nothing
    // marked sends its first option. The text area gives one entry a line, the empty line
    // included, and the unnamed submit button gives none.
    EXPECT_EQ(Submissions[0].Results,
              (std::vector<std::string>{"e=text", "p=secret", "c1=On", "R=b", "combo=v2", "none=Only", "list=L1",
                                        "list=x3", "single=S2", "t=line one", "t=line two", "t=", "t=line four",
                                        "h=hidden"}));
}

TEST_F(ViewerForms, ResetRestoresEveryInitialState)
{
    Load("<FORM><INPUT NAME=e VALUE=start><INPUT TYPE=checkbox NAME=c CHECKED>"
         "<INPUT TYPE=radio NAME=r VALUE=1 CHECKED><INPUT TYPE=radio NAME=r VALUE=2>"
         "<SELECT NAME=s><OPTION>a<OPTION SELECTED>b<OPTION>c</SELECT>"
         "<SELECT NAME=m MULTIPLE><OPTION>x<OPTION SELECTED>y</SELECT>"
         "<TEXTAREA NAME=t>first</TEXTAREA><INPUT TYPE=reset VALUE=Again><INPUT TYPE=submit></FORM>");
    // From here each control is moved away from its initial state, so that a reset which missed
    // one kind of control would show in the results below.
    Platform<TEdit>(0).SetText("changed");
    ClickOn(Platform<TCheckBox>(1));
    ClickOn(Platform<TRadioButton>(3));
    EXPECT_FALSE(Platform<TRadioButton>(2).Checked()) << "a radio unchecks its group";
    Platform<TComboBox>(4).SetItemIndex(2);
    // In a multiple list this adds "x" to the selected "y"; the reset must therefore clear a row
    // as well as keep one.
    Platform<TListBox>(5).SetSelected(0, true);
    Platform<TMemo>(6).SetLines({"other", "lines"});
    // No messages are run between this click and the next one, so the reset must have taken effect
    // by the time the form is submitted.
    ClickOn(Platform<TButton>(7));
    EXPECT_EQ(Platform<TButton>(7).Caption(), "Again");
    ClickOn(Platform<TButton>(8));
    Settle();
    ASSERT_EQ(Submissions.size(), 1u);
    // Leftovers would be easy to see: "e=changed", no "c=On", "r=2", "s=c", an extra "m=x", or the
    // two lines of the text area.
    EXPECT_EQ(Submissions[0].Results, (std::vector<std::string>{"e=start", "c=On", "r=1", "s=b", "m=y", "t=first"}));
}

TEST_F(ViewerForms, RadioGroupsGoByNameWithoutRegardToCase)
{
    Load("<FORM><INPUT TYPE=radio NAME=Size VALUE=s CHECKED><INPUT TYPE=radio NAME=SIZE VALUE=l>"
         "<INPUT TYPE=radio VALUE=u1 CHECKED><INPUT TYPE=radio VALUE=u2>"
         "<INPUT TYPE=radio NAME=other VALUE=o CHECKED></FORM>"
         "<FORM><INPUT TYPE=radio NAME=size VALUE=elsewhere CHECKED></FORM>");
    // Radio 1 is named SIZE and radio 0 Size. They form one group, while radio 4 has another name
    // and radio 5, though named size, stands in the second form.
    ClickOn(Platform<TRadioButton>(1));
    EXPECT_FALSE(Platform<TRadioButton>(0).Checked());
    EXPECT_TRUE(Platform<TRadioButton>(1).Checked());
    EXPECT_TRUE(Platform<TRadioButton>(4).Checked()) << "another name";
    EXPECT_TRUE(Platform<TRadioButton>(5).Checked()) << "another form";
    ClickOn(Platform<TRadioButton>(1));
    EXPECT_TRUE(Platform<TRadioButton>(1).Checked()) << "clicking a checked radio keeps it checked";
    ClickOn(Platform<TRadioButton>(3));
    // Radios 2 and 3 have no name, so they are not treated as sharing an empty one: both end up
    // checked.
    EXPECT_TRUE(Platform<TRadioButton>(2).Checked()) << "unnamed radios never uncheck others";
    EXPECT_TRUE(Platform<TRadioButton>(3).Checked());
}

TEST_F(ViewerForms, SelectsPickTheirKindAndRows)
{
    Load("<FORM><SELECT><OPTION>a<OPTION>b</SELECT><SELECT SIZE=1><OPTION>a</SELECT>"
         "<SELECT SIZE=2><OPTION>a<OPTION>b<OPTION>c</SELECT>"
         "<SELECT MULTIPLE><OPTION>1<OPTION>2<OPTION>3</SELECT>"
         "<SELECT MULTIPLE>" +
         [] {
             std::string o;
             for (int i = 0; i < 12; ++i)
                 o += "<OPTION>o";
             return o;
         }() +
         "</SELECT>"
         "<SELECT NAME=empty MULTIPLE><OPTION>none chosen</SELECT><INPUT TYPE=submit></FORM>");
    // A select becomes a drop-down list when it takes a single choice and its SIZE is absent or 1;
    // SIZE=2 or MULTIPLE makes it a list box.
    EXPECT_NE(dynamic_cast<TComboFormControlObj*>(&Control(0)), nullptr);
    EXPECT_NE(dynamic_cast<TComboFormControlObj*>(&Control(1)), nullptr);
    // The cast to a reference throws if the control is not a list box, so each row count below
    // checks the kind as well.
    auto rows = [&](int i) { return dynamic_cast<TListBoxFormControlObj&>(Control(i)).VisibleRows; };
    EXPECT_EQ(dynamic_cast<TComboFormControlObj*>(&Control(2)), nullptr);
    EXPECT_EQ(rows(2), 2);
    // Without a SIZE a multiple list is as tall as its options, up to a limit: 3 options give 3
    // rows, but the 12 options of the next list give 8.
    EXPECT_EQ(rows(3), 3);
    EXPECT_EQ(rows(4), 8);
    auto& list = Platform<TListBox>(2);
    // The client height leaves out the frame, so two rows must fit it exactly.
    EXPECT_EQ(list.ClientHeight(), 2 * list.ItemHeight());
    ClickOn(Platform<TButton>(6));
    Settle();
    ASSERT_EQ(Submissions.size(), 1u);
    // The three entries come from the two drop-down lists and the SIZE=2 list box, which sends its
    // first option although none is marked. They have no names, so nothing stands before the
    // equals sign. The multiple lists add nothing.
    EXPECT_EQ(Submissions[0].Results, (std::vector<std::string>{"=a", "=a", "=a"}))
        << "single choices send their current item; a multiple list with nothing selected sends nothing";
}

// A list of many options chosen beforehand is selected in runs (selected one
// by one, they cost the toolkit the square of their number), sends them
// all, and a reset selects them so again.
TEST_F(ViewerForms, ManyPreselectedOptionsAreSelectedInRunsAndSentAll)
{
    std::string html = "<FORM><SELECT NAME=m MULTIPLE>";
    std::vector<std::string> sent;
    for (int i = 0; i < 1000; ++i) {
        // Every hundredth option, from 0 on, is left unselected. That splits the 990 chosen ones
        // into ten unbroken runs: 1 to 99, 101 to 199, and so on up to 901 to 999.
        bool chosen = i % 100 != 0;
        html += std::string(chosen ? "<OPTION SELECTED>o" : "<OPTION>o") + std::to_string(i);
        if (chosen) sent.push_back("m=o" + std::to_string(i));
    }
    Load(html + "</SELECT><INPUT TYPE=reset><INPUT TYPE=submit></FORM>");
    auto& list = Platform<TListBox>(0);
    // The list widget is reached as the focus proxy of the control's outer widget; the selection
    // model is read from it directly because the control's own interface tells about single rows,
    // not ranges.
    auto* widget = qobject_cast<QListWidget*>(plat::WidgetOf(list)->focusProxy());
    ASSERT_NE(widget, nullptr);
    // A Qt selection is a list of ranges, so its size is the number of ranges and not of rows.
    // Options selected one by one could leave up to 990 here instead of 10.
    auto runs = [&] { return widget->selectionModel()->selection().size(); };
    EXPECT_EQ(runs(), 10);
    // Option 0 was not chosen in the page, so selecting it gives the reset something to undo.
    list.SetSelected(0, true);
    ClickOn(Platform<TButton>(1));
    EXPECT_EQ(runs(), 10);
    EXPECT_FALSE(list.Selected(0));
    ClickOn(Platform<TButton>(2));
    Settle();
    ASSERT_EQ(Submissions.size(), 1u);
    EXPECT_EQ(Submissions[0].Results, sent);
}

// Drop-down lists and list boxes are wide enough for their longest option
// in the face they show it in.
TEST_F(ViewerForms, SelectsFitTheirLongestOption)
{
    // Wide capitals make the text much longer than an average one with as many characters, so a
    // width guessed from the character count would be likely to fall short.
    const std::string longest = "WWW Mostly wide MMMM options";
    Load("<FORM><SELECT><OPTION>a<OPTION>" + longest +
         "<OPTION>b</SELECT>"
         "<SELECT SIZE=3><OPTION>" +
         longest +
         "<OPTION>c</SELECT>"
         "<SELECT><OPTION>x</SELECT></FORM>");
    auto& combo = Platform<TComboBox>(0);
    auto& list = Platform<TListBox>(1);
    auto* comboWidget = plat::WidgetOf(combo)->findChild<QComboBox*>();
    ASSERT_NE(comboWidget, nullptr);
    // The text is measured in the control's own font, and 20 more pixels must be left beside it;
    // the list box below must leave 15.
    EXPECT_GE(combo.ClientWidth(), ScreenDevice().TextWidth(combo.Font(), longest) + 20);
    EXPECT_GE(comboWidget->width(), comboWidget->sizeHint().width()) << "the toolkit's own size for the longest item";
    EXPECT_GE(list.ClientWidth(), ScreenDevice().TextWidth(list.Font(), longest) + 15);
    // A short list keeps the width of its three-character minimum.
    auto& small = Platform<TComboBox>(2);
    // The width is exact here: three times the width of "A" in a default TFont, plus 30 pixels.
    // The single option "x" is too short to widen it.
    EXPECT_EQ(small.ClientWidth(), ScreenDevice().TextWidth(TFont(), "A") * 3 + 30);
}

TEST_F(ViewerForms, AnImageInputSendsTheClickPointOnce)
{
    WriteFile(Disc / "go.bmp", std::string());   // no picture: the placeholder is clicked
    Load("<FORM><INPUT NAME=q VALUE=1><INPUT TYPE=image NAME=map SRC=go.bmp WIDTH=40 HEIGHT=30>"
         "<INPUT TYPE=image SRC=go.bmp WIDTH=40 HEIGHT=30><INPUT TYPE=submit></FORM>");
    const TImageObj* pictures[2] = {};
    int found = 0;
    // Image inputs have no widget to click, so their pictures are looked up in the document's
    // sections, in page order: first the one named map, then the unnamed one.
    for (int i = 0; i < View->DocumentRoot->Count(); ++i)
        if (auto* section = dynamic_cast<TSection*>(&(*View->DocumentRoot)[i]))
            for (const TImageObj& image : section->Images)
                pictures[found++] = &image;
    ASSERT_EQ(found, 2);
    // DrawY counts from the top of the document and the mouse from the top of the panel, so the
    // scroll position is taken off. Both pictures are expected on the same line, and one top
    // serves for both clicks.
    int top = pictures[0]->DrawY - View->DocumentRoot->ScrollY;
    MouseClickOn(View->PaintPanel, pictures[0]->DrawX + 12, top + 20);
    Settle();
    MouseClickOn(View->PaintPanel, pictures[1]->DrawX + 3, top + 4);
    Settle();
    ClickOn(Platform<TButton>(3));
    Settle();
    ASSERT_EQ(Submissions.size(), 3u);
    // The point is measured from the picture's top left corner, so a click 12 right and 20 down
    // sends exactly that, with the input's name before x and y. The unnamed input sends bare "x"
    // and "y".
    EXPECT_EQ(Submissions[0].Results, (std::vector<std::string>{"q=1", "map.x=12", "map.y=20"}));
    EXPECT_EQ(Submissions[1].Results, (std::vector<std::string>{"q=1", "x=3", "y=4"}));
    // An ordinary submit carries no point, and nothing is left over from the two earlier clicks.
    EXPECT_EQ(Submissions[2].Results, (std::vector<std::string>{"q=1"}));
}

TEST_F(ViewerForms, EditBoxesKeepToTheirLengthAndHideTheirText)
{
    // The third MAXLENGTH is 2 to the 40th, more than a 32-bit integer holds. The three SIZE
    // values try the form "columns, rows": only a number followed by a comma, with a space
    // somewhere after it, is read as 40.
    Load("<FORM><INPUT NAME=a MAXLENGTH=3><INPUT TYPE=password NAME=p><INPUT NAME=big MAXLENGTH=1099511627776>"
         "<INPUT SIZE=\"40, 1\"><INPUT SIZE=\"40,1\"><INPUT SIZE=\",40 1\"></FORM>");
    Type(Platform<TEdit>(0), "abcdef");
    EXPECT_EQ(Platform<TEdit>(0).Text(), "abc");
    EXPECT_EQ(Platform<TEdit>(1).PasswordChar(), '*');
    Type(Platform<TEdit>(2), "a longer text than three");
    EXPECT_EQ(Platform<TEdit>(2).Text(), "a longer text than three") << "a MAXLENGTH past the numbers sets no limit";
    auto size = [&](int i) { return dynamic_cast<TEditFormControlObj&>(Control(i)).EditSize; };
    EXPECT_EQ(size(3), 40);
    // 20 is the size used when SIZE cannot be read.
    EXPECT_EQ(size(4), 20) << "the comma rule wants a space as well";
    EXPECT_EQ(size(5), 20) << "nor may the comma come first";
}

// MAXLENGTH limits typing only: a longer VALUE is shown and sent whole, and
// typing never makes the text longer than the limit or than it already is.
TEST_F(ViewerForms, MaxLengthLimitsOnlyTyping)
{
    Load("<FORM><INPUT NAME=a VALUE=abcdef MAXLENGTH=3><INPUT NAME=b VALUE=xy MAXLENGTH=3>"
         "<INPUT TYPE=submit><INPUT TYPE=reset></FORM>");
    auto& a = Platform<TEdit>(0);
    auto& b = Platform<TEdit>(1);
    EXPECT_EQ(a.Text(), "abcdef");
    // The box holds six characters against a limit of three, so its present length is what stops
    // the typing.
    Type(a, "g");
    EXPECT_EQ(a.Text(), "abcdef") << "a full box takes no more";
    // The caret is put after the last character, so that the two Backspaces take off "f" and "e"
    // and leave "abcd". They go to this box because Type left the focus in it.
    a.SetSelStart(6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    Type(a, "XYZ");
    EXPECT_EQ(a.Text(), "abcd") << "typing stops at the length the text had";
    // "xy" has room for one more character under the limit of three, so one "z" is taken and two
    // are refused.
    Type(b, "zzz");
    EXPECT_EQ(b.Text(), "xyz");
    ClickOn(Platform<TButton>(2));
    Settle();
    ASSERT_EQ(Submissions.size(), 1u);
    // "abcd" is sent whole although it is longer than MAXLENGTH: the limit is not applied again on
    // submission.
    EXPECT_EQ(Submissions[0].Results, (std::vector<std::string>{"a=abcd", "b=xyz"}));
    ClickOn(Platform<TButton>(3));
    EXPECT_EQ(a.Text(), "abcdef") << "reset brings the whole value back";
    EXPECT_EQ(b.Text(), "xy");
}

TEST_F(ViewerForms, ClicksRaiseOnObjectClickWithTheirText)
{
    std::vector<std::string> clicks;
    View->SetOnObjectClick([&](TObject*, TObject* obj, const std::string& onClick) {
        EXPECT_NE(dynamic_cast<TFormControlObj*>(obj), nullptr);
        clicks.push_back(onClick);
    });
    // These controls stand outside any FORM; they are still listed in FormControls and still raise
    // the event.
    Load("<INPUT TYPE=button VALUE=Play ONCLICK=\"play()\"><INPUT TYPE=checkbox ONCLICK=box>"
         "<INPUT TYPE=radio ONCLICK=radio><INPUT TYPE=button VALUE=Plain>");
    ClickOn(Platform<TButton>(0));
    ClickOn(Platform<TCheckBox>(1));
    ClickOn(Platform<TRadioButton>(2));
    ClickOn(Platform<TButton>(3));
    // The event comes for the button without an ONCLICK too, with an empty text, so a handler must
    // be ready for that.
    EXPECT_EQ(clicks, (std::vector<std::string>{"play()", "box", "radio", ""}));
}

TEST_F(ViewerForms, AClickWhoseHandlerLeavesThePageIsSafe)
{
    WriteFile(Disc / "next.htm", "<P>Next page");
    // The handler replaces the page while the button that raised the event is still inside its own
    // click, so the code that follows the handler must not rely on the old page's controls.
    View->SetOnObjectClick([&](TObject*, TObject*, const std::string&) { View->LoadFromFile("\\next.htm"); });
    Load("<FORM><INPUT TYPE=reset><INPUT TYPE=submit NAME=s></FORM>");
    ClickOn(Platform<TButton>(1));
    Settle();
    // The form went with its page, so the submit click must leave nothing behind that arrives
    // later.
    EXPECT_TRUE(Submissions.empty());
    EXPECT_TRUE(View->DocumentRoot->FormControls.empty());
    // FindCellText gives an index of 0 or more when the text is there, which shows that the new
    // page was really loaded.
    EXPECT_GE(View->DocumentRoot->FindCellText(0, "Next page", true), 0);
}

TEST_F(ViewerForms, AFocusedControlIsScrolledIntoViewAndOthersStayReachableByTab)
{
    // Sixty paragraphs stand between the two inputs, enough to put the second one below the
    // visible part.
    std::string page = "<FORM><INPUT NAME=first>";
    for (int i = 0; i < 60; ++i)
        page += "<P>filler line " + std::to_string(i);
    page += "<P><INPUT NAME=last></FORM>";
    Load(page);
    auto& first = Platform<TEdit>(0);
    auto& last = Platform<TEdit>(1);
    EXPECT_TRUE(first.Visible());
    EXPECT_FALSE(last.Visible()) << "a control out of view is hidden while the focus is elsewhere";
    first.SetFocus();
    Application().ProcessMessages();
    // Once a control has the focus, those out of view are made visible again but placed far to the
    // left. Qt's Tab passes over hidden widgets, so without this the focus could not move to them.
    EXPECT_TRUE(last.Visible()) << "parked out of sight";
    EXPECT_LT(last.Left(), -1000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Application().ProcessMessages();
    ASSERT_TRUE(last.Focused());
    // The widgets are placed when the page is painted, so a repaint is forced before the new
    // position is read.
    View->PaintPanel.Repaint();
    Application().ProcessMessages();
    int y = Control(1).LineY;
    // LineY and the scroll position both count from the top of the document, so the control's line
    // is in view when it lies between the scroll position and that plus the viewer's height.
    EXPECT_LE(View->GetScrollPos(), y);
    EXPECT_LE(y, View->GetScrollPos() + View->Height());
    EXPECT_GE(last.Left(), 0) << "placed at its character again";
    EXPECT_TRUE(first.Visible()) << "scrolled away but parked, not hidden";
}

TEST_F(ViewerForms, ControlsStandAtTheirCharacterInACentredLineAndInACellAfterScrolling)
{
    std::string page = "<BODY BGCOLOR=white><CENTER>centred <INPUT NAME=c SIZE=5> line</CENTER>";
    for (int i = 0; i < 30; ++i)
        page += "<P>filler " + std::to_string(i);
    page += "<TABLE BORDER=1><TR><TD BGCOLOR=#00FF00>cell <INPUT TYPE=radio NAME=r></TD></TR></TABLE>";
    // The table is found further down by counting back from the end of the document. These 30
    // paragraphs make two entries each, so the table stands 60 before the last entry; a change to
    // their number must be made there too.
    for (int i = 0; i < 30; ++i)
        page += "<P>more " + std::to_string(i);
    Load(page);
    auto& centred = *Control(0).Control;
    int textX = 0, textY = 0;
    // The index is that of the space right after the input, so its point is where the control's
    // right edge should be.
    int index = View->DocumentRoot->FindCellText(0, " line", true);
    ASSERT_TRUE(View->DocumentRoot->CellCharIndexToPoint(View->PaintPanel.Canvas(), index, textX, textY));
    // The point's x leaves out the page margin, which is added to compare it with the widget's
    // position in the panel.
    EXPECT_EQ(centred.Left() + centred.Width(), textX + View->MarginWidth())
        << "the text goes on where the control ends";
    int mid = View->PaintPanel.Width() / 2;
    // A loose check of the centring: the control begins left of the middle and ends no more than
    // 60 pixels before it, which a line set at the left margin would not do.
    EXPECT_LT(centred.Left(), mid);
    EXPECT_GT(centred.Left() + centred.Width(), mid - 60);

    auto& radio = static_cast<TRadioButtonFormControlObj&>(Control(1));
    View->SetScrollPos(radio.LineY - 100);
    View->PaintPanel.Repaint();
    Application().ProcessMessages();
    int cell = View->DocumentRoot->FindCellText(0, "cell ", true);
    // "cell " has five characters, so this index is the control's own character.
    ASSERT_TRUE(View->DocumentRoot->CellCharIndexToPoint(View->PaintPanel.Canvas(), cell + 5, textX, textY));
    TWinControl& panel = *radio.Control;
    EXPECT_TRUE(panel.Visible());
    // Points in a cell count from the cell's left: the text before the
    // control is that far from the cell's left inside the table's box.
    auto& table = dynamic_cast<ThtmlTable&>((*View->DocumentRoot)[View->DocumentRoot->Count() - 1 - 30 * 2]);
    // Taking the text's offset within the cell from the widget's place in the panel leaves the
    // cell's left edge.
    int cellLeft = panel.Left() - textX;
    EXPECT_GT(cellLeft, table.DrawX);
    EXPECT_LE(cellLeft, table.DrawX + table.CellSpacing + table.CellPadding + 2);
    EXPECT_NEAR(panel.Top(), textY - View->DocumentRoot->ScrollY, 20);
    // The mask drops the top byte, so that just the three colour bytes are compared.
    EXPECT_EQ(static_cast<TPanel&>(panel).Color() & 0xFFFFFF, 0x00FF00u) << "the panel takes its cell's colour";
}

TEST_F(ViewerForms, AbsurdControlsStayWithinWhatAScreenShows)
{
    std::string options;
    // A hundred thousand options and a text of ten megabytes, broken at every hundredth character,
    // try the load with great amounts; the huge, zero and negative sizes try the measuring.
    for (int i = 0; i < 100000; ++i)
        options += "<OPTION>option";
    std::string lines(10 << 20, 'x');
    for (std::size_t i = 100; i < lines.size(); i += 100)
        lines[i] = '\n';
    Load("<FORM><SELECT NAME=many>" + options + "</SELECT><TEXTAREA ROWS=100000 COLS=100000>" + lines +
         "</TEXTAREA><SELECT SIZE=-1 MULTIPLE><OPTION>a</SELECT><SELECT MULTIPLE SIZE=0><OPTION>b</SELECT>"
         "<INPUT SIZE=1000000000><INPUT TYPE=" +
         std::string(5000, 'q') + "></FORM><FORM><FORM>nested</FORM>");
    for (TFormControlObj* control : View->DocumentRoot->FormControls) {
        // Some kinds of control may have no widget, and they have no size to check.
        if (!control->Control) continue;
        EXPECT_GT(control->Control->Width(), 0);
        EXPECT_GT(control->Control->Height(), 0);
        // The client area is bounded; frame and scroll bars come around it.
        EXPECT_LE(control->Control->Width(), MaxControlExtent + 40);
        EXPECT_LE(control->Control->Height(), MaxControlExtent + 40);
    }
    // The limits hold for the size on screen alone; none of the options is dropped.
    EXPECT_EQ(Platform<TComboBox>(0).Count(), 100000);
    EXPECT_NE(dynamic_cast<TEditFormControlObj*>(&Control(5)), nullptr) << "an unknown TYPE is an edit box";
    // A FORM inside another one is counted as a form of its own, which makes three.
    EXPECT_EQ(View->DocumentRoot->Forms.Count(), 3);
}

TEST_F(ViewerForms, KeysTypedIntoAControlStayThere)
{
    std::vector<unsigned short> viewerKeys;
    View->OnKeyDown = [&](TObject*, unsigned short& key, TShiftState) { viewerKeys.push_back(key); };
    Load("<FORM><INPUT NAME=a><INPUT NAME=b></FORM>");
    auto& edit = Platform<TEdit>(0);
    edit.SetFocus();
    Application().ProcessMessages();
    // The first five keys must not reach the viewer's handler, and the letter comes last to show
    // that the box still takes input after them.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Return, Qt::Key_A})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_TRUE(viewerKeys.empty()) << "the page's own keys (Esc goes back in the launcher) never see them";
    EXPECT_EQ(View->GetScrollPos(), 0);
    EXPECT_EQ(edit.Text(), "a");
}

TEST_F(ViewerForms, LeavingAPageFreesItsWidgetsWithoutAMessageLoop)
{
    // Tests, tools and fuzz targets run no message loop: a page's widgets
    // must still go when the page goes.
    std::string page = "<FORM><INPUT NAME=a><SELECT><OPTION>x</SELECT><TEXTAREA>t</TEXTAREA><INPUT TYPE=radio></FORM>";
    // The first load makes the widgets that a page of this kind needs, so the count is taken after
    // it. If a page left widgets behind when replaced, the five further loads would raise the
    // count.
    Load(page);
    qsizetype widgets = QApplication::allWidgets().size();
    for (int i = 0; i < 5; ++i)
        Load(page);
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
}

// Tab reaches an image input at its picture, and Enter submits the form as a
// click on the picture's corner does.
TEST_F(ViewerForms, TabReachesAnImageInputAndEnterSubmitsIt)
{
    WriteFile(Disc / "go.bmp", std::string());
    Load("<FORM><INPUT NAME=q VALUE=1><INPUT TYPE=image NAME=map SRC=go.bmp WIDTH=40 HEIGHT=30 ALT=Go></FORM>");
    Platform<TEdit>(0).SetFocus();
    Application().ProcessMessages();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Application().ProcessMessages();
    // The picture is no widget, so the focus on it is kept by the viewer, which gives null when no
    // item has it.
    const TFocusItem* stop = View->FocusedLink();
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->Kind, TFocusKind::ImageInput);
    EXPECT_EQ(FocusItemBounds(*stop).Width(), 40);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Settle();
    ASSERT_EQ(Submissions.size(), 1u);
    // A key press has no mouse point, so 0 and 0 are sent.
    EXPECT_EQ(Submissions[0].Results, (std::vector<std::string>{"q=1", "map.x=0", "map.y=0"}));
}
