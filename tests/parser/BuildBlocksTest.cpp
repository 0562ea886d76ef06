// The builder's block structure, checked through the sections it makes.
#include "BuildTestSupport.h"

#include "TestSupport.h"

#include "platform/Files.h"

namespace {

// Feeds short pages to the builder and compares the sections it leaves in Root with one line of
// text written by Outline. In that line quotes hold a section's text, /c and /r give its alignment
// and @n its list level, while round brackets enclose a table row and braces a cell. So "x"/c@1 is
// a centred x one list deep. Fonts do not show in an outline, so tests that care about them ask
// SpansOf as well, and the tests of files call the builder directly and clear Root first.
struct TOutlineCase {
    const char* source;
    const char* outline;
};

// Every page starts with the builder's own empty section, closed by the first block.
constexpr TOutlineCase GapCases[] = {
    {"<P><P><P>text", R"("" P "text")"},
    {"text<P>more", R"("text" P "more")"},
    {"a<P>b</P>c", R"("a" P "b" P "c")"},
    {"<P ALIGN=center></P>text", R"("" P "text")"},
    {"<P ALIGN=right>text", R"("" P "text"/r)"},
    {"<TABLE><TR><TD><P>x</TABLE>", R"("" table[({"x"})])"},
    {"<TABLE><TR><TD>a<P>b</TABLE>", R"("" table[({"a" "b"})])"},
    {"a<HR>b<P>c", R"("a" HR "b" P "c")"},
    {"<HR><P>x", R"("" HR P "x")"},
    {"<H1>Title</H1>", R"("" H1 "Title" H1)"},
    {"<H2>x</H3>y", R"("" H2 "x" H3 "y")"},
    {"<H2 ALIGN=center>x</H2>", R"("" H2 "x"/c H2)"},
    {"</H1>x", R"("x")"},
    {"<ADDRESS>me</ADDRESS>after", R"("" "me" "after")"},
};

// Repeated P tags make one gap, and a P that opens a table cell makes none, but one after HR is
// kept. A heading is closed by any heading end tag, whose own level marks the space below: H2
// closed by /H3 ends in H3. An end tag with no heading open does nothing.
TEST_F(BuildFixture, GapsHeadingsAndRules)
{
    for (const TOutlineCase& c : GapCases) {
        Build(c.source);
        EXPECT_EQ(Outline(), c.outline) << c.source;
    }
}

// A span reads as start, size and style, so "0:24B" is 24 bold from the first character. H4 has
// the body's size of 12 and differs only in being bold, while H7 is no heading and leaves the text
// plain.
TEST_F(BuildFixture, HeadingsTakeTheirSizesAndBold)
{
    struct {
        const char* source;
        const char* spans;
    } cases[] = {
        {"<H1>x</H1>y", "0:24B"}, {"<H2>x</H2>y", "0:18B"},           {"<H3>x</H3>y", "0:15B"},
        {"<H4>x</H4>y", "0:12B"}, {"<H5>x</H5>y", "0:10B"},           {"<H6>x</H6>y", "0:8B"},
        {"<H7>x</H>y", "0:12"},   {"<ADDRESS>x</ADDRESS>y", "0:12I"},
    };
    for (const auto& c : cases) {
        Build(c.source);
        EXPECT_EQ(SpansOf("x"), c.spans) << c.source;
        // Whatever the tag did to x, y must be back to plain 12.
        EXPECT_EQ(SpansOf("y"), "0:12") << c.source;
    }
}

// An alignment lasts until its block closes, then the enclosing one returns: in the nested case a
// is left-aligned and b is centred again. Either end tag closes either kind of block, and so does
// the end of the page. An ALIGN value of middle opens a block without changing the alignment.
constexpr TOutlineCase BlockCases[] = {
    {"<CENTER>a<P>b</CENTER>c", R"("" "a"/c P "b"/c "c")"},
    {"<DIV ALIGN=right>x</CENTER>y", R"("" "x"/r "y")"},
    {"<DIV ALIGN=middle>x</DIV>", R"("" "x" "")"},
    {"<CENTER><DIV ALIGN=left>a</DIV>b</CENTER>c", R"("" ""/c "a" "b"/c "c")"},
    {"<CENTER>unclosed", R"("" "unclosed"/c "")"},
    {"<CENTER>a</BODY>b</CENTER>c", R"("" "a"/c "bc")"},
    {"a</BODY></HTML>still read", R"("astill read")"},
};

TEST_F(BuildFixture, CenterAndDivBlocks)
{
    for (const TOutlineCase& c : BlockCases) {
        Build(c.source);
        EXPECT_EQ(Outline(), c.outline) << c.source;
    }
}

// An ol mark is the item's number followed by its type, so ol3i is item 3 in style i and ol21 is
// item 2 in style 1. A negative START falls back to 1, and an inner list counts on its own without
// disturbing the outer one. LI and DD outside a list are ignored.
constexpr TOutlineCase ListCases[] = {
    {"<OL START=3 TYPE=i><LI>a<LI>b</OL>", R"("" ol3i"a"@1 ol4i"b"@1)"},
    {"<OL START=-2><LI>a</OL>", R"("" ol11"a"@1)"},
    {"<UL PLAIN><LI>x</UL>", R"("" li-"x"@1)"},
    {"<DL><DT>t<DD>d</DL>", R"("" dd"t" dd"d"@1)"},
    {"<DL><LI>x</DL>", R"("" li"x"@1)"},
    {"<UL><LI>a<UL><LI>b</UL></UL>", R"("" li"a"@1 li"b"@2)"},
    {"<UL><LI>a</OL>x", R"("" li"a"@1 "x")"},
    {"<UL>before<LI>a<P>b</UL>", R"("" "before"@1 li"a"@1 P "b"@1)"},
    {"<UL><LI><P>a</UL>", R"("" li"a"@1)"},
    {"<OL><LI>a<OL><LI>b</OL><LI>c</OL>", R"("" ol11"a"@1 ol11"b"@2 ol21"c"@1)"},
    {"<BLOCKQUOTE>q</BLOCKQUOTE>t", R"("" "q"@1 "t")"},
    {"<UL><LI>a<BLOCKQUOTE>q</BLOCKQUOTE></UL>", R"("" li"a"@1 "q"@2)"},
    {"<UL><LI>a<CENTER>c</CENTER>d<LI>e</UL>f", R"("" li"a"@1 "c"/c@1 "de"@1 "f")"},
    {"<UL><LI>a<HR>b</UL>", R"("" li"a"@1 HR "b"@1)"},
    {"<UL><LI>a<UL><LI>b", R"("" li"a"@1 li"b"@2)"},
    {"<LI>x<DD>y", R"("xy")"},
};

TEST_F(BuildFixture, ListsAndBlockquotes)
{
    for (const TOutlineCase& c : ListCases) {
        Build(c.source);
        EXPECT_EQ(Outline(), c.outline) << c.source;
    }
}

// Cells are flows of their own; text between the table's tags goes to the
// enclosing flow ahead of the table.
constexpr TOutlineCase TableCases[] = {
    {"<TABLE><TR><TD>a<TD>b</TABLE>c", R"("" table[({"a"} {"b"})] "c")"},
    {"<TABLE>text<TR><TD>a</TABLE>", R"("" "text" table[({"a"})])"},
    {"<TABLE><TR><TH>h<TD ALIGN=right>r</TABLE>", R"("" table[({"h"/c} {"r"/r})])"},
    {"<TABLE><CAPTION>cap</CAPTION><TD>x</TABLE>", R"("" table[caption{"cap"/c} ({"x"})])"},
    {"<TABLE><TR><TD><UL><LI>a<TD>b</TABLE>", R"("" table[({li"a"@1} {"b"})])"},
    {"<CENTER><TABLE><TD>x</TABLE>y</CENTER>", R"("" ""/c table/c[({"x"})] "y"/c "")"},
    {"<TABLE><TD>a<TABLE><TD>b</TABLE>c</TABLE>", R"("" table[({"a" table[({"b"})] "c"})])"},
    {"<TABLE><TD>unclosed", R"("" table[({"unclosed"})])"},
};

TEST_F(BuildFixture, TableTextArrivesInTheFlow)
{
    for (const TOutlineCase& c : TableCases) {
        Build(c.source);
        EXPECT_EQ(Outline(), c.outline) << c.source;
    }
}

// A cell starts from the plain default, not from the text around the table: a is 36 italic without
// the outer bold, and b has lost both the size and the italic. TH adds its own bold, and the outer
// B applies again to d once the table ends.
TEST_F(BuildFixture, TableCellsCutFontsAndStylesBack)
{
    Build("<B><TABLE><TD><FONT SIZE=7><I>a<TD>b<TH>c</TABLE>d");
    EXPECT_EQ(SpansOf("a"), "0:36I");
    EXPECT_EQ(SpansOf("b"), "0:12");
    EXPECT_EQ(SpansOf("c"), "0:12B");
    EXPECT_EQ(SpansOf("d"), "0:12B");
}

TEST_F(BuildFixture, BodyDropsWhatCameBeforeIt)
{
    Build("text<A NAME=gone><BODY BGCOLOR=red TEXT=#00FF00 LINK=blue BACKGROUND=pics/back.gif>more");
    EXPECT_EQ(Outline(), R"("more")");
    // The low byte is red and the third is blue, hence 0000FF for red and FF0000 for blue.
    EXPECT_EQ(Root.BackgroundColor, 0x020000FFu);
    EXPECT_EQ(Root.FontColor, 0x0200FF00u);
    EXPECT_EQ(Root.HotSpotColor, 0x02FF0000u);
    EXPECT_EQ(Root.BackgroundName, "pics/back.gif");
    // The text after BODY lands in a new section, which must belong to Root and already use the
    // TEXT colour.
    EXPECT_EQ(Root[0].Owner, &Root);
    EXPECT_EQ(dynamic_cast<const TSection&>(Root[0]).Fonts[0].Font().Color(), 0x0200FF00u);
    // The section the anchor named is gone, and so is the anchor.
    EXPECT_EQ(Anchors.Count(), 0);

    // After a finished block BODY comes too late: it drops nothing, b and c run together, and its
    // colour is not taken. The default background also shows that the red of the previous page did
    // not carry over.
    Build("a<P>b<BODY BGCOLOR=red>c");
    EXPECT_EQ(Outline(), R"("a" P "bc")");
    EXPECT_EQ(Root.BackgroundColor, clBtnFace);
}

TEST_F(BuildFixture, HeadElements)
{
    std::vector<std::string> metas;
    std::vector<std::string> sounds;
    TObject sender;
    Events.Sender = &sender;
    Events.OnMeta = [&](TObject* s, const std::string& httpEq, const std::string& name, const std::string& content) {
        EXPECT_EQ(s, &sender);
        metas.push_back(httpEq + "|" + name + "|" + content);
    };
    Events.OnSoundRequest = [&](TObject* s, const std::string& src, int loop, bool terminate) {
        EXPECT_EQ(s, &sender);
        sounds.push_back(src + "|" + std::to_string(loop) + (terminate ? "|stop" : ""));
    };
    // The title's entity is decoded and its double space shrinks to one, but the trailing space
    // stays. The second BASE replaces HREF and leaves TARGET alone. A sound without LOOP plays
    // once, and one without SRC raises no event.
    Build("<HEAD><TITLE>A &amp;  B </TITLE><BASE HREF='x/' TARGET=main><BASE HREF=y/>"
          "<META HTTP-EQUIV=refresh CONTENT=5><META NAME=author>"
          "<BGSOUND SRC=a.wav LOOP=3><BGSOUND SRC=b.wav><BGSOUND LOOP=2></HEAD>body");
    EXPECT_EQ(ParsedTitle(), "A & B ");
    EXPECT_EQ(ParsedBase(), "y/");
    EXPECT_EQ(ParsedBaseTarget(), "main");
    EXPECT_EQ(metas, (std::vector<std::string>{"refresh||5", "|author|"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"a.wav|3", "b.wav|1"}));
    EXPECT_EQ(Outline(), R"("body")");

    // Inside lists the head elements mean nothing; the next parse starts afresh.
    Build("<UL><LI>a<TITLE>t</TITLE><META NAME=x></UL>");
    EXPECT_EQ(ParsedTitle(), "");
    EXPECT_EQ(ParsedBase(), "");
    // The list still holds the two entries of the first page, so a count of 2 means no further
    // event came.
    EXPECT_EQ(metas.size(), 2u);
    EXPECT_EQ(Outline(), R"("" li"at"@1)");
}

// Deeper than the nesting limit, opening tags are read as content of the
// innermost level: any depth builds, and nothing is lost.
TEST_F(BuildFixture, HostileNestingBuilds)
{
    struct {
        const char* open;
        const char* close;
    } cases[] = {{"<UL><LI>", "</UL>"},
                 {"<BLOCKQUOTE>", "</BLOCKQUOTE>"},
                 {"<CENTER>", "</CENTER>"},
                 {"<TABLE><TD>", "</TABLE>"},
                 {"<OL><LI><DIV>", "</DIV></OL>"}};
    for (const auto& c : cases) {
        std::string page;
        for (int i = 0; i < 100000; ++i)
            page += c.open;
        page += "deep";
        for (int i = 0; i < 100000; ++i)
            page += c.close;
        page += "after";
        Build(page);
        // This has to stop the test on failure, because the next check dereferences the result.
        ASSERT_NE(SectionWith("deep"), nullptr) << c.open;
        EXPECT_LE(SectionWith("deep")->ListLevel, MaxBuildNesting) << c.open;
        EXPECT_NE(SectionWith("after"), nullptr) << c.open;
    }
}

TEST_F(BuildFixture, UnclosedCommentKeepsWhatWasBuilt)
{
    const std::string page = "<H1>kept</H1><P>also kept</P> <!-- never closed <P>lost";
    TDiscRootAt disc(TestFolder("builder-comment"));
    WriteFile(disc.Folder / "open.htm", page);
    Root.Clear();
    BuildFromFile(Root, Anchors, "\\open.htm");
    // The file reader swallows the parse error and the buffer reader below throws it, yet both
    // leave the same sections, up to the point where the comment opens.
    EXPECT_EQ(Outline(), R"("" H1 "kept" H1 P "also kept" P)");

    Root.Clear();
    EXPECT_THROW(BuildFromBuffer(Root, Anchors, page), EParseError);
    EXPECT_EQ(Outline(), R"("" H1 "kept" H1 P "also kept" P)");
}

TEST_F(BuildFixture, MissingFileRaises)
{
    EXPECT_THROW(BuildFromFile(Root, Anchors, "\\no\\such\\page.htm"), EFOpenError);
    EXPECT_THROW(BuildFromTextFile(Root, Anchors, "\\no\\such\\page.txt"), EFOpenError);
}

// Each line becomes a section, and an empty line becomes one holding a single space, as does the
// end after a final line break. Tags and entities stay as typed, but comments are still removed.
TEST_F(BuildFixture, PlainTextFiles)
{
    struct {
        const char* text;
        const char* outline;
    } cases[] = {
        {"a\n\nb", R"("" pre"a" pre" " pre"b")"},
        {"a <b> &amp;\r\n", R"("" pre"a <b> &amp;" pre" ")"},
        {"x<!-- comment -->y", R"("" pre"xy")"},
    };
    TDiscRootAt disc(TestFolder("builder-text"));
    for (const auto& c : cases) {
        WriteFile(disc.Folder / "page.txt", c.text);
        Root.Clear();
        BuildFromTextFile(Root, Anchors, "page.txt");
        EXPECT_EQ(Outline(), c.outline) << c.text;
    }
    // Root still holds the last page of the loop, whose two halves joined around the comment.
    EXPECT_EQ(SpansOf("xy"), "0:10~");

    WriteFile(disc.Folder / "open.txt", "kept\nlost <!-- open");
    Root.Clear();
    // The name differs in case from the file written, so the lookup must ignore case. The unclosed
    // comment raises nothing here, and the words before it on its line survive.
    BuildFromTextFile(Root, Anchors, "\\OPEN.TXT");
    EXPECT_EQ(Outline(), R"("" pre"kept" pre"lost ")");
}

}   // namespace
