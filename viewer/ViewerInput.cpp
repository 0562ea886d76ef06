// Keys, the mouse, selection and its automatic scrolling, copying.
#include "HTMLVesk.h"
#include "ScopeExit.h"

#include "platform/CodePages.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Letters and digits, and the accented letters of the upper half except the
// multiplication and division signs.
bool IsWordChar(unsigned char c)
{
    // Bytes 215 and 247 are the two signs left out. Underscore, hyphen and apostrophe are no word
    // characters either, so a double click in "don't" takes only the part on its side of the
    // apostrophe.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 192 && c <= 214) ||
           (c >= 216 && c <= 246) || c >= 248;
}

// The copy as desktop programs here expect it: line feeds for the CR LF of
// line ends, and the spaces that hang at the end of a wrapped line left out.
std::string DesktopText(std::string_view copy)
{
    std::string out;
    out.reserve(copy.size());
    for (std::size_t i = 0; i < copy.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays in the text.
        if (copy[i] == '\r' && i + 1 < copy.size() && copy[i + 1] == '\n') continue;
        // Spaces are taken back once the line end is reached, so "ab  " CR LF "cd" becomes "ab" LF
        // "cd". Spaces at the end of the copy with no line feed after them stay.
        if (copy[i] == '\n')
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
        out += copy[i];
    }
    return out;
}

}   // namespace

// Turns a surface y into a document y: 30 on the surface, scrolled by 200 with a margin of 5,
// gives 225.
int ThtmlVesk::FlowY(int y) const { return y + DocumentRoot->ScrollY - FMarginHeight; }

bool ThtmlVesk::GetLinkAt(int x, int y, std::unique_ptr<TUrlTarget>& urlTarget, TFormControlObj*& formControl)
{
    // Both results are cleared first, so nothing from an earlier call is left when no link is
    // found.
    urlTarget.reset();
    formControl = nullptr;
    return DocumentRoot->FindCellLink(PaintPanel.Canvas(), x, FlowY(y), urlTarget, formControl);
}

// Scrolls to a new position: by moving the window contents for a one-line
// step, by repainting otherwise.
void ThtmlVesk::ScrollVertically(int newPos, bool moveContents)
{
    int old = GetScrollPos();
    newPos = ClampScroll(newPos, DocHeight, SurfaceHeight());
    // The bar and the document must hold the same position, so both are set even when the clamped
    // value equals the old one.
    VScrollBar.SetPosition(newPos);
    DocumentRoot->SetScrollY(newPos);
    if (old == newPos) return;
    if (moveContents) {
        // The distance is old minus new: going from 100 to 116 moves the contents by -16, that is
        // upward.
        PaintPanel.ScrollContents(0, old - newPos);
        PaintPanel.Update();
    } else {
        PaintPanel.Invalidate();
    }
}

void ThtmlVesk::HandleVScroll(TScrollCode code, int trackPosition)
{
    if (CanFocus()) SetFocus();
    int old = GetScrollPos();
    int now = old;
    switch (code) {
    case SB_THUMBTRACK: now = trackPosition; break;
    case SB_LINEUP: now = old - VScrollBar.SmallChange; break;
    case SB_LINEDOWN: now = old + VScrollBar.SmallChange; break;
    case SB_PAGEUP: now = old - VScrollBar.LargeChange; break;
    case SB_PAGEDOWN: now = old + VScrollBar.LargeChange; break;
    case SB_TOP: now = 0; break;
    case SB_BOTTOM: now = DocHeight - SurfaceHeight(); break;
    default: break;
    }
    // The steps above may run past either end of the document; only the clamped value reaches the
    // bar and the document.
    now = ClampScroll(now, DocHeight, SurfaceHeight());
    VScrollBar.SetPosition(now);
    DocumentRoot->SetScrollY(now);
    PaintPanel.ScrollContents(0, old - now);
    PaintPanel.Update();
}

void ThtmlVesk::HandleHScroll(TScrollCode, int& position)
{
    if (CanFocus()) SetFocus();
    // The position is a reference, so the clamped value goes back to the caller.
    position = ClampScroll(position, HScrollBar.Max(), PaintPanel.Width());
    PaintPanel.Invalidate();
}

