// Memory for many small objects that all go at once: blocks are handed out
// one after the other from large chunks and given back together by Clear,
// never one by one. Objects made one after the other lie one after the
// other, as a long list of them is then read.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class TBlockArena {
public:
    TBlockArena() = default;
    TBlockArena(const TBlockArena&) = delete;
    TBlockArena& operator=(const TBlockArena&) = delete;

    // A block of the size, aligned for any object; valid until Clear.
    void* Allocate(std::size_t size);
    void Clear();

    static constexpr std::size_t Alignment = 16;
    static constexpr std::size_t ChunkSize = 64 * 1024;

private:
    std::vector<std::unique_ptr<std::byte[]>> Chunks;
    std::byte* Next = nullptr;
    std::size_t Left = 0;
};
