#include "ViewWindow.h"

#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int InitialWidth = 900;
constexpr int InitialHeight = 700;
constexpr int HistoryLength = 100;
constexpr int FindBoxWidth = 180;
// A match this close to the bottom of the view counts as out of it.
constexpr int LineAllowance = 24;

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

std::string Trimmed(std::string_view text)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// A name with neither a folder of its own from the root nor a drive.
bool IsRelativeName(std::string_view name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name[0] == '~') return false;
    return !(name.size() >= 2 && name[1] == ':');
}

TFileKind KindOf(std::string_view name)
{
    std::string ext = UpperCase(ExtractFileExt(name));
    for (const char* picture : {".BMP", ".GIF", ".JPG", ".JPEG", ".PNG"})
        if (ext == picture) return TFileKind::Picture;
    return ext == ".TXT" ? TFileKind::PlainText : TFileKind::Html;
}

// A name and the "#" anchor after it (with its "#"), unless a file has the
// whole name.
std::pair<std::string, std::string> SplitAnchor(const std::string& name, bool isFile)
{
    std::size_t hash = name.find('#');
    if (hash == std::string::npos || isFile) return {name, {}};
    return {name.substr(0, hash), name.substr(hash)};
}

// "~/x" as the user's home folder; other names as they are.
std::string WithHome(const std::string& name)
{
    const char* home = std::getenv("HOME");
    if (home && (name == "~" || name.starts_with("~/"))) return home + name.substr(1);
    return name;
}

// An address that nothing on the computer opens is said, not left to do nothing.
void SayNothingOpens(const std::string& address)
{
    MessageBox("No program on this computer opens " + address + ".", ProgramTitle, MB_OK | MB_ICONINFORMATION);
}

}   // namespace

TViewWindow::TViewWindow()
{
    Name = "ViewWindow";
    Position = TPosition::poScreenCenter;
    SetClientSize(InitialWidth, InitialHeight);

    Viewer.Name = "Viewer";
    Viewer.SetViewImages(true);
    SetOpenerFailedHandler([](const ShellRequest& request) { SayNothingOpens(ShellTarget(request)); });
    Viewer.SetHistoryMaxCount(HistoryLength);
    Viewer.SetDefBackground(clWindow);
    Viewer.SetDefFontColor(clWindowText);
    Viewer.TabStop = true;
    DefaultTextSize = Viewer.DefFontSize();

    Location.Name = "Location";
    Location.SetPlaceholder("Page to show");
    FindBox.Name = "FindBox";
    FindBox.SetPlaceholder("Find in page (Ctrl+F)");
    FindBox.SetWidth(FindBoxWidth);
    ToolBar.SetStretch(&Location);

    ConnectControls();
    ConnectActions();
    Resized();
    ShowState();
    StatusBar.SetSimpleText("Ctrl+O opens a page");
}

TViewWindow::~TViewWindow() = default;

void TViewWindow::ConnectControls()
{
    BackButton.OnClick = [this](TObject*) { GoBack(); };
    ForwardButton.OnClick = [this](TObject*) { GoForward(); };
    ReloadButton.OnClick = [this](TObject*) { Reload(); };
    OpenButton.OnClick = [this](TObject*) { ChooseFile(); };
    FindButton.OnClick = [this](TObject*) { FindNext(); };
    Location.OnKeyDown = [this](TObject*, unsigned short& key, TShiftState) { LocationKeyDown(key); };
    FindBox.OnKeyDown = [this](TObject*, unsigned short& key, TShiftState) { FindBoxKeyDown(key); };

    Viewer.OnHotSpotClick = [this](TObject*, const std::string& src, bool& handled) { HotSpotClick(src, handled); };
    Viewer.OnHotSpotCovered = [this](TObject*, const std::string& src) { StatusBar.SetSimpleText(src); };
    Viewer.OnHistoryChange = [this](TObject*) {
        NoteHistoryFiles();
        ShowState();
    };
    // Every load and re-layout ends here, also those that record no history.
    Viewer.OnProcessing = [this](TObject*, bool on) {
        if (!on) ShowState();
    };
    // The page takes the keys when the window opens.
    OnActivate = [this](TObject*) {
        if (!Location.Focused() && !FindBox.Focused()) Viewer.SetFocus();
    };
}

