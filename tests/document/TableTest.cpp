// Tables: attributes, the grid made regular, column widths, row heights,
// placing, painting, hit tests and the text operations, through real
// tables whose cells hold real flows.
#include "DocumentFixture.h"
#include "TestSupport.h"

#include "platform/Colors.h"

#include <string>
#include <vector>

namespace {

// Content of a given width range and height; counts its layouts.
class TBlock : public TSectionBase {
public:
    TBlock(int minWidth, int maxWidth, int height) : MinWidth(minWidth), MaxWidth(maxWidth), Height(height) {}
    // The width on offer is ignored: the block always reports its full MaxWidth and its fixed
    // Height, so the numbers expected of a table depend on the table's own arithmetic alone.
    // Leaving curs as it came means the block takes up no character positions, and what follows it
    // starts at the same index.
    int Layout(const TMeasuringDevice&, int y, IndentManager&, int& maxWidth, int& curs) override
    {
        TopY = y;
        FirstIndex = curs;
        BlockHeight = PaintHeight = Height;
        maxWidth = MaxWidth;
        ++Layouts;
        return Height;
    }
    // The range is handed out bare. Padding and spacing are added by the table, so a block of 50
    // to 100 turns up as a column of 54 to 104 under the default settings.
    void GetWidthRange(const TMeasuringDevice&, int& minWidth, int& maxWidth) override
    {
        minWidth = MinWidth;
        maxWidth = MaxWidth;
    }
    int MinWidth, MaxWidth, Height;
    int Layouts = 0;
};

// A cell's flow that counts how often it is laid out and asked for its widths.
class TCountingCell : public TCell {
public:
    using TCell::TCell;
    // Both overrides count first and then pass on to TCell, so a counting cell lays out and
    // measures just as an ordinary one. DeepNestingLaysEachCellOutTwice reads the counters.
    int LayoutCell(const TMeasuringDevice& device, int y, int width, int& maxWidth, int& curs) override
    {
        ++Layouts;
        return TCell::LayoutCell(device, y, width, maxWidth, curs);
    }
    void GetCellWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth) override
    {
        ++RangeQueries;
        TCell::GetCellWidthRange(device, minWidth, maxWidth);
    }
    int Layouts = 0;
    int RangeQueries = 0;
};

class Tables : public DocumentFixture {
protected:
    // The elements of an initializer list are const and cannot be moved from, so a copy of each
    // goes into the heap object the attribute list owns.
    static TAttributeList Attrs(std::initializer_list<TAttribute> list = {})
    {
        TAttributeList attributes;
        for (const TAttribute& a : list)
            attributes.Add(std::make_unique<TAttribute>(a));
        return attributes;
    }

    // The table belongs to the caller and is in no flow yet. Tests that call NormalizeSpans or
    // GetWidthRange directly work on such a loose table; those that need a layout hand it to the
    // root through AddTable.
    std::unique_ptr<ThtmlTable> MakeTable(const TAttributeList& attributes = TAttributeList(),
                                          THorzAlign align = THorzAlign::None)
    {
        return Root.Make<ThtmlTable>(&Root, 0, &Root, align, attributes);
    }
    ThtmlTable& AddTable(const TAttributeList& attributes = TAttributeList()) { return Add(MakeTable(attributes)); }

    // Rows and cells are put together by hand here, without a parser. The row's attributes are
    // applied while it is still empty, before any cell joins it.
    TCellList& AddRow(ThtmlTable& table, const TAttributeList& attributes = TAttributeList())
    {
        auto row = Root.Make<TCellList>(Root.Pool());
        row->ApplyRowAttributes(attributes);
        return table.Rows.Add(std::move(row));
    }
    TCellObj& AddCell(TCellList& row, const TAttributeList& attributes = TAttributeList(),
                      TVertAlign vAlign = TVertAlign::Middle)
    {
        return row.Add(Root.Make<TCellObj>(&Root, attributes, vAlign));
    }
    TSection& Text(TCell& flow, std::string_view text, const TUrlTarget* link = nullptr)
    {
        auto section = Root.Make<TSection>(Context, 0, Font(), link, THorzAlign::Left);
        section->AppendText(text);
        // The reference has to be taken before the move, which leaves the pointer null. The
        // section itself stays where it is on the heap, so the reference remains good for as long
        // as the flow keeps it.
        TSection& added = *section;
        flow.AddSection(std::move(section));
        return added;
    }
    TCellObj& TextCell(TCellList& row, std::string_view text, const TAttributeList& attributes = TAttributeList())
    {
        TCellObj& cell = AddCell(row, attributes);
        Text(*cell.Cell, text);
        return cell;
    }
    static TBlock& Block(TCell& flow, int minWidth, int maxWidth, int height)
    {
        // Being static, this helper has no Root at hand and makes the block through the document
        // that owns the flow.
        auto block = flow.Owner->Make<TBlock>(minWidth, maxWidth, height);
        TBlock& added = *block;
        flow.AddSection(std::move(block));
        return added;
    }
    // With the default padding of 1 and spacing of 2 the cell comes out 4 larger than its block
    // both ways: a block 10 high needs a row of 14.
    TCellObj& BlockCell(TCellList& row, int minWidth, int maxWidth, int height,
                        const TAttributeList& attributes = TAttributeList(), TVertAlign vAlign = TVertAlign::Middle)
    {
        TCellObj& cell = AddCell(row, attributes, vAlign);
        Block(*cell.Cell, minWidth, maxWidth, height);
        return cell;
    }

    // Paints the laid-out root on a white canvas.
    void Paint(TColor page = clWhite)
    {
        // The whole bitmap is wiped first, so no pixel painted by an earlier case of a loop can
        // satisfy a later check.
        Bitmap.Canvas().FillRectColor(Rect(0, 0, 800, 200), page);
        Root.PaintCell(Bitmap.Canvas(), Rect(0, 0, 800, 200), 800, 0, 0);
    }
    // Expected colours go through the same conversion as painted ones, since a canvas may not be
    // able to store a colour exactly as it was asked for.
    TColor Device(TColor color) { return Bitmap.Canvas().DeviceColor(color); }

