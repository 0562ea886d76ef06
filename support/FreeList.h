// The owning list that the document model derives its lists from, and its
// pooled form.
#pragma once

#include "support/SlabPool.h"

#include "platform/Exceptions.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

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
        Iterator& operator++()
        {
            ++At;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++At;
            return old;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;
    private:
        Base At{};
    };
    using iterator = Iterator<typename Storage::iterator, T>;
    using const_iterator = Iterator<typename Storage::const_iterator, const T>;

    TFreeList() = default;
    explicit TFreeList(const Room& room) : Items(room) {}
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
        for (auto& item : Items)
            item.reset();
        Storage(Items.get_allocator()).swap(Items);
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

// An owning list whose room comes from its document's slab pool, which it is
// made with: the lists of a document's flows and tables are many and small,
// and live as long as it.
template <class T>
using TPooledList = TFreeList<T, TSlabAllocator<std::unique_ptr<T>>>;
