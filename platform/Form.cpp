/*
 * Carries out a form's window operations on its Qt widget and reports showing, hiding and
 * destruction to the application object. BorderStyle and Position are plain fields read only when
 * a method runs, so they take effect at the next SetClientSize or Show, not when assigned.
 */
#include "Form.h"

#include "Application.h"
#include "Graphics.h"
#include "QtBridge.h"
#include "Screen.h"
#include "Widget.h"

#include <QColor>
#include <QGuiApplication>
#include <QPainter>

TForm::TForm() : TWinControl(nullptr), FormFont(std::make_unique<TFont>())
{
    Widget().IsForm = true;
    // Qt does not count this window when deciding whether the last one has closed; the program
    // ends through Terminate in Close.
    Widget().setAttribute(Qt::WA_QuitOnClose, false);
    SetVisible(false);
}

TForm::~TForm() { Application().FormHidden(this); }

void TForm::SetCaption(std::string caption, int codePage)
{
    Title = std::move(caption);
    // Decodes Title, not caption, which was moved from just above.
    Widget().setWindowTitle(FromCodePage(Title, codePage));
}

void TForm::SetClientSize(int width, int height)
{
    if (BorderStyle == TFormBorderStyle::bsSizeable)
        Widget().resize(width, height);
    else
        Widget().setFixedSize(width, height);
}

void TForm::Show()
{
    Qt::WindowFlags flags = Qt::Window;
    if (BorderStyle == TFormBorderStyle::bsNone) flags |= Qt::FramelessWindowHint;
    if (BorderStyle == TFormBorderStyle::bsSingle || BorderStyle == TFormBorderStyle::bsDialog)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    // Qt hides a widget whose flags are set, so they are touched only on a difference, and before
    // SetVisible.
    if (Widget().windowFlags() != flags) Widget().setWindowFlags(flags);
    // A window without a sizeable border keeps its size: the window manager
    // is told so, and offers no way to change it.
    if (BorderStyle != TFormBorderStyle::bsSizeable) Widget().setFixedSize(Widget().size());
    // Centred only while hidden, so showing a visible form again leaves it in place. On a
    // 1920-pixel screen, an 800-pixel form gets x = 560.
    if (Position == TPosition::poScreenCenter && !Widget().isVisible()) {
        Widget().move((Screen().Width() - Width()) / 2, (Screen().Height() - Height()) / 2);
    }
    SetVisible(true);
    BringToFront();
    Application().FormActivated(this);
}

void TForm::Hide()
{
    SetVisible(false);
    Application().FormHidden(this);
}

void TForm::Close()
{
    if (Application().MainForm() == this) {
        // Hidden first, so the application hears of it before Terminate.
        Hide();
        Application().Terminate();
    } else {
        Hide();
    }
}

void TForm::BringToFront()
{
    // The offscreen platform keeps no stacking order and says so on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) Widget().raise();
    Widget().activateWindow();
}

void TForm::DestroyHandle()
{
    // The toolkit makes the window again when the form is shown.
    Widget().hide();
    Widget().DestroyNative();
}

TFont& TForm::Font() { return *FormFont; }

bool TForm::Active() const { return Application().ActiveForm() == this; }

void TForm::Activate()
{
    if (OnActivate) OnActivate(this);
}

void TForm::PaintWidget(void* painter)
{
    TColor c = ColorToRGB(Color);
    // The cast is unchecked: painter must point to a QPainter.
    static_cast<QPainter*>(painter)->fillRect(Widget().rect(), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
}
