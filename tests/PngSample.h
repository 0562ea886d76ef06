// Small PNG pictures made with libspng's encoder, for the tests of the
// readers: every colour type and depth from a pattern of samples, with an
// optional palette and tRNS chunk, and what each pixel must decode to.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <stdexcept>
#include <vector>

#include <spng.h>

struct PngSample {
    int Width = 4;
    int Height = 3;
    std::uint8_t ColorType = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    std::uint8_t Depth = 8;
    bool Interlaced = false;
    bool Trns = false;   // a tRNS chunk: sample 1 (grey, RGB) or index 1 half transparent (palette)

    int Channels() const
    {
        switch (ColorType) {
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: return 2;
        case SPNG_COLOR_TYPE_TRUECOLOR: return 3;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: return 4;
        default: return 1;
        }
    }
    int MaxSample() const { return (1 << Depth) - 1; }
    // The sample of channel c at (x, y): a pattern that visits many levels.
    int Sample(int c, int x, int y) const
    {
        if (ColorType == SPNG_COLOR_TYPE_INDEXED) return (x + 2 * y) % (MaxSample() + 1);
        int v = (x * 37 + y * 91 + c * 53 + 1) * (Depth == 16 ? 2039 : 1) % (MaxSample() + 1);
        // Some pixels equal the tRNS key exactly: every channel 1.
        if (Trns && x == 1 && y == 0) v = 1;
        return v;
    }
    // The palette entry i (palette pictures).
    static std::uint32_t PaletteRgb(int i)
    {
        return std::uint32_t(i * 40 % 256) << 16 | std::uint32_t(255 - i * 16 % 256) << 8 | std::uint32_t(i * 90 % 256);
    }
    static int To8(int v, int depth) { return depth == 16 ? v >> 8 : depth == 8 ? v : v * 255 / ((1 << depth) - 1); }

    // What pixel (x, y) must decode to, 0xAARRGGBB.
    std::uint32_t Expected(int x, int y) const
    {
        auto s = [&](int c) { return To8(Sample(c, x, y), Depth); };
        std::uint32_t a = 255, rgb = 0;
        switch (ColorType) {
        case SPNG_COLOR_TYPE_INDEXED: {
            int i = Sample(0, x, y);
            rgb = PaletteRgb(i);
            if (Trns && i == 1) a = 128;
            break;
        }
        case SPNG_COLOR_TYPE_GRAYSCALE:
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
            rgb = std::uint32_t(s(0)) * 0x010101u;
            if (ColorType == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA)
                a = std::uint32_t(s(1));
            else if (Trns && Sample(0, x, y) == 1)
                a = 0;
            break;
        default:
            rgb = std::uint32_t(s(0)) << 16 | std::uint32_t(s(1)) << 8 | std::uint32_t(s(2));
            if (ColorType == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA)
                a = std::uint32_t(s(3));
            else if (Trns && Sample(0, x, y) == 1 && Sample(1, x, y) == 1 && Sample(2, x, y) == 1)
                a = 0;
        }
        return a << 24 | rgb;
    }

    // The rows as the encoder takes them: as the file packs them (bits from
    // the most significant end), but 16-bit samples in host order.
    std::vector<std::uint8_t> Raw() const
    {
        std::size_t rowBits = std::size_t(Width) * std::size_t(Channels()) * Depth;
        std::size_t stride = (rowBits + 7) / 8;
        std::vector<std::uint8_t> raw(stride * std::size_t(Height));
        for (int y = 0; y < Height; ++y) {
            std::size_t bit = 0;
            for (int x = 0; x < Width; ++x)
                for (int c = 0; c < Channels(); ++c, bit += Depth) {
                    unsigned v = unsigned(Sample(c, x, y));
                    std::uint8_t* row = raw.data() + stride * std::size_t(y);
                    if (Depth == 16) {
                        std::uint16_t v16 = std::uint16_t(v);
                        std::memcpy(row + bit / 8, &v16, 2);
                    } else {
                        row[bit / 8] |= std::uint8_t(v << (8 - Depth - bit % 8));
                    }
                }
        }
        return raw;
    }

    std::vector<std::uint8_t> Encode() const
    {
        spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
        spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
        spng_ihdr ihdr{
            std::uint32_t(Width), std::uint32_t(Height), Depth, ColorType, 0, 0, std::uint8_t(Interlaced ? 1 : 0)};
        spng_set_ihdr(ctx, &ihdr);
        if (ColorType == SPNG_COLOR_TYPE_INDEXED) {
            spng_plte plte{};
            plte.n_entries = std::uint32_t(MaxSample() + 1);
            for (std::uint32_t i = 0; i < plte.n_entries; ++i) {
                std::uint32_t c = PaletteRgb(int(i));
                plte.entries[i] = {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 0};
            }
            spng_set_plte(ctx, &plte);
        }
        if (Trns) {
            spng_trns trns{};
            trns.gray = trns.red = trns.green = trns.blue = 1;
            if (ColorType == SPNG_COLOR_TYPE_INDEXED) {
                trns.n_type3_entries = 2;
                trns.type3_alpha[0] = 255;
                trns.type3_alpha[1] = 128;
            }
            spng_set_trns(ctx, &trns);
        }
        std::vector<std::uint8_t> raw = Raw();
        int e = spng_encode_image(ctx, raw.data(), raw.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
        std::size_t size = 0;
        void* png = e ? nullptr : spng_get_png_buffer(ctx, &size, &e);
        spng_ctx_free(ctx);
        if (!png) throw std::runtime_error(std::string("PNG encoding failed: ") + spng_strerror(e));
        std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(png), static_cast<std::uint8_t*>(png) + size);
        std::free(png);
        return out;
    }
};

// An 8-bit RGBA PNG of the given 0xAARRGGBB pixels, rows top down.
inline std::vector<std::uint8_t> RgbaPng(int w, int h, const std::vector<std::uint32_t>& argb)
{
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{std::uint32_t(w), std::uint32_t(h), 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0, 0, 0};
    spng_set_ihdr(ctx, &ihdr);
    std::vector<std::uint8_t> raw;
    for (std::uint32_t p : argb) {
        raw.push_back(std::uint8_t(p >> 16));
        raw.push_back(std::uint8_t(p >> 8));
        raw.push_back(std::uint8_t(p));
        raw.push_back(std::uint8_t(p >> 24));
    }
    int e = spng_encode_image(ctx, raw.data(), raw.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t size = 0;
    void* png = e ? nullptr : spng_get_png_buffer(ctx, &size, &e);
    spng_ctx_free(ctx);
    if (!png) throw std::runtime_error(std::string("PNG encoding failed: ") + spng_strerror(e));
    std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(png), static_cast<std::uint8_t*>(png) + size);
    std::free(png);
    return out;
}
