// A list that holds its first N items in itself and only the rest on the
// heap. Most text sections have one font span and one line, so keeping
// those in the section saves a block apiece.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <class T, std::size_t N>
class TSmallList {
    static_assert(N > 0);

public:
    TSmallList() = default;
    TSmallList(const TSmallList&) = delete;
    TSmallList& operator=(const TSmallList&) = delete;
    ~TSmallList()
    {
        clear();
        if (Items != Inline())
            std::free(Items);
    }

    std::size_t size() const { return Size; }
    bool empty() const { return Size == 0; }
    std::size_t capacity() const { return Capacity; }

    T& operator[](std::size_t i) { return Items[i]; }
    const T& operator[](std::size_t i) const { return Items[i]; }
    T& back() { return Items[Size - 1]; }
    const T& back() const { return Items[Size - 1]; }
    T* begin() { return Items; }
    T* end() { return Items + Size; }
    const T* begin() const { return Items; }
    const T* end() const { return Items + Size; }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (Size == Capacity) {
            // The item is made before the move, as it may refer to an old one.
            T made(std::forward<Args>(args)...);
            Reserve(Capacity * 2);
            return *new (Items + Size++) T(std::move(made));
        }
        return *new (Items + Size++) T(std::forward<Args>(args)...);
    }
    void push_back(const T& item) { emplace_back(item); }
    void push_back(T&& item) { emplace_back(std::move(item)); }

    void clear()
    {
        std::destroy(Items, Items + Size);
        Size = 0;
    }

    // The items of the range in place of the current ones; a heap block, when
    // needed, is of the range's exact size.
    template <class It>
    void assign(It first, It last)
    {
        clear();
        std::size_t count = static_cast<std::size_t>(std::distance(first, last));
        if (count > Capacity)
            Reserve(count);
        for (; first != last; ++first)
            new (Items + Size++) T(*first);
    }

private:
    T* Inline() { return std::launder(reinterpret_cast<T*>(Storage)); }

    void Reserve(std::size_t capacity)
    {
        T* grown = static_cast<T*>(std::malloc(capacity * sizeof(T)));
        if (!grown)
            throw std::bad_alloc();
        std::uninitialized_move(Items, Items + Size, grown);
        std::destroy(Items, Items + Size);
        if (Items != Inline())
            std::free(Items);
        Items = grown;
        Capacity = static_cast<std::uint32_t>(capacity);
    }

    alignas(T) unsigned char Storage[N * sizeof(T)];
    T* Items = Inline();
    std::uint32_t Size = 0;
    std::uint32_t Capacity = N;
};
