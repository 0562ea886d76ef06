// The launcher's windows driven as a person would: mouse moves and clicks on
// the real controls, and what the windows then show.
#include "launcher/Launcher.h"
#include "launcher/Unit1.h"
#include "launcher/Unit2.h"
#include "launcher/Unit3.h"

#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Print.h"
#include "platform/Shell.h"
#include "platform/StdCtrls.h"
#include "platform/Utf8.h"
#include "platform/Widget.h"

#include "viewer/PageItems.h"

#include "PdfText.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;

namespace {

bool SamePixels(const TBitmap& a, const TBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// What a picture control shows on screen, against picture n of a list.
bool ShowsListPicture(TImage& image, const TImageList& list, int n)
{
    TBitmap shown, expected;
    CaptureControl(image, shown);
    list.GetBitmap(n, expected);
    return SamePixels(shown, expected);
}

bool ShowsFile(TImage& image, const std::string& discName)
{
    TBitmap shown, expected;
    CaptureControl(image, shown);
    expected.LoadFromFile(discName);
    return SamePixels(shown, expected);
}

// A key to where the active window gives its keys.
void PressInActiveWindow(Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    QWidget* window = plat::WidgetOf(*Application().ActiveForm());
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key, mods);
}

void MoveOver(TControl& control, int x = 3, int y = 3) { MouseMoveTo(control, x, y); }
void ClickOn(TControl& control) { MouseClickOn(control, 3, 3); }

// A copy of the sample disc in a folder of its own, which a test may damage.
fs::path CopyOfSampleDisc(const std::string& name)
{
    fs::path disc = TestFolder(name);
    fs::copy(SampleDisc(), disc, fs::copy_options::recursive);
    return disc;
}

class Launcher : public testing::Test {
protected:
    void Start(const fs::path& disc)
    {
        SetDiscRoot(disc.string());
        ForgetSaidFailures();
        SectionNumber = 0;
        Application().Title = "Velmora";
        Form1 = Application().CreateForm<TForm1>();
        Form2 = Application().CreateForm<TForm2>();
        Form1->Show();
    }
    void TearDown() override
    {
        Application().DestroyForms();
        Form1 = nullptr;
        Form2 = nullptr;
        SetShellHandler(nullptr);
        TakeMessages();
    }
    bool Lit(int button) const { return Form1->Buttons[std::size_t(button)].Lit; }
    int LitCount() const
    {
        int n = 0;
        for (const TPictureButton& b : Form1->Buttons)
            n += b.Lit;
        return n;
    }
};

}   // namespace

TEST_F(Launcher, MenuWindowShowsItsPicturesCentredAndBorderless)
{
    Start(SampleDisc());
    EXPECT_TRUE(Form1->Showing());
    EXPECT_FALSE(Form2->Showing());
    EXPECT_EQ(Form1->ClientWidth(), 800);
    EXPECT_EQ(Form1->ClientHeight(), 600);
    EXPECT_TRUE(plat::WidgetOf(*Form1)->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Form1->Caption(), "Velmora");
    EXPECT_EQ(Form1->Image6.BoundsRect(), Rect(202, 203, 598, 459));
    EXPECT_EQ(Form1->Image4.BoundsRect(), Rect(13, 546, 220, 580));
    EXPECT_TRUE(ShowsFile(Form1->Image2, "\\Data\\b1n.bmp"));
    EXPECT_TRUE(ShowsFile(Form1->Image6, "\\Data\\title.bmp"));
    EXPECT_EQ(Form1->Image2.Cursor(), crHandPoint);
    EXPECT_EQ(Form1->Image6.Cursor(), crDefault);
    EXPECT_EQ(LitCount(), 0);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Launcher, ButtonsLightUnderTheMouseOneAtATime)
{
    Start(SampleDisc());
    MoveOver(Form1->Image2);
    EXPECT_TRUE(Lit(0));
    EXPECT_TRUE(ShowsListPicture(Form1->Image2, Form1->ImageList1, 0));

    MoveOver(Form1->Image2, 10, 10);   // within the lit button: nothing changes
    EXPECT_TRUE(Lit(0));
    EXPECT_EQ(LitCount(), 1);

    MoveOver(Form1->Image3);   // straight onto another button
    EXPECT_FALSE(Lit(0));
    EXPECT_TRUE(Lit(1));
    EXPECT_TRUE(ShowsListPicture(Form1->Image2, Form1->ImageList1, 1));
    EXPECT_TRUE(ShowsListPicture(Form1->Image3, Form1->ImageList2, 0));

    MoveOver(Form1->Image6);   // onto the title
    EXPECT_EQ(LitCount(), 0);
    EXPECT_TRUE(ShowsListPicture(Form1->Image3, Form1->ImageList2, 1));

    MoveOver(Form1->Image7);
    EXPECT_TRUE(Lit(4));
    MoveOver(Form1->Image1, 400, 30);   // onto the background
    EXPECT_EQ(LitCount(), 0);

    // Out of the window straight from a button: the window hears the pointer leave.
    MoveOver(Form1->Image5);
    EXPECT_TRUE(Lit(3));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(plat::WidgetOf(*Form1), &leave);
    EXPECT_EQ(LitCount(), 0);
    EXPECT_TRUE(ShowsListPicture(Form1->Image5, Form1->ImageList4, 1));
}

