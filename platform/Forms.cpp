/*
 * Carries Qt events to the controls and the controls' calls back to Qt. Each TControl owns a
 * ControlWidget that points back at it; the widget turns a Qt event into the library's keys,
 * buttons and shift flags and raises the control's callbacks inside Dispatch, which hands
 * exceptions to the application object. Forms report showing and hiding to that object, which
 * keeps the one active form. The application, the screen and the message box hook are shared by
 * the whole process. Initialize must come before the first control, as Qt needs its application
 * object before a widget is made.
 */
#include "Forms.h"

#include "Graphics.h"
#include "Widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace plat {
namespace {

// A message posted with TApplication::PostMessage.
struct PostedMessage : QEvent {
    // The number is registered with Qt on the first call and then kept, so posting and receiving
    // agree on it; event() compares it before it casts.
    static QEvent::Type Kind()
    {
        static const QEvent::Type kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    PostedMessage(unsigned msg, std::intptr_t w, std::intptr_t l) : QEvent(Kind()), Msg(msg), WParam(w), LParam(l) {}
    unsigned Msg;
    std::intptr_t WParam, LParam;
};

TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier) s |= ssShift;
    if (mods & Qt::AltModifier) s |= ssAlt;
    if (mods & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

TMouseButton ButtonOf(Qt::MouseButton b)
{
    if (b == Qt::RightButton) return TMouseButton::mbRight;
    if (b == Qt::MiddleButton) return TMouseButton::mbMiddle;
    return TMouseButton::mbLeft;
}

// The virtual key code of a key, 0 for keys the system does not know.
unsigned short VirtualKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
    }
    // Qt numbers digits and capital letters by their ASCII codes, as the virtual key codes do, so
    // the value passes unchanged: Key_A is 0x41 on both sides.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<unsigned short>(key);
    // F1 to F12 are consecutive on both sides: F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<unsigned short>(0x70 + key - Qt::Key_F1);
    return 0;
}

} // namespace

// The number goes through the screen's slots first, so that a program's own cursor number ends as
// one of the shapes below; what is still unknown becomes the arrow.
Qt::CursorShape CursorShapeOf(TCursor cursor)
{
    switch (Screen().ShapeOf(cursor)) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

ControlWidget::ControlWidget(TControl* owner, QWidget* parent) : QWidget(parent), Owner(owner)
{
    setMouseTracking(true);
    // Tells Qt not to clear the background before painting, so the owner's PaintWidget has to
    // cover every pixel it is asked for; what it leaves out has undefined content.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ControlWidget::event(QEvent* e)
{
    if (e->type() == PostedMessage::Kind()) {
        auto* m = static_cast<PostedMessage*>(e);
        if (auto* win = dynamic_cast<TWinControl*>(Owner))
            Dispatch([&] { win->HandleMessage(m->Msg, m->WParam, m->LParam); });
        return true;
    }
    if (e->type() == QEvent::WindowActivate && IsForm) {
        Application().FormActivated(static_cast<TForm*>(Owner));
    }
    return QWidget::event(e);
}

void ControlWidget::paintEvent(QPaintEvent* e)
{
    DirtyRect = e->rect();
    // The painter stands outside Dispatch, so it lives until the callback has ended, by return or
    // by exception, and is closed before the paint event is over, as Qt requires.
    QPainter painter(this);
    Dispatch([&] { ControlAccess::Paint(*Owner, &painter); });
}

void ControlWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) PressedInside = true;
    TPoint p{int(e->position().x()), int(e->position().y())};
    Dispatch([&] { ControlAccess::MouseDown(*Owner, ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.X, p.Y); });
}

void ControlWidget::mouseMoveEvent(QMouseEvent* e)
{
    TPoint p{int(e->position().x()), int(e->position().y())};
    Dispatch([&] { ControlAccess::MouseMove(*Owner, ShiftOf(e->modifiers(), e->buttons()), p.X, p.Y); });
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* e)
{
    TPoint p{int(e->position().x()), int(e->position().y())};
    // Qt sends the release to the widget that got the press even when the pointer has left it. In
    // a control 80 wide, a release at x = 85 therefore gives MouseUp but no Click.
    bool click = e->button() == Qt::LeftButton && PressedInside && rect().contains(p.X, p.Y);
    // Cleared before the callbacks, so that a nested event loop started by Click does not find the
    // old press.
    if (e->button() == Qt::LeftButton) PressedInside = false;
    // As the old library: the click comes before the button-up event.
    if (click) Dispatch([&] { ControlAccess::Click(*Owner); });
    Dispatch([&] { ControlAccess::MouseUp(*Owner, ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.X, p.Y); });
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends this event in place of the second press, so the flag is set here too and the
    // release that follows makes a second Click.
    if (e->button() == Qt::LeftButton) PressedInside = true;
    TPoint p{int(e->position().x()), int(e->position().y())};
    // The second press comes first, so that the double click sees where it was.
    Dispatch([&] { ControlAccess::MouseDown(*Owner, ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()) | ssDouble, p.X, p.Y); });
    Dispatch([&] { ControlAccess::DblClick(*Owner); });
}

