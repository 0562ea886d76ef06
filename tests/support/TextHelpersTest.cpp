/*
 * Checks the text helpers for trimming, percent decoding, DOS paths, decimal numbers and byte
 * escaping, along with the writing of lines to a copy buffer. Most tests run a table of inputs and
 * exact results through one function, and a failed row names its input or style. The rows
 * concentrate on where a function stops, falls back or leaves its input alone.
 */
#include "support/CopyBuffer.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(TextHelpers, TrimText)
{
    // Control bytes such as \x01 are trimmed like blanks. The \xA0 row needs bytes compared as
    // unsigned: as a signed char it is negative and would fall below the blank.
    const TextCase cases[] = {
        {" a b ", "a b"},           {"   ", ""}, {"", ""}, {"\t\r\n x\x01", "x"},
        {"\xA0x\xA0", "\xA0x\xA0"},   // bytes above 127 are not blanks
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimText(c.input), c.expected) << c.input;
}

TEST(TextHelpers, DecodePercent)
{
    // Decoding goes on from the character just produced: "a%2541" becomes "a%41" and then "aA",
    // and "a%252541" takes one round more. In "x%25" the new "%" has nothing after it and stays.
    const TextCase cases[] = {
        {"pic%20one.gif", "pic one.gif"},
        {"%41bc", "%41bc"},   // a "%" in the first place stops at once
        {"a%2541", "aA"},     // a decoded "%" is decoded again
        {"a%252541", "aA"},
        {"a%4", "a%4"},   // fewer than two characters follow
        {"a%", "a%"},
        {"a%zz%41", "a%zz%41"},   // an invalid sequence stops the decoding
        {"a%41%4g%41", "aA%4g%41"},
        {"a%41b%42c", "aAbBc"},
        {"a%2", "a%2"},
        {"no percent", "no percent"},
        {"x%25", "x%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodePercent(c.input), c.expected) << c.input;
}

TEST(TextHelpers, DecodePercentIsLinearOnLongTexts)
{
    // The leading "a" is needed, as a "%" in the first place would stop the decoding at once.
    std::string text = "a";
    for (int i = 0; i < 200000; ++i)
        text += "%41";
    EXPECT_EQ(DecodePercent(text), "a" + std::string(200000, 'A'));
}

TEST(TextHelpers, UrlToDosPathAndExpandServerPath)
{
    struct Case {
        const char* url;
        const char* root;
        const char* expected;
    };
    // An empty root selects UrlToDosPath, any other ExpandServerPath. The first lowers the case
    // only of names with a slash in them, so "My%20Page.HTM" keeps its capitals. The second puts
    // the root before names that start with a slash or backslash, and otherwise just turns the
    // slashes.
    const Case cases[] = {
        {"file:///C|/Disc/Page.HTM", "", "c:\\disc\\page.htm"},
        {"file://C|/a/B.htm", "", "c:\\a\\b.htm"},
        {"Page.HTM", "", "Page.HTM"},
        {"My%20Page.HTM", "", "My Page.HTM"},
        {"Pics/My%20A.GIF", "", "pics\\my a.gif"},
        {"/pics/a.gif", "D:\\root", "D:\\root\\pics\\a.gif"},
        {"pics/a.gif", "D:\\root", "pics\\a.gif"},
        {"\\Data\\a.bmp", "D:", "D:\\Data\\a.bmp"},
        {"", "D:\\root", ""},
    };
    for (const auto& c : cases) {
        std::string root = c.root;
        if (root.empty())
            EXPECT_EQ(UrlToDosPath(c.url), c.expected) << c.url;
        else
            EXPECT_EQ(ExpandServerPath(c.url, root), c.expected) << c.url;
    }
}

TEST(TextHelpers, SmallRoutines)
{
    EXPECT_EQ(IntMin(3, -2), -2);
    EXPECT_EQ(IntMax(3, -2), 3);
    std::string text = "a/b/c";
    ReplaceChar(text, '/', '\\');
    EXPECT_EQ(text, "a\\b\\c");

    TCopyBuffer buffer;
    WriteCopyLine(buffer, "abcdef", 3);
    WriteCopyLine(buffer, "", 0);
    WriteCopyLine(buffer, "xy", 10);   // never more than the text holds
    // A negative count writes a bare line end, as 0 does, so the four calls give four line ends.
    WriteCopyLine(buffer, "xy", -1);
    EXPECT_EQ(buffer.Text(), "abc\r\n\r\nxy\r\n\r\n");
}

TEST(TextHelpers, DecimalValue)
{
    struct Case {
        const char* text;
        int expected;
    };
    // The -1 passed in is the fallback, and no row has it as a number read. Blanks are accepted
    // before the number but not after it, and 2147483648, one past the largest int, falls back and
    // does not wrap.
    const Case cases[] = {
        {"12", 12},
        {" 12", 12},
        {"-7", -7},
        {"+7", 7},
        {"12 ", -1},
        {"100px", -1},
        {"", -1},
        {"-", -1},
        {"+-1", -1},
        {"$10", -1},
        {"2147483647", 2147483647},
        {"2147483648", -1},
        {"1e3", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalValue(c.text, -1), c.expected) << c.text;
}

// One text with every kind of byte, in each style: what is named, what is
// kept and what becomes \xHH differs; every style keeps the result on one line.
TEST(TextHelpers, EscapeBytes)
{
    using namespace std::string_literals;
    // The s suffix keeps the whole literal; built from a plain char pointer, the string would end
    // at the \0 and lose the z.
    const std::string text = "a \"q\"\\\r\n\t\x01\x7F\xE9\0z"s;
    struct Case {
        TEscape style;
        const char* expected;
    };
    // Quoted puts a backslash before quotes and backslashes. Hex leaves quotes alone and writes a
    // backslash as \x5C, so a backslash in its result always starts an escape. ControlsOnly keeps
    // backslashes and \xE9 as they are, so there a backslash may also be plain text.
    const Case cases[] = {
        {TEscape::Quoted, R"(a \"q\"\\\r\n\t\x01\x7F\xE9\x00z)"},
        {TEscape::Hex, R"(a "q"\x5C\r\x0A\x09\x01\x7F\xE9\x00z)"},
        {TEscape::ControlsOnly, "a \"q\"\\\\x0D\\x0A\\x09\\x01\\x7F\xE9\\x00z"},
    };
    for (const auto& c : cases) {
        std::string escaped = EscapeBytes(text, c.style);
        EXPECT_EQ(escaped, c.expected) << static_cast<int>(c.style);
        // The zero byte is appended to a std::string so that it belongs to the set searched for.
        EXPECT_EQ(escaped.find_first_of("\r\n"s + '\0'), std::string::npos) << static_cast<int>(c.style);
    }
    EXPECT_EQ(EscapeBytes("", TEscape::Quoted), "");
}
