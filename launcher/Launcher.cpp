#include "Launcher.h"

#include "Unit1.h"
#include "Unit2.h"

#include "platform/Files.h"
#include "platform/Forms.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0"
#endif

namespace {

// The first picture the menu loads; every disc has it.
constexpr const char* MenuBackground = "\\Data\\fon.bmp";

void PrintUsage(std::FILE* out)
{
    std::fputs("Usage: velmora [DISC]\n"
               "Starts the Velmora reference disc. DISC is the folder that holds the\n"
               "disc's files (Data, History, Photos, Disks, Help); it defaults to the\n"
               "current directory.\n"
               "\n"
               "  -h, --help     show this help and exit\n"
               "  -V, --version  show the version and exit\n",
               out);
}

} // namespace

int RunLauncher(int argc, char** argv)
{
    std::string disc = ".";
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
        if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "velmora: unknown option '%s'\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        }
        if (disc != ".") {
            std::fprintf(stderr, "velmora: only one disc folder may be given\n");
            return 2;
        }
        disc = arg;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(disc, ec)) {
        std::fprintf(stderr, "velmora: no such disc folder: %s\n", disc.c_str());
        return 2;
    }
    SetDiscRoot(disc);
    // A folder without the menu's background is no disc: the menu would open
    // black, with buttons nobody can see.
    if (!FileExists(MenuBackground)) {
        std::string shown = disc == "." ? std::filesystem::current_path(ec).string() : disc;
        std::fprintf(stderr, "velmora: %s is not a Velmora disc (no Data\\fon.bmp)\n", shown.c_str());
        PrintUsage(stderr);
        return 2;
    }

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
    Form1 = nullptr;
    Form2 = nullptr;
    return 0;
}
