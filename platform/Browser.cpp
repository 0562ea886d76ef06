/*
 * Wraps Qt shortcuts, buttons, line edits and file dialogs as controls and commands of the
 * program's own kind. Key presses and clicks arrive as Qt signals or filtered events and are
 * passed through Dispatch to Execute, Click or KeyDown. The tool bar places its visible children
 * itself, while it and the status bar paint with a QPainter handed over as a void pointer. Both
 * file dialogs first ask a hook shared by the whole program and open Qt's dialog only when none is
 * set.
 */
#include "Browser.h"

#include "Application.h"
#include "QtBridge.h"
#include "Utf8.h"
#include "Widget.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

// A Qt widget filling its control's widget.
template <class W>
W* FillWith(QWidget* host, W* child)
{
    // The layout keeps the child at the host's full size, so sizing the control is enough to size
    // the Qt widget inside it.
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    return child;
}

// None has no picture and falls through to SP_CustomBase; the button constructor tests for None
// first and never asks for it.
QStyle::StandardPixmap PixmapOf(TToolGlyph glyph)
{
    switch (glyph) {
    case TToolGlyph::Back: return QStyle::SP_ArrowBack;
    case TToolGlyph::Forward: return QStyle::SP_ArrowForward;
    case TToolGlyph::Reload: return QStyle::SP_BrowserReload;
    case TToolGlyph::Open: return QStyle::SP_DialogOpenButton;
    case TToolGlyph::None: break;
    }
    return QStyle::SP_CustomBase;
}

// While a hook is empty, the matching Execute shows the real dialog.
OpenDialogHook DialogHook;
SaveDialogHook SavingHook;

}   // namespace

struct TAction::Impl {
    // The form's widget may delete its shortcuts before the action goes; each QPointer then reads
    // null instead of dangling.
    std::vector<QPointer<QShortcut>> Shortcuts;   // children of the form's widget
};

// The shortcuts belong to the form's widget, yet their handlers hold this action's address, so the
// destructor has to delete them when the action goes first.
TAction::TAction(TForm& form, const std::vector<std::string>& shortCuts) : Keys(std::make_unique<Impl>())
{
    for (const std::string& key : shortCuts) {
        // PortableText reads key names such as "Ctrl+F" the same way whatever the user's language.
        QKeySequence sequence = QKeySequence::fromString(QString::fromLatin1(key.c_str()), QKeySequence::PortableText);
        auto* shortcut = new QShortcut(sequence, plat::WidgetOf(form));
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        QObject::connect(shortcut, &QShortcut::activated, [this] { Dispatch([this] { Execute(); }); });
        Keys->Shortcuts.push_back(shortcut);
    }
}

TAction::~TAction()
{
    // Deleting a shortcut also drops its connection to this action; for one already gone the
    // pointer is null and the delete does nothing.
    for (const QPointer<QShortcut>& shortcut : Keys->Shortcuts)
        delete shortcut.data();
}

void TAction::Execute()
{
    // Disabling leaves the shortcuts in place: their keys still arrive here and are dropped.
    if (IsEnabled && OnExecute) OnExecute(this);
}

struct TToolButton::Impl {
    QToolButton* Button = nullptr;
};

