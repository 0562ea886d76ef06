#include "Files.h"

#include "Types.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The current directory at start; a directory that no longer exists (or
// cannot be named) leaves the root to be set before any file is named.
std::string StartDirectory()
{
    std::error_code error;
    fs::path path = fs::current_path(error);
    return error ? std::string() : path.string();
}

std::string Root = StartDirectory();
std::vector<std::string> CurrentDir;   // components below the root

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The components of a name below the disc root, with "." and ".." applied.
std::vector<std::string> Components(std::string_view name)
{
    std::string s(name);
    for (char& c : s)
        if (c == '/') c = '\\';
    std::string_view rest = s;
    bool absolute = false;
    if (rest.size() >= 2 && rest[1] == ':' && IsDriveLetter(rest[0])) rest.remove_prefix(2);
    else if (!rest.empty() && rest[0] == '\\') absolute = true;
    if (!rest.empty() && rest[0] == '\\') absolute = true;

    std::vector<std::string> parts = absolute ? std::vector<std::string>{} : CurrentDir;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view part = rest.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// The entry of a directory whose name equals the wanted one, exactly if
// possible, otherwise without regard to case.
std::optional<fs::path> MatchEntry(const fs::path& dir, const std::string& wanted)
{
    std::error_code ec;
    fs::path exact = dir / wanted;
    if (fs::exists(exact, ec)) return exact;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (SameText(it->path().filename().string(), wanted)) return it->path();
    }
    return std::nullopt;
}

} // namespace

void SetDiscRoot(const std::string& nativeDirectory)
{
    std::error_code ec;
    fs::path p = fs::absolute(nativeDirectory, ec);
    Root = (ec ? fs::path(nativeDirectory) : p.lexically_normal()).string();
    while (Root.size() > 1 && Root.back() == '/') Root.pop_back();
    CurrentDir.clear();
}

const std::string& DiscRoot() { return Root; }

std::string GetCurrentDir()
{
    std::string s{DiscDrive, ':', '\\'};
    for (std::size_t i = 0; i < CurrentDir.size(); ++i) {
        if (i) s += '\\';
        s += CurrentDir[i];
    }
    return s;
}

bool SetCurrentDir(std::string_view name)
{
    if (!DirectoryExists(name)) return false;
    CurrentDir = Components(name);
    return true;
}

std::string ExpandFileName(std::string_view name)
{
    std::vector<std::string> parts = Components(name);
    std::string s{DiscDrive, ':', '\\'};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) s += '\\';
        s += parts[i];
    }
    bool trailing = !name.empty() && (name.back() == '\\' || name.back() == '/');
    if (trailing && !parts.empty()) s += '\\';
    return s;
}

std::string ExtractFilePath(std::string_view name)
{
    std::size_t p = name.find_last_of("\\/:");
    return p == std::string_view::npos ? std::string() : std::string(name.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view name)
{
    std::size_t p = name.find_last_of("\\/:");
    return std::string(p == std::string_view::npos ? name : name.substr(p + 1));
}

std::string ExtractFileExt(std::string_view name)
{
    std::size_t p = name.find_last_of(".\\/:");
    if (p == std::string_view::npos || name[p] != '.') return {};
    return std::string(name.substr(p));
}

// A zero byte would cut the name where the system reads it, and the cut
// name may mean another file, or the folder above the disc.
bool HoldsZero(std::string_view name) { return name.find('\0') != std::string_view::npos; }

std::optional<std::string> ResolveDiscPath(std::string_view name)
{
    if (HoldsZero(name)) return std::nullopt;
    fs::path path = Root;
    for (const std::string& part : Components(name)) {
        std::optional<fs::path> next = MatchEntry(path, part);
        if (!next) return std::nullopt;
        path = *next;
    }
    return path.string();
}

std::string NativeDiscPath(std::string_view name)
{
    if (HoldsZero(name)) return {};
    fs::path path = Root;
    bool matching = true;
    for (const std::string& part : Components(name)) {
        std::optional<fs::path> next = matching ? MatchEntry(path, part) : std::nullopt;
        if (next) {
            path = *next;
        } else {
            matching = false;
            path /= part;
        }
    }
    return path.string();
}

bool FileExists(std::string_view name)
{
    std::optional<std::string> path = ResolveDiscPath(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool DirectoryExists(std::string_view name)
{
    std::optional<std::string> path = ResolveDiscPath(name);
    std::error_code ec;
    return path && fs::is_directory(*path, ec);
}

bool NameMatchesCase(std::string_view name)
{
    if (HoldsZero(name)) return false;
    fs::path path = Root;
    std::error_code ec;
    for (const std::string& part : Components(name)) {
        // On a file system that ignores case itself the path exists either
        // way; the entry's own name tells.
        fs::path next = path / part;
        if (!fs::exists(next, ec)) return false;
        bool spelt = false;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end && !spelt; it.increment(ec))
            spelt = it->path().filename() == part;
        if (!spelt) return false;
        path = next;
    }
    return true;
}