    static std::vector<int> Widths(const ThtmlTable& table)
    {
        // ColWidths may have more entries than the table has columns; only the first ColCount are
        // compared.
        return {table.ColWidths.begin(), table.ColWidths.begin() + table.ColCount};
    }
};

// The grid as text: one string per row, a letter per cell (its text) and a
// dot per placeholder.
std::vector<std::string> Grid(const ThtmlTable& table)
{
    std::vector<std::string> rows;
    for (const TCellList& row : table.Rows) {
        std::string text;
        // A column span of 0 is the mark of a placeholder. Any other cell must begin with a text
        // section that is not empty, because the cast and the index are not checked.
        for (const TCellObj& cell : row)
            text += cell.ColSpan == 0 ? '.' : static_cast<const TSection&>((*cell.Cell)[0]).Text()[0];
        rows.push_back(text);
    }
    return rows;
}

// Padding stays within 1 to 50 and spacing ends at 40 at most, while a border lifts a spacing of 0
// to 2. Percentages are stored in tenths, so 50% becomes 500; 150% keeps the percent flag but
// stores 0, which counts as no width given. Pixel widths end at 100000.
TEST_F(Tables, TableAttributesAreClampedAsRead)
{
    struct Case {
        const char* what;
        TAttributeList attributes;
        int padding, spacing, hSpace, specWidth;
        bool percent, border;
    };
    Case cases[] = {
        {"defaults", Attrs(), 1, 2, 5, 0, false, false},
        {"padding 80", Attrs({{AttrCellPadding, "80", 80}}), 50, 2, 5, 0, false, false},
        {"padding -3", Attrs({{AttrCellPadding, "-3", -3}}), 1, 2, 5, 0, false, false},
        {"spacing 100", Attrs({{AttrCellSpacing, "100", 100}}), 1, 40, 5, 0, false, false},
        {"border, spacing 0", Attrs({{AttrBorder, "1", 1}, {AttrCellSpacing, "0", 0}}), 1, 2, 5, 0, false, true},
        {"border 0", Attrs({{AttrBorder, "0", 0}}), 1, 2, 5, 0, false, false},
        {"hspace -30", Attrs({{AttrHSpace, "-30", -30}}), 1, 2, 20, 0, false, false},
        {"hspace 7", Attrs({{AttrHSpace, "7", 7}}), 1, 2, 7, 0, false, false},
        {"width 150%", Attrs({{AttrWidth, "150%", 150}}), 1, 2, 5, 0, true, false},
        {"width 50%", Attrs({{AttrWidth, "50%", 50}}), 1, 2, 5, 500, true, false},
        {"width 300", Attrs({{AttrWidth, "300", 300}}), 1, 2, 5, 300, false, false},
        {"width -5", Attrs({{AttrWidth, "-5", -5}}), 1, 2, 5, -5, false, false},
        {"width 10^9", Attrs({{AttrWidth, "1000000000", 1000000000}}), 1, 2, 5, 100000, false, false},
    };
    for (const Case& c : cases) {
        auto table = MakeTable(c.attributes);
        EXPECT_EQ(table->CellPadding, c.padding) << c.what;
        EXPECT_EQ(table->CellSpacing, c.spacing) << c.what;
        EXPECT_EQ(table->HSpace, c.hSpace) << c.what;
        EXPECT_EQ(table->SpecWidth, c.specWidth) << c.what;
        EXPECT_EQ(table->SpecWidthIsPercent, c.percent) << c.what;
        EXPECT_EQ(table->HasBorder, c.border) << c.what;
    }
    struct AlignCase {
        const char* text;
        THorzAlign align;
        bool floating;
    };
    constexpr AlignCase aligns[] = {{"center", THorzAlign::Centre, false},
                                    {"Left", THorzAlign::Left, true},
                                    {"RIGHT", THorzAlign::Right, true},
                                    {"middle", THorzAlign::Centre, false}};
    for (const AlignCase& c : aligns) {
        // Centre is handed in as the surrounding alignment, so the left and right cases show that
        // the attribute overrules it. Those two also make the table float; the centred spellings
        // do not. Upper and lower case are treated alike.
        auto table = MakeTable(Attrs({{AttrAlign, c.text, 0}}), THorzAlign::Centre);
        EXPECT_EQ(table->TableAlign, c.align) << c.text;
        EXPECT_EQ(table->Floating, c.floating) << c.text;
    }
}

// Cells read some values differently from tables: a width of 150% drops the percent flag too, and
// a negative width becomes 0, though a negative height is kept. A huge column span is cut to 31,
// one more than the 30 columns a table may have, so it still counts as too wide. Row spans are not
// cut here; NormalizeSpans does that once the number of rows is known.
TEST_F(Tables, CellAttributes)
{
    struct Case {
        const char* what;
        TAttributeList attributes;
        int colSpan, rowSpan, specWidth;
        bool percent;
        int specHeight;
    };
    Case cases[] = {
        {"defaults", Attrs(), 1, 1, 0, false, 0},
        {"colspan 3, rowspan 2", Attrs({{AttrColSpan, "3", 3}, {AttrRowSpan, "2", 2}}), 3, 2, 0, false, 0},
        {"spans 0", Attrs({{AttrColSpan, "0", 0}, {AttrRowSpan, "0", 0}}), 1, 1, 0, false, 0},
        {"colspan 100000", Attrs({{AttrColSpan, "100000", 100000}}), 31, 1, 0, false, 0},
        {"rowspan 100000", Attrs({{AttrRowSpan, "100000", 100000}}), 1, 100000, 0, false, 0},
        {"width 40%", Attrs({{AttrWidth, "40%", 40}}), 1, 1, 400, true, 0},
        {"width 150%", Attrs({{AttrWidth, "150%", 150}}), 1, 1, 0, false, 0},
        {"width 0", Attrs({{AttrWidth, "0", 0}}), 1, 1, 0, false, 0},
        {"width -5", Attrs({{AttrWidth, "-5", -5}}), 1, 1, 0, false, 0},
        {"width 10^9", Attrs({{AttrWidth, "1000000000", 1000000000}}), 1, 1, 100000, false, 0},
        {"height -7", Attrs({{AttrHeight, "-7", -7}}), 1, 1, 0, false, -7},
        {"height 10^9", Attrs({{AttrHeight, "1000000000", 1000000000}}), 1, 1, 0, false, 100000},
    };
    for (const Case& c : cases) {
        // A cell can stand alone on the stack for this, as its attributes are read in the
        // constructor and no table or layout is involved.
        TCellObj cell(&Root, c.attributes, TVertAlign::Middle);
        EXPECT_EQ(cell.ColSpan, c.colSpan) << c.what;
        EXPECT_EQ(cell.RowSpan, c.rowSpan) << c.what;
        EXPECT_EQ(cell.SpecWidth, c.specWidth) << c.what;
        EXPECT_EQ(cell.SpecWidthIsPercent, c.percent) << c.what;
        EXPECT_EQ(cell.SpecHeight, c.specHeight) << c.what;
    }
}

