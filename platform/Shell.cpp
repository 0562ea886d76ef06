/*
 * Turns a request to open something into a process to start. ShellExecute packs its arguments into
 * a ShellRequest and gives it to the current Handler, by default DefaultHandler. That one lets
 * PlanShellLaunch choose the program and arguments without side effects, then starts the result: a
 * program is detached, while the desktop's opener is watched so that a late failure can be
 * reported. Handler and OpenerFailed are shared by the whole process and are replaced through
 * their setters.
 */
#include "Shell.h"

#include "Application.h"
#include "Files.h"
#include "Types.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <unistd.h>

namespace {

int DefaultHandler(const ShellRequest& request);
ShellHandler Handler = DefaultHandler;
OpenerFailedHandler OpenerFailed;

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The length is compared first, so a text shorter than the prefix never matches.
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}


std::string FindExecutable(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name)).toStdString();
}

// The disc file a request names: relative names are looked up in the
// request's directory first, then in the current directory.
std::optional<std::string> ResolveRequestFile(const ShellRequest& request)
{
    const std::string& file = request.File;
    // A drive letter or a leading slash of either kind makes a name absolute, and the request's
    // directory is then left out. With directory "C:\docs", "a.txt" is tried as "C:\docs\a.txt".
    bool relative = !(file.size() >= 2 && file[1] == ':') && !(file.starts_with('\\') || file.starts_with('/'));
    if (relative && !request.Directory.empty()) {
        std::string dir = request.Directory;
        if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
        if (FileExists(dir + file)) return ResolveDiscPath(dir + file);
    }
    if (FileExists(file)) return ResolveDiscPath(file);
    return std::nullopt;
}

bool PlanOpener(const std::string& target, ShellLaunch& launch, int& error)
{
    std::string opener = FindExecutable("xdg-open");
    if (opener.empty()) {
        error = SE_ERR_NOASSOC;
        return false;
    }
    launch.Program = opener;
    // The target is one argument of its own, so blanks in a path or an address do not split it.
    launch.Arguments = {target};
    launch.ByOpener = true;
    return true;
}

// The opener runs on its own and is watched: it exits with a failure when no
// program opens the target, which the caller is then told of.
bool StartWatchedOpener(const ShellLaunch& launch, const QStringList& args, const ShellRequest& request)
{
    auto* process = new QProcess;
    process->setProgram(QString::fromLocal8Bit(launch.Program.c_str()));
    process->setArguments(args);
    process->setWorkingDirectory(QString::fromLocal8Bit(launch.WorkingDirectory.c_str()));
    // Nobody reads what the opener prints, so its output is discarded.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The request is captured by value because the opener can exit long after the caller's request
    // is gone. OpenerFailed is read only at that moment, so the handler set by then is the one
    // told.
    auto failed = [request] {
        if (OpenerFailed) Dispatch([&] { OpenerFailed(request); });
    };
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        // The process object is still emitting its signal here, so its deletion waits for the
        // event loop.
        process->deleteLater();
        if (code != 0 || status != QProcess::NormalExit) failed();
    });
    process->start();
    if (!process->waitForStarted()) {
        // A process that never started emits no finished signal, so nothing else would free it.
        delete process;
        return false;
    }
    return true;
}

int DefaultHandler(const ShellRequest& request)
{
    ShellLaunch launch;
    int error = 0;
    // Nothing has been started yet when planning fails, and its error code becomes the caller's
    // answer.
    if (!PlanShellLaunch(request, launch, error)) return error;
    QStringList args;
    for (const std::string& a : launch.Arguments)
        args << QString::fromLocal8Bit(a.c_str());
    bool started = launch.ByOpener ? StartWatchedOpener(launch, args, request)
                                   : QProcess::startDetached(QString::fromLocal8Bit(launch.Program.c_str()), args,
                                                             QString::fromLocal8Bit(launch.WorkingDirectory.c_str()));
    return started ? SE_OK : SE_ERR_FNF;
}

}   // namespace

bool IsWebAddress(std::string_view text)
{
    // Each scheme includes its colon, so "https:" is not covered by "http:" and needs its own
    // entry.
    for (std::string_view scheme : {"http:", "https:", "ftp:", "mailto:", "news:"})
        if (StartsWithNoCase(text, scheme)) return true;
    return false;
}

bool IsDesktopAddress(std::string_view text) { return IsWebAddress(text) || StartsWithNoCase(text, "file:"); }

bool IsWindowsProgram(std::string_view file)
{
    std::string ext = ExtractFileExt(file);
    return SameText(ext, ".exe") || SameText(ext, ".com") || SameText(ext, ".bat") || SameText(ext, ".cmd");
}

