// PNG decoding through libspng: plain return codes, no jumps, its own bounds
// on chunk sizes, and row by row decoding so that a damaged file keeps the
// rows before the damage.
#include "images/formats/Png.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include <spng.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

[[noreturn]] void Refuse(int code) { throw EInvalidGraphic("PNG error #" + std::to_string(code)); }

struct Context {
    spng_ctx* Ctx = spng_ctx_new(0);
    ~Context() { spng_ctx_free(Ctx); }
};

// The rows of the picture as the file packs them before compression, each
// with its filter byte.
std::uint64_t RawBytes(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colorType)
{
    int channels = colorType == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA   ? 2
                   : colorType == SPNG_COLOR_TYPE_TRUECOLOR       ? 3
                   : colorType == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                                                                  : 1;
    std::uint64_t rowBits = std::uint64_t(width) * std::uint64_t(channels) * depth;
    return std::uint64_t(height) * (1 + (rowBits + 7) / 8);
}

// Deflate packs at most 1032 bytes into one: a file of n bytes cannot hold
// more than about 1032 n bytes of rows.
bool FileCanHold(const spng_ihdr& h, std::size_t fileBytes)
{
    return RawBytes(h.width, h.height, h.bit_depth, h.color_type) <= 1032 * std::uint64_t(fileBytes) + 1024;
}

std::uint32_t Crc(const std::uint8_t* p, std::size_t n)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Be32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

// libspng reads whole chunks only, so a file cut inside its image data
// would decode no row at all. Such a file gets a copy whose last image
// data chunk holds what is there (with its CRC made to fit) and an end
// chunk; a complete file, or one cut elsewhere, is left as it is.
std::optional<std::vector<std::uint8_t>> MendCutTail(std::span<const std::uint8_t> b)
{
    std::size_t at = 8;
    while (at + 8 <= b.size()) {
        std::uint32_t length = Be32(&b[at]);
        bool idat = std::memcmp(&b[at + 4], "IDAT", 4) == 0;
        if (std::memcmp(&b[at + 4], "IEND", 4) == 0) return std::nullopt;
        if (length <= b.size() - at - 8 && b.size() - at - 8 - length >= 4) {
            at += 12 + std::size_t(length);
            continue;
        }
        if (!idat) return std::nullopt;
        std::size_t kept = std::min<std::size_t>(length, b.size() - at - 8);
        std::vector<std::uint8_t> out(b.begin(), b.begin() + std::ptrdiff_t(at));
        PutBe32(out, std::uint32_t(kept));
        out.insert(out.end(), b.begin() + std::ptrdiff_t(at + 4), b.begin() + std::ptrdiff_t(at + 8 + kept));
        PutBe32(out, Crc(out.data() + at + 4, kept + 4));
        const std::uint8_t end[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
        out.insert(out.end(), std::begin(end), std::end(end));
        return out;
    }
    return std::nullopt;
}

// The RGBA bytes libspng writes become our 0xAARRGGBB words in place (red
// and blue change places), four pixels at a time where SSE2 is there; true
// when a pixel of the row is not opaque.
bool ToWords(std::uint32_t* row, int width)
{
    auto* bytes = reinterpret_cast<unsigned char*>(row);
    auto one = [](std::uint32_t w) {
        if constexpr (std::endian::native == std::endian::little)
            return (w & 0xFF00FF00u) | (w >> 16 & 0xFFu) | (w & 0xFFu) << 16;
        else
            return w << 24 | w >> 8;   // R G B A read big-endian: A R G B
    };
    std::uint32_t all = 0xFFFFFFFFu;
    int x = 0;
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        const __m128i keep = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
        __m128i every = _mm_set1_epi32(-1);
        for (; x + 4 <= width; x += 4) {
            __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 4 * x));
            w = _mm_or_si128(_mm_and_si128(w, keep), _mm_or_si128(_mm_and_si128(_mm_srli_epi32(w, 16), low),
                                                                  _mm_slli_epi32(_mm_and_si128(w, low), 16)));
            every = _mm_and_si128(every, w);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 4 * x), w);
        }
        std::uint32_t lanes[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), every);
        all = lanes[0] & lanes[1] & lanes[2] & lanes[3];
    }
