// What vesk check knows of a page: the page's raw source for line numbers,
// and the references, anchors and maps the scanner delivers.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The raw bytes of a page with the start tags found in them, so that what
// the scanner delivers can be given the line it stands on. Comments and
// declarations are passed over by the scanner's rules, and the contents of
// SCRIPT and TEXTAREA are not looked into, so that the n-th A tag here is the
// n-th A tag the scanner delivers.
class TPageSource {
public:
    struct TTag {
        std::string Name;   // in capitals
        std::size_t Start = 0;
        // The attributes' names in capitals, each with where it starts.
        std::vector<std::pair<std::string, std::size_t>> Attributes;
    };

    explicit TPageSource(std::string bytes);

    // The next start tag of that name after the last one found (the scanner
    // delivers tags in source order); none when no more are left.
    const TTag* NextTag(std::string_view name);
    // The line of the tag's attribute of that name, else of the tag itself.
    int AttributeLine(const TTag& tag, std::string_view attribute) const;
    // The line of the comment or declaration that runs to the end of the
    // page; 0 when none does.
    int OpenCommentLine() const { return OpenComment ? LineOf(*OpenComment) : 0; }
    int LastLine() const { return LineOf(Bytes.size()); }
    // The texts of the comments that say "vesk check:", after those words.
    const std::vector<std::string>& CheckNotes() const { return Notes; }

private:
    int LineOf(std::size_t offset) const;
    std::size_t SkipMarkup(std::size_t at);
    std::size_t ReadTag(std::size_t at);
    std::size_t SkipValue(std::size_t at) const;
    std::size_t SkipContent(std::size_t at, std::string_view endTag);

    std::string Bytes;
    std::vector<std::size_t> LineStarts;
    std::vector<TTag> Tags;
    std::size_t NextIndex = 0;
    std::optional<std::size_t> OpenComment;
    std::vector<std::string> Notes;
};

// One name a page refers to, with the line it stands on.
struct TReference {
    enum class TKind { Link, Picture, Background, ImageMap };
    TKind Kind = TKind::Link;
    std::string Text;   // as the page writes it
    int Line = 0;
};

// A page as the scanner reads it.
struct TPageFacts {
    std::string DiscName;                 // "\Photos\photo.htm"
    std::string Shown;                    // "Photos/photo.htm", as reports name it
    std::string Base;                     // the last BASE HREF
    std::set<std::string> Anchors;        // A NAME and ID, in capitals
    std::set<std::string> Maps;           // the names of the MAPs with their end tag, in capitals
    std::vector<TReference> References;   // in source order
    std::string Problem;                  // why the page cannot be read or fails to parse
    int ProblemLine = 0;
    std::set<std::string> MissingOnPurpose;   // names a "vesk check: missing ..." comment lists
    // The message boxes the page raises when the section window shows it
    // (a table of too many columns): the page is not shown whole.
    std::vector<std::string> Messages;
};

// Reads a page of the disc (a disc name) as the viewer's builder reads it.
TPageFacts ReadPageFacts(const std::string& discName, const std::string& shown);
