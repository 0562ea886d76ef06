// Form controls must not make pages slow. A long survey page with 2000
// controls (edit boxes, check boxes, radio buttons, drop-down lists, list
// boxes, text areas and buttons, some in table cells) is loaded and laid out
// through the viewer control beside the same page with each control's tag
// left out, in the same run; the difference divided by the controls is the
// extra cost of one control. Then both are scrolled a page at a time, one
// repaint per step with the events it leaves handled (the window's own paint
// among them), and a page with a tenth of the controls as well: a step must
// not grow with the controls that lie off screen.
//
// Targets: under 20 us per control for load + layout; the scroll step of the
// 2000-control page within a few per cent of the 200-control page's.
//
// Also measured on the big page: leaving it (Clear, and the widgets' deferred
// deletion after it), the first focus in one of its controls (which parks
// every control out of view so that Tab reaches it), a Tab from there, and
// leaving the page once the focus was in it.
#include "viewer/HTMLVesk.h"

#include "platform/Files.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr int ViewWidth = 780;
constexpr int ViewHeight = 469;
constexpr int Rounds = 5;

double Millis(const std::function<void()>& work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Questions of seven controls each; without controls only the text stays.
std::string SurveyPage(int controls, bool withControls)
{
    std::string page = "<HTML><HEAD><TITLE>Survey</TITLE></HEAD><BODY><FORM ACTION=\"mailto:x\">";
    auto control = [&](const std::string& tag) { return withControls ? tag : std::string(); };
    for (int i = 0; i < controls / 7; ++i) {
        std::string n = std::to_string(i);
        page += "<H3>Question " + n + "</H3><P>Your name for question " + n + ": " +
                control("<INPUT NAME=name" + n + " SIZE=24>") + " and whether you agree " +
                control("<INPUT TYPE=checkbox NAME=agree" + n + ">") + " yes, " +
                control("<INPUT TYPE=radio NAME=r" + n + " VALUE=a CHECKED>") + " often " +
                control("<INPUT TYPE=radio NAME=r" + n + " VALUE=b>") + " seldom.";
        page += "<TABLE BORDER=1><TR><TD>Year</TD><TD>" +
                control("<SELECT NAME=year" + n + "><OPTION>1987<OPTION>1988<OPTION SELECTED>1989</SELECT>") +
                "</TD><TD>Records " +
                control("<SELECT NAME=rec" + n + " MULTIPLE><OPTION>one<OPTION>two<OPTION>three</SELECT>") +
                "</TD></TR></TABLE>";
        page += "<P>Notes " + control("<TEXTAREA NAME=notes" + n + " ROWS=2 COLS=30>first line</TEXTAREA>") + "\n";
    }
    return page + control("<P><INPUT TYPE=submit>") + "</FORM></BODY></HTML>";
}

struct TFocusFigures {
    double FirstFocus = 0;   // focus into the page's first control, ms
    double Tab = 0;          // Tab from there to the next control, ms
    bool Focused = false;    // the focus went where it was sent
};

struct TFigures {
    double Load = 1e30;         // best load + layout, ms
    double ScrollStep = 1e30;   // best mean repaint per page step, ms
    double ScrollAgain = 0;     // mean repaint per page step on a second pass down the page, ms
    double Clear = 1e30;        // best Clear of the loaded page with the events after it, ms
    TFocusFigures SeenFocus;    // on a page scrolled through
    TFocusFigures FreshFocus;   // on a page just loaded
    double ClearFocused = 0;    // Clear after the focus was in the page, ms
    int Steps = 0;
    int Controls = 0;
};

void WaitUntilActive(const TForm& form)
{
    auto start = std::chrono::steady_clock::now();
    while (!form.Active() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        Application().ProcessMessages();
}

// Focuses the page's first control, then Tabs on: the time of each step
// with the events it leads to.
void MeasureFocus(ThtmlVesk& viewer, TFocusFigures& figures)
{
    TWinControl* first = viewer.DocumentRoot->FormControls.front()->TheControl();
    // What earlier steps left for the event loop is not the focus's work.
    Application().ProcessMessages();
    figures.FirstFocus = Millis([&] {
        first->SetFocus();
        Application().ProcessMessages();
    });
    TWinControl* second = viewer.DocumentRoot->FormControls[1]->TheControl();
    figures.Focused = first->Focused();
    figures.Tab = Millis([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        Application().ProcessMessages();
    });
    figures.Focused = figures.Focused && second->Focused();
}

TFigures Measure(const std::string& discName, bool focus)
{
    TForm form;
    form.SetClientSize(ViewWidth, ViewHeight);
    ThtmlVesk viewer(&form);
    viewer.SetBounds(0, 0, ViewWidth, ViewHeight);
    viewer.SetBorderStyle(THTMLBorderStyle::htSingle);
    form.Show();
    Application().ProcessMessages();
    WaitUntilActive(form);
    TBitmap image(viewer.PaintPanel.Width(), viewer.PaintPanel.Height());
    TCanvas canvas(&image);
    auto paint = [&] {
        viewer.PaintPanel.OffscreenCanvas = &canvas;
        viewer.PaintPanel.DrawBackground(canvas, false);
        viewer.DrawDocument(&viewer.PaintPanel);
        viewer.PaintPanel.OffscreenCanvas = nullptr;
    };
    // A page at a time down the page, one repaint each and the events it
    // leaves handled, as the message loop does between two key presses;
    // answers the steps.
    auto scroll = [&] {
        int page = viewer.PaintPanel.Height();
        int steps = 0;
        for (int y = page; y < viewer.DocHeight - page && steps < 200; y += page, ++steps) {
            viewer.SetScrollPos(y);
            paint();
            Application().ProcessMessages();
        }
        return steps;
    };
    TFigures figures;
    for (int round = 0; round < Rounds; ++round) {
        double clear = Millis([&] {
            viewer.Clear();
            Application().ProcessMessages();
        });
        if (round > 0) figures.Clear = std::min(figures.Clear, clear);
        figures.Load = std::min(figures.Load, Millis([&] { viewer.LoadFromFile(discName); }));
        paint();
        double total = Millis([&] { figures.Steps = scroll(); });
        if (figures.Steps > 0) figures.ScrollStep = std::min(figures.ScrollStep, total / figures.Steps);
    }
    figures.Controls = static_cast<int>(viewer.DocumentRoot->FormControls.size());
    // Once more through the page: every control it passes was seen before.
    viewer.SetScrollPos(0);
    paint();
    figures.ScrollAgain = Millis([&] { scroll(); }) / std::max(1, figures.Steps);
    if (focus && figures.Controls > 1) {
        // The focus into a page scrolled through (every control was seen),
        // then into a page just loaded.
        viewer.SetScrollPos(0);
        paint();
        MeasureFocus(viewer, figures.SeenFocus);
        viewer.Clear();
        Application().ProcessMessages();
        viewer.LoadFromFile(discName);
        paint();
        MeasureFocus(viewer, figures.FreshFocus);
        figures.ClearFocused = Millis([&] {
            viewer.Clear();
            Application().ProcessMessages();
        });
    }
    return figures;
}

}   // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application().Initialize(argc, argv);
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "velmora-forms-bench";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "controls.htm", std::ios::binary) << SurveyPage(2000, true);
    std::ofstream(dir / "plain.htm", std::ios::binary) << SurveyPage(2000, false);
    std::ofstream(dir / "few.htm", std::ios::binary) << SurveyPage(200, true);
    SetDiscRoot(dir.string());

    TFigures with = Measure("\\controls.htm", true);
    TFigures without = Measure("\\plain.htm", false);
    TFigures few = Measure("\\few.htm", false);
    double perControl = (with.Load - without.Load) * 1000.0 / std::max(1, with.Controls);
    std::printf("survey page, %d controls, best of %d rounds:\n", with.Controls, Rounds);
    std::printf("  load + layout   with controls %8.2f ms   without %8.2f ms   extra per control %6.2f us"
                " (target < 20 us)\n",
                with.Load, without.Load, perControl);
    std::printf("  scroll step     with controls %8.3f ms   without %8.3f ms   (%d steps of a page)\n", with.ScrollStep,
                without.ScrollStep, with.Steps);
    std::printf("  scroll step     %d controls %8.3f ms   %d controls %8.3f ms   ratio %5.2f"
                " (target: about 1, independent of the controls off screen)\n",
                few.Controls, few.ScrollStep, with.Controls, with.ScrollStep, with.ScrollStep / few.ScrollStep);
    std::printf("  leaving the page (Clear)   %d controls %8.2f ms   %d controls %8.2f ms   without %8.2f ms\n",
                few.Controls, few.Clear, with.Controls, with.Clear, without.Clear);
    std::printf("  scroll step again (every control seen before)   %d controls %8.3f ms   %d controls %8.3f ms\n",
                few.Controls, few.ScrollAgain, with.Controls, with.ScrollAgain);
    for (auto [name, f] :
         {std::pair{"page just loaded", with.FreshFocus}, std::pair{"page scrolled through", with.SeenFocus}})
        std::printf("  focus in the page, %-22s first focus %8.2f ms   Tab %8.2f ms%s\n", name, f.FirstFocus, f.Tab,
                    f.Focused ? "" : "   (the focus did not move!)");
    std::printf("  leaving the page after the focus was in it %8.2f ms\n", with.ClearFocused);
    std::filesystem::remove_all(dir);
    return 0;
}
