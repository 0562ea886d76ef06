// Small classes and routines shared by the parser, the document model and the
// viewer: the owning list, tag attributes, link records, client-side image
// maps, and helpers for texts, link names and the copy buffer.
#pragma once

#include "support/HtmlSymbol.h"
#include "support/SlabPool.h"

#include "platform/Classes.h"
#include "platform/Region.h"
#include "platform/Types.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class TCanvas;

// A list that owns its items: it frees them, in index order, when it is
// cleared or destroyed. Everything else only refers to the items; Extract and
// Remove hand an item's ownership back to the caller. The document model
// derives its lists from it.
template <class T, class Room = std::allocator<std::unique_ptr<T>>>
class TFreeList {
    using Storage = std::vector<std::unique_ptr<T>, Room>;

public:
    // Iterates over the items themselves, not over their owners.
    template <class Base, class Item>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Item*;
        using reference = Item&;
        Iterator() = default;
        explicit Iterator(Base at) : At(at) {}
        Item& operator*() const { return **At; }
        Item* operator->() const { return At->get(); }
        Iterator& operator++() { ++At; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++At; return old; }
        friend bool operator==(const Iterator&, const Iterator&) = default;
    private:
        Base At{};
    };
    using iterator = Iterator<typename Storage::iterator, T>;
    using const_iterator = Iterator<typename Storage::const_iterator, const T>;

    TFreeList() = default;
    TFreeList(TFreeList&&) noexcept = default;
    TFreeList& operator=(TFreeList&& other) noexcept
    {
        if (this != &other) {
            FreeAll();
            Items = std::move(other.Items);
        }
        return *this;
    }
    virtual ~TFreeList() { FreeAll(); }

    int Count() const { return static_cast<int>(Items.size()); }
    bool Empty() const { return Items.empty(); }

    // Raise EListError "List index out of bounds (%d)" outside 0 .. Count-1.
    T& operator[](int index) { return *Items[Checked(index)]; }
    const T& operator[](int index) const { return *Items[Checked(index)]; }
    T& First() { return (*this)[0]; }
    T& Last() { return (*this)[Count() - 1]; }

    // Takes the item over and returns it. An item of a derived class is freed
    // through T, so T needs a virtual destructor then.
    template <class U>
    U& Add(std::unique_ptr<U> item)
    {
        static_assert(std::is_same_v<U, T> || std::has_virtual_destructor_v<T>);
        U& added = *item;
        Items.push_back(std::move(item));
        return added;
    }
    // Index may be Count (append).
    template <class U>
    U& Insert(int index, std::unique_ptr<U> item)
    {
        static_assert(std::is_same_v<U, T> || std::has_virtual_destructor_v<T>);
        std::size_t at = index == Count() ? Items.size() : Checked(index);
        U& added = *item;
        Items.insert(Items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
        return added;
    }

    // Frees the item and closes the gap.
    void Delete(int index) { Extract(index); }
    // Removes the item without freeing it: the caller owns it now.
    std::unique_ptr<T> Extract(int index)
    {
        auto at = Items.begin() + Checked(index);
        std::unique_ptr<T> item = std::move(*at);
        Items.erase(at);
        return item;
    }
    // The same for an item given by address; nothing when it is not in the list.
    std::unique_ptr<T> Remove(const T* item)
    {
        int index = IndexOf(item);
        return index < 0 ? nullptr : Extract(index);
    }
    int IndexOf(const T* item) const
    {
        for (std::size_t i = 0; i < Items.size(); ++i)
            if (Items[i].get() == item) return static_cast<int>(i);
        return -1;
    }

    // Frees every item in index order and empties the list, giving its room back.
    void FreeAll()
    {
        for (auto& item : Items) item.reset();
        Storage().swap(Items);
    }
    // Gives back the room kept for further items, once a list is complete.
    void Fit() { Items.shrink_to_fit(); }
    void Clear() { FreeAll(); }

    iterator begin() { return iterator(Items.begin()); }
    iterator end() { return iterator(Items.end()); }
    const_iterator begin() const { return const_iterator(Items.begin()); }
    const_iterator end() const { return const_iterator(Items.end()); }

private:
    std::size_t Checked(int index) const
    {
        if (index < 0 || index >= Count()) throw EListError(SListIndexError(index));
        return static_cast<std::size_t>(index);
    }
    Storage Items;
};

// An owning list whose room comes from the slab pool: the lists of a
// document's flows and tables are many and small, and live as long as it.
template <class T>
using TPooledList = TFreeList<T, TSlabAllocator<std::unique_ptr<T>>>;

// One attribute of a tag: its word's code (AttrUnlisted for a word that is not
// in the attribute table), its value as read and as a number.
struct TAttribute {
    TAttribute() = default;
    TAttribute(THtmlSymbol code, std::string text, int number)
        : Code(code), Number(number), Text(std::move(text)) {}
    THtmlSymbol Code = AttrUnlisted;
    int Number = 0;     // the value as a number, 0 when it is none, 1 for a bare BORDER
    std::string Text;   // empty when the attribute had no value
};

