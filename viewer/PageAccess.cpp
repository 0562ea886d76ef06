/*
 * Builds a flat array of nodes from the document and answers questions about them by index. Nodes
 * and Sources run in parallel: a node holds what is told to the caller, the source at the same
 * index the document object it was made from. Update remakes both when the document was
 * invalidated or cleared, and the queries go through it first because sources point into the
 * document. Building descends from AddFlow into tables, blocks and the objects in their text, and
 * Add appends each node below the document's. On the way out, byte positions become UTF-16 units
 * and document rectangles become control coordinates.
 */
#include "PageAccess.h"

#include "HTMLVesk.h"

#include "document/VeskSbs1.h"

#include "platform/CodePages.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace {

// Only spaces are cut. Text of nothing but spaces comes back empty, which LinkName takes as the
// sign to use the address instead.
std::string Trimmed(std::string text)
{
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

TAccessibleRole RoleOfSection(const TSection& section)
{
    // A section that passes both casts counts as a paragraph, so the second test has to stay
    // beside the first.
    if (dynamic_cast<const TUListItem*>(&section) && !dynamic_cast<const TDListItem*>(&section))
        return TAccessibleRole::ListItem;
    return TAccessibleRole::Paragraph;
}

// The toolkit counts a block's text in UTF-16 units, a section in bytes.
// On a single-byte page the two are the same; in a UTF-8 section (valid by
// then) every character is one unit but one beyond the first plane is two.
int UnitsOfBytes(const TSection& section, int bytes, bool utf8)
{
    if (!utf8) return bytes;
    // A count past the end is cut to the text's length by substr, and a negative one is taken as
    // 0. For "a", a two-byte character and a four-byte one, 3 bytes give 2 units and all 7 bytes
    // give 4.
    std::string_view text = section.Text().substr(0, static_cast<std::size_t>(std::max(bytes, 0)));
    int units = 0;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (!IsUtf8Continuation(b)) units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

// The byte where the character at the unit begins; the section's length
// past its last one.
int BytesOfUnits(const TSection& section, int units, bool utf8)
{
    if (!utf8) return units;
    std::string_view text = section.Text();
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if (IsUtf8Continuation(b)) continue;
        // The first character that carries the count past the wanted unit is the one sought. In a
        // text of characters of one, two and four bytes, unit 2 gives byte 3, and so does unit 3,
        // the second half of the pair; unit 4 gives 7, the length.
        seen += b >= 0xF0 ? 2 : 1;
        if (seen > units) return static_cast<int>(i);
    }
    return static_cast<int>(text.size());
}

}   // namespace

std::string AccessibleText(const TSectionList& root, std::string_view text)
{
    // The table is indexed by the byte's value, so each char is cast to unsigned first; as a plain
    // char it could be negative.
    const CodePageTable& page = CodePageToUnicode(CodePageForCharSet(root.CharSet));
    bool utf8 = root.Utf8Text();   // already UTF-8, and valid
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Placeholders are caught before the encoding matters. Each becomes one character rather
        // than vanishing, so that offsets behind it still agree with the section's.
        if (c == ImageChar || c == ControlChar)
            AppendUtf8(out, U'\uFFFC');
        else if (utf8)
            out += c;
        else
            AppendUtf8(out, page[static_cast<unsigned char>(c)]);
    }
    return out;
}

unsigned TPageAccess::Generation()
{
    Update();
    return Made;
}

int TPageAccess::NodeCount()
{
    Update();
    return static_cast<int>(Nodes.size());
}

const TAccessibleNode& TPageAccess::Node(int index)
{
    // Update comes before the range test because it can change the number of nodes. A bad index
    // yields a shared empty node; a good one yields a reference that lasts only until the next
    // rebuild.
    Update();
    static const TAccessibleNode none;
    if (index < 0 || index >= static_cast<int>(Nodes.size())) return none;
    return Nodes[static_cast<std::size_t>(index)];
}