// In the case of a row span of 5 in 3 rows, the empty second row gets two placeholders: one under
// x to fill the grid and one where the span of a reaches. The third row keeps c in column 0 and
// gets a placeholder after it, so all rows end up two columns wide.
TEST_F(Tables, SpanningCellsLeavePlaceholdersWhereTheyReach)
{
    struct CellPlan {
        char text;
        int colSpan, rowSpan;
    };
    struct Case {
        const char* what;
        std::vector<std::vector<CellPlan>> rows;
        std::vector<std::string> grid;
        int colCount;
    };
    const Case cases[] = {
        {"colspan 3, then a cell", {{{'a', 3, 1}, {'b', 1, 1}}}, {"a..b"}, 4},
        {"rowspan 5 in 3 rows", {{{'x', 1, 1}, {'a', 1, 5}}, {}, {{'c', 1, 1}}}, {"xa", "..", "c."}, 2},
        {"colspan 2 and rowspan 2", {{{'a', 2, 2}, {'b', 1, 1}}, {{'c', 1, 1}}}, {"a.b", "..c"}, 3},
        // The cell pushed into a column the walk does not reach keeps its
        // place, but no longer spans past the last row.
        {"pushed right", {{{'a', 1, 3}}, {{'b', 1, 9}}, {{'c', 1, 1}}}, {"a", ".b", ".c"}, 2},
    };
    for (const Case& c : cases) {
        auto table = MakeTable();
        for (const auto& row : c.rows) {
            TCellList& cells = AddRow(*table);
            for (const CellPlan& planned : row) {
                TCellObj& cell = TextCell(cells, std::string(1, planned.text));
                // The spans are written straight into the fields, past the limits applied when
                // attributes are read, so NormalizeSpans alone has to deal with them.
                cell.ColSpan = planned.colSpan;
                cell.RowSpan = planned.rowSpan;
            }
        }
        table->NormalizeSpans();
        EXPECT_EQ(Grid(*table), c.grid) << c.what;
        EXPECT_EQ(table->ColCount, c.colCount) << c.what;
        // From row r only Count - r rows are left, and no cell may claim more. The span of 5 in
        // the first of 3 rows is cut to 3, and the span of 9 in the second row of the pushed case
        // to 2.
        for (int r = 0; r < table->Rows.Count(); ++r)
            for (const TCellObj& cell : table->Rows[r])
                EXPECT_LE(cell.RowSpan, table->Rows.Count() - r) << c.what;
        // Once only.
        table->NormalizeSpans();
        // A second call must find the grid finished. If it walked the rows again it would take the
        // placeholders for cells and push the real ones further right.
        EXPECT_EQ(Grid(*table), c.grid) << c.what;
    }
}

// The nearest setting wins: the cell's own colour, then the row's, then the table's, which here
// comes from the root. So a turns blue through two levels, b keeps its lime, and c takes the red
// of its row.
TEST_F(Tables, ColoursComeDownFromTheParentTheTableAndTheRow)
{
    Root.HasBgColor = true;
    Root.BgColor = clBlue;
    auto table = MakeTable();
    TCellList& plain = AddRow(*table);
    TCellList& red = AddRow(*table, Attrs({{AttrBgColor, "red", 0}}));
    TCellObj& a = TextCell(plain, "a");
    TCellObj& b = TextCell(plain, "b", Attrs({{AttrBgColor, "lime", 0}}));
    TCellObj& c = TextCell(red, "c");
    table->NormalizeSpans();
    EXPECT_EQ(table->BgColor, clBlue);
    EXPECT_EQ(a.Cell->BgColor, clBlue);
    EXPECT_EQ(b.Cell->BgColor, clLime);
    EXPECT_EQ(c.Cell->BgColor, clRed);
    EXPECT_TRUE(a.Cell->HasBgColor && b.Cell->HasBgColor && c.Cell->HasBgColor);
}

