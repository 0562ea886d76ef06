// UTF-8 writing, validation and the conversion of code page text.
#include "Utf8.h"

#include "CodePages.h"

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

bool IsValidUtf8(std::string_view text)
{
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    auto* end = p + text.size();
    while (p != end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        int length = 1;
        if (DecodeUtf8(p, end, length) == ReplacementChar && length == 1) return false;
        p += length;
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
