// Blocks of a few fixed sizes for the many small objects of a document
// (sections, flows, cells, rows), cut from large aligned slabs instead of
// being asked of the C library's heap one by one: a table page makes tens of
// thousands of them, and freeing them block by block made its heap merge and
// sort free room for a fifth of a load. A slab goes back to its region as
// soon as the last block cut from it is freed, and a region with no slab in
// use goes back to the heap, so a cleared document keeps none.
// The pool belongs to the thread that builds and shows documents (objects
// are made and freed on one thread, as the whole model is). Built with a
// sanitizer, every block comes from the ordinary heap, where the sanitizer
// watches it.
#pragma once

#include <cstddef>

namespace slab_pool {

// Room of size bytes, aligned for an object of that size (to 16 for a
// multiple of 16, else to 8).
void* Allocate(std::size_t size);
// Gives back what Allocate gave for the same size.
void Free(void* block, std::size_t size) noexcept;

} // namespace slab_pool

// A base whose class-level operator new and delete go through the pool, for
// the class and those derived from it (delete is told the size of the
// object's own class through its virtual destructor). It adds no bytes.
struct TSlabAllocated {
    static void* operator new(std::size_t size) { return slab_pool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { slab_pool::Free(block, size); }
};

// An allocator for the standard containers through the pool, for the lists a
// document keeps as long as it lives.
template <class T>
struct TSlabAllocator {
    using value_type = T;
    TSlabAllocator() = default;
    template <class U>
    TSlabAllocator(const TSlabAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(slab_pool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { slab_pool::Free(p, n * sizeof(T)); }
    template <class U>
    friend bool operator==(const TSlabAllocator&, const TSlabAllocator<U>&) noexcept { return true; }
};
