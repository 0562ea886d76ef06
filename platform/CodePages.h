// Code pages: which Unicode character each byte of single-byte text stands
// for, by the font's character set.
#pragma once

#include "Graphics.h"

#include <array>

using CodePageTable = std::array<char16_t, 256>;

// The table of a code page (1250 to 1257, 437); any other number gives 1252.
const CodePageTable& CodePageToUnicode(int codePage);
// Default, ANSI and symbol sets (and the multi-byte ones, which single-byte
// text cannot use) read as 1252; OEM as 437; UTF8_CHARSET is UTF-8 (65001).
int CodePageForCharSet(TFontCharset charset);
// The character set whose code page that is (UTF8_CHARSET for 65001); -1
// for a code page no set reads.
int CharSetForCodePage(int codePage);
