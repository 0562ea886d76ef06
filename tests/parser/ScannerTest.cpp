/*
 * Pins down which symbols the scanner makes of small HTML sources. Most tests hand Check a table
 * of sources and expected renderings, and it scans each source from memory and again through a
 * file. Where the rendering cannot show the point, such as an exception's message, leftover
 * attributes or the GapPlaced flag, a test drives THtmlScanner itself: open the source, call
 * Advance once to load the first character, then read symbols. Options pick the reader and the
 * whitespace and script modes, and without them the normal reader folds whitespace and drops
 * comments.
 */
#include "ScanHelpers.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// The source is a view with a length, so that a case can contain a zero byte. Neither member owns
// its text: a case made from a temporary string is valid only inside the call to Check it is
// written in.
struct ScanCase {
    std::string_view source;
    const char* expected;
};

// Each case is read from memory, where most tags are read in place, and
// through a one-byte file buffer, where every tag is read character by
// character: both must give the symbols expected.
void Check(std::initializer_list<ScanCase> cases, TScanOptions options = {})
{
    for (const ScanCase& c : cases) {
        EXPECT_EQ(Scan(c.source, options), c.expected) << EscapeBytes(c.source, TEscape::Hex);
        EXPECT_EQ(ScanThroughFile(c.source, 1, options), c.expected)
            << "through a file: " << EscapeBytes(c.source, TEscape::Hex);
    }
}

}   // namespace

// CR LF, LF CR, a lone CR and a lone LF each count as one line end and come out as CR. In
// "a\r\n\nb" the first two characters pair up and the second LF stands alone, which makes two.
TEST(Scanner, LineEndsAndTabs)
{
    TScanOptions pre;
    pre.KeepWhitespace = true;
    Check(
        {
            {"a\r\nb", "TextToken 'a\\rb'"},
            {"a\nb", "TextToken 'a\\rb'"},
            {"a\rb", "TextToken 'a\\rb'"},
            {"a\n\rb", "TextToken 'a\\rb'"},
            {"a\r\rb", "TextToken 'a\\r\\rb'"},
            {"a\n\nb", "TextToken 'a\\r\\rb'"},
            {"a\r\n\nb", "TextToken 'a\\r\\rb'"},
            {"a\tb", "TextToken 'a b'"},
            {"a\r", "TextToken 'a\\r'"},
            {"a\r<b>", "TextToken 'a\\r' | TagB"},
        },
        pre);
    // Without KeepWhitespace a whole run of blanks, tabs and line ends shrinks to one blank.
    Check({
        {"a\r\n \t\n b", "TextToken 'a b'"},
        {"a\tb", "TextToken 'a b'"},
    });
}

// A "<" opens a tag only when something like a letter follows; otherwise it is a text token of its
// own, never joined to its neighbours. The case with the zero byte passes its length, since a
// plain literal would end at that byte.
TEST(Scanner, LessThanAsTextAndLoneCharacters)
{
    Check({
        {"a < b", "TextToken 'a ' | TextToken '<' | TextToken ' b'"},
        {"a<b", "TextToken 'a' | TagB"},
        {"<<b>", "TextToken '<' | TagB"},
        {"<", "TextToken '<'"},
        {"< ", "TextToken '<' | TextToken ' '"},
        {"a>b", "TextToken 'a' | LoneChar '>' | TextToken 'b'"},
        {std::string_view("\x01\0x", 3), "LoneChar '\\x01' | LoneChar '\\x00' | TextToken 'x'"},
        {"\xE9t\xE9", "TextToken '\\xE9t\\xE9'"},
    });
}

