// Single-byte text: integer conversions, ASCII case mapping and comparison
// without regard to case.
#pragma once

#include <string>
#include <string_view>

// The launcher's integer conversion: optional blanks, sign, decimal digits or
// "$"/"0x" hexadecimal; anything else raises EConvertError.
int StrToInt(std::string_view text);
// The same without raising: false when the text is not an integer.
bool TryStrToInt(std::string_view text, int& value);
std::string IntToStr(long long value);

std::string UpperCase(std::string_view text);   // ASCII letters only, as the old routine
std::string LowerCase(std::string_view text);
int CompareText(std::string_view a, std::string_view b);   // ASCII case-insensitive, <0, 0, >0
bool SameText(std::string_view a, std::string_view b);
