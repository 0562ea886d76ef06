// vesk check DISC: every page of a disc folder and every page its links
// reach, read as the viewer reads them, and what of them is broken: links to
// missing pages, files and anchors, pictures that are missing or that the
// viewer cannot show, image maps without their MAP, install links whose entry
// is missing or cannot be started, pages that fail to parse. Names that
// resolve only without regard to case are warnings: they work here, where
// the platform folds case, and break on a copy of the disc that keeps it.
#include "Check.h"
#include "Commands.h"

#include "launcher/DiscSearch.h"
#include "launcher/Unit2.h"

#include "images/Pictures.h"

#include "support/TextHelpers.h"

#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Shell.h"
#include "platform/Text.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr const char* InstallTableShown = "Data/qox.dat";

// The pictures the launcher's windows load, with what each one is.
struct TLauncherPicture {
    const char* Name;
    const char* Use;
};
constexpr TLauncherPicture LauncherPictures[] = {
    {"\\Data\\fon.bmp", "the menu's background"},
    {"\\Data\\b1n.bmp", "the menu's history button"},
    {"\\Data\\b2n.bmp", "the menu's photo archive button"},
    {"\\Data\\b3n.bmp", "the menu's discography button"},
    {"\\Data\\b4n.bmp", "the menu's help button"},
    {"\\Data\\b5n.bmp", "the close cross"},
    {"\\Data\\title.bmp", "the menu's title"},
    {"\\Data\\fon2.bmp", "the section window's background"},
    {"\\Data\\title1.bmp", "the history section's title"},
    {"\\Data\\title2.bmp", "the photo archive's title"},
    {"\\Data\\title3.bmp", "the discography's title"},
    {"\\Data\\title4.bmp", "the help section's title"},
    {"\\Data\\b6n.bmp", "the section window's back button"},
};

struct TFinding {
    std::string Page;
    int Line = 0;
    bool Warning = false;
    std::string Text;
    bool Launcher = false;   // about the launcher's own files: reported first
};

// "http:", "mailto:", "javascript:" ...: a scheme of two or more characters
// (one letter and a colon is a drive).
bool HasScheme(std::string_view link)
{
    std::size_t colon = link.find(':');
    if (colon == std::string_view::npos || colon < 2) return false;
    auto schemeChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    };
    return std::all_of(link.begin(), link.begin() + colon, schemeChar);
}

bool IsPageExtension(const std::string& ext) { return ext == ".HTM" || ext == ".HTML"; }
bool IsPictureExtension(const std::string& ext)
{
    return ext == ".BMP" || ext == ".GIF" || ext == ".JPG" || ext == ".JPEG" || ext == ".PNG";
}

bool IsWindowsProgram(std::string_view file)
{
    std::string ext = ExtractFileExt(file);
    return SameText(ext, ".exe") || SameText(ext, ".com") || SameText(ext, ".bat") || SameText(ext, ".cmd");
}

// A script or a binary: a file that is meant to run rather than be opened.
bool LooksLikeProgram(const std::string& native)
{
    std::ifstream in(native, std::ios::binary);
    char head[4] = {};
    in.read(head, sizeof head);
    std::string_view start(head, static_cast<std::size_t>(in.gcount()));
    return start.starts_with("#!") || start.starts_with("\x7F"
                                                        "ELF");
}

// A native path of the disc as reports show it: relative to the root, with "/".
std::string ShownName(const std::string& native)
{
    return fs::path(native).lexically_relative(DiscRoot()).generic_string();
}

// A shown name as a disc name: "\\Photos\\photo.htm".
std::string DiscNameOf(const std::string& shown)
{
    std::string name = "\\" + shown;
    ReplaceChar(name, '/', '\\');
    return name;
}

