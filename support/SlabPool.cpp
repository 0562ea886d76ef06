// The slab pool: 16 KB slabs aligned to their size, cut from regions of
// 256 KB, each slab cut into blocks of one size class. A freed block goes to
// its slab's free list, the slab found from the block's address; an emptied
// slab goes back to its region, an emptied region to the heap.
#include "support/SlabPool.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VESK_SLAB_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VESK_SLAB_BYPASS 1
#endif
#endif

namespace slab_pool {
namespace {

#ifndef VESK_SLAB_BYPASS

constexpr std::size_t SlabSize = 16 * 1024;
constexpr std::size_t SlabsPerRegion = 16;
constexpr std::size_t Granule = 8;
constexpr std::size_t MaxBlock = 256;
constexpr std::size_t Classes = MaxBlock / Granule;

struct TFreeBlock {
    TFreeBlock* Next;
};

struct TRegion;

// A slab's header, at its start; the blocks follow.
struct alignas(16) TSlab {
    TRegion* Region = nullptr;
    TSlab* Prev = nullptr;   // among the open slabs of its class, or the region's free slabs
    TSlab* Next = nullptr;
    TFreeBlock* Free = nullptr;
    std::uint32_t Live = 0;   // blocks handed out and not freed
    std::uint32_t Cut = 0;    // blocks cut from the fresh room so far
    std::uint32_t Capacity = 0;
    std::uint32_t BlockSize = 0;
    bool IsOpen = false;
};

constexpr std::size_t HeaderSize = (sizeof(TSlab) + 15) / 16 * 16;

// One block from the heap, cut into slabs at addresses aligned to their
// size (an unaligned start loses one slab's worth). A slab whose blocks are
// all freed comes back to its region; a region with no slab in use goes
// back to the heap. The regions that have a slab to give (one given back,
// or one not cut yet) are listed, so that a new slab is found at once
// however many regions a large document holds.
struct TRegion {
    char* Room = nullptr;      // as the heap gave it
    char* First = nullptr;     // the first aligned slab
    std::uint32_t Cut = 0;     // slabs cut so far
    std::uint32_t Used = 0;    // slabs in use
    TSlab* Spare = nullptr;    // slabs given back, to be used again
    bool Listed = false;       // among the regions with a slab to give
    TRegion* Prev = nullptr;
    TRegion* Next = nullptr;
};

// The slabs of one size class that have a free block.
struct TSizeClass {
    TSlab* Open = nullptr;
};

TSizeClass SizeClasses[Classes];
TRegion* RoomyRegions = nullptr;

std::size_t ClassOf(std::size_t size) { return (size + Granule - 1) / Granule - 1; }

// The blocks of a size's class. (An object aligned to 16 has a size that is
// a multiple of 16, so its blocks, which start at 16 past the slab's start,
// are all aligned for it.)
std::size_t BlockSizeOf(std::size_t size) { return (ClassOf(size) + 1) * Granule; }

char* BlockAt(TSlab* slab, std::uint32_t index)
{
    return reinterpret_cast<char*>(slab) + HeaderSize + std::size_t(index) * slab->BlockSize;
}

void Open(TSizeClass& sizeClass, TSlab* slab)
{
    slab->Prev = nullptr;
    slab->Next = sizeClass.Open;
    if (sizeClass.Open)
        sizeClass.Open->Prev = slab;
    sizeClass.Open = slab;
    slab->IsOpen = true;
}

void Close(TSizeClass& sizeClass, TSlab* slab)
{
    if (slab->Prev)
        slab->Prev->Next = slab->Next;
    else
        sizeClass.Open = slab->Next;
    if (slab->Next)
        slab->Next->Prev = slab->Prev;
    slab->Prev = slab->Next = nullptr;
    slab->IsOpen = false;
}

void List(TRegion* region)
{
    region->Prev = nullptr;
    region->Next = RoomyRegions;
    if (RoomyRegions)
        RoomyRegions->Prev = region;
    RoomyRegions = region;
    region->Listed = true;
}

void Unlist(TRegion* region)
{
    if (region->Prev)
        region->Prev->Next = region->Next;
    else
        RoomyRegions = region->Next;
    if (region->Next)
        region->Next->Prev = region->Prev;
    region->Prev = region->Next = nullptr;
    region->Listed = false;
}

std::uint32_t SlabsOf(const TRegion& region) { return region.First == region.Room ? SlabsPerRegion : SlabsPerRegion - 1; }

TRegion* NewRegion()
{
    auto* region = new TRegion;
    region->Room = static_cast<char*>(::operator new(SlabsPerRegion * SlabSize));
    auto address = reinterpret_cast<std::uintptr_t>(region->Room);
    region->First = region->Room + ((SlabSize - address % SlabSize) % SlabSize);
    List(region);
    return region;
}

// Room for a slab, with the region it belongs to.
void* TakeSlabRoom(TRegion*& region)
{
    region = RoomyRegions ? RoomyRegions : NewRegion();
    void* room;
    if (TSlab* spare = region->Spare) {
        region->Spare = spare->Next;
        room = spare;
    } else {
        room = region->First + std::size_t(region->Cut++) * SlabSize;
    }
    ++region->Used;
    if (!region->Spare && region->Cut == SlabsOf(*region))
        Unlist(region);
    return room;
}

TSlab* NewSlab(std::size_t blockSize)
{
    TRegion* region = nullptr;
    void* room = TakeSlabRoom(region);
    TSlab* slab = new (room) TSlab;
    slab->Region = region;
    slab->BlockSize = static_cast<std::uint32_t>(blockSize);
    slab->Capacity = static_cast<std::uint32_t>((SlabSize - HeaderSize) / blockSize);
    return slab;
}

void ReleaseSlab(TSlab* slab)
{
    TRegion* region = slab->Region;
    slab->~TSlab();
    auto* spare = new (static_cast<void*>(slab)) TSlab;
    spare->Next = region->Spare;
    region->Spare = spare;
    if (--region->Used > 0) {
        if (!region->Listed)
            List(region);
        return;
    }
    if (region->Listed)
        Unlist(region);
    ::operator delete(region->Room);
    delete region;
}

#endif

} // namespace

#ifdef VESK_SLAB_BYPASS

void* Allocate(std::size_t size) { return ::operator new(size); }
void Free(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

void* Allocate(std::size_t size)
{
    if (size == 0 || size > MaxBlock)
        return ::operator new(size);
    TSizeClass& sizeClass = SizeClasses[ClassOf(size)];
    TSlab* slab = sizeClass.Open;
    if (!slab) {
        slab = NewSlab(BlockSizeOf(size));
        Open(sizeClass, slab);
    }
    void* block;
    if (slab->Free) {
        block = slab->Free;
        slab->Free = slab->Free->Next;
    } else {
        block = BlockAt(slab, slab->Cut++);
    }
    ++slab->Live;
    if (!slab->Free && slab->Cut == slab->Capacity)
        Close(sizeClass, slab);
    return block;
}

void Free(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (size == 0 || size > MaxBlock) {
        ::operator delete(block);
        return;
    }
    auto address = reinterpret_cast<std::uintptr_t>(block);
    TSlab* slab = reinterpret_cast<TSlab*>(address & ~std::uintptr_t(SlabSize - 1));
    TSizeClass& sizeClass = SizeClasses[ClassOf(size)];
    if (--slab->Live == 0) {
        if (slab->IsOpen)
            Close(sizeClass, slab);
        ReleaseSlab(slab);
        return;
    }
    auto* freed = static_cast<TFreeBlock*>(block);
    freed->Next = slab->Free;
    slab->Free = freed;
    if (!slab->IsOpen)
        Open(sizeClass, slab);
}

#endif

} // namespace slab_pool
