// Printed pages: a PDF file or a printer chosen in the platform's print
// dialog, each page drawn through a canvas that hands its drawing to the
// toolkit's paint device, so that text stays text (it can be searched and
// copied in the PDF) and pictures go in at their own resolution. And a
// canvas that only records where text and pictures were drawn, so that
// pages can be cut between them.
#pragma once

#include "Canvas.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <functional>

class TControl;

// A print job of pages of one width: content ContentWidth page pixels (the
// screen's, 96 to the inch) wide fills the paper's printable width, and a
// page is PageHeight of them high.
class TPrintJob {
public:
    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    // A PDF file at the native path, on A4 paper, titled in its information.
    static std::unique_ptr<TPrintJob> PdfFile(const std::string& nativePath, const std::string& title);
    // The printer the user picks in the platform's print dialog, over the
    // control's window; none when the dialog is cancelled.
    static std::unique_ptr<TPrintJob> FromPrintDialog(TControl* owner, const std::string& title);

    // Sets the width of the content in page pixels (at least 1): before the
    // first page is drawn.
    void SetContentWidth(int width);
    int ContentWidth() const;
    int PageHeight() const;
    // The canvas of the page being drawn: logical (0, 0) is its top left,
    // and it is clipped to ContentWidth x PageHeight.
    TCanvas& Canvas();
    // Draws what a control shows (a page's form control, say) on the page,
    // in bounds given in the page canvas's coordinates.
    void DrawControl(const TControl& control, const TRect& bounds);
    // Ends the page and starts the next one.
    void NewPage();
    // Ends the job; false when the file or the printer could not be written.
    bool Finish();

private:
    struct Impl;
    explicit TPrintJob(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> Job;
};

// Tests replace the print dialog: the hook answers the job the dialog would
// (a PDF file, say), or none as a cancel would. Returns the previous hook.
using PrintDialogHook = std::function<std::unique_ptr<TPrintJob>(const std::string& title)>;
PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);

// A canvas of width x height that draws nothing and keeps the vertical band
// [top, bottom) of every text run and picture drawn on it, in its logical
// coordinates, in the order drawn.
class TBandRecorder {
public:
    TBandRecorder(int width, int height);
    ~TBandRecorder();
    TBandRecorder(const TBandRecorder&) = delete;
    TBandRecorder& operator=(const TBandRecorder&) = delete;
    TCanvas& Canvas();
    const std::vector<std::pair<int, int>>& Bands() const;

private:
    struct Impl;
    std::unique_ptr<Impl> Recorder;
};
