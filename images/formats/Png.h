// PNG pictures, decoded with libspng.
#pragma once

#include "platform/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// Largest PNG decoded, in pixels, as for the other formats: 8192 x 8192.
constexpr std::int64_t MaxPngPixels = std::int64_t(1) << 26;

// Decodes every colour type and bit depth (16 bits are cut to 8), interlaced
// or not, with tRNS; gamma and colour profiles are ignored. The bitmap has
// alpha (HasAlpha) only when some pixel is not opaque. A file whose data
// breaks off or is damaged after some rows keeps those rows, the rest
// transparent. A bad signature or header, a size past MaxPngPixels or past
// what the file's bytes could hold, or no row at all raises EInvalidGraphic.
std::unique_ptr<TBitmap> DecodePng(std::span<const std::uint8_t> bytes);

// The bytes at the start of a PNG file that hold its signature and header.
constexpr std::size_t PngHeadBytes = 8 + 8 + 13 + 4;
// The most bytes of a PNG file worth reading, from its first PngHeadBytes:
// twice its rows uncompressed and room for other chunks; what lies beyond
// holds nothing the picture needs.
std::uint64_t PngFileBytes(std::span<const std::uint8_t> head);
