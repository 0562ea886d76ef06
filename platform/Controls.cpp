/*
 * Ties controls to toolkit widgets, made at once or, for deferred controls, when they come into
 * their parent's area or the widget is asked for. Until then bounds, visibility and cursor live in
 * the control's own fields; MakeWidget carries them over, and from then on the widget's geometry
 * is the one that counts. A deferred control's widget can be parked in the parent's stowage while
 * it is not to be seen, and ShowNative and HideNative move it out and in. Parents list their
 * children without owning them.
 */
#include "Controls.h"

#include "Application.h"
#include "Form.h"
#include "Widget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

using plat::ControlAccess;
using plat::ControlWidget;

namespace {

// Deferred controls made since the last event: those still visible in
// their parent's area then get their widgets.
std::vector<TControl*> Awaiting;
// True while a MakeAwaitedWidgets call is queued, so that one call serves every control that
// starts waiting before it runs.
bool AwaitPosted = false;

}   // namespace

TControl::TControl(TWinControl* parent)
    : TControl(parent, std::make_unique<ControlWidget>(this, parent ? plat::WidgetOf(*parent) : nullptr))
{
}

TControl::TControl(TWinControl* parent, std::unique_ptr<ControlWidget> widget)
    : Native(std::move(widget)), ParentControl(parent)
{
    Native->Owner = this;
    if (parent) {
        parent->Children.push_back(this);
        Native->show();
    }
}

TControl::TControl(TWinControl* parent, DeferWidget) : ParentControl(parent), Deferred(true)
{
    // Without a parent there is no area to come into, so such a control does not wait in the list.
    if (parent) {
        parent->Children.push_back(this);
        AwaitWidget();
    }
}