TEST_F(Tables, TheThirtyFirstColumnRaisesAndTheFlowDropsTheTable)
{
    // Messages left by earlier tests are thrown away first, since the checks below compare the
    // complete list.
    TakeMessages();
    for (int columns : {30, 31}) {
        Root.Clear();
        ThtmlTable& table = AddTable();
        TCellList& row = AddRow(table);
        // The last cell spans two columns, so there is one cell fewer than columns: for 31 that is
        // 29 single cells and one of two. The limit is thus shown to count columns and not cells.
        for (int i = 0; i < columns - 2; ++i)
            TextCell(row, "x");
        TextCell(row, "y").ColSpan = 2;
        AddText("after");
        Layout(800);
        if (columns == 30) {
            EXPECT_TRUE(TakeMessages().empty());
            EXPECT_EQ(Root.Count(), 2);
            EXPECT_EQ(table.ColCount, 30);
        } else {
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Table has too many Columns"});
            // The table has been removed from the flow by now, so its reference must not be used
            // in this branch. The text after it has moved up to the top of the document, as if the
            // table had never been there.
            ASSERT_EQ(Root.Count(), 1);
            EXPECT_EQ(Root[0].TopY, 0);
        }
    }
    // A nested table too wide takes the table around it along.
    Root.Clear();
    ThtmlTable& outer = AddTable();
    auto inner = MakeTable();
    TCellList& innerRow = AddRow(*inner);
    for (int i = 0; i < 31; ++i)
        TextCell(innerRow, "x");
    AddCell(AddRow(outer)).Cell->AddSection(std::move(inner));
    Layout(800);
    // Two tables disappear but one message is given: the error of the inner table ends the layout
    // of the outer one as well, and the root drops the whole outer table.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Table has too many Columns"});
    EXPECT_EQ(Root.Count(), 0);
}

TEST_F(Tables, HugeSpansRaiseWithoutAPlaceholderPerColumn)
{
    auto table = MakeTable();
    TCellList& row = AddRow(*table);
    TextCell(row, "a", Attrs({{AttrColSpan, "100000", 100000}}));
    TextCell(row, "b");
    // A failed call leaves SpansDone false, so the second attempt has to raise again instead of
    // going on with a half-made grid. The row must not grow from one attempt to the next either,
    // hence the same bound on its cells both times.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_THROW(table->NormalizeSpans(), EProcessError);
        EXPECT_LE(row.Count(), MaxTableColumns + 1);
        EXPECT_FALSE(table->SpansDone);
    }
    // A row span of 100000 in two rows reaches the second only.
    auto tall = MakeTable();
    // The span is still 100000 when the cell has been read. The grid cuts it to the two rows there
    // are, and only one placeholder is made for it, in front of b.
    TextCell(AddRow(*tall), "a", Attrs({{AttrRowSpan, "100000", 100000}}));
    TextCell(AddRow(*tall), "b");
    tall->NormalizeSpans();
    EXPECT_EQ(Grid(*tall), (std::vector<std::string>{"a", ".b"}));
    EXPECT_EQ(tall->Rows[0][0].RowSpan, 2);
}

// Column widths of tables whose cells have fixed width ranges; padding 1 and
// spacing 2 add 4 to each cell's range.
TEST_F(Tables, ColumnWidths)
{
    struct CellPlan {
        int minWidth, maxWidth;
        const char* width;
    };
    struct Case {
        const char* what;
        const char* tableWidth;   // nullptr: none
        int avail;
        std::vector<CellPlan> cells;
        std::vector<int> widths;
    };
    // For the shrunk case, 260 less the closing spacing of 2 leaves 258, which is 150 above the
    // minima of 54 + 54. The columns can grow by 50 and 250, so they share the 150 as 25 and 125,
    // giving 79 and 179. When not even the minima fit, they are used all the same and the table is
    // wider than its room.
    const Case cases[] = {
        {"room for the maxima", nullptr, 800, {{50, 100, nullptr}, {50, 300, nullptr}}, {104, 304}},
        {"shrunk in proportion", nullptr, 260, {{50, 100, nullptr}, {50, 300, nullptr}}, {79, 179}},
        {"narrower than the minima", nullptr, 100, {{50, 100, nullptr}, {50, 300, nullptr}}, {54, 54}},
        {"pixel cell width", nullptr, 800, {{50, 100, "200"}, {50, 300, nullptr}}, {204, 304}},
        {"pixel width below the content", nullptr, 800, {{50, 100, "20"}, {50, 300, nullptr}}, {54, 304}},
        {"per cent on table and cell", "50%", 800, {{50, 100, "25%"}, {50, 300, nullptr}}, {100, 298}},
        {"pixels on table and cell", "400", 800, {{50, 100, "100"}, {50, 300, nullptr}}, {100, 298}},
        {"table width below the minima", "60", 800, {{50, 100, nullptr}, {50, 300, nullptr}}, {54, 54}},
        {"shares at their ideal width", nullptr, 800, {{50, 100, "50%"}, {50, 100, nullptr}}, {104, 104}},
        {"shares of 100% and a share-less column",
         nullptr,
         800,
         {{50, 100, "60%"}, {50, 100, "40%"}, {50, 100, nullptr}},
         {447, 298, 53}},
        {"table width 150%", "150%", 300, {{50, 100, nullptr}, {50, 300, nullptr}}, {86, 212}},
    };
    for (const Case& c : cases) {
        // Each case needs a document of its own, or the tables of earlier cases would be laid out
        // again along with it.
        Root.Clear();
        TAttributeList attributes;
        // The attribute carries both the text and its number. atoi stops at the per cent sign, so
        // "50%" gives 50, and the sign is found in the text.
        if (c.tableWidth) attributes = Attrs({{AttrWidth, c.tableWidth, std::atoi(c.tableWidth)}});
        ThtmlTable& table = AddTable(attributes);
        TCellList& row = AddRow(table);
        for (const CellPlan& cell : c.cells)
            BlockCell(row, cell.minWidth, cell.maxWidth, 10,
                      cell.width ? Attrs({{AttrWidth, cell.width, std::atoi(cell.width)}}) : TAttributeList());
        Layout(c.avail);
        EXPECT_EQ(Widths(table), c.widths) << c.what;
        int sum = 0;
        for (int w : c.widths)
            sum += w;
        // Each column includes the spacing to its left; the 2 is the one spacing that closes the
        // grid on the right.
        EXPECT_EQ(table.GridWidth, sum + 2) << c.what;
    }
}

