// Starting programs and handing addresses to the desktop, the way the old
// shell's execute operation did: web and mail addresses go to the desktop's
// opener, programs start detached in their working directory with their
// parameter line split into arguments, documents open with their application.
// Nothing is ever passed through a command shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TWinControl;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Results above 32 mean success, as the old service answers.
constexpr int SE_ERR_FNF = 2;        // file not found
constexpr int SE_ERR_PNF = 3;        // path not found
constexpr int SE_ERR_NOASSOC = 31;   // nothing can open or run it here
constexpr int SE_OK = 33;

// One request, as the caller made it.
struct ShellRequest {
    std::string Operation;   // empty: the default action
    std::string File;
    std::string Parameters;
    std::string Directory;
    int ShowCmd = SW_SHOW;
};

// What the default handler decided to start.
struct ShellLaunch {
    std::string Program;   // native path or name on PATH
    std::vector<std::string> Arguments;
    std::string WorkingDirectory;   // native
    bool ByOpener = false;          // the desktop's opener, for a document or an address
};

int ShellExecute(TWinControl* owner, std::string_view operation, std::string_view file, std::string_view parameters,
                 std::string_view directory, int showCmd);

// What a request asks to open, as the caller named it: the address given to
// the file browser, else the file.
std::string ShellTarget(const ShellRequest& request);

// Told when the desktop's opener, started for a request, ends without having
// opened it (no program on the computer opens that file or address), on the
// program's thread after the request returned. A request for which there is
// no opener at all answers SE_ERR_NOASSOC at once instead.
using OpenerFailedHandler = std::function<void(const ShellRequest& request)>;
void SetOpenerFailedHandler(OpenerFailedHandler handler);

// Tests replace the handler to see the requests; returns the previous one.
using ShellHandler = std::function<int(const ShellRequest&)>;
ShellHandler SetShellHandler(ShellHandler handler);

// The default handler's decision for a request, without starting anything:
// false (and an error code) when it has nothing to start.
bool PlanShellLaunch(const ShellRequest& request, ShellLaunch& launch, int& error);

// Web, mail and news addresses ("http:", "https:", "ftp:", "mailto:",
// "news:", in any case): the desktop's browser or mail program opens them.
bool IsWebAddress(std::string_view text);
// Those and "file:" addresses: what the shell hands to the desktop's opener
// rather than looks for on the disc.
bool IsDesktopAddress(std::string_view text);

// Whether a file is a Windows program (.exe, .com, .bat or .cmd, without
// regard to case): such programs run under wine, and cannot run without it.
bool IsWindowsProgram(std::string_view file);

// A parameter line split into arguments by the old command-line rules:
// blanks separate, double quotes group, backslashes escape only quotes.
std::vector<std::string> SplitCommandLine(std::string_view line);
