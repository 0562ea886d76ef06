// Platform-internal: the Qt widget behind every control, forwarding the
// toolkit's events to the control through the dispatch point.
#pragma once

#include "Forms.h"

#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

class TAccessibleContent;
class QAccessibleEvent;

namespace plat {

// Lets the widget reach the control's protected handlers.
struct ControlAccess {
    static void MouseDown(TControl& c, TMouseButton b, TShiftState s, int x, int y) { c.MouseDown(b, s, x, y); }
    static void MouseMove(TControl& c, TShiftState s, int x, int y) { c.MouseMove(s, x, y); }
    static void MouseUp(TControl& c, TMouseButton b, TShiftState s, int x, int y) { c.MouseUp(b, s, x, y); }
    static void Click(TControl& c) { c.Click(); }
    static void DblClick(TControl& c) { c.DblClick(); }
    static void Paint(TControl& c, void* painter) { c.PaintWidget(painter); }
    static void Resized(TControl& c) { c.Resized(); }
    static bool MouseWheel(TControl& c, TShiftState s, int d, int x, int y) { return c.MouseWheel(s, d, x, y); }
    static void KeyDown(TWinControl& c, unsigned short& k, TShiftState s) { c.KeyDown(k, s); }
    static void KeyUp(TWinControl& c, unsigned short& k, TShiftState s) { c.KeyUp(k, s); }
    static void KeyPress(TWinControl& c, char& k) { c.KeyPress(k); }
    static void Enter(TWinControl& c) { c.DoEnter(); }
    static void Exit(TWinControl& c) { c.DoExit(); }
    static bool WantsArrows(const TWinControl& c) { return c.WantsArrows(); }
    // Asks from and each control above it whether it moves the focus for
    // Tab itself; true when one did.
    static bool TabPressed(TWinControl& from, bool forward);
    static bool TabEntered(TWinControl& c, bool forward) { return c.TabEntered(forward); }
    static void Activate(TForm& f) { f.Activate(); }
    static ControlWidget& Widget(const TControl& c) { return c.Widget(); }
};

struct ControlWidget : QWidget {
    explicit ControlWidget(TControl* owner, QWidget* parent = nullptr);
    TControl* Owner;
    bool IsForm = false;
    bool PressedInside = false;
    // Drops the native window; the toolkit makes a new one when shown again.
    void DestroyNative() { destroy(); }
    // The part being repainted during a paint event.
    QRect DirtyRect;
    // What assistive technology is told of the control (Accessible.h): a
    // role when one was given (-1 none), the content it draws.
    int AccessRole = -1;
    TAccessibleContent* Content = nullptr;
    // A hidden holder for the hidden widgets of deferred child controls, made
    // when first needed: the toolkit looks at every child of a widget when
    // one of them is shown, and hidden ones kept here cost it nothing. It
    // stays in the same window, so moving a widget in and out is cheap.
    QWidget* Stowage();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* HiddenHolder = nullptr;
};

// The shift state of the toolkit's modifiers and buttons.
TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
// The virtual key code of a toolkit key, 0 for keys the system does not know.
unsigned short VirtualKeyOf(int key);
// Whether a key press is Tab or back tab (no Ctrl or Alt), and which way it goes.
bool IsTabKey(const QKeyEvent& k, bool& forward);
// The window's tab order reached widget w on a Tab or back tab from the
// widget from: when w lies in a control that orders the stops inside it
// itself (a page among its links), not one holding from, that control is
// entered as a whole instead; true when one took the focus.
bool EnterTabHolder(QWidget* w, const QWidget* from, bool forward);

// Whether a callback into the system is running: then a toolkit event may
// be in progress for any widget, and widgets are deleted only after it.
bool InsideCallback();

// Hears what assistive technology is told of content in place of the
// desktop's service (none for the service again): tests, where none runs.
void SetAccessibleListener(void (*listener)(QAccessibleEvent* event));

// The widget of a control, for platform code.
inline QWidget* WidgetOf(const TControl& c) { return &ControlAccess::Widget(c); }

// The shape a cursor value stands for.
Qt::CursorShape CursorShapeOf(TCursor cursor);
// The cursor a cursor value stands for: the program's own picture when its
// slot has one, else the shape.
QCursor CursorOf(TCursor cursor);

}   // namespace plat