TEST_F(Launcher, SectionWindowOpensOverTheMenuAndReturns)
{
    Start(SampleDisc());
    struct Case {
        TImage* button;
        int section;
        const char* title;
        const char* page;
    };
    const Case cases[] = {
        {&Form1->Image2, 1, "\\Data\\title1.bmp", "D:\\History\\history.htm"},
        {&Form1->Image3, 2, "\\Data\\title2.bmp", "D:\\Photos\\photo.htm"},
        {&Form1->Image4, 3, "\\Data\\title3.bmp", "D:\\Disks\\music.htm"},
        {&Form1->Image5, 4, "\\Data\\title4.bmp", "D:\\Help\\help.htm"},
    };
    for (const Case& c : cases) {
        MoveOver(*c.button);
        ClickOn(*c.button);
        EXPECT_EQ(SectionNumber, c.section);
        ASSERT_TRUE(Form2->Showing()) << c.section;
        EXPECT_EQ(Application().ActiveForm(), Form2);
        EXPECT_EQ(plat::WidgetOf(*Form2)->geometry(), plat::WidgetOf(*Form1)->geometry());
        EXPECT_TRUE(ShowsFile(Form2->Image2, c.title)) << c.title;
        EXPECT_EQ(Form2->htmlVesk1.CurrentFile, c.page);
        // The clicked button is still marked lit while the section is shown.
        EXPECT_EQ(LitCount(), 1);

        ClickOn(c.section % 2 ? Form2->Image3 : Form2->Image4);   // close, or back
        EXPECT_FALSE(Form2->Showing());
        EXPECT_EQ(Application().ActiveForm(), Form1);
        EXPECT_EQ(LitCount(), 0);   // the menu's activation restored it
        EXPECT_TRUE(ShowsFile(*c.button, std::string("\\Data\\b") + char('0' + c.section) + "n.bmp"));
    }
    EXPECT_TRUE(TakeMessages().empty());
}

// Neither window can be given another size: a window manager is told that
// the size is fixed, and a resize asked of the window changes nothing.
TEST_F(Launcher, BothWindowsKeepTheirSize)
{
    Start(SampleDisc());
    ClickOn(Form1->Image2);
    for (TForm* form : {static_cast<TForm*>(Form1), static_cast<TForm*>(Form2)}) {
        QWidget* window = plat::WidgetOf(*form);
        EXPECT_EQ(window->minimumSize(), QSize(800, 600)) << form->Name;
        EXPECT_EQ(window->maximumSize(), QSize(800, 600)) << form->Name;
        window->resize(1024, 300);
        EXPECT_EQ(window->size(), QSize(800, 600)) << form->Name;
    }
    EXPECT_EQ(Form2->htmlVesk1.BoundsRect(), Rect(10, 81, 790, 550));
    EXPECT_EQ(Form2->Image4.BoundsRect(), Rect(689, 559, 787, 593));
}

TEST_F(Launcher, SectionButtonsLightAndThePageRestoresThem)
{
    Start(SampleDisc());
    ClickOn(Form1->Image5);
    MoveOver(Form2->Image3);
    EXPECT_TRUE(Form2->Buttons[0].Lit);
    EXPECT_TRUE(ShowsListPicture(Form2->Image3, Form2->ImageList1, 0));
    MoveOver(Form2->Image4);
    EXPECT_FALSE(Form2->Buttons[0].Lit);
    EXPECT_TRUE(Form2->Buttons[1].Lit);
    MoveOver(Form2->htmlVesk1.PaintPanel, 100, 100);   // the page's surface
    EXPECT_FALSE(Form2->Buttons[1].Lit);
    EXPECT_TRUE(ShowsListPicture(Form2->Image4, Form2->ImageList2, 1));
    EXPECT_EQ(Form2->htmlVesk1.BoundsRect(), Rect(10, 81, 790, 550));
    EXPECT_FALSE(Form2->ListBox1.Visible());
}

// A file that cannot be read is reported and left out; everything else of
// the window still loads, and the missing picture shows the window's colour
// at the button's size.
TEST_F(Launcher, MissingPictureLeavesTheRestOfTheActivationLoaded)
{
    fs::path disc = CopyOfSampleDisc("launcher-missing-picture");
    fs::remove(disc / "Data" / "b3n.bmp");
    fs::remove(disc / "Data" / "b4n.bmp");
    Start(disc);
    // Both in one box.
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Cannot open file \\Data\\b3n.bmp\nCannot open file \\Data\\b4n.bmp"});
    EXPECT_TRUE(ShowsFile(Form1->Image3, "\\Data\\b2n.bmp"));     // loaded before the failure
    EXPECT_TRUE(ShowsFile(Form1->Image6, "\\Data\\title.bmp"));   // and after it
    EXPECT_TRUE(ShowsFile(Form1->Image7, "\\Data\\b5n.bmp"));
    EXPECT_EQ(Form1->Image4.BoundsRect(), Rect(13, 546, 220, 580));
    QImage shown = plat::WidgetOf(Form1->Image4)->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(GetRValue(ColorToRGB(clBtnFace)), GetGValue(ColorToRGB(clBtnFace)),
                                             GetBValue(ColorToRGB(clBtnFace))));

    ClickOn(Form1->Image7);   // the close cross still ends the program
    EXPECT_TRUE(Application().Terminated());
}

