// Fuzz target of the BMP reader: any bytes either load or raise the
// platform's exceptions.
#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    TBitmap bitmap;
    try {
        bitmap.LoadFromStream(stream);
    } catch (const Exception&) {
    }
    return 0;
}
