// The keyboard's stops in a page: Tab through links, map areas and form
// controls, the frame around the focused link, and Enter following it.
#include "HTMLVesk.h"
#include "PageAccess.h"

#include <algorithm>

namespace {

// The place of the stop among the page's stops, -1 when it is none of them.
int IndexOfStop(const std::vector<TFocusItem>& stops, const TFocusItem& stop)
{
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (stops[i].SameAs(stop)) return static_cast<int>(i);
    return -1;
}

int IndexOfControl(const std::vector<TFocusItem>& stops, const TWinControl* control)
{
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (stops[i].Control && stops[i].Control->TheControl() == control) return static_cast<int>(i);
    return -1;
}

}   // namespace

const TFocusItem* ThtmlVesk::FocusedLink() const
{
    return HasFocusedStop && FocusClears == DocumentRoot->ClearCount ? &FocusedStop : nullptr;
}

bool ThtmlVesk::TabFrom(const TWinControl* from, bool forward)
{
    std::vector<TFocusItem> stops = CollectFocusItems(*DocumentRoot);
    int at = from == this ? -1 : IndexOfControl(stops, from);
    if (from == this && FocusedLink()) at = IndexOfStop(stops, FocusedStop);
    int count = static_cast<int>(stops.size());
    // From the page itself with nothing focused, Tab starts at the top and
    // back tab at the bottom.
    int next = at < 0 && from == this ? (forward ? 0 : count - 1) : at + (forward ? 1 : -1);
    if (at < 0 && from != this) return false;   // a control the page does not know
    if (next >= 0 && next < count) return FocusStop(stops[static_cast<std::size_t>(next)]);
    // Past the last stop the focus leaves the page, or comes round to the
    // first one when nothing outside takes it.
    DropFocusedLink();
    if (FocusNextOutside(forward)) return true;
    if (count == 0) return false;
    return FocusStop(stops[forward ? 0 : static_cast<std::size_t>(count - 1)]);
}

bool ThtmlVesk::EnterFromOutside(bool forward)
{
    if (!forward) {
        std::vector<TFocusItem> stops = CollectFocusItems(*DocumentRoot);
        if (!stops.empty() && FocusStop(stops.back())) return true;
    }
    if (!CanFocus()) return false;
    if (!Focused()) SetFocus();
    return true;
}

bool ThtmlVesk::FocusStop(const TFocusItem& stop)
{
    if (stop.Kind == TFocusKind::Control) {
        TWinControl* control = stop.Control->TheControl();
        if (!control) return false;
        DropFocusedLink();
        // Controls out of view are hidden while the focus is elsewhere; they
        // wait out of sight instead while it is among them.
        DocumentRoot->ParkFormControls();
        control->SetFocus();
        return true;
    }
    FocusedStop = stop;
    HasFocusedStop = true;
    FocusClears = DocumentRoot->ClearCount;
    if (!Focused() && CanFocus()) SetFocus();
    ScrollRectIntoView(FocusItemBounds(stop));
    PaintPanel.Invalidate();
    AnnounceContentFocus(*this);
    // The link is reported as one under the mouse is, so a status line shows it.
    if (CurrentUrl != stop.Link.Url) {
        CurrentUrl = stop.Link.Url;
        CurrentTarget = stop.Link.Target;
        if (OnHotSpotCovered) OnHotSpotCovered(this, CurrentUrl);
    }
    return true;
}

void ThtmlVesk::DropFocusedLink()
{
    if (!HasFocusedStop) return;
    HasFocusedStop = false;
    PaintPanel.Invalidate();
}

void ThtmlVesk::FollowStop(const TFocusItem& stop)
{
    if (FocusStop(stop)) FollowFocusedLink();
}

void ThtmlVesk::FollowFocusedLink()
{
    const TFocusItem* stop = FocusedLink();
    if (!stop) return;
    if (auto* input = dynamic_cast<TImageFormControlObj*>(stop->Control)) {
        // Submitted as by a click on the picture's top left corner.
        input->ClickX = input->ClickY = 0;
        input->ImageClicked();
        return;
    }
    CurrentUrl = stop->Link.Url;
    CurrentTarget = stop->Link.Target;
    LinkFollowed = true;
    FollowLink();
}

// Scrolls as little as shows the rectangle (document Y), its top first when
// it is taller than the surface.
void ThtmlVesk::ScrollRectIntoView(const TRect& r)
{
    if (r.IsEmpty()) return;
    int top = GetScrollPos(), height = SurfaceHeight();
    int now = top;
    if (r.Bottom > top + height) now = r.Bottom - height + FMarginHeight;
    if (r.Top < now) now = r.Top - FMarginHeight;
    if (now != top) ScrollVertically(now, false);
}

void ThtmlVesk::PaintFocusFrame(TCanvas& canvas)
{
    const TFocusItem* stop = FocusedLink();
    if (!stop || !Focused()) return;
    TPen saved = canvas.Pen();
    canvas.Pen().Color = clBlack;
    canvas.Pen().Width = 1;
    canvas.Pen().Style = TPenStyle::psDot;
    canvas.Pen().Mode = TPenMode::pmNot;
    int dy = -DocumentRoot->ScrollY;
    for (const TRect& r : FocusItemRects(*stop)) {
        TRect f = OffsetRect(r, 0, dy);
        const TPoint frame[] = {{f.Left, f.Top},
                                {f.Right - 1, f.Top},
                                {f.Right - 1, f.Bottom - 1},
                                {f.Left, f.Bottom - 1},
                                {f.Left, f.Top}};
        canvas.Polyline(frame);
    }
    canvas.Pen() = saved;
}

void ThtmlVesk::SetSelection(int start, int end)
{
    DocumentRoot->SelStart = start;
    DocumentRoot->SelEnd = end;
    CaretIndex = start;
    PaintPanel.Invalidate();
    AnnounceCaret();
}

void ThtmlVesk::AnnounceCaret()
{
    const TSectionList& root = *DocumentRoot;
    if (CaretClears == root.ClearCount && AnnouncedCaret == CaretIndex && AnnouncedSelStart == root.SelStart &&
        AnnouncedSelEnd == root.SelEnd)
        return;
    CaretClears = root.ClearCount;
    AnnouncedCaret = CaretIndex;
    AnnouncedSelStart = root.SelStart;
    AnnouncedSelEnd = root.SelEnd;
    AnnounceContentCaret(*this);
}

void ThtmlVesk::ControlFocused(TFormControlObj& control)
{
    DropFocusedLink();
    ScrollControlIntoView(control);
}

void ThtmlVesk::SectionsRemoved(const TSectionSet& sections)
{
    AnchorList.RemoveObjects(sections);
    if (HasFocusedStop && sections.count(FocusedStop.Section)) HasFocusedStop = false;
    Access->Invalidate();
}
