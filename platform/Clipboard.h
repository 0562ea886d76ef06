#pragma once

#include <string>
#include <string_view>

// The clipboard's text, single-byte in the Windows code page 1252.
void SetClipboardText(std::string_view text);
std::string ClipboardText();
// The primary selection, which a middle click pastes; nothing where the
// windowing system has none.
void SetSelectionText(std::string_view text);
std::string SelectionText();