// A comment closes at two adjacent dashes followed by ">", with blanks or line ends allowed
// between; "--" before anything else is content. "<!" without two dashes is a declaration and ends
// at the first ">". Both vanish before whitespace is folded, so "a <!-- x --> b" keeps a single
// blank.
TEST(Scanner, CommentsAndDeclarations)
{
    Check({
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">x", "TextToken 'x'"},
        {"a<!-- a -- b -->b", "TextToken 'ab'"},
        {"a<!-- x --  >b", "TextToken 'ab'"},
        {"a<!-- x --\r\n>b", "TextToken 'ab'"},
        {"a<!---->b", "TextToken 'ab'"},
        {"a<!-- x ---->b", "TextToken 'ab'"},
        {"a<!-- - -> -->b", "TextToken 'ab'"},
        {"a<!-- 1 --><!-- 2 --><!x>b", "TextToken 'ab'"},   // a row of them goes as a whole
        {"a<!-x>b", "TextToken 'ab'"},                      // a declaration, not a comment
        {"a<!>b", "TextToken 'ab'"},
        {"a <!-- x --> b", "TextToken 'a b'"},
        {"<p<!-- x -->>", "TagP"},
        {"<a href='<!-- x -->y'>", "TagA AttrHref=0'y'"},
        {"a<!--<!--<!-- x -->b", "TextToken 'ab'"},   // comments do not nest
    });
}

TEST(Scanner, OpenCommentAtTheEndRaises)
{
    // The dashes of the opener do not count towards the close: in "<!--->" only one dash is left
    // before the ">", so the comment stays open. In the last source the end mark hides the "-->"
    // behind it.
    for (std::string_view source :
         {"a<!-- x", "a<!-- x --", "a<!-- x -- y", "a<!DOCTYPE", "<!", "<!-", "<!--->", "a<!-- x \x1A -->b"}) {
        THtmlScanner scanner;
        scanner.OpenMemory(source);
        try {
            ScanAll(scanner);
            ADD_FAILURE() << "no error for " << EscapeBytes(source, TEscape::Hex);
        } catch (const EParseError& e) {
            EXPECT_STREQ(e.what(), "Open Comment at End of HTML File") << EscapeBytes(source, TEscape::Hex);
        }
    }
}

TEST(Scanner, ScriptModeKeepsComments)
{
    // The mode is tested here with the normal reader, which then treats the "<" of a comment as
    // text and its ">" as a lone character.
    TScanOptions script;
    script.ScriptMode = true;
    Check({{"a<!-- x -->b", "TextToken 'a' | TextToken '<' | TextToken '!-- x --' | LoneChar '>' | TextToken 'b'"}},
          script);
}

// A decoded entity is a token of its own, and its semicolon may be left out. Names are
// case-sensitive. Codes the scanner does not accept, such as 7, 31 and 300, stay as written. When
// an attempt fails for length, the character that broke it goes out with the text: "&#000065;"
// gives '&#000065' and then ';'.
TEST(Scanner, Entities)
{
    Check({
        {"&amp;&lt;&gt;&quot;", "TextToken '&' | TextToken '<' | TextToken '>' | TextToken '\"'"},
        {"&#65;", "TextToken 'A'"},
        {"&#65x", "TextToken 'A' | TextToken 'x'"},
        {"&AMP;", "TextToken '&AMP;'"},
        {"&nbsp;&yuml;&copy;", "TextToken '\\xA0' | TextToken '\\xFF' | TextToken '\\xA9'"},
        {"&copy x", "TextToken '\\xA9' | TextToken ' x'"},
        {"&#9;", "TextToken ' '"},
        {"&#10;", "TextToken '\\x0A'"},
        {"&#7;", "TextToken '&#7;'"},
        {"&#300;", "TextToken '&#300;'"},
        {"&#31", "TextToken '&#31'"},
        {"&#00065;", "TextToken 'A'"},                           // five digits at most
        {"&#000065;", "TextToken '&#000065' | TextToken ';'"},   // a sixth ends the attempt
        {"&#;", "TextToken '&#;'"},
        {"&#x41;", "TextToken '&#' | TextToken 'x41;'"},
        {"&frac14;", "TextToken '\\xBC'"},                       // six characters
        {"&frac14x;", "TextToken '&frac14x' | TextToken ';'"},   // a seventh ends the attempt
        {"&zzz;", "TextToken '&zzz;'"},
        {"&zzz", "TextToken '&zzz'"},
        {"& b", "TextToken '&' | TextToken ' b'"},
        {"&", "TextToken '&'"},
        {"&;", "TextToken '&' | TextToken ';'"},
    });
}

