#pragma once

#include <string>
#include <string_view>

// The clipboard's text, single-byte in a Windows code page (1252 unless
// another is given), or UTF-8 for the code page 65001.
void SetClipboardText(std::string_view text, int codePage = 1252);
std::string ClipboardText(int codePage = 1252);
// The primary selection, which a middle click pastes; nothing where the
// windowing system has none.
void SetSelectionText(std::string_view text, int codePage = 1252);
std::string SelectionText(int codePage = 1252);