// The spanning cell needs 304. The minima add up to only 108, so the missing 196 is spread in
// proportion to them, and as both are 54 each becomes 152. The maxima add up to 408, already more
// than 304, and stay as they are. With 800 pixels of room the columns get their maxima.
TEST_F(Tables, ACellSpanningColumnsWidensThemInProportion)
{
    ThtmlTable& table = AddTable();
    BlockCell(AddRow(table), 300, 300, 10, Attrs({{AttrColSpan, "2", 2}}));
    TCellList& row = AddRow(table);
    BlockCell(row, 50, 100, 10);
    BlockCell(row, 50, 300, 10);
    Layout(800);
    // Minima 54 + 54 and maxima 104 + 304 against the span's 304.
    EXPECT_EQ(Widths(table), (std::vector<int>{104, 304}));
    int minWidth = 0;
    int maxWidth = 0;
    table.GetWidthRange(ScreenDevice(), minWidth, maxWidth);
    EXPECT_EQ(minWidth, 152 + 152 + 2);
    EXPECT_EQ(maxWidth, 104 + 304 + 2);
}

// The content alone gives 54 + 54 + 2 = 110 and 104 + 304 + 2 = 410. A pixel width raises
// whichever end lies below it: 500 lifts both, 200 only the minimum. A percentage changes nothing,
// because it means nothing until the available width is known.
TEST_F(Tables, WidthRangeOfATable)
{
    struct Case {
        const char* what;
        const char* width;
        int minWidth, maxWidth;
    };
    constexpr Case cases[] = {
        {"content", nullptr, 110, 410},
        {"pixel width above the content", "500", 500, 500},
        {"pixel width between", "200", 200, 410},
        {"per cent", "50%", 110, 410},
    };
    for (const Case& c : cases) {
        auto table = MakeTable(c.width ? Attrs({{AttrWidth, c.width, std::atoi(c.width)}}) : TAttributeList());
        TCellList& row = AddRow(*table);
        BlockCell(row, 50, 100, 10);
        BlockCell(row, 50, 300, 10);
        int minWidth = 0;
        int maxWidth = 0;
        // The table has been neither laid out nor normalized at this point, so the query itself
        // has to bring the grid into order.
        table->GetWidthRange(ScreenDevice(), minWidth, maxWidth);
        EXPECT_EQ(minWidth, c.minWidth) << c.what;
        EXPECT_EQ(maxWidth, c.maxWidth) << c.what;
    }
    // A caption narrowest at 600 makes the table at least that wide.
    auto captioned = MakeTable();
    BlockCell(AddRow(*captioned), 50, 100, 10);
    // The caption counts with its narrowest width only: its 600 lifts both ends of the range, and
    // its maximum of 700 does not show. No padding or spacing is added to it either, otherwise the
    // result would be above 600.
    Block(*captioned->Caption->Cell, 600, 700, 10);
    int minWidth = 0;
    int maxWidth = 0;
    captioned->GetWidthRange(ScreenDevice(), minWidth, maxWidth);
    EXPECT_EQ(minWidth, 600);
    EXPECT_EQ(maxWidth, 600);
}

TEST_F(Tables, ACaptionWiderThanTheGridCentresIt)
{
    ThtmlTable& table = AddTable(TAttributeList());
    table.TableAlign = THorzAlign::Centre;
    BlockCell(AddRow(table), 50, 100, 10);
    Block(*table.Caption->Cell, 500, 600, 20);
    // The caption's 20, the row's 10 + 4 and the closing spacing of 2.
    EXPECT_EQ(Layout(800), 20 + 14 + 2);
    EXPECT_EQ(table.GridWidth, 106);
    EXPECT_EQ(table.TotalWidth, 500);
    // Centring happens twice. The box, as wide as the caption's 500, leaves (800 - 500) / 2 = 150
    // on its left; the grid of 106 is then centred in the box, (500 - 106) / 2 = 197 further in.
    EXPECT_EQ(table.BoxLeft, 150);
    EXPECT_EQ(table.GridLeft, 150 + 197);
    EXPECT_EQ(table.CaptionHeight, 20);
}

TEST_F(Tables, RowHeights)
{
    // A cell spanning two rows that needs 101 more than they give.
    ThtmlTable& table = AddTable();
    TCellList& first = AddRow(table);
    BlockCell(first, 10, 10, 10);
    // Without the spanning cell both rows would be 14 high, 28 together. The block is 125 high and
    // its cell 129, which leaves 101 to hand out: 50 to the first row and, with the odd pixel, 51
    // to the second.
    TCellObj& tall = BlockCell(first, 10, 10, 28 + 101 - 4, Attrs({{AttrRowSpan, "2", 2}}));
    BlockCell(AddRow(table), 10, 10, 10);
    EXPECT_EQ(Layout(800), 64 + 65 + 2);
    EXPECT_EQ(table.Rows[0].RowHeight, 14 + 50);
    EXPECT_EQ(table.Rows[1].RowHeight, 14 + 51);
    EXPECT_EQ(tall.CellHeight, 129);
    // SpanHeight tells how far down the row's cells reach, here through the second row, while
    // RowHeight is the row's own share of 64.
    EXPECT_EQ(table.Rows[0].SpanHeight, 129);
    EXPECT_EQ(table.BodyHeight, 131);

    // HEIGHT 100 with CELLPADDING 5.
    Root.Clear();
    ThtmlTable& padded = AddTable(Attrs({{AttrCellPadding, "5", 5}}));
    BlockCell(AddRow(padded), 10, 10, 10, Attrs({{AttrHeight, "100", 100}}));
    Layout(800);
    // HEIGHT includes the padding: the content with its padding takes 20 of the 100, and only the
    // spacing is added on top.
    EXPECT_EQ(padded.Rows[0].RowHeight, 100 + padded.CellSpacing);
}

