// The raw source of a page for vesk check: where its start tags and their
// attributes stand, line by line. The scanner keeps no source positions (it
// is the speed-critical part of loading), so the check finds the tags the
// scanner delivers again in the bytes, by the scanner's own rules for tags,
// comments and declarations.
#include "Check.h"

#include "support/TextHelpers.h"

#include "platform/Text.h"

#include <algorithm>

namespace {

constexpr std::size_t None = std::string::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool StartsNoCase(std::string_view text, std::size_t at, std::string_view word)
{
    return text.size() - at >= word.size() && SameText(text.substr(at, word.size()), word);
}

constexpr std::string_view NoteMark = "vesk check:";

}   // namespace

TPageSource::TPageSource(std::string bytes) : Bytes(std::move(bytes))
{
    // A byte 26 ends the source for the scanner.
    if (std::size_t end = Bytes.find('\x1A'); end != None) Bytes.resize(end);
    LineStarts.push_back(0);
    for (std::size_t i = 0; i < Bytes.size(); ++i) {
        if (Bytes[i] == '\r' && i + 1 < Bytes.size() && Bytes[i + 1] == '\n') ++i;
        if (Bytes[i] == '\r' || Bytes[i] == '\n') LineStarts.push_back(i + 1);
    }
    for (std::size_t at = Bytes.find('<'); at != None && at < Bytes.size(); at = Bytes.find('<', at)) {
        if (at + 1 < Bytes.size() && Bytes[at + 1] == '!') {
            at = SkipMarkup(at);
            continue;
        }
        std::size_t count = Tags.size();
        at = ReadTag(at);
        if (Tags.size() == count) continue;
        // Their contents are read by readers of their own, which see no tags.
        if (Tags.back().Name == "SCRIPT")
            at = SkipContent(at, "</SCRIPT");
        else if (Tags.back().Name == "TEXTAREA")
            at = SkipContent(at, "</TEXTAREA");
    }
}

int TPageSource::LineOf(std::size_t offset) const
{
    return static_cast<int>(std::upper_bound(LineStarts.begin(), LineStarts.end(), offset) - LineStarts.begin());
}

// "<!" at `at`: a comment from "<!--" to two or more dashes, blanks and ">";
// any other declaration to the next ">". One that never ends is kept as the
// page's open comment. Returns where reading goes on.
std::size_t TPageSource::SkipMarkup(std::size_t at)
{
    const std::size_t size = Bytes.size();
    std::size_t i = at + 2;
    if (!StartsNoCase(Bytes, i, "--")) {
        std::size_t close = Bytes.find('>', i);
        if (close != None) return close + 1;
        OpenComment = at;
        return size;
    }
    const std::size_t body = i + 2;
    for (i = body;;) {
        i = Bytes.find('-', i);
        if (i == None || ++i >= size) break;
        if (Bytes[i] != '-') continue;
        std::size_t dashes = i - 1;
        while (i < size && Bytes[i] == '-')
            ++i;
        while (i < size && IsBlank(Bytes[i]))
            ++i;
        if (i >= size) break;
        if (Bytes[i] != '>') continue;
        std::string text = TrimText(std::string_view(Bytes).substr(body, dashes - body));
        if (StartsNoCase(text, 0, NoteMark)) Notes.push_back(TrimText(std::string_view(text).substr(NoteMark.size())));
        return i + 1;
    }
    OpenComment = at;
    return size;
}

// "<" at `at`: a tag word of letters, then attributes (names of letters and
// dashes, values quoted or bare), then anything up to ">". Start tags are
// kept; a "<" before anything else is text.
std::size_t TPageSource::ReadTag(std::size_t at)
{
    const std::size_t size = Bytes.size();
    std::size_t i = at + 1;
    bool endTag = i < size && Bytes[i] == '/';
    if (endTag)
        ++i;
    else if (i >= size || !IsLetter(Bytes[i]))
        return at + 1;
    TTag tag;
    tag.Start = at;
    while (i < size && IsLetter(Bytes[i]))
        tag.Name += Bytes[i++];
    tag.Name = UpperCase(tag.Name);
    for (;;) {
        while (i < size && IsBlank(Bytes[i]))
            ++i;
        if (i >= size || !IsLetter(Bytes[i])) break;
        std::size_t start = i;
        while (i < size && (IsLetter(Bytes[i]) || Bytes[i] == '-'))
            ++i;
        tag.Attributes.emplace_back(UpperCase(std::string_view(Bytes).substr(start, i - start)), start);
        while (i < size && IsBlank(Bytes[i]))
            ++i;
        if (i < size && Bytes[i] == '=') {
            ++i;
            while (i < size && IsBlank(Bytes[i]))
                ++i;
            i = SkipValue(i);
        }
    }
    if (!endTag) Tags.push_back(std::move(tag));
    std::size_t close = Bytes.find('>', i);
    return close == None ? size : close + 1;
}

std::size_t TPageSource::SkipValue(std::size_t at) const
{
    if (at < Bytes.size() && (Bytes[at] == '"' || Bytes[at] == '\'')) {
        std::size_t close = Bytes.find(Bytes[at], at + 1);
        return close == None ? Bytes.size() : close + 1;
    }
    while (at < Bytes.size() && !IsBlank(Bytes[at]) && Bytes[at] != '>')
        ++at;
    return at;
}

// The contents of SCRIPT or TEXTAREA up to their end tag; comments in them
// still count, as they do for the scanner.
std::size_t TPageSource::SkipContent(std::size_t at, std::string_view endTag)
{
    for (at = Bytes.find('<', at); at != None; at = Bytes.find('<', at + 1)) {
        if (StartsNoCase(Bytes, at, endTag)) return at;
        if (at + 1 < Bytes.size() && Bytes[at + 1] == '!') {
            std::size_t next = SkipMarkup(at);
            if (next >= Bytes.size()) return next;
            at = next - 1;
        }
    }
    return Bytes.size();
}

const TPageSource::TTag* TPageSource::NextTag(std::string_view name)
{
    for (std::size_t i = NextIndex; i < Tags.size(); ++i) {
        if (Tags[i].Name == name) {
            NextIndex = i + 1;
            return &Tags[i];
        }
    }
    return nullptr;
}

int TPageSource::AttributeLine(const TTag& tag, std::string_view attribute) const
{
    for (const auto& [name, start] : tag.Attributes)
        if (name == attribute) return LineOf(start);
    return LineOf(tag.Start);
}
