// UTF-8 writing, validation and the conversion of code page text.
#include "Utf8.h"

#include "CodePages.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

namespace {

#ifndef __SSE2__

// The checks of DecodeUtf8, written out per length, from p on.
bool IsValidUtf8Scalar(const unsigned char* p, const unsigned char* end)
{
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

#else

// Sixteen bytes at a time, each checked against the three before it, so
// that text with a character beyond ASCII every few bytes costs no branch
// per character: a byte must be a continuation byte exactly when one of the
// three before it begins a sequence that reaches it, no byte may be C0, C1
// or above F4, and the byte after E0, ED, F0 and F4 keeps to its narrower
// range (no overlong form, surrogate or code point beyond U+10FFFF).
class TUtf8Checker {
public:
    // Whether the next sixteen bytes hold no error, read after the ones before.
    bool Check(__m128i bytes)
    {
        if (_mm_movemask_epi8(_mm_or_si128(bytes, Previous)) == 0) return true;   // ASCII after ASCII
        __m128i before1 = _mm_or_si128(_mm_slli_si128(bytes, 1), _mm_srli_si128(Previous, 15));
        __m128i before2 = _mm_or_si128(_mm_slli_si128(bytes, 2), _mm_srli_si128(Previous, 14));
        __m128i before3 = _mm_or_si128(_mm_slli_si128(bytes, 3), _mm_srli_si128(Previous, 13));
        __m128i continuation = _mm_cmpeq_epi8(_mm_and_si128(bytes, Set(0xC0)), Set(0x80));
        __m128i reached = _mm_or_si128(_mm_or_si128(AtLeast(before1, 0xC0), AtLeast(before2, 0xE0)),
                                       AtLeast(before3, 0xF0));
        __m128i error = _mm_xor_si128(continuation, reached);
        __m128i badByte = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, Set(0xC0)), _mm_cmpeq_epi8(bytes, Set(0xC1))),
                                       AtLeast(bytes, 0xF5));
        __m128i below = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(before1, Set(0xE0)), Below(bytes, 0xA0)),
                                     _mm_and_si128(_mm_cmpeq_epi8(before1, Set(0xF0)), Below(bytes, 0x90)));
        __m128i above = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(before1, Set(0xED)), AtLeast(bytes, 0xA0)),
                                     _mm_and_si128(_mm_cmpeq_epi8(before1, Set(0xF4)), AtLeast(bytes, 0x90)));
        error = _mm_or_si128(_mm_or_si128(error, badByte), _mm_or_si128(below, above));
        Previous = bytes;
        return _mm_movemask_epi8(error) == 0;
    }

private:
    static __m128i Set(int byte) { return _mm_set1_epi8(static_cast<char>(byte)); }
    static __m128i AtLeast(__m128i v, int byte) { return _mm_cmpeq_epi8(_mm_max_epu8(v, Set(byte)), v); }
    static __m128i Below(__m128i v, int byte) { return _mm_andnot_si128(AtLeast(v, byte), Set(0xFF)); }
    __m128i Previous = _mm_setzero_si128();
};

#endif

}   // namespace

bool IsValidUtf8(std::string_view text)
{
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    auto* end = p + text.size();
#ifdef __SSE2__
    TUtf8Checker checker;
    for (; end - p >= 16; p += 16)
        if (!checker.Check(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))) return false;
    // The rest with zeros after it: a sequence cut by the end meets a byte
    // that is no continuation byte.
    alignas(16) unsigned char last[16] = {};
    if (p != end) std::memcpy(last, p, std::size_t(end - p));
    return checker.Check(_mm_load_si128(reinterpret_cast<const __m128i*>(last)));
#else
    return IsValidUtf8Scalar(p, end);
#endif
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