void ControlWidget::wheelEvent(QWheelEvent* e)
{
    TPoint p{int(e->position().x()), int(e->position().y())};
    bool used = false;
    TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    int delta = e->angleDelta().y();
    Dispatch([&] { used = ControlAccess::MouseWheel(*Owner, shift, delta, p.X, p.Y); });
    // Qt offers an ignored wheel event to the parent widget, so a control that does not use the
    // wheel leaves it to its container.
    if (!used) e->ignore();
}

// Keys with a virtual code raise KeyDown, keys with one Latin-1 character raise KeyPress, and many
// raise both. The A key gives KeyDown with 0x41, then KeyPress; an arrow has no text and stops
// after KeyDown; a comma has no code in VirtualKeyOf and gives KeyPress alone.
void ControlWidget::keyPressEvent(QKeyEvent* e)
{
    auto* win = dynamic_cast<TWinControl*>(Owner);
    if (!win) return QWidget::keyPressEvent(e);
    unsigned short key = VirtualKeyOf(e->key());
    TShiftState shift = ShiftOf(e->modifiers(), Qt::NoButton);
    if (key) Dispatch([&] { ControlAccess::KeyDown(*win, key, shift); });
    QByteArray text = e->text().toLatin1();
    if (text.size() == 1 && key != VK_BACK) {
        char c = text[0];
        Dispatch([&] { ControlAccess::KeyPress(*win, c); });
    }
}

void ControlWidget::keyReleaseEvent(QKeyEvent* e)
{
    auto* win = dynamic_cast<TWinControl*>(Owner);
    if (!win) return QWidget::keyReleaseEvent(e);
    unsigned short key = VirtualKeyOf(e->key());
    if (key) Dispatch([&] { ControlAccess::KeyUp(*win, key, ShiftOf(e->modifiers(), Qt::NoButton)); });
}

void ControlWidget::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (auto* win = dynamic_cast<TWinControl*>(Owner)) Dispatch([&] { ControlAccess::Enter(*win); });
}

void ControlWidget::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    if (auto* win = dynamic_cast<TWinControl*>(Owner)) Dispatch([&] { ControlAccess::Exit(*win); });
}

void ControlWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Children are aligned first, so that the resize callback finds them at their new size.
    if (auto* win = dynamic_cast<TWinControl*>(Owner)) win->AlignControls();
    Dispatch([&] { ControlAccess::Resized(*Owner); });
}

void ControlWidget::closeEvent(QCloseEvent* e)
{
    // The window manager's close goes through the form's own Close.
    e->ignore();
    if (IsForm) Dispatch([&] { static_cast<TForm*>(Owner)->Close(); });
}

} // namespace plat

using plat::ControlWidget;

// ---- TControl --------------------------------------------------------------

TControl::TControl(TWinControl* parent)
    : TControl(parent, std::make_unique<ControlWidget>(this, parent ? plat::WidgetOf(*parent) : nullptr))
{
}

// Takes a widget made by the caller, possibly of a derived class, and points it at this control. A
// child joins its parent's list and is shown, since Qt leaves a child hidden when it is added to a
// parent already on screen; a control without a parent stays hidden until SetVisible.
TControl::TControl(TWinControl* parent, std::unique_ptr<ControlWidget> widget)
    : Native(std::move(widget)), ParentControl(parent)
{
    Native->Owner = this;
    if (parent) {
        parent->Children.push_back(this);
        Native->show();
    }
}

