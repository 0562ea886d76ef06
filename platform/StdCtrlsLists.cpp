// The standard controls that hold lists of lines: list boxes, drop-down lists
// and multi-line edits.
#include "StdCtrls.h"

#include "Exceptions.h"
#include "StdWidgets.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextBlock>

#include <algorithm>

using plat::FromCodePage;
using plat::ToCodePage;

namespace {

// A list whose rows are exactly as high as the control's font, as the
// system's list boxes are, so that a client height of n rows shows n rows.
class ListWidget : public plat::Contained<QListWidget> {
public:
    int RowHeight = 13;
    // Lays the rows out now rather than at the next event.
    void LayoutNow() { executeDelayedItemsLayout(); }
};

class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(ListWidget* list) : QStyledItemDelegate(list), List(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), List->RowHeight};
    }

private:
    ListWidget* List;
};

int ScrollBarExtent(const QWidget& w) { return w.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &w); }

} // namespace

TListBox::TListBox(TWinControl* parent) : TStdControl(parent)
{
    auto* list = new ListWidget;
    list->setUniformItemSizes(true);
    list->setItemDelegate(new RowDelegate(list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Adopt(list);
    ApplySelectionMode();
}

TListBox::~TListBox() = default;

int TListBox::Count() const { return Lines.Count(); }

void TListBox::AddItem(std::string_view text)
{
    int index = Lines.Add(std::string(text));
    Inner->As<ListWidget>().insertItem(index, FromCodePage(text, Font()));
    ApplySelectionMode();
}

void TListBox::Clear()
{
    Lines.Clear();
    Inner->As<ListWidget>().clear();
    ApplySelectionMode();
}

std::string TListBox::Item(int index) const { return Lines[index]; }

void TListBox::ItemsChanged()
{
    auto& list = Inner->As<ListWidget>();
    list.clear();
    QStringList texts;
    texts.reserve(Lines.Count());
    for (int i = 0; i < Lines.Count(); ++i) texts.append(FromCodePage(Lines[i], Font()));
    list.addItems(texts);
    ApplySelectionMode();
}

void TListBox::SetMultiSelect(bool multi)
{
    Multi = multi;
    ApplySelectionMode();
}

void TListBox::ApplySelectionMode()
{
    auto mode = !Multi ? QAbstractItemView::SingleSelection
                : ExtendedSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::MultiSelection;
    auto& list = Inner->As<ListWidget>();
    if (list.selectionMode() != mode) list.setSelectionMode(mode);
}

bool TListBox::Selected(int index) const
{
    QListWidgetItem* item = Inner->As<ListWidget>().item(index);
    return item && item->isSelected();
}

void TListBox::SetSelected(int index, bool selected)
{
    QListWidgetItem* item = Inner->As<ListWidget>().item(index);
    if (!item) return;
    // Without multi-select, selecting an item makes it the one chosen.
    if (!Multi && selected) SetItemIndex(index);
    else item->setSelected(selected);
}

int TListBox::ItemIndex() const { return Inner->As<ListWidget>().currentRow(); }

void TListBox::SetItemIndex(int index)
{
    auto& list = Inner->As<ListWidget>();
    if (index < 0 || index >= list.count()) index = -1;
    if (Multi) list.selectionModel()->setCurrentIndex(list.model()->index(index, 0), QItemSelectionModel::NoUpdate);
    else list.setCurrentRow(index);
}

int TListBox::TopIndex() const
{
    auto& list = Inner->As<ListWidget>();
    list.LayoutNow();
    return std::max(0, list.indexAt(QPoint(1, 1)).row());
}

void TListBox::SetTopIndex(int index)
{
    auto& list = Inner->As<ListWidget>();
    QListWidgetItem* item = list.item(std::clamp(index, 0, std::max(0, list.count() - 1)));
    if (!item) return;
    list.LayoutNow();
    list.scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int TListBox::ItemHeight() const { return Font().TextMetric().tmHeight; }

TSize TListBox::NonClientSize() const
{
    int frame = 2 * Inner->As<ListWidget>().frameWidth();
    return {frame, frame};
}

void TListBox::FontChanged()
{
    Inner->As<ListWidget>().RowHeight = ItemHeight();
    TStdControl::FontChanged();
}

TComboBox::TComboBox(TWinControl* parent) : TStdControl(parent)
{
    auto* combo = new plat::Contained<QComboBox>;
    combo->setEditable(false);
    Adopt(combo);
    SetHeight(FontHeight());
    // The user's choice of an item is the control's click.
    QObject::connect(combo, &QComboBox::activated, Inner->Watcher, [w = Inner->Watcher] { w->RaiseClick(); });
}

int TComboBox::Count() const { return Inner->As<QComboBox>().count(); }
void TComboBox::AddItem(std::string_view text) { Inner->As<QComboBox>().addItem(FromCodePage(text, Font())); }
void TComboBox::Clear() { Inner->As<QComboBox>().clear(); }

std::string TComboBox::Item(int index) const
{
    if (index < 0 || index >= Count()) throw EListError(SListIndexError(index));
    return ToCodePage(Inner->As<QComboBox>().itemText(index), Font());
}

int TComboBox::ItemIndex() const { return Inner->As<QComboBox>().currentIndex(); }

void TComboBox::SetItemIndex(int index)
{
    Inner->As<QComboBox>().setCurrentIndex(index >= 0 && index < Count() ? index : -1);
}

// The edit part is the font's cell with a frame of four pixels around.
int TComboBox::FontHeight() const { return Font().TextMetric().tmHeight + 8; }

void TComboBox::FontChanged()
{
    TStdControl::FontChanged();
    if (Inner->Main) SetHeight(FontHeight());
}

void TComboBox::Resized()
{
    if (Height() != FontHeight()) {
        SetHeight(FontHeight());
        return;
    }
    TStdControl::Resized();
}

namespace {

// Positions in the memo's text count each line break as one character; the
// system's count them as two (CR LF).
int SystemPosition(const QTextDocument& doc, int position)
{
    return position + doc.findBlock(position).blockNumber();
}

int ToolkitPosition(const QTextDocument& doc, int position)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        int start = b.position() + b.blockNumber();
        int end = start + b.length() - 1;   // the block's text, without its break
        if (position <= end || !b.next().isValid()) return b.position() + std::clamp(position - start, 0, b.length() - 1);
        if (position < end + 2) return b.position() + b.length() - 1;   // inside the CR LF
    }
    return 0;
}

} // namespace

TMemo::TMemo(TWinControl* parent) : TStdControl(parent)
{
    auto* memo = new plat::Contained<QPlainTextEdit>;
    // As the system's memo without tabs wanted: Tab moves the focus on.
    memo->setTabChangesFocus(true);
    memo->document()->setDocumentMargin(2);
    Adopt(memo);
    SetScrollBars(TScrollBars::ssNone);
    SetWordWrap(true);
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    const QTextDocument& doc = *Inner->As<QPlainTextEdit>().document();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) lines.push_back(ToCodePage(b.text(), Font()));
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += QChar(u'\n');
        text += FromCodePage(lines[i], Font());
    }
    Inner->As<QPlainTextEdit>().setPlainText(text);
}

