/*
 * Drives forms, controls, posted messages, timers, scroll bars and the clipboard through the
 * running toolkit and checks what their handlers see. The form tests share one application object:
 * they create forms through it, hang controls on them, and store what the handlers report in local
 * variables that are compared at the end. Errors thrown in handlers do not come back to the test
 * but are fetched as messages. After each of these tests the fixture destroys the forms and takes
 * the remaining messages, so the next one starts afresh. The last test needs no form; it changes
 * environment variables and puts them back.
 */
#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/Widget.h"

#include "TestSupport.h"

#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A control that records what reaches it.
class Recorder : public TWinControl {
public:
    using TWinControl::TWinControl;
    std::vector<std::string> Log;
    void HandleMessage(unsigned msg, std::intptr_t w, std::intptr_t) override
    {
        // The number is logged relative to WM_USER, so WM_USER + 102 with w = 7 reads "message 102
        // 7". Nothing is passed on to the base class.
        Log.push_back("message " + std::to_string(msg - WM_USER) + " " + std::to_string(w));
    }
};

class Forms : public testing::Test {
protected:
    // Runs after the test body has returned, so controls that are locals of a test are gone before
    // the form they were created on is destroyed.
    void TearDown() override
    {
        Application().DestroyForms();
        TakeMessages();
    }
};

}   // namespace

TEST_F(Forms, ActivationFollowsTheFocusBetweenTheProgramsWindows)
{
    // The form created first is the main form here, which decides what the two Close calls below
    // do: closing the second only hides it, closing this one ends the program.
    TForm* menu = Application().CreateForm<TForm>();
    TForm* section = Application().CreateForm<TForm>();
    std::vector<std::string> log;
    menu->OnActivate = [&](TObject*) { log.push_back("menu"); };
    section->OnActivate = [&](TObject*) { log.push_back("section"); };
    menu->SetClientSize(200, 100);
    section->SetClientSize(200, 100);

    menu->Show();
    section->Show();
    section->Close();   // not the main form: hidden, the focus goes back
    EXPECT_FALSE(section->Visible());
    EXPECT_FALSE(Application().Terminated());

    // Switching to another program and back is no activation.
    QWidget* w = plat::WidgetOf(*menu);
    // sendEvent delivers at once, so a wrong extra activation would already stand in the log as a
    // fourth entry when it is compared.
    QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &deactivate);
    QApplication::sendEvent(w, &activate);

    EXPECT_EQ(log, (std::vector<std::string>{"menu", "section", "menu"}));
    EXPECT_EQ(Application().ActiveForm(), menu);

    menu->Close();   // the main form's close ends the program
    EXPECT_TRUE(Application().Terminated());
}

TEST_F(Forms, ExceptionsInHandlersReachTheErrorHandlerOnly)
{
    TForm* form = Application().CreateForm<TForm>();
    form->SetClientSize(100, 100);
    TImage image(form);
    image.SetBounds(10, 10, 20, 20);
    std::vector<std::string> order;
    // The entry is logged before the throw, so the order shows that the click ran and that the
    // mouse-up handler still followed it.
    image.OnClick = [&](TObject*) {
        order.push_back("click");
        throw EConvertError("'x' is not a valid integer value");
    };
    image.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { order.push_back("up"); };
    form->Show();

    // The point is relative to the image's own widget, so (5, 5) lies inside its 20 x 20 area. Qt
    // does not support exceptions passing through its event delivery, so this one has to be caught
    // before it leaves the control's handler.
    QTest::mouseClick(plat::WidgetOf(image), Qt::LeftButton, {}, QPoint(5, 5));

    EXPECT_EQ(order, (std::vector<std::string>{"click", "up"}));   // the click comes first
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"'x' is not a valid integer value"});
    // The window is still usable.
    QTest::mouseClick(plat::WidgetOf(image), Qt::LeftButton, {}, QPoint(5, 5));
    // Two entries from each of the two clicks.
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(Forms, MouseMovesArriveInControlCoordinates)
{
    TForm* form = Application().CreateForm<TForm>();
    form->SetClientSize(100, 100);
    TImage image(form);
    image.SetBounds(30, 40, 20, 20);
    // Starts at a value the test does not expect, so a move that never arrives fails the
    // comparison. In form coordinates the move would read (33, 44).
    TPoint seen{-1, -1};
    image.OnMouseMove = [&](TObject*, TShiftState, int x, int y) { seen = {x, y}; };
    form->Show();
    MouseMoveTo(image, 3, 4);
    EXPECT_EQ(seen, Point(3, 4));
}

TEST_F(Forms, PostedMessagesArriveAfterTheCurrentEvent)
{
    TForm* form = Application().CreateForm<TForm>();
    Recorder target(form);
    // Posting only queues the message: "now" is logged after this call and still comes first, and
    // ProcessMessages makes the delivery.
    Application().PostMessage(&target, WM_USER + 102, 7, 0);
    target.Log.push_back("now");
    Application().ProcessMessages();
    EXPECT_EQ(target.Log, (std::vector<std::string>{"now", "message 102 7"}));
}

TEST_F(Forms, PictureControlsTakeThePicturesSize)
{
    std::filesystem::path root = TestFolder("forms-picture");
    SetDiscRoot(root.string());
    {
        TBitmap b(30, 12);
        b.SaveToFile((root / "pic.bmp").string());
    }
    TForm* form = Application().CreateForm<TForm>();
    TImage image(form);
    image.SetBounds(5, 5, 100, 100);
    image.AutoSize = true;
    // The file was saved as pic.bmp, so the name has to be found below the disc root whatever its
    // letter case.
    image.LoadFromFile("\\PIC.BMP");
    EXPECT_EQ(image.Width(), 30);
    EXPECT_EQ(image.Height(), 12);
    try {
        image.LoadFromFile("\\Data\\none.bmp");
        FAIL() << "loaded a missing picture";
    } catch (const EFOpenError& e) {
        // The message carries the name as the caller wrote it, without the disc root in front.
        EXPECT_EQ(e.Message, "Cannot open file \\Data\\none.bmp");
    }
    EXPECT_EQ(image.Picture().Width(), 30);   // the old picture stays
}