// Remakes the whole tree or does nothing. Comparing ClearCount catches a cleared document even
// without a call to Invalidate, since the old sources would then point at sections that are gone.
// Made goes up with each rebuild, which tells a caller that indices it kept belong to an earlier
// tree.
void TPageAccess::Update()
{
    TSectionList& root = *Viewer.DocumentRoot;
    if (!Stale && MadeClears == root.ClearCount) return;
    Stale = false;
    MadeClears = root.ClearCount;
    ++Made;
    Nodes.clear();
    Sources.clear();
    // The document is node 0 with an empty source, so Add has a parent to hang the first blocks
    // on. The reference is used up before AddFlow, which grows Nodes and may move its elements.
    TAccessibleNode& document = Nodes.emplace_back();
    document.Role = TAccessibleRole::Document;
    document.Name = AccessibleText(root, Viewer.Title);
    Sources.emplace_back();
    OpenHeading = -1;
    AddFlow(0, root);
}

// Appends the node and its source together, which keeps their indices equal. The parent must exist
// already, so a parent's index is lower than its children's. Nodes may be reallocated here:
// callers keep the returned index, and references taken before the call must not be used after it.
int TPageAccess::Add(int parent, TAccessibleRole role, TSource source)
{
    int index = static_cast<int>(Nodes.size());
    TAccessibleNode& node = Nodes.emplace_back();
    node.Role = role;
    node.Parent = parent;
    Nodes[static_cast<std::size_t>(parent)].Children.push_back(index);
    Sources.push_back(std::move(source));
    return index;
}

void TPageAccess::AddFlow(int parent, TCell& flow)
{
    for (TSectionBase& section : flow) {
        if (auto* gap = dynamic_cast<THeadingSpace*>(&section)) {
            // A heading's text stands between the gap before it and the one after.
            OpenHeading = OpenHeading < 0 ? gap->HeadingLevel : -1;
        } else if (auto* text = dynamic_cast<TSection*>(&section)) {
            // A section without characters makes no node, but the heading gaps around it still
            // open and close as usual.
            if (text->CharCount == 0) continue;
            if (OpenHeading >= 0)
                AddBlock(parent, *text, TAccessibleRole::Heading, OpenHeading);
            else
                AddBlock(parent, *text, RoleOfSection(*text), 0);
        } else if (auto* table = dynamic_cast<ThtmlTable*>(&section)) {
            AddTable(parent, *table);
        } else if (dynamic_cast<THorzLine*>(&section)) {
            TSource source;
            source.Block = &section;
            Add(parent, TAccessibleRole::Separator, source);
        }
    }
}

void TPageAccess::AddTable(int parent, ThtmlTable& table)
{
    TSource source;
    source.Block = &table;
    int node = Add(parent, TAccessibleRole::Table, source);
    // The gaps in a flow are told apart only by whether a heading is open. With one open outside
    // the table, the first gap in a cell would be read as its end, so the state is put aside here
    // and restored after the last row.
    int heading = OpenHeading;
    OpenHeading = -1;
    // The caption reads first, wherever it is drawn.
    if (table.Caption) AddFlow(node, *table.Caption->Cell);
    int r = 0;
    for (TCellList& row : table.Rows) {
        int rowNode = Add(node, TAccessibleRole::Row, {});
        int c = 0;
        for (TCellObj& cell : row) {
            // A row has an entry for every column, placeholders where a spanning cell reaches.
            if (cell.ColSpan > 0 && cell.Cell) {
                int cellNode = Add(rowNode, TAccessibleRole::Cell, {});
                // The reference is filled in before AddFlow adds the cell's content, which may
                // move the nodes.
                TAccessibleNode& place = Nodes[static_cast<std::size_t>(cellNode)];
                place.Row = r;
                place.Column = c;
                place.RowSpan = std::max(1, cell.RowSpan);
                place.ColumnSpan = cell.ColSpan;
                AddFlow(cellNode, *cell.Cell);
            }
            // Placeholders are counted though they make no node, so Column is the place in the
            // grid. A cell spanning two columns, its placeholder and a further cell give columns 0
            // and 2.
            ++c;
        }
        ++r;
    }
    OpenHeading = heading;
}

