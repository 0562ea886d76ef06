// The page as a screen reader sees it, through the toolkit's accessibility
// interfaces: the tree of blocks, links, pictures, tables and controls, the
// text with its lines and caret, links followed by their action, and the
// focus announced as Tab moves it.
#include "ViewerOnAForm.h"

#include "platform/Widget.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives the short words that Outline prints and the expected trees below are written in. A role
// without a case comes out as "role" and its number, so an unexpected node shows in a failed
// comparison instead of passing unnoticed.
std::string RoleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Document: return "document";
    case QAccessible::Paragraph: return "paragraph";
    case QAccessible::Heading: return "heading";
    case QAccessible::ListItem: return "item";
    case QAccessible::Link: return "link";
    case QAccessible::Graphic: return "picture";
    case QAccessible::Table: return "table";
    case QAccessible::Row: return "row";
    case QAccessible::Cell: return "cell";
    case QAccessible::Separator: return "rule";
    case QAccessible::EditableText: return "edit";
    case QAccessible::Button: return "button";
    default: return "role" + std::to_string(int(role));
    }
}

// The tree below an interface, a line per node: its role, and its name in
// quotes when it has one, indented by depth.
std::string Outline(QAccessibleInterface* node, int depth = 0)
{
    // Two spaces for each level, so a node at depth 2 starts after four. Expected outlines must be
    // indented the same way, as they are compared as whole text.
    std::string line(std::size_t(2 * depth), ' ');
    line += RoleName(node->role());
    QString name = node->text(QAccessible::Name);
    if (!name.isEmpty()) line += " \"" + name.toStdString() + "\"";
    line += "\n";
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        // An EXPECT and a skip, since an ASSERT can't be used in a function that returns a value.
        // The outline goes on with the other children.
        EXPECT_NE(child, nullptr);
        if (!child) continue;
        // Walking down and asking back must agree: a child got by its index has to answer with
        // that same index.
        EXPECT_EQ(node->indexOfChild(child), i);
        // Nodes with no QObject behind them are the page's own, such as blocks and links, and must
        // name as parent the very interface they were reached from.
        if (!child->object()) {
            EXPECT_EQ(child->parent(), node) << line;   // a real control's parent is its widget's
        }
        line += Outline(child, depth + 1);
    }
    return line;
}

// The first node of the role (and name, when given) below an interface.
QAccessibleInterface* Find(QAccessibleInterface* node, QAccessible::Role role, const QString& name = {})
{
    // The node itself is tried before its children, and an empty name matches any node of the
    // role. With the children taken in order, the answer is the first match in page order, or
    // null.
    if (node->role() == role && (name.isEmpty() || node->text(QAccessible::Name) == name)) return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* found = Find(node->child(i), role, name)) return found;
    return nullptr;
}

class ViewerAccess : public ViewerOnAForm {
protected:
    // The root of the tree, asked for through the view's own widget. Nodes found below it are good
    // only until another page is loaded, so the tests look them up again after a load.
    QAccessibleInterface* Page() { return QAccessible::queryAccessibleInterface(plat::WidgetOf(*View)); }
};

}   // namespace