void ThtmlVesk::KeyDown(unsigned short& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    int old = GetScrollPos();
    int now;
    switch (key) {
    case VK_PRIOR: now = old - VScrollBar.LargeChange; break;
    case VK_NEXT: now = old + VScrollBar.LargeChange; break;
    // Aims past the last page on purpose and leaves it to the clamp below to bring the value back.
    case VK_END: now = DocHeight; break;
    case VK_HOME: now = 0; break;
    case VK_UP: now = old - VScrollBar.SmallChange; break;
    case VK_DOWN: now = old + VScrollBar.SmallChange; break;
    case VK_LEFT:
    case VK_RIGHT: {
        int step = key == VK_LEFT ? -HScrollBar.SmallChange : HScrollBar.SmallChange;
        HScrollBar.SetPosition(ClampScroll(HScrollBar.Position() + step, HScrollBar.Max(), PaintPanel.Width()));
        PaintPanel.Invalidate();
        return;
    }
    case 'C':
        if (shift & ssCtrl) CopyToClipboard();
        return;
    case VK_RETURN: FollowFocusedLink(); return;
    default: return;
    }
    // Clamped before the distance is compared: a line step of 16 cut to 5 at the document's end is
    // repainted instead of moved.
    now = ClampScroll(now, DocHeight, SurfaceHeight());
    ScrollVertically(now, std::abs(old - now) == VScrollBar.SmallChange);
}

bool ThtmlVesk::MouseWheel(TShiftState shift, int delta, int x, int y)
{
    return TWinControl::MouseWheel(shift, delta, x, y) || WheelScroll(delta);
}

bool ThtmlVesk::WheelScroll(int delta)
{
    // A zero delta is reported as not handled.
    if (delta == 0) return false;
    // Three lines a notch, as desktop programs scroll.
    int lines = -delta * 3 / 120;
    // A delta of 120 gives -3 lines, upward. A small one such as 30 divides to 0 and is raised to
    // one line in its direction, so fine wheels still scroll.
    if (lines == 0) lines = delta > 0 ? -1 : 1;
    ScrollVertically(GetScrollPos() + lines * VScrollBar.SmallChange, false);
    return true;
}

void ThtmlVesk::PanelMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
    if (CanFocus()) SetFocus();
    // Cleared on a single press only: the surface does not pass on the second press of a double
    // click, so SelectWord still sees that the first click followed a link.
    LinkFollowed = false;
    DropFocusedLink();   // the keyboard goes on from where the mouse was
    if (button != TMouseButton::mbLeft) return;
    LeftDown = true;
    Selecting = true;
    int charX = 0, lineTop = 0, lineHeight = 0;
    TCell* cell = nullptr;
    bool inText = false;
    SelAnchor = DocumentRoot->FindCellCharIndex(PaintPanel.Canvas(), x, FlowY(y), charX, lineTop, lineHeight, cell,
                                                inText);
    // With no character found, the anchor of -1 keeps ExtendSelection from doing anything, while
    // LeftDown stays set so that the release can still follow a link.
    if (SelAnchor == -1) return;
    if (DocumentRoot->SelStart != DocumentRoot->SelEnd) PaintPanel.Invalidate();
    // Equal ends are an empty selection; it grows from this anchor as the mouse moves.
    DocumentRoot->SelStart = DocumentRoot->SelEnd = SelAnchor;
    CaretIndex = SelAnchor;
    AnnounceCaret();
}