void TPageAccess::AddBlock(int parent, TSection& section, TAccessibleRole role, int level)
{
    TSource source;
    source.Section = &section;
    int node = Add(parent, role, source);
    // This reference is good only until AddObjects adds the first child, so text, level and name
    // are set before that.
    TAccessibleNode& block = Nodes[static_cast<std::size_t>(node)];
    block.Text = AccessibleText(*Viewer.DocumentRoot, section.Text());
    block.Level = level;
    if (role == TAccessibleRole::Heading) block.Name = Trimmed(block.Text);
    AddObjects(node, section);
}

// The links, pictures and controls of a block in text order: a picture in a
// link is the link's child, the areas of a picture's map the picture's.
void TPageAccess::AddObjects(int block, TSection& section)
{
    std::vector<TFocusItem> stops;
    // The stops come sorted by position, and at the same position a link comes before the pictures
    // and controls. A picture that is the first character of a link therefore finds the link's
    // node already made.
    CollectSectionItems(*Viewer.DocumentRoot, section, stops);
    std::size_t next = 0;
    int link = -1, linkEnd = -1;
    // Adds the links and controls standing at or before the position that have not been added yet.
    // The index next carries over between calls, so one pass over the stops is merged with one
    // over the pictures.
    auto addStopsBefore = [&](int position) {
        for (; next < stops.size() && stops[next].Start <= position; ++next) {
            const TFocusItem& stop = stops[next];
            if (stop.Kind == TFocusKind::Area || stop.Kind == TFocusKind::ImageInput) continue;   // at its picture
            if (stop.Kind == TFocusKind::Control) {
                // A control's source stays empty and IsStop false: its place comes from the
                // Control pointer in the node, and DoAction and FocusNode pass it by.
                TSource source;
                int node = Add(block, TAccessibleRole::Client, source);
                Nodes[static_cast<std::size_t>(node)].Control = stop.Control->TheControl();
                continue;
            }
            link = AddLink(block, stop);
            linkEnd = stop.Start + stop.Count;
        }
    };
    for (TImageObj& image : section.Images) {
        addStopsBefore(image.TextPos);
        if (image.FormControl) {
            AddImageInput(block, image, stops);
            continue;
        }
        TSource source;
        source.Image = &image;
        // The variable link keeps the last link even after its end, so the position decides. For a
        // link of 4 characters from 5, linkEnd is 9: a picture at 8 becomes its child, one at 9
        // the block's.
        int parent = link >= 0 && image.TextPos < linkEnd ? link : block;
        int picture = Add(parent, TAccessibleRole::Graphic, source);
        Nodes[static_cast<std::size_t>(picture)].Name = AccessibleText(*Viewer.DocumentRoot, image.Alt);
        for (const TFocusItem& stop : stops)
            if (stop.Kind == TFocusKind::Area && stop.Image == &image) AddLink(picture, stop);
    }
    // Stops behind the last picture are still waiting, or all of them if the section has no
    // picture.
    addStopsBefore(section.CharCount);
}

// An image input is a button named by its picture's alternative text.
void TPageAccess::AddImageInput(int block, TImageObj& image, const std::vector<TFocusItem>& stops)
{
    for (const TFocusItem& stop : stops)
        if (stop.Kind == TFocusKind::ImageInput && stop.Image == &image)
            AddStop(block, TAccessibleRole::Button, stop, AccessibleText(*Viewer.DocumentRoot, image.Alt));
}

int TPageAccess::AddLink(int parent, const TFocusItem& stop)
{
    return AddStop(parent, TAccessibleRole::Link, stop, LinkName(stop));
}

// A node the keyboard stops at, whose action follows it.
int TPageAccess::AddStop(int parent, TAccessibleRole role, const TFocusItem& stop, std::string name)
{
    // The stop is copied into the source, and Section is left null there though the stop has one.
    // That keeps CaretNode and the text queries to blocks and away from links.
    TSource source;
    source.Stop = stop;
    source.IsStop = true;
    int node = Add(parent, role, source);
    Nodes[static_cast<std::size_t>(node)].Name = std::move(name);
    Nodes[static_cast<std::size_t>(node)].HasAction = true;
    return node;
}