TEST_F(ViewerAccess, ADiscPageIsATreeOfHeadingsParagraphsLinksAndPictures)
{
    SetDiscRoot(SampleDisc().string());
    View->SetViewImages(true);
    View->LoadFromFile("\\History\\history.htm");
    View->PaintPanel.Repaint();
    std::string outline = Outline(Page());
    // Compares only the top of the tree, up to the paragraph that starts with the long tour link.
    // Were that paragraph not found, substr would take the whole outline and the comparison would
    // fail with all of it printed.
    EXPECT_EQ(outline.substr(0, outline.find("  paragraph\n    link \"the long tour")),
              "document \"Velmora - History\"\n"
              "  paragraph\n"
              "    picture \"Velmora\"\n"
              "  heading \"The Story of Velmora\"\n"
              "  rule\n"
              "  paragraph\n"
              "  paragraph\n"
              "  paragraph\n"
              "  paragraph\n"
              "  heading \"Contents\"\n"
              "  item\n"
              "    link \"The Chandlery Years\"\n"
              "  paragraph\n"
              "  item\n"
              "    link \"Lantern Weather\"\n");
    // The four links must come as direct neighbours at one depth, each ending with its own text
    // and none swallowing the next.
    EXPECT_NE(outline.find("    link \"Maren\"\n    link \"Teo\"\n    link \"Ines\"\n    link \"Jonah\"\n"),
              std::string::npos)
        << "a link is the run of its own text";

    QAccessibleInterface* heading = Find(Page(), QAccessible::Heading);
    ASSERT_NE(heading, nullptr);
    // The end offset is exclusive, so 0 to characterCount() is the whole text.
    EXPECT_EQ(heading->textInterface()->text(0, heading->textInterface()->characterCount()).toStdString(),
              "The Story of Velmora");
    QAccessibleInterface* picture = Find(Page(), QAccessible::Graphic);
    ASSERT_NE(picture, nullptr);
    QRect shown = picture->rect();
    EXPECT_EQ(shown.size(), QSize(190, 46));
    // Both rectangles are in screen coordinates, so they can be compared without mapping.
    EXPECT_TRUE(Page()->rect().contains(shown)) << "where the picture is drawn on screen";
    QAccessibleInterface* link = Find(Page(), QAccessible::Link, "Salt and Signal");
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->actionInterface(), nullptr);
    EXPECT_TRUE(link->state().linked && link->state().focusable);
    EXPECT_TRUE(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

TEST_F(ViewerAccess, ATableHasRowsAndCells)
{
    Load("<TABLE BORDER=1><CAPTION>Tracks</CAPTION><TR><TH>Side<TH>Title<TR><TD>A<TD><A HREF=x.htm>Salt</A>"
         "<TR><TD COLSPAN=2>Both sides</TABLE><P>After");
    // The caption is a paragraph and the table's first child, ahead of the rows. The grid below
    // doesn't count it: the table node has four children but rowCount() is 3.
    EXPECT_EQ(Outline(Page()), "document\n"
                               "  table\n"
                               "    paragraph\n"
                               "    row\n"
                               "      cell\n"
                               "        paragraph\n"
                               "      cell\n"
                               "        paragraph\n"
                               "    row\n"
                               "      cell\n"
                               "        paragraph\n"
                               "      cell\n"
                               "        paragraph\n"
                               "          link \"Salt\"\n"
                               "    row\n"
                               "      cell\n"
                               "        paragraph\n"
                               "  paragraph\n");
    QAccessibleInterface* table = Page()->child(0);
    QAccessibleTableInterface* grid = table->tableInterface();
    ASSERT_NE(grid, nullptr);
    QAccessibleInterface* caption = grid->caption();
    ASSERT_NE(caption, nullptr);
    // The end of 100 lies past the text on purpose: it is cut to the length, here the 6 characters
    // of "Tracks".
    EXPECT_EQ(caption->textInterface()->text(0, 100).toStdString(), "Tracks");
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->columnCount(), 2);
    struct Case {
        int row, column;
        const char* text;
        int columnExtent;
    };
    // The cell with COLSPAN=2 answers for both places it covers, (2, 0) and (2, 1), with the same
    // text and an extent of 2.
    const Case cases[] = {{0, 0, "Side", 1}, {1, 1, "Salt", 1}, {2, 0, "Both sides", 2}, {2, 1, "Both sides", 2}};
    for (const Case& c : cases) {
        QAccessibleInterface* cell = grid->cellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr) << c.row << "," << c.column;
        // A cell's words belong to the paragraph inside it, so the text is asked of its first
        // child.
        EXPECT_EQ(cell->child(0)->textInterface()->text(0, 100).toStdString(), c.text);
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->rowIndex(), c.row);
        EXPECT_EQ(place->columnExtent(), c.columnExtent);
        EXPECT_EQ(place->table(), table);
    }
    // Rows run from 0 to 2, so row 3 is the first one outside and gives null, not the nearest
    // cell.
    EXPECT_EQ(grid->cellAt(3, 0), nullptr);
}