// ParentControl is null for a form and for a child whose parent was destroyed first; otherwise the
// parent's list must lose this pointer before the control is gone.
TControl::~TControl()
{
    if (ParentControl) {
        auto& siblings = ParentControl->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

int TControl::Left() const { return Native->x(); }
int TControl::Top() const { return Native->y(); }
int TControl::Width() const { return Native->width(); }
int TControl::Height() const { return Native->height(); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    Native->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

void TControl::SetVisible(bool visible)
{
    IsVisible = visible;
    Native->setVisible(visible);
}

bool TControl::Showing() const { return Native->isVisible(); }

void TControl::SetCursor(TCursor cursor)
{
    // The shape is looked up when the number is set, and setting the same number again ends here,
    // so fill the screen's slot before giving its number to a control.
    if (cursor == CursorShape) return;
    CursorShape = cursor;
    Native->setCursor(QCursor(plat::CursorShapeOf(cursor)));
}

void TControl::SetAlign(TAlign align)
{
    Alignment = align;
    if (ParentControl) ParentControl->AlignControls();
}

// Climbs to the topmost control, which may be this one. The result is null when that control is
// not a form.
TForm* TControl::ParentForm() const
{
    const TControl* c = this;
    while (c->ParentControl) c = c->ParentControl;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    QPoint q = Native->mapToGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    QPoint q = Native->mapFromGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

void TControl::Invalidate() { Native->update(); }
void TControl::InvalidateRect(const TRect& r) { Native->update(r.Left, r.Top, r.Width(), r.Height()); }
void TControl::Repaint() { Native->repaint(); }
void TControl::Update()
{
    // Paints what is marked for repainting now, and only that.
    if (Native->isVisible()) QCoreApplication::sendPostedEvents(Native->window(), QEvent::UpdateRequest);
}

void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) { if (OnMouseDown) OnMouseDown(this, b, s, x, y); }
void TControl::MouseMove(TShiftState s, int x, int y) { if (OnMouseMove) OnMouseMove(this, s, x, y); }
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) { if (OnMouseUp) OnMouseUp(this, b, s, x, y); }
void TControl::Click() { if (OnClick) OnClick(this); }
void TControl::DblClick() { if (OnDblClick) OnDblClick(this); }
void TControl::PaintWidget(void*) {}

bool TControl::MouseWheel(TShiftState shift, int delta, int x, int y)
{
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, delta, x, y, handled);
    return handled;
}

// ---- TWinControl -----------------------------------------------------------

TWinControl::TWinControl(TWinControl* parent) : TControl(parent) {}

TWinControl::TWinControl(TWinControl* parent, std::unique_ptr<ControlWidget> widget)
    : TControl(parent, std::move(widget))
{
}

// Runs before TControl's destructor frees the widget, which would delete its Qt children with it.
// Clearing ParentControl keeps a child's own destructor from reaching into the list of a parent
// that is gone.
TWinControl::~TWinControl()
{
    // Children that outlive their parent lose their window parent rather than
    // being deleted by the toolkit under their owner's feet.
    for (TControl* child : Children) {
        child->Native->hide();
        child->Native->setParent(nullptr);
        child->ParentControl = nullptr;
    }
}

bool TWinControl::Focused() const { return Widget().hasFocus(); }
bool TWinControl::CanFocus() const { return Widget().isVisible() && Widget().isEnabled(); }

void TWinControl::SetFocus()
{
    Widget().setFocusPolicy(Qt::StrongFocus);
    Widget().setFocus(Qt::OtherFocusReason);
}

void TWinControl::HandleMessage(unsigned, std::intptr_t, std::intptr_t) {}

// Only alClient has an effect here: such a child fills the whole client area, and several of them
// cover one another. Resizing a child brings its own resizeEvent, which aligns the next level
// down.
void TWinControl::AlignControls()
{
    for (TControl* child : Children)
        if (child->Align() == TAlign::alClient) child->SetBounds(0, 0, Width(), Height());
}

void TWinControl::KeyDown(unsigned short& key, TShiftState shift) { if (OnKeyDown) OnKeyDown(this, key, shift); }
void TWinControl::KeyUp(unsigned short& key, TShiftState shift) { if (OnKeyUp) OnKeyUp(this, key, shift); }
void TWinControl::KeyPress(char& key) { if (OnKeyPress) OnKeyPress(this, key); }
void TWinControl::DoEnter() { if (OnEnter) OnEnter(this); }
void TWinControl::DoExit() { if (OnExit) OnExit(this); }

// ---- TTimer ----------------------------------------------------------------

struct TTimer::Impl {
    QTimer Timer;
};

TTimer::TTimer() : Clock(std::make_unique<Impl>())
{
    // OnTimer is read at each tick, so it may be set or cleared while the timer runs. The
    // connection ends with the QTimer, which this object owns, so no tick comes after the object
    // is gone.
    QObject::connect(&Clock->Timer, &QTimer::timeout, [this] {
        if (OnTimer) Dispatch([this] { OnTimer(this); });
    });
    Clock->Timer.start(IntervalMs);
}

// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
TTimer::~TTimer() = default;

// A QTimer with interval 0 would fire on each pass of the event loop; here 0 and below mean
// stopped, even while the timer is enabled. Starting a running timer begins its interval anew.
void TTimer::SetInterval(int ms)
{
    IntervalMs = std::max(0, ms);
    if (IsEnabled && IntervalMs > 0) Clock->Timer.start(IntervalMs);
    else Clock->Timer.stop();
}

void TTimer::SetEnabled(bool enabled)
{
    IsEnabled = enabled;
    if (IsEnabled && IntervalMs > 0) Clock->Timer.start(IntervalMs);
    else Clock->Timer.stop();
}

// ---- TForm -----------------------------------------------------------------

TForm::TForm() : TWinControl(nullptr), FormFont(std::make_unique<TFont>())
{
    Widget().IsForm = true;
    Widget().setAttribute(Qt::WA_QuitOnClose, false);
    SetVisible(false);
}

TForm::~TForm()
{
    Application().FormHidden(this);
}

void TForm::SetCaption(std::string caption)
{
    Title = std::move(caption);
    Widget().setWindowTitle(QString::fromLatin1(Title.c_str()));
}

void TForm::SetClientSize(int width, int height) { Widget().resize(width, height); }

void TForm::Show()
{
    Qt::WindowFlags flags = Qt::Window;
    if (BorderStyle == TFormBorderStyle::bsNone) flags |= Qt::FramelessWindowHint;
    if (BorderStyle == TFormBorderStyle::bsSingle || BorderStyle == TFormBorderStyle::bsDialog)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    if (Widget().windowFlags() != flags) Widget().setWindowFlags(flags);
    // This test comes after the flags, whose change may have hidden the window. A form still on
    // screen stays where the user moved it; a hidden one is centred anew at each Show.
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

void TForm::Activate() { if (OnActivate) OnActivate(this); }

void TForm::PaintWidget(void* painter)
{
    TColor c = ColorToRGB(Color);
    static_cast<QPainter*>(painter)->fillRect(Widget().rect(), QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
}

// ---- TApplication ----------------------------------------------------------

TApplication& Application()
{
    static TApplication app;
    return app;
}

void TApplication::Initialize(int& argc, char** argv)
{
#ifdef __GLIBC__
    // A page is hundreds of thousands of small blocks, freed together when
    // the next page comes. The allocator would hand the freed memory back to
    // the system at once, and the next page would take every page of it
    // again, zeroed, one fault at a time; so up to RetainedHeap of it stays
    // for reuse.
    constexpr int RetainedHeap = 64 << 20;
    mallopt(M_TRIM_THRESHOLD, RetainedHeap);
#endif
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        // The toolkit wants a private runtime folder and complains on every
        // start without one (as under a bare virtual display or in CI).
        std::error_code ec;
        std::filesystem::path runtime =
            std::filesystem::temp_directory_path(ec) / ("velmora-runtime-" + std::to_string(getuid()));
        std::filesystem::create_directories(runtime, ec);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, ec);
        if (!ec) qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
    }
    if (!QApplication::instance()) {
        // Nothing here deletes it, so it is still there when static objects are destroyed at exit.
        // QApplication keeps the reference to argc, so argc and argv must live as long.
        static QApplication* qt = new QApplication(argc, argv);
        (void)qt;
    }
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::AddForm(std::unique_ptr<TForm> form)
{
    Forms.push_back(std::move(form));
}

void TApplication::Run()
{
    QApplication::setApplicationDisplayName(QString::fromLatin1(Title.c_str()));
    IsTerminated = false;
    if (TForm* main = MainForm()) main->Show();
    // quit() has no effect before exec() starts, so a Terminate called while the main form is
    // being shown is caught by the flag.
    if (!IsTerminated) QApplication::exec();
}

// Handles user input as well, so a handler that calls this can be entered again before it returns.
void TApplication::ProcessMessages() { QApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Terminate()
{
    IsTerminated = true;
    QApplication::quit();
}

void TApplication::DestroyForms()
{
    while (!Forms.empty()) Forms.pop_back();
    Active = nullptr;
}

void TApplication::HandleException(const std::exception& e) { ShowException(e.what()); }

void TApplication::ShowException(const std::string& message)
{
    if (OnException) {
        OnException(message);
        return;
    }
    MessageBox(message, Title, MB_OK | MB_ICONERROR);
}

void TApplication::PostMessage(TWinControl* target, unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    if (!target) return;
    // Qt owns the posted event and deletes it after delivery, or with the target's widget if that
    // goes first. The call returns at once; HandleMessage runs later, from the event loop.
    QCoreApplication::postEvent(plat::WidgetOf(*target), new plat::PostedMessage(msg, wParam, lParam));
}

void TApplication::FormActivated(TForm* form)
{
    if (!form || form == Active || !form->Showing()) return;
    // Set before the callback, so that an OnActivate that shows this form again stops at the test
    // above. The same test keeps OnActivate quiet when the user leaves the program and returns, as
    // Active is still this form.
    Active = form;
    Dispatch([form] { plat::ControlAccess::Activate(*form); });
}

void TApplication::FormHidden(TForm* form)
{
    if (form != Active) return;
    // Cleared first, so that no pointer to a form being destroyed stays behind when no other form
    // is visible.
    Active = nullptr;
    // The focus returns to another visible form of the program, the main one first.
    for (const auto& f : Forms) {
        if (f.get() != form && f->Showing()) {
            f->BringToFront();
            FormActivated(f.get());
            return;
        }
    }
}

// The error handlers run inside a try of their own, because an exception from OnException or from
// the message box must not reach Qt's event loop either; such a second one is dropped.
void Dispatch(const std::function<void()>& callback)
{
    try {
        callback();
    } catch (const std::exception& e) {
        try {
            Application().HandleException(e);
        } catch (...) {
        }
    } catch (...) {
        try {
            Application().ShowException("Unknown error");
        } catch (...) {
        }
    }
}

// ---- Message boxes ---------------------------------------------------------

namespace {
MessageBoxHook BoxHook;
}

// The previous hook is returned so that the caller can put it back; setting an empty one brings
// back the real boxes.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    MessageBoxHook previous = std::move(BoxHook);
    BoxHook = std::move(hook);
    return previous;
}

int MessageBox(std::string_view text, std::string_view caption, int flags)
{
    std::string t(text), c(caption);
    if (BoxHook) return BoxHook(t, c, flags);
    QMessageBox box;
    box.setWindowTitle(QString::fromLatin1(c.c_str()));
    box.setText(QString::fromLatin1(t.c_str()));
    // The second hex digit of the flags picks the icon and the lowest one the buttons, so both fit
    // in one value; an icon not named below becomes Information.
    int icon = flags & 0xF0;
    box.setIcon(icon == MB_ICONERROR     ? QMessageBox::Critical
                : icon == MB_ICONWARNING ? QMessageBox::Warning
                : icon == MB_ICONQUESTION ? QMessageBox::Question
                                          : QMessageBox::Information);
    int kind = flags & 0x0F;
    if (kind == MB_YESNO) box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    else if (kind == MB_OKCANCEL) box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    else box.setStandardButtons(QMessageBox::Ok);
    // Runs a nested event loop: timers and painting go on while the box waits.
    int result = box.exec();
    switch (result) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
    }
}

void ShowMessage(std::string_view text) { MessageBox(text, Application().Title, MB_OK); }

// ---- TScreen ---------------------------------------------------------------

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

int TScreen::Width() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int TScreen::Height() const
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

TPoint TScreen::CursorPos() const
{
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

// An existing slot is overwritten, so a number occurs once at most and ShapeOf may stop at its
// first match.
void TScreen::SetCursorSlot(int slot, TCursor shape)
{
    for (auto& entry : Slots)
        if (entry.first == slot) {
            entry.second = shape;
            return;
        }
    Slots.emplace_back(slot, shape);
}

// One step only: the shape found is not looked up again, and a number without a slot stands for
// itself.
TCursor TScreen::ShapeOf(TCursor cursor) const
{
    for (const auto& entry : Slots)
        if (entry.first == cursor) return entry.second;
    return cursor;
}

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == Override) return;
    // Qt stacks override cursors. Dropping the old one before adding the new leaves at most one
    // from here on the stack, so that crDefault gives the controls their own cursors back.
    if (Override != crDefault) QApplication::restoreOverrideCursor();
    Override = cursor;
    if (Override != crDefault) QApplication::setOverrideCursor(QCursor(plat::CursorShapeOf(Override)));
}
