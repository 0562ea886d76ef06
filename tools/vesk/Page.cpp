/*
 * Turns a page argument into a disc name: an existing native file is tried first and moves the
 * disc root, otherwise a known disc name passes unchanged.
 */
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
