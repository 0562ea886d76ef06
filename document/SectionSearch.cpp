// Searching a text section for a text, with or without regard to case, and
// copying its selected part line by line.
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include "platform/Utf8.h"

#include <algorithm>

namespace {

constexpr std::size_t CompareLimit = 255;

// Case mappings of the single-byte text (the Western code page's letters).
bool IsUpperLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A || c == 0x8C || c == 0x8E;
}

bool IsLowerLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || c == 0x9A || c == 0x9C || c == 0x9E;
}

char ToLower(char ch)
{
    auto c = static_cast<unsigned char>(ch);
    if (c == 0x9F) return static_cast<char>(0xFF);
    return IsUpperLetter(c) ? static_cast<char>(c + (c < 0x80 || c >= 0xC0 ? 0x20 : 0x10)) : ch;
}

char ToUpper(char ch)
{
    auto c = static_cast<unsigned char>(ch);
    if (c == 0xFF) return static_cast<char>(0x9F);
    return IsLowerLetter(c) ? static_cast<char>(c - (c < 0x80 || c >= 0xC0 ? 0x20 : 0x10)) : ch;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return ToLower(x) == ToLower(y); });
}

// A zero-terminated text as far as its terminator.
std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// The first place at or after `from` where the text stands in either case of
// its first character and matches in its first 255 characters; npos when
// none, or when a candidate is too near the end to hold them.
std::size_t FindIgnoringCase(std::string_view buffer, std::string_view text, std::size_t from)
{
    std::string_view wanted = text.substr(0, CompareLimit);
    const char forms[] = {ToLower(text.front()), ToUpper(text.front())};
    std::string_view firsts(forms, 2);
    for (std::size_t at = buffer.find_first_of(firsts, from); at != std::string_view::npos;
         at = buffer.find_first_of(firsts, at + 1)) {
        if (buffer.size() - at < wanted.size()) return std::string_view::npos;
        if (SameIgnoringCase(buffer.substr(at, wanted.size()), wanted)) return at;
    }
    return std::string_view::npos;
}

// FindIgnoringCase for UTF-8 text: code points compared by their case
// folding, candidates only at the start of a character.
std::size_t FindUtf8IgnoringCase(std::string_view buffer, std::string_view text, std::size_t from)
{
    auto* b = reinterpret_cast<const unsigned char*>(buffer.data());
    auto* bEnd = b + buffer.size();
    auto* t = reinterpret_cast<const unsigned char*>(text.data());
    auto* tEnd = t + text.size();
    auto next = [](const unsigned char*& p, const unsigned char* end) {
        int length = 1;
        char32_t cp = DecodeUtf8(p, end, length);
        p += length;
        return FoldedCase(cp);
    };
    const unsigned char* firstEnd = t;
    char32_t first = next(firstEnd, tEnd);
    for (const unsigned char* at = b + from; at < bEnd;) {
        if (IsUtf8Continuation(*at)) {
            ++at;
            continue;
        }
        const unsigned char* p = at;
        if (next(p, bEnd) == first) {
            const unsigned char* q = firstEnd;
            bool equal = true;
            for (std::size_t compared = 1; equal && q != tEnd && compared < CompareLimit; ++compared) {
                // A candidate too near the end to hold the text ends the search.
                if (p == bEnd) return std::string_view::npos;
                equal = next(p, bEnd) == next(q, tEnd);
            }
            if (equal) return std::size_t(at - b);
        }
        int length = 1;
        DecodeUtf8(at, bEnd, length);
        at += length;
    }
    return std::string_view::npos;
}

}   // namespace

int TSection::FindText(int startIndex, std::string_view text, bool matchCase)
{
    text = UpToZero(text);
    // An empty text would be found everywhere and never let a search go on.
    if (CharCount == 0 || text.empty() || startIndex >= FirstIndex + CharCount) return -1;
    auto from = static_cast<std::size_t>(std::max(0, startIndex - FirstIndex));
    std::string_view buffer = UpToZero(Text());
    if (from >= buffer.size()) return -1;
    std::size_t at = matchCase    ? buffer.find(text, from)
                     : Utf8Text() ? FindUtf8IgnoringCase(buffer, text, from)
                                  : FindIgnoringCase(buffer, text, from);
    return at == std::string_view::npos ? -1 : FirstIndex + static_cast<int>(at);
}

void TSection::CopySelectedText()
{
    if (!Owner) return;
    int selStart = Owner->SelStart - FirstIndex;
    int selEnd = Owner->SelEnd - FirstIndex;
    TCopyBuffer& copy = Owner->CopyBuffer;
    for (const LineRec& line : Lines) {
        int o = line.Start;
        if (o >= selEnd || o + line.Count < selStart) continue;
        int from = std::max(0, selStart - o);
        int to = std::min(selEnd - o, line.Count);
        // A line copied from its start keeps its indentation as spaces.
        if (from == 0)
            for (int i = 0; i < line.LineX / ListIndent; ++i)
                copy.Append("   ", 3);
        copy.Append(Text().substr(static_cast<std::size_t>(o + from)), to - from);
        if (to == line.Count) copy.Append("\r\n", 2);
    }
}