// A digit belongs to the heading even after a blank, while 7 is no level and leaves a plain TagH.
// End tags of elements such as BR and IMG are unlisted, and a tag cut off by the end of the source
// still counts.
TEST(Scanner, TagsAndHeadingDigits)
{
    Check({
        {"<H3 ALIGN=center>", "TagH h3 AttrAlign=0'center'"},
        {"</H3>", "EndH h3"},
        {"<h2>", "TagH h2"},
        {"<H7>", "TagH"},
        {"<H 4>", "TagH h4"},
        {"</BR>", "TagUnlisted"},
        {"</IMG>", "TagUnlisted"},
        {"</>", "TagUnlisted"},
        {"</ b>", "TagUnlisted"},
        {"<blink>", "TagUnlisted"},
        {"<Table><tR></TABLE>", "TagTable | TagTr | EndTable"},
        {"<selected><wrap>", "TagSelected | TagWrap"},
        {"<li type=disc>", "TagLi"},   // attributes read and dropped
        {"<B>x</B>", "TagB | TextToken 'x' | EndB"},
        {"<p", "TagP"},
        {"<p align=left", "TagP AttrAlign=0'left'"},
        {"<p x y>", "TagP AttrUnlisted=0'' AttrUnlisted=0''"},
        {"<p 'x' align=left>", "TagP"},   // attributes end at a non-letter
        {"<H1x>", "TagH h1 AttrUnlisted=0''"},
    });
}

TEST(Scanner, TagAttrsKeepTheLastAttributeTag)
{
    THtmlScanner scanner;
    // The b tag does not store its attributes, so after the second symbol the list still holds the
    // src of the img. RenderSymbol would not show this, as it prints attributes only for tags in
    // AttributeTags.
    scanner.OpenMemory("<img src=a.gif><b id=1></b>");
    scanner.Advance();
    scanner.NextSymbol();
    scanner.NextSymbol();
    EXPECT_EQ(scanner.CurSymbol(), TagB);
    ASSERT_EQ(scanner.TagAttrs().Count(), 1);
    EXPECT_EQ(scanner.TagAttrs()[0].Code, AttrSrc);
}

// Every start tag tells its first ID, whether it keeps its attributes or
// not; an end tag, and every symbol after the tag, tell none.
TEST(Scanner, TagIds)
{
    Check({
        {"<b id=x>y", "TagB #x | TextToken 'y'"},
        {"<h2 ID='Top'><i>", "TagH h2 AttrId=0'Top' #Top | TagI"},
        {"<span id=s class=c>", "TagUnlisted #s"},
        {"<p id=a id=b>", "TagP AttrId=0'a' AttrId=0'b' #a"},
        {"<td id=7b>", "TagTd AttrId=0'7B' #7B"},
        {"<b id=\"a&amp;b\">", "TagB #a&b"},
        {"</p id=x>", "EndP"},
        {"<b id=>", "TagB"},
    });
}

// The number is the value read as a signed integer with at most one "%" at its end, and 0 when
// that fails: "50%" gives 50, "5%%" gives 0. An unquoted value starting with a digit is
// upper-cased, so 100px becomes 100PX. BORDER without a value counts as 1, but as 0 with an empty
// one.
TEST(Scanner, AttributeValues)
{
    Check({
        {"<td WIDTH='50%'>", "TagTd AttrWidth=50'50%'"},
        {"<td WIDTH=50%>", "TagTd AttrWidth=50'50%'"},
        {"<td WIDTH=50 % height=2>", "TagTd AttrWidth=50'50%' AttrHeight=2'2'"},
        {"<td WIDTH=100px>", "TagTd AttrWidth=0'100PX'"},
        {"<td width=-5>", "TagTd AttrWidth=-5'-5'"},
        {"<td width=+5>", "TagTd AttrWidth=5'+5'"},
        {"<td width=\"5%%\">", "TagTd AttrWidth=0'5%%'"},
        {"<td width=\" 7 \">", "TagTd AttrWidth=7'7'"},
        {"<a HREF=3d.htm>", "TagA AttrHref=0'3D.HTM'"},
        {"<a href=Page.HTM target=_top>", "TagA AttrHref=0'Page.HTM' AttrTarget=0'_top'"},
        {"<table BORDER>", "TagTable AttrBorder=1''"},
        {"<table border=2>", "TagTable AttrBorder=2'2'"},
        {"<table border=\"\">", "TagTable AttrBorder=0''"},
        {"<td NOWRAP>", "TagTd AttrUnlisted=0''"},
        {"<meta http-equiv=refresh content=\"5\">", "TagMeta AttrHttpEquiv=0'refresh' AttrContent=5'5'"},
        {"<input value=a value=b>", "TagInput AttrValue=0'a' AttrValue=0'b'"},
        {"<img alt = \"x\" >", "TagImg AttrAlt=0'x'"},
        {"<img alt=>", "TagImg AttrAlt=0''"},
        {"<font color=#FF0000>", "TagFont AttrColor=0'#FF0000'"},
        {"<body text=black>", "TagBody AttrText=0'black'"},
        // A name longer than MaxTagWord is cut and matches no word.
        {"<td " + std::string(160, 'q') + "-z=1 width=3>", "TagTd AttrUnlisted=1'1' AttrWidth=3'3'"},
    });
}