TEST_F(Launcher, DamagedPictureIsNamedInItsMessage)
{
    fs::path disc = CopyOfSampleDisc("launcher-damaged-picture");
    fs::resize_file(disc / "Data" / "b1n.bmp", 40);
    Start(disc);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Bitmap image is not valid: \\Data\\b1n.bmp"});
    ClickOn(Form1->Image7);
    EXPECT_TRUE(Application().Terminated());
}

// The install table is only needed for the install links: without it the
// section still shows its pictures and its page.
TEST_F(Launcher, MissingInstallTableStillShowsTheSection)
{
    fs::path disc = CopyOfSampleDisc("launcher-missing-table");
    fs::remove(disc / "Data" / "qox.dat");
    Start(disc);
    ClickOn(Form1->Image2);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot open file \\Data\\qox.dat"});
    EXPECT_TRUE(Form2->Showing());
    EXPECT_TRUE(ShowsFile(Form2->Image2, "\\Data\\title1.bmp"));
    EXPECT_EQ(Form2->htmlVesk1.CurrentFile, "D:\\History\\history.htm");
    ClickOn(Form2->Image3);   // closing works without pictures
    EXPECT_FALSE(Form2->Showing());
}

// A damaged disc is said once in a run, however often its sections open; a
// title picture that fails shows the window's colour, not the title of the
// section shown before; an install link names why it has no entries.
TEST_F(Launcher, ADamagedDiscIsSaidOncePerRun)
{
    fs::path disc = CopyOfSampleDisc("launcher-damaged-disc");
    fs::remove(disc / "Data" / "qox.dat");
    fs::remove(disc / "Data" / "title2.bmp");
    Start(disc);
    ClickOn(Form1->Image2);   // history
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot open file \\Data\\qox.dat"});
    Dispatch([&] {
        bool handled = false;
        Form2->htmlVesk1HotSpotClick(&Form2->htmlVesk1, "install1", handled);
    });
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"List index out of bounds (0): the install table "
                                                       "\\Data\\qox.dat could not be read"});
    ClickOn(Form2->Image3);
    ClickOn(Form1->Image2);   // history again: nothing new to say
    EXPECT_TRUE(TakeMessages().empty());
    ClickOn(Form2->Image3);

    ClickOn(Form1->Image3);   // the photo archive, whose title is missing
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot open file \\Data\\title2.bmp"});
    QImage title = plat::WidgetOf(Form2->Image2)->grab().toImage();
    TColor face = ColorToRGB(clBtnFace);
    for (QPoint at : {QPoint(5, 5), QPoint(380, 37), QPoint(760, 70)})
        EXPECT_EQ(title.pixelColor(at), QColor(GetRValue(face), GetGValue(face), GetBValue(face)))
            << "the history title is still shown at " << at.x() << "," << at.y();
    EXPECT_EQ(Form2->htmlVesk1.CurrentFile, "D:\\Photos\\photo.htm");
    ClickOn(Form2->Image3);
    ClickOn(Form1->Image3);
    EXPECT_TRUE(TakeMessages().empty());
}

