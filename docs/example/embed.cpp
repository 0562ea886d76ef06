// A program of its own with the Velmora viewer control in a window: it shows
// the page named on the command line, prints the address of every link
// clicked, and lets the control follow it.
//
//   embed [--disc DIR] [--quit-after-load] PAGE
//
// Pages name their files the old way ("..\Data\logo.gif"), relative to a disc
// root that ".." never leaves: DIR, else the disc the page is on, else the
// file system's root (as a browser resolves local names). The control shows
// no pictures unless told to (ViewImages), and this program tells it. With
// --quit-after-load the program prints the page's title, its height and how
// many pictures it holds once the page is shown, and ends.
#include "images/Pictures.h"
#include "platform/Files.h"
#include "platform/Forms.h"
#include "viewer/HTMLVesk.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// The window: the viewer fills it, and a timer ends the program on request.
class TPageForm : public TForm {
public:
    TPageForm()
    {
        SetCaption("Velmora viewer example");
        SetClientSize(800, 600);
        View.SetBounds(0, 0, 800, 600);
        View.SetAlign(TAlign::alClient);
        View.SetBorderStyle(THTMLBorderStyle::htNone);
        View.SetViewImages(true);   // off by default: the control shows no pictures unless asked
        View.OnHotSpotClick = [](TObject*, const std::string& url, bool& handled) {
            std::printf("%s\n", url.c_str());
            std::fflush(stdout);
            handled = false;   // the control follows links to pages and pictures itself
        };
        QuitTimer.SetEnabled(false);
        QuitTimer.SetInterval(1);   // an interval of 0 stops a timer
        QuitTimer.OnTimer = [this](TObject*) {
            QuitTimer.SetEnabled(false);
            // The pictures the page holds are in the picture cache.
            std::printf("shown: \"%s\", %d pixels high, %d pictures\n", View.Title.c_str(), View.DocHeight,
                        ImageCache().Count());
            Close();   // the main window's close ends the program
        };
        OnActivate = [this](TObject*) { ShowPage(); };
    }

    std::string Page;   // the page as a disc name ("\Help\help.htm")
    bool QuitAfterLoad = false;
    ThtmlVesk View{this};

private:
    void ShowPage()
    {
        if (Loaded) return;
        Loaded = true;
        View.LoadFromFile(Page);
        View.SetFocus();
        // The timer fires once the events queued now, the page's paint among
        // them, have been handled.
        if (QuitAfterLoad) QuitTimer.SetEnabled(true);
    }

    TTimer QuitTimer;
    bool Loaded = false;
};

int Usage()
{
    std::fputs("usage: embed [--disc DIR] [--quit-after-load] PAGE\n", stderr);
    return 2;
}

}   // namespace

int main(int argc, char** argv)
{
    std::string pageArg, discArg;
    bool quitAfterLoad = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--quit-after-load")
            quitAfterLoad = true;
        else if (arg == "--disc" && i + 1 < argc)
            discArg = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && pageArg.empty())
            pageArg = arg;
        else
            return Usage();
    }
    if (pageArg.empty()) return Usage();

    std::error_code ec;
    fs::path page = fs::weakly_canonical(pageArg, ec);
    if (ec || !fs::is_regular_file(page, ec)) {
        std::fprintf(stderr, "embed: no such page: %s\n", pageArg.c_str());
        return 2;
    }
    fs::path root = discArg.empty() ? fs::path(RootForFile(page.string())) : fs::weakly_canonical(discArg, ec);
    std::optional<std::string> name = DiscNameBelow(page.string(), root.string());
    if (!name) {
        std::fprintf(stderr, "embed: %s is not inside %s\n", pageArg.c_str(), root.c_str());
        return 2;
    }
    SetDiscRoot(root.string());

    if (std::string problem = PlatformProblem(); !problem.empty()) {
        std::fprintf(stderr, "embed: %s\n", problem.c_str());
        return 1;
    }
    TApplication& app = Application();
    app.Initialize(argc, argv);
    app.Title = "Velmora viewer example";
    TPageForm* form = app.CreateForm<TPageForm>();
    form->Page = *name;
    form->QuitAfterLoad = quitAfterLoad;
    app.Run();
    app.DestroyForms();
    return 0;
}