// Every .htm and .html file below the root, whatever the case of the
// extension, as disc names sorted by their shown names.
std::vector<std::string> DiscPages()
{
    std::vector<std::string> pages;
    std::error_code error;
    for (fs::recursive_directory_iterator it(DiscRoot(), fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::string ext = UpperCase(it->path().extension().string());
        if ((ext == ".HTM" || ext == ".HTML") && it->is_regular_file(error))
            pages.push_back(ShownName(it->path().string()));
    }
    std::sort(pages.begin(), pages.end());
    for (std::string& page : pages)
        page = DiscNameOf(page);
    return pages;
}

// As the viewer expands a link of the page, but keeping the case as
// written, so that a name that matches only when case is folded shows.
std::string ExpandLinkName(const TPageFacts& page, const std::string& link)
{
    return ExpandPageLink(link, {page.Base, "", ExpandFileName(page.DiscName), true});
}

// Whether a link's ".." steps go above the disc's top, where the viewer cuts
// them: the page works here and breaks wherever the disc is not the top.
bool ClimbsAboveTheDisc(const TPageFacts& page, const std::string& link)
{
    std::string name = UrlToDosPath(TrimText(link), true);
    bool fromRoot = (!name.empty() && name[0] == '\\') || (name.size() >= 2 && name[1] == ':');
    if (fromRoot) return NameClimbsAboveRoot(name);
    std::string folder = page.Base.empty() ? ExtractFilePath(ExpandFileName(page.DiscName))
                                           : UrlToDosPath(page.Base, true);
    return NameClimbsAboveRoot(folder + name);
}

class TDiscCheck {
public:
    // The launcher's own files first, then every page.
    void Run();
    // Prints the findings in page and line order; the exit status.
    int Report();

private:
    TPageFacts& Page(const std::string& name);
    void ShowPage(TPageFacts& facts);
    void CheckPage(const TPageFacts& page);
    void CheckLink(const TPageFacts& page, const TReference& ref);
    void CheckPageLink(const TPageFacts& page, const TReference& ref, const std::string& name, std::string_view anchor);
    void CheckPicture(const TPageFacts& page, const TReference& ref, const std::string& name);
    void CheckInstall(const TPageFacts& page, const TReference& ref);
    void CheckLauncherFiles();
    void CheckInstallTable();
    void LauncherProblem(std::string file, int line, bool warning, std::string text);
    // What keeps an entry from starting; a name that matches only without
    // regard to case goes to caseWarning.
    std::string InstallEntryProblem(long long entry, std::string& caseWarning);
    bool CheckExists(const TPageFacts& page, const TReference& ref, const std::string& name, std::string_view what);
    void CheckCase(const TPageFacts& page, const TReference& ref, const std::string& name);
    bool PictureShows(const std::string& name);
    const TStringList* InstallTable();
    void Broken(const TPageFacts& page, int line, std::string text) { Add(page, line, false, std::move(text)); }
    void Add(const TPageFacts& page, int line, bool warning, std::string text);

    std::map<std::string, TPageFacts> Pages;   // by native path
    std::vector<std::string> Unchecked;        // native paths, in the order they came
    std::map<std::string, bool> Pictures;      // native path: whether the viewer shows it
    std::optional<TStringList> Table;
    bool TableRead = false;
    std::vector<TFinding> Findings;
    std::unique_ptr<TLoadedPage> Shown;
};

void TDiscCheck::Run()
{
    CheckLauncherFiles();
    for (const std::string& page : DiscPages())
        Page(page);
    // Checking a page reads the pages its links reach, which are then checked too.
    for (std::size_t i = 0; i < Unchecked.size(); ++i)
        CheckPage(Pages.at(Unchecked[i]));
}

// A page by a name that exists, read the first time it is asked for.
TPageFacts& TDiscCheck::Page(const std::string& name)
{
    std::string native = ResolveDiscPath(name).value_or(name);
    auto it = Pages.find(native);
    if (it != Pages.end()) return it->second;
    std::string shown = ShownName(native);
    Unchecked.push_back(native);
    TPageFacts& facts = Pages.emplace(native, ReadPageFacts(DiscNameOf(shown), shown)).first->second;
    ShowPage(facts);
    return facts;
}

// Builds and lays the page out as the section window would, pictures aside
// (they are checked on their own), and keeps the message boxes it raises.
// A page that cannot be read or parsed is reported from its source already.
void TDiscCheck::ShowPage(TPageFacts& facts)
{
    if (!Shown) {
        TViewSettings settings = SectionWindowSettings();
        settings.ViewImages = false;
        Shown = std::make_unique<TLoadedPage>(settings);
    }
    TPageMessages& messages = PageMessages();
    messages.Collect = true;
    messages.Collected.clear();
    try {
        Shown->Load(facts.DiscName);
        Shown->Layout(ViewerLayoutWidth(SectionViewerWidth));
    } catch (const std::exception&) {
    }
    Shown->Root.Clear();
    Shown->Anchors.Clear();
    facts.Messages = std::move(messages.Collected);
    messages.Collected.clear();
    messages.Collect = false;
}

void TDiscCheck::CheckPage(const TPageFacts& page)
{
    if (!page.Problem.empty()) Broken(page, page.ProblemLine, page.Problem);
    for (const std::string& message : page.Messages)
        Broken(page, 1, "not shown whole: message box \"" + message + "\"");
    for (const TReference& ref : page.References) {
        if (ref.Kind != TReference::TKind::ImageMap && !HasScheme(ref.Text) && ClimbsAboveTheDisc(page, ref.Text))
            Add(page, ref.Line, true, ref.Text + " goes above the disc's top, where its \"..\" steps are cut");
        switch (ref.Kind) {
        case TReference::TKind::Link: CheckLink(page, ref); break;
        case TReference::TKind::Picture:
        case TReference::TKind::Background:
            if (!ref.Text.empty()) CheckPicture(page, ref, ExpandLinkName(page, ref.Text));
            break;
        case TReference::TKind::ImageMap:
            if (!page.Maps.contains(MapNameOf(ref.Text))) Broken(page, ref.Line, "missing image map: " + ref.Text);
            break;
        }
    }
}

// As the viewer follows a link: "#name" within the page; the install links
// go to the launcher; then pages by their extension, pictures shown on their
// own, and any other file, which the viewer leaves alone, at least exists.
void TDiscCheck::CheckLink(const TPageFacts& page, const TReference& ref)
{
    const std::string& link = ref.Text;
    if (link.empty() || link == "#" || HasScheme(link)) return;
    if (link[0] == '#') {
        if (!page.Anchors.contains(UpperCase(link.substr(1)))) Broken(page, ref.Line, "missing anchor: " + link);
        return;
    }
    bool install = link.compare(0, 7, "install") == 0;
    if (install) CheckInstall(page, ref);
    std::size_t hash = link.find('#');
    std::string anchor = hash == std::string::npos ? std::string() : link.substr(hash + 1, 254);
    std::string name = ExpandLinkName(page, link.substr(0, hash));
    std::string ext = UpperCase(ExtractFileExt(name).substr(0, 5));
    if (IsPageExtension(ext))
        CheckPageLink(page, ref, name, anchor);
    else if (IsPictureExtension(ext))
        CheckPicture(page, ref, name);
    else if (!install && CheckExists(page, ref, name, "file"))
        CheckCase(page, ref, name);
}

void TDiscCheck::CheckPageLink(const TPageFacts& page, const TReference& ref, const std::string& name,
                               std::string_view anchor)
{
    if (!CheckExists(page, ref, name, "page")) return;
    CheckCase(page, ref, name);
    if (!anchor.empty() && !Page(name).Anchors.contains(UpperCase(anchor)))
        Broken(page, ref.Line, "missing anchor: " + ref.Text);
}

void TDiscCheck::CheckPicture(const TPageFacts& page, const TReference& ref, const std::string& name)
{
    if (!CheckExists(page, ref, name, "picture")) return;
    CheckCase(page, ref, name);
    if (!PictureShows(name)) Broken(page, ref.Line, "undecodable picture: " + ref.Text);
}

// Each picture as the launcher's windows load it, with the message they would
// show for it; then the install table and every entry's program.
void TDiscCheck::CheckLauncherFiles()
{
    for (const TLauncherPicture& picture : LauncherPictures) {
        std::string shown = std::string(picture.Name + 1);
        ReplaceChar(shown, '\\', '/');
        try {
            TBitmap bitmap;
            bitmap.LoadFromFile(picture.Name);
        } catch (const std::exception& e) {
            LauncherProblem(shown, 1, false, std::string(e.what()) + " (" + picture.Use + ")");
            continue;
        }
        if (!NameMatchesCase(picture.Name))
            LauncherProblem(shown, 1, true,
                            std::string(picture.Name) + " matches " + ShownName(*ResolveDiscPath(picture.Name)) +
                                " only without regard to case");
    }
    CheckInstallTable();
}

void TDiscCheck::CheckInstallTable()
{
    const TStringList* table = InstallTable();
    if (!table) {
        try {
            TStringList lines;
            lines.LoadFromFile(InstallTableName);
        } catch (const std::exception& e) {
            LauncherProblem(InstallTableShown, 1, false, std::string(e.what()) + " (the install table)");
        }
        return;
    }
    for (long long entry = 1; 3 * entry <= table->Count(); ++entry) {
        std::string caseWarning;
        std::string problem = InstallEntryProblem(entry, caseWarning);
        int line = int(3 * entry - 1);   // the program's line, counted from 1
        std::string what = "install entry " + IntToStr(entry) + ": ";
        if (!caseWarning.empty()) LauncherProblem(InstallTableShown, line, true, what + caseWarning);
        if (!problem.empty()) LauncherProblem(InstallTableShown, line, false, what + problem);
    }
}

void TDiscCheck::LauncherProblem(std::string file, int line, bool warning, std::string text)
{
    Findings.push_back({std::move(file), line, warning, std::move(text), true});
}

// "install" and a number N: entry N of the install table, three lines from
// line 3N - 2 on (directory, program, parameters), as the launcher reads it.
void TDiscCheck::CheckInstall(const TPageFacts& page, const TReference& ref)
{
    long long entry = 0;
    try {
        entry = StrToInt(std::string_view(ref.Text).substr(7));
    } catch (const EConvertError& e) {
        Broken(page, ref.Line, ref.Text + ": " + e.what());
        return;
    }
    const TStringList* table = InstallTable();
    if (!table) {
        Broken(page, ref.Line, ref.Text + ": no install table " + InstallTableName);
        return;
    }
    if (entry < 1 || 3 * entry > table->Count()) {
        Broken(page, ref.Line,
               ref.Text + ": no entry " + IntToStr(entry) + " in " + InstallTableName + ", which has " +
                   IntToStr(table->Count() / 3) + " entries");
        return;
    }
    std::string caseWarning;
    std::string problem = InstallEntryProblem(entry, caseWarning);
    if (!caseWarning.empty()) Add(page, ref.Line, true, ref.Text + ": " + caseWarning);
    if (!problem.empty())
        Broken(page, ref.Line,
               ref.Text + ": " + problem + " (" + InstallTableShown + ":" + IntToStr(3 * entry - 1) + ")");
}

// What keeps the entry's program from starting, decided as the shell does:
// the file browser opens its parameter, an address goes to the desktop's
// opener, a Windows program runs under the emulator, an executable file runs,
// and any other file is a document for the desktop's opener, which is wrong
// only for a script or binary that lost its executable bit.
std::string TDiscCheck::InstallEntryProblem(long long entry, std::string& caseWarning)
{
    const TStringList& table = *InstallTable();
    const std::string& directory = table[int(3 * entry - 3)];
    const std::string& program = table[int(3 * entry - 2)];
    const std::string& parameters = table[int(3 * entry - 1)];
    if (SameText(ExtractFileName(program), "explorer.exe") || SameText(program, "explorer")) {
        std::string folder = parameters.empty() ? "." : parameters;
        if (IsDesktopAddress(parameters) || ResolveDiscPath(folder)) return {};
        return "folder " + folder + " is missing";
    }
    if (IsDesktopAddress(program)) return {};
    // A relative name is looked for in the entry's directory, then in the current one.
    std::string file = program;
    bool relative = !(file.size() >= 2 && file[1] == ':') && !file.starts_with('\\') && !file.starts_with('/');
    if (relative && !directory.empty()) {
        std::string inDirectory = directory + (directory.ends_with('\\') || directory.ends_with('/') ? "" : "\\") +
                                  file;
        if (FileExists(inDirectory)) file = inDirectory;
    }
    if (!FileExists(file)) return "program " + program + " is missing";
    if (!NameMatchesCase(file))
        caseWarning = "program " + program + " matches " + ShownName(*ResolveDiscPath(file)) +
                      " only without regard to case";
    std::string native = *ResolveDiscPath(file);
    if (IsWindowsProgram(program) || access(native.c_str(), X_OK) == 0 || !LooksLikeProgram(native)) return {};
    return "program " + program + " is not executable";
}

bool TDiscCheck::CheckExists(const TPageFacts& page, const TReference& ref, const std::string& name,
                             std::string_view what)
{
    if (FileExists(name)) return true;
    if (!page.MissingOnPurpose.contains(ref.Text))
        Broken(page, ref.Line, "missing " + std::string(what) + ": " + ref.Text);
    return false;
}

void TDiscCheck::CheckCase(const TPageFacts& page, const TReference& ref, const std::string& name)
{
    if (NameMatchesCase(name)) return;
    Add(page, ref.Line, true,
        ref.Text + " matches " + ShownName(*ResolveDiscPath(name)) + " only without regard to case");
}

// Through the viewer's own picture loading: GIF files by their extension,
// BMP and JPEG by their content; anything else shows no picture.
bool TDiscCheck::PictureShows(const std::string& name)
{
    std::string native = *ResolveDiscPath(name);
    auto known = Pictures.find(native);
    if (known != Pictures.end()) return known->second;
    bool shows = false;
    try {
        TMaskKind maskKind = TMaskKind::None;
        TFetchOutcome outcome;
        shows = static_cast<bool>(FetchPicture(name, {}, maskKind, outcome));
    } catch (const std::exception&) {
        shows = false;
    }
    ImageCache().Release(name);
    ImageCache().PurgeUnused();
    return Pictures[native] = shows;
}

const TStringList* TDiscCheck::InstallTable()
{
    if (!TableRead) {
        TableRead = true;
        try {
            TStringList lines;
            lines.LoadFromFile(InstallTableName);
            Table.emplace();
            for (int i = 0; i < lines.Count(); ++i)
                Table->Add(lines[i].substr(0, InstallLineLimit));
        } catch (const std::exception&) {
            Table.reset();
        }
    }
    return Table ? &*Table : nullptr;
}

void TDiscCheck::Add(const TPageFacts& page, int line, bool warning, std::string text)
{
    Findings.push_back({page.Shown, line, warning, std::move(text)});
}

int TDiscCheck::Report()
{
    std::stable_sort(Findings.begin(), Findings.end(), [](const TFinding& a, const TFinding& b) {
        if (a.Launcher || b.Launcher) return a.Launcher && !b.Launcher;
        return a.Page != b.Page ? a.Page < b.Page : a.Line < b.Line;
    });
    int broken = 0;
    for (const TFinding& finding : Findings) {
        // A report stays one line whatever bytes a page's names hold.
        std::cout << EscapeBytes(finding.Page, TEscape::ControlsOnly) << ':' << finding.Line << ": "
                  << (finding.Warning ? "warning: " : "") << EscapeBytes(finding.Text, TEscape::ControlsOnly) << '\n';
        if (!finding.Warning) ++broken;
    }
    std::cout.flush();
    std::fprintf(stderr, "vesk check: %zu pages, %d broken, %zu warnings\n", Pages.size(), broken,
                 Findings.size() - std::size_t(broken));
    return broken ? 1 : 0;
}

}   // namespace

int CheckCommand(TCommandArgs args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: vesk check DISC\n");
        return 2;
    }
    std::error_code error;
    if (!fs::is_directory(args[0], error)) {
        std::fprintf(stderr, "vesk check: not a folder: %s\n", args[0].c_str());
        return 2;
    }
    // As velmora does: a folder without the menu's background is no disc.
    if (!IsDiscFolder(args[0])) {
        std::fprintf(stderr, "vesk check: %s is not a Velmora disc (no Data\\fon.bmp)\n", args[0].c_str());
        return 2;
    }
    SetDiscRoot(fs::canonical(args[0], error).string());
    StartOffscreenToolkit();
    TDiscCheck check;
    check.Run();
    return check.Report();
}