// The second press of a double click, as the toolkit delivers it to whatever
// lies under the pointer by then, and its release.
void SecondPressOn(TControl& control)
{
    QWidget* widget = plat::WidgetOf(control);
    QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A double click whose first click closes the section window must not act
// with its second press in the menu that appears under the pointer.
TEST_F(Launcher, DoubleClicksDoNotGoThroughToTheMenu)
{
    Start(SampleDisc());
    ClickOn(Form1->Image2);   // history
    ASSERT_TRUE(Form2->Showing());
    ClickOn(Form2->Image3);   // the section's close cross, where the menu has its own
    EXPECT_FALSE(Form2->Showing());
    SecondPressOn(Form1->Image7);
    EXPECT_FALSE(Application().Terminated());

    ClickOn(Form1->Image2);
    ClickOn(Form2->Image4);   // BACK, over the menu's help button
    SecondPressOn(Form1->Image5);
    EXPECT_FALSE(Form2->Showing());

    MouseDoubleClickOn(Form1->Image5, 3, 3);   // a double click of its own still opens help
    EXPECT_TRUE(Form2->Showing());
}

// The menu under the keyboard: Tab and back tab go round the buttons in
// their order, the arrows to the nearest button that way; the button reached
// lights as under the mouse, and Enter or the space bar clicks it.
TEST_F(Launcher, TheKeyboardMovesAmongTheMenuButtonsAndClicksOne)
{
    Start(SampleDisc());
    auto press = [](Qt::Key key, Qt::KeyboardModifiers mods = {}) { PressInActiveWindow(key, mods); };
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        press(Qt::Key_Tab);
        seen.push_back(Form1->FocusedButton);
        EXPECT_EQ(LitCount(), 1);
        EXPECT_TRUE(Lit(Form1->FocusedButton));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 0}));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Form1->FocusedButton, 4) << "back tab goes round to the close cross";
    EXPECT_TRUE(ShowsListPicture(Form1->Image7, Form1->ImageList5, 0));
    EXPECT_TRUE(ShowsListPicture(Form1->Image2, Form1->ImageList1, 1));

    // 0 history and 1 photos at the top, 2 discography and 3 help at the
    // bottom, 4 the close cross in the top right corner.
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    const Case cases[] = {
        {0, Qt::Key_Right, 1}, {0, Qt::Key_Down, 2}, {1, Qt::Key_Up, 4},   {1, Qt::Key_Down, 3},
        {3, Qt::Key_Left, 2},  {2, Qt::Key_Up, 0},   {4, Qt::Key_Down, 1}, {0, Qt::Key_Left, 0},
    };
    for (const Case& c : cases) {
        Form1->FocusedButton = c.from;
        press(c.key);
        EXPECT_EQ(Form1->FocusedButton, c.to) << c.from << " key " << c.key;
        EXPECT_TRUE(Lit(c.to));
    }

    Form1->FocusedButton = 0;
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    EXPECT_EQ(SectionNumber, 2);
    ASSERT_TRUE(Form2->Showing());
    press(Qt::Key_Escape);
    ASSERT_FALSE(Form2->Showing());
    EXPECT_EQ(LitCount(), 0) << "the menu's activation restores every button";
    press(Qt::Key_Down);   // on from the button the keyboard was at
    EXPECT_EQ(Form1->FocusedButton, 3);
    press(Qt::Key_Space);
    EXPECT_EQ(SectionNumber, 4);
    press(Qt::Key_Escape);

    press(Qt::Key_Tab);   // the close cross comes after help
    ASSERT_EQ(Form1->FocusedButton, 4);
    press(Qt::Key_Return);
    EXPECT_TRUE(Application().Terminated());
}

// The menu's buttons are buttons to a screen reader, named as their
// pictures are, and the one the keyboard is at is the focused one.
TEST_F(Launcher, TheMenuButtonsHaveTheirSectionsNames)
{
    Start(SampleDisc());
    const std::pair<TImage*, const char*> buttons[] = {{&Form1->Image2, "History"},
                                                       {&Form1->Image3, "Photo archive"},
                                                       {&Form1->Image4, "Discography"},
                                                       {&Form1->Image5, "Help"},
                                                       {&Form1->Image7, "Close"}};
    for (const auto& [image, name] : buttons) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(plat::WidgetOf(*image));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->role(), QAccessible::Button) << name;
        EXPECT_EQ(button->text(QAccessible::Name).toStdString(), name);
        EXPECT_FALSE(button->state().focused) << name;
    }
    QTest::keyClick(plat::WidgetOf(*Form1), Qt::Key_Tab);
    QAccessibleInterface* history = QAccessible::queryAccessibleInterface(plat::WidgetOf(Form1->Image2));
    EXPECT_TRUE(history->state().focused);
    // Its default action is the click.
    history->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(SectionNumber, 1);
    EXPECT_TRUE(Form2->Showing());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plat::WidgetOf(Form1->Image6))->role(), QAccessible::Client)
        << "the title is no button";
}

// The keys reach the page as soon as its window shows; Esc goes back like BACK.
TEST_F(Launcher, TheSectionTakesTheKeysAndEscGoesBack)
{
    Start(SampleDisc());
    ClickOn(Form1->Image2);   // history
    ASSERT_TRUE(Form2->Showing());
    // The window's focus is the one its activation gives the keys to.
    QWidget* viewer = plat::WidgetOf(Form2->htmlVesk1);
    QWidget* focused = viewer->window()->focusWidget();
    ASSERT_EQ(focused, viewer);
    QTest::keyClick(focused, Qt::Key_End);
    EXPECT_GT(Form2->htmlVesk1.GetScrollPos(), 0);
    QTest::keyClick(focused, Qt::Key_Home);
    EXPECT_EQ(Form2->htmlVesk1.GetScrollPos(), 0);
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_FALSE(Form2->Showing());
    EXPECT_TRUE(Form1->Showing());
}