bool PlanShellLaunch(const ShellRequest& request, ShellLaunch& launch, int& error)
{
    // Clears whatever the caller left in the launch, ByOpener included, as the branches below set
    // only the fields they need.
    launch = {};
    std::optional<std::string> dir = request.Directory.empty() ? std::nullopt : ResolveDiscPath(request.Directory);
    // A directory that is empty or does not exist falls back to the current one instead of failing
    // the request.
    launch.WorkingDirectory = dir && DirectoryExists(request.Directory) ? *dir : NativeDiscPath(GetCurrentDir());

    // The file browser given an address opens it; so does an address itself.
    if (SameText(ExtractFileName(request.File), "explorer.exe") || SameText(request.File, "explorer")) {
        if (IsDesktopAddress(request.Parameters)) return PlanOpener(request.Parameters, launch, error);
        // Without parameters the file browser opens the current directory.
        std::optional<std::string> folder = ResolveDiscPath(request.Parameters.empty() ? "." : request.Parameters);
        if (!folder) {
            error = SE_ERR_FNF;
            return false;
        }
        return PlanOpener(*folder, launch, error);
    }
    // Addresses are sorted out before the disc is searched, since they name no file there.
    if (IsDesktopAddress(request.File)) return PlanOpener(request.File, launch, error);

    std::optional<std::string> file = ResolveRequestFile(request);
    if (!file) {
        error = SE_ERR_FNF;
        return false;
    }
    std::vector<std::string> args = SplitCommandLine(request.Parameters);
    // Tested before the execute permission, so a Windows program goes to wine even when its file
    // is marked executable.
    if (IsWindowsProgram(request.File)) {
        std::string wine = FindExecutable("wine");
        if (wine.empty()) {
            error = SE_ERR_NOASSOC;
            return false;
        }
        launch.Program = wine;
        // Wine takes the program's path as its first argument and the program's own arguments
        // after it.
        launch.Arguments = {*file};
        launch.Arguments.insert(launch.Arguments.end(), args.begin(), args.end());
        return true;
    }
    std::error_code ec;
    // Directories usually carry the execute bit as well, so it counts only for a regular file. The
    // error code overload reports a failed check as false instead of throwing.
    if (std::filesystem::is_regular_file(*file, ec) && access(file->c_str(), X_OK) == 0) {
        launch.Program = *file;
        launch.Arguments = std::move(args);
        return true;
    }
    return PlanOpener(*file, launch, error);   // a document: its application opens it
}

int ShellExecute(TWinControl*, std::string_view operation, std::string_view file, std::string_view parameters,
                 std::string_view directory, int showCmd)
{
    // The views are copied into strings, so the request owns its text and a handler may keep a
    // copy of it.
    ShellRequest request{std::string(operation), std::string(file), std::string(parameters), std::string(directory),
                         showCmd};
    try {
        return Handler ? Handler(request) : SE_ERR_NOASSOC;
    } catch (...) {
        return SE_ERR_NOASSOC;   // the shell reports failure, never raises
    }
}

std::string ShellTarget(const ShellRequest& request)
{
    bool browser = SameText(ExtractFileName(request.File), "explorer.exe") || SameText(request.File, "explorer");
    return browser && !request.Parameters.empty() ? request.Parameters : request.File;
}

void SetOpenerFailedHandler(OpenerFailedHandler handler) { OpenerFailed = std::move(handler); }

ShellHandler SetShellHandler(ShellHandler handler)
{
    ShellHandler previous = std::move(Handler);
    // An empty handler brings back the default one, so a caller can undo a replacement without
    // having kept the previous handler.
    Handler = handler ? std::move(handler) : ShellHandler(DefaultHandler);
    return previous;
}

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    std::vector<std::string> args;
    std::string current;
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < line.size();) {
        char c = line[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArg) args.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next
            // argument is gathered.
            current.clear();
            inArg = false;
            ++i;
            continue;
        }
        // Set for a quote too, so that a pair of quotes with nothing between them yields an empty
        // argument instead of vanishing.
        inArg = true;
        if (c == '\\') {
            std::size_t n = 0;
            while (i < line.size() && line[i] == '\\')
                ++n, ++i;
            // Backslashes matter only in front of a quote, where each pair gives one. Three and a
            // quote give one backslash and a literal quote; two and a quote give one backslash,
            // and the quote is left for the next round to open or close a group. In "C:\dir" the
            // backslash stays as it is.
            if (i < line.size() && line[i] == '"') {
                current.append(n / 2, '\\');
                if (n % 2) {
                    current += '"';
                    ++i;
                }
            } else {
                current.append(n, '\\');
            }
            continue;
        }
        if (c == '"') {
            // Inside quotes, a doubled quote stands for one quote.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                current += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    // The last argument has no blank after it to end it. A quote left open simply runs to the end
    // of the line.
    if (inArg) args.push_back(std::move(current));
    return args;
}
