// The page viewer's window: the viewer control below a tool bar (back,
// forward, reload, open, the location of the page shown and a find field),
// with a status bar that shows the link under the mouse. The keys of the
// usual browsers work in it.
#pragma once

#include "platform/Browser.h"
#include "platform/Forms.h"
#include "viewer/HTMLVesk.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// The program's name, last in the window's caption.
constexpr const char* ProgramTitle = "Velmora View";
// Between the page's title and the program's name: a dash (code page 1252).
constexpr const char* CaptionSeparator = " \u2014 ";   // UTF-8, as the caption

// The text sizes the zoom keys step through, in points.
constexpr int SmallestTextSize = 6;
constexpr int LargestTextSize = 72;
constexpr int TextSizeStep = 2;

class TViewWindow : public TForm {
public:
    TViewWindow();
    ~TViewWindow() override;

    // Opens a page named as on the command line or in the open dialog: a
    // native path, absolute or relative to the program's current directory,
    // or a disc name; either may end in "#" and an anchor. Web and mail
    // addresses go to the desktop. Pictures and text files show as such.
    // Raises "Can't locate file: " with the name when there is no such file.
    void OpenPage(const std::string& name);
    // Opens what was typed into the location field: a name without a folder
    // is looked for beside the page shown first, then as OpenPage does.
    void OpenLocation(const std::string& typed);

    // The history of the viewer, newest first: back goes to older entries.
    bool CanGoBack() const;
    bool CanGoForward() const;
    void GoBack();
    void GoForward();
    void Reload();

    // Looks for the find field's text after the start of the selection (from
    // the top again when nothing follows), selects the match and scrolls it
    // into view; false when the page does not hold the text.
    bool FindNext();
    void SelectAll();
    void CopySelection();
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();
    // Asks for a file with the open dialog and opens it.
    void ChooseFile();
    // Prints the page on the printer chosen in the print dialog.
    void PrintPage();
    // Asks for a file name with the save dialog and writes the page there
    // as a PDF, its text kept as text.
    void SaveAsPdf();

    TToolBar ToolBar{this};
    TToolButton BackButton{&ToolBar, "Back (Alt+Left)", TToolGlyph::Back};
    TToolButton ForwardButton{&ToolBar, "Forward (Alt+Right)", TToolGlyph::Forward};
    TToolButton ReloadButton{&ToolBar, "Reload (F5)", TToolGlyph::Reload};
    TToolButton OpenButton{&ToolBar, "Open a page (Ctrl+O)", TToolGlyph::Open};
    TToolEdit Location{&ToolBar, true};
    TToolEdit FindBox{&ToolBar};
    TToolButton FindButton{&ToolBar, "Find"};
    ThtmlVesk Viewer{this};
    TStatusBar StatusBar{this};

    TAction BackAction{*this, {"Alt+Left", "Backspace"}};
    TAction ForwardAction{*this, {"Alt+Right", "Shift+Backspace"}};
    TAction ReloadAction{*this, {"F5", "Ctrl+R"}};
    TAction OpenAction{*this, {"Ctrl+O"}};
    TAction LocationAction{*this, {"Ctrl+L", "Alt+D"}};
    TAction FindAction{*this, {"Ctrl+F"}};
    TAction FindNextAction{*this, {"F3"}};
    TAction SelectAllAction{*this, {"Ctrl+A"}};
    TAction CopyAction{*this, {"Ctrl+C"}};
    TAction ZoomInAction{*this, {"Ctrl++", "Ctrl+="}};
    TAction ZoomOutAction{*this, {"Ctrl+-"}};
    TAction ZoomResetAction{*this, {"Ctrl+0"}};
    TAction CloseAction{*this, {"Ctrl+W", "Ctrl+Q"}};
    TAction PrintAction{*this, {"Ctrl+P"}};
    TAction PdfAction{*this, {"Ctrl+Shift+S"}};

protected:
    void Resized() override;

private:
    void ConnectControls();
    void ConnectActions();
    // The caption, the location and the buttons for the page shown.
    void ShowState();
    void GoTo(int index);
    void LoadKind(const std::string& name, TFileKind kind);
    // The disc name of a native file, moving the disc root to the one the
    // file is seen from (RootForFile); none when there is no such file.
    std::optional<std::string> DiscNameOfNative(const std::string& path);
    // Moves the disc root, naming the history's pages on the new one.
    void MoveToRoot(const std::filesystem::path& newRoot);
    // Remembers the native file of each page in the history.
    void NoteHistoryFiles();
    std::map<std::string, std::string> HistoryNatives;   // history name: native file
    void ScrollIntoView(int index);
    void SetTextSize(int size);
    void HotSpotClick(const std::string& src, bool& handled);
    void OpenAddress(const std::string& address);
    void LocationKeyDown(unsigned short& key);
    void FindBoxKeyDown(unsigned short& key);

    int DefaultTextSize = 12;   // the viewer's own, taken at start
};
