// The subcommands of vesk, each in its own file, and what they share.
#pragma once

#include <optional>
#include <span>
#include <string>

using TCommandArgs = std::span<const std::string>;

// vesk scan PAGE: the scanner's symbols, one line each.
int ScanCommand(TCommandArgs args);

// The disc name of a page given as a native path or a disc name: a native
// path that exists is used as it is (the disc root moves to its folder when
// it lies outside the current one); nothing when no such file exists.
std::optional<std::string> ResolvePage(const std::string& page);

// Printable ASCII as it is; line ends, tabs, quotes, backslashes and every
// other byte escaped.
std::string EscapeText(std::string_view text);
