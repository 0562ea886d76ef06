#include "DiscSearch.h"

#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

// Where the build put the sample disc and the program; set by
// launcher/CMakeLists.txt from the install directories.
#ifndef VELMORA_INSTALLED_DISC
#define VELMORA_INSTALLED_DISC "/usr/local/share/velmora/disc"
#endif
#ifndef VELMORA_DISC_FROM_PROGRAM
#define VELMORA_DISC_FROM_PROGRAM "../share/velmora/disc"
#endif
#ifndef VELMORA_BUILD_PROGRAM_DIR
#define VELMORA_BUILD_PROGRAM_DIR ""
#endif
#ifndef VELMORA_SOURCE_DISC
#define VELMORA_SOURCE_DISC ""
#endif

namespace fs = std::filesystem;

namespace {

// A path as it will be shown and compared: absolute, with "." and ".."
// worked out, symbolic links kept where the folder does not exist.
fs::path Plain(const fs::path& path)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : p;
}

bool SameFolder(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    return fs::equivalent(a, b, ec) || Plain(a) == Plain(b);
}

}   // namespace

std::vector<std::string> DiscFolderCandidates(const std::string& current, const std::string& program)
{
    std::vector<fs::path> folders;
    if (!current.empty()) folders.push_back(Plain(current));   // empty when it was removed under us
    if (!program.empty()) {
        fs::path programDir = Plain(fs::path(program).parent_path());
        const fs::path buildDir = VELMORA_BUILD_PROGRAM_DIR;
        if (!buildDir.empty() && SameFolder(programDir, buildDir)) folders.push_back(Plain(VELMORA_SOURCE_DISC));
        folders.push_back(Plain(programDir / VELMORA_DISC_FROM_PROGRAM));
    }
    folders.push_back(Plain(VELMORA_INSTALLED_DISC));

    std::vector<std::string> out;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        bool seen = std::any_of(folders.begin(), folders.begin() + std::ptrdiff_t(i),
                                [&](const fs::path& earlier) { return SameFolder(earlier, folders[i]); });
        if (!seen) out.push_back(folders[i].string());
    }
    return out;
}

std::string FirstDiscFolder(const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
        if (IsDiscFolder(folder)) return folder;
    return {};
}

std::string ProgramPath(const char* argv0)
{
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    // Without /proc, a name with a folder in it still tells where the program is.
    std::string name = argv0 ? argv0 : "";
    if (name.find('/') == std::string::npos) return {};
    fs::path p = fs::absolute(name, ec);
    return ec ? std::string() : p.lexically_normal().string();
}
