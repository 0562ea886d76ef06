// The scanner's finder of plain runs, on its own so that tests can hold it
// against a reading of the same rule one byte at a time.
#pragma once

#include <cstdint>

// The end of the characters from run on (before stop) that read as
// themselves: plain characters and, between two of them, a lone space (any
// space when spaces are kept). Nothing at or past stop is read.
const std::uint8_t* PlainRunEnd(const std::uint8_t* run, const std::uint8_t* stop, bool keepSpaces);