TEST_F(ViewerAccess, ALinksActionFollowsItAsAClickDoes)
{
    // The target has to be on the disc before the action, which loads it at once.
    WriteFile(Disc / "next.htm", "<TITLE>Next</TITLE><P>The next page.");
    Load("<P>Go <A HREF=next.htm>onwards</A> or <A HREF=gone.htm>nowhere</A>.");
    std::vector<std::string> clicked;
    // The handler only notes the name and leaves its bool as it came, so the viewer goes on to
    // follow the link itself.
    View->OnHotSpotClick = [&](TObject*, const std::string& src, bool&) { clicked.push_back(src); };
    QAccessibleInterface* link = Find(Page(), QAccessible::Link, "onwards");
    ASSERT_NE(link, nullptr);
    // The id is taken while the link still exists. After the action its pointer may no longer be
    // used, but the toolkit can still be asked whether the id stands for anything.
    QAccessible::Id id = QAccessible::uniqueId(link);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The handler hears the name as the link has it, once, before it is made into a path.
    EXPECT_EQ(clicked, std::vector<std::string>{"next.htm"});
    EXPECT_EQ(View->Title, "Next");
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "the old page's nodes are gone with it";
    EXPECT_EQ(Outline(Page()), "document \"Next\"\n  paragraph\n");

    // A link to a missing page says so, as a click on it would.
    View->LoadFromFile("\\page.htm");
    Find(Page(), QAccessible::Link, "nowhere")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Here the name is resolved against the disc, so the message shows the full path and not the
    // link's "gone.htm".
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Can't locate file: D:\\gone.htm"});
}

TEST_F(ViewerAccess, BlocksGiveTheirTextLinesCaretAndSelection)
{
    std::string words;
    // Some 270 characters, enough to wrap in the form's width, which the line checks below depend
    // on.
    for (int i = 0; i < 40; ++i)
        words += "word" + std::to_string(i) + " ";
    Load("<P>" + words + "<P>Caf\xE9 <IMG SRC=x.gif ALT=\"a cup\"> end");
    QAccessibleInterface* first = Page()->child(0);
    QAccessibleTextInterface* text = first->textInterface();
    ASSERT_NE(text, nullptr);
    int start = -1, end = -1;
    // Fills start and end with the range of the line around offset 0, the end being exclusive.
    QString line = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_GT(end, 0);
    EXPECT_LT(end, text->characterCount()) << "the paragraph is wrapped";
    EXPECT_TRUE(line.startsWith("word0 word1"));
    int nextStart = -1, nextEnd = -1;
    text->textAfterOffset(0, QAccessible::LineBoundary, &nextStart, &nextEnd);
    EXPECT_EQ(nextStart, end) << "the second line starts where the first ends";
    // Characters lie where they are drawn: along the first line, then below it.
    QRect w = text->characterRect(0), o = text->characterRect(1), below = text->characterRect(end);
    ASSERT_FALSE(w.isEmpty());
    // QRect::right() is the last column inside the rectangle, so a neighbour that touches it
    // starts at right() + 1.
    EXPECT_EQ(o.left(), w.right() + 1);
    EXPECT_EQ(o.top(), w.top());
    EXPECT_GE(below.top(), w.bottom());
    EXPECT_TRUE(first->rect().contains(w));
    // characterCount() is the offset just after the last character, where nothing is drawn.
    EXPECT_TRUE(text->characterRect(text->characterCount()).isEmpty());

    QAccessibleTextInterface* second = Page()->child(1)->textInterface();
    EXPECT_EQ(second->text(0, 100), QString::fromUtf8("Caf\u00e9 \uFFFC end")) << "in Unicode, the picture an object";
    EXPECT_EQ(Find(Page(), QAccessible::Graphic, "a cup")->parent(), Page()->child(1));

    View->CaretIndex = View->DocumentRoot->FindCellText(0, "end", true);
    View->DocumentRoot->SelStart = View->CaretIndex - 2;
    View->DocumentRoot->SelEnd = View->CaretIndex + 3;
    EXPECT_EQ(second->cursorPosition(), 7);
    EXPECT_EQ(text->cursorPosition(), -1) << "the caret is not in the first block";
    int a = 0, b = 0;
    ASSERT_EQ(second->selectionCount(), 1);
    second->selection(0, &a, &b);
    EXPECT_EQ(second->text(a, b), QString::fromUtf8("\uFFFC end"));
}

