/*
 * Turns the command line into one disc folder, makes that folder the disc root, then creates the
 * two forms and runs the application until it ends. A named folder is checked as it stands;
 * without one, the candidate folders are searched in order. Status 2 means a bad argument or no
 * disc, 1 a platform problem, 0 everything else that returns normally.
 */
#include "Launcher.h"

#include "DiscSearch.h"
#include "Unit1.h"
#include "Unit2.h"

#include "platform/Files.h"
#include "platform/Forms.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef VELMORA_VERSION
// Without a version from the build, --version prints "velmora 0".
#define VELMORA_VERSION "0"
#endif

namespace {

void PrintUsage(std::FILE* out)
{
    std::fputs("Usage: velmora [OPTION]... [DISC]\n"
               "Starts the Velmora reference disc. DISC is the folder that holds the\n"
               "disc's files (Data, History, Photos, Disks, Help). Without it, velmora\n"
               "uses the current directory when that holds a disc, else the sample disc\n"
               "installed with the program (share/velmora/disc beside its bin folder).\n"
               "\n"
               "      --which-disc  print the disc folder velmora would start on and exit\n"
               "  -h, --help        show this help and exit\n"
               "  -V, --version     show the version and exit\n",
               out);
}

// The disc to start on when none is named, or an empty string after saying
// on standard error where there was none.
std::string DefaultDisc(const char* argv0)
{
    std::error_code ec;
    // With an error code, current_path gives an empty path instead of throwing, and an empty path
    // drops the current directory from the candidates.
    std::vector<std::string> folders = DiscFolderCandidates(std::filesystem::current_path(ec).string(),
                                                            ProgramPath(argv0));
    std::string disc = FirstDiscFolder(folders);
    if (disc.empty()) {
        std::fputs("velmora: no Velmora disc found (a folder with Data\\fon.bmp); looked in:\n", stderr);
        for (const std::string& folder : folders)
            std::fprintf(stderr, "  %s\n", folder.c_str());
        std::fputs("Name the disc folder: velmora DISC\n", stderr);
    }
    return disc;
}

// Whether the folder named on the command line is a disc, saying why not.
bool CheckNamedDisc(const std::string& disc)
{
    std::error_code ec;
    // The error code makes a path that cannot be examined count as no folder, so nothing is thrown
    // here.
    if (!std::filesystem::is_directory(disc, ec)) {
        std::fprintf(stderr, "velmora: no such disc folder: %s\n", disc.c_str());
        return false;
    }
    // A folder without the menu's background is no disc: the menu would open
    // black, with buttons nobody can see.
    if (!IsDiscFolder(disc)) {
        std::string shown = disc == "." ? std::filesystem::current_path(ec).string() : disc;
        std::fprintf(stderr, "velmora: %s is not a Velmora disc (no Data\\fon.bmp)\n", shown.c_str());
        PrintUsage(stderr);
        return false;
    }
    return true;
}

}   // namespace

int RunLauncher(int argc, char** argv)
{
    // Optional rather than an empty string, so that an empty argument still counts as named and is
    // checked instead of starting the default search.
    std::optional<std::string> named;
    bool whichDisc = false;
    // Arguments act in order: "--help --bad" shows the help and returns 0, "--bad --help" returns
    // 2.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (arg == "-V" || arg == "--version") {
            std::printf("velmora %s\n", VELMORA_VERSION);
            return 0;
        }
        if (arg == "--which-disc") {
            whichDisc = true;
            continue;
        }
        // A lone "-" passes as a folder name; a folder starting with a dash has to be given as
        // "./-name".
        if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "velmora: unknown option '%s'\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        }
        if (named) {
            std::fprintf(stderr, "velmora: only one disc folder may be given\n");
            return 2;
        }
        named = arg;
    }
    std::string disc = named ? *named : DefaultDisc(argc > 0 ? argv[0] : nullptr);
    // Both ways of choosing have already printed the reason, so only the status is left to return.
    if (named ? !CheckNamedDisc(disc) : disc.empty()) return 2;
    // Answered before the platform is checked, so a platform problem does not hide the folder.
    if (whichDisc) {
        std::printf("%s\n", disc.c_str());
        return 0;
    }
    SetDiscRoot(disc);

    if (std::string problem = PlatformProblem(); !problem.empty()) {
        std::fprintf(stderr, "velmora: %s\n", problem.c_str());
        return 1;
    }
    TApplication& app = Application();
    app.Initialize(argc, argv);
    app.Title = "Velmora";
    Form1 = app.CreateForm<TForm1>();
    Form2 = app.CreateForm<TForm2>();
    app.Run();
    app.DestroyForms();
    // The application destroys the forms, so these globals are cleared afterwards to leave no
    // dangling pointers.
    Form1 = nullptr;
    Form2 = nullptr;
    return 0;
}
