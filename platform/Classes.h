// String lists and streams of the class library.
#pragma once

#include "Types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A list of single-byte strings. Sorted lists keep their order on Add and find
// by bisection; comparisons ignore the case of ASCII letters.
class TStringList {
public:
    int Count() const { return static_cast<int>(Items.size()); }
    // Raises EListError "List index out of bounds (%d)" outside 0 .. Count-1.
    const std::string& Strings(int index) const;
    const std::string& operator[](int index) const { return Strings(index); }
    void Put(int index, std::string text);

    int Add(std::string text);   // sorted lists insert in order
    void Insert(int index, std::string text);
    void Delete(int index);
    void Clear() { Items.clear(); }
    int IndexOf(std::string_view text) const;   // -1 when absent
    // Bisection on a sorted list: true and the index of the match, or false
    // and the index where the text would be inserted.
    bool Find(std::string_view text, int& index) const;

    bool Sorted() const { return IsSorted; }
    void SetSorted(bool sorted);

    // Replaces the lines with those of the text: lines end at CR LF, a lone
    // CR or a lone LF; a final line break adds no empty line; a zero byte
    // ends the text.
    void SetText(std::string_view text);
    std::string Text() const;   // every line followed by CR LF
    // Reads a disc file by its Windows name (EFOpenError when missing).
    void LoadFromFile(std::string_view fileName);

private:
    void CheckIndex(int index) const;
    std::vector<std::string> Items;
    bool IsSorted = false;
};

// A string list whose strings each carry an object that the list owns (the
// old library's string list with objects, where the owner frees them).
// Sorted lists keep their order on Add and find by bisection without regard
// to the case of ASCII letters.
template <class T>
class TStringObjectList {
public:
    int Count() const { return Keys.Count(); }
    const std::string& Strings(int index) const { return Keys.Strings(index); }
    // The object of an entry; raises EListError outside 0 .. Count-1.
    T* Objects(int index) const
    {
        (void)Keys.Strings(index);
        return Values[std::size_t(index)].get();
    }
    int AddObject(std::string text, std::unique_ptr<T> object)
    {
        int index = Count();
        if (Keys.Sorted()) Keys.Find(text, index);
        Keys.Insert(index, std::move(text));
        Values.insert(Values.begin() + index, std::move(object));
        return index;
    }
    // Frees the entry's object.
    void Delete(int index)
    {
        Keys.Delete(index);
        Values.erase(Values.begin() + index);
    }
    // Hands the entry's object to the caller and removes the entry.
    std::unique_ptr<T> Extract(int index)
    {
        Keys.Delete(index);
        std::unique_ptr<T> object = std::move(Values[std::size_t(index)]);
        Values.erase(Values.begin() + index);
        return object;
    }
    void Clear()
    {
        Keys.Clear();
        Values.clear();
    }
    int IndexOf(std::string_view text) const { return Keys.IndexOf(text); }
    bool Find(std::string_view text, int& index) const { return Keys.Find(text, index); }
    bool Sorted() const { return Keys.Sorted(); }
    // Only an empty list can be made sorted, so strings and objects stay paired.
    void SetSorted(bool sorted)
    {
        if (Count() == 0 || !sorted) Keys.SetSorted(sorted);
    }

private:
    TStringList Keys;
    std::vector<std::unique_ptr<T>> Values;
};

// Where a seek counts from.
enum class TSeekOrigin { Beginning, Current, End };

// A byte stream: read, write, position.
class TStream {
public:
    virtual ~TStream() = default;
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
    std::int64_t Position() { return Seek(0, TSeekOrigin::Current); }
    void SetPosition(std::int64_t pos) { Seek(pos, TSeekOrigin::Beginning); }
    std::int64_t Size();
    // Reads exactly count bytes or raises EReadError "Stream read error".
    void ReadBuffer(void* buffer, std::int64_t count);
};

// A stream over a growable block of memory.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes)) {}
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    const std::uint8_t* Memory() const { return Bytes.empty() ? nullptr : Bytes.data(); }
    std::span<const std::uint8_t> Data() const { return Bytes; }
    void Clear()
    {
        Bytes.clear();
        Pos = 0;
    }
    void LoadFromFile(std::string_view fileName);   // a disc file by its Windows name
private:
    std::vector<std::uint8_t> Bytes;
    std::int64_t Pos = 0;
};

// A read-only stream over a disc file. Raises EFOpenError "Cannot open file %s"
// (with the name as given) when the file cannot be opened.
class TFileStream : public TStream {
public:
    explicit TFileStream(std::string_view fileName);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;   // raises: read only
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
private:
    struct Impl;
    std::unique_ptr<Impl> File;
};

// The whole content of a disc file; raises EFOpenError when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(std::string_view fileName);
