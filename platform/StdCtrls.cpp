// The standard controls' common part (font, client size, focus and the
// events of the widget inside), single-line edits, buttons, check boxes,
// panels and radio buttons.
#include "StdCtrls.h"

#include "Application.h"
#include "CodePages.h"
#include "QtBridge.h"
#include "StdWidgets.h"
#include "Widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <map>

namespace plat {

namespace {

int CodePageOf(const TFont& font) { return CodePageForCharSet(font.CharSet()); }

}   // namespace

QString FromCodePage(std::string_view text, const TFont& font) { return ::FromCodePage(text, CodePageOf(font)); }

std::string ToCodePage(const QString& text, const TFont& font) { return ::ToCodePage(text, CodePageOf(font)); }

StdWatcher::StdWatcher(TStdControl* owner, QWidget* outer) : Owner(owner), Outer(outer) {}

void StdWatcher::RaiseClick()
{
    if (Owner) Dispatch([&] { ControlAccess::Click(*Owner); });
}

bool StdWatcher::eventFilter(QObject* watched, QEvent* e)
{
    if (!Owner) return false;
    if (watched == Outer) {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            PassOn(e);
            e->accept();
            return true;
        default: return false;
        }
    }
    if (watched == parent()) return InnerEvent(static_cast<QWidget*>(watched), e);
    return false;
}

void StdWatcher::PassOn(QEvent* e)
{
    auto* inner = static_cast<QWidget*>(parent());
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
        QApplication::sendEvent(inner, &copy);
        return;
    }
    auto* m = static_cast<QMouseEvent*>(e);
    QPoint at = m->position().toPoint();
    QWidget* target = Outer->childAt(at);
    if (!target) return;
    // The press of a real click gives the focus to the widget clicked.
    if (e->type() == QEvent::MouseButtonPress && (inner->focusPolicy() & Qt::ClickFocus))
        inner->setFocus(Qt::MouseFocusReason);
    if (!Owner) return;
    QPointF local = target->mapFrom(Outer, m->position());
    QMouseEvent copy(m->type(), local, m->scenePosition(), m->globalPosition(), m->button(), m->buttons(),
                     m->modifiers());
    QApplication::sendEvent(target, &copy);
}

void StdWatcher::WheelToParents(QWidget* inner, QWheelEvent* e)
{
    // As the toolkit passes on a wheel that a widget leaves: to each parent
    // in turn, up to the window, until one takes it.
    for (QWidget* w = inner->parentWidget(); w; w = w->parentWidget()) {
        QPointF at = w->mapFromGlobal(e->globalPosition());
        QWheelEvent copy(at, e->globalPosition(), e->pixelDelta(), e->angleDelta(), e->buttons(), e->modifiers(),
                         e->phase(), e->inverted(), e->source());
        QApplication::sendEvent(w, &copy);
        if (copy.isAccepted() || w->isWindow()) break;
    }
    e->accept();
}

bool StdWatcher::InnerEvent(QWidget* inner, QEvent* e)
{
    switch (e->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // A drop-down opening or another program's window taking over is no
        // move of the focus between the program's controls.
        Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
        TWinControl* owner = Owner;
        if (e->type() == QEvent::FocusIn)
            Dispatch([&] { ControlAccess::Enter(*owner); });
        else
            Dispatch([&] { ControlAccess::Exit(*owner); });
        return false;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        bool forward = true;
        if (IsTabKey(*k, forward)) {
            // The holders may order Tab themselves (a page among its links).
            TStdControl* owner = Owner;
            bool moved = false;
            Dispatch([&] { moved = ControlAccess::TabPressed(*owner, forward) || owner->TabOn(forward); });
            if (moved) e->accept();
            return moved;
        }
        unsigned short key = VirtualKeyOf(k->key());
        // Tab moves the focus before any control sees it, as in a dialog.
        if (!key || key == VK_TAB) return false;
        TWinControl* owner = Owner;
        Dispatch([&] { ControlAccess::KeyDown(*owner, key, ShiftOf(k->modifiers(), Qt::NoButton)); });
        // A handler that cleared the key, or took the control away, ends it.
        if (!Owner || key == 0) {
            e->accept();
            return true;
        }
        // A focused push button is pressed by Enter as by the space bar.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && qobject_cast<QPushButton*>(inner)) {
            static_cast<QPushButton*>(inner)->click();
            e->accept();
            return true;
        }
        return false;
    }
    case QEvent::Wheel:
        // The wheel over a drop-down list that has no focus scrolls the page
        // behind it instead of changing the choice.
        if (qobject_cast<QComboBox*>(inner) && !inner->hasFocus()) {
            WheelToParents(inner, static_cast<QWheelEvent*>(e));
            return true;
        }
        return false;
    default: return false;
    }
}

