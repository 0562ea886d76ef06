#include "Commands.h"

#include "platform/Files.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::optional<std::string> ResolvePage(const std::string& page)
{
    std::error_code error;
    if (fs::is_regular_file(page, error)) {
        fs::path file = fs::canonical(page, error);
        std::string root = RootForFile(file.string());
        SetDiscRoot(root);
        return DiscNameBelow(file.string(), root);
    }
    if (FileExists(page)) return page;
    return std::nullopt;
}

std::string EscapeText(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case 13: out += "\\r"; break;
        case 10: out += "\\n"; break;
        case 9: out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c >= 32 && c < 127) {
                out += ch;
            } else {
                out += "\\x";
                out += Hex[c >> 4];
                out += Hex[c & 15];
            }
        }
    }
    return out;
}