void ThtmlVesk::PanelMouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
    std::string newLink, newTarget;
    std::unique_ptr<TUrlTarget> link;
    TFormControlObj* control = nullptr;
    TImageObj* image = nullptr;
    int ix = 0, iy = 0;
    if (GetLinkAt(x, y, link, control)) {
        PaintPanel.SetCursor(HandCursor);
        // A form control gets the hand cursor but reports no address.
        if (!control && link) {
            newLink = link->Url;
            newTarget = link->Target;
        }
    } else if ((OnImageClick || OnImageOver) && DocumentRoot->FindCellImage(x, FlowY(y), image, ix, iy)) {
        PaintPanel.SetCursor(crArrow);
        if (OnImageOver) OnImageOver(this, image, shift, ix, iy);
    } else {
        int charX = 0, lineTop = 0, lineHeight = 0;
        TCell* cell = nullptr;
        bool inText = false;
        int index = DocumentRoot->FindCellCharIndex(PaintPanel.Canvas(), x, FlowY(y), charX, lineTop, lineHeight, cell,
                                                    inText);
        PaintPanel.SetCursor(index >= 0 && inText ? Cursor() : crArrow);
    }
    // Leaving a link counts as a change too, and the handler then receives an empty address.
    if (newLink != CurrentUrl) {
        CurrentUrl = newLink;
        CurrentTarget = newTarget;
        if (OnHotSpotCovered) OnHotSpotCovered(this, TextAsUtf8(newLink));
    }
    // The loop is posted instead of called, so this handler can return first. The flag keeps
    // further moves from posting a second loop.
    if ((shift & ssLeft) && !AutoScrolling && (y <= 0 || y > Height())) {
        AutoScrolling = true;
        Application().PostMessage(this, WM_AUTOSCROLL, 0, 0);
    }
    if ((shift & ssLeft) && !FNoSelect) ExtendSelection(x, y);
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void ThtmlVesk::PanelMouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
    if (OnImageClick || OnRightClick) {
        TImageObj* image = nullptr;
        int ix = 0, iy = 0;
        bool found = DocumentRoot->FindCellImage(x, FlowY(y), image, ix, iy);
        // Reported for every button, unlike the link handling further down.
        if (found && OnImageClick) OnImageClick(this, image, button, shift, ix, iy);
        if (button == TMouseButton::mbRight && OnRightClick) {
            TRightClickParameters parameters;
            if (found) {
                parameters.ClickedImage = image;
                parameters.ImageOffsetX = ix;
                parameters.ImageOffsetY = iy;
            }
            std::unique_ptr<TUrlTarget> link;
            TFormControlObj* control = nullptr;
            if (GetLinkAt(x, y, link, control) && link) {
                parameters.LinkUrl = link->Url;
                parameters.LinkTarget = link->Target;
            }
            OnRightClick(this, parameters);
        }
    }
    if (button != TMouseButton::mbLeft) return;
    // The selection takes in the release point before it is offered.
    ExtendSelection(x, y);
    if (Selecting) OfferSelection();
    Selecting = false;
    AutoScrolling = false;
    // The release after a double click finds LeftDown off, because its press never reached
    // PanelMouseDown, and so follows no link a second time.
    if (!LeftDown) return;
    LeftDown = false;
    std::unique_ptr<TUrlTarget> link;
    TFormControlObj* control = nullptr;
    // A drag that selected text does not follow the link it ended on.
    if (DocumentRoot->SelEnd <= DocumentRoot->SelStart && GetLinkAt(x, y, link, control)) {
        if (control) {
            // An image input submits its form with the click point.
            if (auto* input = dynamic_cast<TImageFormControlObj*>(control)) input->ImageClicked();
            return;
        }
        if (!link) return;
        CurrentUrl = link->Url;
        CurrentTarget = link->Target;
        LinkFollowed = true;
        FollowLink();
    }
}

void ThtmlVesk::ExtendSelection(int x, int y)
{
    if (!Selecting || SelAnchor < 0) return;
    // A pointer above or below the viewer counts as being at its edge, so the selection grows to
    // the line there.
    y = std::max(0, std::min(y, Height()));
    int charX = 0, lineTop = 0, lineHeight = 0;
    TCell* cell = nullptr;
    bool inText = false;
    int index = DocumentRoot->FindCellCharIndex(PaintPanel.Canvas(), x, FlowY(y), charX, lineTop, lineHeight, cell,
                                                inText);
    if (index >= 0 && index != CaretIndex && !FNoSelect) {
        // The anchor stays fixed while the other end moves: with an anchor of 10, index 14 selects
        // 10 to 14 and index 6 selects 6 to 10.
        if (index > SelAnchor) {
            DocumentRoot->SelStart = SelAnchor;
            DocumentRoot->SelEnd = index;
        } else {
            DocumentRoot->SelStart = index;
            DocumentRoot->SelEnd = SelAnchor;
        }
        PaintPanel.Invalidate();
    }
    // The caret follows the mouse even when selecting is switched off.
    if (index >= 0) CaretIndex = index;
    AnnounceCaret();
}