// Blanks and tabs are trimmed at both ends, line ends inside are dropped, and entities are
// decoded. Only the quote that opened the value closes it, so the other kind and ">" are plain
// content.
TEST(Scanner, QuotedValues)
{
    Check({
        {"<IMG SRC='a b.gif' >", "TagImg AttrSrc=0'a b.gif'"},
        {"<img ALT=' x '>", "TagImg AttrAlt=0'x'"},
        {"<img alt=\"a\r\nb\">", "TagImg AttrAlt=0'ab'"},
        {"<img alt=\"it's\">", "TagImg AttrAlt=0'it's'"},
        {"<img alt='say \"hi\"'>", "TagImg AttrAlt=0'say \"hi\"'"},
        {"<img alt=\"a &amp; b &copy;\">", "TagImg AttrAlt=0'a & b \\xA9'"},
        {"<img alt=\"a > b\" src=x>", "TagImg AttrAlt=0'a > b' AttrSrc=0'x'"},
        {"<img alt=\"\t x\t\">", "TagImg AttrAlt=0'x'"},
        {"<img alt=\"open", "TagImg AttrAlt=0'open'"},
        {"<img alt='x' y>z", "TagImg AttrAlt=0'x' AttrUnlisted=0'' | TextToken 'z'"},
        // Values are read in runs; a comment inside one still drops out.
        {"<img alt=\"a<!-- c -->b\">", "TagImg AttrAlt=0'ab'"},
        {"<img alt=a<!-- c -->b src=x>", "TagImg AttrAlt=0'ab' AttrSrc=0'x'"},
        {"<td width=12<!--x-->%>", "TagTd AttrWidth=12'12%'"},
        {"<img alt=a\x01"
         "b>",
         "TagImg AttrAlt=0'a\\x01b'"},
    });
}

TEST(Scanner, TextSpans)
{
    // Text is handed out in tokens of at most 100 characters, so 250 come as 100, 100 and 50.
    std::string text250(250, 'x');
    Check({
        {text250, ("TextToken '" + std::string(100, 'x') + "' | TextToken '" + std::string(100, 'x') +
                   "' | TextToken '" + std::string(50, 'x') + "'")
                      .c_str()},
        {"one   \r\n\r\n  two", "TextToken 'one two'"},
        {"  lead", "TextToken ' lead'"},
        {"a &amp; b", "TextToken 'a ' | TextToken '&' | TextToken ' b'"},
    });
    // The 100th character is a blank: the rest of the stretch goes with it.
    std::string blankAt100 = std::string(99, 'a') + "    b";
    // The first of the four blanks fills the token as its 100th character. If the other three were
    // not skipped with it, the second token would be ' b'.
    EXPECT_EQ(Scan(blankAt100), "TextToken '" + std::string(99, 'a') + " ' | TextToken 'b'");
    TScanOptions pre;
    pre.KeepWhitespace = true;
    Check({{"a  \r\n b", "TextToken 'a  \\r b'"}}, pre);
}