#endif
    for (; x < width; ++x) {
        std::uint32_t w;
        std::memcpy(&w, bytes + 4 * x, 4);
        w = one(w);
        all &= w;
        std::memcpy(bytes + 4 * x, &w, 4);
    }
    return (all & 0xFF000000u) != 0xFF000000u;
}

}   // namespace

std::uint64_t PngFileBytes(std::span<const std::uint8_t> head)
{
    constexpr std::uint64_t Other = std::uint64_t(16) << 20;   // text, profiles, other chunks
    if (head.size() < PngHeadBytes || std::memcmp(head.data() + 12, "IHDR", 4) != 0) return Other;
    std::uint32_t w = Be32(head.data() + 16), h = Be32(head.data() + 20);
    if (w == 0 || h == 0 || std::uint64_t(w) * h > std::uint64_t(MaxPngPixels)) return Other;
    return 2 * RawBytes(w, h, head[24], head[25]) + Other;
}

std::unique_ptr<TBitmap> DecodePng(std::span<const std::uint8_t> bytes)
{
    std::optional<std::vector<std::uint8_t>> mended = MendCutTail(bytes);
    if (mended) bytes = *mended;
    Context c;
    if (!c.Ctx) throw EOutOfResources("Out of Resources");
    // Ancillary chunks are few and small in real pictures; a text chunk
    // bomb stops here.
    spng_set_chunk_limits(c.Ctx, std::size_t(1) << 24, std::size_t(1) << 26);
    spng_set_crc_action(c.Ctx, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    spng_set_png_buffer(c.Ctx, bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    if (int e = spng_get_ihdr(c.Ctx, &ihdr)) Refuse(e);
    if (ihdr.width == 0 || ihdr.height == 0 || std::uint64_t(ihdr.width) * ihdr.height > std::uint64_t(MaxPngPixels) ||
        !FileCanHold(ihdr, bytes.size()))
        Refuse(SPNG_EWIDTH);
    int w = int(ihdr.width), h = int(ihdr.height);
    auto bitmap = std::make_unique<TBitmap>(w, h);
    std::size_t rowBytes = std::size_t(w) * 4;
    bool interlaced = ihdr.interlace_method != SPNG_INTERLACE_NONE;
    // Pixels no row reaches (the passes of an interlaced file, or what lies
    // past damage) stay transparent.
    if (interlaced) std::fill_n(bitmap->ScanLine(0), std::size_t(w) * std::size_t(h), 0u);
    int e = spng_decode_image(c.Ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_PROGRESSIVE | SPNG_DECODE_TRNS);
    int done = 0;   // rows complete, in a file that is not interlaced
    bool anyRow = false, alpha = false;
    while (e == 0) {
        spng_row_info info{};
        if ((e = spng_get_row_info(c.Ctx, &info)) != 0 || info.row_num >= ihdr.height) break;
        e = spng_decode_row(c.Ctx, bitmap->ScanLine(int(info.row_num)), rowBytes);
        if (e != 0 && e != SPNG_EOI) break;
        anyRow = true;
        if (!interlaced) {
            // Turned to words while the row is still in the cache.
            alpha |= ToWords(bitmap->ScanLine(int(info.row_num)), w);
            done = int(info.row_num) + 1;
        }
    }
    if (!anyRow) Refuse(e);
    if (interlaced) {
        for (int y = 0; y < h; ++y)
            alpha |= ToWords(bitmap->ScanLine(y), w);
    } else if (done < h) {
        std::fill_n(bitmap->ScanLine(done), std::size_t(w) * std::size_t(h - done), 0u);
        alpha = true;
    }
    bitmap->SetHasAlpha(alpha);
    bitmap->SetPixelFormat(alpha ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
    return bitmap;
}
