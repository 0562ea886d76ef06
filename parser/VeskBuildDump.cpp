// The document as stable, diffable text: one line per section with its kind
// and place, one per font span and per laid-out line below it, a table's
// fields, rows and cells with the cells' flows indented beneath, then the
// parse results, the anchors and the image maps.
#include "VeskPars.h"

#include "document/VeskSbs1.h"

#include "support/TextHelpers.h"

#include "platform/CodePages.h"
#include "platform/Controls.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace {

// The code page of the document being dumped, in which its texts are written out.
int DumpCodePage = 1252;

// The result depends on DumpCodePage at the moment of the call, so the page must be set before the
// first text is written: DumpDocument does that, and DumpForms switches it for its own part.
std::string Quoted(std::string_view text) { return "\"" + EscapeText(text, DumpCodePage) + "\""; }

// Zeros fill the number up to eight digits, so values stay equally wide and compare easily: 255
// becomes 0x000000FF. That is ten characters and the closing null, which fit the 16 of the buffer.
std::string Hex32(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// The letters come in the fixed order B, I, U, S, so equal styles give equal text: bold with
// underline is "BU". A plain style gives "-", which keeps the field from being empty.
std::string StyleLetters(TFontStyles style)
{
    std::string letters;
    if (style & fsBold) letters += 'B';
    if (style & fsItalic) letters += 'I';
    if (style & fsUnderline) letters += 'U';
    if (style & fsStrikeOut) letters += 'S';
    return letters.empty() ? "-" : letters;
}

// The class name and what only that class has.
std::string Kind(const TSectionBase& section)
{
    // A dynamic_cast also succeeds for classes derived from the one tested, so the order of these
    // tests matters: a special class has to be asked for before its base. A new section class
    // belongs above any class it derives from, or it is reported under the base's name.
    if (auto* item = dynamic_cast<const TOListItem*>(&section))
        return "TOListItem number=" + std::to_string(item->ItemNumber) +
               " style=" + Quoted(std::string(1, item->NumberStyle));
    if (dynamic_cast<const TDListItem*>(&section)) return "TDListItem";
    if (auto* item = dynamic_cast<const TUListItem*>(&section))
        return std::string("TUListItem") + (item->NoBullet ? " nobullet" : "");
    if (dynamic_cast<const TPreFormated*>(&section)) return "TPreFormated";
    if (dynamic_cast<const TSection*>(&section)) return "TSection";
    if (dynamic_cast<const ThtmlTable*>(&section)) return "ThtmlTable";
    if (dynamic_cast<const TParagraphSpace*>(&section)) return "TParagraphSpace";
    if (auto* gap = dynamic_cast<const THeadingSpace*>(&section))
        return "THeadingSpace digit=" + std::to_string(gap->HeadingLevel);
    if (auto* rule = dynamic_cast<const THorzLine*>(&section)) {
        // The percent sign tells a relative width from one in pixels, and the colour appears only
        // when the rule has its own, so a rule without one can't be mistaken for a black one.
        return "THorzLine thickness=" + std::to_string(rule->Thickness) + " width=" + std::to_string(rule->SpecWidth) +
               (rule->SpecWidthIsPercent ? "%" : "") + " align=" + std::to_string(CodeValue(rule->RuleAlign)) +
               (rule->Unshaded ? " noshade" : "") + (rule->HasRuleColor ? " color=" + Hex32(rule->RuleColor) : "");
    }
    return "TSectionBase";
}

void DumpSpans(std::string& out, const std::string& indent, const TSection& section)
{
    for (int i = 0; i < section.Fonts.Count(); ++i) {
        const TFontObj& span = section.Fonts[i];
        out += indent + "  font " + std::to_string(i) + " pos=" + std::to_string(span.TextPos) +
               " face=" + Quoted(span.Font().Name()) + " size=" + std::to_string(span.Font().NormalSize) +
               (span.Font().Fixed ? " fixed" : "") + " style=" + StyleLetters(span.Font().Style()) +
               " color=" + Hex32(span.Font().Color()) + " shift=" + std::to_string(CodeValue(span.VShift));
        // The link fields are left out only when both the address and the target are empty; a span
        // with just one of them writes both, the other as an empty pair of quotes.
        if (!span.UrlTarget().Url.empty() || !span.UrlTarget().Target.empty())
            out += " link=" + Quoted(span.UrlTarget().Url) + " target=" + Quoted(span.UrlTarget().Target);
        out += '\n';
    }
}

void DumpLines(std::string& out, const std::string& indent, const TSection& section)
{
    std::string_view text = section.Text();
    for (std::size_t i = 0; i < section.Lines.size(); ++i) {
        const LineRec& line = section.Lines[i];
        std::string_view part;
        // A line keeps only a start and a count into the section's text, and substr throws when
        // the start lies past the end. The sum is taken in size_t after both are known not to be
        // negative, so it cannot overflow an int. With 10 characters, start 8 and count 2 pass,
        // while count 3 gives 11 and leaves the part empty; the line's numbers are still written.
        if (line.Start >= 0 && line.Count >= 0 && std::size_t(line.Start) + std::size_t(line.Count) <= text.size())
            part = text.substr(std::size_t(line.Start), std::size_t(line.Count));
        // The height is written as Height() reports it and then, in brackets, as the stored space
        // before, line height and space after, so a change in one of the parts can be told from a
        // change in the others.
        out += indent + "  line " + std::to_string(i) + " start=" + std::to_string(line.Start) +
               " count=" + std::to_string(line.Count) + " x=" + std::to_string(line.LineX) +
               " height=" + std::to_string(line.Height()) + " (" + std::to_string(line.SpaceBefore) + "+" +
               std::to_string(line.LineHeight) + "+" + std::to_string(line.SpaceAfter) +
               ") descent=" + std::to_string(line.MaxDescent) + " " + Quoted(part) + '\n';
    }
}

const char* AlignName(TImageAlign align)
{
    switch (align) {
    case TImageAlign::Top: return "top";
    case TImageAlign::Middle: return "middle";
    case TImageAlign::Bottom: return "bottom";
    case TImageAlign::FloatLeft: return "float-left";
    case TImageAlign::FloatRight: return "float-right";
    }
    // Reached only by a value outside the cases above. Without a default case in the switch, a
    // compiler can warn when an enumerator is added and has no name here.
    return "?";
}

// The order decides: a GIF is reported whatever the bitmap is, and the null test comes before the
// comparisons. The pending and broken pictures are shared objects known by their address, so a
// copy of one would be reported as an ordinary bitmap.
std::string PictureKind(const TGraphic& graphic)
{
    if (graphic.Gif) return "gif";
    if (!graphic.Bitmap) return "none";
    if (graphic.Bitmap == &PendingPicture()) return "pending";
    if (graphic.Bitmap == &BrokenPicture()) return "broken";
    return "bitmap";
}

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Each image with its picture, sizes, alignment and where it was last drawn.
void DumpImages(std::string& out, const std::string& indent, const TSection& section)
{
    int i = 0;
    for (const TImageObj& image : section.Images) {
        TGraphic g = image.Graphic;
        out += indent + "  image " + std::to_string(i++) + " pos=" + std::to_string(image.TextPos) +
               " src=" + Quoted(image.Source) + " picture=" + PictureKind(g);
        if (g.Bitmap)
            out += " " + Size(g.Bitmap->Width(), g.Bitmap->Height());
        else if (g.Gif)
            out += " " + Size(g.Gif->Width(), g.Gif->Height());
        // The word "open" marks an image whose size is not fixed yet. This size and the object's
        // size stand apart from the picture's own, written before them, so scaling shows as a
        // difference between the three.
        out += " size=" + Size(image.ImageWidth, image.ImageHeight) + (image.SizeFixed ? "" : " open") +
               " obj=" + Size(image.ObjWidth, image.ObjHeight) + " align=" + AlignName(image.ImageAlign);
        if (image.Floating()) out += " floatx=" + std::to_string(image.FloatX);
        out += " drawn=" + std::to_string(image.DrawX) + "," + std::to_string(image.DrawY) +
               " mask=" + std::to_string(CodeValue(image.MaskKind));
        if (image.HasBorder) out += " border";
        // The value 5 is left out to keep lines short, so an image line without this field means
        // 5, not 0.
        if (image.HSpace != 5) out += " hspace=" + std::to_string(image.HSpace);
        if (image.UseMap) out += " usemap=" + Quoted(image.UsedMapName);
        if (image.IsMap) out += " ismap";
        if (!image.Alt.empty()) out += " alt=" + Quoted(image.Alt);
        out += '\n';
    }
}

// Declared ahead because the calls form a circle: DumpSection, DumpTable, DumpCell, DumpFlow and
// DumpSection again. Each table nested in a cell goes one round deeper, and the recursion ends at
// flows without tables.
void DumpTable(std::string& out, const std::string& indent, const ThtmlTable& table);

// A section of a flow; the sections of a table's cells follow it, indented.
void DumpSection(std::string& out, const std::string& indent, const TSectionBase& section, int index)
{
    out += indent + "section " + std::to_string(index) + " " + Kind(section) + " top=" + std::to_string(section.TopY) +
           " block=" + std::to_string(section.BlockHeight) + " paint=" + std::to_string(section.PaintHeight) +
           " first=" + std::to_string(section.FirstIndex) + " chars=" + std::to_string(section.CharCount);
    // Only text sections have fonts, lines and images. For the others the line ends here, and the
    // line break has to be written before DumpTable adds its own lines.
    auto* text = dynamic_cast<const TSection*>(&section);
    if (!text) {
        out += '\n';
        if (auto* table = dynamic_cast<const ThtmlTable*>(&section)) DumpTable(out, indent, *table);
        return;
    }
    out += " justify=" + std::to_string(CodeValue(text->Justify)) + " level=" + std::to_string(text->ListLevel) +
           " list=" + std::to_string(CodeValue(text->ListKind)) +
           " clear=" + std::to_string(CodeValue(text->ClearMode)) + '\n';
    DumpSpans(out, indent, *text);
    DumpLines(out, indent, *text);
    DumpImages(out, indent, *text);
}

// Serves the whole document as well as a cell or caption, since the root list is passed in as a
// flow too. Numbering starts again at 0 in each flow, so an index means something only together
// with the flow it is in.
void DumpFlow(std::string& out, const std::string& indent, const TCell& flow)
{
    for (int i = 0; i < flow.Count(); ++i)
        DumpSection(out, indent, flow[i], i);
}

std::string Background(const TCell& flow) { return flow.HasBgColor ? Hex32(flow.BgColor) : "none"; }

// The widths of the first columns: as many as the table has, within the array.
std::string ColumnWidths(const ThtmlTable& table)
{
    std::string out = "[";
    // The clamp keeps the loop inside the array when the column count is larger than it, and turns
    // a negative count into 0. Three columns of 40, 60 and 50 give "[40,60,50]"; no columns give
    // "[]".
    int count = std::clamp(table.ColCount, 0, static_cast<int>(table.ColWidths.size()));
    for (int j = 0; j < count; ++j)
        out += (j ? "," : "") + std::to_string(table.ColWidths[std::size_t(j)]);
    return out + "]";
}

// Where a column starts in the grid: the widths of the columns left of it.
int ColumnX(const ThtmlTable& table, int column)
{
    // With widths of 40, 60 and 50, column 0 starts at 0 and column 2 at 100. A column beyond the
    // array gets the sum of all the widths instead of reading past its end.
    int x = 0;
    for (int j = 0; j < column && j < static_cast<int>(table.ColWidths.size()); ++j)
        x += table.ColWidths[std::size_t(j)];
    return x;
}

// The span is written as columns by rows. The column is the cell's index in its row, as DumpTable
// passes it, and x is worked out from that index and not read from the cell.
void DumpCell(std::string& out, const std::string& indent, const ThtmlTable& table, const TCellObj& cell, int column)
{
    out += indent + "cell " + std::to_string(column) + " span=" + std::to_string(cell.ColSpan) + "x" +
           std::to_string(cell.RowSpan) + " x=" + std::to_string(ColumnX(table, column)) +
           " size=" + Size(cell.CellWidth, cell.CellHeight) + " yoffset=" + std::to_string(cell.YOffset) +
           " valign=" + std::to_string(static_cast<int>(cell.VAlign)) + " bg=" + Background(*cell.Cell) + '\n';
    DumpFlow(out, indent + "  ", *cell.Cell);
}

// The table's fields, then each row with its cells and their flows, and the
// caption's flow where the caption stands.
void DumpTable(std::string& out, const std::string& indent, const ThtmlTable& table)
{
    // Depth grows by two blanks a step: the table's fields and rows at two, its cells at four and
    // the sections in a cell at six, all counted from the line of the table's own section.
    std::string in = indent + "  ";
    out += in + "table columns=" + std::to_string(table.ColCount) + " widths=" + ColumnWidths(table) +
           " grid=" + std::to_string(table.GridWidth) + " total=" + std::to_string(table.TotalWidth) +
           " spacing=" + std::to_string(table.CellSpacing) + " padding=" + std::to_string(table.CellPadding) +
           " border=" + (table.HasBorder ? "1" : "0") + " align=" + std::to_string(CodeValue(table.TableAlign)) +
           " floating=" + (table.Floating ? "1" : "0") + " caption=" + (table.CaptionOnTop ? "top" : "bottom") + ":" +
           std::to_string(table.CaptionHeight) + " body=" + std::to_string(table.BodyHeight);
    // A relative width is kept in thousandths, unlike a rule's percentage, so half the width reads
    // 500/1000. A relative width of 0 is still written, while a plain 0 counts as no width given.
    if (table.SpecWidth != 0 || table.SpecWidthIsPercent)
        out += " specwidth=" + std::to_string(table.SpecWidth) + (table.SpecWidthIsPercent ? "/1000" : "");
    if (table.HasBgColor) out += " bg=" + Hex32(table.BgColor);
    if (table.HasBorderColor) out += " bordercolor=" + Hex32(table.BorderColor);
    out += '\n';
    // Shared by the two places a caption can stand; CaptionOnTop picks exactly one of the calls
    // below. An empty caption writes nothing, but its cell must exist, as it is read without a
    // null test.
    auto caption = [&] {
        if (table.Caption->Cell->Count() == 0) return;
        out += in + "caption\n";
        DumpFlow(out, in + "  ", *table.Caption->Cell);
    };
    if (table.CaptionOnTop) caption();
    for (int r = 0; r < table.Rows.Count(); ++r) {
        const TCellList& row = table.Rows[r];
        out += in + "row " + std::to_string(r) + " height=" + std::to_string(row.RowHeight) +
               " span=" + std::to_string(row.SpanHeight) + (row.HasBgColor ? " bg=" + Hex32(row.BgColor) : "") + '\n';
        for (int j = 0; j < row.Count(); ++j)
            DumpCell(out, in + "  ", table, row[j], j);
    }
    if (!table.CaptionOnTop) caption();
}

// Declared ahead because PlaceInTable and PlaceIn call each other, one level of nesting at a time.
bool PlaceIn(const TCell& flow, const TSectionBase* section, std::string& place);

// Where a section stands inside a table: its row and cell, or the caption.
bool PlaceInTable(const ThtmlTable& table, const TSectionBase* section, std::string& place)
{
    // Cells are searched row by row and the caption last, and the first hit ends the search. Each
    // try gets a fresh inner text, and place is set only on success, so a failed search leaves the
    // caller's text as it was.
    for (int r = 0; r < table.Rows.Count(); ++r)
        for (int j = 0; j < table.Rows[r].Count(); ++j)
            if (std::string inner; PlaceIn(*table.Rows[r][j].Cell, section, inner)) {
                place = " row " + std::to_string(r) + " cell " + std::to_string(j) + inner;
                return true;
            }
    if (std::string inner; PlaceIn(*table.Caption->Cell, section, inner)) {
        place = " caption" + inner;
        return true;
    }
    return false;
}

// " section N" for a section of the flow, followed by its place inside the
// table at N when it stands in one.
bool PlaceIn(const TCell& flow, const TSectionBase* section, std::string& place)
{
    for (int i = 0; i < flow.Count(); ++i) {
        std::string inner;
        auto* table = dynamic_cast<const ThtmlTable*>(&flow[i]);
        // Sections are compared by address, not by content. When the section itself matches, the
        // table search is skipped and inner stays empty, so an anchor on a table gives " section
        // 3", while one inside it gives " section 3 row 1 cell 2 section 0". A null section
        // matches nothing and the result is false.
        if (&flow[i] == section || (table && PlaceInTable(*table, section, inner))) {
            place = " section " + std::to_string(i) + inner;
            return true;
        }
    }
    return false;
}

void DumpMaps(std::string& out, const TSectionList& root)
{
    for (const TMapItem& map : root.MapList) {
        out += "map " + Quoted(map.MapId) + " areas=" + std::to_string(map.AreaCount()) + '\n';
        // Links and frames are parallel lists: the same index in both belongs to one area, so each
        // needs an entry for every area counted.
        for (int i = 0; i < map.AreaCount(); ++i)
            out += "  area " + std::to_string(i) + " href=" + Quoted(map.AreaLinks()[i]) +
                   " target=" + Quoted(map.AreaFrames()[i]) + '\n';
    }
}


// A control's class and what only that class has.
std::string ControlKind(const TFormControlObj& control)
{
    if (auto* c = dynamic_cast<const TEditFormControlObj*>(&control)) return "edit size=" + std::to_string(c->EditSize);
    if (auto* c = dynamic_cast<const TButtonFormControlObj*>(&control)) {
        // Indexed by the value of the button's kind, so the order of these names must follow that
        // of the enumerators. A new kind needs its name here, or the index runs past the array.
        static const char* const Kinds[] = {"submit", "reset", "button"};
        std::string kind = std::string("button kind=") + Kinds[CodeValue(c->ButtonKind)];
        if (!c->OnClickText.empty()) kind += " onclick=" + Quoted(c->OnClickText);
        return kind;
    }
    if (auto* c = dynamic_cast<const TCheckBoxFormControlObj*>(&control))
        return std::string("checkbox") + (c->InitChecked ? " checked" : "");
    if (auto* c = dynamic_cast<const TRadioButtonFormControlObj*>(&control))
        return std::string("radio") + (c->InitChecked ? " checked" : "");
    if (auto* c = dynamic_cast<const TListBoxFormControlObj*>(&control)) {
        // A combo box is looked for only among the controls that already passed as list boxes, so
        // both share the fields below. Testing for the list box alone would hide which of the two
        // it is.
        std::string kind = dynamic_cast<const TComboFormControlObj*>(&control) ? "combo" : "listbox";
        kind += " rows=" + std::to_string(c->VisibleRows) + " options=" + std::to_string(c->Options.Count());
        // The field is repeated for each option selected at the start: with options 0 and 2
        // selected, the line gets " selected=0 selected=2".
        for (int i = 0; i < c->Options.Count(); ++i)
            if (c->Option(i).InitiallySelected) kind += " selected=" + std::to_string(i);
        return kind;
    }
    if (auto* c = dynamic_cast<const TTextAreaFormControlObj*>(&control))
        return "textarea rows=" + std::to_string(c->TextRows) + " cols=" + std::to_string(c->TextCols) +
               " lines=" + std::to_string(c->InitialLines.size());
    if (dynamic_cast<const THiddenFormControlObj*>(&control)) return "hidden";
    if (dynamic_cast<const TImageFormControlObj*>(&control)) return "image";
    return "control";
}

// Each form with its submission fields, and its controls in order with
// their platform control's size and place.
void DumpForms(std::string& out, const TSectionList& root)
{
    // The controls' texts are UTF-8 whatever the page's.
    int pageCodePage = DumpCodePage;
    DumpCodePage = Utf8CodePage;
    int f = 0;
    for (const ThtmlForm& form : root.Forms) {
        out += "form " + std::to_string(f++) + " method=" + Quoted(form.SubmitMethod) +
               " action=" + Quoted(form.SubmitAction) + " target=" + Quoted(form.SubmitTarget) +
               " enctype=" + Quoted(form.SubmitEncType) + " shown=" + std::to_string(form.ShownCount) + '\n';
        int i = 0;
        for (const TFormControlObj& control : form.Controls) {
            out += "  control " + std::to_string(i++) + " " + ControlKind(control) +
                   " name=" + Quoted(control.ControlName) + " value=" + Quoted(control.ControlValue) +
                   " pos=" + std::to_string(control.TextPos);
            // A control may have no platform control, and its line then ends without size or
            // place. The pointer is only borrowed here; the form control keeps it.
            if (const TWinControl* platform = control.Control.get()) {
                out += " size=" + Size(platform->Width(), platform->Height()) +
                       " liney=" + std::to_string(control.LineY);
                // Left and top are written only once the control has been placed, so coordinates
                // it had before layout don't appear as if they were a result.
                if (control.Placed)
                    out += " placed=" + std::to_string(platform->Left()) + "," + std::to_string(platform->Top());
            }
            out += '\n';
        }
    }
    // Puts the document's page back for whatever is quoted next. A return added between the switch
    // and this line would leave the later texts in UTF-8.
    DumpCodePage = pageCodePage;
}

}   // namespace