TToolButton::TToolButton(TWinControl* parent, std::string_view caption, TToolGlyph glyph)
    : TWinControl(parent), Button(std::make_unique<Impl>())
{
    QWidget* host = plat::WidgetOf(*this);
    // The flat button shows the bar through it: the host paints the bar's colour.
    host->setAttribute(Qt::WA_OpaquePaintEvent, false);
    host->setAutoFillBackground(true);
    QToolButton* button = FillWith(host, new QToolButton(host));
    // Must be set before SetBounds below, since PreferredWidth reads the button through it.
    Button->Button = button;
    button->setText(FromCodePage(caption, Utf8CodePage));
    button->setToolTip(FromCodePage(caption, Utf8CodePage));
    button->setAutoRaise(true);
    // The page keeps the keys while the buttons are used.
    button->setFocusPolicy(Qt::NoFocus);
    if (glyph != TToolGlyph::None) {
        // The icon comes from the current style; the caption then shows only as the tool tip.
        button->setIcon(button->style()->standardIcon(PixmapOf(glyph), nullptr, button));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    button->setCursor(Qt::ArrowCursor);
    QObject::connect(button, &QToolButton::clicked, [this] { Dispatch([this] { Click(); }); });
    SetBounds(0, 0, PreferredWidth(), button->sizeHint().height());
}

TToolButton::~TToolButton() = default;

// Qt holds the state, so this also answers false while a parent widget is disabled.
bool TToolButton::Enabled() const { return plat::WidgetOf(*this)->isEnabled(); }

// The whole control is disabled, so that no click reaches it in any way.
void TToolButton::SetEnabled(bool enabled) { plat::WidgetOf(*this)->setEnabled(enabled); }

int TToolButton::PreferredWidth() const { return Button->Button->sizeHint().width(); }

// Hands Return and Escape to the control's key handlers; the field itself
// has no use for them.
struct TToolEdit::Impl : QObject {
    explicit Impl(TToolEdit& owner) : Owner(owner) {}
    TToolEdit& Owner;
    QLineEdit* Line = nullptr;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Only key presses are examined; other events go on to the field untouched.
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
        auto* key = static_cast<QKeyEvent*>(e);
        unsigned short code = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? VK_RETURN
                              : key->key() == Qt::Key_Escape                              ? VK_ESCAPE
                                                                                          : 0;
        // Answering false lets the line edit handle the key as usual.
        if (!code) return false;
        TShiftState shift = 0;
        if (key->modifiers() & Qt::ShiftModifier) shift |= ssShift;
        if (key->modifiers() & Qt::ControlModifier) shift |= ssCtrl;
        if (key->modifiers() & Qt::AltModifier) shift |= ssAlt;
        // Runs the owner's key handling with the modifiers gathered above. The lambda refers to
        // locals, so it is valid only during this call; the true below then keeps the key from the
        // field.
        Dispatch([&] { Owner.KeyDown(code, shift); });
        return true;
    }
};

TToolEdit::TToolEdit(TWinControl* parent, bool fileNames)
    : TWinControl(parent), Edit(std::make_unique<Impl>(*this)), FileNames(fileNames)
{
    QWidget* host = plat::WidgetOf(*this);
    Edit->Line = FillWith(host, new QLineEdit(host));
    Edit->Line->installEventFilter(Edit.get());
    Edit->Line->setClearButtonEnabled(false);
    // Focus given to the host widget lands in the line edit.
    host->setFocusProxy(Edit->Line);
    SetBounds(0, 0, 160, Edit->Line->sizeHint().height());
}

// Detaches the filter before the Impl member is destroyed, as its Owner is already being taken
// down; the line edit must still exist here.
TToolEdit::~TToolEdit() { Edit->Line->removeEventFilter(Edit.get()); }

std::string TToolEdit::Text() const
{
    QString text = Edit->Line->text();
    // File names use the system's encoding so that they can be passed on as native paths; other
    // text uses Utf8CodePage. SetText must convert the same way for text to survive a round trip.
    return FileNames ? text.toLocal8Bit().toStdString() : ToCodePage(text, Utf8CodePage);
}

void TToolEdit::SetText(std::string_view text)
{
    QString s = FileNames ? QString::fromLocal8Bit(text.data(), qsizetype(text.size()))
                          : FromCodePage(text, Utf8CodePage);
    Edit->Line->setText(s);
    // setText leaves the cursor at the end; moving it back shows the beginning of a long text.
    Edit->Line->setCursorPosition(0);
}

void TToolEdit::SetPlaceholder(std::string_view text)
{
    Edit->Line->setPlaceholderText(FromCodePage(text, Utf8CodePage));
}

void TToolEdit::SelectAll() { Edit->Line->selectAll(); }

void TToolEdit::SetFocus() { Edit->Line->setFocus(Qt::ShortcutFocusReason); }

TToolBar::TToolBar(TWinControl* parent) : TWinControl(parent) {}

void TToolBar::SetStretch(TControl* control)
{
    // The pointer is not owned. Arrange only compares it with the children, so null simply means
    // that none of them stretches.
    Stretched = control;
    Arrange();
}

int TToolBar::PreferredHeight() { return 32; }