std::string TMemo::Text() const
{
    std::string text;
    std::vector<std::string> lines = Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += "\r\n";
        text += lines[i];
    }
    return text;
}

void TMemo::SetScrollBars(TScrollBars bars)
{
    auto& memo = Inner->As<QPlainTextEdit>();
    bool horizontal = bars == TScrollBars::ssHorizontal || bars == TScrollBars::ssBoth;
    bool vertical = bars == TScrollBars::ssVertical || bars == TScrollBars::ssBoth;
    memo.setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo.setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWordWrap(bool wrap)
{
    Inner->As<QPlainTextEdit>().setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

int TMemo::SelStart() const
{
    auto& memo = Inner->As<QPlainTextEdit>();
    return SystemPosition(*memo.document(), memo.textCursor().selectionStart());
}

int TMemo::SelLength() const
{
    auto& memo = Inner->As<QPlainTextEdit>();
    QTextCursor c = memo.textCursor();
    return SystemPosition(*memo.document(), c.selectionEnd()) - SystemPosition(*memo.document(), c.selectionStart());
}

void TMemo::SetSelStart(int start)
{
    auto& memo = Inner->As<QPlainTextEdit>();
    QTextCursor c = memo.textCursor();
    c.setPosition(ToolkitPosition(*memo.document(), std::max(0, start)));
    memo.setTextCursor(c);
}

void TMemo::SetSelLength(int length)
{
    auto& memo = Inner->As<QPlainTextEdit>();
    QTextCursor c = memo.textCursor();
    int start = SelStart();
    c.setPosition(ToolkitPosition(*memo.document(), start));
    c.setPosition(ToolkitPosition(*memo.document(), start + std::max(0, length)), QTextCursor::KeepAnchor);
    memo.setTextCursor(c);
}

TSize TMemo::NonClientSize() const
{
    auto& memo = Inner->As<QPlainTextEdit>();
    int frame = 2 * memo.frameWidth();
    int extent = ScrollBarExtent(memo);
    bool horizontal = memo.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    bool vertical = memo.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    return {frame + (vertical ? extent : 0), frame + (horizontal ? extent : 0)};
}