// A link is named by its text, a picture in it by its alternative text; an
// area, which has no text, by where it leads.
std::string TPageAccess::LinkName(const TFocusItem& stop) const
{
    if (stop.Kind == TFocusKind::Area) return AccessibleText(*Viewer.DocumentRoot, stop.Link.Url);
    std::string name;
    std::string_view text = stop.Section->Text().substr(static_cast<std::size_t>(stop.Start),
                                                        static_cast<std::size_t>(stop.Count));
    std::size_t from = 0;
    // The loop runs one step past the end to flush the last run of text. With a picture whose
    // alternative text is "home", "Go ", the picture and " now" give "Go home now"; a control's
    // placeholder splits the text and adds nothing.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ImageChar && text[i] != ControlChar) continue;
        name += AccessibleText(*Viewer.DocumentRoot, text.substr(from, i - from));
        if (i < text.size() && text[i] == ImageChar)
            if (const TImageObj* image = stop.Section->Images.ImageAt(stop.Start + static_cast<int>(i)))
                name += AccessibleText(*Viewer.DocumentRoot, image->Alt);
        from = i + 1;
    }
    name = Trimmed(name);
    return name.empty() ? AccessibleText(*Viewer.DocumentRoot, stop.Link.Url) : name;
}

// In surface X and document Y, as the page was last painted.
TRect TPageAccess::DocumentBounds(int index)
{
    // The order of the tests follows what a source can hold: a stop, a picture, a block's text,
    // then a rule, which takes the panel's full width. Tables, rows and cells have no rectangle of
    // their own here and fall through to the union of their children.
    const TSource& source = Sources.at(static_cast<std::size_t>(index));
    if (source.IsStop) return FocusItemBounds(source.Stop);
    if (source.Image) return PictureBounds(*source.Image);
    if (source.Section) return TextBounds(*source.Section, 0, source.Section->CharCount);
    if (source.Block && !dynamic_cast<ThtmlTable*>(source.Block))
        return Rect(0, source.Block->TopY, Viewer.PaintPanel.Width(), source.Block->TopY + source.Block->BlockHeight);
    TRect bounds;
    for (int child : Nodes[static_cast<std::size_t>(index)].Children) {
        TRect r = DocumentBounds(child);
        if (!r.IsEmpty()) bounds = bounds.IsEmpty() ? r : UnionRect(bounds, r);
    }
    return bounds;
}

TRect TPageAccess::NodeBounds(int index)
{
    Update();
    if (index <= 0) return Viewer.ClientRect();
    // A control's own rectangle is only moved by the panel's place, without the scroll offset that
    // InControl subtracts from document positions.
    if (TControl* control = Nodes.at(static_cast<std::size_t>(index)).Control)
        return OffsetRect(control->BoundsRect(), Viewer.PaintPanel.Left(), Viewer.PaintPanel.Top());
    return InControl(DocumentBounds(index));
}

TRect TPageAccess::CharacterBounds(int index, int offset)
{
    Update();
    if (index <= 0 || index >= NodeCount()) return {};
    const TSection* section = Sources[static_cast<std::size_t>(index)].Section;
    if (!section || offset < 0) return {};
    bool utf8 = Viewer.DocumentRoot->Utf8Text();
    // The offset is in UTF-16 units while TextBounds wants bytes. The end lies one whole character
    // further, so a multi-byte character is measured entire. An offset at or past the end has no
    // character and gives an empty rectangle.
    int from = BytesOfUnits(*section, offset, utf8);
    if (from >= section->CharCount) return {};
    int to = utf8 ? from + Utf8CharLength(section->Text(), static_cast<std::size_t>(from)) : from + 1;
    return InControl(TextBounds(*section, from, to));
}

