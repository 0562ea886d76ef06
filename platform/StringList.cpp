// String lists: lines of single-byte text, kept in order when sorted.
#include "Classes.h"

#include <algorithm>

void TStringList::CheckIndex(int index) const
{
    // Valid indexes run from 0 to Count() - 1; Insert makes its own check because it also accepts
    // Count().
    if (index < 0 || index >= Count()) throw EListError(SListIndexError(index));
}

const std::string& TStringList::Strings(int index) const
{
    CheckIndex(index);
    return Items[std::size_t(index)];
}

void TStringList::Put(int index, std::string text)
{
    CheckIndex(index);
    Items[std::size_t(index)] = std::move(text);
}

int TStringList::Add(std::string text)
{
    int index = Count();
    // Only the position matters here, not whether the text was found: duplicates are kept, and a
    // new equal goes before the existing ones. An unsorted list appends.
    if (IsSorted) Find(text, index);
    Items.insert(Items.begin() + index, std::move(text));
    return index;
}

void TStringList::Insert(int index, std::string text)
{
    if (index < 0 || index > Count()) throw EListError(SListIndexError(index));
    Items.insert(Items.begin() + index, std::move(text));
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Items.erase(Items.begin() + index);
}

// Ignores case either way and returns the first match, or -1; a sorted list is searched by halves
// and so relies on its order.
int TStringList::IndexOf(std::string_view text) const
{
    if (IsSorted) {
        int index = 0;
        return Find(text, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items[std::size_t(i)], text)) return i;
    return -1;
}

// Items before lo compare less than text, and items after hi compare equal or greater, so lo ends
// at the first equal item or at the insertion point. For "b" in a, b, B, c: mid 1 matches and hi
// becomes 0, mid 0 is less and lo becomes 1, giving index 1.
bool TStringList::Find(std::string_view text, int& index) const
{
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = CompareText(Items[std::size_t(mid)], text);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) found = true;   // keep going left: the first of equals
        }
    }
    index = lo;
    return found;
}

void TStringList::SetSorted(bool sorted)
{
    // The stable sort keeps items that differ only in case in their former order. Turning sorting
    // off leaves the items where they are.
    if (sorted && !IsSorted)
        std::stable_sort(Items.begin(), Items.end(),
                         [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    IsSorted = sorted;
}

void TStringList::SetText(std::string_view text)
{
    Items.clear();
    std::size_t end = text.find('\0');
    if (end != std::string_view::npos) text = text.substr(0, end);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        // Blank lines become empty items, but a final line end adds none: "a\r\n\r\nb\n" gives
        // "a", "" and "b".
        Items.emplace_back(text.substr(start, i - start));
        if (i < text.size()) {
            // CR LF is one line end; a lone CR or a lone LF is one too.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++i;
        }
    }
    if (IsSorted) {
        // SetSorted sorts only when the flag changes from false to true, so it is cleared first.
        IsSorted = false;
        SetSorted(true);
    }
}

std::string TStringList::Text() const
{
    std::string s;
    for (const std::string& line : Items) {
        s += line;
        s += "\r\n";
    }
    return s;
}

void TStringList::LoadFromFile(std::string_view fileName)
{
    std::vector<std::uint8_t> bytes = ReadFileBytes(fileName);
    // The view borrows from bytes, which lives until SetText has copied the lines.
    SetText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
