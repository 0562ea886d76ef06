// The arena: 64 KB chunks cut in order; a block larger than a quarter chunk
// has a chunk of its own.
#include "support/BlockArena.h"

void* TBlockArena::Allocate(std::size_t size)
{
    size = (size + Alignment - 1) / Alignment * Alignment;
    if (size > ChunkSize / 4) {
        auto own = std::make_unique_for_overwrite<std::byte[]>(size);
        void* block = own.get();
        Chunks.push_back(std::move(own));
        return block;
    }
    if (size > Left) {
        auto chunk = std::make_unique_for_overwrite<std::byte[]>(ChunkSize);
        Next = chunk.get();
        Left = ChunkSize;
        Chunks.push_back(std::move(chunk));
    }
    void* block = Next;
    Next += size;
    Left -= size;
    return block;
}

void TBlockArena::Clear()
{
    Chunks.clear();
    Next = nullptr;
    Left = 0;
}
