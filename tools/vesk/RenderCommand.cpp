// vesk render: a page as the viewer control paints it, written as a PNG.
#include "Commands.h"

#include "viewer/HTMLVesk.h"

#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Turns the arguments into a TRenderOptions, shows the page in a form holding one ThtmlVesk, and
// saves that control's picture as a PNG. RenderCommand runs the steps in a fixed order: parse, set
// the scale in the environment, start the toolkit through StartOnPage, apply the settings, then
// load, scroll, select and capture. Bad arguments end with 2, and a missing page, a failed save or
// a message raised by the page with 1.
struct TRenderOptions {
    std::string Page;
    std::string Output;
    int Width = SectionViewerWidth;
    int Height = 469;
    int Scroll = 0;
    int SelStart = -1;
    int SelEnd = -1;
    std::string Scale;   // the screen's pixel ratio, as given; none: the toolkit's own
    TViewSettings Settings = SectionWindowSettings();
};

int RenderUsage()
{
    std::fprintf(stderr,
                 "usage: vesk render PAGE [-w W] [-h H] [--scroll Y] [--select A:B] [--scale S] [--control-defaults] "
                 "[--charset NAME] -o OUT.png\n");
    return 2;
}

// Accepts the text only when strtol consumes all of it, so "12" gives 12 while "12x" and "" are
// refused and leave value untouched.
bool ReadNumber(const std::string& text, int& value)
{
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end) return false;
    value = static_cast<int>(v);
    return true;
}

// A pixel ratio from 1 to 4, as the toolkit's scale factor takes it.
bool ReadScale(const std::string& text)
{
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // A NaN fails both comparisons and is refused like 0.5 or "2x".
    return !text.empty() && !*end && v >= 1 && v <= 4;
}

bool ParseOptions(TCommandArgs args, TRenderOptions& o)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that comes last has no value, matches no branch that needs one, and is refused
        // because its dash keeps it from being the page.
        bool hasValue = i + 1 < args.size();
        if ((a == "-w" || a == "-h" || a == "--scroll") && hasValue) {
            int& target = a == "-w" ? o.Width : a == "-h" ? o.Height : o.Scroll;
            if (!ReadNumber(args[++i], target)) return false;
        } else if (a == "--select" && hasValue) {
            const std::string& range = args[++i];
            std::size_t colon = range.find(':');
            // "5:9" splits into SelStart 5 and SelEnd 9; ":9" fails because ReadNumber refuses the
            // empty half.
            if (colon == std::string::npos || !ReadNumber(range.substr(0, colon), o.SelStart) ||
                !ReadNumber(range.substr(colon + 1), o.SelEnd))
                return false;
        } else if (a == "--scale" && hasValue) {
            o.Scale = args[++i];
            if (!ReadScale(o.Scale)) return false;
        } else if (ParseSettingsOption(args, i, o.Settings)) {
        } else if (a == "-o" && hasValue) {
            o.Output = args[++i];
        } else if (o.Page.empty() && !a.empty() && a[0] != '-') {
            o.Page = a;
        } else {
            return false;
        }
    }
    // Checked after the loop, so the options may come in any order. The limit of 8000 applies
    // before the scale.
    return !o.Page.empty() && !o.Output.empty() && o.Width > 0 && o.Height > 0 && o.Width <= 8000 && o.Height <= 8000;
}

}   // namespace

void ApplySettings(ThtmlVesk& viewer, const TViewSettings& settings)
{
    viewer.SetViewImages(settings.ViewImages);
    viewer.SetCharSet(settings.CharSet);
    viewer.SetDefFontName(settings.Defaults.FontName);
    viewer.SetDefPreFontName(settings.Defaults.PreFontName);
    viewer.SetDefFontSize(settings.Defaults.FontSize);
}

// Resolves the page before starting the toolkit, so a wrong name costs only the message. Messages
// carry the name as typed; the caller gets the resolved path, or nullopt when it should exit with
// 1.
std::optional<std::string> StartOnPage(const char* command, const std::string& pageArg)
{
    std::optional<std::string> page = ResolvePage(pageArg);
    if (!page) {
        std::fprintf(stderr, "vesk %s: no such file: %s\n", command, pageArg.c_str());
        return page;
    }
    StartOffscreenToolkit();
    PageMessages().Page = pageArg;
    return page;
}

int RenderCommand(TCommandArgs args)
{
    TRenderOptions options;
    if (!ParseOptions(args, options)) return RenderUsage();
    // The window is shown at the scale as on a screen of that pixel ratio:
    // the picture has the screen's pixels, W x H at the scale.
    if (!options.Scale.empty()) setenv("QT_SCALE_FACTOR", options.Scale.c_str(), 1);
    // Starts the toolkit, which reads QT_SCALE_FACTOR as it starts, so the variable has to be set
    // by now.
    std::optional<std::string> page = StartOnPage("render", options.Page);
    if (!page) return 1;
    bool written = false;
    {
        TForm form;
        form.SetClientSize(options.Width, options.Height);
        ThtmlVesk viewer(&form);
        viewer.SetBounds(0, 0, options.Width, options.Height);
        viewer.SetBorderStyle(THTMLBorderStyle::htSingle);
        ApplySettings(viewer, options.Settings);
        Dispatch([&] {
            viewer.LoadFromFile(*page);
            viewer.ScrollTo(options.Scroll);
            // SelStart stays -1 without --select, which leaves the selection alone. The positions
            // refer to the loaded document, so they are set after loading and before the capture.
            if (options.SelStart >= 0) {
                viewer.DocumentRoot->SelStart = options.SelStart;
                viewer.DocumentRoot->SelEnd = options.SelEnd;
            }
            TBitmap shot;
            CaptureControl(viewer, shot);
            try {
                shot.SavePng(options.Output);
                written = true;
            } catch (const std::exception&) {
                std::fprintf(stderr, "vesk render: cannot write %s\n", options.Output.c_str());
            }
        });
    }
    // A page that raised a message gives 1 even though its PNG was written.
    return written && PageMessages().Count == 0 ? 0 : 1;
}
