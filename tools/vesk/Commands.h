// The subcommands of vesk, each in its own file, and what they share.
#pragma once

#include "viewer/ViewerMargins.h"

#include "parser/VeskPars.h"

#include "platform/Graphics.h"

#include "platform/Controls.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

using TCommandArgs = std::span<const std::string>;

// vesk scan PAGE: the scanner's symbols, one line each.
int ScanCommand(TCommandArgs args);
// vesk dump PAGE [-w WIDTH]: the built and laid-out document as text.
int DumpCommand(TCommandArgs args);
// vesk time PAGE [-w WIDTH] [-n N]: load, layout and re-layout times.
int TimeCommand(TCommandArgs args);

// vesk gif FILE [-o DIR]: a GIF's frames as the viewer reads them, and
// with -o each composed frame as a PNG.
int GifCommand(TCommandArgs args);

// vesk check DISC: what is broken on a disc, one "PAGE:LINE: message" each;
// 1 when something is, 0 when nothing (warnings alone do not fail).
int CheckCommand(TCommandArgs args);

// vesk render PAGE ... -o OUT.png: what the viewer control shows, as a picture.
int RenderCommand(TCommandArgs args);
// vesk pdf PAGE [-w WIDTH] -o OUT.pdf: the page as the viewer prints it.
int PdfCommand(TCommandArgs args);

constexpr int SectionViewerWidth = 780;   // the section window's viewer
// The layout width of a framed viewer with its vertical scroll bar and
// default margins, as the section window's is (LayoutWidthOf).
constexpr int ViewerLayoutWidth(int controlWidth) { return LayoutWidthOf(controlWidth); }

// The toolkit started on its offscreen platform, as fonts need, with every
// message box answered (AnswerMessageBoxes).
void StartOffscreenToolkit();

// Message boxes cannot be clicked away here: each one the viewer raises is
// answered at once as its default button would be (OK, Yes), and printed on
// standard error as "vesk: PAGE: message" unless a command collects them.
// A page that raised one was not shown whole, and the command exits 1.
struct TPageMessages {
    std::string Page;       // as the messages name it
    int Count = 0;          // boxes answered so far
    bool Collect = false;   // keep them in Collected instead of printing
    std::vector<std::string> Collected;
};
TPageMessages& PageMessages();
void AnswerMessageBoxes();

// The settings a page is shown with: those of the section window's viewer,
// or with --control-defaults those the control has when nothing is set.
struct TViewSettings {
    const char* Name = "section window";
    TDocumentDefaults Defaults;
    bool ViewImages = true;
    TFontCharset CharSet = DEFAULT_CHARSET;
};
TViewSettings SectionWindowSettings();
TViewSettings ControlDefaultSettings();
// "section window: font "MS Sans Serif", pre font "Courier New", size 12, images on".
std::string DescribeSettings(const TViewSettings& settings);
class ThtmlVesk;
// Gives the viewer the settings: pictures, character set and default fonts.
void ApplySettings(ThtmlVesk& viewer, const TViewSettings& settings);
// The page named on the command line, resolved, with the toolkit started
// for it and its messages named after it; none (said as the command) when
// there is no such file.
std::optional<std::string> StartOnPage(const char* command, const std::string& pageArg);
// Takes "--control-defaults", or "--charset NAME" (utf-8, windows-1251,
// cp437, ...: the character set of pages that declare none), at args[i];
// false when it is neither.
bool ParseSettingsOption(TCommandArgs args, std::size_t& i, TViewSettings& settings);
// The character set a --charset name stands for; -1 for a name that names none.
int CharSetNamed(std::string_view name);
// Reads the number after an option (args[i] == option); false when absent or not positive.
bool ParseWidthOption(TCommandArgs args, std::size_t& i, const char* option, int& value);

// A page loaded and laid out as the viewer does it, on an off-screen canvas.
// Pictures of a page loaded without a viewer are found as the viewer finds
// them for a page without a BASE: relative to the page's folder.
// Form controls are made on a window that is never shown, so that they have
// their sizes and places.
struct TPageFolder : TNoViewer {
    std::string Page;
    std::string ExpandLinkName(const std::string& link) override;
    TWinControl* ControlParent() override;
    std::unique_ptr<TPaintBox> ControlHost;
};

struct TLoadedPage {
    explicit TLoadedPage(const TViewSettings& settings = SectionWindowSettings());
    void Load(const std::string& page);   // a disc name; EFOpenError when missing
    int Layout(int width);                // the document height
    // Paints the whole document once (onto a small surface), so that the
    // objects know where they were drawn.
    void Paint(int width, int height);
    TViewSettings Settings;
    TPageFolder Folder;
    TSectionList Root;
    TAnchorList Anchors;
    TBitmap Surface;
};

// The disc name of a page given as a native path or a disc name. A native
// path that exists moves the disc root to the disc the page is on, or off a
// disc to the file system's root, so that its names resolve as a browser's
// do (RootForFile); nothing when no such file exists.
std::optional<std::string> ResolvePage(const std::string& page);