// Past the page's last stop Tab comes to the close cross, then BACK, each
// lit as under the mouse, then to the page itself again; back tab goes the
// other way, and from the buttons straight to the page's last stop.
TEST_F(Launcher, TheSectionButtonsAreKeyboardStopsAfterThePage)
{
    Start(SampleDisc());
    ClickOn(Form1->Image2);
    ASSERT_TRUE(Form2->Showing());
    ThtmlVesk& page = Form2->htmlVesk1;
    const std::vector<TFocusItem> stops = CollectFocusItems(*page.DocumentRoot);
    ASSERT_GT(stops.size(), 2u);
    const int last = static_cast<int>(stops.size()) - 1;
    // Where the keyboard is: "stop N", "close" or "back" (lit alone), or the "page" itself.
    auto at = [&]() -> std::string {
        QWidget* window = plat::WidgetOf(*Form2);
        bool button = window->focusWidget() == window && Form2->FocusedButton >= 0;
        int lit = 0;
        for (const TPictureButton& b : Form2->Buttons)
            lit += b.Lit;
        if (button && !page.FocusedLink() && lit == 1 && Form2->Buttons[std::size_t(Form2->FocusedButton)].Lit)
            return Form2->FocusedButton == 0 ? "close" : "back";
        if (lit > 0 || window->focusWidget() != plat::WidgetOf(page)) return "?";
        if (!page.FocusedLink()) return "page";
        for (std::size_t i = 0; i < stops.size(); ++i)
            if (stops[i].SameAs(*page.FocusedLink())) return "stop " + std::to_string(i);
        return "?";
    };
    auto stop = [](int i) { return "stop " + std::to_string(i); };
    ASSERT_EQ(at(), "page");
    for (int i = 0; i <= last; ++i)
        PressInActiveWindow(Qt::Key_Tab);
    EXPECT_EQ(at(), stop(last));
    const std::pair<Qt::KeyboardModifiers, std::string> moves[] = {
        {{}, "close"},
        {{}, "back"},
        {{}, "page"},
        {{}, stop(0)},
        {Qt::ShiftModifier, "back"},
        {Qt::ShiftModifier, "close"},
        {Qt::ShiftModifier, stop(last)},   // straight to the last stop
        {{}, "close"},
    };
    for (const auto& [mods, reached] : moves) {
        PressInActiveWindow(Qt::Key_Tab, mods);
        EXPECT_EQ(at(), reached) << (mods ? "back tab" : "tab") << " to " << reached;
    }
    EXPECT_TRUE(ShowsListPicture(Form2->Image3, Form2->ImageList1, 0));
    PressInActiveWindow(Qt::Key_Tab);
    EXPECT_TRUE(ShowsListPicture(Form2->Image3, Form2->ImageList1, 1));
    EXPECT_TRUE(ShowsListPicture(Form2->Image4, Form2->ImageList2, 0));
}

// Enter and the space bar click the button the keyboard is at; Esc still
// goes back from there.
TEST_F(Launcher, TheKeysActOnTheSectionButtonReached)
{
    Start(SampleDisc());
    const std::pair<int, Qt::Key> cases[] = {{0, Qt::Key_Return}, {1, Qt::Key_Space}, {0, Qt::Key_Escape}};
    for (const auto& [button, key] : cases) {
        ClickOn(Form1->Image2);
        ASSERT_TRUE(Form2->Showing());
        PressInActiveWindow(Qt::Key_Tab, Qt::ShiftModifier);   // the page's last stop
        for (int i = 0; i <= button; ++i)
            PressInActiveWindow(Qt::Key_Tab);
        ASSERT_EQ(Form2->FocusedButton, button);
        PressInActiveWindow(key);
        EXPECT_FALSE(Form2->Showing()) << button << " key " << key;
        EXPECT_TRUE(Form1->Showing());
    }
}

// The close cross and BACK are buttons to a screen reader, named as their
// pictures read; the one the keyboard is at is focused, and neither is
// while the keyboard is in the page.
TEST_F(Launcher, TheSectionButtonsHaveNames)
{
    Start(SampleDisc());
    ClickOn(Form1->Image2);
    QAccessibleInterface* close = QAccessible::queryAccessibleInterface(plat::WidgetOf(Form2->Image3));
    QAccessibleInterface* back = QAccessible::queryAccessibleInterface(plat::WidgetOf(Form2->Image4));
    ASSERT_TRUE(close && back);
    EXPECT_EQ(close->role(), QAccessible::Button);
    EXPECT_EQ(back->role(), QAccessible::Button);
    EXPECT_EQ(close->text(QAccessible::Name).toStdString(), "Close");
    EXPECT_EQ(back->text(QAccessible::Name).toStdString(), "Back");
    auto focused = [&] { return std::pair{close->state().focused != 0, back->state().focused != 0}; };
    EXPECT_EQ(focused(), std::pair(false, false));
    PressInActiveWindow(Qt::Key_Tab, Qt::ShiftModifier);
    PressInActiveWindow(Qt::Key_Tab);
    EXPECT_EQ(focused(), std::pair(true, false));
    PressInActiveWindow(Qt::Key_Tab);
    EXPECT_EQ(focused(), std::pair(false, true));
    PressInActiveWindow(Qt::Key_Tab);
    EXPECT_EQ(focused(), std::pair(false, false)) << "the keyboard is in the page";
    back->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(Form2->Showing());
}

TEST_F(Launcher, MissingStartPageIsReported)
{
    fs::path disc = CopyOfSampleDisc("launcher-missing-page");
    fs::remove(disc / "Disks" / "music.htm");
    Start(disc);
    ClickOn(Form1->Image4);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Can't locate file: \\Disks\\music.htm"});
    EXPECT_TRUE(ShowsFile(Form2->Image2, "\\Data\\title3.bmp"));
}