void PaintSunkenEdge(QWidget& widget)
{
    QPainter p(&widget);
    int right = widget.width() - 1;
    int bottom = widget.height() - 1;
    auto edge = [&](TColor topLeft, TColor bottomRight, int inset) {
        p.setPen(ToQColor(ColorToRGB(topLeft)));
        p.drawLine(inset, bottom - inset, inset, inset);
        p.drawLine(inset, inset, right - inset, inset);
        p.setPen(ToQColor(ColorToRGB(bottomRight)));
        p.drawLine(right - inset, inset, right - inset, bottom - inset);
        p.drawLine(right - inset, bottom - inset, inset, bottom - inset);
    };
    edge(clBtnShadow, clBtnHighlight, 0);
    edge(cl3DDkShadow, cl3DLight, 1);
}

}   // namespace plat

using plat::FromCodePage;
using plat::ToCodePage;

TStdControl::TStdControl(TWinControl* parent)
    : TWinControl(parent, DeferWidget{}), Inner(std::make_unique<plat::StdWidgets>())
{
    TabStop = true;
    ControlFont.OnChange = [this] { FontChanged(); };
}

TStdControl::~TStdControl()
{
    if (Inner->Main) {
        Inner->Watcher->Owner = nullptr;
        Inner->Main->removeEventFilter(Inner->Watcher);
        Widget().removeEventFilter(Inner->Watcher);
        // A focused control that goes takes the focus with it, as a window of
        // the system does, rather than handing it to the next control of a
        // page that may be going as well.
        if (Inner->Main->hasFocus()) Inner->Main->clearFocus();
    }
    // The widgets may be in the middle of the event that led here (a click
    // whose handler loads another page): they go, hidden but still in their
    // parent, once that event is done. Taking them out of their window now
    // would cost a walk over all its widgets each.
    DropWidgetLater();
}

void TStdControl::WidgetMade()
{
    // The page shows through around the widget, as behind a real control.
    Widget().setAttribute(Qt::WA_OpaquePaintEvent, false);
    Widget().setMouseTracking(false);
    Widget().setCursor(Qt::ArrowCursor);
    MakeInner();
}

void* TStdControl::InnerWidget() const
{
    Widget();
    return Inner->Main;
}

bool TStdControl::HasInner() const { return Inner->Main != nullptr; }

void TStdControl::Adopt(void* widget)
{
    auto* main = static_cast<QWidget*>(widget);
    main->setParent(&Widget());
    main->setGeometry(0, 0, Width(), Height());
    Inner->Main = main;
    Inner->Watcher = new plat::StdWatcher(this, &Widget());
    Inner->Watcher->setParent(main);
    main->installEventFilter(Inner->Watcher);
    Widget().installEventFilter(Inner->Watcher);
    // The control's own focus calls and questions go to the widget inside.
    Widget().setFocusProxy(main);
    main->show();
    FontChanged();
}

namespace {

// The page's scope of a standard control: the nearest holder that is no
// standard control (a panel holding a radio button belongs to its page).
const TWinControl* ScopeOf(const TControl* control)
{
    const TWinControl* p = control->Parent();
    while (p && dynamic_cast<const TStdControl*>(p))
        p = p->Parent();
    return p;
}

}   // namespace

TStdControl* TStdControl::TabStopIn(TControl* control, bool forward)
{
    if (!control->Visible()) return nullptr;
    auto* std = dynamic_cast<TStdControl*>(control);
    if (!std) return nullptr;
    if (!dynamic_cast<TPanel*>(std)) return std->TabStop ? std : nullptr;
    const auto& children = std->Controls();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (TStdControl* found = TabStopIn(children[forward ? i : children.size() - 1 - i], forward)) return found;
    return nullptr;
}

