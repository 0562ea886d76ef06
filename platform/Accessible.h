// What assistive technology (screen readers, through the desktop's
// accessibility service) is told about controls, and about content that a
// control draws itself: the system describes it here without the toolkit,
// and the platform answers the service from the description.
#pragma once

#include "Types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TControl;

enum class TAccessibleRole : std::uint8_t {
    Client,
    Button,
    Document,
    Paragraph,
    Heading,
    ListItem,
    Link,
    Graphic,
    Table,
    Row,
    Cell,
    Separator,
};

// Names a control and gives it a role. A button can take the keyboard's
// place (AnnounceFocus) and its default action is its click.
void SetAccessibleName(TControl& control, std::string_view name, TAccessibleRole role);
// The keyboard is at the control, one that takes no focus itself (a
// picture used as a button): it counts as focused in its window until
// another one is announced, and the service hears of it.
void AnnounceFocus(TControl& control);

// One node of content a control draws itself. Texts are UTF-8; an object
// standing in a text (a picture, a control) is one U+FFFC there.
struct TAccessibleNode {
    TAccessibleRole Role = TAccessibleRole::Paragraph;
    std::string Name;   // a link's text, a picture's alternative text
    std::string Text;   // the text of a block, in reading order
    int Level = 0;      // a heading's level
    int Parent = -1;
    std::vector<int> Children;
    TControl* Control = nullptr;   // a real control standing here instead
    bool HasAction = false;        // a link: its default action follows it
    // A table cell's place in its table's grid (a table's children are its
    // caption's blocks and its rows, a row's its cells), and how far it reaches.
    int Row = 0;
    int Column = 0;
    int RowSpan = 1;
    int ColumnSpan = 1;
};

// The content of a control as a tree of nodes; node 0 is the control
// itself. The platform asks for it while the service looks, so answers are
// cheap or kept by the implementer.
class TAccessibleContent {
public:
    virtual ~TAccessibleContent() = default;
    // Changes whenever the nodes were made anew: what the service holds of
    // older nodes goes.
    virtual unsigned Generation() = 0;
    virtual int NodeCount() = 0;
    virtual const TAccessibleNode& Node(int index) = 0;
    // Where the node lies now, in the control's coordinates.
    virtual TRect NodeBounds(int index) = 0;
    // Where a character of a block's text lies now, in the control's
    // coordinates; empty when it is not drawn.
    virtual TRect CharacterBounds(int index, int offset) = 0;
    // Where the lines of a block's text start, as laid out now (offsets in
    // characters of its Text).
    virtual std::vector<int> LineStarts(int index) = 0;
    // The caret and the selection within a block's text; false when the
    // caret is not in it (the selection then counts still).
    virtual bool TextCaret(int index, int& caret, int& selStart, int& selEnd) = 0;
    // The node where the keyboard is, -1 when none (the control itself).
    virtual int FocusedNode() = 0;
    // The block of text the caret is in, -1 when none.
    virtual int CaretNode() = 0;
    virtual void DoAction(int index) = 0;
    // Gives the node the keyboard, as Tab would.
    virtual void FocusNode(int index) = 0;
};

// The content a control shows; none takes it away. The control only refers
// to it, which must outlive the control or be taken away first.
void SetAccessibleContent(TControl& control, TAccessibleContent* content);
// The content was made anew (a new page): the service hears of it.
void AccessibleContentChanged(TControl& control);
// The keyboard moved to another node of the content (FocusedNode): the
// service, when one listens, hears of it.
void AnnounceContentFocus(TControl& control);
// The caret or the selection of the content changed: the service, when one
// listens, hears of it at the block the caret is in (CaretNode).
void AnnounceContentCaret(TControl& control);
