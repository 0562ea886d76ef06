// The pixels of a bitmap row by row, for comparing whole pictures in tests.
#pragma once

#include "platform/Graphics.h"

#include <vector>

inline std::vector<TColor> Pixels(const TBitmap& b)
{
    std::vector<TColor> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            out.push_back(b.Pixel(x, y));
    return out;
}
