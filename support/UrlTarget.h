// A link record: an address and its target frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A link address with the name of its target frame; empty Url means no link.
struct TUrlTarget {
    std::string Url;
    std::string Target;
    // Each argument that is given replaces its field.
    void SetLink(std::optional<std::string_view> url, std::optional<std::string_view> target = std::nullopt);
    void ClearLink();
    friend bool operator==(const TUrlTarget&, const TUrlTarget&) = default;
};
