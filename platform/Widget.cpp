/*
 * Turns the Qt events of a ControlWidget into calls on the control it stands for. Buttons,
 * modifiers and keys are first translated to the control library's own values, then the handler is
 * reached through ControlAccess, inside Dispatch for the control's event handlers. The event
 * method sees everything first and deals with orphaned widgets, posted messages and Tab before
 * Qt's own routing. Presses, releases and double clicks share PressedInside and LastPressWindow,
 * which decide whether a release counts as a click.
 */
#include "Widget.h"

#include "Application.h"
#include "Form.h"
#include "PostedMessage.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

namespace plat {

// Builds a bit set, so Ctrl with the left button held gives ssCtrl | ssLeft. On a release Qt no
// longer lists the released button among the held ones, so its bit is absent then.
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

namespace {

TMouseButton ButtonOf(Qt::MouseButton b)
{
    if (b == Qt::RightButton) return TMouseButton::mbRight;
    if (b == Qt::MiddleButton) return TMouseButton::mbMiddle;
    return TMouseButton::mbLeft;
}

}   // namespace

unsigned short VirtualKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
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
    // Qt's codes for digits and capital letters are their ASCII codes, as the virtual key codes
    // are: Key_A is 0x41 with or without Shift.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<unsigned short>(key);
    // F1 is 0x70 and the rest follow in order, so F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<unsigned short>(0x70 + key - Qt::Key_F1);
    return 0;
}

bool ControlAccess::TabPressed(TWinControl& from, bool forward)
{
    // Goes from the innermost control outwards and stops at the first that moves the focus; each
    // is told where the key was pressed, not which child was asked before it.
    for (TWinControl* c = &from; c; c = c->Parent())
        if (c->TabPressed(from, forward)) return true;
    return false;
}

bool IsTabKey(const QKeyEvent& k, bool& forward)
{
    if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (k.key() != Qt::Key_Tab && k.key() != Qt::Key_Backtab) return false;
    // Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift, and both mean backwards. The
    // direction is written only when the result is true.
    forward = k.key() == Qt::Key_Tab && !(k.modifiers() & Qt::ShiftModifier);
    return true;
}

bool EnterTabHolder(QWidget* w, const QWidget* from, bool forward)
{
    // The tab stop may be a plain Qt widget inside a control, so climb to the nearest widget that
    // has a control behind it.
    while (w && !dynamic_cast<ControlWidget*>(w))
        w = w->parentWidget();
    TControl* owner = w ? static_cast<ControlWidget*>(w)->Owner : nullptr;
    auto* holder = dynamic_cast<TWinControl*>(owner);
    // A control that is no TWinControl cannot be entered itself, so the search begins at its
    // parent.
    for (TWinControl* c = holder ? holder : owner ? owner->Parent() : nullptr; c; c = c->Parent()) {
        const QWidget* own = WidgetOf(*c);
        // Focus that is already inside this container is only moving within it, so entering it
        // again would throw the user back to its start or end. The equality test is needed because
        // isAncestorOf does not count the widget itself.
        if (own == from || own->isAncestorOf(from)) break;
        if (ControlAccess::TabEntered(*c, forward)) return true;
    }
    return false;
}

ControlWidget::ControlWidget(TControl* owner, QWidget* parent) : QWidget(parent), Owner(owner)
{
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    // Qt no longer clears the background before a paint event, so the control has to cover all of
    // the area being repainted.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QWidget* ControlWidget::Stowage()
{
    if (!HiddenHolder) {
        // As a Qt child it is deleted together with this widget.
        HiddenHolder = new QWidget(this);
        HiddenHolder->hide();
    }
    return HiddenHolder;
}

bool ControlWidget::event(QEvent* e)
{
    // A widget whose control is gone waits for its deletion and nothing else.
    if (!Owner) {
        // Qt carries out deleteLater through this event; swallowing it would leave the widget
        // alive.
        if (e->type() == QEvent::DeferredDelete) return QWidget::event(e);
        e->ignore();
        return false;
    }
    if (e->type() == PostedMessage::Kind()) {
        auto* m = static_cast<PostedMessage*>(e);
        // Only a TWinControl can take messages; for other controls the message is dropped but
        // still counts as handled.
        if (auto* win = dynamic_cast<TWinControl*>(Owner))
            Dispatch([&] { win->HandleMessage(m->Msg, m->WParam, m->LParam); });
        return true;
    }
    if (e->type() == QEvent::WindowActivate && IsForm) {
        // The cast relies on IsForm being set only where Owner is a TForm. The event still goes on
        // to QWidget below.
        Application().FormActivated(static_cast<TForm*>(Owner));
    }
    bool forward = true;
    // Tab has to be caught here, because QWidget::event moves the focus itself before
    // keyPressEvent would see the key. When no control takes it, Qt's own tab order applies.
    if (e->type() == QEvent::KeyPress && IsTabKey(*static_cast<QKeyEvent*>(e), forward)) {
        if (auto* win = dynamic_cast<TWinControl*>(Owner)) {
            bool moved = false;
            Dispatch([&] { moved = ControlAccess::TabPressed(*win, forward); });
            if (moved) return true;
        }
    }
    if (e->type() == QEvent::Leave && IsForm) {
        auto* form = static_cast<TForm*>(Owner);
        if (form->OnMouseLeave) Dispatch([&] { form->OnMouseLeave(form); });
    }
    return QWidget::event(e);
}

void ControlWidget::paintEvent(QPaintEvent* e)
{
    // Set before the control paints, so that it can limit its work to this part. The painter lives
    // only for this call and must not be kept.
    DirtyRect = e->rect();
    QPainter painter(this);
    Dispatch([&] { ControlAccess::Paint(*Owner, &painter); });
}

namespace {

// The window of the last left press. A double click's second press that
// lands in another window belongs to the first press's window, which a
// click on it may have closed; it must not act in the window now under the
// pointer.
QPointer<QWidget> LastPressWindow;

}   // namespace

void ControlWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        PressedInside = true;
        // Being a QPointer, this turns null if the window is destroyed, so the comparison in the
        // double click never meets a stale address.
        LastPressWindow = window();
    }
    TPoint p{int(e->position().x()), int(e->position().y())};
    Dispatch([&] {
        ControlAccess::MouseDown(*Owner, ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.X, p.Y);
    });
}