TEST_F(ViewerAccess, OffsetsInAUtf8PageCountTheToolkitsUnitsNotBytes)
{
    // e-acute takes two bytes, the ideograph three, the clef four (and two
    // UTF-16 units).
    Load("<META CHARSET=utf-8><P>\xC3\xA9\xE6\x97\xA5\xF0\x9D\x84\x9E end");
    // If the page weren't read as UTF-8, each byte would be a character of its own and the offsets
    // below would mean nothing.
    ASSERT_TRUE(View->DocumentRoot->Utf8Text());
    QAccessibleTextInterface* text = Page()->child(0)->textInterface();
    ASSERT_NE(text, nullptr);
    const QString expected = QString::fromUtf8("\u00e9\u65e5\U0001D11E end");
    ASSERT_EQ(text->text(0, text->characterCount()), expected);
    // Each character's rectangle follows the one before along the line, and
    // the clef's two units answer with the same one.
    QRect e = text->characterRect(0), day = text->characterRect(1), clef = text->characterRect(2);
    ASSERT_FALSE(e.isEmpty());
    ASSERT_FALSE(day.isEmpty());
    EXPECT_EQ(day.left(), e.right() + 1);
    EXPECT_EQ(clef.left(), day.right() + 1);
    // Units 2 and 3 are the two halves of the clef, and either one must give the whole character's
    // rectangle.
    EXPECT_EQ(text->characterRect(3), clef);
    EXPECT_FALSE(text->characterRect(expected.size() - 1).isEmpty());
    EXPECT_TRUE(text->characterRect(expected.size()).isEmpty());

    // The caret and the selection are given in units as well.
    int end = View->DocumentRoot->FindCellText(0, "end", true);
    View->CaretIndex = end;
    // Document places count bytes here: four for the clef and one for the space make 5. In units
    // the same stretch is 2 to 5, as the clef takes two, and "end" starts at unit 5.
    View->DocumentRoot->SelStart = end - 5;   // the clef and the space
    View->DocumentRoot->SelEnd = end;
    EXPECT_EQ(text->cursorPosition(), expected.indexOf("end"));
    int a = 0, b = 0;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &a, &b);
    EXPECT_EQ(text->text(a, b), QString::fromUtf8("\U0001D11E "));
}

TEST_F(ViewerAccess, FormControlsStandInTheirPlaceAndTheFocusIsFollowed)
{
    Load("<FORM><P>Name <INPUT NAME=who> <A HREF=a.htm>first</A> <A HREF=b.htm>second</A>"
         " <INPUT TYPE=image SRC=go.bmp WIDTH=20 HEIGHT=20 ALT=Send></FORM>");
    QAccessibleInterface* block = Page()->child(0);
    // The form has no node of its own, and the image input is a button named by its ALT text. The
    // edit has no name, though the word "Name" stands before it.
    EXPECT_EQ(Outline(block), "paragraph\n  edit\n  link \"first\"\n  link \"second\"\n  button \"Send\"\n");
    EXPECT_NE(Find(block, QAccessible::Button)->actionInterface(), nullptr) << "an image input submits by its action";

    // (The offscreen platform has no accessibility service to hear the
    // announcement itself: what the service then asks is checked.)
    View->SetFocus();
    Application().ProcessMessages();
    for (int i = 0; i < 3; ++i) {
        // The key goes to whichever widget has the focus at that moment, so it is asked for again
        // on each round. The three Tabs reach the edit, the first link and the second link.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Application().ProcessMessages();
        if (i == 0) {
            QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
            // The control's own interface, got from its widget, must be the same one that the
            // page's tree holds, not a second node for it.
            EXPECT_EQ(edit, Find(block, QAccessible::EditableText));
            EXPECT_EQ(Page()->focusChild(), edit);
            EXPECT_TRUE(edit->state().focused);
        }
    }
    QAccessibleInterface* second = Find(Page(), QAccessible::Link, "second");
    EXPECT_TRUE(second->state().focused);
    EXPECT_FALSE(Find(Page(), QAccessible::Link, "first")->state().focused);
    EXPECT_EQ(Page()->focusChild(), second);
}

