// UTF-8 text: reading code points from damaged input, making text valid,
// the named character sets, and fonts that measure and draw per code point
// with fallback faces.
#include "platform/CodePages.h"
#include "platform/Graphics.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(Utf8, DecodingNeverReadsPastTheTextOrAcceptsAnInvalidSequence)
{
    struct Case {
        const char* Bytes;
        char32_t CodePoint;
        int Length;
    };
    const Case cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE6\x97\xA5", 0x65E5, 3},
        {"\xF0\x9F\x8E\xB5", 0x1F3B5, 4},
        {"\xC0\xAF", ReplacementChar, 1},           // overlong "/"
        {"\xE0\x80\xAF", ReplacementChar, 1},       // overlong in three bytes
        {"\xED\xA0\x80", ReplacementChar, 1},       // a surrogate
        {"\xF4\x90\x80\x80", ReplacementChar, 1},   // beyond U+10FFFF
        {"\xE6\x97", ReplacementChar, 1},           // truncated at the end
        {"\xE6\x41\x42", ReplacementChar, 1},       // truncated before ASCII
        {"\x80", ReplacementChar, 1},               // a lone continuation byte
        {"\xFF", ReplacementChar, 1},
    };
    for (const Case& c : cases) {
        std::string text = c.Bytes;
        auto* p = reinterpret_cast<const unsigned char*>(text.data());
        int length = 0;
        EXPECT_EQ(DecodeUtf8(p, p + text.size(), length), c.CodePoint) << text;
        EXPECT_EQ(length, c.Length) << text;
    }
}

TEST(Utf8, ThePaddedDecoderReadsEveryFirstByteAsTheDecoderDoes)
{
    // Every first byte with second bytes around each range's edges, and
    // third and fourth bytes that continue the sequence or do not.
    const unsigned char seconds[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC3, 0xFF};
    const unsigned char laters[] = {0x41, 0x80, 0xBF, 0xC0};
    for (int first = 0; first < 256; ++first)
        for (unsigned char second : seconds)
            for (unsigned char third : laters)
                for (unsigned char fourth : laters) {
                    const unsigned char p[] = {static_cast<unsigned char>(first), second, third, fourth};
                    int length = 0, paddedLength = 0;
                    char32_t cp = DecodeUtf8(p, p + 4, length);
                    ASSERT_EQ(DecodeUtf8Padded(p, paddedLength), cp) << first << " " << int(second);
                    ASSERT_EQ(paddedLength, length) << first << " " << int(second);
                }
}

TEST(Utf8, InvalidSequencesBecomeOneReplacementEachAndValidTextStays)
{
    struct Case {
        const char* In;
        const char* Out;
    };
    const Case cases[] = {
        {"caf\xC3\xA9 \xE6\x97\xA5", "caf\xC3\xA9 \xE6\x97\xA5"},
        {"a\xC0\xAF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"a\xED\xA0\x80"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"a\xE6\x97", "a\xEF\xBF\xBD"},
        {"\x80\x80\x80\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},   // a lead takes at most three
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidUtf8(c.In), c.Out) << c.In;
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.In))) << c.In;
    }
    std::string written;
    for (char32_t cp :
         {char32_t(0x24), char32_t(0xA2), char32_t(0x20AC), char32_t(0x10348), char32_t(0xD800), char32_t(0x110000)})
        AppendUtf8(written, cp);
    EXPECT_EQ(written, "$\xC2\xA2\xE2\x82\xAC\xF0\x90\x8D\x88\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Valid exactly when the decoder reads every byte as part of a character.
bool DecodesWhole(const std::string& text)
{
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    auto* end = p + text.size();
    while (p != end) {
        int length = 1;
        if (DecodeUtf8(p, end, length) == ReplacementChar && length == 1) return false;
        p += length;
    }
    return true;
}

// The validator reads many bytes at a time: every sequence, valid or not,
// is tried at every place against the blocks it reads, at the end of the
// text and cut short by it.
TEST(Utf8, ValidationAgreesWithTheDecoderWhereverASequenceFalls)
{
    const char* const sequences[] = {
        // Valid, the last three at the edges of their ranges.
        "\xC3\xA9",
        "\xE6\x97\xA5",
        "\xEF\xBF\xBD",
        "\xF0\x9F\x8E\xB5",
        "\xF4\x8F\xBF\xBF",
        "\xE0\xA0\x80",
        "\xED\x9F\xBF",
        // Overlong, a surrogate, beyond U+10FFFF, bytes that begin nothing.
        "\xC0\xAF",
        "\xC1\xBF",
        "\xE0\x9F\xBF",
        "\xED\xA0\x80",
        "\xF0\x8F\xBF\xBF",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xFF",
        "\x80",
        "\xBF\xBF",
        // Cut short, and one continuation byte too many.
        "\xC3",
        "\xE6\x97",
        "\xF0\x9F\x8E",
        "\xE6\x41",
        "\xC3\xC3\xA9",
        "\xC3\xA9\x80",
        "\xE6\x97\xA5\xA5",
        "\xF0\x9F\x8E\xB5\x80",
    };
    for (const char* sequence : sequences)
        for (std::size_t before = 0; before < 40; ++before)
            for (std::size_t after : {std::size_t(0), std::size_t(1), std::size_t(17)}) {
                std::string text = std::string(before, 'a') + sequence + std::string(after, 'b');
                EXPECT_EQ(IsValidUtf8(text), DecodesWhole(text)) << before << " " << after << " " << sequence;
            }
    // Texts dense with bytes beyond ASCII, valid and not.
    unsigned seed = 1;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    int valid = 0;
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        for (unsigned length = next() % 70; text.size() < length;) {
            unsigned pick = next() % 16;
            text += pick < 6 ? std::string(1, char('a' + pick)) : sequences[pick % 7];
            if (n % 2 && next() % 40 == 0) text += char(0x80 + next() % 0x80);
        }
        valid += DecodesWhole(text);
        EXPECT_EQ(IsValidUtf8(text), DecodesWhole(text)) << n;
    }
    EXPECT_GT(valid, 1000);
    EXPECT_LT(valid, 2900);
}

