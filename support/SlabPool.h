// Blocks of a few fixed sizes for the many small objects of a document
// (sections, flows, cells, rows), cut from large aligned slabs instead of
// being asked of the C library's heap one by one: a table page makes tens of
// thousands of them, and freeing them block by block made its heap merge and
// sort free room for a fifth of a load. A slab goes back to its region as
// soon as the last block cut from it is freed, and a region with no slab in
// use goes back to the heap, so a cleared document keeps none.
//
// Each document root owns a pool and makes its objects through it (Make);
// a block names its pool through its slab's header, so freeing needs no
// pool. A pool is used on one thread, as the whole model is. Built with the
// address sanitizer, a slab's uncut room and every freed block are poisoned,
// so the sanitizer sees the pool that runs in production.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

struct TSlabAllocated;

class TSlabPool {
public:
    TSlabPool() = default;
    TSlabPool(const TSlabPool&) = delete;
    TSlabPool& operator=(const TSlabPool&) = delete;
    // Every block should have gone back by now; a build with checks stops
    // when one has not, a build without leaves those slabs to their blocks.
    ~TSlabPool();

    // Room of size bytes, aligned for an object of that size (to 16 for a
    // multiple of 16, else to 8). A block larger than the largest size class
    // comes from the heap.
    void* Allocate(std::size_t size);
    // Gives back what Allocate of any pool gave for the same size, to the
    // pool that gave it.
    static void Free(void* block, std::size_t size) noexcept;
    // The pool a block of that size came from; none for a block of the heap.
    static const TSlabPool* OwnerOf(const void* block, std::size_t size) noexcept;

    // An object of a class derived from TSlabAllocated, in a block of the
    // pool; deleting it gives the block back through the class's operator
    // delete.
    template <class T, class... Args>
    std::unique_ptr<T> Make(Args&&... args)
    {
        static_assert(std::is_base_of_v<TSlabAllocated, T>, "only pooled classes free their blocks to the pool");
        static_assert(alignof(T) <= 16);
        void* room = Allocate(sizeof(T));
        try {
            return std::unique_ptr<T>(::new (room) T(std::forward<Args>(args)...));
        } catch (...) {
            Free(room, sizeof(T));
            throw;
        }
    }

    // Slabs holding a block in use.
    std::size_t SlabsInUse() const { return Slabs; }
    // Whether a pool that goes with blocks in use stops the program (in a
    // build with assertions or the address sanitizer).
    static bool StopsOnLiveBlocks();

    // Blocks up to this size come from slabs, in classes a granule apart.
    static constexpr std::size_t MaxBlock = 256;
    static constexpr std::size_t Granule = 8;

    // (Known only where the pool is made.)
    struct TSlab;
    struct TRegion;

private:
    static constexpr std::size_t Classes = MaxBlock / Granule;

    TSlab* NewSlab(std::size_t blockSize);
    void* TakeSlabRoom(TRegion*& region);
    TRegion* NewRegion();
    void ReleaseSlab(TSlab* slab);
    void Open(TSlab* slab);
    void Close(TSlab* slab);
    void List(TRegion* region);
    void Unlist(TRegion* region);
    static void FreeOrphan(TSlab* slab) noexcept;

    // For each size class, the slabs that have a free block.
    TSlab* OpenSlabs[Classes] = {};
    // The regions that have a slab to give (one given back, or one not cut yet).
    TRegion* RoomyRegions = nullptr;
    // Every region, for the pool's end.
    TRegion* AllRegions = nullptr;
    std::size_t Slabs = 0;
};

// A base whose objects are made only through a pool (TSlabPool::Make): the
// plain class-level operator new is deleted, so no object is allocated
// without an owner by accident. Delete, told the size of the object's own
// class through its virtual destructor, frees to the pool that made it. It
// adds no bytes.
struct TSlabAllocated {
    static void* operator new(std::size_t) = delete;
    static void operator delete(void* block, std::size_t size) noexcept { TSlabPool::Free(block, size); }
};

// An allocator for the standard containers through a pool, for the lists a
// document keeps as long as it lives. Any of them frees what any other
// allocated (the block names its pool), so all compare equal.
template <class T>
class TSlabAllocator {
public:
    using value_type = T;
    // (Not explicit: a pooled list is made from its document's pool.)
    TSlabAllocator(TSlabPool& pool) noexcept : Pool(&pool) {}
    template <class U>
    TSlabAllocator(const TSlabAllocator<U>& other) noexcept : Pool(other.Pool)
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(Pool->Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { TSlabPool::Free(p, n * sizeof(T)); }
    template <class U>
    friend bool operator==(const TSlabAllocator&, const TSlabAllocator<U>&) noexcept
    {
        return true;
    }

private:
    template <class U>
    friend class TSlabAllocator;
    TSlabPool* Pool;
};
