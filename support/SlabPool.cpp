// The slab pool: 16 KB slabs aligned to their size, cut from regions of
// 256 KB, each slab cut into blocks of one size class. A freed block goes to
// its slab's free list, the slab (and through it the pool) found from the
// block's address; an emptied slab goes back to its region, an emptied
// region to the heap.
#include "support/SlabPool.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VESK_SLAB_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_SLAB_ASAN 1
#endif
#endif

#ifdef VESK_SLAB_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t SlabSize = 16 * 1024;
constexpr std::size_t SlabsPerRegion = 16;

#if !defined(NDEBUG) || defined(VESK_SLAB_ASAN)
constexpr bool CheckedBuild = true;
#else
constexpr bool CheckedBuild = false;
#endif

// Room the sanitizer reports when it is touched: a slab's uncut room and
// every freed block, until the pool hands it out again.
void Poison([[maybe_unused]] void* room, [[maybe_unused]] std::size_t size)
{
#ifdef VESK_SLAB_ASAN
    ASAN_POISON_MEMORY_REGION(room, size);
#endif
}

void Unpoison([[maybe_unused]] void* room, [[maybe_unused]] std::size_t size)
{
#ifdef VESK_SLAB_ASAN
    ASAN_UNPOISON_MEMORY_REGION(room, size);
#endif
}

struct TFreeBlock {
    TFreeBlock* Next;
};

std::size_t ClassOf(std::size_t size) { return (size + TSlabPool::Granule - 1) / TSlabPool::Granule - 1; }

// The blocks of a size's class. (An object aligned to 16 has a size that is
// a multiple of 16, so its blocks, which start at 16 past the slab's start,
// are all aligned for it.)
std::size_t BlockSizeOf(std::size_t size) { return (ClassOf(size) + 1) * TSlabPool::Granule; }

}   // namespace

// A slab's header, at its start; the blocks follow. Pool is none once the
// pool has gone with blocks of the slab still in use.
struct alignas(16) TSlabPool::TSlab {
    TRegion* Region = nullptr;
    TSlabPool* Pool = nullptr;
    TSlab* Prev = nullptr;   // among the open slabs of its class, or the region's free slabs
    TSlab* Next = nullptr;
    TFreeBlock* Free = nullptr;
    std::uint32_t Live = 0;   // blocks handed out and not freed
    std::uint32_t Cut = 0;    // blocks cut from the fresh room so far
    std::uint32_t Capacity = 0;
    std::uint32_t BlockSize = 0;
    bool IsOpen = false;
};

namespace {

constexpr std::size_t HeaderSize = (sizeof(TSlabPool::TSlab) + 15) / 16 * 16;

TSlabPool::TSlab* SlabOf(const void* block)
{
    auto address = reinterpret_cast<std::uintptr_t>(block);
    return reinterpret_cast<TSlabPool::TSlab*>(address & ~std::uintptr_t(SlabSize - 1));
}

char* BlockAt(TSlabPool::TSlab* slab, std::uint32_t index)
{
    return reinterpret_cast<char*>(slab) + HeaderSize + std::size_t(index) * slab->BlockSize;
}

void PoisonBlocks(TSlabPool::TSlab* slab) { Poison(reinterpret_cast<char*>(slab) + HeaderSize, SlabSize - HeaderSize); }

}   // namespace

// One block from the heap, cut into slabs at addresses aligned to their
// size (an unaligned start loses one slab's worth). A slab whose blocks are
// all freed comes back to its region; a region with no slab in use goes
// back to the heap. The regions that have a slab to give are listed, so
// that a new slab is found at once however many regions a large document
// holds.
struct TSlabPool::TRegion {
    char* Room = nullptr;     // as the heap gave it
    char* First = nullptr;    // the first aligned slab
    std::uint32_t Cut = 0;    // slabs cut so far
    std::uint32_t Used = 0;   // slabs in use
    TSlab* Spare = nullptr;   // slabs given back, to be used again
    bool Listed = false;      // among the regions with a slab to give
    TRegion* Prev = nullptr;
    TRegion* Next = nullptr;
    TRegion* PrevOfAll = nullptr;
    TRegion* NextOfAll = nullptr;
};

namespace {

std::uint32_t SlabsOf(const TSlabPool::TRegion& region)
{
    return region.First == region.Room ? SlabsPerRegion : SlabsPerRegion - 1;
}

void DeleteRegion(TSlabPool::TRegion* region)
{
    Unpoison(region->Room, SlabsPerRegion * SlabSize);
    ::operator delete(region->Room);
    delete region;
}

}   // namespace

bool TSlabPool::StopsOnLiveBlocks() { return CheckedBuild; }

TSlabPool::~TSlabPool()
{
    if (Slabs == 0) return;
    if (CheckedBuild) {
        std::fprintf(stderr, "TSlabPool: destroyed with %zu slabs still in use\n", Slabs);
        std::abort();
    }
    // The blocks still in use keep their slabs and regions; each one freed
    // later goes to its region alone, the last one taking the region along.
    for (TRegion* region = AllRegions; region; region = region->NextOfAll)
        for (std::uint32_t i = 0; i < region->Cut; ++i)
            reinterpret_cast<TSlab*>(region->First + std::size_t(i) * SlabSize)->Pool = nullptr;
}

