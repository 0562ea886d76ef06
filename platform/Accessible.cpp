// The desktop's accessibility service answered through Qt's accessibility
// interfaces: named controls, and the nodes of content a control draws
// itself, each node an interface made when the service first asks for it
// and dropped when the content is made anew.
#include "Accessible.h"

#include "Application.h"
#include "Form.h"
#include "Widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace plat {

namespace {

// Serves both DescribedControl, which casts a stored number to the enum, and ContentNode, which
// passes the role of its node. Each enumerator listed has a Qt role of the same name.
QAccessible::Role RoleOf(TAccessibleRole role)
{
    switch (role) {
    case TAccessibleRole::Client: return QAccessible::Client;
    case TAccessibleRole::Button: return QAccessible::Button;
    case TAccessibleRole::Document: return QAccessible::Document;
    case TAccessibleRole::Paragraph: return QAccessible::Paragraph;
    case TAccessibleRole::Heading: return QAccessible::Heading;
    case TAccessibleRole::ListItem: return QAccessible::ListItem;
    case TAccessibleRole::Link: return QAccessible::Link;
    case TAccessibleRole::Graphic: return QAccessible::Graphic;
    case TAccessibleRole::Table: return QAccessible::Table;
    case TAccessibleRole::Row: return QAccessible::Row;
    case TAccessibleRole::Cell: return QAccessible::Cell;
    case TAccessibleRole::Separator: return QAccessible::Separator;
    }
    // Reached when the value matches no case, which an int cast to the enum allows; such a control
    // is then told as a plain client area.
    return QAccessible::Client;
}

// The control announced last as where the keyboard is.
QPointer<QWidget> AnnouncedFocus;

// When set, it receives what Tell sends in place of Qt, and its presence alone makes Listening
// true. AnnounceFocus and AccessibleContentChanged do not go through it.
void (*Listener)(QAccessibleEvent*) = nullptr;

// Whether anything hears what content tells: finding a node can make the
// whole tree, which is not done for no one.
bool Listening() { return Listener || QAccessible::isActive(); }

// The events are locals of the callers, so a listener must finish with the pointer before it
// returns.
void Tell(QAccessibleEvent& event)
{
    if (Listener)
        Listener(&event);
    else
        QAccessible::updateAccessibility(&event);
}

// Announced last, in the program's active window, and no real control of
// that window has taken the keyboard since.
bool HasKeyboard(const ControlWidget* widget)
{
    // The null test comes first because AnnouncedFocus is itself null before the first
    // announcement and after its widget is destroyed, and two nulls would compare equal. Owner is
    // tested before ParentForm is called on it.
    if (!widget || AnnouncedFocus != widget || !widget->Owner ||
        widget->Owner->ParentForm() != Application().ActiveForm())
        return false;
    // The window's focusWidget is the child that holds the keyboard there. Null, or the window
    // itself, means that no child control has it, so the last announcement still stands.
    QWidget* focus = widget->window()->focusWidget();
    return !focus || focus == widget->window();
}

// A control described by the system: its role and name, and for a button
// its click as the default action.
class DescribedControl : public QAccessibleWidget {
public:
    // The role is handed to the base once, at construction. A later change of AccessRole shows
    // only in a new interface, which is why SetAccessibleName drops the old one.
    explicit DescribedControl(ControlWidget* w) : QAccessibleWidget(w, RoleOf(TAccessibleRole(w->AccessRole))) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A button's focus is taken from the last announcement through HasKeyboard, replacing
        // whatever the widget's own state said. Other roles keep the state of the base class.
        if (role() == QAccessible::Button) {
            s.focusable = true;
            s.focused = HasKeyboard(static_cast<const ControlWidget*>(widget()));
        }
        return s;
    }
    QStringList actionNames() const override
    {
        if (role() == QAccessible::Button) return {pressAction()};
        return QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        auto* w = static_cast<ControlWidget*>(widget());
        // The owner is copied to a local before the click, and the function returns straight after
        // it, so nothing of this interface or its widget is read once the click's handlers have
        // run.
        if (name == pressAction() && role() == QAccessible::Button && w->Owner) {
            TControl* owner = w->Owner;
            Dispatch([&] { ControlAccess::Click(*owner); });
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

class ContentRoot;

// The place of a child among an interface's children, -1 when it is none.
int IndexAmongChildren(const QAccessibleInterface& parent, const QAccessibleInterface* child)
{
    // Pointers can be compared because NodeInterface hands out the same registered interface for a
    // node as long as it lives. Asking for child(i) may create the nodes passed on the way.
    for (int i = 0; i < parent.childCount(); ++i)
        if (parent.child(i) == child) return i;
    return -1;
}

// The child whose rectangle holds the screen point.
QAccessibleInterface* ChildAtPoint(const QAccessibleInterface& parent, int x, int y)
{
    // Looks at direct children only, in order, so the first wins where rectangles overlap. A child
    // may be null, hence the test before rect.
    for (int i = 0; i < parent.childCount(); ++i)
        if (QAccessibleInterface* c = parent.child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
}

// The interface of a control standing in content: the widget that takes its
// input when it has one inside.
QAccessibleInterface* ControlInterface(TControl& control)
{
    // Without following the focus proxy, the interface would describe the outer widget, while
    // focus and input belong to the one inside it.
    QWidget* w = WidgetOf(control);
    if (QWidget* inner = w->focusProxy()) w = inner;
    return QAccessible::queryAccessibleInterface(w);
}

// One node of a control's content (never node 0, the control itself).
class ContentNode : public QAccessibleInterface,
                    public QAccessibleTextInterface,
                    public QAccessibleActionInterface,
                    public QAccessibleTableInterface,
                    public QAccessibleTableCellInterface {
public:
    // The generation is that of the content when the node was made. It never changes afterwards,
    // and isValid compares it with the content's present one.
    ContentNode(ControlWidget* host, int index, unsigned generation) : Host(host), Index(index), Generation(generation)
    {
    }

    bool isValid() const override
    {
        // The rule for the whole class: Node() follows Content() unchecked, so a method must pass
        // this test before calling it. A node made in generation 4 is invalid once the content
        // reports 5, even when its index is still in range, since that index may then mean another
        // node.
        TAccessibleContent* c = Content();
        return c && c->Generation() == Generation && Index < c->NodeCount();
    }
    // No QObject stands behind a node, so Qt cannot find its interface from an object. ContentRoot
    // registers it by hand and keeps the id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Host ? Host->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return isValid() ? int(Node().Children.size()) : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override { return IndexAmongChildren(*this, child); }
    QAccessibleInterface* childAt(int x, int y) const override { return ChildAtPoint(*this, x, y); }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return QString::fromUtf8(Node().Name);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return isValid() ? RoleOf(Node().Role) : QAccessible::NoRole; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The service learns here what a node can do: text when it has some, an action when it has
        // one, table or cell by its role. Each cast to the exact base is needed because the bases
        // lie at different addresses within the object and the caller gets a bare void pointer.
        if (!isValid()) return nullptr;
        if (type == QAccessible::TextInterface && !Node().Text.empty())
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::ActionInterface && Node().HasAction)
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::TableInterface && Node().Role == TAccessibleRole::Table)
            return static_cast<QAccessibleTableInterface*>(this);
        if (type == QAccessible::TableCellInterface && Node().Role == TAccessibleRole::Cell)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // A table: its grid of cells, and its caption; nothing is selected.
    QAccessibleInterface* caption() const override
    {
        // The caption is the first child that is not a row; a table made of rows alone has none.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->role() != QAccessible::Row) return c;
        return nullptr;
    }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // A cell: where it stands in its table.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return isValid() ? Node().Column : 0; }
    int rowIndex() const override { return isValid() ? Node().Row : 0; }
    // A cell that is no longer valid still answers an extent of 1, so a caller that steps by
    // extents does not stand still.
    int columnExtent() const override { return isValid() ? Node().ColumnSpan : 1; }
    int rowExtent() const override { return isValid() ? Node().RowSpan : 1; }
    QAccessibleInterface* table() const override
    {
        // Two steps up, from cell to row to table, which is the same nesting that ForEachCell
        // walks downwards.
        QAccessibleInterface* row = parent();
        return row ? row->parent() : nullptr;
    }

    // The text: what the block says, its lines, caret and selection.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        int caret = 0, a = 0, b = 0;
        // There is at most one selection, number 0. Any other number, or an invalid node, leaves
        // both offsets at 0.
        if (selectionIndex == 0 && isValid()) {
            Content()->TextCaret(Index, caret, a, b);
            *startOffset = a;
            *endOffset = b;
        }
    }
    int selectionCount() const override
    {
        int caret = 0, a = 0, b = 0;
        if (!isValid()) return 0;
        Content()->TextCaret(Index, caret, a, b);
        // An empty range is a mere caret: a = 3 and b = 3 count as no selection, a = 3 and b = 7
        // as one.
        return b > a ? 1 : 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override
    {
        int caret = 0, a = 0, b = 0;
        // The result of TextCaret decides whether the block has the caret at all; -1 tells that it
        // has none.
        return isValid() && Content()->TextCaret(Index, caret, a, b) ? caret : -1;
    }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        // The length is held at 0 or more because mid reads -1 as "to the end": text(5, 4) would
        // otherwise return the rest of the block instead of nothing.
        return Text().mid(startOffset, std::max(0, endOffset - startOffset));
    }
    // Offsets count the UTF-16 units of the QString, not the UTF-8 bytes of the node's text: an
    // "é" is two bytes there but one offset here. The offsets passed to and from the content are
    // used in the same count.
    int characterCount() const override { return int(Text().size()); }
    QRect characterRect(int offset) const override
    {
        if (!isValid()) return {};
        // The bounds come in the widget's coordinates and are moved to the screen. An empty
        // rectangle stands for a character that is not drawn, and yields a null rectangle.
        TRect r = Content()->CharacterBounds(Index, offset);
        if (r.IsEmpty()) return {};
        return QRect(Host->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
    }
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        // Lines depend on how the content is laid out, so they are answered from LineStarts.
        // Characters, words and the other boundaries can be found in the text alone and are left
        // to Qt.
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        LineAround(offset, *startOffset, *endOffset);
        return text(*startOffset, *endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
        int start = 0, end = 0;
        LineAround(offset, start, end);
        // A line starting at 0 has none before it. Otherwise the offset just before the start lies
        // in the previous line: with starts 0, 10 and 25, offset 12 gives start 10, and offset 9
        // then finds the line from 0 to 10.
        if (start == 0) {
            *startOffset = *endOffset = 0;
            return {};
        }
        return textAtOffset(start - 1, boundary, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
        int start = 0, end = 0;
        LineAround(offset, start, end);
        // The end of a line is the start of the next, so it can be looked up directly: with starts
        // 0, 10 and 25, offset 12 gives end 25, which finds the last line. On the last line the
        // answer is an empty range at the end of the text.
        if (end >= characterCount()) {
            *startOffset = *endOffset = characterCount();
            return {};
        }
        return textAtOffset(end, boundary, startOffset, endOffset);
    }

    // The default action of a link.
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override
    {
        // An invalid node must stop here, before its index is used: the same number may belong to
        // another link in the new content.
        if (!isValid()) return;
        TAccessibleContent* c = Content();
        int index = Index;
        // Following a link makes the content anew, which deletes this node:
        // nothing of it is used after.
        if (name == pressAction())
            Dispatch([&] { c->DoAction(index); });
        else if (name == setFocusAction())
            Dispatch([&] { c->FocusNode(index); });
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == pressAction()) return {QStringLiteral("Return")};
        return {};
    }

private:
    // Null when the widget has been destroyed, which clears the QPointer, or when the control has
    // no content set.
    TAccessibleContent* Content() const { return Host ? Host->Content : nullptr; }
    const TAccessibleNode& Node() const { return Content()->Node(Index); }
    QString Text() const { return isValid() ? QString::fromUtf8(Node().Text) : QString(); }
    // The line holding the offset: [start, end).
    void LineAround(int offset, int& start, int& end) const
    {
        // The starts must ascend, as the loop stops at the first one past the offset. With starts
        // 0, 10, 25 and 40 characters, offset 12 gives 10 to 25 and offset 30 gives 25 to 40.
        // Without any starts the whole text is one line.
        std::vector<int> lines = isValid() ? Content()->LineStarts(Index) : std::vector<int>{};
        start = 0;
        end = characterCount();
        for (int s : lines) {
            if (s <= offset) start = s;
            if (s > offset) {
                end = s;
                break;
            }
        }
    }
    QPointer<ControlWidget> Host;
    int Index;
    unsigned Generation;
};

// The control drawing the content, node 0: its children are the content's
// blocks, and the nodes made so far are kept here for their generation.
class ContentRoot : public QAccessibleWidget {
public:
    explicit ContentRoot(ControlWidget* w) : QAccessibleWidget(w, QAccessible::Document) {}
    // The nodes are registered with Qt separately and would outlive the root, so they are removed
    // with it. Deleting the root in ForgetInterface thereby clears its nodes too.
    ~ContentRoot() override { DropNodes(); }

    TAccessibleContent* Content() const { return static_cast<ControlWidget*>(widget())->Content; }

    // The interface of a node of the content: a control's own, or a node's.
    QAccessibleInterface* NodeInterface(int index)
    {
        // The one place where nodes become interfaces. Indexes out of range give null, which lets
        // callers pass on a -1 from the content unchecked.
        TAccessibleContent* c = Content();
        if (!c || index < 0 || index >= c->NodeCount()) return nullptr;
        if (index == 0) return this;
        // A node that stands for a real control is answered by that control's own interface, which
        // is not entered in Nodes, so DropNodes leaves it alone.
        if (TControl* control = c->Node(index).Control) return ControlInterface(*control);
        // Ids from an earlier generation must go before the lookup below, or an index would return
        // the node of the old content.
        if (c->Generation() != Generation) {
            DropNodes();
            Generation = c->Generation();
        }
        if (Nodes.size() < std::size_t(c->NodeCount())) Nodes.resize(std::size_t(c->NodeCount()), 0);
        QAccessible::Id& id = Nodes[std::size_t(index)];
        // An id kept here may no longer be registered with Qt, so it is looked up again before use
        // and the node is made anew if it is gone. Registering passes ownership to Qt; only the id
        // stays here.
        if (!id || !QAccessible::accessibleInterface(id))
            id = QAccessible::registerAccessibleInterface(
                new ContentNode(static_cast<ControlWidget*>(widget()), index, Generation));
        return QAccessible::accessibleInterface(id);
    }
    void DropNodes()
    {
        // Ids that Qt no longer knows are skipped, and the list is emptied so that none is used
        // again. Pointers to these interfaces must not be kept across this call.
        for (QAccessible::Id id : Nodes)
            if (id && QAccessible::accessibleInterface(id)) QAccessible::deleteAccessibleInterface(id);
        Nodes.clear();
    }

    int childCount() const override
    {
        TAccessibleContent* c = Content();
        return c && c->NodeCount() > 0 ? int(c->Node(0).Children.size()) : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        TAccessibleContent* c = Content();
        if (!c || index < 0 || index >= childCount()) return nullptr;
        // Qt asks through const methods, but the first question about a node has to create and
        // record it, hence the const_cast.
        return const_cast<ContentRoot*>(this)->NodeInterface(c->Node(0).Children[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return IndexAmongChildren(*this, child); }
    QAccessibleInterface* childAt(int x, int y) const override { return ChildAtPoint(*this, x, y); }
    QAccessibleInterface* focusChild() const override
    {
        TAccessibleContent* c = Content();
        int node = c ? c->FocusedNode() : -1;
        // Node 0 is this interface itself and a negative number means none, so both are left to
        // the widget's own answer.
        if (node > 0) return const_cast<ContentRoot*>(this)->NodeInterface(node);
        return QAccessibleWidget::focusChild();
    }
    QString text(QAccessible::Text t) const override
    {
        TAccessibleContent* c = Content();
        // A name given by the content goes before the one set on the widget, which is still used
        // when the content has none.
        if (t == QAccessible::Name && c && c->NodeCount() > 0 && !c->Node(0).Name.empty())
            return QString::fromUtf8(c->Node(0).Name);
        return QAccessibleWidget::text(t);
    }

private:
    std::vector<QAccessible::Id> Nodes;
    unsigned Generation = 0;
};

ContentRoot* RootOf(const QPointer<ControlWidget>& host)
{
    if (!host || !host->Content) return nullptr;
    // Asking Qt creates the root if there is none yet. The cast gives null when the widget's
    // interface is of another kind, so callers must test the result.
    return dynamic_cast<ContentRoot*>(QAccessible::queryAccessibleInterface(host.data()));
}

QAccessibleInterface* ContentNode::parent() const
{
    ContentRoot* root = RootOf(Host);
    // An invalid node cannot read its parent's index, so it answers with the root, or null when
    // that is missing too.
    if (!root || !isValid()) return root;
    return root->NodeInterface(Node().Parent);
}

QAccessibleInterface* ContentNode::child(int index) const
{
    ContentRoot* root = RootOf(Host);
    // childCount is 0 for an invalid node, so this range check also keeps Node() from being
    // reached without content.
    if (!root || index < 0 || index >= childCount()) return nullptr;
    return root->NodeInterface(Node().Children[std::size_t(index)]);
}

// The cells of a table node's rows, as nodes of the content.
template <class Visit>
void ForEachCell(TAccessibleContent& content, const TAccessibleNode& table, Visit visit)
{
    // Children of the table that are not rows, such as a caption, are passed over. The cells come
    // row by row, in the order of the tree.
    for (int row : table.Children)
        if (content.Node(row).Role == TAccessibleRole::Row)
            for (int cell : content.Node(row).Children)
                visit(cell, content.Node(cell));
}

int ContentNode::rowCount() const
{
    int rows = 0;
    if (isValid())
        for (int child : Node().Children)
            rows += Content()->Node(child).Role == TAccessibleRole::Row;
    return rows;
}

int ContentNode::columnCount() const
{
    int columns = 0;
    // The count is the furthest column reached, not the number of cells: a cell at column 2
    // spanning 3 makes it 5. A table without cells has 0.
    if (isValid())
        ForEachCell(*Content(), Node(),
                    [&](int, const TAccessibleNode& c) { columns = std::max(columns, c.Column + c.ColumnSpan); });
    return columns;
}

QAccessibleInterface* ContentNode::cellAt(int row, int column) const
{
    int found = -1;
    if (isValid())
        ForEachCell(*Content(), Node(), [&](int index, const TAccessibleNode& c) {
            // Spans are half-open ranges: a cell at row 0 with a row span of 2 answers for rows 0
            // and 1, not 2. The walk cannot stop early, so the test on found keeps the first
            // match.
            if (found < 0 && c.Row <= row && row < c.Row + c.RowSpan && c.Column <= column &&
                column < c.Column + c.ColumnSpan)
                found = index;
        });
    ContentRoot* root = found < 0 ? nullptr : RootOf(Host);
    return root ? root->NodeInterface(found) : nullptr;
}

QRect ContentNode::rect() const
{
    if (!isValid()) return {};
    TRect r = Content()->NodeBounds(Index);
    return QRect(Host->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
}

// The character drawn under the point: the line is found by its first
// character drawn, then the character along it, so that a long block costs
// a look at each line and at the characters of one.
int ContentNode::offsetAtPoint(const QPoint& point) const
{
    if (!isValid()) return -1;
    TAccessibleContent& content = *Content();
    QPoint at = Host->mapFromGlobal(point);
    // With across set, only the height is compared, which asks whether the point is on the
    // character's line. Right and bottom edges are outside, so neighbouring characters do not both
    // claim a point.
    auto holds = [&](int offset, bool across) {
        TRect r = content.CharacterBounds(Index, offset);
        return !r.IsEmpty() && at.y() >= r.Top && at.y() < r.Bottom &&
               (across || (at.x() >= r.Left && at.x() < r.Right));
    };
    auto drawn = [&](int offset) { return !content.CharacterBounds(Index, offset).IsEmpty(); };
    std::vector<int> starts = content.LineStarts(Index);
    int count = characterCount();
    for (std::size_t line = 0; line < starts.size(); ++line) {
        int start = starts[line];
        int end = line + 1 < starts.size() ? starts[line + 1] : count;
        // Undrawn characters at the start of a line have empty bounds and could not tell its
        // height, so the first drawn one stands for the line. If there is none, the line is
        // skipped.
        int first = start;
        while (first < end && !drawn(first))
            ++first;
        if (first == end || !holds(first, true)) continue;
        for (int offset = first; offset < end; ++offset)
            if (holds(offset, false)) return offset;
        // The line at this height has been found, but the point is beside its characters; later
        // lines are not tried.
        return -1;
    }
    return -1;
}

QAccessible::State ContentNode::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    const TAccessibleNode& node = Node();
    if (node.HasAction) {
        s.focusable = true;
        s.linked = node.Role == TAccessibleRole::Link;
        // The content remembers its focused node even while the keyboard is elsewhere, so the
        // widget must have the focus as well.
        s.focused = Content()->FocusedNode() == Index && Host->hasFocus();
    }
    if (!node.Text.empty()) s.readOnly = true;
    if (Content()->NodeBounds(Index).IsEmpty()) s.invisible = true;
    TRect r = Content()->NodeBounds(Index);
    // Bounds are relative to the widget, and only the vertical direction is compared. In a widget
    // 400 high, a node with its top at 400 or its bottom at 0 is just out of view.
    if (r.Bottom <= 0 || r.Top >= Host->height()) s.offscreen = true;
    return s;
}

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    // Qt offers objects of many kinds here; null leaves them to its other factories. Content is
    // tested before the role, so a control with both is answered as a ContentRoot. A negative
    // AccessRole means that no role was given.
    auto* w = dynamic_cast<ControlWidget*>(object);
    if (!w || !w->Owner) return nullptr;
    if (w->Content) return new ContentRoot(w);
    if (w->AccessRole >= 0) return new DescribedControl(w);
    return nullptr;
}

void InstallFactory()
{
    static bool installed = false;
    if (installed) return;
    QAccessible::installFactory(Factory);
    installed = true;
}

// The interface the toolkit may have made for the widget before it was
// described goes, so that the next question makes the described one.
void ForgetInterface(QWidget& widget)
{
    // The query makes an interface if there was none, and it is then deleted at once. Callers must
    // set the widget's fields first, because Factory reads them whenever an interface is made.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}   // namespace

}   // namespace plat

using namespace plat;

void SetAccessibleName(TControl& control, std::string_view name, TAccessibleRole role)
{
    InstallFactory();
    ControlWidget& w = ControlAccess::Widget(control);
    w.AccessRole = int(role);
    w.setAccessibleName(QString::fromUtf8(name.data(), qsizetype(name.size())));
    ForgetInterface(w);
}

void AnnounceFocus(TControl& control)
{
    QWidget* w = WidgetOf(control);
    // Recorded before the event is sent, since a service that asks for the button's state in
    // answer is told through HasKeyboard, which reads this.
    AnnouncedFocus = w;
    QAccessibleEvent event(w, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void SetAccessibleContent(TControl& control, TAccessibleContent* content)
{
    InstallFactory();
    ControlWidget& w = ControlAccess::Widget(control);
    // The widget holds a bare pointer that nothing here deletes, so the content must stay alive
    // until another, or null, is set in its place. Dropping the old interface afterwards also
    // drops the nodes made from the earlier content.
    w.Content = content;
    ForgetInterface(w);
}

void AccessibleContentChanged(TControl& control)
{
    QWidget* w = WidgetOf(control);
    // The old nodes go before the event, so that a service asking again because of it receives
    // nodes of the new content.
    if (ContentRoot* root = RootOf(static_cast<ControlWidget*>(w))) root->DropNodes();
    QAccessibleEvent event(w, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void AnnounceContentFocus(TControl& control)
{
    if (!Listening()) return;
    ContentRoot* root = RootOf(&ControlAccess::Widget(control));
    TAccessibleContent* content = root ? root->Content() : nullptr;
    // FocusedNode may give -1, for which there is no interface and nothing is told, or 0, for
    // which the root itself is announced.
    QAccessibleInterface* iface = content ? root->NodeInterface(content->FocusedNode()) : nullptr;
    if (!iface) return;
    QAccessibleEvent event(iface, QAccessible::Focus);
    Tell(event);
}

// Passing null takes the listener away and sends the events to Qt again.
void plat::SetAccessibleListener(void (*listener)(QAccessibleEvent* event)) { Listener = listener; }

void AnnounceContentCaret(TControl& control)
{
    if (!Listening()) return;
    ContentRoot* root = RootOf(&ControlAccess::Widget(control));
    TAccessibleContent* content = root ? root->Content() : nullptr;
    int node = content ? content->CaretNode() : -1;
    // The root has no caret text of its own, so node 0 is left out along with -1.
    QAccessibleInterface* iface = node > 0 ? root->NodeInterface(node) : nullptr;
    // This goes through the node's interface_cast, so a block without text gives null and nothing
    // is announced.
    QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr;
    if (!text) return;
    int start = 0, end = 0;
    // Both offsets stay equal when nothing is selected, and the event is still sent, which tells
    // the service that an earlier selection is gone. The selection is told before the caret.
    text->selection(0, &start, &end);
    QAccessibleTextSelectionEvent selection(iface, start, end);
    Tell(selection);
    QAccessibleTextCursorEvent caret(iface, text->cursorPosition());
    Tell(caret);
}
