// The standard controls that hold lists of lines: list boxes, drop-down lists
// and multi-line edits.
#include "StdCtrls.h"

#include "Exceptions.h"
#include "StdWidgets.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QCoreApplication>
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
    ListWidget();
    ~ListWidget() override;
    int RowHeight = 13;
    // Lays the rows out now rather than at the next event.
    void LayoutNow() { executeDelayedItemsLayout(); }
    // Whether the row is selected, from a copy of the selection taken at the
    // first question after it changed: the selection model answers each
    // question by looking at every range it holds, and a form asks of every
    // row when it is submitted.
    bool RowSelected(int row) const;

private:
    template <class Sender, class Signal>
    void ForgetOn(Sender* sender, Signal signal)
    {
        Watches.push_back(QObject::connect(sender, signal, this, [this] { Known = false; }));
    }
    mutable std::vector<bool> SelectedRows;
    mutable bool Known = false;
    std::vector<QMetaObject::Connection> Watches;
};

ListWidget::ListWidget()
{
    ForgetOn(selectionModel(), &QItemSelectionModel::selectionChanged);
    QAbstractItemModel* rows = model();
    ForgetOn(rows, &QAbstractItemModel::rowsInserted);
    ForgetOn(rows, &QAbstractItemModel::rowsRemoved);
    ForgetOn(rows, &QAbstractItemModel::rowsMoved);
    ForgetOn(rows, &QAbstractItemModel::modelReset);
    ForgetOn(rows, &QAbstractItemModel::layoutChanged);
}

// The rows go after this part of the widget, as the list's own part ends:
// what they signal then must not reach it.
ListWidget::~ListWidget()
{
    for (const QMetaObject::Connection& watch : Watches)
        QObject::disconnect(watch);
}

bool ListWidget::RowSelected(int row) const
{
    if (row < 0 || row >= count()) return false;
    if (!Known) {
        SelectedRows.assign(std::size_t(count()), false);
        for (const QItemSelectionRange& range : selectionModel()->selection())
            for (int r = std::max(range.top(), 0); r <= range.bottom() && r < count(); ++r)
                SelectedRows[std::size_t(r)] = true;
        Known = true;
    }
    return SelectedRows[std::size_t(row)];
}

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

// The frames and scroll bars of the style, read once from widgets of each
// kind, so that sizes never need a control's own widget.
struct FrameMetrics {
    int ListFrame = 0;
    int MemoFrame = 0;
    int ScrollBarExtent = 0;
};

const FrameMetrics& Metrics()
{
    static const FrameMetrics metrics = [] {
        FrameMetrics m;
        ListWidget list;
        list.ensurePolished();
        m.ListFrame = list.frameWidth();
        QPlainTextEdit memo;
        plat::KeepRoomForSunkenEdge(memo);
        memo.ensurePolished();
        m.MemoFrame = memo.frameWidth();
        m.ScrollBarExtent = memo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &memo);
        return m;
    }();
    return metrics;
}

// Makes the list's selection the marked items, as one selection of each run
// of marked items: the selection model compares every range it holds with
// every new one, so items selected one by one cost the square of their number.
void SelectRuns(QListWidget& list, const std::vector<bool>& selected)
{
    QItemSelection runs;
    int count = std::min(list.count(), int(selected.size()));
    for (int i = 0; i < count;) {
        if (!selected[std::size_t(i)]) {
            ++i;
            continue;
        }
        int first = i;
        while (i < count && selected[std::size_t(i)])
            ++i;
        runs.select(list.model()->index(first, 0), list.model()->index(i - 1, 0));
    }
    QItemSelectionModel& model = *list.selectionModel();
    if (runs.isEmpty() && !model.hasSelection()) return;
    model.select(runs, QItemSelectionModel::ClearAndSelect);
}

}   // namespace

TListBox::TListBox(TWinControl* parent) : TStdControl(parent) {}

TListBox::~TListBox() = default;