TControl::~TControl()
{
    // The slot is emptied rather than erased, because the other waiting controls hold their own
    // indexes into the list.
    if (AwaitSlot >= 0) Awaiting[std::size_t(AwaitSlot)] = nullptr;
    if (ParentControl) {
        auto& siblings = ParentControl->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

// Three deferred controls made in one event handler take slots 0, 1 and 2 and share one queued
// call. It runs back in the event loop, after the handler has had its chance to set their bounds.
void TControl::AwaitWidget()
{
    AwaitSlot = int(Awaiting.size());
    Awaiting.push_back(this);
    // Without an event loop the widgets come only when they are asked for.
    if (AwaitPosted || !QCoreApplication::instance()) return;
    AwaitPosted = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { Dispatch(MakeAwaitedWidgets); }, Qt::QueuedConnection);
}

void TControl::MakeAwaitedWidgets()
{
    // Cleared before any widget is made, so that a deferred control created meanwhile can queue a
    // new call.
    AwaitPosted = false;
    std::vector<TControl*> made;
    made.swap(Awaiting);
    for (TControl* control : made) {
        if (!control) continue;
        control->AwaitSlot = -1;
        control->MakeWidgetIfSeen();
    }
}

void TControl::MakeWidget() const
{
    auto* self = const_cast<TControl*>(this);
    QWidget* parent = ParentControl ? plat::WidgetOf(*ParentControl) : nullptr;
    // Making the parent's widget may have made this one.
    if (Native) return;
    if (AwaitSlot >= 0) {
        Awaiting[std::size_t(AwaitSlot)] = nullptr;
        self->AwaitSlot = -1;
    }
    // Worked out before Native is set: Left() and the other getters still read Bounds here, but
    // would read the new widget's default geometry afterwards.
    bool shown = IsVisible && parent && InParentArea();
    if (parent && !shown) parent = static_cast<ControlWidget*>(parent)->Stowage();
    Native = std::make_unique<ControlWidget>(self, parent);
    Native->setGeometry(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height);
    // Made whole before it is shown: each widget shown in a shown window
    // costs the toolkit a look at all its parent's widgets.
    self->WidgetMade();
    if (CursorShape != crDefault) Native->setCursor(plat::CursorOf(CursorShape));
    if (shown) Native->show();
    // Children without widgets were held back while this control had none, so they get their turn
    // now.
    if (auto* win = dynamic_cast<TWinControl*>(self))
        for (TControl* child : win->Children)
            child->MakeWidgetIfSeen();
}

// Any overlap counts. In a parent 100 wide, columns 0 to 99, a control at Left 99 is in the area
// and one at Left 100 is not; one 20 wide at Left -20 ends at column -1 and is out too.
bool TControl::InParentArea() const
{
    if (!ParentControl) return true;
    QRect area(0, 0, ParentControl->Width(), ParentControl->Height());
    return area.intersects(QRect(Left(), Top(), Width(), Height()));
}

// Does not force a widget on the parent; when the parent gets its own, MakeWidget comes back to
// the children.
void TControl::MakeWidgetIfSeen()
{
    if (Native || !IsVisible || !ParentControl || !ParentControl->Native) return;
    if (InParentArea()) MakeWidget();
}

// Unlike the other ways of showing a deferred control, this ignores the parent's area, so a
// control scrolled out of sight can still take the focus.
void TControl::ShowWidget()
{
    // A deferred holder (a panel around a radio button) is shown with it.
    if (ParentControl && ParentControl->Deferred) ParentControl->ShowWidget();
    Widget();
    if (IsVisible && Stowed()) ShowNative();
}

// For a deferred control with a parent, Native must exist already; callers check or make it first.
bool TControl::Stowed() const
{
    return Deferred && ParentControl && Native->parentWidget() != plat::WidgetOf(*ParentControl);
}

void TControl::ShowNative()
{
    QWidget* parent = ParentControl ? plat::WidgetOf(*ParentControl) : nullptr;
    if (parent && Native->parentWidget() != parent) Native->setParent(parent);
    // Needed even if the widget was visible before, as the toolkit hides a widget when its parent
    // changes.
    Native->show();
}

void TControl::HideNative()
{
    Native->hide();
    if (!ParentControl) return;
    QWidget* stowage = ControlAccess::Widget(*ParentControl).Stowage();
    if (Native->parentWidget() != stowage) Native->setParent(stowage);
}

void TControl::DropWidgetLater()
{
    if (!Native) return;
    Native->hide();
    // The widget may outlive this control until the toolkit deletes it, so its way back is cut
    // first.
    Native->Owner = nullptr;
    // Outside every callback no event of the widget's can be in progress,
    // and there may be no message loop to delete it later.
    if (plat::InsideCallback()) {
        Native.release()->deleteLater();
        return;
    }
    // The toolkit deletes child widgets with their parent, but these belong to their own controls,
    // so they are detached before the reset.
    if (auto* self = dynamic_cast<TWinControl*>(this)) self->ReleaseChildren();
    Native.reset();
}

int TControl::Left() const { return Native ? Native->x() : Bounds.Left; }
int TControl::Top() const { return Native ? Native->y() : Bounds.Top; }
int TControl::Width() const { return Native ? Native->width() : Bounds.Width; }
int TControl::Height() const { return Native ? Native->height() : Bounds.Height; }

// Negative sizes become 0, so a width of -3 is stored as 0. With a widget the toolkit reports the
// resize; without one, the alignment and Resized are called from here.
void TControl::SetBounds(int left, int top, int width, int height)
{
    QRect bounds(left, top, std::max(0, width), std::max(0, height));
    if (Native) {
        if (Native->geometry() == bounds) return;
        Native->setGeometry(bounds);
        if (IsVisible && Stowed() && InParentArea()) ShowNative();
        return;
    }
    TBounds old = Bounds;
    Bounds = {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
    bool moved = old.Left != Bounds.Left || old.Top != Bounds.Top;
    if (old.Width != Bounds.Width || old.Height != Bounds.Height) {
        // As the widget's resize would.
        if (auto* win = dynamic_cast<TWinControl*>(this)) win->AlignControls();
        Resized();
    }
    if (moved) MakeWidgetIfSeen();
}

void TControl::SetVisible(bool visible)
{
    if (!Native) {
        if (visible == IsVisible) return;
        IsVisible = visible;
        MakeWidgetIfSeen();
        return;
    }
    // For a deferred control, shown means out of the stowage. For others isHidden is asked rather
    // than isVisible, which would also be false merely because a parent is hidden.
    bool shown = ParentControl && Deferred ? !Stowed() : !Native->isHidden();
    if (visible == IsVisible && visible == shown) return;
    IsVisible = visible;
    if (!Deferred) {
        Native->setVisible(visible);
    } else if (!visible) {
        HideNative();
    } else if (InParentArea()) {
        ShowNative();
    }
    // A deferred control out of its parent's area stays hidden until it is
    // moved in or takes the focus.
}

bool TControl::Showing() const
{
    // A deferred control answers by its own flag and its parents, so it counts as showing even
    // while its widget is unmade or stowed.
    if (Deferred) return IsVisible && ParentControl && ParentControl->Showing();
    return Native->isVisible();
}

bool TControl::OnScreen() const
{
    if (Deferred) return IsVisible && ParentControl && ParentControl->OnScreen();
    return Native->isVisible() && !Native->window()->isMinimized();
}

void TControl::SetCursor(TCursor cursor)
{
    if (cursor == CursorShape) return;
    CursorShape = cursor;
    if (Native) Native->setCursor(plat::CursorOf(cursor));
}

void TControl::SetAlign(TAlign align)
{
    Alignment = align;
    if (ParentControl) ParentControl->AlignControls();
}

// Gives null when the topmost control is not a form.
TForm* TControl::ParentForm() const
{
    const TControl* c = this;
    while (c->ParentControl)
        c = c->ParentControl;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    // A stowed widget does not sit where the control belongs, so the position is added up through
    // the parents: point (3, 4) in a control at (10, 20) becomes (13, 24) in its parent.
    if ((!Native || Stowed()) && ParentControl) return ParentControl->ClientToScreen({p.X + Left(), p.Y + Top()});
    QPoint q = Widget().mapToGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    if ((!Native || Stowed()) && ParentControl) {
        TPoint q = ParentControl->ScreenToClient(p);
        return {q.X - Left(), q.Y - Top()};
    }
    QPoint q = Widget().mapFromGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

double TControl::PixelRatio() const
{
    if (Native) return Native->devicePixelRatioF();
    if (ParentControl) return ParentControl->PixelRatio();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

void TControl::Invalidate()
{
    if (Native) Native->update();
}

void TControl::InvalidateRect(const TRect& r)
{
    if (Native) Native->update(r.Left, r.Top, r.Width(), r.Height());
}

void TControl::Repaint()
{
    if (Native) Native->repaint();
}

void TControl::Update()
{
    // Paints what is marked for repainting now, and only that.
    if (Native && Native->isVisible()) QCoreApplication::sendPostedEvents(Native->window(), QEvent::UpdateRequest);
}

void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y)
{
    if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}
void TControl::MouseMove(TShiftState s, int x, int y)
{
    if (OnMouseMove) OnMouseMove(this, s, x, y);
}
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y)
{
    if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}
void TControl::Click()
{
    if (OnClick) OnClick(this);
}
void TControl::DblClick()
{
    if (OnDblClick) OnDblClick(this);
}
void TControl::PaintWidget(void*) {}

bool TControl::MouseWheel(TShiftState shift, int delta, int x, int y)
{
    bool handled = false;
    // Stays false unless the handler sets it, which tells the caller that the wheel was not used.
    if (OnMouseWheel) OnMouseWheel(this, shift, delta, x, y, handled);
    return handled;
}

TWinControl::TWinControl(TWinControl* parent) : TControl(parent) {}

TWinControl::TWinControl(TWinControl* parent, std::unique_ptr<ControlWidget> widget)
    : TControl(parent, std::move(widget))
{
}

TWinControl::TWinControl(TWinControl* parent, DeferWidget defer) : TControl(parent, defer) {}

// Must happen here, since the base class part, destroyed next, deletes the widget.
TWinControl::~TWinControl() { ReleaseChildren(); }

// Children that outlive their parent lose their window parent rather than
// being deleted by the toolkit under their owner's feet.
void TWinControl::ReleaseChildren()
{
    for (TControl* child : Children) {
        if (child->Native) {
            child->Native->hide();
            child->Native->setParent(nullptr);
        }
        // Keeps the child's destructor from reaching into the list of a parent that is gone.
        child->ParentControl = nullptr;
    }
    Children.clear();
}

bool TWinControl::Focused() const { return HasWidget() && Widget().hasFocus(); }

bool TWinControl::CanFocus() const
{
    // A control with no widget yet can still take the focus, because SetFocus makes one.
    if (!HasWidget()) return Showing();
    return Showing() && Widget().isEnabled();
}

void TWinControl::SetFocus()
{
    if (Deferred) ShowWidget();
    // Lets Tab and clicks reach the control from now on; FocusNextOutside passes over widgets
    // without the Tab policy.
    Widget().setFocusPolicy(Qt::StrongFocus);
    Widget().setFocus(Qt::OtherFocusReason);
}

void TWinControl::HandleMessage(unsigned, std::intptr_t, std::intptr_t) {}

bool TWinControl::TabPressed(TWinControl&, bool) { return false; }

// Offers the key to the holders first, from the nearest outwards, and then walks the window's
// focus chain. The chain is a ring, so coming back to the own widget means nothing else can take
// the focus, and the result is false.
bool TWinControl::FocusNextOutside(bool forward)
{
    for (TWinControl* holder = Parent(); holder; holder = holder->Parent())
        if (holder->TabPressed(*this, forward)) return true;
    QWidget* own = &Widget();
    QWidget* window = own->window();
    Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    for (QWidget* w = own; (w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) != own;) {
        // Widgets inside this control are passed over, or the focus would not leave it.
        if (w == window || own->isAncestorOf(w)) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || !w->isEnabled() || w->focusProxy())
            continue;
        if (!plat::EnterTabHolder(w, own, forward)) w->setFocus(reason);
        return true;
    }
    return false;
}

bool TWinControl::TabEntered(bool) { return false; }

// Each alClient child gets the whole area, so several of them overlap. A child without a widget
// aligns its own children from SetBounds, which carries a resize down the tree.
void TWinControl::AlignControls()
{
    for (TControl* child : Children) {
        if (child->Align() == TAlign::alClient) child->SetBounds(0, 0, Width(), Height());
        // A deferred child may have come into the grown area.
        child->MakeWidgetIfSeen();
    }
}

// The key is passed by reference, so a handler's change to it reaches the caller.
void TWinControl::KeyDown(unsigned short& key, TShiftState shift)
{
    if (OnKeyDown) OnKeyDown(this, key, shift);
}
void TWinControl::KeyUp(unsigned short& key, TShiftState shift)
{
    if (OnKeyUp) OnKeyUp(this, key, shift);
}
void TWinControl::KeyPress(char& key)
{
    if (OnKeyPress) OnKeyPress(this, key);
}
void TWinControl::DoEnter()
{
    if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit()
{
    if (OnExit) OnExit(this);
}
