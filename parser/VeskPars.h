// The HTML parser unit: the vocabulary, the scanner and the document builder.
#pragma once

#include "VeskScan.h"
#include "VeskVocab.h"

#include "document/VeskSubs.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The viewer's anchor names (in capitals), each with the section it stands
// in. The sections belong to the document: the list only refers to them.
// Look-ups ignore case. Names are kept in the order they were added and
// sorted on the first look-up after a change, so that filling the list stays
// linear however many anchors a page has; among equal names the one added
// first is found.
class TAnchorList {
public:
    int Count() const { return static_cast<int>(Entries.size()); }
    void AddObject(std::string name, TSectionBase* section);
    // By index in name order; EListError outside 0 .. Count-1.
    const std::string& Strings(int index) const;
    TSectionBase* Objects(int index) const;
    // True and the index of the first equal name, or false and where it would go.
    bool Find(std::string_view name, int& index) const;
    int IndexOf(std::string_view name) const;   // -1 when absent
    // Drops the entries of a section that is about to be freed.
    void RemoveObject(const TSectionBase* section);
    // The same for many sections at once (a table dropped with its cells).
    void RemoveObjects(const std::unordered_set<const TSectionBase*>& sections);
    void Clear() { Entries.clear(); }

private:
    struct TEntry {
        std::string Name;
        TSectionBase* Section;
    };
    void SortNow() const;
    std::size_t Checked(int index) const;
    mutable std::vector<TEntry> Entries;
    mutable bool Sorted = true;
};

// The viewer's META event: the HTTP-EQUIV, NAME and CONTENT of a META tag.
using TMetaEvent = std::function<void(TObject* Sender, const std::string& HttpEq, const std::string& Name,
                                      const std::string& Content)>;
// The viewer's background sound request (an empty SRC with Terminate stops it).
using TSoundRequestEvent = std::function<void(TObject* Sender, const std::string& SRC, int Loop, bool Terminate)>;

// What a parse reports to: the object passed as Sender (the viewer) and the
// handlers, each of which may be empty. OnScript is not here: the builder
// takes it from the document root's ScriptHandler.
struct TBuildEvents {
    TObject* Sender = nullptr;
    TMetaEvent OnMeta;
    TSoundRequestEvent OnSoundRequest;
    TIncludeHandler OnInclude;
};

// The results of the last parse, valid until the next one begins: the TITLE
// text, and the BASE HREF and TARGET.
const std::string& ParsedTitle();
const std::string& ParsedBase();
const std::string& ParsedBaseTarget();

// The builder's entry points. The root must have been cleared and given its
// defaults. A page that ends inside a comment (EParseError) ends the two file
// builds quietly with what was built; BuildFromBuffer passes that on like
// every other exception, after the section being built has been added.
// A file that cannot be opened raises EFOpenError.
void BuildFromFile(TSectionList& root, TAnchorList& anchors, std::string_view fileName,
                   const TBuildEvents& events = {});
void BuildFromBuffer(TSectionList& root, TAnchorList& anchors, std::string_view buffer,
                     const TBuildEvents& events = {});
// A text file as preformatted lines, one section per line.
void BuildFromTextFile(TSectionList& root, TAnchorList& anchors, std::string_view fileName, TObject* sender = nullptr);

// The nesting limit of lists, blockquotes, CENTER and DIV blocks and tables:
// an opening tag deeper than this is read as content of the innermost one,
// so that no page can exhaust the call stack.
constexpr int MaxBuildNesting = 200;

// The built and laid-out document as text: every section with its kind,
// place, counts, font spans and lines, each table with its fields, rows and
// cells and the cells' sections indented beneath, then the title, base,
// anchors and maps. What `vesk dump` prints and the fixture tests compare.
std::string DumpDocument(const TSectionList& root, const TAnchorList& anchors);
