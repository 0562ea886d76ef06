// Pages beyond one byte: where a page's character set comes from, UTF-16
// and named sets read as UTF-8, the entities and references of UTF-8 text,
// and what the builder and layout make of such pages.
#include "BuildTestSupport.h"

#include "parser/VeskCharset.h"

#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using TKind = TPageCharset::TKind;

TEST(PageCharset, ByteOrderMarkThenMetaWithinTheFirst1024Bytes)
{
    struct Case {
        std::string Head;
        TKind Kind;
        const char* Name;
    };
    std::string late = "<HTML>" + std::string(1100, ' ') + "<META CHARSET=koi8-r>";
    const Case cases[] = {
        {"\xEF\xBB\xBF<P>x", TKind::Utf8, ""},
        {"\xFF\xFE<\0P\0", TKind::Utf16LE, ""},
        {"\xFE\xFF\0<\0P", TKind::Utf16BE, ""},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">", TKind::Utf8, ""},
        {"<HEAD><META CHARSET='windows-1251'>", TKind::Named, "windows-1251"},
        {"<META NAME=x CONTENT=y><META HTTP-EQUIV=Content-Type CONTENT='text/html;charset = KOI8-R'>", TKind::Named,
         "koi8-r"},
        {"<META CHARSET=utf-16>", TKind::Utf8, ""},   // the bytes that said so were not UTF-16
        {"<META CHARSET=x-no-such-set><P>", TKind::Undeclared, ""},
        {"<!-- <META CHARSET=koi8-r> --><P>", TKind::Undeclared, ""},
        {"<METAL CHARSET=koi8-r>", TKind::Undeclared, ""},
        {late, TKind::Undeclared, ""},
        {"\xEF\xBB\xBF<META CHARSET=koi8-r>", TKind::Utf8, ""},   // the mark wins
        {"<P>no declaration", TKind::Undeclared, ""},
        {"<META CHARSET=", TKind::Undeclared, ""},
    };
    for (const Case& c : cases) {
        TPageCharset charset = SniffPageCharset(c.Head);
        EXPECT_EQ(charset.Kind, c.Kind) << c.Head;
        EXPECT_EQ(charset.Name, c.Name) << c.Head;
    }
}

