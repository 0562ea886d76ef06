#include "Files.h"

#include "Types.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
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

// The root as it was set, and its real path (links resolved), below which
// every name must lie.
std::string Root = StartDirectory();
std::string RealRoot;
std::vector<std::string> CurrentDir;   // components below the root

std::string RealPathOf(const std::string& path)
{
    std::error_code ec;
    fs::path real = fs::canonical(path, ec);
    return ec ? std::string() : real.string();
}

// Whether a native path, links resolved, lies at or below the root's real path.
bool InsideRoot(const fs::path& path)
{
    if (RealRoot.empty()) RealRoot = RealPathOf(Root);
    std::string real = RealPathOf(path.string());
    if (real.empty() || RealRoot.empty()) return false;
    if (real == RealRoot || RealRoot == "/") return true;
    return real.size() > RealRoot.size() && real.compare(0, RealRoot.size(), RealRoot) == 0 &&
           real[RealRoot.size()] == '/';
}

// The names of one folder, read once and kept while the folder is unchanged
// (its inode and modification time are the same), so that finding a name
// without regard to case does not read the folder again for every name.
struct TFolderIndex {
    dev_t Device = 0;
    ino_t Inode = 0;
    timespec Modified{};
    bool Settled = false;   // read long enough after its last change to be trusted
    std::unordered_set<std::string> Exact;
    std::unordered_map<std::string, std::string> Folded;   // capitals: the first entry so named
};

std::unordered_map<std::string, TFolderIndex> FolderIndexes;   // by native folder path
long long FolderReads = 0;

// A folder changed less than this before it was read may change again within
// the same tick of its file system's clock, unseen: its index is read afresh
// until the change lies further back.
constexpr long SettleSeconds = 2;

bool SameStamp(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

const TFolderIndex* FolderIndex(const fs::path& dir)
{
    struct stat info {};
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
    TFolderIndex& index = FolderIndexes[dir.string()];
    if (index.Settled && index.Device == info.st_dev && index.Inode == info.st_ino &&
        SameStamp(index.Modified, info.st_mtim))
        return &index;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    index = TFolderIndex{info.st_dev, info.st_ino, info.st_mtim, now.tv_sec - info.st_mtim.tv_sec > SettleSeconds,
                         {},          {}};
    ++FolderReads;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        index.Folded.emplace(UpperCase(name), name);
        index.Exact.insert(std::move(name));
    }
    return &index;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The components of a name below the disc root, with "." and ".." applied;
// cut tells whether a ".." step found nothing left to take off.
std::vector<std::string> Components(std::string_view name, bool* cut = nullptr)
{
    std::string s(name);
    for (char& c : s)
        if (c == '/') c = '\\';
    std::string_view rest = s;
    bool absolute = false;
    if (rest.size() >= 2 && rest[1] == ':' && IsDriveLetter(rest[0]))
        rest.remove_prefix(2);
    else if (!rest.empty() && rest[0] == '\\')
        absolute = true;
    if (!rest.empty() && rest[0] == '\\') absolute = true;

    std::vector<std::string> parts = absolute ? std::vector<std::string>{} : CurrentDir;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view part = rest.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            else if (cut)
                *cut = true;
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
    const TFolderIndex* index = FolderIndex(dir);
    if (!index) return std::nullopt;
    auto found = index->Folded.find(UpperCase(wanted));
    if (found == index->Folded.end()) return std::nullopt;
    return dir / found->second;
}

}   // namespace

void SetDiscRoot(const std::string& nativeDirectory)
{
    std::error_code ec;
    fs::path p = fs::absolute(nativeDirectory, ec);
    Root = (ec ? fs::path(nativeDirectory) : p.lexically_normal()).string();
    while (Root.size() > 1 && Root.back() == '/')
        Root.pop_back();
    RealRoot = RealPathOf(Root);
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

bool NameClimbsAboveRoot(std::string_view name)
{
    bool cut = false;
    Components(name, &cut);
    return cut;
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
    // A link that leads out of the disc names nothing on it.
    if (!InsideRoot(path)) return std::nullopt;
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
        const TFolderIndex* index = FolderIndex(path);
        if (!index || !index->Exact.contains(part)) return false;
        path = next;
    }
    return InsideRoot(path);
}

std::optional<std::string> DiscFolderOf(const std::string& nativeFile)
{
    std::error_code ec;
    fs::path file = fs::absolute(nativeFile, ec).lexically_normal();
    for (fs::path dir = file.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (IsDiscFolder(dir.string())) return dir.string();
        if (dir == dir.root_path()) break;
    }
    return std::nullopt;
}

bool IsDiscFolder(const std::string& folder)
{
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    std::optional<fs::path> data = MatchEntry(folder, "Data");
    if (!data || !fs::is_directory(*data, ec)) return false;
    std::optional<fs::path> background = MatchEntry(*data, "fon.bmp");
    return background && fs::is_regular_file(*background, ec);
}

std::string RootForFile(const std::string& nativeFile)
{
    return DiscFolderOf(nativeFile).value_or(fs::path(nativeFile).root_path().string());
}

std::optional<std::string> DiscNameBelow(const std::string& nativeFile, const std::string& nativeRoot)
{
    fs::path relative = fs::path(nativeFile).lexically_relative(nativeRoot);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    if (relative == ".") return "\\";
    std::string name = "\\" + relative.string();
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

long long FolderReadCount() { return FolderReads; }
