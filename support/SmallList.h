// A list that holds its first N items in itself and only the rest on the
// heap. Most text sections have one font span and one line, so keeping
// those in the section saves a block apiece. The room for the inline items
// doubles as the pointer to the heap block once the list has one, so the
// list costs the section N items and two counts. The heap block comes from
// the slab pool of the list's document, named by whoever grows the list (so
// the list holds no pointer to it), as the lists live as long as their
// document; freeing finds the pool from the block.
#pragma once

#include "support/SlabPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <class T, std::size_t N>
class TSmallList {
    static_assert(N > 0);

public:
    TSmallList() {}
    TSmallList(const TSmallList&) = delete;
    TSmallList& operator=(const TSmallList&) = delete;
    ~TSmallList()
    {
        clear();
        if (OnHeap()) TSlabPool::Free(Heap, Capacity * sizeof(T));
    }

    std::size_t size() const { return Size; }
    bool empty() const { return Size == 0; }
    std::size_t capacity() const { return Capacity; }

    T* data() { return OnHeap() ? Heap : Inline(); }
    const T* data() const { return OnHeap() ? Heap : Inline(); }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& back() { return data()[Size - 1]; }
    const T& back() const { return data()[Size - 1]; }
    T* begin() { return data(); }
    T* end() { return data() + Size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + Size; }

    // The operations that may need a heap block take it from the pool given.
    template <class... Args>
    T& emplace_back(TSlabPool& pool, Args&&... args)
    {
        if (Size == Capacity) {
            // The item is made before the move, as it may refer to an old one.
            T made(std::forward<Args>(args)...);
            // At least three on the heap: a text section with more than one
            // font span mostly has three (before, inside and after a tag).
            Reserve(pool, std::max<std::size_t>(std::size_t(Capacity) * 2, 3));
            return *new (data() + Size++) T(std::move(made));
        }
        return *new (data() + Size++) T(std::forward<Args>(args)...);
    }
    // Room for at least capacity items, the items kept.
    void reserve(TSlabPool& pool, std::size_t capacity)
    {
        if (capacity > Capacity) Reserve(pool, capacity);
    }
    void push_back(TSlabPool& pool, const T& item) { emplace_back(pool, item); }
    void push_back(TSlabPool& pool, T&& item) { emplace_back(pool, std::move(item)); }

    void clear()
    {
        T* items = data();
        std::destroy(items, items + Size);
        Size = 0;
    }

    // The items of the range in place of the current ones; a heap block, when
    // needed, is of the range's exact size.
    template <class It>
    void assign(TSlabPool& pool, It first, It last)
    {
        clear();
        std::size_t count = static_cast<std::size_t>(std::distance(first, last));
        if (count > Capacity) Reserve(pool, count);
        T* items = data();
        for (; first != last; ++first)
            new (items + Size++) T(*first);
    }

    // Gives back the room beyond the items: they move into the list itself
    // when they fit there, else into a heap block of their exact number from
    // the pool given.
    void shrink_to_fit(TSlabPool& pool)
    {
        if (!OnHeap() || Size == Capacity) return;
        if (Size > N) {
            Reserve(pool, Size);
            return;
        }
        T* old = Heap;   // the inline room overlaps the pointer
        std::uninitialized_move(old, old + Size, Inline());
        std::destroy(old, old + Size);
        TSlabPool::Free(old, Capacity * sizeof(T));
        Capacity = N;
    }

    // The heap block, when it came from another pool, moves to the one given.
    void move_to(TSlabPool& pool)
    {
        if (!OnHeap()) return;
        const TSlabPool* owner = TSlabPool::OwnerOf(Heap, Capacity * sizeof(T));
        if (owner && owner != &pool) Reserve(pool, Capacity);
    }

private:
    bool OnHeap() const { return Capacity > N; }
    T* Inline() { return std::launder(reinterpret_cast<T*>(Storage)); }
    const T* Inline() const { return std::launder(reinterpret_cast<const T*>(Storage)); }

    void Reserve(TSlabPool& pool, std::size_t capacity)
    {
        T* grown = static_cast<T*>(pool.Allocate(capacity * sizeof(T)));
        T* items = data();
        std::uninitialized_move(items, items + Size, grown);
        std::destroy(items, items + Size);
        if (OnHeap()) TSlabPool::Free(Heap, Capacity * sizeof(T));
        Heap = grown;
        Capacity = static_cast<std::uint32_t>(capacity);
    }

    union {
        alignas(T) unsigned char Storage[N * sizeof(T)];
        T* Heap;
    };
    std::uint32_t Size = 0;
    std::uint32_t Capacity = N;
};
