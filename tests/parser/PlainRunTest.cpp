// The scanner's run finder, which looks at sixteen bytes at a time, held
// against the same rule read one byte at a time: around the sixteen-byte
// steps, for every byte value, and on random buffers.
#include "parser/VeskScanRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A byte that reads as itself: neither a control character, the space, nor markup.
bool IsPlain(std::uint8_t c) { return c > ' ' && c != '&' && c != '<' && c != '>'; }

// The rule one byte at a time: a byte is taken when it is plain, or a space
// that is kept or that a plain byte follows before stop.
std::size_t ByteLoopEnd(const Bytes& bytes, std::size_t stop, bool keepSpaces)
{
    std::size_t i = 0;
    while (i < stop) {
        std::uint8_t c = bytes[i];
        bool plainNext = i + 1 < stop && IsPlain(bytes[i + 1]);
        if (!IsPlain(c) && !(c == ' ' && (keepSpaces || plainNext))) break;
        ++i;
    }
    return i;
}

std::size_t FinderEnd(const Bytes& bytes, std::size_t stop, bool keepSpaces)
{
    return static_cast<std::size_t>(PlainRunEnd(bytes.data(), bytes.data() + stop, keepSpaces) - bytes.data());
}

std::string Hex(const Bytes& bytes, std::size_t stop)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out = "stop " + std::to_string(stop) + ":";
    for (std::uint8_t c : bytes)
        out += std::string(" ") + digits[c >> 4] + digits[c & 15];
    return out;
}

// The end with spaces kept and with lone spaces only, from the finder and
// from the byte loop (so that the loop the random buffers are checked against
// is itself checked).
void ExpectEnds(const Bytes& bytes, std::size_t stop, std::size_t kept, std::size_t lone)
{
    EXPECT_EQ(FinderEnd(bytes, stop, true), kept) << Hex(bytes, stop);
    EXPECT_EQ(FinderEnd(bytes, stop, false), lone) << Hex(bytes, stop);
    EXPECT_EQ(ByteLoopEnd(bytes, stop, true), kept) << Hex(bytes, stop);
    EXPECT_EQ(ByteLoopEnd(bytes, stop, false), lone) << Hex(bytes, stop);
}

// Plain bytes from both ends of the range, high bytes among them.
constexpr std::uint8_t PlainBytes[] = {'!', 'a', '~', 0x7F, 0x80, 0xA0, 0xFF, '0', '=', 'Z', 0xC9};

// A run of plain bytes; with lone spaces, every third byte is a space
// (never the last, which a lone space cannot be).
Bytes RunOf(std::size_t length, bool loneSpaces)
{
    Bytes run(length);
    for (std::size_t i = 0; i < length; ++i)
        run[i] = loneSpaces && i % 3 == 1 && i + 1 < length ? ' ' : PlainBytes[i % std::size(PlainBytes)];
    return run;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Every byte that ends a run wherever it stands.
std::vector<std::uint8_t> Enders()
{
    std::vector<std::uint8_t> enders;
    for (int c = 0; c < 256; ++c)
        if (!IsPlain(std::uint8_t(c)) && c != ' ') enders.push_back(std::uint8_t(c));
    return enders;
}

TEST(PlainRun, EndsAtEveryOffsetOnEveryEnder)
{
    ASSERT_EQ(Enders().size(), 35u);   // the control characters and & < >
    for (bool loneSpaces : {false, true}) {
        for (std::size_t length = 0; length <= 40; ++length) {
            Bytes run = RunOf(length, loneSpaces);
            // The buffer ends right after the run.
            ExpectEnds(run, run.size(), length, length);
            for (std::uint8_t ender : Enders()) {
                Bytes bytes = run;
                bytes.push_back(ender);
                Bytes after = RunOf(20, false);
                bytes.insert(bytes.end(), after.begin(), after.end());
                ExpectEnds(bytes, bytes.size(), length, length);
            }
        }
    }
}

TEST(PlainRun, EveryByteValueAroundTheSteps)
{
    constexpr std::size_t Size = 48;
    for (std::size_t at : {0u, 1u, 14u, 15u, 16u, 17u, 18u, 31u, 32u, 33u, 47u}) {
        for (int c = 0; c < 256; ++c) {
            Bytes bytes = RunOf(Size, false);
            bytes[at] = std::uint8_t(c);
            bool taken = IsPlain(bytes[at]) || (c == ' ' && at + 1 < Size);
            ExpectEnds(bytes, Size, c == ' ' || taken ? Size : at, taken ? Size : at);
        }
    }
}

TEST(PlainRun, StopsAtStopWhateverFollows)
{
    // Plain bytes go on past stop; with a space just before stop, only a
    // look past stop could take it as lone.
    for (std::size_t stop = 0; stop <= 40; ++stop) {
        Bytes bytes = RunOf(64, false);
        ExpectEnds(bytes, stop, stop, stop);
        if (stop > 0) {
            bytes[stop - 1] = ' ';
            ExpectEnds(bytes, stop, stop, stop - 1);
        }
    }
}

TEST(PlainRun, SpacesAtTheSteps)
{
    const std::string x15(15, 'x'), x16(16, 'x'), x31(31, 'x');
    const struct {
        std::string text;
        std::size_t kept, lone;
    } cases[] = {
        {x15 + "  " + x15, 32, 15},              // two spaces across the first step
        {x16 + "  " + x15, 33, 16},              // two spaces after it
        {"x" + x15 + " " + x15, 32, 32},         // a lone space first in the second sixteen
        {x15 + " " + x16, 32, 32},               // a lone space last in the first sixteen
        {x15 + " <" + x15, 16, 15},              // a space before an ender at 16
        {x16 + " <" + x15, 17, 16},              // a space before an ender at 17
        {x15.substr(1) + " <" + x15, 15, 14},    // a space before an ender at 15
        {x16 + " ", 17, 16},                     // a space ends the buffer after one step
        {x31 + " ", 32, 31},                     // and just before the second
        {x31 + std::string(" \0", 2), 32, 31},   // a zero byte after a space
        {"  " + x16, 18, 0},                     // two spaces first
        {" " + x16, 17, 17},                     // one space first
        {std::string(40, ' '), 40, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases)
        ExpectEnds(Text(c.text), c.text.size(), c.kept, c.lone);
}

TEST(PlainRun, RandomBuffersMatchTheByteLoop)
{
    // The engine's sequence is fixed by the standard, and only its raw output
    // is used, so every run sees the same buffers.
    std::mt19937 engine(20240611);
    auto byte = [&] {
        unsigned kind = engine() % 100;
        if (kind < 55) return PlainBytes[engine() % std::size(PlainBytes)];
        if (kind < 75) return std::uint8_t(' ');
        if (kind < 85) return std::uint8_t(0x80 + engine() % 0x80);
        return std::uint8_t(engine() % 256);
    };
    for (int round = 0; round < 20000; ++round) {
        Bytes bytes(engine() % 80);
        for (std::uint8_t& b : bytes)
            b = byte();
        std::size_t stop = engine() % (bytes.size() + 1);
        for (bool keepSpaces : {false, true})
            ASSERT_EQ(FinderEnd(bytes, stop, keepSpaces), ByteLoopEnd(bytes, stop, keepSpaces))
                << (keepSpaces ? "spaces kept, " : "lone spaces, ") << Hex(bytes, stop);
    }
}

}   // namespace
