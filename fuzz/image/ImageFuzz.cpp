// Fuzz target of the picture loaders (BMP, JPEG, PNG): any bytes are told by
// kind and loaded as a stream, without and with a corner mask, on a 24-bit
// display and on a simulated 8-bit one; they load or give no picture, and
// nothing leaks.
#include "images/Pictures.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    (void)DetectImageKind(bytes);
    // The size's low bit picks the display, so both palette paths run for
    // every format (a first byte would tie each format to one display).
    int bits = size & 1 ? 8 : 24;
    if (ScreenBits() != bits) {
        FinishImageUnit();
        SetSimulatedScreenBits(bits == 24 ? 0 : bits);
    }
    for (TMaskKind asked : {TMaskKind::None, TMaskKind::Corner}) {
        TMemoryStream stream(bytes);
        TMaskKind kind = asked;
        std::unique_ptr<TBitmap> mask;
        std::unique_ptr<TBitmap> picture = LoadPictureStream(stream, kind, mask);
        if (mask && picture && (mask->Width() != picture->Width() || mask->Height() != picture->Height()))
            __builtin_trap();
    }
    return 0;
}