TStdControl* TStdControl::NextTabStop(bool forward)
{
    for (TControl* c = this; c->Parent(); c = c->Parent()) {
        const auto& siblings = c->Parent()->Controls();
        auto at = std::find(siblings.begin(), siblings.end(), c);
        TStdControl* next = nullptr;
        if (forward)
            for (auto it = at + 1; it != siblings.end() && !next; ++it)
                next = TabStopIn(*it, forward);
        else
            for (auto it = at; it != siblings.begin() && !next;)
                next = TabStopIn(*--it, forward);
        if (next) return next;
        if (!dynamic_cast<TStdControl*>(c->Parent())) break;
    }
    return nullptr;
}

bool TStdControl::TabOn(bool forward)
{
    // Among the standard controls of one holder Tab goes in the order they
    // were made, the order of a page: the toolkit's own order is that in
    // which their widgets were made, and a control out of view may have
    // none yet.
    Qt::FocusReason reason = forward ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    auto focus = [reason](TStdControl& target) {
        target.ShowWidget();
        if (target.Inner->Main) target.Inner->Main->setFocus(reason);
    };
    if (TStdControl* next = NextTabStop(forward)) {
        focus(*next);
        return true;
    }
    // Past the last one: to the next widget in the window's own order that
    // belongs to no control of this holder, else round to the first control
    // again (the toolkit's order would be taken in by controls whose widgets
    // were made late).
    const TWinControl* scope = ScopeOf(this);
    QWidget* window = Inner->Main->window();
    for (QWidget* w = Inner->Main; (w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) != Inner->Main;) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || !w->isEnabled() || w->focusProxy())
            continue;
        QWidget* host = w;
        while (host && !dynamic_cast<plat::ControlWidget*>(host))
            host = host->parentWidget();
        auto* owner = host ? static_cast<plat::ControlWidget*>(host)->Owner : nullptr;
        if (owner && dynamic_cast<TStdControl*>(owner) && ScopeOf(owner) == scope) continue;
        if (!plat::EnterTabHolder(w, Inner->Main, forward)) w->setFocus(reason);
        return true;
    }
    const auto& all = scope ? scope->Controls() : std::vector<TControl*>{};
    for (std::size_t i = 0; i < all.size(); ++i)
        if (TStdControl* first = TabStopIn(all[forward ? i : all.size() - 1 - i], forward)) {
            if (first != this) focus(*first);
            return true;
        }
    return false;
}

void TStdControl::FontChanged()
{
    if (!Inner->Main) return;
    Inner->Main->setFont(ToQFont(ControlFont));
    QPalette palette = Inner->Main->palette();
    QColor text = ToQColor(ColorToRGB(ControlFont.Color()));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    Inner->Main->setPalette(palette);
}

void TStdControl::Resized()
{
    if (Inner->Main) Inner->Main->setGeometry(0, 0, Width(), Height());
}

int TStdControl::ClientWidth() const { return std::max(0, Width() - NonClientSize().cx); }
int TStdControl::ClientHeight() const { return std::max(0, Height() - NonClientSize().cy); }
void TStdControl::SetClientWidth(int width) { SetWidth(width + NonClientSize().cx); }
void TStdControl::SetClientHeight(int height) { SetHeight(height + NonClientSize().cy); }

bool TStdControl::Focused() const { return Inner->Main ? Inner->Main->hasFocus() : TWinControl::Focused(); }

void TStdControl::SetFocus()
{
    ShowWidget();
    if (Inner->Main)
        Inner->Main->setFocus(Qt::OtherFocusReason);
    else
        TWinControl::SetFocus();
}

namespace {

// The application's style with another password character.
class PasswordStyle : public QProxyStyle {
public:
    PasswordStyle(const QString& base, char16_t mask) : QProxyStyle(base), Mask(mask) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter) return Mask;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    char16_t Mask;
};

