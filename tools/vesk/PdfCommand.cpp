// vesk pdf: a page printed as the viewer prints it, into a PDF file.
#include "Commands.h"

#include "viewer/HTMLVesk.h"

#include "platform/Forms.h"
#include "platform/Print.h"

#include <cstdio>

namespace {

struct TPdfOptions {
    std::string Page;
    std::string Output;
    // This is the layout width itself. The default is derived from the control's width, but -w
    // replaces it as given, with no scroll bar or margins taken off as in vesk dump.
    int Width = ViewerLayoutWidth(SectionViewerWidth);
    bool Backgrounds = false;
    TViewSettings Settings = SectionWindowSettings();
};

int PdfUsage()
{
    std::fprintf(stderr, "usage: vesk pdf PAGE [-w WIDTH] [--backgrounds] [--control-defaults] -o OUT.pdf\n");
    return 2;
}

bool ParseOptions(TCommandArgs args, TPdfOptions& o)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-w") {
            // Tested apart from the other options, so that a bad number ends in the usage message;
            // 1 to 8000 is accepted.
            if (!ParseWidthOption(args, i, "-w", o.Width) || o.Width > 8000) return false;
        } else if (a == "--backgrounds") {
            o.Backgrounds = true;
        } else if (ParseSettingsOption(args, i, o.Settings)) {
        } else if (a == "-o" && i + 1 < args.size()) {
            o.Output = args[++i];
        } else if (o.Page.empty() && !a.empty() && a[0] != '-') {
            o.Page = a;
        } else {
            return false;
        }
    }
    return !o.Page.empty() && !o.Output.empty();
}

}   // namespace

int PdfCommand(TCommandArgs args)
{
    TPdfOptions options;
    if (!ParseOptions(args, options)) return PdfUsage();
    std::optional<std::string> page = StartOnPage("pdf", options.Page);
    if (!page) return 1;
    // Stays false unless Print reports success, so leaving the lambda early counts as a failure.
    bool written = false;
    {
        // The viewer is declared after its form and so is destroyed before it.
        TForm form;
        form.SetClientSize(SectionViewerWidth, 469);
        ThtmlVesk viewer(&form);
        viewer.SetBounds(0, 0, SectionViewerWidth, 469);
        ApplySettings(viewer, options.Settings);
        Dispatch([&] {
            viewer.LoadFromFile(*page);
            auto job = TPrintJob::PdfFile(options.Output, viewer.Title);
            written = viewer.Print(*job, options.Width, options.Backgrounds);
        });
        if (!written) std::fprintf(stderr, "vesk pdf: cannot write %s\n", options.Output.c_str());
    }
    // A PDF may have been written and the result still be 1, when the page raised a message.
    return written && PageMessages().Count == 0 ? 0 : 1;
}
