// PNG pictures, decoded with libspng.
#pragma once

#include "platform/Bitmap.h"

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
