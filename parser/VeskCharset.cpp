// Finding a page's character set and reading the page as UTF-8.
#include "VeskCharset.h"

#include "platform/CodePages.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// The word must already be in lower case, since only the text is folded. The position must not lie
// past the end of the text, or the unsigned subtraction wraps round and the length test no longer
// protects the loop.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word)
{
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (Lower(text[at + i]) != word[i]) return false;
    return true;
}

std::size_t FindNoCase(std::string_view text, std::string_view word, std::size_t from)
{
    for (std::size_t at = from; at + word.size() <= text.size(); ++at)
        if (StartsWithNoCase(text, at, word)) return at;
    return std::string_view::npos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == ':' || c == '+';
}

// The set named by «charset=NAME» inside one tag's text, or empty.
std::string CharsetInTag(std::string_view tag)
{
    // An occurrence without "=" and a name after it is passed over and the search goes on one
    // character later, so a "charset" inside some other value does not hide a real declaration
    // further along the tag.
    for (std::size_t at = FindNoCase(tag, "charset", 0); at != std::string_view::npos;
         at = FindNoCase(tag, "charset", at + 1)) {
        std::size_t i = at + 7;
        while (i < tag.size() && IsBlank(tag[i]))
            ++i;
        if (i == tag.size() || tag[i] != '=') continue;
        ++i;
        // Blanks and quotes before the name are dropped, and the name then ends at the first
        // character a name cannot hold. Both charset="koi8-r" and content="text/html;
        // charset=koi8-r" give koi8-r.
        while (i < tag.size() && (IsBlank(tag[i]) || tag[i] == '"' || tag[i] == '\''))
            ++i;
        std::size_t start = i;
        while (i < tag.size() && IsNameChar(tag[i]))
            ++i;
        if (i > start) return std::string(tag.substr(start, i - start));
    }
    return {};
}

TPageCharset Declared(const std::string& name)
{
    TPageCharset charset;
    std::string lowered;
    for (char c : name)
        lowered += Lower(c);
    // Searching backwards from position 0 tests for a prefix, so utf-16le and utf-16be match as
    // well.
    if (lowered == "utf-8" || lowered == "utf8" || lowered.rfind("utf-16", 0) == 0 || lowered == "unicode-1-1-utf-8") {
        charset.Kind = TPageCharset::TKind::Utf8;
    } else if (KnownCharset(lowered)) {
        charset.Kind = TPageCharset::TKind::Named;
        charset.Name = lowered;
    }
    // An unknown name leaves the kind Undeclared, which tells MetaCharset to look at later tags.
    return charset;
}

// The first META within the head that declares a set the system knows;
// comments are skipped, and a tag or a name that runs past the head counts
// as not there.
TPageCharset MetaCharset(std::string_view head)
{
    for (std::size_t at = head.find('<'); at != std::string_view::npos; at = head.find('<', at + 1)) {
        if (head.compare(at, 4, "<!--") == 0) {
            std::size_t close = head.find("-->", at + 4);
            if (close == std::string_view::npos) break;
            // This is the ">" of the comment's end, so the loop's next search starts right behind
            // it.
            at = close + 2;
            continue;
        }
        if (!StartsWithNoCase(head, at, "<meta") || at + 5 >= head.size()) continue;
        char after = head[at + 5];
        // Turns away longer tag words that merely begin with "meta".
        if (!IsBlank(after) && after != '/') continue;
        std::size_t close = head.find('>', at);
        // With no ">" left in the head, no later tag could be complete either.
        if (close == std::string_view::npos) break;
        std::string name = CharsetInTag(head.substr(at, close - at));
        if (name.empty()) continue;
        TPageCharset charset = Declared(name);
        if (charset.Kind != TPageCharset::TKind::Undeclared) return charset;
        at = close;
    }
    return {};
}

}   // namespace

TPageCharset SniffPageCharset(std::string_view head)
{
    TPageCharset charset;
    if (head.substr(0, 3) == "\xEF\xBB\xBF") {
        charset.Kind = TPageCharset::TKind::Utf8;
        charset.BomBytes = 3;
    } else if (head.substr(0, 2) == "\xFF\xFE") {
        charset.Kind = TPageCharset::TKind::Utf16LE;
        charset.BomBytes = 2;
    } else if (head.substr(0, 2) == "\xFE\xFF") {
        charset.Kind = TPageCharset::TKind::Utf16BE;
        charset.BomBytes = 2;
    } else {
        // BomBytes stays 0 here, so nothing is cut from the page when it is decoded.
        charset = MetaCharset(head.substr(0, CharsetPrescanBytes));
    }
    return charset;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::string out;
    // Reserves one and a half bytes per unit: 100 bytes of input give 79. This is only an
    // estimate, and the string grows when the text needs more.
    out.reserve(bytes.size() / 2 * 3 / 2 + 4);
    auto unit = [&](std::size_t i) {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return char32_t(bigEndian ? a << 8 | b : b << 8 | a);
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t u = unit(i);
        // A high surrogate is joined only if a whole second unit follows. Otherwise it alone is
        // replaced, and the next unit is read on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A surrogate that is not half of a pair is written as U+FFFD.
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? ReplacementChar : u);
    }
    // The loop stops at an odd last byte without reading it.
    if (i < bytes.size()) AppendUtf8(out, ReplacementChar);
    return out;
}

// The text itself when it is valid UTF-8, else a copy made valid.
std::string MadeValid(std::string text)
{
    // Returning the by-value parameter moves it, so a valid page keeps its buffer.
    if (IsValidUtf8(text)) return text;
    return ValidUtf8(text);
}

std::optional<std::string> PageAsUtf8(std::string bytes, const TPageCharset& charset, bool viewerUtf8)
{
    // This view points into bytes, so it must not be used once bytes is erased or moved. The
    // minimum keeps substr from throwing when the page is shorter than the mark.
    std::string_view body = std::string_view(bytes).substr(std::min(charset.BomBytes, bytes.size()));
    switch (charset.Kind) {
    case TPageCharset::TKind::Utf8:
        bytes.erase(0, std::min(charset.BomBytes, bytes.size()));
        return MadeValid(std::move(bytes));
    case TPageCharset::TKind::Utf16LE: return Utf16ToUtf8(body, false);
    case TPageCharset::TKind::Utf16BE: return Utf16ToUtf8(body, true);
    case TPageCharset::TKind::Named: {
        std::string utf8;
        if (CharsetToUtf8(charset.Name, body, utf8)) return MadeValid(std::move(utf8));
        // A failed conversion is treated like a missing declaration; bytes is still untouched at
        // this point.
        break;
    }
    case TPageCharset::TKind::Undeclared: break;
    }
    if (viewerUtf8) return MadeValid(std::move(bytes));
    return std::nullopt;
}

// PageAsUtf8 does not make this test itself: given a named set that shares the viewer's code page,
// it would still convert the page.
bool ReadAsSingleByte(const TPageCharset& charset, TFontCharset viewerCharSet)
{
    if (viewerCharSet == UTF8_CHARSET) return false;
    return charset.Kind == TPageCharset::TKind::Undeclared ||
           (charset.Kind == TPageCharset::TKind::Named &&
            CharsetCodePage(charset.Name) == CodePageForCharSet(viewerCharSet));
}
