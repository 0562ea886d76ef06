// The GIF entry points before the decoder exists: nothing decodes yet.
#include "VeskGif.h"

std::unique_ptr<TGIFImage> GifFromStream(TStream&)
{
    return nullptr;
}

std::unique_ptr<TGIFImage> GifFromFile(std::string_view)
{
    return nullptr;
}