void TViewWindow::ConnectActions()
{
    BackAction.OnExecute = [this](TObject*) { GoBack(); };
    ForwardAction.OnExecute = [this](TObject*) { GoForward(); };
    ReloadAction.OnExecute = [this](TObject*) { Reload(); };
    OpenAction.OnExecute = [this](TObject*) { ChooseFile(); };
    LocationAction.OnExecute = [this](TObject*) {
        Location.SetFocus();
        Location.SelectAll();
    };
    FindAction.OnExecute = [this](TObject*) {
        FindBox.SetFocus();
        FindBox.SelectAll();
    };
    FindNextAction.OnExecute = [this](TObject*) { FindNext(); };
    SelectAllAction.OnExecute = [this](TObject*) { SelectAll(); };
    CopyAction.OnExecute = [this](TObject*) { CopySelection(); };
    ZoomInAction.OnExecute = [this](TObject*) { ZoomIn(); };
    ZoomOutAction.OnExecute = [this](TObject*) { ZoomOut(); };
    ZoomResetAction.OnExecute = [this](TObject*) { ZoomReset(); };
    CloseAction.OnExecute = [this](TObject*) { Close(); };
    PrintAction.OnExecute = [this](TObject*) { PrintPage(); };
    PdfAction.OnExecute = [this](TObject*) { SaveAsPdf(); };
}

void TViewWindow::Resized()
{
    int bar = TToolBar::PreferredHeight(), status = TStatusBar::PreferredHeight();
    ToolBar.SetBounds(0, 0, Width(), bar);
    StatusBar.SetBounds(0, std::max(bar, Height() - status), Width(), status);
    Viewer.SetBounds(0, bar, Width(), std::max(0, Height() - bar - status));
}

void TViewWindow::ShowState()
{
    // The caption is UTF-8: the title is the page's text, a file name the system's.
    std::string name = Viewer.TextAsUtf8(Trimmed(Viewer.Title));
    if (name.empty()) name = ExtractFileName(Viewer.CurrentFile);
    SetCaption(name.empty() ? std::string(ProgramTitle) : name + CaptionSeparator + ProgramTitle, Utf8CodePage);
    if (!Location.Focused()) Location.SetText(Viewer.CurrentFile.empty() ? "" : NativeDiscPath(Viewer.CurrentFile));
    BackButton.SetEnabled(CanGoBack());
    ForwardButton.SetEnabled(CanGoForward());
    ReloadButton.SetEnabled(!Viewer.CurrentFile.empty());
}

void TViewWindow::OpenPage(const std::string& name)
{
    std::string text = WithHome(Trimmed(name));
    if (text.empty()) return;
    if (IsWebAddress(text)) {
        OpenAddress(text);
        return;
    }
    if (StartsWithNoCase(text, "file://")) text.erase(0, 7);
    std::error_code ec;
    auto [file, anchor] = SplitAnchor(text, fs::is_regular_file(text, ec) || FileExists(text));
    std::optional<std::string> disc = DiscNameOfNative(file);
    if (!disc && FileExists(file)) disc = ExpandFileName(file);
    if (!disc) throw EInOutError("Can't locate file: " + file);
    LoadKind(*disc + anchor, KindOf(*disc));
}

void TViewWindow::OpenLocation(const std::string& typed)
{
    std::string text = Trimmed(typed);
    if (!IsWebAddress(text) && IsRelativeName(text) && !Viewer.CurrentFile.empty()) {
        std::string beside = ExtractFilePath(Viewer.CurrentFile) + text;
        auto [file, anchor] = SplitAnchor(beside, FileExists(beside));
        if (FileExists(file)) {
            LoadKind(ExpandFileName(file) + anchor, KindOf(file));
            return;
        }
    }
    OpenPage(text);
}

std::optional<std::string> TViewWindow::DiscNameOfNative(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    fs::path file = fs::canonical(path, ec);
    if (ec) return std::nullopt;
    fs::path root = fs::canonical(DiscRoot(), ec);
    fs::path newRoot = RootForFile(file);
    if (newRoot != root) MoveToRoot(newRoot);
    return DiscNameBelow(file, newRoot);
}

namespace {

// How a page of another root than the current one stands in the history:
// no name on the current root looks like it.
constexpr std::string_view ElsewherePrefix = "elsewhere:";

}   // namespace

void TViewWindow::NoteHistoryFiles()
{
    const TStringList& files = Viewer.HistoryFiles;
    for (int i = 0; i <= files.Count(); ++i) {
        const std::string& name = i < files.Count() ? files[i] : Viewer.CurrentFile;
        if (!name.empty() && !HistoryNatives.contains(name)) HistoryNatives[name] = NativeDiscPath(name);
    }
}

