// Inside the GIF reader: the LZW decoder of a frame's pixel codes.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

// The LZW code stream of one frame, decoded into pixel indexes in stream
// order. Codes are read least significant bit first from the frame's data
// sub-blocks joined together; the data ends where the sub-blocks end.
//
// Every string the table holds is a previous string followed by one pixel,
// and that is exactly what the output holds where the previous string was
// written: so an entry is kept as the place of its first pixel in the
// output and its length, and a code's string is copied from there.
class TLzwDecoder {
    static constexpr int TableSize = 4096;
    static constexpr int MaxCodeBits = 12;

public:
    TLzwDecoder(std::vector<std::uint8_t> codes, int minCodeSize)
        : Data(std::move(codes)), TotalBits(Data.size() * 8), MinSize(minCodeSize)
    {
        Data.resize(Data.size() + 8, 0);   // whole 8-byte loads at the end
    }

    // Fills out with pixels until it is full, or the end code, or the end of
    // the data. Pixels the codes do not reach are set to 0.
    void Decode(std::span<std::uint8_t> out);

private:
    // The pixels, until the output is full, the end code or the end of the
    // data; answers how many were written.
    std::size_t DecodeCodes(std::span<std::uint8_t> out);
    int ReadCode(int size)
    {
        std::uint64_t word;
        std::memcpy(&word, Data.data() + BitPos / 8, sizeof word);
        int code = int(word >> (BitPos % 8)) & ((1 << size) - 1);
        BitPos += std::size_t(size);
        return code;
    }
    bool HasCode(int size) const { return BitPos + std::size_t(size) <= TotalBits; }

    std::vector<std::uint8_t> Data;
    std::size_t TotalBits;
    std::size_t BitPos = 0;
    int MinSize;
    std::uint32_t Start[TableSize];   // where the entry's string was written
    std::uint16_t Length[TableSize];
};
