#include "Controls.h"

#include "Form.h"
#include "Widget.h"

#include <QCoreApplication>
#include <QCursor>

#include <algorithm>

using plat::ControlWidget;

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

TControl::~TControl()
{
    if (ParentControl) {
        auto& siblings = ParentControl->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TControl::DropWidgetLater()
{
    if (!Native) return;
    Native->hide();
    Native->Owner = nullptr;
    Native.release()->deleteLater();
}

int TControl::Left() const { return Native->x(); }
int TControl::Top() const { return Native->y(); }
int TControl::Width() const { return Native->width(); }
int TControl::Height() const { return Native->height(); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    QRect bounds(left, top, std::max(0, width), std::max(0, height));
    if (Native->geometry() == bounds) return;
    Native->setGeometry(bounds);
}

void TControl::SetVisible(bool visible)
{
    if (visible == IsVisible && visible != Native->isHidden()) return;
    IsVisible = visible;
    Native->setVisible(visible);
}

bool TControl::Showing() const { return Native->isVisible(); }
bool TControl::OnScreen() const { return Native->isVisible() && !Native->window()->isMinimized(); }

void TControl::SetCursor(TCursor cursor)
{
    if (cursor == CursorShape) return;
    CursorShape = cursor;
    Native->setCursor(plat::CursorOf(cursor));
}

void TControl::SetAlign(TAlign align)
{
    Alignment = align;
    if (ParentControl) ParentControl->AlignControls();
}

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

TWinControl::TWinControl(TWinControl* parent) : TControl(parent) {}

TWinControl::TWinControl(TWinControl* parent, std::unique_ptr<ControlWidget> widget)
    : TControl(parent, std::move(widget))
{
}

TWinControl::~TWinControl()
{
    // Children that outlive their parent lose their window parent rather than
    // being deleted by the toolkit under their owner's feet.
    for (TControl* child : Children) {
        if (child->Native) {
            child->Native->hide();
            child->Native->setParent(nullptr);
        }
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