TEST_F(Launcher, InstallTableLinesAsTheyStand)
{
    fs::path disc = CopyOfSampleDisc("launcher-table-lines");
    std::string longLine(5000, 'x');
    WriteFile(disc / "Data" / "qox.dat", "a\rb\n\r\nc d \r\n" + longLine + std::string("\r\n\0ignored", 10));
    Start(disc);
    ClickOn(Form1->Image2);
    const TStringList& items = Form2->ListBox1.Items();
    ASSERT_EQ(items.Count(), 5);
    EXPECT_EQ(items[0], "a");
    EXPECT_EQ(items[1], "b");
    EXPECT_EQ(items[2], "");
    EXPECT_EQ(items[3], "c d ");   // nothing trimmed
    EXPECT_EQ(items[4].size(), InstallLineLimit);
}

TEST_F(Launcher, LinkActions)
{
    fs::path disc = CopyOfSampleDisc("launcher-links");
    Start(disc);
    ClickOn(Form1->Image5);

    struct Case {
        const char* table;   // lines of the install table, or null for the sample's
        const char* src;
        const char* file;   // what the shell was asked to start, or null for nothing
        const char* parameters;
        const char* directory;
        const char* message;   // the error shown, or null
    };
    const Case cases[] = {
        {nullptr, "http://www.velmora.example/", "explorer.exe", "http://www.velmora.example/", ".", nullptr},
        {nullptr, "mailto:fanclub@velmora.example", "explorer.exe", "mailto:fanclub@velmora.example", ".", nullptr},
        {nullptr, "HTTP://upper.example/", nullptr, nullptr, nullptr, nullptr},
        {nullptr, "page.htm", nullptr, nullptr, nullptr, nullptr},
        {nullptr, "install3", "\\Setup\\install.sh", "--quiet", "\\Setup", nullptr},
        {"d1\r\np1\r\na1\r\nd2\r\np2\r\na; rm -rf ~\r\n", "install2", "p2", "a; rm -rf ~", "d2", nullptr},
        {nullptr, "install", nullptr, nullptr, nullptr, "'' is not a valid integer value"},
        {nullptr, "installer", nullptr, nullptr, nullptr, "'er' is not a valid integer value"},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n", "install3", nullptr, nullptr, nullptr,
         "List index out of bounds (8)"},
        {nullptr, "install0", nullptr, nullptr, nullptr, "List index out of bounds (-3)"},
        // 3N - 3 would wrap round in 32 bits onto line 2 of the table.
        {nullptr, "install1431655767", nullptr, nullptr, nullptr, "List index out of bounds (4294967298)"},
    };
    for (const Case& c : cases) {
        WriteFile(disc / "Data" / "qox.dat",
                  c.table ? c.table
                          : "\\Extras\r\n\\Extras\\lyrics.txt\r\n\r\n\\Extras\r\n"
                            "\\Extras\\poster.bmp\r\n\r\n\\Setup\r\n\\Setup\\install.sh\r\n--quiet\r\n");
        ClickOn(Form2->Image3);
        ClickOn(Form1->Image5);   // the table is read at each showing

        std::vector<ShellRequest> started;
        SetShellHandler([&](const ShellRequest& r) {
            started.push_back(r);
            return SE_OK;
        });
        bool handled = false;
        Dispatch([&] { Form2->htmlVesk1HotSpotClick(&Form2->htmlVesk1, c.src, handled); });
        EXPECT_FALSE(handled) << c.src;

        std::vector<std::string> messages = TakeMessages();
        if (c.message)
            EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.src;
        else
            EXPECT_TRUE(messages.empty()) << c.src << ": " << (messages.empty() ? "" : messages[0]);
        if (!c.file) {
            EXPECT_TRUE(started.empty()) << c.src;
            continue;
        }
        ASSERT_EQ(started.size(), 1u) << c.src;
        EXPECT_EQ(started[0].File, c.file);
        EXPECT_EQ(started[0].Parameters, c.parameters);
        EXPECT_EQ(started[0].Directory, c.directory);
        EXPECT_EQ(started[0].Operation, "");
        EXPECT_EQ(started[0].ShowCmd, SW_SHOW);
    }
}

namespace {

// PATH set to one folder for a test, with the desktop's opener in it as a
// stub that ends with the status given (none: no opener at all).
class TOpenerOnPath {
public:
    explicit TOpenerOnPath(std::optional<int> status)
    {
        const char* path = std::getenv("PATH");
        Saved = path ? path : "";
        fs::path bin = TestFolder("opener-bin");
        if (status) {
            WriteFile(bin / "xdg-open", "#!/bin/sh\nexit " + std::to_string(*status) + "\n");
            fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        }
        setenv("PATH", bin.c_str(), 1);
    }
    ~TOpenerOnPath() { setenv("PATH", Saved.c_str(), 1); }

private:
    std::string Saved;
};

// The messages shown while the program runs on for a while.
std::vector<std::string> MessagesWithin(int ms)
{
    std::vector<std::string> all;
    for (int waited = 0; waited < ms && all.empty(); waited += 10) {
        QTest::qWait(10);
        for (std::string& m : TakeMessages())
            all.push_back(std::move(m));
    }
    return all;
}

}   // namespace

