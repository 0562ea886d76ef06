// vesk dump PAGE [-w WIDTH]: the page built and laid out the way the viewer
// does it, printed as the document tree. Also the page loading that vesk
// time shares.
#include "Commands.h"

#include "document/VeskSubs.h"
#include "parser/VeskPars.h"

#include "platform/CodePages.h"
#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/Utf8.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

// A QT_QPA_PLATFORM already set in the environment is kept, because setenv is told not to
// overwrite. When the platform reports a problem the process ends here with status 1, so callers
// have no result to test.
void StartOffscreenToolkit()
{
    // Fonts need the toolkit's application; no window is ever shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (std::string problem = PlatformProblem(); !problem.empty()) {
        std::fprintf(stderr, "vesk: %s\n", problem.c_str());
        std::exit(1);
    }
    // Qt needs argc and argv to stay valid as long as its application object lives, so they are
    // static and not on the stack.
    static int argc = 1;
    static char name[] = "vesk";
    static char* argv[] = {name, nullptr};
    Application().Initialize(argc, argv);
    AnswerMessageBoxes();
}

// One record for the whole process, made on first use; the message box hook writes it and the
// commands read it.
TPageMessages& PageMessages()
{
    static TPageMessages messages;
    return messages;
}

void AnswerMessageBoxes()
{
    // The hook looks the record up at each message, so a command may set Page or Collect after the
    // toolkit has started, as DumpCommand does.
    SetMessageBoxHook([](const std::string& text, const std::string&, int flags) {
        TPageMessages& messages = PageMessages();
        ++messages.Count;
        if (messages.Collect)
            messages.Collected.push_back(text);
        else
            std::fprintf(stderr, "vesk: %s: %s\n", messages.Page.c_str(), text.c_str());
        // The low four bits of the flags name the set of buttons, the higher ones icons and the
        // like. With the Win32 values, 0x24 (yes and no with a question icon) leaves 4, which is
        // MB_YESNO, and is answered with IDYES.
        return (flags & 0x0F) == MB_YESNO ? IDYES : IDOK;
    });
    // Errors that reach the message loop are shown in the same box.
    Application().OnException = nullptr;
}

TViewSettings SectionWindowSettings()
{
    TViewSettings settings;
    settings.Defaults.FontName = "MS Sans Serif";
    settings.Defaults.PreFontName = "Courier New";
    return settings;
}

// Font names and size stay as TDocumentDefaults sets them; only the name and the pictures differ
// from a fresh TViewSettings.
TViewSettings ControlDefaultSettings()
{
    TViewSettings settings;
    settings.Name = "control defaults";
    settings.ViewImages = false;
    return settings;
}

std::string DescribeSettings(const TViewSettings& s)
{
    std::string text = std::string(s.Name) + ": font \"" + s.Defaults.FontName + "\", pre font \"" +
                       s.Defaults.PreFontName + "\", size " + std::to_string(s.Defaults.FontSize) + ", images " +
                       (s.ViewImages ? "on" : "off");
    if (s.CharSet != DEFAULT_CHARSET) text += ", charset " + std::to_string(s.CharSet);
    return text;
}

int CharSetNamed(std::string_view name) { return CharSetForCodePage(CharsetCodePage(name)); }

bool ParseSettingsOption(TCommandArgs args, std::size_t& i, TViewSettings& settings)
{
    // An unknown name returns false with i still on "--charset", which the callers then refuse as
    // an unknown option.
    if (args[i] == "--charset" && i + 1 < args.size()) {
        int charset = CharSetNamed(args[i + 1]);
        if (charset < 0) return false;
        settings.CharSet = TFontCharset(charset);
        // Leaves i on the name just used; the caller's loop steps past it.
        i += 1;
        return true;
    }
    if (args[i] != "--control-defaults") return false;
    // The assignment below replaces every setting, so the character set is carried over. That way
    // --charset works before or after --control-defaults.
    TFontCharset charset = settings.CharSet;
    settings = ControlDefaultSettings();
    settings.CharSet = charset;
    return true;
}

bool ParseWidthOption(TCommandArgs args, std::size_t& i, const char* option, int& value)
{
    if (args[i] != option || i + 1 >= args.size()) return false;
    // atoi stops at the first character that is no digit: "800px" gives 800, while "wide" gives 0
    // and is refused.
    value = std::atoi(args[++i].c_str());
    return value > 0;
}

std::string TPageFolder::ExpandLinkName(const std::string& link) { return ExpandPageLink(link, {"", "", Page}); }

TWinControl* TPageFolder::ControlParent()
{
    // Made at the first request and kept, so that later calls return the same parent.
    if (!ControlHost) {
        ControlHost = std::make_unique<TPaintBox>(nullptr);
        ControlHost->SetBounds(0, 0, 800, 600);
    }
    return ControlHost.get();
}

// Folder is declared before Root in the struct, so it exists when Root receives its address and is
// destroyed after Root.
TLoadedPage::TLoadedPage(const TViewSettings& settings) : Settings(settings), Root(&Folder), Surface(800, 100)
{
    Root.SetViewImages(Settings.ViewImages);
    Root.SetCharSet(Settings.CharSet);
}