TEST(Utf8, NamedCharacterSetsDecodeAndUnknownNamesAreRefused)
{
    struct Case {
        const char* Name;
        const char* Bytes;
        const char* Utf8;   // nullptr: not a known set
    };
    const Case cases[] = {
        {"KOI8-R", "\xC1\xF7", "\xD0\xB0\xD0\x92"},
        {"koi8-u", "\xA4", "\xD1\x94"},
        {"ISO-8859-2", "\xB1", "\xC4\x85"},
        {"iso-8859-16", "\xAA\xBA", "\xC8\x98\xC8\x99"},
        {"ISO-8859-7", "\xE1", "\xCE\xB1"},
        {"windows-1250", "\x8A", "\xC5\xA0"},
        {"Windows-1251", "\xC6", "\xD0\x96"},
        {"windows-1258", "\xD2", "\xCC\x89"},
        {"iso-8859-1", "\x93\xE9", "\xE2\x80\x9C\xC3\xA9"},   // read as browsers do: 1252
        {"us-ascii", "A", "A"},
        {"cp437", "\x82", "\xC3\xA9"},
        {"no-such-set", "A", nullptr},
        {"", "A", nullptr},
    };
    for (const Case& c : cases) {
        std::string out = "untouched";
        bool known = CharsetToUtf8(c.Name, c.Bytes, out);
        EXPECT_EQ(known, c.Utf8 != nullptr) << c.Name;
        EXPECT_EQ(KnownCharset(c.Name), c.Utf8 != nullptr) << c.Name;
        EXPECT_EQ(out, c.Utf8 ? c.Utf8 : "untouched") << c.Name;
    }
}

TEST(Utf8Font, CodePointsMeasureAsTheSameGlyphsDoInSingleByteText)
{
    TFont single;
    single.SetName("Times New Roman");
    single.SetSize(12);
    TFont utf8;
    utf8.Assign(single);
    utf8.SetCharSet(UTF8_CHARSET);
    EXPECT_EQ(utf8.TextWidth("Velmora"), single.TextWidth("Velmora"));
    EXPECT_EQ(utf8.TextWidth("caf\xC3\xA9 \xE2\x80\x94"), single.TextWidth("caf\xE9 \x97"));
    // Characters the face lacks come from a fallback face and take room.
    int ideograph = utf8.TextWidth("\xE6\x97\xA5");
    EXPECT_GT(ideograph, 0);
    EXPECT_EQ(utf8.TextWidth("a\xE6\x97\xA5"
                             "b"),
              single.TextWidth("ab") + ideograph);
    // A device of another resolution measures UTF-8 text in the screen's
    // pixels too, as layout for printing asks.
    TMeasuringDevice printer(192);
    EXPECT_NEAR(printer.TextWidth(utf8, "\xE6\x97\xA5\xD0\x96"), utf8.TextWidth("\xE6\x97\xA5\xD0\x96"), 1);
    EXPECT_EQ(printer.TextWidth(utf8, "caf\xC3\xA9"), printer.TextWidth(single, "caf\xE9"));
    // Damaged text measures without reading past its end.
    EXPECT_EQ(utf8.TextWidth("\xE6\x97"), 2 * utf8.TextWidth("\xEF\xBF\xBD"));
}

TEST(Utf8Font, WhatIsMeasuredIsWhereTheGlyphsAreDrawn)
{
    TBitmap bitmap(200, 40);
    TCanvas& canvas = bitmap.Canvas();
    canvas.FillRectColor(Rect(0, 0, 200, 40), clWhite);
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(14);
    canvas.Font().SetCharSet(UTF8_CHARSET);
    canvas.Font().SetColor(clBlack);
    const char* text = "\xE6\x97\xA5\xE6\x9C\xAC \xD0\x96";
    int width = canvas.TextWidth(text);
    canvas.TextOut(20, 5, text);
    int left = 200, right = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if ((bitmap.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "the fallback glyphs are drawn";
    EXPECT_GE(left, 20);
    EXPECT_LE(right, 20 + width);
    EXPECT_GT(right - left, width / 2);
}

}   // namespace
