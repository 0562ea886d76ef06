// The document's named codes and the measures that more than one of its
// parts use. The codes keep the values pages and dumps know them by.
#pragma once

#include <cstddef>
#include <cstdint>

// Horizontal alignment of a block: a text section's lines, a rule, a
// table, and the side of a band a floating table opens. None is what a
// query answers when the attribute is missing; lines align right for any
// value but Left and Centre.
enum class THorzAlign : std::uint8_t { None = 0, Left = 1, Centre = 2, Right = 3 };

// A table cell's vertical alignment in its row (VALIGN).
enum class TVertAlign : std::uint8_t { Top = 0, Middle = 1, Bottom = 2 };

// A WIDTH as held: pixels, or, when the text had "%", a share of the width
// available. The share is in per-mille for tables and cells (so that the
// column arithmetic keeps a decimal), in per cent for rules and images.
using TPixelsOrPermille = int;
using TPixelsOrPercent = int;

// Where an image stands on its line, or the side it floats to.
enum class TImageAlign : std::uint8_t { Top = 0, Middle = 1, Bottom = 2, FloatLeft = 3, FloatRight = 4 };

// The CLEAR of a break: which floats the next section moves below.
enum class TClearMode : std::uint8_t { None = 0, Left = 1, Right = 2, All = 3 };

// The marker a text section's first line carries.
enum class TListKind : std::uint8_t { None = 0, Ordered = 1, Bullet = 2, Definition = 3 };

// A font span's place relative to the baseline.
enum class TVShift : std::uint8_t { None = 0, Subscript = 1, Superscript = 2 };

// The numeric value of a code, as dumps print it.
template <class Code>
constexpr int CodeValue(Code code)
{
    return static_cast<int>(code);
}

// Pixels a list level indents its items.
constexpr int ListIndent = 35;

// What a distance to the next image or form control is when none follows.
constexpr int NoObjectDistance = 9999;

// The width preformatted text is laid out against: it breaks only where its
// own line breaks are.
constexpr int NoWrapWidth = 32000;

// The longest font face name the document keeps.
constexpr std::size_t FaceLimit = 32;
