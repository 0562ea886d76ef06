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

// The allowance for the viewer's frame (framed border) and vertical scroll
// bar (shown by default): with its default margins a control WIDTH wide lays
// its document out at WIDTH - 16 - 3 - 2 x 10.
constexpr int ViewerFrame = 3;
constexpr int ViewerBarThickness = 16;
int ViewerLayoutWidth(int controlWidth);

// The toolkit started on its offscreen platform, as fonts need.
void StartOffscreenToolkit();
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
    TLoadedPage();
    void Load(const std::string& page);   // a disc name; EFOpenError when missing
    int Layout(int width);                 // the document height
    // Paints the whole document once (onto a small surface), so that the
    // objects know where they were drawn.
    void Paint(int width, int height);
    TPageFolder Folder;
    TSectionList Root;
    TAnchorList Anchors;
    TBitmap Surface;
};

// The disc name of a page given as a native path or a disc name: a native
// path that exists is used as it is (the disc root moves to its folder when
// it lies outside the current one); nothing when no such file exists.
std::optional<std::string> ResolvePage(const std::string& page);
