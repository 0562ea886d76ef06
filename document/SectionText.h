// Character roles and measuring shared by the text section's files.
#pragma once

#include "document/VeskSubs.h"

#include <array>

namespace section_text {

inline bool IsObjectChar(char c) { return c == ImageChar || c == ControlChar; }
inline bool IsBreakChar(char c) { return c == ' ' || IsObjectChar(c); }

// Sum of the advances of text[from, to).
inline int Advance(const std::array<int, 256>& widths, const char* text, int from, int to)
{
    int width = 0;
    for (int i = from; i < to; ++i)
        width += widths[static_cast<unsigned char>(text[i])];
    return width;
}

} // namespace section_text