TEST(Scanner, GapPlacedIsClearedByContent)
{
    struct GapCase {
        const char* source;
        bool cleared;
    };
    const GapCase cases[] = {
        {"x", true},       {"&amp;", true},   {"<br>", true},       {"<h2>", true},     {"<img>", true},
        {"<table>", true}, {"<input>", true}, {"<textarea>", true}, {"<select>", true}, {"<hr>", true},
        {"<b>", false},    {"<p>", false},    {"</h2>", false},     {">", false},       {"", false},
    };
    for (const GapCase& c : cases) {
        THtmlScanner scanner;
        scanner.OpenMemory(c.source);
        scanner.Advance();
        // Set after Advance, so that only the one NextSymbol below can clear it.
        scanner.GapPlaced = true;
        scanner.NextSymbol();
        EXPECT_EQ(!scanner.GapPlaced, c.cleared) << c.source;
    }
}

// This reader keeps runs of blanks without KeepWhitespace, reports line ends as symbols and
// decodes entities. A tag's token holds the source spelling up to its word, and the ">" follows as
// text.
TEST(Scanner, TextAreaReader)
{
    TScanOptions area;
    area.Reader = TReader::TextArea;
    Check(
        {
            {"a  b\r\nc</TextArea>",
             "TextToken 'a  b' | SourceLineEnd | TextToken 'c' | EndTextArea '</TextArea' | TextToken '>'"},
            {"x<b>y", "TextToken 'x' | TagUnlisted '<b' | TextToken '>y'"},
            {"1 &lt; 2", "TextToken '1 ' | TextToken '<' | TextToken ' 2'"},
            {"</textarea >", "EndTextArea '</textarea' | TextToken ' >'"},
            {"</textareax>", "TagUnlisted '</textareax' | TextToken '>'"},
            {"<", "TagUnlisted '<'"},
        },
        area);
    EXPECT_EQ(Scan(std::string(150, 'x'), area),
              "TextToken '" + std::string(100, 'x') + "' | TextToken '" + std::string(50, 'x') + "'");
    // The token is cut at 150 characters, "<" included; the other 151 letters are dropped rather
    // than returned as text.
    std::string longTag = "<" + std::string(300, 'y') + ">";
    EXPECT_EQ(Scan(longTag, area), "TagUnlisted '<" + std::string(149, 'y') + "' | TextToken '>'");
}

// Entities stay undecoded here. The end tag is recognised in either case, but only with ">"
// directly after the word, and unlike in a text area that ">" is part of the token.
TEST(Scanner, ScriptReader)
{
    TScanOptions script;
    script.Reader = TReader::Script;
    script.ScriptMode = true;
    Check(
        {
            {"if (a<b) x = '&amp;';\r\n</SCRIPT>", "TextToken 'if (a' | TagUnlisted '<b' | TextToken ') x = '&amp;';' "
                                                   "| SourceLineEnd | EndScript '</SCRIPT>'"},
            {"</script >", "TagUnlisted '</script' | TextToken ' >'"},
            {"<!-- hide -->", "TagUnlisted '<' | TextToken '!-- hide -->'"},
            {"</scripts>", "TagUnlisted '</script' | TextToken 's>'"},
            {"<", "TagUnlisted '<'"},
        },
        script);
}

// The end mark stops the scan even inside a tag, a quoted value or an entity, and what was read up
// to there is still delivered.
TEST(Scanner, EndMarkEndsTheSource)
{
    Check({
        {"a\x1A"
         "b<p>",
         "TextToken 'a'"},
        {"<p\x1A>b", "TagP"},
        {"<img alt='x\x1A'>b", "TagImg AttrAlt=0'x'"},
        {"&amp\x1A;b", "TextToken '&'"},
        {"a\r\x1A"
         "b",
         "TextToken 'a '"},
    });
    THtmlScanner scanner;
    scanner.OpenMemory("x");
    scanner.Advance();
    // One symbol is there for three reads: going on past the end keeps giving InputEnd, and a
    // further Advance stays on the end mark.
    for (int i = 0; i < 3; ++i)
        scanner.NextSymbol();
    EXPECT_EQ(scanner.CurSymbol(), InputEnd);
    scanner.Advance();
    EXPECT_EQ(scanner.CurChar(), THtmlScanner::EndMark);
}