// Title, base and target come from functions that take no document, not from the root, so the
// parse results must still be those of this root when the dump is made. The code page is shared by
// all the helpers, so two dumps must not run at once.
std::string DumpDocument(const TSectionList& root, const TAnchorList& anchors)
{
    DumpCodePage = CodePageForCharSet(root.TextCharSet());
    std::string out;
    DumpFlow(out, "", root);
    out += "title " + Quoted(ParsedTitle()) + '\n';
    out += "base " + Quoted(ParsedBase()) + " target " + Quoted(ParsedBaseTarget()) + '\n';
    out += "background " + Hex32(root.BackgroundColor) + " " + Quoted(root.BackgroundName) + " text " +
           Hex32(root.FontColor) + " link " + Hex32(root.HotSpotColor) + '\n';
    // A named background has three outcomes: the picture's size when there is a bitmap, "none"
    // when it was fetched without yielding one, and "not fetched" when that hasn't happened.
    // Without a name the line is left out.
    if (!root.BackgroundName.empty()) {
        out += "background picture " + Quoted(root.BackgroundName);
        if (root.BackgroundBitmap)
            out += " " + Size(root.BackgroundBitmap->Width(), root.BackgroundBitmap->Height());
        else
            out += root.BackgroundFetched ? " none" : " not fetched";
        out += '\n';
    }
    // Reading an entry sorts the anchor list first, so anchors come out by name, and equal names
    // in the order they were added, wherever they stand in the page. Each one is searched for from
    // the root down.
    for (int i = 0; i < anchors.Count(); ++i) {
        std::string place;
        // PlaceIn leaves the text empty when it finds nothing, for instance for an anchor whose
        // section is not in the tree. Both forms begin with a blank, so no separator is added
        // below.
        if (!PlaceIn(root, anchors.Objects(i), place)) place = " section none";
        out += "anchor " + Quoted(anchors.Strings(i)) + place + '\n';
    }
    DumpMaps(out, root);
    DumpForms(out, root);
    return out;
}