// One style per mask character. Widgets do not own their styles, so the
// application does: a style lives as long as the widgets that use it and is
// freed with the application (the map only refers to it, and forgets it then).
QStyle* PasswordStyleFor(char16_t mask)
{
    static std::map<char16_t, QPointer<QStyle>> styles;
    QPointer<QStyle>& style = styles[mask];
    if (!style) {
        style = new PasswordStyle(QApplication::style()->name(), mask);
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// A check box or radio button without a caption: the style's mark drawn to
// fill the control (centred in its largest square), the whole of which
// takes clicks, as the system's small check boxes do.
template <class W, QStyle::PrimitiveElement Mark>
class MarkWidget : public plat::Contained<W> {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionButton option;
        this->initStyleOption(&option);
        int side = std::min(this->width(), this->height());
        option.rect = QRect((this->width() - side) / 2, (this->height() - side) / 2, side, side);
        QPainter painter(this);
        this->style()->drawPrimitive(Mark, &option, &painter, this);
    }
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

using CheckWidget = MarkWidget<QCheckBox, QStyle::PE_IndicatorCheckBox>;

// A radio button that the user can only check: a click on a checked one
// leaves it checked, as the system's radio buttons do.
class RadioWidget : public MarkWidget<QRadioButton, QStyle::PE_IndicatorRadioButton> {
protected:
    void nextCheckState() override { setChecked(true); }
};

}   // namespace

// The longest text a single-line edit takes when no limit is set.
constexpr int EditTextLimit = 32767;

TEdit::TEdit(TWinControl* parent) : TStdControl(parent) {}

// The toolkit's limit cuts every text it is given, so it is kept at the
// longer of the limit and the text in the box: typing cannot make the text
// longer than the limit, while a longer text set by the program stays whole.
void TEdit::MakeInner()
{
    auto* edit = new plat::SunkenEdged<QLineEdit>;
    edit->setFrame(false);
    edit->setTextMargins(plat::SunkenEdgeWidth, plat::SunkenEdgeWidth, plat::SunkenEdgeWidth, plat::SunkenEdgeWidth);
    Adopt(edit);
    edit->setMaxLength(std::max(TypingLimit(), static_cast<int>(Inner->Text.size())));
    edit->setText(Inner->Text);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this, edit](const QString& text) {
        edit->setMaxLength(std::max(TypingLimit(), static_cast<int>(text.size())));
    });
    ApplyMask();
}

int TEdit::TypingLimit() const { return Limit > 0 ? Limit : EditTextLimit; }

std::string TEdit::Text() const { return ToCodePage(HasInner() ? Inner->As<QLineEdit>().text() : Inner->Text, Font()); }

void TEdit::SetText(std::string_view text)
{
    QString s = FromCodePage(text, Font()).left(std::max(TypingLimit(), EditTextLimit));
    if (HasInner()) {
        auto& edit = Inner->As<QLineEdit>();
        edit.setMaxLength(std::max(TypingLimit(), static_cast<int>(s.size())));
        edit.setText(s);
    } else {
        Inner->Text = s;
    }
}

void TEdit::SetMaxLength(int length)
{
    Limit = std::max(0, length);
    if (HasInner()) {
        auto& edit = Inner->As<QLineEdit>();
        edit.setMaxLength(std::max(TypingLimit(), static_cast<int>(edit.text().size())));
    }
}

void TEdit::SetPasswordChar(char c)
{
    Mask = c;
    if (HasInner()) ApplyMask();
}

void TEdit::ApplyMask()
{
    auto& edit = Inner->As<QLineEdit>();
    if (Mask) {
        edit.setStyle(PasswordStyleFor(FromCodePage(std::string_view(&Mask, 1), Font())[0].unicode()));
        edit.setEchoMode(QLineEdit::Password);
    } else if (edit.echoMode() != QLineEdit::Normal) {
        edit.setEchoMode(QLineEdit::Normal);
        edit.setStyle(nullptr);
    }
}

// The selection lives in the widget: asking for it makes the widget.
int TEdit::SelStart() const
{
    auto& edit = *static_cast<QLineEdit*>(InnerWidget());
    return edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
}

int TEdit::SelLength() const { return int(static_cast<QLineEdit*>(InnerWidget())->selectedText().size()); }