// Works in two passes: the first adds up the gaps and fixed widths, the second places the
// children. In a bar 500 wide with two buttons of 30 and a stretched field, fixed is 4 + 34 + 34 +
// 4 = 76, so the field gets 424 and ends at 496, one gap before the edge.
void TToolBar::Arrange()
{
    constexpr int Gap = 4;
    int fixed = Gap;
    for (TControl* child : Controls()) {
        if (!child->Visible()) continue;
        if (child != Stretched) {
            // Buttons are measured afresh on each pass; other children keep the width they have.
            if (auto* button = dynamic_cast<TToolButton*>(child)) child->SetWidth(button->PreferredWidth());
            fixed += child->Width();
        }
        fixed += Gap;
    }
    int x = Gap;
    for (TControl* child : Controls()) {
        if (!child->Visible()) continue;
        // The stretched child keeps at least 60 pixels, so in a narrow bar the children can run
        // past the right edge.
        int width = child == Stretched ? std::max(60, Width() - fixed) : child->Width();
        // At least 2 pixels stay free above and below: a bar of 32 allows 28, and a child of 24 is
        // centred at y = 4. A child without a height takes all that is allowed.
        int height = std::min(child->Height() > 0 ? child->Height() : Height(), Height() - 4);
        child->SetBounds(x, (Height() - height) / 2, width, height);
        x += width + Gap;
    }
}

void TToolBar::PaintWidget(void* painter)
{
    QPainter& p = *static_cast<QPainter*>(painter);
    QPalette palette = QApplication::palette();
    p.fillRect(QRect(0, 0, Width(), Height()), palette.window());
    p.setPen(palette.mid().color());
    // Drawn after the fill, on the bar's last row, to set it off from what lies below.
    p.drawLine(0, Height() - 1, Width(), Height() - 1);
}

TStatusBar::TStatusBar(TWinControl* parent) : TControl(parent) {}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimpleText(std::string_view text)
{
    // An unchanged text costs no repaint.
    if (text == Text) return;
    Text = std::string(text);
    Invalidate();
}

int TStatusBar::PreferredHeight() { return QFontMetrics(QApplication::font()).height() + 8; }

void TStatusBar::PaintWidget(void* painter)
{
    QPainter& p = *static_cast<QPainter*>(painter);
    QPalette palette = QApplication::palette();
    p.fillRect(QRect(0, 0, Width(), Height()), palette.window());
    p.setPen(palette.mid().color());
    p.drawLine(0, 0, Width(), 0);
    p.setPen(palette.windowText().color());
    // Starts below the line at the top and leaves 6 pixels at each side; the width stops at 0 in a
    // very narrow bar.
    QRect room(6, 1, std::max(0, Width() - 12), Height() - 1);
    // Eliding in the middle keeps both the start and the end of a long text readable.
    QString shown = p.fontMetrics().elidedText(FromCodePage(Text, Utf8CodePage), Qt::ElideMiddle, room.width());
    p.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

namespace {

using FileQuestion = QString (*)(QWidget*, const QString&, const QString&, const QString&, QString*,
                                 QFileDialog::Options);

// Asks the toolkit's file dialog (open or save) for a file, starting at
// start; false when the user chose none.
bool AskForFile(FileQuestion ask, TForm* owner, const std::string& title, const std::string& start,
                const std::string& filter, std::string& fileName)
{
    // Without an owner the dialog opens with no parent window.
    QString chosen = ask(owner ? plat::WidgetOf(*owner) : nullptr, QString::fromLocal8Bit(title.c_str()),
                         QString::fromLocal8Bit(start.c_str()), QString::fromLocal8Bit(filter.c_str()), nullptr,
                         QFileDialog::Options());
    // Qt answers an empty name on cancel; fileName then keeps its old value.
    if (chosen.isEmpty()) return false;
    fileName = chosen.toLocal8Bit().toStdString();
    return true;
}

}   // namespace

bool TOpenDialog::Execute(TForm* owner)
{
    // A hook replaces the dialog entirely: its answer is returned as it is, and owner goes unused.
    if (DialogHook) return DialogHook(*this);
    return AskForFile(&QFileDialog::getOpenFileName, owner, Title, InitialDir, Filter, FileName);
}

// Returns the hook it replaces so that the caller can put it back; an empty hook brings back Qt's
// dialog.
OpenDialogHook SetOpenDialogHook(OpenDialogHook hook)
{
    OpenDialogHook previous = std::move(DialogHook);
    DialogHook = std::move(hook);
    return previous;
}

bool TSaveDialog::Execute(TForm* owner)
{
    if (SavingHook) return SavingHook(*this);
    // FileName is both the name offered and the result. AskForFile converts the first before it
    // assigns the second, so sharing one string works, and a cancel leaves the offered name in
    // place.
    return AskForFile(&QFileDialog::getSaveFileName, owner, Title, FileName, Filter, FileName);
}

SaveDialogHook SetSaveDialogHook(SaveDialogHook hook)
{
    // The move leaves SavingHook in an unspecified state, which the next assignment replaces.
    SaveDialogHook previous = std::move(SavingHook);
    SavingHook = std::move(hook);
    return previous;
}