void ControlWidget::mouseMoveEvent(QMouseEvent* e)
{
    TPoint p{int(e->position().x()), int(e->position().y())};
    Dispatch([&] { ControlAccess::MouseMove(*Owner, ShiftOf(e->modifiers(), e->buttons()), p.X, p.Y); });
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* e)
{
    TPoint p{int(e->position().x()), int(e->position().y())};
    // Qt keeps sending the mouse to the pressed widget until the release, even outside it, hence
    // the test of the position. It is worked out before PressedInside is cleared on the next line.
    bool click = e->button() == Qt::LeftButton && PressedInside && rect().contains(p.X, p.Y);
    if (e->button() == Qt::LeftButton) PressedInside = false;
    // As the old library: the click comes before the button-up event.
    if (click) Dispatch([&] { ControlAccess::Click(*Owner); });
    Dispatch([&] {
        ControlAccess::MouseUp(*Owner, ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.X, p.Y);
    });
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Returning before PressedInside is set also keeps the release that follows from becoming a
    // click.
    if (e->button() == Qt::LeftButton && LastPressWindow != window()) return;
    // Qt sends a double click in place of the second press, so the flag is set here for the second
    // release to click as well.
    if (e->button() == Qt::LeftButton) PressedInside = true;
    TPoint p{int(e->position().x()), int(e->position().y())};
    // The second press comes first, so that the double click sees where it was.
    Dispatch([&] {
        ControlAccess::MouseDown(*Owner, ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()) | ssDouble, p.X,
                                 p.Y);
    });
    Dispatch([&] { ControlAccess::DblClick(*Owner); });
}

void ControlWidget::wheelEvent(QWheelEvent* e)
{
    TPoint p{int(e->position().x()), int(e->position().y())};
    bool used = false;
    TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    int delta = e->angleDelta().y();
    Dispatch([&] { used = ControlAccess::MouseWheel(*Owner, shift, delta, p.X, p.Y); });
    // An ignored wheel event is passed on by Qt to the parent widget, so an outer control can
    // scroll instead.
    if (!used) e->ignore();
}

void ControlWidget::keyPressEvent(QKeyEvent* e)
{
    auto* win = dynamic_cast<TWinControl*>(Owner);
    if (!win) return QWidget::keyPressEvent(e);
    unsigned short key = VirtualKeyOf(e->key());
    TShiftState shift = ShiftOf(e->modifiers(), Qt::NoButton);
    // KeyDown takes the key by reference, so a handler can change the value that is tested below.
    if (key) Dispatch([&] { ControlAccess::KeyDown(*win, key, shift); });
    QByteArray text = e->text().toLatin1();
    // Backspace also carries a one-character text, which is held back here. Pressing A without
    // Shift sends KeyDown 0x41 and then KeyPress 'a'; an arrow key has no text and sends KeyDown
    // alone.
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
    // Children are aligned first, so that Resized finds them already laid out for the new size.
    if (auto* win = dynamic_cast<TWinControl*>(Owner)) win->AlignControls();
    Dispatch([&] { ControlAccess::Resized(*Owner); });
}

void ControlWidget::closeEvent(QCloseEvent* e)
{
    // The window manager's close goes through the form's own Close.
    e->ignore();
    // Since the event is ignored, Qt does not hide the window itself; what happens to it is left
    // to Close.
    if (IsForm) Dispatch([&] { static_cast<TForm*>(Owner)->Close(); });
}

}   // namespace plat