void ThtmlVesk::SelectWord(int x, int y)
{
    if (FNoSelect || FProcessing || LinkFollowed) return;
    // Announces the caret on each way out below, as it may have moved although no word gets
    // selected.
    TScopeExit announce([this] { AnnounceCaret(); });
    int charX = 0, lineTop = 0, lineHeight = 0;
    TCell* cell = nullptr;
    bool inText = false;
    int index = DocumentRoot->FindCellCharIndex(PaintPanel.Canvas(), x, FlowY(y), charX, lineTop, lineHeight, cell,
                                                inText);
    if (index >= 0) CaretIndex = index;
    int px = 0, py = 0;
    if (!DocumentRoot->CellCharIndexToPoint(PaintPanel.Canvas(), CaretIndex, px, py)) return;
    // The point's y includes the top margin while lineTop does not, hence the subtraction.
    if (py - FMarginHeight != lineTop) return;   // the click was not on that character's line
    char ch = 0;
    TSectionBase* section = nullptr;
    // In UTF-8 every byte of a character beyond ASCII belongs to the word.
    bool utf8 = DocumentRoot->Utf8Text();
    auto wordChar = [utf8](char c) { return IsWordChar(static_cast<unsigned char>(c)) || (utf8 && (c & 0x80)); };
    if (!DocumentRoot->CellCharAt(CaretIndex, ch, section) || !wordChar(ch)) return;
    // A word ends at its section's border, even when a word character follows in the next section.
    auto wordAt = [&](int i) {
        char c = 0;
        TSectionBase* s = nullptr;
        return DocumentRoot->CellCharAt(i, c, s) && s == section && wordChar(c);
    };
    int last = CaretIndex;
    while (wordAt(last + 1))
        ++last;
    int first = CaretIndex;
    while (first > 0 && wordAt(first - 1))
        --first;
    DocumentRoot->SelStart = first;
    // SelEnd lies one past the last character: in "see cat" starting at 0, a click on the "a" at 5
    // finds 4 to 6 and selects 4 to 7.
    DocumentRoot->SelEnd = last + 1;
    OfferSelection();
    PaintPanel.Invalidate();
}

void ThtmlVesk::AutoScrollLoop()
{
    // Starting from zero lets the first pass scroll without waiting out the interval.
    LastAutoScrollTick = 0;
    auto mouse = [this] { return PaintPanel.ScreenToClient(Screen().CursorPos()); };
    TPoint p = mouse();
    while (AutoScrolling && (p.Y <= 0 || p.Y > Height())) {
        std::uint32_t now = timeGetTime();
        // Steps are more than 100 milliseconds apart, however often the loop turns.
        if (now > LastAutoScrollTick + 100) {
            LastAutoScrollTick = now;
            int step = VScrollBar.SmallChange;
            int current = GetScrollPos();
            // Up to 15 pixels outside, the page moves one line step at a time; farther out it
            // moves eight. With a step of 16, a pointer at -5 scrolls up by 16 and one at -20 by
            // 128.
            int target = p.Y < -15             ? current - 8 * step
                         : p.Y <= 0            ? current - step
                         : p.Y > Height() + 15 ? current + 8 * step
                                               : current + step;
            target = ClampScroll(target, DocHeight, SurfaceHeight());
            // Must come before ExtendSelection, which finds the character under the pointer
            // through the document's ScrollY.
            DocumentRoot->SetScrollY(target);
            VScrollBar.SetPosition(target);
            ExtendSelection(p.X, p.Y);
            PaintPanel.Invalidate();
            p = mouse();
        }
        // Lets the button release come through; PanelMouseUp then clears AutoScrolling and the
        // loop ends.
        Application().ProcessMessages();
        p = mouse();
    }
    // Also reached when the pointer comes back inside, so that a later move out can post the loop
    // again.
    AutoScrolling = false;
}

int ThtmlVesk::TextCodePage() const { return CodePageForCharSet(DocumentRoot->TextCharSet()); }

std::string ThtmlVesk::TextAsUtf8(std::string_view text) const { return CodePageToUtf8(text, TextCodePage()); }

std::string ThtmlVesk::Utf8AsText(std::string_view text) const { return Utf8ToCodePage(text, TextCodePage()); }

std::string ThtmlVesk::SelectedText()
{
    // Emptied first, so that the text holds this selection alone.
    DocumentRoot->CopyBuffer.Clear();
    DocumentRoot->CopyCellSelection();
    return DocumentRoot->CopyBuffer.Text();
}

void ThtmlVesk::CopyToClipboard()
{
    // An empty selection leaves the clipboard as it was.
    if (DocumentRoot->SelStart >= DocumentRoot->SelEnd) return;
    SetClipboardText(DesktopText(SelectedText()), TextCodePage());
}

void ThtmlVesk::OfferSelection()
{
    if (DocumentRoot->SelStart >= DocumentRoot->SelEnd) return;
    SetSelectionText(DesktopText(SelectedText()), TextCodePage());
}

void ThtmlVesk::DoEnter()
{
    TWinControl::DoEnter();
    DrawBorder();
    if (FocusedLink()) PaintPanel.Invalidate();   // its frame shows again
}

void ThtmlVesk::DoExit()
{
    TWinControl::DoExit();
    DrawBorder();
    // The frame is drawn only while the viewer has the focus, so this repaint takes it away; the
    // stop itself is kept for the return.
    if (FocusedLink()) PaintPanel.Invalidate();
}