TRect TPageAccess::InControl(const TRect& r) const
{
    // An empty rectangle stays empty instead of being moved. With the panel's top at 2 and ScrollY
    // at 300, document Y 350 becomes 52.
    if (r.IsEmpty()) return {};
    return OffsetRect(r, Viewer.PaintPanel.Left(), Viewer.PaintPanel.Top() - Viewer.DocumentRoot->ScrollY);
}

std::vector<int> TPageAccess::LineStarts(int index)
{
    Update();
    std::vector<int> starts;
    if (index <= 0) return starts;
    // Nodes other than text blocks have no section and return no lines.
    if (const TSection* section = Sources.at(static_cast<std::size_t>(index)).Section)
        for (const LineRec& line : section->Lines)
            starts.push_back(UnitsOfBytes(*section, line.Start, Viewer.DocumentRoot->Utf8Text()));
    return starts;
}

bool TPageAccess::TextCaret(int index, int& caret, int& selStart, int& selEnd)
{
    Update();
    caret = selStart = selEnd = 0;
    if (index <= 0) return false;
    const TSection* section = Sources.at(static_cast<std::size_t>(index)).Section;
    if (!section) return false;
    const TSectionList& root = *Viewer.DocumentRoot;
    int first = section->FirstIndex, last = first + section->CharCount;
    // The selection is clipped to this block. For a block of 20 bytes from 100 and a selection
    // from 90 to 110, a is 100 and b is 110, so bytes 0 to 10 are reported, converted to units. If
    // the two do not overlap, a is not below b and both ends stay 0.
    int a = std::max(root.SelStart, first), b = std::min(root.SelEnd, last);
    bool utf8 = root.Utf8Text();
    if (a < b) {
        selStart = UnitsOfBytes(*section, a - first, utf8);
        selEnd = UnitsOfBytes(*section, b - first, utf8);
    }
    // The result tells only about the caret: the selection may be filled in although false is
    // returned. The position just behind the last character still belongs to the block.
    if (Viewer.CaretIndex < first || Viewer.CaretIndex > last) return false;
    caret = UnitsOfBytes(*section, Viewer.CaretIndex - first, utf8);
    return true;
}

int TPageAccess::NodeOfStop(const TFocusItem& stop)
{
    Update();
    for (std::size_t i = 0; i < Sources.size(); ++i)
        if (Sources[i].IsStop && Sources[i].Stop.SameAs(stop)) return static_cast<int>(i);
    return -1;
}

int TPageAccess::FocusedNode()
{
    // Without a focused link the tree is not even brought up to date; otherwise NodeOfStop does
    // that.
    const TFocusItem* stop = Viewer.FocusedLink();
    return stop ? NodeOfStop(*stop) : -1;
}

// The block holding the character after the caret; at the very end of a
// block, with none after it, that block.
int TPageAccess::CaretNode()
{
    Update();
    int caret = Viewer.CaretIndex, endingThere = -1;
    for (std::size_t i = 0; i < Sources.size(); ++i) {
        const TSection* section = Sources[i].Section;
        if (!section) continue;
        int first = section->FirstIndex, last = first + section->CharCount;
        if (caret >= first && caret < last) return static_cast<int>(i);
        // This match is only remembered, because a later block may start at the same position and
        // then holds the caret's next character.
        if (caret == last) endingThere = static_cast<int>(i);
    }
    return endingThere;
}

void TPageAccess::DoAction(int index)
{
    Update();
    if (index <= 0 || index >= NodeCount()) return;
    const TSource& source = Sources[static_cast<std::size_t>(index)];
    // The stop is passed as a copy, since source refers into Sources, which a rebuild set off by
    // the action would clear while the stop is still in use.
    if (source.IsStop) Viewer.FollowStop(TFocusItem(source.Stop));
}

void TPageAccess::FocusNode(int index)
{
    Update();
    if (index <= 0 || index >= NodeCount()) return;
    const TSource& source = Sources[static_cast<std::size_t>(index)];
    if (source.IsStop) Viewer.FocusStop(TFocusItem(source.Stop));
}
