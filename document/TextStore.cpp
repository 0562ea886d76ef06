// The text store: blocks of 64 KB filled one text after the other; a long
// text has a block of its own.
#include "document/VeskSubs.h"

#include <cstdint>
#include <cstring>

char* TTextStore::AddBlock(std::size_t size, bool shared)
{
    auto block = std::make_unique_for_overwrite<char[]>(size);
    char* data = block.get();
    Blocks.push_back({std::move(block), size, shared});
    return data;
}

char* TTextStore::Take(std::size_t size)
{
    if (size > Left) {
        Next = AddBlock(BlockSize, true);
        Left = BlockSize;
    }
    char* taken = Next;
    Next += size;
    Left -= size;
    return taken;
}

char* TTextStore::Keep(std::string_view text)
{
    std::size_t size = text.size() + 1;
    char* kept;
    if (size > LongText) {
        // In a block of its own, so that the current one goes on.
        kept = AddBlock(size, false);
    } else {
        kept = Take(size);
        Last = kept;
    }
    std::memcpy(kept, text.data(), text.size());
    kept[text.size()] = 0;
    return kept;
}

char* TTextStore::Reserve(char* piece, std::size_t length, std::size_t size)
{
    if (size > LongText) return ReserveLong(piece, length, size);
    if (piece && piece == Last && piece + size <= Next + Left) {
        Left -= size - static_cast<std::size_t>(Next - piece);
        Next = piece + size;
        return piece;
    }
    char* room = Take(size);
    if (length > 0) std::memcpy(room, piece, length);
    Last = room;
    return room;
}

char* TTextStore::ReserveLong(char* piece, std::size_t length, std::size_t size)
{
    auto grown = std::make_unique_for_overwrite<char[]>(size);
    char* room = grown.get();
    if (length > 0) std::memcpy(room, piece, length);
    // The text's own block, which is near the end, is replaced.
    for (auto block = Blocks.rbegin(); piece && block != Blocks.rend(); ++block)
        if (!block->Shared && block->Data.get() == piece) {
            *block = {std::move(grown), size, false};
            return room;
        }
    // It leaves the shared blocks: when it was made last, its room comes back.
    if (piece && piece == Last) {
        Left += static_cast<std::size_t>(Next - piece);
        Next = piece;
        Last = nullptr;
    }
    Blocks.push_back({std::move(grown), size, false});
    return room;
}

void TTextStore::Trim(char* piece, std::size_t size)
{
    if (piece != Last || piece + size > Next) return;
    Left += static_cast<std::size_t>(Next - piece) - size;
    Next = piece + size;
}

bool TTextStore::Holds(const char* text) const
{
    if (text && text == Last) return true;
    // Pointers into different blocks are compared through their addresses.
    auto address = reinterpret_cast<std::uintptr_t>(text);
    for (const TBlock& block : Blocks) {
        auto start = reinterpret_cast<std::uintptr_t>(block.Data.get());
        if (address >= start && address < start + block.Size) return true;
    }
    return false;
}

std::size_t TTextStore::Bytes() const
{
    std::size_t bytes = 0;
    for (const TBlock& block : Blocks)
        bytes += block.Size;
    return bytes;
}

void TTextStore::Clear()
{
    Blocks.clear();
    Next = nullptr;
    Left = 0;
    Last = nullptr;
}