TEST(PageCharset, Utf16KeepsEveryCharacterAndMarksBrokenPairs)
{
    struct Case {
        std::string Bytes;   // little-endian
        const char* Utf8;
    };
    const Case cases[] = {
        {std::string("A\0\xE9\0\xE5\x65", 6), "A\xC3\xA9\xE6\x97\xA5"},
        {std::string("\x3C\xD8\xB5\xDF", 4), "\xF0\x9F\x8E\xB5"},   // a pair
        {std::string("\x3C\xD8"
                     "A\0",
                     4),
         "\xEF\xBF\xBD"
         "A"},   // a lone high half
        {std::string("\xB5\xDF"
                     "A\0",
                     4),
         "\xEF\xBF\xBD"
         "A"},                                       // a lone low half
        {std::string("A\0B", 3), "A\xEF\xBF\xBD"},   // an odd last byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.Bytes, false), c.Utf8);
        std::string swapped = c.Bytes;
        for (std::size_t i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        if (swapped.size() % 2 == 0) {
            EXPECT_EQ(Utf16ToUtf8(swapped, true), c.Utf8);
        }
    }
}

// The text the scanner gives for a source read as UTF-8.
std::string Utf8Tokens(std::string_view source)
{
    THtmlScanner scanner;
    scanner.Utf8 = true;
    scanner.OpenMemory(source);
    scanner.Advance();
    std::string text;
    for (scanner.NextSymbol(); scanner.CurSymbol() != InputEnd; scanner.NextSymbol())
        text += scanner.TokenText();
    return text;
}

TEST(PageCharset, EntitiesAndReferencesOfUtf8TextReachEveryCharacter)
{
    struct Case {
        const char* Source;
        const char* Text;
    };
    const Case cases[] = {
        {"&mdash;&ldquo;&hellip;", "\xE2\x80\x94\xE2\x80\x9C\xE2\x80\xA6"},
        {"&eacute;&nbsp;&amp;", "\xC3\xA9\xC2\xA0&"},
        {"&thetasym;&alefsym;&Omega;&euro;", "\xCF\x91\xE2\x84\xB5\xCE\xA9\xE2\x82\xAC"},
        {"&#8212;&#xE9;&#X6F6E;&#233", "\xE2\x80\x94\xC3\xA9\xE6\xBD\xAE\xC3\xA9"},
        {"&#128512;", "\xF0\x9F\x98\x80"},
        {"&#0;&#xD800;&#x110000;&#99999999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"&#150;&#9;&#65;", "\xE2\x80\x93 A"},   // 128 to 159 as the Western code page
        {"&#7;&#x;&#;", "&#7;&#x;&#;"},          // as written
        {"&AMP;&nosuch;&toolongname;", "&AMP;&nosuch;&toolongname;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8Tokens(c.Source), c.Text) << c.Source;
}

class Utf8Pages : public BuildFixture {
protected:
    // The texts of the document's text sections, each line of each in brackets.
    std::string LineTexts()
    {
        std::string out;
        for (const TSectionBase& base : Root)
            if (auto* section = dynamic_cast<const TSection*>(&base))
                for (const LineRec& line : section->Lines)
                    out += "[" + std::string(section->Text().substr(std::size_t(line.Start), std::size_t(line.Count))) +
                           "]";
        return out;
    }
    const TSection& FirstText()
    {
        for (const TSectionBase& base : Root)
            if (auto* section = dynamic_cast<const TSection*>(&base); section && section->CharCount > 0)
                return *section;
        throw std::runtime_error("no text");
    }
};

TEST_F(Utf8Pages, DeclaredSetsAreReadAsUtf8AndTheRestAsSingleByteText)
{
    struct Case {
        std::string Page;
        bool Utf8;
        const char* Text;
    };
    const Case cases[] = {
        {"<META CHARSET=utf-8><P>caf\xC3\xA9", true, "caf\xC3\xA9"},
        {"<META CHARSET=windows-1251><P>\xC6\xE8", true, "\xD0\x96\xD0\xB8"},
        {"<META CHARSET=koi8-r><P>\xF6", true, "\xD0\x96"},
        {std::string("\xFF\xFE<\0P\0>\0\xE5\x65", 10), true, "\xE6\x97\xA5"},
        {"<META CHARSET=windows-1252><P>caf\xE9", false, "caf\xE9"},   // the viewer's code page anyway
        {"<META CHARSET=nonsense><P>caf\xE9", false, "caf\xE9"},
        {"<P>caf\xE9 &mdash;", false, "caf\xE9 &mdash;"},   // the Latin-1 table of single-byte text
    };
    for (const Case& c : cases) {
        Build(c.Page);
        EXPECT_EQ(Root.Utf8Text(), c.Utf8) << c.Page;
        EXPECT_EQ(FirstText().Text(), c.Text) << c.Page;
    }
    // An application that reads pages as UTF-8 gets UTF-8 for pages that declare nothing.
    Root.SetCharSet(UTF8_CHARSET);
    Build("<P>caf\xC3\xA9 \xC0 &mdash;");
    EXPECT_TRUE(Root.Utf8Text());
    EXPECT_EQ(FirstText().Text(), "caf\xC3\xA9 \xEF\xBF\xBD \xE2\x80\x94");
}

TEST_F(Utf8Pages, Utf16CopiesOfAPageBuildAndLayOutAsItsUtf8Text)
{
    std::ifstream in(VELMORA_FIXTURES "/builder/unicode.htm", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The fixture's own damaged bytes are made valid first: UTF-16 holds no such thing.
    std::string utf8 = ValidUtf8(bytes.str());
    Build(utf8);
    Layout(600);
    std::string expected = DumpDocument(Root, Anchors);
    for (bool bigEndian : {false, true}) {
        std::string utf16 = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
        for (const unsigned char* end = p + utf8.size(); p != end;) {
            int length = 1;
            char32_t cp = DecodeUtf8(p, end, length);
            p += length;
            auto unit = [&](char32_t u) {
                char hi = char(u >> 8), lo = char(u & 0xFF);
                utf16 += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
            };
            if (cp >= 0x10000) {
                unit(0xD800 + ((cp - 0x10000) >> 10));
                unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                unit(cp);
            }
        }
        Build(utf16);
        Layout(600);
        EXPECT_EQ(DumpDocument(Root, Anchors), expected) << (bigEndian ? "big-endian" : "little-endian");
    }
}

TEST_F(Utf8Pages, LinesBreakBetweenIdeographsAndNeverInsideACharacter)
{
    std::string ideographs;
    for (int i = 0; i < 60; ++i)
        ideographs += i % 2 ? "\xE6\xBD\xAE" : "\xE6\x97\xA5";
    Build("<META CHARSET=utf-8><P>caf\xC3\xA9 " + ideographs + " \xC3\xA9t\xC3\xA9");
    Layout(200);
    std::string lines = LineTexts();
    EXPECT_GT(std::count(lines.begin(), lines.end(), '['), 3) << lines;
    const TSection& text = FirstText();
    for (const LineRec& line : text.Lines) {
        // Every line starts on a character and the ideographs fill the lines they are on.
        EXPECT_FALSE(IsUtf8Continuation(static_cast<unsigned char>(text.Text()[std::size_t(line.Start)]))) << lines;
    }
    EXPECT_TRUE(IsValidUtf8(lines));
    // A word of Latin letters is never split.
    EXPECT_NE(lines.find(" \xC3\xA9t\xC3\xA9]"), std::string::npos) << lines;
}

TEST_F(Utf8Pages, HitTestsFindAndCopyKeepWholeCharacters)
{
    Build("<META CHARSET=utf-8><P>\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xC3\x89T\xC3\x89");
    Layout(600);
    TBitmap bitmap(700, 100);
    const TSection& text = FirstText();
    // Every point across the line gives the index of a character's start.
    for (int x = DefaultMarginWidth; x < DefaultMarginWidth + 200; ++x) {
        int charX = 0, lineTop = 0, lineHeight = 0;
        TCell* cell = nullptr;
        bool inText = false;
        int index = Root.FindCellCharIndex(bitmap.Canvas(), x, text.TopY + 5, charX, lineTop, lineHeight, cell, inText);
        ASSERT_GE(index, text.FirstIndex);
        int pos = index - text.FirstIndex;
        if (pos < text.CharCount) {
            EXPECT_FALSE(IsUtf8Continuation(static_cast<unsigned char>(text.Text()[std::size_t(pos)]))) << x;
        }
    }
    // Without regard to case beyond ASCII too.
    EXPECT_EQ(Root.FindCellText(0, "\xC3\x89T\xC3\x89", false), text.FirstIndex);
    EXPECT_EQ(Root.FindCellText(1, "\xC3\xA9t\xC3\xA9", false), text.FirstIndex + 13);
    EXPECT_EQ(Root.FindCellText(0, "\xE6\x9C\xAC", true), text.FirstIndex + 9);
    Root.SelStart = text.FirstIndex + 6;
    Root.SelEnd = text.FirstIndex + 12;
    Root.CopyBuffer.Clear();
    Root.CopyCellSelection();
    EXPECT_EQ(Root.CopyBuffer.Text(), "\xE6\x97\xA5\xE6\x9C\xAC");
}

// A paragraph keeps its first TextLimit bytes, as single-byte text keeps
// that many characters; the cut falls between characters however the
// scanner's spans fell.
TEST_F(Utf8Pages, ATenMegabyteLineOfOneIdeographKeepsWholeCharacters)
{
    std::string page = "<META CHARSET=utf-8><P>";
    for (int i = 0; i < 10 << 20; i += 3)
        page += "\xE6\x97\xA5";
    Build(page);
    Layout(600);
    const TSection& text = FirstText();
    EXPECT_GT(text.CharCount, TSection::TextLimit);
    EXPECT_EQ(text.CharCount % 3, 0);
    EXPECT_TRUE(IsValidUtf8(text.Text()));
    ASSERT_GT(text.Lines.size(), 100u);
    for (const LineRec& line : text.Lines)
        EXPECT_EQ(line.Start % 3, 0);
}

}   // namespace
