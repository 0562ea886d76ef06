#include "Commands.h"

#include "platform/Files.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A native path below the disc root as a disc name ("\pics\a.htm").
std::optional<std::string> DiscNameBelow(const fs::path& file, const fs::path& root)
{
    fs::path relative = file.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    std::string name = "\\" + relative.string();
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

}  // namespace

std::optional<std::string> ResolvePage(const std::string& page)
{
    std::error_code error;
    if (fs::is_regular_file(page, error)) {
        fs::path file = fs::canonical(page, error);
        fs::path root = fs::canonical(DiscRoot(), error);
        if (std::optional<std::string> name = DiscNameBelow(file, root)) return name;
        SetDiscRoot(file.parent_path().string());
        return "\\" + file.filename().string();
    }
    if (FileExists(page)) return page;
    return std::nullopt;
}