TEST_F(Tables, VerticalAlignmentInTheCell)
{
    // Slack 54 - 19 - 2 - 2 = 31: the odd pixel goes below the content.
    struct Case {
        TVertAlign vAlign;
        int offset;
    };
    constexpr Case cases[] = {{TVertAlign::Top, 0}, {TVertAlign::Middle, 15}, {TVertAlign::Bottom, 31}};
    for (const Case& c : cases) {
        Root.Clear();
        ThtmlTable& table = AddTable();
        TCellList& row = AddRow(table);
        // This cell makes the row 50 + 4 = 54 high and so gives the one beside it room to move in.
        BlockCell(row, 10, 10, 50);
        TCellObj& cell = BlockCell(row, 10, 10, 19, TAttributeList(), c.vAlign);
        Layout(800);
        EXPECT_EQ(cell.YOffset, c.offset) << static_cast<int>(c.vAlign);
        // The content starts below the spacing of 2 and the padding of 1, then moves down by the
        // offset. The block's own TopY shows that the offset reached the content and was not just
        // stored in the cell.
        EXPECT_EQ(static_cast<TBlock&>((*cell.Cell)[0]).TopY, 3 + c.offset) << static_cast<int>(c.vAlign);
    }
}

// A floating table takes no height in the flow, so the text starts at the same top and only its
// edge moves in. With HSPACE 5 the table of 106 keeps 112 pixels to itself: text begins at 112
// beside a left table and ends at 400 - 112 = 288 beside a right one.
TEST_F(Tables, FloatingTablesLeaveTextBesideThemAtHSpacePlusOne)
{
    struct Case {
        const char* align;
        int hSpace;
    };
    constexpr Case cases[] = {{"left", 5}, {"right", 5}, {"right", 12}};
    for (const Case& c : cases) {
        Root.Clear();
        ThtmlTable& table = AddTable(
            Attrs({{AttrAlign, c.align, 0}, {AttrHSpace, std::to_string(c.hSpace), c.hSpace}}));
        BlockCell(AddRow(table), 100, 100, 30);
        TSection& text = AddText("beside");
        Layout(400);
        EXPECT_EQ(table.TotalWidth, 106) << c.align;
        EXPECT_EQ(table.BlockHeight, 0) << c.align;
        EXPECT_EQ(table.PaintHeight, 30 + 4 + 2) << c.align;
        EXPECT_EQ(text.TopY, 0) << c.align;
        int gap = 106 + c.hSpace + 1;
        if (std::string(c.align) == "left") {
            EXPECT_EQ(table.BoxLeft, 0);
            EXPECT_EQ(Root.IndentManager.LeftEdge(0), gap);
            EXPECT_EQ(text.FirstLineX, gap);
        } else {
            EXPECT_EQ(table.BoxLeft, 400 - 106) << c.align;
            EXPECT_EQ(Root.IndentManager.RightEdge(0), 400 - gap) << c.align;
        }
        // Just below the table's 36 pixels the full width is free again, 0 and 400. An indent left
        // standing on one side would change the sum: a left table would still give 112 + 400.
        EXPECT_EQ(Root.IndentManager.LeftEdge(36) + Root.IndentManager.RightEdge(36), 400) << c.align;
    }
}

// Character positions follow the order on the page. With the caption on top it takes 0 to 2, "ab"
// 3 and 4, "cde" 5 to 7; below the grid, "ab" starts at 0, "cde" at 2 and the caption at 5.
// Search, character lookup and copying all have to agree with that order.
TEST_F(Tables, CharactersAndTextFollowTheCaptionsPlace)
{
    for (bool onTop : {true, false}) {
        Root.Clear();
        ThtmlTable& table = AddTable();
        table.CaptionOnTop = onTop;
        TCellList& row = AddRow(table);
        TSection& a = Text(*AddCell(row).Cell, "ab");
        TSection& b = Text(*AddCell(row).Cell, "cde");
        AddCell(row);   // empty
        TSection& caption = Text(*table.Caption->Cell, "Cap");
        TSection& after = AddText("z");
        Layout(800);
        // 2 + 3 + 3: the empty cell adds no character, so the text after the table starts at 8 in
        // both arrangements.
        EXPECT_EQ(table.CharCount, 8);
        EXPECT_EQ(caption.FirstIndex, onTop ? 0 : 5);
        EXPECT_EQ(a.FirstIndex, onTop ? 3 : 0);
        EXPECT_EQ(b.FirstIndex, onTop ? 5 : 2);
        EXPECT_EQ(after.FirstIndex, 8);
        EXPECT_EQ(caption.TopY, onTop ? 0 : table.BodyHeight);
        EXPECT_EQ(table.FindText(0, "cde", true), b.FirstIndex);
        // The last argument asks for matching case. With false, "cap" finds "Cap"; the result is a
        // position in the document, comparable with FirstIndex.
        EXPECT_EQ(table.FindText(0, "cap", false), caption.FirstIndex);
        char ch = 0;
        TSectionBase* holder = nullptr;
        ASSERT_TRUE(table.CharAt(b.FirstIndex + 1, ch, holder));
        EXPECT_EQ(ch, 'd');
        EXPECT_EQ(holder, &b);
        EXPECT_FALSE(table.CharAt(9, ch, holder));
        Root.SelStart = 0;
        // An end far past the last character selects everything up to the end.
        Root.SelEnd = 100;
        // The copy buffer belongs to the root and is used in both rounds, so it is emptied before
        // the copy.
        Root.CopyBuffer.Clear();
        Root.CopyCellSelection();
        const std::string& copied = Root.CopyBuffer.Text();
        EXPECT_EQ(copied.find("Cap") < copied.find("ab"), onTop) << copied;
        EXPECT_LT(copied.find("ab"), copied.find("cde")) << copied;
    }
}

