/*
 * Keeps lists of strings, optionally sorted, and reads and writes bytes through streams over
 * memory or a disc file. Sorted lists rest on Find, whose bisection supplies both the lookup and
 * the insertion place. The streams share one position per object, which Read, Write and Seek move;
 * Size and ReadBuffer in the base class are built on those virtual calls. Loading a list or a
 * memory stream goes through ReadFileBytes, which opens a file stream, measures it and reads it in
 * one call.
 */
#include "Classes.h"

#include "Files.h"

#include <algorithm>
#include <cstring>
#include <fstream>

// ---- TStringList -----------------------------------------------------------

void TStringList::CheckIndex(int index) const
{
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
    // The text is replaced in place without reordering, so on a sorted list the caller must keep
    // the order that Find depends on.
    Items[std::size_t(index)] = std::move(text);
}

int TStringList::Add(std::string text)
{
    int index = Count();
    // Find overwrites index with the insertion place whether or not it finds a match, so a
    // duplicate is kept and goes in front of its equals.
    if (IsSorted) Find(text, index);
    Items.insert(Items.begin() + index, std::move(text));
    return index;
}

void TStringList::Insert(int index, std::string text)
{
    // An index equal to Count is allowed here and appends.
    if (index < 0 || index > Count()) throw EListError(SListIndexError(index));
    Items.insert(Items.begin() + index, std::move(text));
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Items.erase(Items.begin() + index);
}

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

// Narrows lo and hi until they cross, leaving lo at the first entry not less than the text. For
// "b" in a, B, b, c: mid 1 matches, hi becomes 0, mid 0 is less, lo becomes 1, and the result is
// true with index 1.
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
    // Sorting happens only on the change from unsorted to sorted. The stable sort leaves strings
    // that differ only in case in their earlier order.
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
        while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
        Items.emplace_back(text.substr(start, i - start));
        // Stepping past the break here means a final one ends the loop without an empty line,
        // while "a", LF, LF, "b" still gives three lines, the middle one empty.
        if (i < text.size()) {
            // CR LF is one line end; a lone CR or a lone LF is one too.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            ++i;
        }
    }
    // SetSorted does nothing to a list already marked sorted, so the flag is dropped first to
    // force the new lines into order.
    if (IsSorted) {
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
    // The file is read before the list is touched, so a failed open leaves the old lines in place.
    std::vector<std::uint8_t> bytes = ReadFileBytes(fileName);
    SetText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// ---- Streams ---------------------------------------------------------------

std::int64_t TStream::Size()
{
    // The size is found by seeking to the end, so the position is saved and put back for the
    // caller.
    std::int64_t pos = Position();
    std::int64_t size = Seek(0, TSeekOrigin::End);
    Seek(pos, TSeekOrigin::Beginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count)
{
    if (count > 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count)
{
    std::int64_t available = static_cast<std::int64_t>(Bytes.size()) - Pos;
    // Seek may leave Pos beyond the end, making available negative; that counts as nothing to
    // read. With 10 bytes, Pos 8 and count 5, n is 2.
    std::int64_t n = std::clamp<std::int64_t>(count, 0, std::max<std::int64_t>(available, 0));
    if (n > 0) std::memcpy(buffer, Bytes.data() + Pos, std::size_t(n));
    Pos += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count)
{
    if (count <= 0) return 0;
    std::size_t end = std::size_t(Pos + count);
    // Writing beyond the end fills the gap with zeros: 4 bytes, Pos 6 and count 2 grow the block
    // to 8, with bytes 4 and 5 zero.
    if (end > Bytes.size()) Bytes.resize(end);
    std::memcpy(Bytes.data() + Pos, buffer, std::size_t(count));
    Pos += count;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = origin == TSeekOrigin::Beginning ? 0
                      : origin == TSeekOrigin::Current   ? Pos
                                                         : static_cast<std::int64_t>(Bytes.size());
    // The position is held at zero or above but has no upper limit; the block itself grows only on
    // a Write.
    Pos = std::max<std::int64_t>(0, base + offset);
    return Pos;
}

void TMemoryStream::LoadFromFile(std::string_view fileName)
{
    Bytes = ReadFileBytes(fileName);
    Pos = 0;
}

struct TFileStream::Impl {
    std::ifstream In;
    std::int64_t Size = 0;
};

TFileStream::TFileStream(std::string_view fileName) : File(std::make_unique<Impl>())
{
    std::optional<std::string> path = ResolveDiscPath(fileName);
    if (path && FileExists(fileName)) File->In.open(*path, std::ios::binary);
    if (!path || !File->In.is_open()) throw EFOpenError(SFOpenError(fileName));
    File->In.seekg(0, std::ios::end);
    // The length is taken once at opening, and seeks from the end count from this stored value.
    File->Size = static_cast<std::int64_t>(File->In.tellg());
    File->In.seekg(0, std::ios::beg);
}

TFileStream::~TFileStream() = default;

std::int64_t TFileStream::Read(void* buffer, std::int64_t count)
{
    if (count <= 0) return 0;
    // A read that reaches the end sets the stream's failure flags, which would make later reads
    // fail until they are cleared.
    File->In.clear();
    File->In.read(static_cast<char*>(buffer), count);
    return static_cast<std::int64_t>(File->In.gcount());
}

std::int64_t TFileStream::Write(const void*, std::int64_t)
{
    throw EStreamError("Stream write error");
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    // tellg returns -1 on a failed stream, so the flags are cleared before the current position is
    // asked for.
    File->In.clear();
    std::int64_t base = origin == TSeekOrigin::Beginning ? 0
                      : origin == TSeekOrigin::Current   ? static_cast<std::int64_t>(File->In.tellg())
                                                         : File->Size;
    std::int64_t pos = std::max<std::int64_t>(0, base + offset);
    File->In.seekg(pos);
    return pos;
}

std::vector<std::uint8_t> ReadFileBytes(std::string_view fileName)
{
    TFileStream stream(fileName);
    // Size restores the position, so the read that follows starts at the first byte.
    std::int64_t size = stream.Size();
    std::vector<std::uint8_t> bytes(std::size_t(std::max<std::int64_t>(size, 0)));
    std::int64_t got = stream.Read(bytes.data(), size);
    // Trims the buffer to what was actually read, in case the read came up short.
    bytes.resize(std::size_t(std::max<std::int64_t>(got, 0)));
    return bytes;
}
