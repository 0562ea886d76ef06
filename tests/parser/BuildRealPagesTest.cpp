// Constructs of real pages that keep their text and their shape: stray end
// tags of the document, a literal ">", the line ends and tabs of
// preformatted text, lists inside DIV and CENTER, face lists and items that
// begin with a nested list.
#include "BuildTestSupport.h"

#include "document/FormObjects.h"

#include "platform/Font.h"

#include <string>
#include <vector>

namespace {

struct TOutlineCase {
    const char* source;
    const char* outline;
};

constexpr TOutlineCase RealPageCases[] = {
    // The top-level flow reads on past </BODY> and </HTML>; nested flows end there.
    {"<BODY><P>one</BODY><P>after", R"("" P "one" P "after")"},
    {"a</BODY></HTML><P>b</BODY>", R"("a" P "b")"},
    {"<CENTER>a</BODY>b</CENTER>c", R"("" "a"/c "bc")"},
    // A lone ">" is text in flows, lists, cells, titles and PRE.
    {"x > y", R"("x > y")"},
    {"&lt;www-lib@w3.org>", R"("<www-lib@w3.org>")"},
    {"<UL><LI>a>b</UL>", R"("" li"a>b"@1)"},
    {"<TABLE><TD>1 > 0</TABLE>", R"("" table[({"1 > 0"})])"},
    {"<TABLE>><TD>x</TABLE>", R"("" ">" table[({"x"})])"},
    {"<PRE>a > b</PRE>", R"("" pre"a > b")"},
    {"a\x01\x1f"
     "b",
     R"("ab")"},
    // PRE drops the line end right after its tag and the one right before its end.
    {"<PRE>\nline\n</PRE>", R"("" pre"line")"},
    {"<PRE>\n\nx\n\n</PRE>", R"("" pre" " pre"x" pre" ")"},
    {"<PRE>a\nb</PRE>", R"("" pre"a" pre"b")"},
    {"<TABLE><TD><PRE>\ncell\n</TD></TABLE>", R"("" table[({pre"cell"})])"},
    {"<PRE>a\n<B>b</B>\n</PRE>", R"("" pre"a" pre"b")"},
    {"<PRE>end of input\n", R"("" pre"end of input" pre" ")"},
    // A tab in PRE goes to the next multiple of 8 from the line's start.
    {"<PRE>a\tb\nabcdefgh\tc\n\td</PRE>", R"("" pre"a       b" pre"abcdefgh        c" pre"        d")"},
    {"<PRE>&amp;\t<B>x</B>\ty</PRE>", R"("" pre"&       x       y")"},
    {"a\tb", R"("a b")"},
    // A list in a DIV or CENTER block opens inside the level around the block.
    {"<BLOCKQUOTE><DIV ALIGN=center>x</DIV><UL><LI>item</UL></BLOCKQUOTE>", R"("" "x"/c@1 ""@1 li"item"@2)"},
    {"<UL><LI>a<DIV>d</DIV><UL><LI>n</UL></UL>", R"("" li"a"@1 "d"@1 ""@1 li"n"@2)"},
    {"<UL><LI>a<CENTER><OL><LI>n</OL></CENTER></UL>", R"("" li"a"@1 ""/c@1 ol11"n"@2 ""@1)"},
    {"<DIV><UL><LI>top</UL></DIV>", R"("" "" li"top"@1 "")"},
    // An item that begins with a nested list keeps its marker line.
    {"<OL><LI>a<LI><UL><LI>n</UL><LI>c</OL>", R"("" ol11"a"@1 ol21" "@1 li"n"@2 ol31"c"@1)"},
    {"<UL><LI><BLOCKQUOTE>q</BLOCKQUOTE></UL>", R"("" li" "@1 "q"@2)"},
    {"<UL PLAIN><LI><UL><LI>n</UL></UL>", R"("" li-""@1 li"n"@2)"},
    {"<DL><DD><UL><LI>n</UL></DL>", R"("" dd""@1 li"n"@2)"},
};

TEST_F(BuildFixture, RealPagesKeepTextAndShape)
{
    for (const TOutlineCase& c : RealPageCases) {
        Build(c.source);
        EXPECT_EQ(Outline(), c.outline) << c.source;
    }
}

TEST_F(BuildFixture, TitleKeepsALoneGreaterThan)
{
    Build("<TITLE>a > b</TITLE>text");
    EXPECT_EQ(ParsedTitle(), "a > b");
    EXPECT_EQ(Outline(), R"("text")");
}

// The whole list reaches the font, each name trimmed; the platform's face
// mapping takes the first it has.
TEST_F(BuildFixture, FontFaceListsKeepEveryName)
{
    struct {
        const char* source;
        const char* face;
    } cases[] = {
        {"<FONT FACE=\"Geneva, Arial\">x</FONT>", "Geneva, Arial"},
        {"<FONT FACE=' Verdana ,, Helvetica , sans-serif '>x</FONT>", "Verdana, Helvetica, sans-serif"},
        {"<FONT FACE=', ,'>x</FONT>", "Times New Roman"},
        {"<PRE><FONT FACE='NoSuch, Courier'>x</FONT></PRE>", "NoSuch, Courier"},
    };
    for (const auto& c : cases) {
        Build(c.source);
        const TSection* section = SectionWith("x");
        ASSERT_NE(section, nullptr) << c.source;
        EXPECT_EQ(section->Fonts[0].Font().Name(), c.face) << c.source;
    }
    EXPECT_EQ(MapFontFace("Geneva, Courier New, Arial"), "Liberation Mono");
}

// A TEXTAREA's content starts after the line end that follows its tag.
TEST_F(BuildFixture, TextAreaDropsTheLineEndAfterItsTag)
{
    struct {
        const char* source;
        std::vector<std::string> lines;
    } cases[] = {
        {"<TEXTAREA>\none\ntwo\n</TEXTAREA>", {"one", "two"}},
        {"<TEXTAREA>\n\nafter a blank</TEXTAREA>", {"", "after a blank"}},
        {"<TEXTAREA>same line\nnext</TEXTAREA>", {"same line", "next"}},
    };
    for (const auto& c : cases) {
        Build(c.source);
        ASSERT_EQ(Root.FormControls.size(), 1u) << c.source;
        auto* area = dynamic_cast<TTextAreaFormControlObj*>(Root.FormControls[0]);
        ASSERT_NE(area, nullptr) << c.source;
        EXPECT_EQ(area->InitialLines, c.lines) << c.source;
    }
}

}   // namespace
