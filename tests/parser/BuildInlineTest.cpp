// The builder's inline content: text, breaks, styles, the font stack,
// links and anchors, preformatted text, image maps and scripts.
#include "BuildTestSupport.h"

namespace {

struct TSpanCase {
    const char* source;
    const char* text;   // the section to look at
    // Each span is its start position and font size, then letters for its styles, ~ for the
    // teletype face and > with the link's URL. "0:12 1:12B 2:12" is size 12 throughout, bold from
    // position 1 up to 2.
    const char* spans;
};

constexpr TSpanCase StyleCases[] = {
    {"x<B>y</B>z", "xyz", "0:12 1:12B 2:12"},
    {"<I><B>y</I>z", "yz", "0:12BI 1:12B"},
    {"<B>a<B>b</B>c", "abc", "0:12B 1:12B 2:12"},
    {"a<STRONG>b</STRONG><EM>c</EM><CITE>d</CITE><VAR>e</VAR>f", "abcdef", "0:12 1:12B 2:12I 3:12I 4:12I 5:12"},
    {"a<U>b</U><S>c</S><STRIKE>d</STRIKE>e", "abcde", "0:12 1:12U 2:12S 3:12S 4:12"},
    {"a</B></I>b", "ab", "0:12 1:12"},
    {"<B>a<P>b", "b", "0:12B"},
    {"x<SUB>2</SUB>y", "x2y", "0:12 1:9 2:12"},
    {"<SUP>2</SUP>y", "2y", "0:9 1:12"},
    {"<TT>x</TT>y", "xy", "0:10~ 1:12"},
    {"<CODE><KBD>x</KBD></CODE>y", "xy", "0:10~ 1:12"},
    {"</TT>x", "x", "0:12"},
};

TEST_F(BuildFixture, StylesTeletypeAndShifts)
{
    for (const TSpanCase& c : StyleCases) {
        Build(c.source);
        EXPECT_EQ(SpansOf(c.text), c.spans) << c.source;
    }
}

TEST_F(BuildFixture, SpansRecordShiftAndFace)
{
    Build("x<SUP>2</SUP><TT>t</TT>");
    const TSection& section = *SectionWith("x2t");
    // Four spans for three characters: </SUP> and <TT> share position 2, and </TT> opens a last
    // one at the end of the text.
    ASSERT_EQ(section.Fonts.Count(), 4);
    EXPECT_EQ(section.Fonts[1].VShift, TVShift::Superscript);
    EXPECT_EQ(section.Fonts[2].VShift, TVShift::None);
    EXPECT_EQ(section.Fonts[2].Font().Name(), "Courier New");
    EXPECT_EQ(section.Fonts[3].Font().Name(), "Times New Roman");
    // A new section starts without a shift but keeps the styles.
    Build("<B><SUB>a<BR>b");
    EXPECT_EQ(SectionWith("b")->Fonts[0].VShift, TVShift::None);
    EXPECT_EQ(SpansOf("b"), "0:12B");
}

// The cases show steps 1 to 7 as sizes 8, 10, 12, 14, 18, 24 and 36, with 3 as the normal step.
// SIZE=+2 gives step 5, so 18; SIZE=9 is held at 7, so 36. A BASEFONT after text leaves the
// current size alone but moves the base for relative sizes: in the case with x<P>, a stays 12 and
// +1 gives step 6, 24. BIG at the top step pushes no font, so its end tag takes away the FONT
// beneath it.
constexpr TSpanCase FontCases[] = {
    {"<FONT SIZE=+2>a</FONT>b", "ab", "0:18 1:12"},
    {"<FONT SIZE=-1>a</FONT>b", "ab", "0:10 1:12"},
    {"<FONT SIZE=9>a", "a", "0:36"},
    {"<FONT SIZE=0>a", "a", "0:8"},
    {"<FONT SIZE=+9>a", "a", "0:36"},
    {"<FONT>a</FONT>b", "ab", "0:12 1:12"},
    {"<FONT SIZE=5><FONT>a</FONT>b</FONT>c", "abc", "0:18 1:18 2:12"},
    {"<BASEFONT SIZE=5>a<FONT SIZE=+1>b", "ab", "0:18 1:24"},
    {"x<P><BASEFONT SIZE=5>a<FONT SIZE=+1>b", "ab", "0:12 1:24"},
    {"<BASEFONT SIZE=1><FONT SIZE=-3>a", "a", "0:8"},
    {"<BIG>a<BIG>b</BIG></BIG>c", "abc", "0:14 1:18 2:12"},
    {"<SMALL>a<SMALL>b<SMALL>c", "abc", "0:10 1:8"},
    {"<FONT SIZE=7><BIG>a", "a", "0:36"},
    // The end tag removes the heading's font: its own start tag pushed none.
    {"<H3><BIG>a</BIG>b</H3>", "ab", "0:15B 1:12"},
    {"<FONT SIZE=7><BIG>a</BIG>b", "ab", "0:36 1:12"},
};

TEST_F(BuildFixture, FontSizesAndSteps)
{
    for (const TSpanCase& c : FontCases) {
        Build(c.source);
        EXPECT_EQ(SpansOf(c.text), c.spans) << c.source;
    }
}

TEST_F(BuildFixture, FontFacesAndColours)
{
    Build("<FONT FACE=' Arial , Helvetica' COLOR=red>a</FONT><FONT COLOR=nonsense FACE=''>b</FONT>c");
    const TSection& section = *SectionWith("abc");
    ASSERT_EQ(section.Fonts.Count(), 3);
    EXPECT_EQ(section.Fonts[0].Font().Name(), "Arial, Helvetica");
    EXPECT_EQ(section.Fonts[0].Font().Color(), 0x020000FFu);
    EXPECT_EQ(section.Fonts[1].Font().Name(), "Times New Roman");
    EXPECT_EQ(section.Fonts[1].Font().Color(), clBtnText);
}

// The stack holds 25 fonts: a full stack ignores headings and fonts, makes
// links and ADDRESS change the top font, and end tags never remove the base.
TEST_F(BuildFixture, FullFontStack)
{
    std::string page;
    for (int i = 0; i < 24; ++i)
        page += "<FONT SIZE=" + std::to_string(i % 7 + 1) + ">";
    page += "a<FONT SIZE=7>b<BIG>c<TT>d<H1>e<A HREF=x>f</A>g";
    for (int i = 0; i < 30; ++i)
        page += "</FONT>";
    page += "h<H2>i</H2>";
    Build(page);
    // The 24th FONT tag set step 3 (12); nothing pushed after it changed the
    // size. The link turned that font itself into the link font, and its end
    // removed it, leaving the 23rd (step 2, 10).
    EXPECT_EQ(SpansOf("abcdefgh"), "0:12 5:12U>x 6:10 7:12");
    EXPECT_EQ(Outline().find("H1"), std::string::npos);
    EXPECT_EQ(SpansOf("i"), "0:18B");
}

TEST_F(BuildFixture, LineBreaksAndClear)
{
    struct {
        const char* source;
        const char* outline;
    } cases[] = {
        {"a<BR>b", R"("a" "b")"},
        {"a <BR>b", R"("a " "b")"},
        {"<BR><BR>", R"(" " " " "")"},
        {"<CENTER>a<BR>b</CENTER>", R"("" "a"/c "b"/c "")"},
        {"<P ALIGN=right>a<BR>b", R"("" P "a"/r "b"/r)"},
        {"<HR><BR>x", R"("" HR "x")"},
    };
    // A break on an empty line leaves a section of one space, while a break straight after a rule
    // adds no section.
    for (const auto& c : cases) {
        Build(c.source);
        EXPECT_EQ(Outline(), c.outline) << c.source;
    }
    struct {
        const char* source;
        int clear;
    } clears[] = {{"a<BR CLEAR=left>b", 1}, {"a<BR CLEAR=RIGHT>b", 2}, {"a<BR CLEAR=all>b", 3}, {"a<BR>b", 0}};
    for (const auto& c : clears) {
        Build(c.source);
        // CLEAR belongs to the section that the break starts, not to the one it ends.
        EXPECT_EQ(CodeValue(SectionWith("b")->ClearMode), c.clear) << c.source;
        EXPECT_EQ(SectionWith("a")->ClearMode, TClearMode::None) << c.source;
    }
}

TEST_F(BuildFixture, LinksCarryTheirTargets)
{
    Build("<A HREF='p.htm' TARGET=main>link</A> rest");
    const TSection& section = *SectionWith("link rest");
    ASSERT_EQ(section.Fonts.Count(), 2);
    const TFontObj& link = section.Fonts[0];
    EXPECT_EQ(link.UrlTarget().Url, "p.htm");
    EXPECT_EQ(link.UrlTarget().Target, "main");
    EXPECT_EQ(link.Font().Style(), fsUnderline);
    EXPECT_EQ(link.Font().Color(), clBlue);
    // The plain span starts right after the four characters of "link".
    EXPECT_EQ(section.Fonts[1].TextPos, 4);
    EXPECT_TRUE(section.Fonts[1].UrlTarget().Url.empty());
    EXPECT_EQ(section.Fonts[1].Font().Style(), 0);

    struct {
        const char* source;
        const char* text;
        const char* spans;
    } cases[] = {
        {"<A HREF=a>x<A HREF=b>y", "xy", "0:12U>a 1:12U>b"},
        {"<A HREF=a>x<P>y</A>z", "yz", "0:12U>a 1:12"},
        {"<A HREF=''>x</A>y", "xy", "0:12U 1:12"},
        {"</A>x", "x", "0:12"},
        {"<A NAME=n>x</A>y", "xy", "0:12 1:12"},
        {"<UL><LI><A HREF=a>x</UL>", "x", "0:12U>a"},
    };
    // A second link replaces an open one without an end tag, and an open link lasts across a
    // paragraph. An empty HREF still looks like a link, but a NAME alone does not.
    for (const auto& c : cases) {
        Build(c.source);
        EXPECT_EQ(SpansOf(c.text), c.spans) << c.source;
    }
    // A link's own TARGET only: the next link without one has none.
    Build("<A HREF=a TARGET=t>x</A><A HREF=b>y</A>");
    EXPECT_EQ(SectionWith("xy")->Fonts[1].UrlTarget().Url, "b");
    EXPECT_EQ(SectionWith("xy")->Fonts[1].UrlTarget().Target, "");
    // BODY's LINK colour is the link colour.
    Build("<BODY LINK=red><A HREF=a>x");
    EXPECT_EQ(SectionWith("x")->Fonts[0].Font().Color(), 0x020000FFu);
}

TEST_F(BuildFixture, NamedAnchorsNameTheirSection)
{
    Build("<A NAME=Top></A><H1>Head</H1><P>x <A NAME=mid>y</A><PRE>p<A NAME=pre>q</PRE><A NAME=Top>");
    // Both anchors called Top are kept, so four entries.
    ASSERT_EQ(Anchors.Count(), 4);
    auto sectionOf = [&](const char* name) {
        int index = Anchors.IndexOf(name);
        return index < 0 ? nullptr : Anchors.Objects(index);
    };
    EXPECT_EQ(sectionOf("TOP"), &Root[0]);
    EXPECT_EQ(sectionOf("top"), &Root[0]);   // the first of equal names
    EXPECT_EQ(sectionOf("MID"), SectionWith("x y"));
    EXPECT_EQ(sectionOf("PRE"), SectionWith("pq"));
    // Names are kept in upper case and sorted: MID, PRE, TOP, TOP.
    EXPECT_EQ(Anchors.Strings(0), "MID");
    EXPECT_EQ(sectionOf("HEAD"), nullptr);
}

// An ID on any element is a target as A NAME is: it names the section the
// element stands in, or, for an element that ends the section, the next one.
struct TIdCase {
    const char* source;
    const char* id;
    const char* text;   // of the section named, "" for an empty one
};

constexpr TIdCase IdCases[] = {
    {"<P>before<H2 ID=head>Head</H2>after", "HEAD", "Head"},
    {"<P>x <B id=bold>y</B> z<P>next", "bold", "x y z"},
    {"before<P ID=para>text", "PARA", "text"},
    {"<UL ID=list><LI>one<LI ID=two>two</UL>", "LIST", "one"},
    {"<UL><LI>one<LI ID=two>two</UL>", "TWO", "two"},
    {"<DL><DT>term<DD ID=def>said</DL>", "DEF", "said"},
    {"x<TABLE ID=t><TR ID=r><TD>cell</TD></TR></TABLE>", "T", "cell"},
    {"x<TABLE><TR ID=r><TD>cell</TD></TR></TABLE>", "R", "cell"},
    {"<PRE>a<SPAN ID=inpre>b</SPAN></PRE>", "INPRE", "ab"},
    {"text<IMG ID=pic SRC=a.gif>", "PIC", "text\x04"},
    {"<P ID='quoted one'>q", "QUOTED ONE", "q"},
    {"<P ID=first ID=second>f", "FIRST", "f"},
    {"text<HR ID=end>", "END", ""},   // nothing after it: a section at the end
};

TEST_F(BuildFixture, IdsNameTheSectionTheirElementStandsIn)
{
    for (const TIdCase& c : IdCases) {
        Build(c.source);
        int index = Anchors.IndexOf(c.id);
        ASSERT_GE(index, 0) << c.source;
        const auto* section = dynamic_cast<const TSection*>(Anchors.Objects(index));
        ASSERT_NE(section, nullptr) << c.source;
        EXPECT_EQ(std::string(section->Text()), c.text) << c.source;
    }
}

// An end tag's ID is none; an A with the same NAME and ID is one anchor,
// and the NAME anchors stay as they were.
TEST_F(BuildFixture, IdsBesideNamedAnchors)
{
    Build("<A NAME=top ID=TOP>x</A><A NAME=n ID=other>y</A></P ID=gone>z");
    ASSERT_EQ(Anchors.Count(), 3);
    EXPECT_EQ(Anchors.Strings(0), "N");
    EXPECT_EQ(Anchors.Strings(1), "OTHER");
    EXPECT_EQ(Anchors.Strings(2), "TOP");
    EXPECT_EQ(Anchors.Objects(1), Anchors.Objects(0));
    EXPECT_EQ(Anchors.IndexOf("GONE"), -1);
}

struct TPreCase {
    const char* source;
    const char* outline;
};

constexpr TPreCase PreCases[] = {
    {"<PRE>a  b\nc</PRE>", R"("" pre"a  b" pre"c")"},
    {"<PRE>x<BR>\ny</PRE>", R"("" pre"x" pre"y")"},
    {"<PRE>x<P>y</PRE>", R"("" pre"x" pre"y")"},
    {"<PRE>a < b &lt; c &amp;</PRE>", R"("" pre"a < b < c &")"},
    {"<PRE>\nx\n\n</PRE>after", R"("" pre"x" pre" " "after")"},
    {"<PRE>\t<H1>x<UL><LI>y<HR><TABLE><BIG>z</PRE>", R"("" pre"        xyz")"},
    {"<TABLE><TD><PRE>a</TD><TD>b</TABLE>", R"("" table[({pre"a"} {"b"})])"},
    {"<PRE><SELECT><OPTION>gone</SELECT>x<TEXTAREA><b>gone</b></TEXTAREA>y</PRE>",
     "\"\" pre\"\x02x\x02y\""},   // each control stands as its one character
    {"<PRE>a<MAP NAME=m><AREA HREF=x COORDS='0,0,1,1'>gone</MAP>b</PRE>", R"("" pre"ab")"},
    {"<PRE>unclosed", R"("" pre"unclosed")"},
};

TEST_F(BuildFixture, PreformattedText)
{
    for (const TPreCase& c : PreCases) {
        Build(c.source);
        EXPECT_EQ(Outline(), c.outline) << c.source;
    }
}

TEST_F(BuildFixture, PreformattedFontsStylesAndLinks)
{
    Build("<PRE>a<B>b</B><FONT SIZE=+1>c</FONT><A HREF=l>d</A>e\nf</PRE>g");
    // Sizes run lower than in ordinary text: 10 for the normal step, and 12 for SIZE=+1, which
    // would be 14 outside.
    EXPECT_EQ(SpansOf("abcde"), "0:10~ 1:10B~ 2:12~ 3:10U~>l 4:10~");
    EXPECT_EQ(SpansOf("f"), "0:10~");
    EXPECT_EQ(SpansOf("g"), "0:12");
    // Pieces of at most 201 characters reach the section; none is lost.
    std::string longLine(1000, 'x');
    Build("<PRE>" + longLine + "</PRE>");
    EXPECT_EQ(SectionWith("xxx")->Text(), longLine);
    // The section stops taking pieces once past 20000 characters: the piece
    // that crossed the limit shows the size of the pieces.
    Build("<PRE>" + std::string(25000, 'x') + "</PRE>");
    // After 99 pieces the section has 19899 characters and takes one more; at 20100 it is past the
    // limit, and the other 4900 are dropped.
    EXPECT_EQ(SectionWith("xxx")->CharCount, 100 * 201);
}

TEST_F(BuildFixture, SelectAndTextAreaContentIsNotText)
{
    Build("a<SELECT><OPTION VALUE=1>One<OPTION SELECTED>Two</SELECT>b"
          "<TEXTAREA>line1\nline2 <b>x</b></TEXTAREA>c<INPUT TYPE=text>d<IMG SRC=x.gif ALT=alt>e");
    // The controls and the image stand as their one character each.
    EXPECT_EQ(Outline(), "\"a\x02"
                         "b\x02"
                         "c\x02"
                         "d\x04"
                         "e\"");
    Build("a<TEXTAREA>never closed <P>x");
    EXPECT_EQ(Outline(), "\"a\x02\"");
}

TEST_F(BuildFixture, ImageMaps)
{
    Build("<MAP NAME=nav><AREA SHAPE=rect COORDS='0,0,10,10' HREF=a.htm TARGET=f>hidden<AREA NOHREF "
          "COORDS='1,1,5,5'></MAP>shown<MAP><AREA COORDS='1,2,3,4' HREF=b></MAP><MAP NAME=open><AREA "
          "COORDS='0,0,1,1' HREF=c>");
    // The map that is never closed is not added.
    ASSERT_EQ(Root.MapList.Count(), 2);
    const TMapItem& nav = Root.MapList[0];
    EXPECT_EQ(nav.MapId, "NAV");
    // An area with NOHREF counts as well.
    ASSERT_EQ(nav.AreaCount(), 2);
    EXPECT_EQ(nav.AreaLinks()[0], "a.htm");
    EXPECT_EQ(nav.AreaFrames()[0], "f");
    EXPECT_EQ(Root.MapList[1].MapId, "");
    EXPECT_EQ(Outline(), R"("shown")");
}

TEST_F(BuildFixture, ScriptsGoToTheHandler)
{
    // A viewer with an OnScript handler, which may raise.
    struct TScriptViewer : TNoViewer {
        std::vector<std::string> Scripts;
        bool Raise = false;
        bool HandlesScripts() const override { return true; }
        void ScriptMet(const std::string& language, const std::string& script) override
        {
            // Raised before anything is recorded, so the failing run adds no script.
            if (Raise) throw EOutOfResources("Out of Resources");
            EXPECT_EQ(script.c_str()[script.size()], '\0');
            Scripts.push_back(language + "|" + script);
        }
    } viewer;
    const char* page = "a<SCRIPT LANGUAGE=JavaScript>one();\n\t<!-- two &amp; <b> -->\nthree()</SCRIPT>b"
                       "<PRE>p<SCRIPT>x</SCRIPT>q</PRE>";
    Root.SetViewer(&viewer);
    Build(page);
    // Line ends reach the handler as CR LF and the tab as a space, while entities and comment
    // marks stay as written. A script without LANGUAGE has an empty language.
    EXPECT_EQ(viewer.Scripts,
              (std::vector<std::string>{"JavaScript|one();\r\n <!-- two &amp; <b> -->\r\nthree()", "|x"}));
    EXPECT_EQ(Outline(), R"("ab" pre"pq")");

    Root.SetViewer(nullptr);
    Build(page);
    EXPECT_EQ(Outline(), R"("ab" pre"pq")");

    Root.SetViewer(&viewer);
    viewer.Raise = true;
    EXPECT_THROW(Build(page), EOutOfResources);
    // The viewer is a local and Root belongs to the fixture, so it is detached before it goes out
    // of scope.
    Root.SetViewer(nullptr);
    // The failure passes through Build, and the text read before the script stays in the document.
    EXPECT_EQ(Outline(), R"("a")");
}

}   // namespace
