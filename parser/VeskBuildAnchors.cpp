// The anchor list: names with the sections they stand in, sorted when asked.
#include "VeskPars.h"

#include <algorithm>

// Names that come in order, as most pages give them, keep the list sorted.
void TAnchorList::AddObject(std::string name, TSectionBase* section)
{
    if (Sorted && !Entries.empty() && CompareText(Entries.back().Name, name) > 0) Sorted = false;
    Entries.push_back({std::move(name), section});
}

// A stable sort keeps equal names in the order they were added.
void TAnchorList::SortNow() const
{
    if (Sorted) return;
    std::stable_sort(Entries.begin(), Entries.end(),
                     [](const TEntry& a, const TEntry& b) { return CompareText(a.Name, b.Name) < 0; });
    Sorted = true;
}

std::size_t TAnchorList::Checked(int index) const
{
    if (index < 0 || index >= Count()) throw EListError(SListIndexError(index));
    SortNow();
    return static_cast<std::size_t>(index);
}

const std::string& TAnchorList::Strings(int index) const { return Entries[Checked(index)].Name; }

TSectionBase* TAnchorList::Objects(int index) const { return Entries[Checked(index)].Section; }

bool TAnchorList::Find(std::string_view name, int& index) const
{
    SortNow();
    auto at = std::lower_bound(Entries.begin(), Entries.end(), name, [](const TEntry& entry, std::string_view text) {
        return CompareText(entry.Name, text) < 0;
    });
    index = static_cast<int>(at - Entries.begin());
    return at != Entries.end() && CompareText(at->Name, name) == 0;
}

int TAnchorList::IndexOf(std::string_view name) const
{
    int index = 0;
    return Find(name, index) ? index : -1;
}

void TAnchorList::RemoveObject(const TSectionBase* section)
{
    std::erase_if(Entries, [section](const TEntry& entry) { return entry.Section == section; });
}

void TAnchorList::RemoveObjects(const std::unordered_set<const TSectionBase*>& sections)
{
    if (sections.empty()) return;
    std::erase_if(Entries, [&sections](const TEntry& entry) { return sections.count(entry.Section) != 0; });
}
