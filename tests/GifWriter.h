// GIF files written byte by byte for the tests, the benchmark and the fuzz
// seeds: an LZW encoder, raw code streams for broken ones, and a builder for
// the blocks (screen, colour tables, control, loop and comment extensions,
// frames, trailer).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace gifwriter {

using Bytes = std::vector<std::uint8_t>;

// Codes packed least significant bit first.
class TBitWriter {
public:
    void Put(int code, int size)
    {
        Acc |= std::uint32_t(code) << Bits;
        Bits += size;
        while (Bits >= 8) {
            Out.push_back(std::uint8_t(Acc));
            Acc >>= 8;
            Bits -= 8;
        }
    }
    Bytes Finish()
    {
        if (Bits > 0) Out.push_back(std::uint8_t(Acc));
        Acc = 0;
        Bits = 0;
        return std::move(Out);
    }

private:
    Bytes Out;
    std::uint32_t Acc = 0;
    int Bits = 0;
};

// The LZW code stream of the indexes: a clear code first, a clear code
// whenever the table fills, the end code last.
inline Bytes LzwEncode(std::span<const std::uint8_t> pixels, int minSize)
{
    const int clear = 1 << minSize, end = clear + 1;
    int size = minSize + 1, next = clear + 2;
    // Pixels are below the clear code: (string, pixel) pairs index a table.
    std::vector<std::uint32_t> stamp(std::size_t(4096) * std::size_t(clear), 0);
    std::vector<std::uint16_t> codes(stamp.size(), 0);
    std::uint32_t generation = 1;
    TBitWriter out;
    out.Put(clear, size);
    if (!pixels.empty()) {
        int w = pixels[0];
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            int k = pixels[i];
            std::size_t key = std::size_t(w) * std::size_t(clear) + std::size_t(k);
            if (stamp[key] == generation) {
                w = codes[key];
                continue;
            }
            out.Put(w, size);
            stamp[key] = generation;
            codes[key] = std::uint16_t(next++);
            if (next > (1 << size) && size < 12) ++size;
            if (next == 4096) {
                out.Put(clear, size);
                size = minSize + 1;
                next = clear + 2;
                ++generation;
            }
            w = k;
        }
        out.Put(w, size);
    }
    out.Put(end, size);
    return out.Finish();
}

// Codes of given sizes, as they are: for streams no encoder would write.
struct TCode {
    int Code;
    int Size;
};
inline Bytes RawCodes(std::initializer_list<TCode> codes)
{
    TBitWriter out;
    for (const TCode& c : codes)
        out.Put(c.Code, c.Size);
    return out.Finish();
}

struct TRgb {
    std::uint8_t R = 0, G = 0, B = 0;
};

class TGifBuilder {
public:
    // The signature and logical screen, with a global table of 2^bits
    // entries (the colours given, then black) when bits > 0.
    TGifBuilder& Screen(int width, int height, int bits, std::initializer_list<TRgb> colors = {},
                        std::string_view version = "89a")
    {
        return Screen(width, height, bits, std::span<const TRgb>(colors.begin(), colors.size()), version);
    }
    TGifBuilder& Screen(int width, int height, int bits, std::span<const TRgb> colors, std::string_view version = "89a")
    {
        Raw(Bytes{'G', 'I', 'F'});
        for (char c : version)
            Out.push_back(std::uint8_t(c));
        Put16(width);
        Put16(height);
        Out.push_back(std::uint8_t(bits > 0 ? 0x80 | (bits - 1) : 0));
        Out.push_back(0);
        Out.push_back(0);
        if (bits > 0) Table(bits, colors);
        return *this;
    }
    TGifBuilder& Table(int bits, std::span<const TRgb> colors)
    {
        for (int i = 0; i < (1 << bits); ++i) {
            TRgb c = std::size_t(i) < colors.size() ? colors[std::size_t(i)] : TRgb{};
            Out.insert(Out.end(), {c.R, c.G, c.B});
        }
        return *this;
    }
    TGifBuilder& Table(int bits, std::initializer_list<TRgb> colors)
    {
        return Table(bits, std::span<const TRgb>(colors.begin(), colors.size()));
    }
    // The graphic control extension: disposal method (0 to 7), delay in
    // hundredths, and the transparent index (none when negative).
    TGifBuilder& Control(int disposal, int delay, int transparent = -1)
    {
        Raw(Bytes{0x21, 0xF9, 4, std::uint8_t(disposal << 2 | (transparent >= 0 ? 1 : 0))});
        Put16(delay);
        Out.push_back(std::uint8_t(transparent >= 0 ? transparent : 0));
        Out.push_back(0);
        return *this;
    }
    TGifBuilder& Loop(int count)
    {
        Raw(Bytes{0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1});
        Put16(count);
        Out.push_back(0);
        return *this;
    }
    TGifBuilder& Comment(std::string_view text)
    {
        Raw(Bytes{0x21, 0xFE});
        SubBlocks(Bytes(text.begin(), text.end()));
        return *this;
    }
    // An image descriptor with its codes: the pixels (stream order, rows of
    // width) encoded, or a code stream given as it is.
    TGifBuilder& Frame(int left, int top, int width, int height, std::span<const std::uint8_t> pixels, int minSize = 2,
                       bool interlaced = false, int localBits = 0, std::initializer_list<TRgb> local = {})
    {
        Descriptor(left, top, width, height, interlaced, localBits, local);
        Out.push_back(std::uint8_t(minSize));
        SubBlocks(LzwEncode(pixels, minSize));
        return *this;
    }
    TGifBuilder& Frame(int left, int top, int width, int height, std::initializer_list<std::uint8_t> pixels,
                       int minSize = 2, bool interlaced = false)
    {
        return Frame(left, top, width, height, std::span<const std::uint8_t>(pixels.begin(), pixels.size()), minSize,
                     interlaced);
    }
    TGifBuilder& FrameCodes(int left, int top, int width, int height, int minSize, const Bytes& codes)
    {
        Descriptor(left, top, width, height, false, 0, {});
        Out.push_back(std::uint8_t(minSize));
        SubBlocks(codes);
        return *this;
    }
    TGifBuilder& Descriptor(int left, int top, int width, int height, bool interlaced, int localBits,
                            std::initializer_list<TRgb> local)
    {
        Out.push_back(0x2C);
        Put16(left);
        Put16(top);
        Put16(width);
        Put16(height);
        Out.push_back(std::uint8_t((interlaced ? 0x40 : 0) | (localBits > 0 ? 0x80 | (localBits - 1) : 0)));
        if (localBits > 0) Table(localBits, local);
        return *this;
    }
    TGifBuilder& SubBlocks(const Bytes& data)
    {
        for (std::size_t i = 0; i < data.size(); i += 255) {
            std::size_t n = std::min<std::size_t>(255, data.size() - i);
            Out.push_back(std::uint8_t(n));
            Out.insert(Out.end(), data.begin() + std::ptrdiff_t(i), data.begin() + std::ptrdiff_t(i + n));
        }
        Out.push_back(0);
        return *this;
    }
    TGifBuilder& Raw(const Bytes& bytes)
    {
        Out.insert(Out.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes Finish()
    {
        Out.push_back(0x3B);
        return Out;
    }
    Bytes Unfinished() const { return Out; }

private:
    void Put16(int v)
    {
        Out.push_back(std::uint8_t(v));
        Out.push_back(std::uint8_t(v >> 8));
    }
    Bytes Out;
};

}   // namespace gifwriter
