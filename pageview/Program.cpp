/*
 * Takes the page viewer from its command line to its exit status. The arguments and the page's
 * file are checked before the platform is, so help, the version and usage mistakes are answered
 * without opening a window. The status is 0 after help, version or a finished run, 2 for wrong
 * arguments or a missing file, and 1 when the platform reports a problem.
 */
#include "Program.h"

#include "ViewWindow.h"

#include "platform/Forms.h"

#include <cstdio>
#include <filesystem>
#include <string>

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "0"
#endif

namespace {

void PrintUsage(std::FILE* out)
{
    std::fputs("Usage: velmora-view [PAGE]\n"
               "Shows an HTML page, a picture or a text file in a window of its own, with\n"
               "back and forward, find in page and larger or smaller text. PAGE is a file's\n"
               "path, absolute or from the current directory, and may end in #ANCHOR.\n"
               "Without PAGE the window opens empty; Ctrl+O opens a page.\n"
               "\n"
               "  -h, --help     show this help and exit\n"
               "  -V, --version  show the version and exit\n",
               out);
}

// The page exists as a file, with or without a "#" anchor at its end.
bool PageExists(const std::string& page)
{
    // The whole name is tried first, so a file really called "a#b.htm" is found; "notes.htm#part"
    // is then looked up as "notes.htm". With the error code, a failed lookup counts as no file
    // instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(page, ec)) return true;
    std::size_t hash = page.find('#');
    return hash != std::string::npos && std::filesystem::is_regular_file(page.substr(0, hash), ec);
}

}   // namespace

int RunPageView(int argc, char** argv)
{
    std::string page;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (arg == "-V" || arg == "--version") {
            std::printf("velmora-view %s\n", VELMORA_VERSION);
            return 0;
        }
        // A lone "-" is not an option and is taken as a page name.
        if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "velmora-view: unknown option '%s'\n", arg.c_str());
            PrintUsage(stderr);
            return 2;
        }
        if (!page.empty()) {
            std::fprintf(stderr, "velmora-view: only one page may be given\n");
            return 2;
        }
        page = arg;
    }
    if (!page.empty() && !PageExists(page)) {
        std::fprintf(stderr, "velmora-view: no such file: %s\n", page.c_str());
        return 2;
    }

    if (std::string problem = PlatformProblem(); !problem.empty()) {
        std::fprintf(stderr, "velmora-view: %s\n", problem.c_str());
        return 1;
    }
    TApplication& app = Application();
    app.Initialize(argc, argv);
    app.Title = ProgramTitle;
    TViewWindow* window = app.CreateForm<TViewWindow>();
    window->Show();
    // OpenPage looks the file up again and raises EInOutError if it has gone since the check
    // above.
    if (!page.empty()) Dispatch([&] { window->OpenPage(page); });
    app.Run();
    // The window is destroyed here, so the pointer to it must not be used afterwards.
    app.DestroyForms();
    return 0;
}