TEST_F(Forms, TimersTickWhileEnabled)
{
    TTimer timer;
    int ticks = 0;
    timer.SetInterval(5);
    timer.OnTimer = [&](TObject*) {
        // The wait below asks for three ticks, so it also proves that the throw on the second one
        // does not stop the timer.
        if (++ticks == 2) throw Exception("tick");   // reaches the error handler only
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 2000));
    EXPECT_EQ(TakeMessages().front(), "tick");
    timer.SetEnabled(false);
    int stopped = ticks;
    // Long enough for several 5 ms intervals, so a timer still running would raise the count.
    QTest::qWait(30);
    EXPECT_EQ(ticks, stopped);
}

TEST_F(Forms, ScrollBarsReportActionsAndKeepThePositionTheirOwnerSets)
{
    TForm* form = Application().CreateForm<TForm>();
    TScrollBar bar(form, TScrollBarKind::sbVertical);
    bar.SetBounds(0, 0, 16, 200);
    bar.SmallChange = 16;
    bar.LargeChange = 100;
    bar.SetPageSize(201);
    bar.SetParams(0, 0, 40000);   // documents taller than 32767 pixels
    bar.SetPosition(39990);
    // With a page of 201 the position is held to 40000 - 201 + 1 = 39800, although 39990 was asked
    // for.
    EXPECT_EQ(bar.Position(), 40000 - 201 + 1);   // the last position where a page fits

    std::vector<std::pair<TScrollCode, int>> seen;
    bar.OnScroll = [&](TObject*, TScrollCode code, int& pos) {
        seen.emplace_back(code, pos);
        if (code == SB_LINEUP) pos = 5;   // the owner decides
    };
    auto* widget = plat::WidgetOf(bar)->findChild<QScrollBar*>();
    ASSERT_NE(widget, nullptr);
    // The handler is offered 39800 - 16 = 39784 and replaces it with 5. The page step then starts
    // from there: 5 + 100 = 105. Three entries in all show that the owner's change is not reported
    // as another scroll.
    widget->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar.Position(), 5);
    widget->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar.Position(), 105);
    widget->triggerAction(QAbstractSlider::SliderToMinimum);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(SB_LINEUP, 39800 - 16));
    EXPECT_EQ(seen[1], std::make_pair(SB_PAGEDOWN, 105));
    EXPECT_EQ(seen[2], std::make_pair(SB_TOP, 0));
}

// Bars are drawn as the platform's classic bars, with edges that show on a
// light page, and point with the arrow whatever their neighbour's cursor is.
TEST_F(Forms, ScrollBarsLookAndPointAsThePlatformsDo)
{
    TForm* form = Application().CreateForm<TForm>();
    // A Qt widget without a cursor of its own takes its parent's, so the bar would show the I-beam
    // unless it sets the arrow itself.
    form->SetCursor(crIBeam);
    TScrollBar bar(form, TScrollBarKind::sbVertical);
    bar.SetBounds(0, 0, 16, 200);
    auto* widget = plat::WidgetOf(bar)->findChild<QScrollBar*>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(widget->style()->name().toLower(), "windows");
}

TEST_F(Forms, ClipboardTextIsSingleByte)
{
    // The bytes E9 and 80 are not valid UTF-8 here, so the text survives only if both directions
    // convert byte by byte. The space after \x80 also ends the escape, which would otherwise take
    // in the 5.
    SetClipboardText("Caf\xE9 \x80 5");
    EXPECT_EQ(ClipboardText(), "Caf\xE9 \x80 5");
}

// Before the toolkit starts, the program can tell that it would not: no
// display for the platform asked for, one that cannot be reached, or that
// platform not installed.
TEST(PlatformProblem, NamesWhatKeepsTheToolkitFromStarting)
{
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        const char* problem;
    };
    // A null variable is unset and an empty problem means the toolkit can start. The platform
    // asked for decides which display counts: xcb is not helped by a Wayland display, nor wayland
    // by DISPLAY, and offscreen needs neither.
    const Case Cases[] = {
        {nullptr, nullptr, nullptr, "no display"},
        // A display that is set but has no server behind it.
        {nullptr, ":99999", nullptr, "no display to open the window on (cannot connect to :99999)"},
        {nullptr, nullptr, "wayland-0", ""},
        {"xcb", nullptr, "wayland-0", "no display"},
        {"wayland", ":0", nullptr, "no display"},
        {"offscreen", nullptr, nullptr, ""},
    };
    // Copies the value, since a later setenv may invalidate the pointer from getenv, and keeps an
    // unset variable apart from an empty one.
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto set = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    const char* names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    std::optional<std::string> before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = saved(names[i]);
    for (const Case& c : Cases) {
        set(names[0], c.platform);
        set(names[1], c.display);
        set(names[2], c.wayland);
        std::string problem = PlatformProblem();
        // Only the start of the text is compared. An empty expectation would match any text this
        // way, so the next check is needed for those cases.
        EXPECT_EQ(problem.substr(0, std::string_view(c.problem).size()), c.problem) << (c.platform ? c.platform : "-");
        EXPECT_EQ(problem.empty(), *c.problem == 0) << problem;
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // case's values.
    for (int i = 0; i < 3; ++i)
        set(names[i], before[i] ? before[i]->c_str() : nullptr);
}