// A point over a character answers that character's offset, one between
// or beside the characters none.
TEST_F(ViewerAccess, APointFindsTheCharacterDrawnThere)
{
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += "word" + std::to_string(i) + " ";
    Load("<P>" + words);
    QAccessibleTextInterface* text = Page()->child(0)->textInterface();
    ASSERT_NE(text, nullptr);
    int start = 0, secondLine = 0;
    // The range after the first line comes back start first, so secondLine gets the offset where
    // the second line begins and start the one where it ends.
    text->textAfterOffset(0, QAccessible::LineBoundary, &secondLine, &start);
    ASSERT_GT(secondLine, 0);
    // Offsets within a line and on both sides of the wrap: 7 is the "o" of "word1", and secondLine
    // - 2 stands before the space at which the line breaks.
    for (int offset : {0, 1, 7, secondLine - 2, secondLine, secondLine + 3, text->characterCount() - 2}) {
        QRect r = text->characterRect(offset);
        ASSERT_FALSE(r.isEmpty()) << offset;
        EXPECT_EQ(text->offsetAtPoint(r.center()), offset);
        EXPECT_EQ(text->offsetAtPoint(r.topLeft()), offset);
        // bottomRight() is still a pixel inside the rectangle, so both corners and the centre must
        // give the same offset.
        EXPECT_EQ(text->offsetAtPoint(r.bottomRight()), offset);
    }
    QRect first = text->characterRect(0);
    QPoint page = plat::WidgetOf(*View)->mapToGlobal(QPoint(0, 0));
    // One pixel above the first character, one pixel to its left, and the right end of the first
    // line, past its last word. All are screen points, as offsetAtPoint takes them.
    const QPoint nowhere[] = {first.topLeft() - QPoint(0, 1), first.topLeft() - QPoint(1, 0),
                              QPoint(page.x() + View->Width() - 2, first.center().y())};
    for (QPoint p : nowhere)
        EXPECT_EQ(text->offsetAtPoint(p), -1) << p.x() << "," << p.y();
}

namespace {

// What the accessibility service hears of carets and selections.
struct TCaretHeard {
    QAccessibleInterface* Node;
    int Caret;   // -1 for a selection
    int Start, End;
    bool operator==(const TCaretHeard&) const = default;
};
// Global because the listener is a plain function and has no object to keep its notes in.
std::vector<TCaretHeard> CaretsHeard;

void HearCarets(QAccessibleEvent* event)
{
    // What is needed is copied out during the call. Events of other types, such as focus changes,
    // are passed over.
    if (event->type() == QAccessible::TextCaretMoved)
        CaretsHeard.push_back(
            {event->accessibleInterface(), static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition(), 0, 0});
    if (event->type() == QAccessible::TextSelectionChanged) {
        auto* s = static_cast<QAccessibleTextSelectionEvent*>(event);
        CaretsHeard.push_back({event->accessibleInterface(), -1, s->selectionStart(), s->selectionEnd()});
    }
}

// Hears them for as long as it lives.
struct TListening {
    TListening()
    {
        // Emptied before the listener is set, so a test starts without what an earlier one heard.
        CaretsHeard.clear();
        plat::SetAccessibleListener(HearCarets);
    }
    // Without this the listener would go on recording in the tests that follow.
    ~TListening() { plat::SetAccessibleListener(nullptr); }
};

}   // namespace

// While a service listens, a caret or selection that moves is told at the
// block it is in, once for each change.
TEST_F(ViewerAccess, TheCaretAndSelectionAreToldWhereTheyMove)
{
    Load("<P>The first block<P>A second block of words");
    TListening listening;
    QAccessibleInterface* first = Page()->child(0);
    QAccessibleInterface* second = Page()->child(1);
    // In "A second block of words" the "o" of "of" is offset 15 and the word ends before 17.
    QRect of = second->textInterface()->characterRect(15);   // "of"
    // Character rectangles are in screen coordinates, but the mouse helpers take points of the
    // paint panel.
    QPoint at = plat::WidgetOf(View->PaintPanel)->mapFromGlobal(of.center());

    // Half a width left of the centre is the left edge of the "o", so the caret lands before it,
    // at 15, and not after it.
    MouseClickOn(View->PaintPanel, at.x() - of.width() / 2, at.y());
    MouseMoveTo(View->PaintPanel, at.x() + 40, at.y() + 40);   // no button held: nothing moves
    // The selection is told first, as an empty one from 0 to 0, then the caret. The mouse move
    // adds nothing.
    EXPECT_EQ(CaretsHeard, (std::vector<TCaretHeard>{{second, -1, 0, 0}, {second, 15, 0, 0}}));
    CaretsHeard.clear();
    MouseDoubleClickOn(View->PaintPanel, at.x(), at.y());
    ASSERT_FALSE(CaretsHeard.empty());
    EXPECT_EQ(CaretsHeard.front(), (TCaretHeard{second, -1, 15, 17})) << "the word selected";
    CaretsHeard.clear();
    // Places 4 to 9 are the word "first". Only the block that now holds the selection is told,
    // with the caret at its start; the second block, which had it before, hears nothing.
    View->SetSelection(4, 9);
    EXPECT_EQ(CaretsHeard, (std::vector<TCaretHeard>{{first, -1, 4, 9}, {first, 4, 0, 0}}));
}
