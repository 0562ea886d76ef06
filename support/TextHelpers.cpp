/*
 * Writes texts in escaped form for display, turns links into DOS paths and reads decimal numbers.
 * The link functions are layered: ExpandPageLink trims the link and hands it to ExpandServerPath,
 * which calls UrlToDosPath, which starts with DecodePercent, so a slash written as "%2F" counts as
 * one. EscapeText likewise passes its ASCII bytes to EscapeBytes. Nothing is kept between calls;
 * ReplaceChar alone edits its argument in place.
 */
#include "support/TextHelpers.h"

#include "platform/Text.h"

#include "platform/Files.h"
#include "platform/CodePages.h"
#include "platform/Utf8.h"

#include <charconv>

namespace {

// The cast keeps bytes from 128 up from counting as blank where char is signed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}   // namespace

namespace {

// The name of a byte in the style, or nothing when it has none there.
const char* EscapeName(unsigned char c, TEscape style)
{
    // ControlsOnly has no names at all, so a CR there comes out as \x0D.
    if (c == 13 && style != TEscape::ControlsOnly) return "\\r";
    if (style != TEscape::Quoted) return nullptr;
    switch (c) {
    case 10: return "\\n";
    case 9: return "\\t";
    case '"': return "\\\"";
    case '\\': return "\\\\";
    default: return nullptr;
    }
}

bool KeptAsItIs(unsigned char c, TEscape style)
{
    switch (style) {
    case TEscape::Quoted: return c >= 32 && c < 127;
    case TEscape::Hex: return c >= 32 && c < 127 && c != '\\';
    case TEscape::ControlsOnly: return c >= 32 && c != 127;
    }
    return false;
}

}   // namespace

std::string EscapeBytes(std::string_view text, TEscape style)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (const char* name = EscapeName(c, style)) {
            out += name;
        } else if (KeptAsItIs(c, style)) {
            out += ch;
        } else {
            // Always two digits: byte 31 gives 1 and 15, so \x1F.
            out += "\\x";
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

std::string EscapeText(std::string_view text, int codePage)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    const CodePageTable& table = CodePageToUnicode(codePage);
    bool utf8 = codePage == Utf8CodePage;
    auto* p = reinterpret_cast<const unsigned char*>(text.data());
    auto* end = p + text.size();
    std::string out;
    out.reserve(text.size());
    while (p != end) {
        if (*p < 0x80) {
            out += EscapeBytes(std::string_view(reinterpret_cast<const char*>(p), 1), TEscape::Quoted);
            ++p;
            continue;
        }
        int length = 1;
        char32_t cp = utf8 ? DecodeUtf8(p, end, length) : table[*p];
        // Codes 0x80 to 0x9F are control characters. A replacement character of length 1 stands
        // for a bad byte, while one really in the text takes three bytes in UTF-8 and is shown.
        bool shown = cp >= 0xA0 && !(utf8 && cp == ReplacementChar && length == 1);
        for (int i = 0; i < length; ++i, ++p) {
            if (shown) continue;
            out += "\\x";
            out += Hex[*p >> 4];
            out += Hex[*p & 15];
        }
        if (shown) AppendUtf8(out, cp);
    }
    return out;
}

std::string TrimText(std::string_view text)
{
    std::size_t end = text.size();
    // The end goes first, so an all-blank text stops the second loop at once and gives an empty
    // string.
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    std::size_t start = 0;
    while (start < end && IsBlank(text[start]))
        ++start;
    return std::string(text.substr(start, end - start));
}

// Each decoded "%" is searched for again from the start of the changed text,
// which can only find it where it was produced (nothing before it is a "%"),
// so one pass from left to right gives the same result without rescanning.
std::string DecodePercent(std::string_view text)
{
    std::size_t percent = text.find('%');
    if (percent == std::string_view::npos || percent == 0) return std::string(text);
    std::string out(text.substr(0, percent));   // never holds a "%"
    std::size_t next = percent + 1;             // first character after the current "%"
    for (;;) {
        // Both digits must lie inside the text, so a "%4" at its very end is not decoded.
        int high = next + 1 < text.size() ? HexDigit(text[next]) : -1;
        int low = high >= 0 ? HexDigit(text[next + 1]) : -1;
        if (low < 0) {
            out += '%';
            out.append(text.substr(next));
            return out;
        }
        next += 2;
        char decoded = static_cast<char>(high * 16 + low);
        // The new "%" is not written but takes the next two characters as its digits: "a%2541"
        // becomes "a%41" and then "aA".
        if (decoded == '%') continue;   // it is the first "%" now
        out += decoded;
        percent = text.find('%', next);
        if (percent == std::string_view::npos) {
            out.append(text.substr(next));
            return out;
        }
        out.append(text.substr(next, percent - next));
        next = percent + 1;
    }
}

void ReplaceChar(std::string& text, char from, char to)
{
    for (char& c : text)
        if (c == from) c = to;
}

std::string UrlToDosPath(std::string_view text, bool keepCase)
{
    std::string path = DecodePercent(text);
    if (path.find('/') == std::string::npos) return path;
    if (!keepCase) path = LowerCase(path);
    std::string lower = LowerCase(path);
    if (std::size_t at = lower.find("file:///"); at != std::string::npos)
        path.erase(at, 8);
    else if (at = lower.find("file://"); at != std::string::npos)
        path.erase(at, 7);
    ReplaceChar(path, '|', ':');
    ReplaceChar(path, '/', '\\');
    return path;
}

std::string ExpandServerPath(std::string_view text, std::string_view serverRoot, bool keepCase)
{
    std::string path = UrlToDosPath(text, keepCase);
    if (!path.empty() && path[0] == '\\') path.insert(0, serverRoot);
    return path;
}

std::string ExpandPageLink(std::string_view link, const TLinkContext& context)
{
    std::string name = ExpandServerPath(TrimText(link), context.ServerRoot, context.KeepCase);
    // The backslash is still in front when the server root is empty or begins with one itself;
    // Base and the page's folder play no part then.
    if (!name.empty() && name[0] == '\\') return ExpandFileName(name);
    bool absolute = (name.size() >= 2 && name[1] == ':') || name.starts_with("\\\\");
    if (absolute || SameText(context.Base, "DosPath")) return name;
    // No separator is added, so Base has to bring its own: "c:/docs/" and "a.htm" give
    // "c:\docs\a.htm".
    if (!context.Base.empty()) return ExpandFileName(UrlToDosPath(context.Base, context.KeepCase) + name);
    return ExpandFileName(ExtractFilePath(context.PageFile) + name);
}

std::string MapNameOf(std::string_view text)
{
    std::string name = UpperCase(TrimText(text));
    // A lone "#" stays, and only one is removed: "##a" gives "#A".
    if (name.size() > 1 && name[0] == '#') name.erase(0, 1);
    return name;
}

int DecimalValue(std::string_view text, int fallback)
{
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    text.remove_prefix(start);
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is removed by hand; without this test
        // "+-5" would be read as -5.
        if (!text.empty() && text[0] == '-') return fallback;
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character that is no digit, so the end is compared
    // too: "12px" gives the fallback.
    if (error != std::errc() || end != text.data() + text.size()) return fallback;
    return value;
}
