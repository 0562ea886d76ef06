// Builds a document from fuzzed bytes (the whole input is the page), lays it
// out at three widths and paints it onto a small off-screen surface at the
// top and at the end, as the viewer's paint does: the background filled, then
// the root's PaintCell with the viewer's margins. The paint at the top is
// clipped to the surface less a frame of its own colour, which it must leave
// as it was; the one at the end may use the whole surface. After each paint
// the keyboard's stops are walked, as Tab and the frame of the focused link
// walk them. Then once more at a screen's pixel ratio of 1.5, laid out for
// its device, and through the print path's recorder of what is drawn where.
// Shapes drawn far outside the surface, and huge sizes, show up as hangs or
// overflows.
#include "fuzz/PageFuzz.h"

#include "parser/VeskPars.h"

#include "viewer/PageItems.h"
#include "viewer/ViewerMargins.h"

#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/Print.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

constexpr int SurfaceWidth = 320;
constexpr int SurfaceHeight = 240;
constexpr int MarginWidth = DefaultMarginWidth;
constexpr int MarginHeight = DefaultMarginHeight;
constexpr TColor FrameColor = RGB(1, 2, 3);

// True when every pixel outside r still has the frame colour.
bool FrameKept(const TBitmap& surface, const TRect& r)
{
    auto kept = [&](int y, int from, int to) {
        for (int x = from; x < to; ++x)
            if (surface.Pixel(x, y) != FrameColor) return false;
        return true;
    };
    for (int y = 0; y < surface.Height(); ++y) {
        bool whole = y < r.Top || y >= r.Bottom;
        if (whole ? !kept(y, 0, surface.Width()) : !kept(y, 0, r.Left) || !kept(y, r.Right, surface.Width()))
            return false;
    }
    return true;
}

// One paint of the view scrolled to y, on a surface of the scale's pixels;
// with framed, clipped to the view less a frame of 3 pixels, whose device
// pixels must stay untouched.
void PaintAt(TSectionList& root, TBitmap& surface, int y, bool framed, double scale = 1)
{
    root.SetScrollY(y);
    surface.Canvas().RemoveClipping();
    surface.Canvas().FillRectColor(Rect(0, 0, surface.Width(), surface.Height()), FrameColor);
    TRect inside = framed ? Rect(3, 3, SurfaceWidth - 3, SurfaceHeight - 3) : Rect(0, 0, SurfaceWidth, SurfaceHeight);
    // A canvas of its own per paint, as the viewer's paint panel makes one.
    TCanvas canvas(&surface);
    canvas.SetScale(scale);
    canvas.SetClipRect(inside);
    canvas.SetBrushColor(root.BackgroundColor | PaletteRelative);
    canvas.FillRect(inside);
    root.PaintCell(canvas, Rect(MarginWidth, 1, SurfaceWidth, SurfaceHeight), 2000, MarginWidth, MarginHeight);
    if (framed) Require(FrameKept(surface, canvas.DeviceRect(inside)));
}

// Form controls get real widgets on a window that is never shown, so that
// their making, sizing and placing are fuzzed too.
struct TControlHost : TNoViewer {
    TWinControl* ControlParent() override
    {
        if (!Host) {
            Host = std::make_unique<TPaintBox>(nullptr);
            Host->SetBounds(0, 0, SurfaceWidth, SurfaceHeight);
        }
        return Host.get();
    }
    std::unique_ptr<TPaintBox> Host;
};

}   // namespace

namespace {

// Every stop lies within its section's text, and what it covers is drawn.
void WalkStops(TSectionList& root)
{
    for (const TFocusItem& stop : CollectFocusItems(root)) {
        Require(stop.Section && stop.Start >= 0 && stop.Count > 0 &&
                stop.Start + stop.Count <= stop.Section->CharCount);
        for (const TRect& r : FocusItemRects(stop))
            Require(!r.IsEmpty());
    }
}

void BuildLayOutAndPaint(std::string_view source, TControlHost& host)
{
    TSectionList root(&host);
    root.SetDefaults(TDocumentDefaults());
    TAnchorList anchors;
    TBuildEvents events;
    events.OnMeta = [](TObject*, const std::string&, const std::string&, const std::string&) {};
    events.OnSoundRequest = [](TObject*, const std::string&, int, bool) {};
    try {
        BuildFromBuffer(root, anchors, source, events);
    } catch (const EParseError&) {
    }
    TBitmap surface(SurfaceWidth, SurfaceHeight);
    for (int width : {1, 200, 780}) {
        int maxWidth = 0;
        int curs = 0;
        int height = root.LayoutCell(ScreenDevice(), MarginHeight, width, maxWidth, curs);
        Require(height >= 0);
        PaintAt(root, surface, 0, true);
        // The end of the document, as far as a view scrolls.
        int last = int(std::max<std::int64_t>(0, std::int64_t(height) + 2 * MarginHeight - SurfaceHeight));
        PaintAt(root, surface, last, false);
        WalkStops(root);
    }
    TBitmap scaled(SurfaceWidth * 3 / 2, SurfaceHeight * 3 / 2);
    int maxWidth = 0, curs = 0;
    int height = root.LayoutCell(TMeasuringDevice::ForScale(1.5), MarginHeight, 780, maxWidth, curs);
    PaintAt(root, scaled, 0, true, 1.5);
    root.SetScrollY(0);
    TBandRecorder recorder(780, height);
    root.PaintCell(recorder.Canvas(), Rect(0, 0, 780, height), 780, 0, 0);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TControlHost& host = *new TControlHost;   // outlives every document and the toolkit
    BuildLayOutAndPaint(std::string_view(reinterpret_cast<const char*>(data), size), host);
    // The freed controls' widgets go with the events, as in the message loop.
    Application().ProcessMessages();
    return 0;
}
