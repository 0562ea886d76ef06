#include "ScanHelpers.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

namespace {

// Scans with a handler that records every call and answers with the text given.
struct TIncludeRecorder {
    std::vector<std::string> Calls;   // command, then the parameter lines
    std::string Reply;

    TIncludeHandler Handler()
    {
        return [this](const std::string& command, std::unique_ptr<TStringList> params, std::string& buffer) {
            std::string call = command;
            for (int i = 0; i < params->Count(); ++i)
                call += " " + (*params)[i];
            Calls.push_back(call);
            buffer = Reply;
        };
    }
};

std::string ScanWithInclude(std::string_view source, TIncludeRecorder& recorder)
{
    THtmlScanner scanner;
    scanner.OpenMemory(source);
    scanner.SetIncludeHandler(recorder.Handler());
    return ScanAll(scanner);
}

// Points the disc root at the scanner fixtures while a test runs.
class DiscRootAtFixtures {
public:
    DiscRootAtFixtures() : Saved(DiscRoot()) { SetDiscRoot(VELMORA_FIXTURES "/scanner"); }
    ~DiscRootAtFixtures() { SetDiscRoot(Saved); }
private:
    std::string Saved;
};

}   // namespace

TEST(ScannerInclude, CommandsReachTheHandlerWithTheirParameters)
{
    struct IncludeCase {
        const char* source;
        const char* reply;
        const char* call;   // what the handler received, "" for no call
        const char* symbols;
    };
    const IncludeCase cases[] = {
        {"a<!--#include file='x' -->b", "", "include FILE=\"x\"", "TextToken 'ab'"},
        {"a<!--#Echo var=\"x y\" N=3 flag -->b", "", "Echo VAR=\"x y\" N=\"3\" FLAG=\"\"", "TextToken 'ab'"},
        {"a<!--#inc file='&lt;x&gt;'-->b", "", "inc FILE=\"<x>\"", "TextToken 'ab'"},
        {"a<!--#inc-->b", "<b>in</b>", "inc", "TextToken 'a' | TagB | TextToken 'in' | EndB | TextToken 'b'"},
        {"a<!--#inc-->b", "12", "inc", "TextToken 'a12b'"},   // the buffer runs on into the source
        {"<!--#inc-->b", "<p align=", "inc", "TagP AttrAlign=0'b'"},
        {"a<!-- #inc -->b", "x", "", "TextToken 'ab'"},                  // "#" must follow the dashes
        {"a<!--#inc-->b", "<!--#inner-->c", "inc", "TextToken 'acb'"},   // no nesting
        // A command met in the middle of a tag word or a quoted value.
        {"<ta<!--#i v='x'-->ble>", "", "i V=\"x\"", "TagTable"},
        {"<img alt='a<!--#i v=\"x\"-->b'>", "", "i V=\"x\"", "TagImg AttrAlt=0'ab'"},
        {"<img alt='a<!--#i-->b'>", "&amp;", "i", "TagImg AttrAlt=0'a&b'"},
    };
    for (const IncludeCase& c : cases) {
        TIncludeRecorder recorder;
        recorder.Reply = c.reply;
        EXPECT_EQ(ScanWithInclude(c.source, recorder), c.symbols) << c.source;
        std::vector<std::string> calls;
        if (*c.call) calls.push_back(c.call);
        EXPECT_EQ(recorder.Calls, calls) << c.source;
    }
}

TEST(ScannerInclude, WithoutAHandlerCommandsAreComments)
{
    EXPECT_EQ(Scan("a<!--#include file='x' -->b"), "TextToken 'ab'");
}

TEST(ScannerInclude, AnOpenCommandAtTheEndRaises)
{
    TIncludeRecorder recorder;
    EXPECT_THROW(ScanWithInclude("a<!--#include file='x'", recorder), EParseError);
    EXPECT_TRUE(recorder.Calls.empty());
}

TEST(ScannerInclude, ALessThanInsideACommandIsText)
{
    TIncludeRecorder recorder;
    recorder.Reply = "R";
    EXPECT_EQ(ScanWithInclude("<!--#a x='<!--#b y=1-->' -->z", recorder), "TextToken 'Rz'");
    EXPECT_EQ(recorder.Calls, std::vector<std::string>{"a X=\"<!--#b y=1-->\""});
}

TEST(ScannerFile, ReadsThroughBuffersOfAnySize)
{
    DiscRootAtFixtures root;
    const std::string expected =
        "TagHtml | TextToken ' ' | TagP AttrAlign=0'center' | TextToken 'abcd next line' | TextToken '&' | "
        "TextToken 'more' | EndP | TextToken ' ' | TagImg AttrSrc=0'a b.gif' AttrAlt=0'x' | TextToken ' '";
    // With 7 bytes the first boundary splits the CR LF after <html> and the
    // second one falls inside the <p> tag.
    for (std::size_t size :
         {std::size_t(7), std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(29), std::size_t(2000)}) {
        THtmlScanner scanner;
        scanner.OpenFile("\\CRLF.HTM", size);
        EXPECT_EQ(ScanAll(scanner), expected) << size;
    }
    std::vector<std::uint8_t> bytes = ReadFileBytes("\\crlf.htm");
    EXPECT_EQ(Scan(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())), expected);
}

TEST(ScannerFile, EndMarkInsideAFileEndsIt)
{
    DiscRootAtFixtures root;
    THtmlScanner scanner;
    scanner.OpenFile("endmark.htm", 4);
    EXPECT_EQ(ScanAll(scanner), "TagB | TextToken 'before'");
}

TEST(ScannerFile, MissingFileRaises)
{
    DiscRootAtFixtures root;
    THtmlScanner scanner;
    EXPECT_THROW(scanner.OpenFile("\\no such page.htm"), EFOpenError);
}