// The spacing to the left of a cell belongs to that cell's box, so a hit there finds its text, but
// it is not on the link. The strip beside the grid belongs to no cell even though the wider
// caption above it makes it part of the table.
TEST_F(Tables, HitsGoToTheCellWhoseBoxHoldsThem)
{
    TUrlTarget link;
    link.SetLink("next.htm");
    ThtmlTable& table = AddTable(Attrs({{AttrCellSpacing, "10", 10}}));
    TCellList& row = AddRow(table);
    TCellObj& left = BlockCell(row, 40, 40, 20);
    TCellObj& right = AddCell(row);
    Text(*right.Cell, "go", &link);
    // At 400 the caption is much wider than the grid, which is therefore centred beneath it and
    // leaves free room on both sides for the probe beside it.
    Block(*table.Caption->Cell, 400, 400, 20);
    Layout(800);
    Paint();
    int gridTop = table.CaptionHeight;
    int rightX = table.DrawX + table.ColWidths[0];
    // The probes at DrawX - 10 only make sense if the grid really starts well inside the box.
    ASSERT_GT(table.DrawX, 20);

    struct Case {
        const char* what;
        int x, y;
        TCell* flow;
    };
    const Case cases[] = {
        {"left cell", table.DrawX + 15, gridTop + 15, left.Cell.get()},
        {"spacing left of the right cell", rightX + 2, gridTop + 15, right.Cell.get()},
        {"right cell's text", rightX + 10 + 1 + 2, gridTop + 10 + 1 + 2, right.Cell.get()},
        {"beside the grid in the caption's box", table.DrawX - 10, gridTop + 15, nullptr},
        {"caption", table.DrawX - 10, 5, table.Caption->Cell.get()},
    };
    for (const Case& c : cases) {
        TCell* cell = nullptr;
        int charX = 0, lineTop = 0, lineHeight = 0;
        bool inText = false;
        int index = Root.FindCellCharIndex(Bitmap.Canvas(), c.x, c.y, charX, lineTop, lineHeight, cell, inText);
        // The right cell is the only one with text, so it is the only one whose character index
        // and line are checked. For the left cell and the caption the loop checks only that no
        // link is found.
        if (c.flow == right.Cell.get()) {
            EXPECT_GE(index, 0) << c.what;
            EXPECT_EQ(cell, c.flow) << c.what;
            // The line lies below the spacing of 10 and the padding of 1, and further down by
            // YOffset, because the short text is centred against the block 20 high beside it.
            EXPECT_EQ(lineTop, gridTop + 10 + 1 + right.YOffset) << c.what;
        } else if (!c.flow) {
            EXPECT_EQ(index, -1) << c.what;
        }
        std::unique_ptr<TUrlTarget> found;
        TFormControlObj* control = nullptr;
        bool onLink = Root.FindCellLink(Bitmap.Canvas(), c.x, c.y, found, control);
        EXPECT_EQ(onLink, std::string(c.what) == "right cell's text") << c.what;
        if (onLink) {
            EXPECT_EQ(found->Url, "next.htm");
        }
    }
}

