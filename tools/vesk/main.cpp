// vesk: command-line tools over the viewer, one subcommand each.
#include "Commands.h"

#include "platform/Files.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#ifndef VELMORA_VERSION
// Picks the subcommand named by the first argument from one table, which also supplies the help
// text, and returns its result as the exit code. Help and version requests are answered before the
// table is searched. A missing or unknown command prints the usage to stderr and gives 2.
#define VELMORA_VERSION "0"
#endif

namespace {

// One row of the table: Name is compared with the first argument, Usage is printed after "vesk "
// in the help, and Run receives the arguments that follow the name.
struct TSubcommand {
    std::string_view Name;
    std::string_view Usage;
    int (*Run)(TCommandArgs args);
};

// A new row is enough to make a command both runnable and listed, in this order. Line breaks
// inside a text are printed as they stand, so continuation lines bring their own indentation.
// Numbers in the texts are plain words: the 10 runs and the width of 600 for time repeat values
// set in TimeCommand and must be changed together with them.
constexpr TSubcommand Subcommands[] = {
    {"scan", "scan PAGE [--charset NAME]  the scanner's symbols of a page, its text in UTF-8", ScanCommand},
    {"dump", "dump PAGE [-w W]   the built and laid-out document in a viewer W wide (780)", DumpCommand},
    {"time",
     "time PAGE [-w W] [-n N]  load and layout N times (10), each time re-laid out as in a\n"
     "                          viewer 600 wide (layout width 561) and back",
     TimeCommand},
    {"render",
     "render PAGE [-w W] [-h H] [--scroll Y] [--select A:B] [--scale S] -o OUT.png  the page as the viewer paints\n"
     "                          it, at S device pixels per pixel (1 to 4) as on a screen of that pixel ratio",
     RenderCommand},
    {"pdf",
     "pdf PAGE [-w W] [--backgrounds] -o OUT.pdf  the page as the viewer prints it, laid out W wide (761) on\n"
     "                          A4 pages cut between lines, pictures and table rows; its text stays text;\n"
     "                          the page's background only with --backgrounds",
     PdfCommand},
    {"gif",
     "gif FILE [-o DIR]  a GIF's screen, frames, delays, disposal and loop count; -o writes each composed frame as "
     "DIR/frame-NNN.png",
     GifCommand},
    {"check",
     "check DISC         what is broken on a disc folder, one 'PAGE:LINE: message' each: links to\n"
     "                          missing pages, files and anchors, missing or undecodable pictures, image maps\n"
     "                          without their MAP, install links to missing entries or programs that cannot\n"
     "                          start, pages that fail to parse; 'PAGE:LINE: warning: ...' for names that match\n"
     "                          only without regard to case. Exit 1 when something is broken, else 0:\n"
     "                          warnings alone do not fail",
     CheckCommand},
};

// The caller chooses the stream: stdout when help was asked for, stderr after a mistake.
void PrintUsage(std::FILE* out)
{
    std::fprintf(out, "usage: vesk COMMAND ARGS...\n");
    // A string_view need not end in a null, so the length is passed as the precision, which printf
    // takes as an int.
    for (const TSubcommand& command : Subcommands)
        std::fprintf(out, "  vesk %.*s\n", int(command.Usage.size()), command.Usage.data());
    std::fprintf(out,
                 "dump, time, render and pdf show pages with the section window's settings (\"MS Sans Serif\",\n"
                 "pictures shown); --control-defaults takes the control's own (\"Times New Roman\", no pictures).\n"
                 "--charset NAME (utf-8, windows-1251, cp437, ...) reads pages that declare no character set\n"
                 "in that one, as an application's CharSet does; texts are printed in UTF-8.\n"
                 "A message box a page raises is printed as 'vesk: PAGE: message' and answered with its\n"
                 "default button; the command then exits 1, as the page was not shown whole.\n");
    std::fprintf(out, "  vesk -h, --help     show this help and exit\n"
                      "  vesk -V, --version  show the version and exit\n");
}

int Usage()
{
    PrintUsage(stderr);
    return 2;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    std::string_view first = argv[1];
    // Only the first argument is tested, so "vesk -h" shows the help while the -h in "vesk render
    // PAGE -h 300" reaches RenderCommand as the height.
    if (first == "-h" || first == "--help") {
        PrintUsage(stdout);
        return 0;
    }
    if (first == "-V" || first == "--version") {
        // Printed with %s, so a build that defines VELMORA_VERSION has to give it as a string;
        // otherwise it is "0".
        std::printf("vesk %s\n", VELMORA_VERSION);
        return 0;
    }
    // Skips the program and the command name: "vesk scan a.htm" passes just "a.htm", and "vesk
    // scan" an empty list, which the command itself must handle.
    std::vector<std::string> args(argv + 2, argv + argc);
    // The current directory becomes the disc root before a command runs, so the result can depend
    // on where vesk is started.
    SetDiscRoot(std::filesystem::current_path().string());
    for (const TSubcommand& command : Subcommands)
        if (command.Name == argv[1]) return command.Run(args);
    std::fprintf(stderr, "vesk: unknown command '%s'\n", argv[1]);
    return Usage();
}
