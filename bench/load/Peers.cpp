// FLTK's Fl_Help_View and wxWidgets' wxHTML as bench_load's engines.
#include "bench/load/LoadEngine.h"

#include <FL/Fl.H>
#include <FL/Fl_Help_View.H>
#include <FL/x.H>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/html/htmlcell.h>
#include <wx/html/winpars.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bench::load {

namespace {

constexpr int ViewHeight = 600;

// Fl_Help_View formats in value() and again in resize(); the widget is never
// shown, only its fonts need the display. Its width holds the scrollbar.
struct TFltk {
    std::unique_ptr<Fl_Help_View> View;

    TEngine Engine()
    {
        fl_open_display();
        View = std::make_unique<Fl_Help_View>(0, 0, LoadWidth, ViewHeight);
        return {[this](const std::filesystem::path& file) {
                    // The view keeps a copy of the text; ours is freed as Qt's is.
                    std::string text = ReadFile(file);
                    View->value(text.c_str());
                },
                [this] {
                    View->resize(0, 0, NarrowWidth, ViewHeight);
                    View->resize(0, 0, LoadWidth, ViewHeight);
                },
                [this] { View->value(""); }};
    }
};

// wxHtmlWindow's own work without the window: the parser builds the cell
// tree measuring on a DC, and the top cell lays it out at the width.
struct TWx {
    std::unique_ptr<wxBitmap> Bitmap;
    std::unique_ptr<wxMemoryDC> Dc;
    std::unique_ptr<wxHtmlWinParser> Parser;
    std::unique_ptr<wxHtmlContainerCell> Cell;

    TEngine Engine(int& argc, char** argv)
    {
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv)) {
            std::fprintf(stderr, "bench_load: wxWidgets does not start (no display?)\n");
            std::exit(3);
        }
        Bitmap = std::make_unique<wxBitmap>(1, 1);
        Dc = std::make_unique<wxMemoryDC>(*Bitmap);
        Parser = std::make_unique<wxHtmlWinParser>();
        Parser->SetDC(Dc.get());
        return {[this](const std::filesystem::path& file) {
                    std::string text = ReadFile(file);
                    wxString source(text.data(), wxConvISO8859_1, text.size());
                    Cell.reset(static_cast<wxHtmlContainerCell*>(Parser->Parse(source)));
                    Cell->Layout(LoadWidth);
                },
                [this] {
                    Cell->Layout(NarrowWidth);
                    Cell->Layout(LoadWidth);
                },
                [this] { Cell.reset(); }};
    }
};

}   // namespace

TEngine FltkEngine()
{
    static TFltk fltk;
    return fltk.Engine();
}

TEngine WxEngine(int& argc, char** argv)
{
    static TWx wx;
    return wx.Engine(argc, argv);
}

}   // namespace bench::load