// A web address or an extra that no program on the computer opens is said,
// naming it: when there is no opener, and when the opener finds nothing.
TEST_F(Launcher, NothingToOpenWithIsSaid)
{
    fs::path disc = CopyOfSampleDisc("launcher-no-opener");
    Start(disc);
    ClickOn(Form1->Image5);   // help
    struct Case {
        std::optional<int> opener;
        const char* src;
        const char* message;
    };
    const Case cases[] = {
        {std::nullopt, "http://www.velmora.example/", "No program on this computer opens http://www.velmora.example/."},
        {3, "mailto:fanclub@velmora.example", "No program on this computer opens mailto:fanclub@velmora.example."},
        {std::nullopt, "install1", "No program on this computer opens \\Extras\\lyrics.txt."},
        {4, "install1", "No program on this computer opens \\Extras\\lyrics.txt."},
        {0, "http://www.velmora.example/", nullptr},
    };
    for (const Case& c : cases) {
        TOpenerOnPath path(c.opener);
        Dispatch([&] {
            bool handled = false;
            Form2->htmlVesk1HotSpotClick(&Form2->htmlVesk1, c.src, handled);
        });
        std::vector<std::string> messages = MessagesWithin(c.message ? 5000 : 300);
        if (c.message)
            EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.src;
        else
            EXPECT_TRUE(messages.empty()) << c.src << ": " << messages.front();
    }
}

TEST(LauncherCommandLine, AnswersAsLinuxUsersExpect)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"velmora", "--help"}, 0},
        {{"velmora", "--version"}, 0},
        {{"velmora", "--frobnicate"}, 2},
        {{"velmora", "/no/such/disc/folder"}, 2},
        {{"velmora", "a", "b"}, 2},
        {{"velmora", TestFolder("not-a-disc").string()}, 2},   // an empty folder
        {{"velmora", "/"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        EXPECT_EQ(RunLauncher(int(c.args.size()), argv.data()), c.status) << c.args[1];
    }
}

namespace {

// The surface point of the first character of a text on the page shown,
// scrolled into view first.
TPoint ShowText(ThtmlVesk& view, const std::string& text)
{
    int index = view.DocumentRoot->FindCellText(0, text, true);
    EXPECT_GE(index, 0) << text;
    int x = 0, y = 0;
    view.DocumentRoot->CellCharIndexToPoint(view.PaintPanel.Canvas(), index, x, y);
    view.ScrollTo(y - 100);
    view.PaintPanel.Repaint();   // hit tests answer for what was painted
    return {x + view.MarginWidth() + 2, y - view.DocumentRoot->ScrollY + 6};
}

}   // namespace

TEST_F(Launcher, PageLinksReachTheShellThroughTheSectionWindow)
{
    Start(SampleDisc());
    ClickOn(Form1->Image5);   // help
    std::vector<ShellRequest> started;
    SetShellHandler([&](const ShellRequest& r) {
        started.push_back(r);
        return SE_OK;
    });
    ThtmlVesk& view = Form2->htmlVesk1;
    TPoint lyrics = ShowText(view, "Song lyrics");
    MouseClickOn(view.PaintPanel, lyrics.X, lyrics.Y);
    TPoint web = ShowText(view, "www.velmora.example");
    MouseClickOn(view.PaintPanel, web.X, web.Y);

    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].File, "\\Extras\\lyrics.txt");
    EXPECT_EQ(started[0].Directory, "\\Extras");
    EXPECT_EQ(started[1].File, "explorer.exe");
    EXPECT_EQ(started[1].Parameters, "http://www.velmora.example/");
    EXPECT_EQ(view.CurrentFile, "D:\\Help\\help.htm");   // the viewer had nothing more to do
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Launcher, ShowingASectionAgainKeepsItsPlaceUnlessTheUserMovedOn)
{
    Start(SampleDisc());
    ClickOn(Form1->Image2);   // history
    ThtmlVesk& view = Form2->htmlVesk1;
    view.ScrollTo(300);
    ClickOn(Form2->Image4);   // back
    ClickOn(Form1->Image2);
    EXPECT_EQ(view.CurrentFile, "D:\\History\\history.htm");
    EXPECT_EQ(view.GetScrollPos(), 300);   // the same page: the place stays

    TPoint chapter = ShowText(view, "The Chandlery Years");
    MouseClickOn(view.PaintPanel, chapter.X, chapter.Y);
    EXPECT_EQ(view.CurrentFile, "D:\\History\\early.htm");
    ClickOn(Form2->Image3);   // close
    ClickOn(Form1->Image2);
    EXPECT_EQ(view.CurrentFile, "D:\\History\\history.htm");
    EXPECT_EQ(view.GetScrollPos(), 0);   // another page was shown: the start page opens at the top
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Launcher, TheHelpPageFormShowsTheLetterInsteadOfSendingIt)
{
    Start(SampleDisc());
    ClickOn(Form1->Image5);            // help
    Application().ProcessMessages();   // the window's activation loads the page
    ASSERT_TRUE(Form2->Showing());
    ThtmlVesk& view = Form2->htmlVesk1;
    ASSERT_EQ(view.DocumentRoot->FormControls.size(), 13u);
    auto& name = dynamic_cast<TEditFormControlObj&>(*view.DocumentRoot->FormControls[1]);
    auto& send = dynamic_cast<TButtonFormControlObj&>(*view.DocumentRoot->FormControls[11]);
    view.SetScrollPos(name.LineY - 100);   // the reader scrolls down to the form
    view.PaintPanel.Repaint();
    Application().ProcessMessages();
    ASSERT_TRUE(name.Control->Visible());
    name.Control->SetFocus();
    Application().ProcessMessages();
    ASSERT_TRUE(name.Control->Focused());
    QTest::keyClicks(QApplication::focusWidget(), "Ann");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(Form2->Showing()) << "Esc in a form's field does not go back";
    send.Control->SetFocus();
    Application().ProcessMessages();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    Application().ProcessMessages();
    std::string letter = "about=Velmora memories\nname=Ann\nmail=\nyear=1999\nplace=front\nsend=Send\n";
    std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cannot send mail itself"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("fanclub@velmora.example"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(letter), std::string::npos) << messages[0];
    EXPECT_EQ(ClipboardText(), letter);
}