// As the viewer loads: cleared root with the control's default properties,
// empty anchors, the file built; an unclosed comment at the end keeps what was built.
void TLoadedPage::Load(const std::string& page)
{
    Root.Clear();
    Root.SetDefaults(Settings.Defaults);
    Anchors.Clear();
    // ExpandLinkName resolves links against this name, so it is set before the build starts.
    Folder.Page = ExpandFileName(page);
    BuildFromFile(Root, Anchors, page);
    Root.FetchBackground();
}

int TLoadedPage::Layout(int width)
{
    // LayoutCell hands back a width and a cursor position through these two; only the height it
    // returns is used here.
    int maxWidth = 0;
    int curs = 0;
    return Root.LayoutCell(ScreenDevice(), DefaultMarginHeight, width, maxWidth, curs);
}

void TLoadedPage::Paint(int width, int height)
{
    // The clip covers the full document height, though Surface has only 100 rows, so that objects
    // far down are not clipped away. It takes the height from Layout, which therefore runs first.
    TRect clip = Rect(DefaultMarginWidth, 0, DefaultMarginWidth + width, height + DefaultMarginHeight);
    Root.PaintCell(Surface.Canvas(), clip, width, DefaultMarginWidth, DefaultMarginHeight);
}

namespace {

// What the page puts into its lists and text areas, which the document dump
// counts but does not show: each OPTION's text and value, and each line a
// TEXTAREA starts with.
void DumpFormContents(const TSectionList& root)
{
    // Forms and controls are numbered from 0. The control number counts every kind, also those
    // that print nothing, so a list after one text field is "control 1".
    int f = 0;
    for (const ThtmlForm& form : root.Forms) {
        int i = 0;
        for (const TFormControlObj& control : form.Controls) {
            std::string at = "form " + std::to_string(f) + " control " + std::to_string(i++);
            if (auto* list = dynamic_cast<const TListBoxFormControlObj*>(&control)) {
                for (int n = 0; n < list->Options.Count(); ++n) {
                    const TOptionObj& option = list->Option(n);
                    std::cout << at << " option " << n << " text=\""
                              << EscapeText(list->Options.Strings(n), Utf8CodePage) << "\" value=\""
                              << EscapeText(option.OptionValue, Utf8CodePage) << '"'
                              << (option.InitiallySelected ? " selected" : "") << '\n';
                }
            } else if (auto* area = dynamic_cast<const TTextAreaFormControlObj*>(&control)) {
                for (std::size_t n = 0; n < area->InitialLines.size(); ++n)
                    std::cout << at << " line " << n << " \"" << EscapeText(area->InitialLines[n], Utf8CodePage)
                              << "\"\n";
            }
        }
        ++f;
    }
}

}   // namespace

// Returns 2 for wrong usage, 1 for a page that cannot be opened or that raised a message,
// otherwise 0. The page is resolved before the toolkit starts, so a wrong name is reported without
// starting it.
int DumpCommand(TCommandArgs args)
{
    std::string pageArg;
    int controlWidth = SectionViewerWidth;
    TViewSettings settings = SectionWindowSettings();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (ParseWidthOption(args, i, "-w", controlWidth) || ParseSettingsOption(args, i, settings)) continue;
        if (args[i].empty() || args[i][0] == '-' || !pageArg.empty()) {
            std::fprintf(stderr, "usage: vesk dump PAGE [-w WIDTH] [--control-defaults] [--charset NAME]\n");
            return 2;
        }
        pageArg = args[i];
    }
    if (pageArg.empty()) {
        std::fprintf(stderr, "usage: vesk dump PAGE [-w WIDTH] [--control-defaults] [--charset NAME]\n");
        return 2;
    }
    std::optional<std::string> page = ResolvePage(pageArg);
    if (!page) {
        std::fprintf(stderr, "vesk dump: no such file: %s\n", pageArg.c_str());
        return 1;
    }
    StartOffscreenToolkit();
    PageMessages().Page = pageArg;
    TLoadedPage loaded(settings);
    try {
        loaded.Load(*page);
    } catch (const EFOpenError& e) {
        // Without the file there is nothing to show, so the command ends; after other errors the
        // dump goes on with what was built.
        std::fprintf(stderr, "vesk dump: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        // The viewer's error box; what was built is still shown.
        Application().ShowException(e.what());
    }
    int width = ViewerLayoutWidth(controlWidth);
    int height = 0;
    // Guarded apart from loading, so that the tree is printed even when layout fails; the height
    // then stays 0.
    try {
        height = loaded.Layout(width);
        loaded.Paint(width, height);
    } catch (const std::exception& e) {
        Application().ShowException(e.what());
    }
    std::cout << "vesk dump: control width " << controlWidth << ", layout width " << width << " (" << controlWidth
              << " - scroll bar " << DefaultBarThickness << " - frame " << FrameAllowance(true) << " - 2 x margin "
              << DefaultMarginWidth << "), document height " << height << ", " << DescribeSettings(settings) << "\n";
    std::cout << DumpDocument(loaded.Root, loaded.Anchors);
    DumpFormContents(loaded.Root);
    // A full dump may have been printed and the result still be 1, when a message box was answered
    // on the way.
    return PageMessages().Count ? 1 : 0;
}