void TEdit::SetSelStart(int start) { static_cast<QLineEdit*>(InnerWidget())->setCursorPosition(std::max(0, start)); }

void TEdit::SetSelLength(int length)
{
    static_cast<QLineEdit*>(InnerWidget())->setSelection(SelStart(), std::max(0, length));
}

TButton::TButton(TWinControl* parent) : TStdControl(parent) {}

void TButton::MakeInner()
{
    auto* button = new plat::Contained<QPushButton>;
    button->setAutoDefault(false);
    Adopt(button);
    button->setText(Inner->Text);
    QObject::connect(button, &QPushButton::clicked, Inner->Watcher, [w = Inner->Watcher] { w->RaiseClick(); });
}

std::string TButton::Caption() const
{
    return ToCodePage(HasInner() ? Inner->As<QPushButton>().text() : Inner->Text, Font());
}

void TButton::SetCaption(std::string_view caption)
{
    QString s = FromCodePage(caption, Font());
    if (HasInner())
        Inner->As<QPushButton>().setText(s);
    else
        Inner->Text = s;
}

TCheckBox::TCheckBox(TWinControl* parent) : TStdControl(parent) {}

void TCheckBox::MakeInner()
{
    auto* box = new CheckWidget;
    Adopt(box);
    box->setChecked(Inner->Checked);
    QObject::connect(box, &QCheckBox::clicked, Inner->Watcher, [w = Inner->Watcher] { w->RaiseClick(); });
}

bool TCheckBox::Checked() const { return HasInner() ? Inner->As<QCheckBox>().isChecked() : Inner->Checked; }

void TCheckBox::SetChecked(bool checked)
{
    if (HasInner())
        Inner->As<QCheckBox>().setChecked(checked);
    else
        Inner->Checked = checked;
}

TPanel::TPanel(TWinControl* parent) : TStdControl(parent) { TabStop = false; }

// The panel paints all of itself.
void TPanel::MakeInner() { Widget().setAttribute(Qt::WA_OpaquePaintEvent); }

void TPanel::SetColor(TColor color)
{
    FillColor = color;
    Invalidate();
}

void TPanel::PaintWidget(void* painter)
{
    auto& p = *static_cast<QPainter*>(painter);
    TColor fill = FillColor;
    if (ParentColor) {
        if (auto* custom = dynamic_cast<const TCustomControl*>(Parent()))
            fill = custom->Color;
        else if (auto* panel = dynamic_cast<const TPanel*>(Parent()))
            fill = panel->Color();
        else
            fill = clBtnFace;
    }
    QRect all(0, 0, Width(), Height());
    p.fillRect(all, ToQColor(ColorToRGB(fill)));
    // Each bevel is a one-pixel edge: light above and left when raised.
    int inset = 0;
    for (TPanelBevel bevel : {BevelOuter, BevelInner}) {
        if (bevel == TPanelBevel::bvNone) continue;
        QColor light = ToQColor(ColorToRGB(clBtnHighlight)), dark = ToQColor(ColorToRGB(clBtnShadow));
        if (bevel == TPanelBevel::bvLowered) std::swap(light, dark);
        QRect r = all.adjusted(inset, inset, -inset - 1, -inset - 1);
        p.setPen(light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(dark);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        ++inset;
    }
}

TRadioButton::TRadioButton(TWinControl* parent) : TStdControl(parent) {}

void TRadioButton::MakeInner()
{
    auto* radio = new RadioWidget;
    radio->setAutoExclusive(false);
    Adopt(radio);
    radio->setChecked(Inner->Checked);
    QObject::connect(radio, &QRadioButton::clicked, Inner->Watcher, [w = Inner->Watcher] { w->RaiseClick(); });
}

bool TRadioButton::Checked() const { return HasInner() ? Inner->As<QRadioButton>().isChecked() : Inner->Checked; }

void TRadioButton::SetChecked(bool checked)
{
    if (HasInner())
        Inner->As<QRadioButton>().setChecked(checked);
    else
        Inner->Checked = checked;
}

TWinControl* FocusedControl()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* control = dynamic_cast<plat::ControlWidget*>(w)) return dynamic_cast<TWinControl*>(control->Owner);
    }
    return nullptr;
}