void TListBox::MakeInner()
{
    auto* list = new ListWidget;
    list->setUniformItemSizes(true);
    list->setItemDelegate(new RowDelegate(list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Adopt(list);
    QStringList texts;
    texts.reserve(Lines.Count());
    for (int i = 0; i < Lines.Count(); ++i)
        texts.append(FromCodePage(Lines[i], Font()));
    list->addItems(texts);
    ApplySelectionMode();
    // The choice made so far: the current item, then each item's selection.
    std::vector<bool> selected = std::move(Inner->Selected);
    if (Inner->Index >= 0) SetItemIndex(Inner->Index);
    SelectRuns(*list, selected);
    if (Inner->TopIndex >= 0) SetTopIndex(Inner->TopIndex);
}

int TListBox::Count() const { return Lines.Count(); }

void TListBox::AddItem(std::string_view text)
{
    int index = Lines.Add(std::string(text));
    if (!HasInner()) {
        auto& selected = Inner->Selected;
        selected.insert(selected.begin() + std::min<std::ptrdiff_t>(index, std::ptrdiff_t(selected.size())), false);
        if (Inner->Index >= index) ++Inner->Index;   // the current item moves down with the rows after it
        return;
    }
    Inner->As<ListWidget>().insertItem(index, FromCodePage(text, Font()));
    ApplySelectionMode();
}

void TListBox::Clear()
{
    Lines.Clear();
    if (!HasInner()) {
        Inner->Selected.clear();
        Inner->Index = Inner->TopIndex = -1;
        return;
    }
    Inner->As<ListWidget>().clear();
    ApplySelectionMode();
}

std::string TListBox::Item(int index) const { return Lines[index]; }

void TListBox::ItemsChanged()
{
    if (!HasInner()) {
        Inner->Selected.assign(std::size_t(Lines.Count()), false);
        Inner->Index = Inner->TopIndex = -1;
        return;
    }
    auto& list = Inner->As<ListWidget>();
    list.clear();
    QStringList texts;
    texts.reserve(Lines.Count());
    for (int i = 0; i < Lines.Count(); ++i)
        texts.append(FromCodePage(Lines[i], Font()));
    list.addItems(texts);
    ApplySelectionMode();
}

void TListBox::SetMultiSelect(bool multi)
{
    Multi = multi;
    if (HasInner()) ApplySelectionMode();
}

void TListBox::ApplySelectionMode()
{
    auto mode = !Multi           ? QAbstractItemView::SingleSelection
                : ExtendedSelect ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::MultiSelection;
    auto& list = Inner->As<ListWidget>();
    if (list.selectionMode() != mode) list.setSelectionMode(mode);
}

bool TListBox::Selected(int index) const
{
    if (!HasInner())
        return index >= 0 && std::size_t(index) < Inner->Selected.size() && Inner->Selected[std::size_t(index)];
    return Inner->As<ListWidget>().RowSelected(index);
}

void TListBox::SetSelected(int index, bool selected)
{
    if (index < 0 || index >= Count()) return;
    // Without multi-select, selecting an item makes it the one chosen.
    if (!Multi && selected) {
        SetItemIndex(index);
        return;
    }
    if (!HasInner()) {
        if (std::size_t(index) < Inner->Selected.size()) Inner->Selected[std::size_t(index)] = selected;
        return;
    }
    if (QListWidgetItem* item = Inner->As<ListWidget>().item(index)) item->setSelected(selected);
}

void TListBox::SetSelection(const std::vector<bool>& selected)
{
    if (!Multi) {
        for (int i = 0; i < Count(); ++i)
            SetSelected(i, std::size_t(i) < selected.size() && selected[std::size_t(i)]);
        return;
    }
    if (!HasInner()) {
        Inner->Selected.assign(std::size_t(Count()), false);
        std::copy_n(selected.begin(), std::min(selected.size(), Inner->Selected.size()), Inner->Selected.begin());
        return;
    }
    SelectRuns(Inner->As<ListWidget>(), selected);
}

int TListBox::ItemIndex() const { return HasInner() ? Inner->As<ListWidget>().currentRow() : Inner->Index; }

void TListBox::SetItemIndex(int index)
{
    if (index < 0 || index >= Count()) index = -1;
    if (!HasInner()) {
        Inner->Index = index;
        // A single choice selects the current item alone.
        if (!Multi) {
            Inner->Selected.assign(std::size_t(Count()), false);
            if (index >= 0) Inner->Selected[std::size_t(index)] = true;
        }
        return;
    }
    auto& list = Inner->As<ListWidget>();
    if (Multi)
        list.selectionModel()->setCurrentIndex(list.model()->index(index, 0), QItemSelectionModel::NoUpdate);
    else
        list.setCurrentRow(index);
}

// Where the rows stand is the widget's: asking makes it.
int TListBox::TopIndex() const
{
    auto& list = *static_cast<ListWidget*>(InnerWidget());
    list.LayoutNow();
    return std::max(0, list.indexAt(QPoint(1, 1)).row());
}

void TListBox::SetTopIndex(int index)
{
    if (!HasInner()) {
        Inner->TopIndex = std::max(0, index);
        return;
    }
    auto& list = Inner->As<ListWidget>();
    QListWidgetItem* item = list.item(std::clamp(index, 0, std::max(0, list.count() - 1)));
    if (!item) return;
    list.LayoutNow();
    list.scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int TListBox::ItemHeight() const { return Font().TextMetric().tmHeight; }

TSize TListBox::NonClientSize() const
{
    int frame = 2 * Metrics().ListFrame;
    return {frame, frame};
}

void TListBox::FontChanged()
{
    if (HasInner()) Inner->As<ListWidget>().RowHeight = ItemHeight();
    TStdControl::FontChanged();
}

TComboBox::TComboBox(TWinControl* parent) : TStdControl(parent) { SetHeight(FontHeight()); }

void TComboBox::MakeInner()
{
    auto* combo = new plat::Contained<QComboBox>;
    combo->setEditable(false);
    Adopt(combo);
    combo->addItems(Inner->Items);
    combo->setCurrentIndex(Inner->Index);
    Inner->Items.clear();
    // The user's choice of an item is the control's click.
    QObject::connect(combo, &QComboBox::activated, Inner->Watcher, [w = Inner->Watcher] { w->RaiseClick(); });
}

int TComboBox::Count() const { return int(HasInner() ? Inner->As<QComboBox>().count() : Inner->Items.size()); }

void TComboBox::AddItem(std::string_view text)
{
    QString s = FromCodePage(text, Font());
    if (HasInner()) {
        Inner->As<QComboBox>().addItem(s);
        return;
    }
    Inner->Items.append(s);
    // The first item into an empty list becomes the choice.
    if (Inner->Items.size() == 1) Inner->Index = 0;
}

void TComboBox::Clear()
{
    if (HasInner()) Inner->As<QComboBox>().clear();
    Inner->Items.clear();
    Inner->Index = -1;
}

std::string TComboBox::Item(int index) const
{
    if (index < 0 || index >= Count()) throw EListError(SListIndexError(index));
    return ToCodePage(HasInner() ? Inner->As<QComboBox>().itemText(index) : Inner->Items[index], Font());
}

int TComboBox::ItemIndex() const { return HasInner() ? Inner->As<QComboBox>().currentIndex() : Inner->Index; }

void TComboBox::SetItemIndex(int index)
{
    index = index >= 0 && index < Count() ? index : -1;
    if (HasInner())
        Inner->As<QComboBox>().setCurrentIndex(index);
    else
        Inner->Index = index;
}

// The edit part is the font's cell with a frame of four pixels around.
int TComboBox::FontHeight() const { return Font().TextMetric().tmHeight + 8; }

void TComboBox::FontChanged()
{
    TStdControl::FontChanged();
    SetHeight(FontHeight());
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
int SystemPosition(const QTextDocument& doc, int position) { return position + doc.findBlock(position).blockNumber(); }

int ToolkitPosition(const QTextDocument& doc, int position)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        int start = b.position() + b.blockNumber();
        int end = start + b.length() - 1;   // the block's text, without its break
        if (position <= end || !b.next().isValid())
            return b.position() + std::clamp(position - start, 0, b.length() - 1);
        if (position < end + 2) return b.position() + b.length() - 1;   // inside the CR LF
    }
    return 0;
}

}   // namespace

TMemo::TMemo(TWinControl* parent) : TStdControl(parent) {}

void TMemo::MakeInner()
{
    auto* memo = new plat::SunkenEdged<QPlainTextEdit>;
    plat::KeepRoomForSunkenEdge(*memo);
    // As the system's memo without tabs wanted: Tab moves the focus on.
    memo->setTabChangesFocus(true);
    memo->document()->setDocumentMargin(2);
    Adopt(memo);
    // The text area moves inside the new frame now, not at the next turn of
    // the event loop, so that a page captured at once shows the whole edge.
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(memo, &relayout);
    SetScrollBars(Bars);
    SetWordWrap(Wrap);
    if (!Inner->Text.isEmpty()) memo->setPlainText(Inner->Text);
    Inner->Text.clear();
    if (Inner->SelStart != 0 || Inner->SelLength != 0) {
        SetSelStart(Inner->SelStart);
        SetSelLength(Inner->SelLength);
    }
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    if (HasInner()) {
        const QTextDocument& doc = *Inner->As<QPlainTextEdit>().document();
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            lines.push_back(ToCodePage(b.text(), Font()));
    } else {
        // The text's blocks as the toolkit's document makes them: a line
        // feed, a carriage return, both together or a paragraph or frame
        // mark each end one.
        const QString& text = Inner->Text;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            char16_t ch = i < text.size() ? text[i].unicode() : u'\n';
            if (ch != u'\n' && ch != u'\r' && ch != 0x2029 && ch != 0xFDD0 && ch != 0xFDD1) continue;
            lines.push_back(ToCodePage(text.mid(start, i - start), Font()));
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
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
    if (HasInner()) {
        Inner->As<QPlainTextEdit>().setPlainText(text);
        return;
    }
    // New text puts the caret at its start.
    Inner->Text = text;
    Inner->SelStart = Inner->SelLength = 0;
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
    Bars = bars;
    if (!HasInner()) return;
    auto& memo = Inner->As<QPlainTextEdit>();
    bool horizontal = bars == TScrollBars::ssHorizontal || bars == TScrollBars::ssBoth;
    bool vertical = bars == TScrollBars::ssVertical || bars == TScrollBars::ssBoth;
    memo.setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo.setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWordWrap(bool wrap)
{
    Wrap = wrap;
    if (HasInner())
        Inner->As<QPlainTextEdit>().setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// Until the widget is made, a selection asked for is kept and given to it
// then; asking where the selection is makes the widget.
int TMemo::SelStart() const
{
    auto& memo = *static_cast<QPlainTextEdit*>(InnerWidget());
    return SystemPosition(*memo.document(), memo.textCursor().selectionStart());
}

int TMemo::SelLength() const
{
    auto& memo = *static_cast<QPlainTextEdit*>(InnerWidget());
    QTextCursor c = memo.textCursor();
    return SystemPosition(*memo.document(), c.selectionEnd()) - SystemPosition(*memo.document(), c.selectionStart());
}

void TMemo::SetSelStart(int start)
{
    if (!HasInner()) {
        Inner->SelStart = start;
        Inner->SelLength = 0;
        return;
    }
    auto& memo = Inner->As<QPlainTextEdit>();
    QTextCursor c = memo.textCursor();
    c.setPosition(ToolkitPosition(*memo.document(), std::max(0, start)));
    memo.setTextCursor(c);
}

void TMemo::SetSelLength(int length)
{
    if (!HasInner()) {
        Inner->SelLength = length;
        return;
    }
    auto& memo = Inner->As<QPlainTextEdit>();
    QTextCursor c = memo.textCursor();
    int start = SelStart();
    c.setPosition(ToolkitPosition(*memo.document(), start));
    c.setPosition(ToolkitPosition(*memo.document(), start + std::max(0, length)), QTextCursor::KeepAnchor);
    memo.setTextCursor(c);
}

TSize TMemo::NonClientSize() const
{
    const FrameMetrics& m = Metrics();
    int frame = 2 * m.MemoFrame;
    bool horizontal = Bars == TScrollBars::ssHorizontal || Bars == TScrollBars::ssBoth;
    bool vertical = Bars == TScrollBars::ssVertical || Bars == TScrollBars::ssBoth;
    return {frame + (vertical ? m.ScrollBarExtent : 0), frame + (horizontal ? m.ScrollBarExtent : 0)};
}
