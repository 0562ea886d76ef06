// UTF-8 text: reading and writing code points, and the conversion of
// single-byte text of a code page to UTF-8. Invalid input is never lost or
// read past: a byte that begins no valid sequence stands for U+FFFD.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr char32_t ReplacementChar = 0xFFFD;
// Windows' number for UTF-8, used where a code page is asked for.
constexpr int Utf8CodePage = 65001;

inline bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point at p (p < end) and its length in bytes. An overlong,
// truncated or otherwise invalid sequence, a surrogate and anything beyond
// U+10FFFF give U+FFFD and a length of 1, so that the next byte is read again.
inline char32_t DecodeUtf8(const unsigned char* p, const unsigned char* end, int& length)
{
    unsigned char c = p[0];
    length = 1;
    if (c < 0x80) return c;
    int need = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : 0;
    if (need == 0 || c > 0xF4 || end - p <= need) return ReplacementChar;
    char32_t cp = c & (0x3F >> need);
    for (int i = 1; i <= need; ++i) {
        if (!IsUtf8Continuation(p[i])) return ReplacementChar;
        cp = cp << 6 | (p[i] & 0x3F);
    }
    static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < Least[need] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return ReplacementChar;
    length = need + 1;
    return cp;
}

// How many continuation bytes a sequence that begins with the byte takes:
// none for ASCII, a continuation byte, C0, C1 and F5 to FF (those stand
// alone as U+FFFD).
inline constexpr std::array<unsigned char, 256> Utf8Needs = [] {
    std::array<unsigned char, 256> needs{};
    for (int c = 0xC2; c <= 0xF4; ++c)
        needs[std::size_t(c)] = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    return needs;
}();

// DecodeUtf8 for four readable bytes at p, without a branch on the kind of
// sequence, so that text mixing scripts decodes at one speed: every check
// and length is worked out and the valid one chosen.
inline char32_t DecodeUtf8Padded(const unsigned char* p, int& length)
{
    static constexpr std::uint32_t ContinuationMask[] = {0, 0xC000, 0xC0C000, 0xC0C0C000};
    static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
    unsigned c = p[0];
    if (c < 0x80) {
        length = 1;
        return c;
    }
    unsigned need = Utf8Needs[c];
    std::uint32_t four = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                         std::uint32_t(p[3]) << 24;
    std::uint32_t mask = ContinuationMask[need];
    char32_t all = (c & (0x3Fu >> need)) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    char32_t cp = all >> (6 * (3 - need));
    bool valid = need != 0 && (four & mask) == (mask & 0x80808080u) && cp >= Least[need] && cp <= 0x10FFFF &&
                 (cp < 0xD800 || cp > 0xDFFF);
    length = valid ? int(need) + 1 : 1;
    return valid ? cp : ReplacementChar;
}

// Appends the code point; surrogates, and values beyond U+10FFFF, as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// The length of the sequence at pos of valid UTF-8 text (1 at its end).
inline int Utf8CharLength(std::string_view text, std::size_t pos)
{
    if (pos >= text.size()) return 1;
    int length = 1;
    auto* p = reinterpret_cast<const unsigned char*>(text.data()) + pos;
    DecodeUtf8(p, reinterpret_cast<const unsigned char*>(text.data()) + text.size(), length);
    return length;
}

// The text with every invalid sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
// Whether the text is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

// Single-byte text of a Windows code page (1250 to 1257, 437, 1252 for any
// other number) as UTF-8; UTF-8 text (Utf8CodePage) is made valid.
std::string CodePageToUtf8(std::string_view text, int codePage);

// Text of the character set a page names (ISO-8859-1 to 16, windows-1250 to
// 1258, KOI8-R and KOI8-U, cp437, and the other sets the system's
// converters know) as UTF-8; false, and nothing written, for a name that
// names no known set. Names are compared without regard to case.
bool CharsetToUtf8(std::string_view name, std::string_view bytes, std::string& utf8);
// The code page of our own tables that a set's name stands for (1252 for
// Latin-1 and ASCII, as browsers read them; 65001 for UTF-8), 0 for others.
int CharsetCodePage(std::string_view name);
// Whether the name names a set CharsetToUtf8 reads.
bool KnownCharset(std::string_view name);

// UTF-8 as single-byte text of a code page: a character the code page
// lacks becomes "?". UTF-8 (Utf8CodePage) is made valid.
std::string Utf8ToCodePage(std::string_view text, int codePage);

// The simple case folding of a code point (one code point to one), for
// comparing text without regard to case.
char32_t FoldedCase(char32_t cp);

// Ideographs and the syllables of East Asian scripts, between which a line
// may break as at a space.
inline bool IsIdeographic(char32_t cp)
{
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x20000 && cp <= 0x3FFFF);
}