// The first column is 30 + 2 + 4 = 36 wide, with the spacing at its left, so the background runs
// from 4 to 35 across. The cell is 20 + 2 + 4 = 26 high, so its last painted row is 25 and row 26
// already shows the border colour.
TEST_F(Tables, CellBackgroundsAndTheBorderColour)
{
    // Spacing 4, padding 1: the cells' backgrounds start 4 in, and the
    // border colour fills the spacing, also where an empty cell stands.
    ThtmlTable& table = AddTable(Attrs({{AttrCellSpacing, "4", 4}, {AttrBorderColor, "red", 0}}));
    TCellList& row = AddRow(table);
    TCellObj& first = BlockCell(row, 30, 30, 20, Attrs({{AttrBgColor, "lime", 0}}));
    AddCell(row, Attrs({{AttrBgColor, "blue", 0}}));   // empty: neither background nor frame
    BlockCell(row, 30, 30, 20);
    Layout(800);
    Paint();
    int c0 = table.DrawX;
    int w = table.ColWidths[0];
    struct Case {
        const char* what;
        int x, y;
        TColor color;
    };
    const Case cases[] = {
        {"first cell", c0 + 4, 4, clLime},
        {"first cell's last pixel", c0 + w - 1, first.CellHeight - 1, clLime},
        {"below the first cell", c0 + w - 1, first.CellHeight, clRed},
        {"spacing at the top", c0 + 10, 3, clRed},
        {"spacing between the cells", c0 + w + 1, 10, clRed},
        {"where the empty cell's background would be", c0 + w + table.ColWidths[1] - 1, 10, clRed},
        {"third cell, no background", c0 + w + table.ColWidths[1] + 10, 10, clWhite},
        {"below the grid", c0 + 10, table.BodyHeight, clWhite},
        {"right of the grid", c0 + table.GridWidth, 10, clWhite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bitmap.Pixel(c.x, c.y), Device(c.color)) << c.what;
}

// The light side of the frames is grey on a white page and the system's highlight colour on the
// dark ones; the shadow side is the same on all three.
TEST_F(Tables, ThreeDimensionalFramesFollowThePageBackground)
{
    struct Case {
        TColor page, light;
    };
    const Case cases[] = {{clWhite, RGB(192, 192, 192)}, {clBlack, clBtnHighlight}, {RGB(0, 0, 128), clBtnHighlight}};
    for (const Case& c : cases) {
        Root.Clear();
        Root.SetBackgroundColor(c.page);
        ThtmlTable& table = AddTable(Attrs({{AttrBorder, "1", 1}}));
        TCellList& row = AddRow(table);
        BlockCell(row, 30, 30, 20);
        AddCell(row);   // empty: no frame
        Layout(800);
        Paint(c.page);
        // Spacing 4: the table's raised frame on the grid's edge, the cell's
        // sunken one a pixel outside its box.
        int x0 = table.DrawX;
        int right = x0 + table.GridWidth - 1;
        int bottom = table.BodyHeight - 1;
        // The table's frame is raised, with light at the left and top and shadow at the right and
        // bottom. The cell's frame below is sunken, so the same two colours change sides.
        EXPECT_EQ(Bitmap.Pixel(x0, 10), Device(c.light)) << c.page;
        EXPECT_EQ(Bitmap.Pixel(x0 + 10, 0), Device(c.light)) << c.page;
        EXPECT_EQ(Bitmap.Pixel(right, 10), Device(clBtnShadow)) << c.page;
        EXPECT_EQ(Bitmap.Pixel(x0 + 10, bottom), Device(clBtnShadow)) << c.page;
        // The cell's box covers x0 + 4 to x0 + ColWidths[0] - 1. Its frame lies one pixel outside
        // that, at x0 + 3 on the left and x0 + ColWidths[0] on the right, within the spacing.
        int cellLeft = x0 + table.CellSpacing - 1;
        int cellRight = x0 + table.ColWidths[0];
        int cellBottom = table.Rows[0][0].CellHeight;
        EXPECT_EQ(Bitmap.Pixel(cellLeft, 10), Device(clBtnShadow)) << c.page;
        EXPECT_EQ(Bitmap.Pixel(x0 + 10, table.CellSpacing - 1), Device(clBtnShadow)) << c.page;
        EXPECT_EQ(Bitmap.Pixel(cellRight, 10), Device(c.light)) << c.page;
        EXPECT_EQ(Bitmap.Pixel(x0 + 10, cellBottom), Device(c.light)) << c.page;
        EXPECT_EQ(Bitmap.Pixel(x0 + 10, 10), Device(c.page)) << c.page;
        // This is where the left side of the second cell's frame would be: its box starts a full
        // spacing after the first column, and the frame one pixel before that. The page colour
        // here shows that an empty cell gets no frame.
        EXPECT_EQ(Bitmap.Pixel(cellRight + table.CellSpacing - 1, 10), Device(c.page)) << c.page;
    }
}

TEST_F(Tables, RowsPaintBelowAFloatInTheCaption)
{
    ThtmlTable& table = AddTable();
    TCellObj& cell = BlockCell(AddRow(table), 30, 30, 20, Attrs({{AttrBgColor, "lime", 0}}));
    TSection& caption = Text(*table.Caption->Cell, "Cap ");
    // The image is 60 high and floats, so it hangs far below the caption's single line of text.
    // The caption has to count it in its height, or the rows would be painted over it.
    caption.PlaceImage(Image(20, 60, TImageAlign::FloatLeft));
    Layout(800);
    ASSERT_GE(table.CaptionHeight, 60);
    Paint();
    int x = table.DrawX + table.CellSpacing + 1;
    // Three rows of pixels pin the cell down: the first and last of its background, and the one
    // just above, which is still spacing and must stay white.
    EXPECT_EQ(Bitmap.Pixel(x, table.CaptionHeight + table.CellSpacing), Device(clLime));
    EXPECT_EQ(Bitmap.Pixel(x, table.CaptionHeight + cell.CellHeight - 1), Device(clLime));
    EXPECT_EQ(Bitmap.Pixel(x, table.CaptionHeight + table.CellSpacing - 1), Device(clWhite));
}

// The table's yellow reaches the page only through its cells. With no border, the spacing before,
// above and between them is left unpainted: 5 is its last pixel and 6 the first of the cell.
TEST_F(Tables, NoBorderLeavesTheSpacingToThePage)
{
    ThtmlTable& table = AddTable(Attrs({{AttrBorder, "0", 0}, {AttrCellSpacing, "6", 6}, {AttrBgColor, "yellow", 0}}));
    TCellList& row = AddRow(table);
    BlockCell(row, 30, 30, 20);
    BlockCell(row, 30, 30, 20);
    Layout(800);
    Paint();
    int x0 = table.DrawX;
    EXPECT_EQ(Bitmap.Pixel(x0 + 6, 6), Device(clYellow));
    EXPECT_EQ(Bitmap.Pixel(x0 + 5, 6), Device(clWhite));
    EXPECT_EQ(Bitmap.Pixel(x0 + table.ColWidths[0] + 2, 10), Device(clWhite));
    EXPECT_EQ(Bitmap.Pixel(x0 + 10, 5), Device(clWhite));
}

// Tables 200 deep, each the one cell of the one around it: every cell's
// flow is laid out twice and asked for its widths once per document layout,
// and the innermost content lands where the paddings and spacings put it.
TEST_F(Tables, DeepNestingLaysEachCellOutTwice)
{
    constexpr int Depth = 200;
    std::vector<TCountingCell*> flows;
    std::unique_ptr<ThtmlTable> inner;
    TBlock* content = nullptr;
    // The nest is built from the inside out: the first round holds the block, and each later one
    // wraps the table made before it, so the last table made is the outermost.
    for (int level = 0; level < Depth; ++level) {
        auto table = MakeTable();
        TCellObj& cell = AddCell(AddRow(*table));
        auto flow = Root.Make<TCountingCell>(&Root);
        if (inner)
            flow->AddSection(std::move(inner));
        else
            content = &Block(*flow, 10, 10, 10);
        // Plain pointers are enough for reading the counters later, as the cells own their flows.
        // The pointer must be noted before the move that replaces the cell's original flow.
        flows.push_back(flow.get());
        cell.Cell = std::move(flow);
        inner = std::move(table);
    }
    Root.AddSection(std::move(inner));
    for (int pass = 1; pass <= 2; ++pass) {
        // A level adds 6 to the height, 4 for the cell and 2 for the closing spacing, so 200
        // levels around the block's 10 give 1210. Above the content are only the spacing of 2 and
        // the padding of 1, hence 3 a level and a top of 600.
        EXPECT_EQ(Layout(800), 10 + 6 * Depth);
        for (const TCountingCell* flow : flows) {
            // The count must not depend on the depth. If a cell laid its content out twice for
            // each of its own layouts, the work would double with every level and never finish at
            // 200. The second pass shows that a new layout of the document costs the same again.
            ASSERT_EQ(flow->Layouts, 2 * pass);
            ASSERT_EQ(flow->RangeQueries, pass);
        }
        EXPECT_EQ(content->TopY, 3 * Depth);
    }
    EXPECT_EQ(content->Layouts, 4);
}

}   // namespace
