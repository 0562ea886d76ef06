// UTF-8 writing, validation and the conversion of code page text.
#include "Utf8.h"

#include "CodePages.h"

#include <cstring>

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = ReplacementChar;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The checks of DecodeUtf8, written out per length: this pass reads every
// byte of a page that declares UTF-8.
bool IsValidUtf8(std::string_view text)
{
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    auto* end = p + text.size();
    auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p != end) {
        // Eight ASCII bytes at a time.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
        } else if (c < 0xE0) {
            if (c < 0xC2 || end - p < 2 || !continuation(p[1])) return false;
            p += 2;
        } else if (c < 0xF0) {
            if (end - p < 3 || !continuation(p[1]) || !continuation(p[2])) return false;
            if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0)) return false;   // overlong, surrogate
            p += 3;
        } else {
            if (c > 0xF4 || end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
                return false;
            if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90)) return false;   // overlong, too high
            p += 4;
        }
    }
    return true;
}

std::string ValidUtf8(std::string_view text)
{
    if (IsValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    auto* end = p + text.size();
    while (p != end) {
        int length = 1;
        char32_t cp = DecodeUtf8(p, end, length);
        if (length == 1 && cp == ReplacementChar) {
            // One U+FFFD for the lead byte and the continuation bytes that
            // follow it, as far as they could have belonged to it.
            AppendUtf8(out, cp);
            ++p;
            int more = 0;
            while (p != end && IsUtf8Continuation(*p) && more++ < 3)
                ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p), std::size_t(length));
        p += length;
    }
    return out;
}

std::string CodePageToUtf8(std::string_view text, int codePage)
{
    if (codePage == Utf8CodePage) return ValidUtf8(text);
    const CodePageTable& table = CodePageToUnicode(codePage);
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        AppendUtf8(out, table[c]);
    return out;
}