// The history's names are names on the old root: each is named afresh on
// the new one, and a page the new root does not hold stands in it by its
// native path until its own root comes back, so that one history runs
// through every folder and disc.
void TViewWindow::MoveToRoot(const fs::path& newRoot)
{
    NoteHistoryFiles();
    SetDiscRoot(newRoot.string());
    std::map<std::string, std::string> moved;
    auto rename = [&](const std::string& name) {
        const std::string& native = HistoryNatives[name];
        std::optional<std::string> below = DiscNameBelow(native, newRoot.string());
        std::string renamed = below ? ExpandFileName(*below) : std::string(ElsewherePrefix) + native;
        moved[renamed] = native;
        return renamed;
    };
    TStringList& files = Viewer.HistoryFiles;
    for (int i = 0; i < files.Count(); ++i)
        files.Put(i, rename(files[i]));
    if (!Viewer.CurrentFile.empty()) Viewer.CurrentFile = rename(Viewer.CurrentFile);
    HistoryNatives = std::move(moved);
}

void TViewWindow::LoadKind(const std::string& name, TFileKind kind)
{
    switch (kind) {
    case TFileKind::Picture: Viewer.LoadImageFile(name); break;
    case TFileKind::PlainText: Viewer.LoadTextFile(name); break;
    case TFileKind::Html: Viewer.LoadFromFile(name); break;
    }
}

bool TViewWindow::CanGoBack() const { return Viewer.HistoryIndex + 1 < Viewer.HistoryFiles.Count(); }

bool TViewWindow::CanGoForward() const { return Viewer.HistoryIndex > 0 && Viewer.HistoryFiles.Count() > 0; }

void TViewWindow::GoBack() { GoTo(Viewer.HistoryIndex + 1); }

void TViewWindow::GoForward() { GoTo(Viewer.HistoryIndex - 1); }

// The control records a visit for every page it loads, and offers nothing to
// move through its history; going to an entry loads it and then puts the
// lists back as they were, with the entry gone to as the one shown.
void TViewWindow::GoTo(int index)
{
    int count = Viewer.HistoryFiles.Count();
    if (index < 0 || index >= count || index == Viewer.HistoryIndex || Viewer.Processing()) return;
    // A page of another root takes the root back with it.
    auto native = HistoryNatives.find(Viewer.HistoryFiles[index]);
    if (native != HistoryNatives.end()) {
        std::error_code ec;
        fs::path root = RootForFile(native->second);
        if (root != fs::canonical(DiscRoot(), ec)) MoveToRoot(root);
    }
    int here = Viewer.HistoryIndex;
    // Coming back to the page being left returns to where the reader was.
    if (here < count && Viewer.HistoryFiles[here] == Viewer.CurrentFile)
        Viewer.HistoryPositions[here].DocPos = Viewer.GetPosition();

    TStringList files = Viewer.HistoryFiles;
    TStringList titles = Viewer.HistoryTitles;
    std::vector<PositionObj> positions;
    for (const PositionObj& p : Viewer.HistoryPositions)
        positions.push_back(p);
    PositionObj target = positions[std::size_t(index)];

    if (files[index] != Viewer.CurrentFile || target.DocKind != Viewer.FileKind) LoadKind(files[index], target.DocKind);

    Viewer.HistoryFiles = files;
    Viewer.HistoryTitles = titles;
    Viewer.HistoryPositions.Clear();
    for (const PositionObj& p : positions)
        Viewer.HistoryPositions.Add(std::make_unique<PositionObj>(p));
    Viewer.HistoryIndex = index;
    Viewer.SetPosition(target.DocPos);
    ShowState();
}

void TViewWindow::Reload()
{
    // The same file keeps its place on the page.
    if (!Viewer.CurrentFile.empty()) LoadKind(Viewer.CurrentFile, Viewer.FileKind);
}

bool TViewWindow::FindNext()
{
    std::string text = FindBox.Text();   // UTF-8, as every text of the window's bars
    if (text.empty()) {
        FindBox.SetFocus();
        return false;
    }
    std::string wanted = Viewer.Utf8AsText(text);
    TSectionList& root = *Viewer.DocumentRoot;
    int from = root.SelEnd > root.SelStart ? root.SelStart + 1 : 0;
    int at = root.FindCellText(from, wanted, false);
    bool fromTop = false;
    if (at < 0 && from > 0) {
        at = root.FindCellText(0, wanted, false);
        fromTop = at >= 0;
    }
    if (at < 0) {
        StatusBar.SetSimpleText("\"" + text + "\" is not on this page");
        return false;
    }
    Viewer.SetSelection(at, at + static_cast<int>(wanted.size()));
    ScrollIntoView(at);
    StatusBar.SetSimpleText(fromTop ? "Found from the top of the page" : "");
    return true;
}

