// The LZW decoder of GIF frames.
#include "images/formats/GifLzw.h"

#include <algorithm>

namespace {

// Copies n pixels from an earlier place of the output, front to back, as
// far as the output reaches; the copy may run into the pixels it writes
// (a string followed by its own first pixel).
inline void CopyString(std::uint8_t* out, std::size_t from, std::size_t to, std::size_t n, std::size_t count)
{
    if (to + n > count) n = count - to;
    std::size_t apart = to - from;
    if (apart >= 16 && n <= 16 && to + 16 <= count) {
        // Short strings move as one 16-byte block; what lands past the
        // string is written again by the strings after it.
        std::memcpy(out + to, out + from, 16);
        return;
    }
    if (apart >= n) {
        std::memcpy(out + to, out + from, n);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        out[to + i] = out[from + i];
}

}   // namespace

std::size_t TLzwDecoder::DecodeCodes(std::span<std::uint8_t> out)
{
    const int clear = 1 << MinSize, end = clear + 1;
    for (int c = 0; c < clear; ++c)
        Length[c] = 1;
    int size = MinSize + 1, next = clear + 2;
    bool first = true;
    // The previous string: where it was written and how long it is.
    std::size_t pos = 0, prevAt = 0, prevLength = 0, count = out.size();
    std::uint8_t* dst = out.data();
    while (pos < count && HasCode(size)) {
        int code = ReadCode(size);
        if (code == clear) {
            size = MinSize + 1;
            next = clear + 2;
            first = true;
            continue;
        }
        if (code == end) return pos;
        std::size_t at = pos;
        if (first) {
            // The first code after a clear is taken directly as a pixel,
            // whatever its value: the table holds nothing yet.
            dst[pos++] = std::uint8_t(code);
            first = false;
            prevAt = at;
            prevLength = 1;
            continue;
        }
        std::size_t length;
        if (code < clear) {
            dst[pos++] = std::uint8_t(code);
            length = 1;
        } else if (code < next) {
            length = Length[code];
            CopyString(dst, Start[code], pos, length, count);
            pos += length;
        } else {
            // Not in the table yet: the previous string and its own first
            // pixel, which is the entry about to be made.
            length = prevLength + 1;
            CopyString(dst, prevAt, pos, length, count);
            pos += length;
        }
        // The new entry: the previous string, where it was just written,
        // and the first pixel of this one, which follows it there. Strings
        // stay within the output, so their lengths fit 16 bits only while
        // the output does; a longer one is not kept.
        if (next < TableSize && prevLength + 1 <= 0xFFFF) {
            Start[next] = std::uint32_t(prevAt);
            Length[next] = std::uint16_t(prevLength + 1);
            ++next;
            if (next >= 1 << size && size < MaxCodeBits) ++size;
        }
        prevAt = at;
        prevLength = length;
    }
    return pos;
}

void TLzwDecoder::Decode(std::span<std::uint8_t> out)
{
    // Code sizes of 12 bits and more leave no room for a table: nothing decodes.
    if (MinSize >= MaxCodeBits || out.empty()) return;
    std::size_t pos = std::min(DecodeCodes(out), out.size());
    // A short string's block copy may have run past the last string.
    std::fill(out.begin() + std::ptrdiff_t(pos), out.begin() + std::ptrdiff_t(std::min(out.size(), pos + 16)), 0);
}