// The attributes of one tag in source order, duplicates included.
class TAttributeList : public TFreeList<TAttribute> {
public:
    // The first attribute with the code, or nothing.
    const TAttribute* FindAttribute(THtmlSymbol code) const;
};

// A link address with the name of its target frame; empty Url means no link.
struct TUrlTarget {
    std::string Url;
    std::string Target;
    // Each argument that is given replaces its field.
    void SetLink(std::optional<std::string_view> url, std::optional<std::string_view> target = std::nullopt);
    void ClearLink();
    friend bool operator==(const TUrlTarget&, const TUrlTarget&) = default;
};

// One client-side image map (MAP) with its areas in source order. Each area
// has its link (AreaLinks, empty for NOHREF), its target frame (AreaFrames)
// and its region, kept side by side.
class TMapItem {
public:
    std::string MapId;   // the map's NAME in capitals

    // Adds the area an AREA tag describes; too few coordinates add nothing.
    void AddArea(const TAttributeList& attributes);
    // The link of the first area holding the point; nothing when no area
    // holds it or the first one that does has no link.
    std::optional<TUrlTarget> AreaLinkAt(int x, int y) const;

    int AreaCount() const { return AreaLinks_.Count(); }
    const TStringList& AreaLinks() const { return AreaLinks_; }
    const TStringList& AreaFrames() const { return AreaFrames_; }
    const TRegion& AreaRegion(int index) const { return *AreaRegions.at(static_cast<std::size_t>(index)); }

private:
    TStringList AreaLinks_;
    TStringList AreaFrames_;
    std::vector<std::unique_ptr<TRegion>> AreaRegions;
};

// Where copied text is collected (the document root's CopyBuffer): one
// operation, append.
class TCopyBuffer {
public:
    // Appends the first count characters of the text (fewer when it is shorter).
    void Append(std::string_view text, int count);
    const std::string& Text() const { return Buffer; }
    void Clear() { Buffer.clear(); }
private:
    std::string Buffer;
};

inline int IntMin(int a, int b) { return a < b ? a : b; }
inline int IntMax(int a, int b) { return a > b ? a : b; }

// The text without the characters of codes up to 32 at either end.
std::string TrimText(std::string_view text);
// %XX sequences replaced by their characters, from the first "%" on until one
// is not valid; a text beginning with "%" is left as it is.
std::string DecodePercent(std::string_view text);
void ReplaceChar(std::string& text, char from, char to);
// A link in URL syntax as a DOS path: decoded, and when it holds a "/", in
// small letters with "file://" removed, "|" as ":" and "/" as "\". With
// keepCase the letters stay as written, for a caller that must tell a name
// that matches only when case is folded.
std::string UrlToDosPath(std::string_view text, bool keepCase = false);
// UrlToDosPath with the server root put in front of a path that starts with "\".
std::string ExpandServerPath(std::string_view text, std::string_view serverRoot, bool keepCase = false);

// What a page's links are expanded against: its BASE, the viewer's server
// root and the page's own full name.
struct TLinkContext {
    std::string_view Base;
    std::string_view ServerRoot;
    std::string_view PageFile;
    bool KeepCase = false;   // see UrlToDosPath
};
// A page's link as the viewer expands it into a full disc name: a name from
// the root ("\x") from the root, a full name (a drive, "\\server") as it is,
// any other from the BASE or else the page's folder. A BASE of "DosPath"
// takes every name as it is.
std::string ExpandPageLink(std::string_view link, const TLinkContext& context);

// A USEMAP value as the maps are named: upper case, trimmed, without its "#".
std::string MapNameOf(std::string_view text);
// Appends the first length characters of the text and CR LF.
void WriteCopyLine(TCopyBuffer& buffer, std::string_view text, int length);

// The width in pixels of the first count characters of the text in the
// canvas font.
int TextExtentWidth(const TCanvas& canvas, std::string_view text, int count);
// The text word-wrapped into the rectangle, one line per text height of "A",
// with the lines that do not fit below left out; a word wider than the
// rectangle is clipped. Lines go through TextRect, so a solid brush fills the
// rectangle behind each of them: callers set the brush they want.
void WrapTextInRect(TCanvas& canvas, int left, int top, int right, int bottom, std::string_view text);
// The one-pixel raised or sunken frame of tables and image borders. Its light
// edge depends on the document's background colour: light grey on a light
// background, the button highlight colour otherwise.
void Draw3DFrame(TCanvas& canvas, TColor background, int left, int top, int right, int bottom, bool raised);

// A text as a decimal integer: optional leading blanks and sign, then digits
// only; the fallback when it is not one or does not fit an int.
int DecimalValue(std::string_view text, int fallback = 0);