void TViewWindow::ScrollIntoView(int index)
{
    int x = 0, y = 0;
    if (!Viewer.DocumentRoot->CellCharIndexToPoint(Viewer.PaintPanel.Canvas(), index, x, y)) return;
    int top = Viewer.GetScrollPos(), height = Viewer.PaintPanel.Height();
    // A match in view stays where it is; another comes a third of the way down.
    if (y < top || y + LineAllowance > top + height) Viewer.ScrollTo(y - height / 3);
}

void TViewWindow::SelectAll()
{
    TSectionList& root = *Viewer.DocumentRoot;
    if (Viewer.NoSelect()) return;
    Viewer.SetSelection(0, root.CharCount);
}

void TViewWindow::CopySelection() { Viewer.CopyToClipboard(); }

void TViewWindow::ZoomIn() { SetTextSize(Viewer.DefFontSize() + TextSizeStep); }

void TViewWindow::ZoomOut() { SetTextSize(Viewer.DefFontSize() - TextSizeStep); }

void TViewWindow::ZoomReset() { SetTextSize(DefaultTextSize); }

void TViewWindow::SetTextSize(int size)
{
    size = std::clamp(size, SmallestTextSize, LargestTextSize);
    if (size != Viewer.DefFontSize()) Viewer.SetDefFontSize(size);
    StatusBar.SetSimpleText("Text size " + IntToStr(size) + " points");
}

void TViewWindow::ChooseFile()
{
    TOpenDialog dialog;
    dialog.Title = "Open a page";
    dialog.Filter = "Pages (*.htm *.html *.HTM *.HTML);;Pictures (*.bmp *.gif *.jpg *.jpeg *.png *.BMP *.GIF *.JPG "
                    "*.JPEG *.PNG);;Text files (*.txt *.TXT);;All files (*)";
    std::error_code ec;
    dialog.InitialDir = Viewer.CurrentFile.empty() ? fs::current_path(ec).string()
                                                   : NativeDiscPath(ExtractFilePath(Viewer.CurrentFile));
    if (dialog.Execute(this)) OpenPage(dialog.FileName);
}

void TViewWindow::PrintPage()
{
    if (Viewer.CurrentFile.empty()) return;
    std::unique_ptr<TPrintJob> job = TPrintJob::FromPrintDialog(this, Caption());
    if (!job) return;
    if (Viewer.Print(*job))
        StatusBar.SetSimpleText("Printed");
    else
        MessageBox("The page could not be printed.", ProgramTitle, MB_OK | MB_ICONERROR);
}

void TViewWindow::SaveAsPdf()
{
    if (Viewer.CurrentFile.empty()) return;
    TSaveDialog dialog;
    dialog.Title = "Save the page as PDF";
    dialog.Filter = "PDF files (*.pdf *.PDF);;All files (*)";
    fs::path page = NativeDiscPath(Viewer.CurrentFile);
    dialog.FileName = page.replace_extension(".pdf").string();
    if (!dialog.Execute(this)) return;
    std::unique_ptr<TPrintJob> job = TPrintJob::PdfFile(dialog.FileName, Viewer.Title);
    if (Viewer.Print(*job))
        StatusBar.SetSimpleText("Saved as " + dialog.FileName);
    else
        MessageBox("Cannot write " + dialog.FileName, ProgramTitle, MB_OK | MB_ICONERROR);
}

void TViewWindow::HotSpotClick(const std::string& src, bool& handled)
{
    // The viewer would look for the address as a file of the disc.
    if (!IsWebAddress(Trimmed(src))) return;
    OpenAddress(Trimmed(src));
    handled = true;
}

// Through the desktop's opener; when there is none, or it finds no program
// for the address, the window says so.
void TViewWindow::OpenAddress(const std::string& address)
{
    if (ShellExecute(this, "", address, "", "", SW_SHOW) == SE_ERR_NOASSOC) SayNothingOpens(address);
}

void TViewWindow::LocationKeyDown(unsigned short& key)
{
    if (key == VK_RETURN) {
        std::string typed = Location.Text();
        Viewer.SetFocus();
        try {
            OpenLocation(typed);
        } catch (...) {
            Location.SetFocus();   // to put right what was typed
            throw;
        }
    } else if (key == VK_ESCAPE) {
        Viewer.SetFocus();
        ShowState();
    } else {
        return;
    }
    key = 0;
}

void TViewWindow::FindBoxKeyDown(unsigned short& key)
{
    if (key == VK_RETURN)
        FindNext();
    else if (key == VK_ESCAPE)
        Viewer.SetFocus();
    else
        return;
    key = 0;
}
