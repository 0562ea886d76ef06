// Where the texts of a document's sections live.
#pragma once

#include "support/SlabPool.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// The texts of a document's sections, one after the other in large blocks,
// in the order the sections were made: a section's text costs no block of
// its own, and a layout reads the texts in the order they lie. While a
// section is made, its text grows in place at the end of the store; a text
// too long to share a block has one of its own, in the store all the same.
// The store also names the pool of its document, from which the sections
// whose texts it holds take the room of their small lists.
class TTextStore {
public:
    explicit TTextStore(TSlabPool& pool) : Pool(pool) {}
    TTextStore(const TTextStore&) = delete;
    TTextStore& operator=(const TTextStore&) = delete;

    // A copy of the text with a zero after it, valid until Clear.
    char* Keep(std::string_view text);
    // Room of exactly size bytes for a growing text, its first length bytes
    // (at piece, when there is one) kept: in place when the text is the last
    // one made and the room is there. A text too long to share a block gets
    // a block of its own, and the one it had goes.
    char* Reserve(char* piece, std::size_t length, std::size_t size);
    // The room of the text made last cut to size bytes; nothing for another.
    void Trim(char* piece, std::size_t size);
    // Whether the text lies in one of the store's blocks.
    bool Holds(const char* text) const;
    // The bytes of all blocks.
    std::size_t Bytes() const;
    void Clear();

    TSlabPool& Pool;

    static constexpr std::size_t BlockSize = 64 * 1024;
    static constexpr std::size_t LongText = BlockSize / 4;

private:
    char* Take(std::size_t size);
    char* AddBlock(std::size_t size, bool shared);
    char* ReserveLong(char* piece, std::size_t length, std::size_t size);
    struct TBlock {
        std::unique_ptr<char[]> Data;
        std::size_t Size;
        bool Shared;   // cut into texts one after the other; else a long text's own
    };
    std::vector<TBlock> Blocks;
    char* Next = nullptr;   // the free room of the current block
    std::size_t Left = 0;
    char* Last = nullptr;   // the text made last, which ends at Next
};
