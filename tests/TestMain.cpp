// One application object for the whole test program, on the offscreen
// platform, with message boxes replaced by a recorder.
#include "TestSupport.h"

#include "platform/Forms.h"
#include "platform/Widget.h"

#include <QTest>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <fstream>

namespace {
// Runs the test program around one application object and supplies the tests with message texts,
// scratch folders and mouse input. The hook that main installs appends a message box's text to
// this list and answers IDOK at once; TakeMessages empties it. The list lives as long as the
// program, so texts left behind by one test turn up in the next call, even from another test. The
// mouse helpers take points in the control's own coordinates.
std::vector<std::string> Messages;
}

std::vector<std::string> TakeMessages()
{
    // Swapping with an empty vector hands the texts over and resets the list together, so a second
    // call returns nothing.
    std::vector<std::string> taken;
    taken.swap(Messages);
    return taken;
}

std::filesystem::path TestFolder(const std::string& name)
{
    // Below a folder of the running test's own: the tests run in parallel.
    std::string test = "none";
    // Outside a running test the pointer is null and the folder goes below "none".
    if (const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    std::filesystem::path dir = std::filesystem::path(VELMORA_TEST_OUTPUT) / test / name;
    // Asking twice for the same name in one test wipes what the first call's folder held.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void MouseMoveTo(const TControl& control, int x, int y)
{
    QWidget* widget = plat::WidgetOf(control);
    QPointF local(x, y);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void MouseClickOn(const TControl& control, int x, int y)
{
    QTest::mouseClick(plat::WidgetOf(control), Qt::LeftButton, {}, QPoint(x, y));
}

void MouseDrag(const TControl& control, int x0, int y0, int x1, int y1)
{
    QWidget* widget = plat::WidgetOf(control);
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(x0, y0));
    for (int step = 1; step <= 4; ++step) {
        // Whole-number steps: a drag from 0 to 10 moves to 2, 5, 7 and 10, so the last move lands
        // on the release point.
        QPointF at(x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4);
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(x1, y1));
}

// As the toolkit delivers a double click: a click, then the second press as
// the double-click event, then its release.
void MouseDoubleClickOn(const TControl& control, int x, int y)
{
    QWidget* widget = plat::WidgetOf(control);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(x, y));
    QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(x, y));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(x, y));
}

void MouseWheelOn(const TControl& control, int x, int y, int delta)
{
    QWidget* widget = plat::WidgetOf(control);
    QPointF at(x, y);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

std::filesystem::path SampleDisc() { return std::filesystem::path(VELMORA_SOURCE_DIR) / "disc"; }

int main(int argc, char** argv)
{
    // The last argument, 0, keeps a platform already set in the environment. This has to precede
    // Initialize, since Qt picks its platform when the application object is built.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application().Initialize(argc, argv);
    SetMessageBoxHook([](const std::string& text, const std::string&, int) {
        Messages.push_back(text);
        return IDOK;
    });
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