void TSlabPool::Open(TSlab* slab)
{
    TSlab*& open = OpenSlabs[ClassOf(slab->BlockSize)];
    slab->Prev = nullptr;
    slab->Next = open;
    if (open) open->Prev = slab;
    open = slab;
    slab->IsOpen = true;
}

void TSlabPool::Close(TSlab* slab)
{
    if (slab->Prev)
        slab->Prev->Next = slab->Next;
    else
        OpenSlabs[ClassOf(slab->BlockSize)] = slab->Next;
    if (slab->Next) slab->Next->Prev = slab->Prev;
    slab->Prev = slab->Next = nullptr;
    slab->IsOpen = false;
}

void TSlabPool::List(TRegion* region)
{
    region->Prev = nullptr;
    region->Next = RoomyRegions;
    if (RoomyRegions) RoomyRegions->Prev = region;
    RoomyRegions = region;
    region->Listed = true;
}

void TSlabPool::Unlist(TRegion* region)
{
    if (region->Prev)
        region->Prev->Next = region->Next;
    else
        RoomyRegions = region->Next;
    if (region->Next) region->Next->Prev = region->Prev;
    region->Prev = region->Next = nullptr;
    region->Listed = false;
}

TSlabPool::TRegion* TSlabPool::NewRegion()
{
    auto* region = new TRegion;
    region->Room = static_cast<char*>(::operator new(SlabsPerRegion* SlabSize));
    auto address = reinterpret_cast<std::uintptr_t>(region->Room);
    region->First = region->Room + ((SlabSize - address % SlabSize) % SlabSize);
    region->NextOfAll = AllRegions;
    if (AllRegions) AllRegions->PrevOfAll = region;
    AllRegions = region;
    List(region);
    return region;
}

// Room for a slab, with the region it belongs to.
void* TSlabPool::TakeSlabRoom(TRegion*& region)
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
    if (!region->Spare && region->Cut == SlabsOf(*region)) Unlist(region);
    return room;
}

TSlabPool::TSlab* TSlabPool::NewSlab(std::size_t blockSize)
{
    TRegion* region = nullptr;
    void* room = TakeSlabRoom(region);
    TSlab* slab = new (room) TSlab;
    slab->Region = region;
    slab->Pool = this;
    slab->BlockSize = static_cast<std::uint32_t>(blockSize);
    slab->Capacity = static_cast<std::uint32_t>((SlabSize - HeaderSize) / blockSize);
    PoisonBlocks(slab);
    ++Slabs;
    return slab;
}

void TSlabPool::ReleaseSlab(TSlab* slab)
{
    --Slabs;
    TRegion* region = slab->Region;
    slab->~TSlab();
    auto* spare = new (static_cast<void*>(slab)) TSlab;
    PoisonBlocks(spare);
    spare->Next = region->Spare;
    region->Spare = spare;
    if (--region->Used > 0) {
        if (!region->Listed) List(region);
        return;
    }
    if (region->Listed) Unlist(region);
    if (region->PrevOfAll)
        region->PrevOfAll->NextOfAll = region->NextOfAll;
    else
        AllRegions = region->NextOfAll;
    if (region->NextOfAll) region->NextOfAll->PrevOfAll = region->PrevOfAll;
    DeleteRegion(region);
}

// A block of a pool that has gone: its slab and region only count it.
void TSlabPool::FreeOrphan(TSlab* slab) noexcept
{
    if (--slab->Live > 0) return;
    TRegion* region = slab->Region;
    if (--region->Used == 0) DeleteRegion(region);
}

void* TSlabPool::Allocate(std::size_t size)
{
    if (size == 0 || size > MaxBlock) return ::operator new(size);
    TSlab* slab = OpenSlabs[ClassOf(size)];
    if (!slab) {
        slab = NewSlab(BlockSizeOf(size));
        Open(slab);
    }
    char* block;
    if (slab->Free) {
        block = reinterpret_cast<char*>(slab->Free);
        Unpoison(block, slab->BlockSize);
        slab->Free = slab->Free->Next;
    } else {
        block = BlockAt(slab, slab->Cut++);
        Unpoison(block, slab->BlockSize);
    }
    // What lies past the size asked for stays out of reach.
    Poison(block + size, slab->BlockSize - size);
    ++slab->Live;
    if (!slab->Free && slab->Cut == slab->Capacity) Close(slab);
    return block;
}

void TSlabPool::Free(void* block, std::size_t size) noexcept
{
    if (!block) return;
    if (size == 0 || size > MaxBlock) {
        ::operator delete(block);
        return;
    }
    TSlab* slab = SlabOf(block);
    TSlabPool* pool = slab->Pool;
    if (!pool) {
        Poison(block, slab->BlockSize);
        FreeOrphan(slab);
        return;
    }
    if (--slab->Live == 0) {
        if (slab->IsOpen) pool->Close(slab);
        pool->ReleaseSlab(slab);
        return;
    }
    Unpoison(block, sizeof(TFreeBlock));
    auto* freed = static_cast<TFreeBlock*>(block);
    freed->Next = slab->Free;
    slab->Free = freed;
    Poison(block, slab->BlockSize);
    if (!slab->IsOpen) pool->Open(slab);
}

const TSlabPool* TSlabPool::OwnerOf(const void* block, std::size_t size) noexcept
{
    if (!block || size == 0 || size > MaxBlock) return nullptr;
    return SlabOf(block)->Pool;
}
