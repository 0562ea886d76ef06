// Hostile sources: every reader ends at the end mark, and what the scanner
// keeps stays within its limits.
#include "ScanHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

constexpr std::size_t TenMegabytes = 10 << 20;

// Whole units are appended until at least bytes characters are there, so the result can run over
// by up to one unit less a byte, for which the reserve leaves room. A five-byte unit asked for 1
// << 20 bytes is repeated 209716 times and gives 1048580. The unit must not be empty, or the loop
// would never end.
std::string Repeated(std::string_view unit, std::size_t bytes)
{
    std::string out;
    out.reserve(bytes + unit.size());
    while (out.size() < bytes)
        out += unit;
    return out;
}

struct TScanSummary {
    int Symbols = 0;
    std::size_t LongestToken = 0;
    int MostAttributes = 0;
    bool ParseError = false;
};

// Runs a reader to the end; a source that makes more symbols than it has
// bytes (plus one) would mean a reader that consumes nothing.
TScanSummary Summarise(std::string_view source, TReader reader)
{
    TScanSummary summary;
    THtmlScanner scanner;
    scanner.OpenMemory(source);
    scanner.ScriptMode = reader == TReader::Script;
    try {
        scanner.Advance();
        for (;;) {
            ReadNext(scanner, reader);
            if (scanner.CurSymbol() == InputEnd) break;
            ++summary.Symbols;
            if (std::size_t(summary.Symbols) > source.size() + 1) {
                ADD_FAILURE() << "no progress";
                break;
            }
            summary.LongestToken = std::max(summary.LongestToken, scanner.TokenText().size());
            summary.MostAttributes = std::max(summary.MostAttributes, scanner.TagAttrs().Count());
        }
    } catch (const EParseError&) {
        // An open comment at the end is an allowed outcome here, and the caller decides whether it
        // was expected. Other exceptions pass through and fail the test.
        summary.ParseError = true;
    }
    return summary;
}

}   // namespace

TEST(ScannerLimits, HostileSourcesEndWithinTheLimits)
{
    struct LimitCase {
        const char* name;
        // Called once per case inside the loop, so that only one of the large sources is in memory
        // at a time.
        std::function<std::string()> source;
        bool parseError;
    };
    // Comments do not nest: the first of the 100000 openers swallows the others, so a single "-->"
    // closes them all, and without it the normal reader raises.
    const LimitCase cases[] = {
        {"10 MB tag without >", [] { return "<p align=" + std::string(TenMegabytes, 'a'); }, false},
        {"10 MB tag word", [] { return "<" + std::string(TenMegabytes, 'a'); }, false},
        {"10 MB of <", [] { return std::string(TenMegabytes, '<'); }, false},
        {"10 MB unterminated quote", [] { return "<img alt=\"" + std::string(TenMegabytes, 'q'); }, false},
        {"10 MB of attributes", [] { return "<p " + Repeated("a ", TenMegabytes); }, false},
        {"100000 nested comments", [] { return Repeated("<!--", 400000); }, true},
        {"100000 nested comments closed", [] { return Repeated("<!--", 400000) + "-->x"; }, false},
        {"10 MB of &#", [] { return Repeated("&#", TenMegabytes); }, false},
        {"10 MB of digits after &#", [] { return "&#" + std::string(TenMegabytes, '9'); }, false},
        {"10 MB entity name", [] { return "&" + std::string(TenMegabytes, 'z'); }, false},
        {"zero bytes", [] { return std::string(1 << 20, '\0'); }, false},
        {"line ends", [] { return Repeated("\r\n\n\r\r", 1 << 20); }, false},
        {"10 MB textarea tag", [] { return "<" + std::string(TenMegabytes, 't'); }, false},
    };
    for (const LimitCase& c : cases) {
        std::string source = c.source();
        for (TReader reader : {TReader::Normal, TReader::TextArea, TReader::Script}) {
            TScanSummary summary = Summarise(source, reader);
            SCOPED_TRACE(c.name + std::string(" reader ") + std::to_string(int(reader)));
            EXPECT_LE(summary.LongestToken, THtmlScanner::MaxTokenText);
            EXPECT_LE(summary.MostAttributes, THtmlScanner::MaxTagAttributes);
            // The table states the error for the normal reader alone; the other two are held only
            // to the limits and to ending.
            if (reader == TReader::Normal) {
                EXPECT_EQ(summary.ParseError, c.parseError);
            }
        }
    }
}

TEST(ScannerLimits, RandomBytesNeverTrapAReader)
{
    // A fixed seed gives the same 300 sources on each run, so a failure can be repeated.
    std::mt19937 random(20261220);
    // The literal is split because the hex escape would otherwise take the following a as another
    // digit.
    const std::string alphabet = "<>!-&#;=\"' \r\n\t\x1A"
                                 "aZ09/%";
    for (int round = 0; round < 300; ++round) {
        std::string source(std::size_t(random() % 400), ' ');
        // About a third of the bytes are drawn from all 256 values, zero included, the rest from
        // the alphabet above.
        for (char& c : source)
            c = random() % 3 == 0 ? char(random() % 256) : alphabet[random() % alphabet.size()];
        for (TReader reader : {TReader::Normal, TReader::TextArea, TReader::Script}) {
            TScanSummary summary = Summarise(source, reader);
            EXPECT_LE(summary.LongestToken, THtmlScanner::MaxTokenText);
        }
    }
}