// A memory of several lines stands in the letter as one block under its
// name, and the box shows the letter's quotes and dashes as the clipboard
// holds them: in the text's code page.
TEST_F(Launcher, TheLetterKeepsAMemoryTogetherAndItsQuotes)
{
    Start(SampleDisc());
    ClickOn(Form1->Image5);   // help
    Application().ProcessMessages();
    ThtmlVesk& view = Form2->htmlVesk1;
    ASSERT_EQ(view.DocumentRoot->FormControls.size(), 13u);
    auto& memory = dynamic_cast<TTextAreaFormControlObj&>(*view.DocumentRoot->FormControls[10]);
    auto& send = dynamic_cast<TButtonFormControlObj&>(*view.DocumentRoot->FormControls[11]);
    view.SetScrollPos(memory.LineY - 100);
    view.PaintPanel.Repaint();
    Application().ProcessMessages();
    memory.Control->SetFocus();
    Application().ProcessMessages();
    // Typed as a keyboard with these letters would type them.
    for (QChar c : QString::fromUtf8("\u201CTide\u201D \u2013 the loft \u0151 \u6F6E")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "and the van");

    // The real box this time, read and closed as it shows.
    QString shown;
    MessageBoxHook recorder = SetMessageBoxHook(nullptr);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    watch.start(10);
    send.Control->SetFocus();
    Application().ProcessMessages();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    Application().ProcessMessages();
    watch.stop();
    SetMessageBoxHook(recorder);

    // The letter is UTF-8: characters beyond the page's code page arrive too.
    std::string letter = ClipboardText(Utf8CodePage);
    EXPECT_NE(letter.find("memory=\u201CTide\u201D \u2013 the loft \u0151 \u6F6E\nand the van\nsend=Send\n"),
              std::string::npos)
        << letter;
    EXPECT_EQ(letter.find("memory=and"), std::string::npos) << letter;
    EXPECT_TRUE(shown.contains(QString::fromUtf8("memory=\u201CTide\u201D \u2013 the loft \u0151 \u6F6E\nand the van")))
        << shown.toStdString();
}

// Ctrl+P in the section window prints its page on the printer the dialog
// gives (here a PDF file), and the page stays where it was.
TEST_F(Launcher, CtrlPPrintsTheSectionsPage)
{
    Start(SampleDisc());
    ClickOn(Form1->Image2);
    ASSERT_TRUE(Form2->Showing());
    ThtmlVesk& view = Form2->htmlVesk1;
    view.ScrollTo(200);
    int position = view.GetScrollPos(), height = view.DocHeight;
    fs::path pdf = TestFolder("print") / "section.pdf";
    std::string asked;
    SetPrintDialogHook([&](const std::string& title) {
        asked = title;
        return TPrintJob::PdfFile(pdf.string(), title);
    });
    QTest::keyClick(plat::WidgetOf(view)->window()->focusWidget(), Qt::Key_P, Qt::ControlModifier);
    SetPrintDialogHook(nullptr);
    EXPECT_EQ(asked, view.Title);
    std::string text = PdfText(pdf.string());
    EXPECT_NE(text.find("The Story of Velmora"), std::string::npos) << text;
    EXPECT_NE(text.find("Port Solenne, 1987 to 2004"), std::string::npos);
    EXPECT_EQ(view.GetScrollPos(), position);
    EXPECT_EQ(view.DocHeight, height);
    EXPECT_TRUE(Form2->Showing());
}
