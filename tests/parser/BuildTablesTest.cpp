// Tables through the builder: rows and cells as flows of their own, what
// stays in the enclosing flow, alignment, fonts and styles at cell borders,
// captions, nesting, and tables the parse never finishes.
#include "BuildTestSupport.h"

#include "TestSupport.h"

#include <stdexcept>
#include <unordered_set>

namespace {

struct TTableCase {
    const char* source;
    const char* outline;
};

// Rows, cells and what lands outside them.
constexpr TTableCase StructureCases[] = {
    // Text between the table's tags goes ahead of the table, in order.
    {"<TABLE>a<TR>b<TD>c</TD>d</TR>e</TABLE>f", R"("" "a" "b" "d" "e" table[({"c"})] "f")"},
    // Cells outside TR open rows of their own.
    {"<TABLE><TD>a<TD>b<TR><TD>c</TABLE>", R"("" table[({"a"} {"b"}) ({"c"})])"},
    {"<TABLE><TR><TD>a</TR><TD>b</TABLE>", R"("" table[({"a"}) ({"b"})])"},
    {"<TABLE></TR></TD><TD>x</TABLE>", R"("" table[({"x"})])"},
    // Unclosed cells and rows end at the next cell, row or table end.
    {"<TABLE><TR><TD>a<TR><TD>b<TD>c</TABLE>", R"("" table[({"a"}) ({"b"} {"c"})])"},
    {"<TABLE><TR><TR><TD>x</TABLE>", R"("" table[() ({"x"})])"},
    {"<TABLE><TR><TD>a", R"("" table[({"a"})])"},
    {"<TABLE><TD>a<TABLE><TD>b", R"("" table[({"a" table[({"b"})]})])"},
    {"<TABLE></TABLE>x", R"("" table[] "x")"},
    // A nested table sits in its cell; text between its tags goes ahead of
    // it in that cell.
    {"<TABLE><TD><TABLE><TR><TD>in</TABLE>out<TD>next</TABLE>", R"("" table[({table[({"in"})] "out"} {"next"})])"},
    {"<TABLE><TD>a<TABLE>between<TD>b</TABLE></TABLE>", R"("" table[({"a" "between" table[({"b"})]})])"},
    // Captions: on top unless ALIGN reads bottom; one in the middle ends the cell before it.
    {"<TABLE><CAPTION ALIGN=bottom>c</CAPTION><TR><TD>x</TABLE>", R"("" table[({"x"}) caption{"c"/c}])"},
    {"<TABLE><CAPTION ALIGN=BOTTOM>c</CAPTION></TABLE>", R"("" table[caption{"c"/c}])"},
    {"<TABLE><CAPTION ALIGN=left>c</CAPTION><TD>x</TABLE>", R"("" table[caption{"c"/c} ({"x"})])"},
    {"<TABLE><TR><TD>a<CAPTION>c</CAPTION><TD>b</TABLE>", R"("" table[caption{"c"/c} ({"a"} {"b"})])"},
    {"<TABLE><CAPTION>c<TR><TD>x</TABLE>", R"("" table[caption{"c"/c} ({"x"})])"},
    // An end of a PRE in a cell ends only the PRE: what follows stays in the cell.
    {"<TABLE><TD><PRE>a</TD>b<TD>c</TABLE>", R"("" table[({pre"a" "b"} {"c"})])"},
    {"<TABLE><TH><PRE>a  b</TH>c</TABLE>", R"("" table[({pre"a  b" "c"/c})])"},
    // In a list item: the item keeps its marker line, the cells are at level 0.
    {"<UL><LI>a<TABLE><TD><P>x</TABLE>b</UL>", R"("" li"a"@1 table[({"x"})] "b"@1)"},
    {"<UL><LI><TABLE><TD>x</TABLE></UL>", R"("" li" "@1 table[({"x"})])"},
    {"<UL><LI><TABLE><TD><UL><LI>y</UL></TABLE></UL>", R"("" li" "@1 table[({li"y"@1})])"},
};

TEST_F(BuildFixture, TableRowsCellsAndWhatStaysOutside)
{
    for (const TTableCase& c : StructureCases) {
        Build(c.source);
        EXPECT_EQ(Outline(), c.outline) << c.source;
    }
}

// The alignment of a cell's text and its vertical alignment: TH centred,
// TD left, the row's ALIGN and VALIGN as defaults, the cell's own first.
constexpr TTableCase AlignCases[] = {
    {"<TABLE><TR><TH>h<TD>d</TABLE>", R"("" table[({"h"/c} {"d"})])"},
    {"<TABLE><TR ALIGN=right><TH>h<TD>d</TABLE>", R"("" table[({"h"/r} {"d"/r})])"},
    {"<TABLE><TR ALIGN=center><TD ALIGN=left>l<TD>c</TABLE>", R"("" table[({"l"} {"c"/c})])"},
    {"<TABLE><TR ALIGN=middle><TH>h<TD>d</TABLE>", R"("" table[({"h"/c} {"d"})])"},
    {"<TABLE><TR><TH ALIGN=left>h<TD ALIGN=center>d</TABLE>", R"("" table[({"h"} {"d"/c})])"},
    {"<TABLE><TR><TD ALIGN=RIGHT>r<TD ALIGN=justify>j<TH ALIGN=rightmost>m</TABLE>",
     R"("" table[({"r"/r} {"j"} {"m"/c})])"},
    {"<TABLE><TR VALIGN=top><TD>a<TD VALIGN=bottom>b<TD VALIGN=middle>c<TD VALIGN=BaseLine>d<TD VALIGN=low>e</TABLE>",
     R"("" table[({"a"}top {"b"}bottom {"c"} {"d"}top {"e"}top)])"},
    {"<TABLE><TR><TD VALIGN=low>a<TD VALIGN=baselines>b</TABLE>", R"("" table[({"a"} {"b"})])"},
    // A row's defaults stay with it: the next row and cells outside rows start afresh.
    {"<TABLE><TR ALIGN=right VALIGN=bottom><TD>a<TR><TD>b</TABLE>", R"("" table[({"a"/r}bottom) ({"b"})])"},
    {"<TABLE><TR ALIGN=right VALIGN=top><TD>a</TR><TD>b</TABLE>", R"("" table[({"a"/r}top) ({"b"})])"},
    // The table takes the alignment in force; after it, that alignment is back.
    {"<CENTER><TABLE><TD ALIGN=right>x</TABLE>y</CENTER>z", R"("" ""/c table/c[({"x"/r})] "y"/c "z")"},
    {"<DIV ALIGN=right><TABLE><TH>h<TD>d</TABLE>after</DIV>", R"("" ""/r table/r[({"h"/c} {"d"})] "after"/r "")"},
    {"<TABLE><TD ALIGN=center>x</TABLE>y", R"("" table[({"x"/c})] "y")"},
    {"<TABLE><CAPTION>c</CAPTION></TABLE>y", R"("" table[caption{"c"/c}] "y")"},
};

TEST_F(BuildFixture, TableCellAlignment)
{
    for (const TTableCase& c : AlignCases) {
        Build(c.source);
        EXPECT_EQ(Outline(), c.outline) << c.source;
    }
}

// Every cell and the caption start from the fonts, styles and link in force
// at the TABLE tag; TH adds bold, TD takes it away; after the table the
// styles of before are back.
TEST_F(BuildFixture, TableFontsAndStylesStayInTheirCell)
{
    struct {
        const char* source;
        const char* text;
        const char* spans;
    } cases[] = {
        {"<TABLE><TR><TH>h<TD>d</TABLE>", "h", "0:12B"},
        {"<TABLE><TR><TH ALIGN=left><I>h<TH>i</TABLE>", "i", "0:12B"},
        {"<TABLE><TD><B>a<TD>b</TABLE>c", "a", "0:12B"},
        {"<TABLE><TD><B>a<TD>b</TABLE>c", "b", "0:12"},
        {"<TABLE><TD><B>a<TD>b</TABLE>c", "c", "0:12"},
        {"<B><TABLE><TH>h<TD>d</TABLE>x", "h", "0:12B"},
        {"<B><TABLE><TH>h<TD>d</TABLE>x", "d", "0:12"},
        {"<B><TABLE><TH>h<TD>d</TABLE>x", "x", "0:12B"},
        {"<TABLE><TD><TT><I>a<CAPTION>c</CAPTION></TABLE>d", "c", "0:12"},
        {"<TABLE><TD><TT><I>a<CAPTION>c</CAPTION></TABLE>d", "d", "0:12"},
        {"<TABLE><TR><TD><BIG><BIG>a<TR><TD>b</TABLE>", "b", "0:12"},
        {"<TABLE><TD><BIG>a</TABLE>d", "d", "0:12"},
        {"<FONT SIZE=5><TABLE><TD><FONT SIZE=1>a<TD>b</TABLE>c", "b", "0:18"},
        {"<FONT SIZE=5><TABLE><TD><FONT SIZE=1>a<TD>b</TABLE>c", "c", "0:18"},
        // A link open at the TABLE tag or in a cell ends there (the cell's
        // text then ends in a span without it).
        {"<TABLE><TD><A HREF=x>link<TD>b</TABLE>", "link", "0:12U>x 4:12"},
        {"<TABLE><TD><A HREF=x>link<TD>b</TABLE>", "b", "0:12"},
        {"<A HREF=out>o<TABLE><TD>in</TABLE>after", "in", "0:12"},
        {"<A HREF=out>o<TABLE><TD>in</TABLE>after", "after", "0:12"},
        {"<TABLE><TD><A HREF=x>a</TABLE>after", "after", "0:12"},
    };
    for (const auto& c : cases) {
        Build(c.source);
        EXPECT_EQ(SpansOf(c.text), c.spans) << c.source << " / " << c.text;
    }
}

const ThtmlTable& TableAt(const TCell& flow, int index) { return dynamic_cast<const ThtmlTable&>(flow[index]); }

// A table knows the flow it stands in and its list level; its cells and
// their sections belong to the document.
TEST_F(BuildFixture, TablesStandInTheirFlow)
{
    Build("<UL><LI>a<TABLE><TD>x<TABLE><TD>y</TABLE></TABLE></UL>");
    ASSERT_EQ(Outline(), R"("" li"a"@1 table[({"x" table[({"y"})]})])");
    const ThtmlTable& outer = TableAt(Root, 2);
    EXPECT_EQ(outer.ListLevel, 1);
    EXPECT_EQ(outer.ParentCell, &Root);
    EXPECT_EQ(outer.Owner, &Root);
    const TCell& cell = *outer.Rows[0][0].Cell;
    const ThtmlTable& inner = TableAt(cell, 1);
    EXPECT_EQ(inner.ListLevel, 0);
    EXPECT_EQ(inner.ParentCell, &cell);
    EXPECT_EQ(inner.Owner, &Root);
    EXPECT_EQ(cell[0].Owner, &Root);
    EXPECT_EQ(inner.Rows[0][0].Cell->First().Owner, &Root);
    EXPECT_EQ(outer.Caption->Cell->Count(), 0);
}

// All sections of a flow, through the cells and captions of its tables.
void CollectSections(const TCell& flow, std::unordered_set<const TSectionBase*>& sections)
{
    for (const TSectionBase& section : flow) {
        sections.insert(&section);
        if (auto* table = dynamic_cast<const ThtmlTable*>(&section)) {
            for (const TCellList& row : table->Rows)
                for (const TCellObj& cell : row)
                    CollectSections(*cell.Cell, sections);
            CollectSections(*table->Caption->Cell, sections);
        }
    }
}

// A viewer whose script handler fails.
struct TFailingScripts : TNoViewer {
    bool HandlesScripts() const override { return true; }
    void ScriptMet(const std::string&, const std::string&) override { throw std::runtime_error("script failed"); }
};

// A parse that fails inside a table drops the table, its cells and the
// section being filled in one of them; what went to the enclosing flow
// before stays, and so do the tables already finished. No anchor is left
// naming a section that went.
TEST_F(BuildFixture, TableTheParseNeverFinishesIsDropped)
{
    struct {
        const char* source;
        const char* outline;
        const char* anchors;
    } cases[] = {
        {"before<TABLE><TR><TD><A NAME=cell>x<!-- open", R"("before")", ""},
        {"<TABLE>between<TD>x<!-- open", R"("" "between")", ""},
        {"<TABLE><TD>a<TABLE><TD><A NAME=deep>b<TD><PRE>pending<!-- open", R"("")", ""},
        {"<A NAME=top>t<TABLE><TD><A NAME=in>x</TABLE><TABLE><CAPTION><A NAME=lost>c<!-- open", R"("t" table[({"x"})])",
         "IN TOP"},
        {"<TABLE><TD>a<TABLE><TD>b</TABLE><A NAME=after>c<!-- open", R"("")", ""},
        {"<UL><LI><A NAME=item>i<TABLE><TD>x<!-- open", R"("" li"i"@1)", "ITEM"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(Build(c.source), EParseError) << c.source;
        EXPECT_EQ(Outline(), c.outline) << c.source;
        std::unordered_set<const TSectionBase*> sections;
        CollectSections(Root, sections);
        std::string names;
        for (int i = 0; i < Anchors.Count(); ++i) {
            names += (names.empty() ? "" : " ") + Anchors.Strings(i);
            EXPECT_EQ(sections.count(Anchors.Objects(i)), 1u) << c.source << " / " << Anchors.Strings(i);
        }
        EXPECT_EQ(names, c.anchors) << c.source;
    }

    // From a file the parse ends quietly, with the same result.
    TDiscRootAt disc(TestFolder("builder-table-comment"));
    WriteFile(disc.Folder / "open.htm", "<H1>kept</H1><TABLE><TD>lost<!-- never closed");
    Root.Clear();
    Anchors.Clear();
    BuildFromFile(Root, Anchors, "\\open.htm");
    EXPECT_EQ(Outline(), R"("" H1 "kept" H1)");

    // Any failure, not only an open comment.
    TFailingScripts scripts;
    Root.SetViewer(&scripts);
    EXPECT_THROW(Build("a<TABLE><TD><A NAME=x>b<SCRIPT>go</SCRIPT>c</TABLE>"), std::runtime_error);
    Root.SetViewer(nullptr);
    EXPECT_EQ(Outline(), R"("a")");
    EXPECT_EQ(Anchors.Count(), 0);
}

// The dump shows a table's rows and cells with the cells' sections indented
// beneath, and where an anchor inside a table stands.
TEST_F(BuildFixture, DumpShowsTablesAndTheirCells)
{
    Build("<TABLE BORDER=1><CAPTION ALIGN=bottom>c</CAPTION><TR><TD>a<TD VALIGN=top><A NAME=in>b</TABLE>");
    Layout(400);
    std::string dump = DumpDocument(Root, Anchors);
    for (const char* line : {
             "\nsection 1 ThtmlTable top=",
             "\n  table columns=",
             "\n  row 0 height=",
             "\n    cell 0 span=1x1 x=",
             "\n      section 0 TSection top=",
             "\n        font 0 pos=0 face=",
             "\n    cell 1 span=1x1 x=",
             "\n  caption\n    section 0 TSection top=",
             "\nanchor \"IN\" section 1 row 0 cell 1 section 0\n",
         })
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    EXPECT_NE(dump.find(" yoffset="), std::string::npos);
    EXPECT_NE(dump.find(" valign=0 bg=none\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find(" caption=bottom:"), std::string::npos) << dump;
    // The caption below comes after the rows.
    EXPECT_LT(dump.find("\n  row 0"), dump.find("\n  caption\n"));
}

}   // namespace
