// The viewer's construction and its published properties.
#include "HTMLVesk.h"
#include "PageAccess.h"
#include "ScopeExit.h"

#include "images/Pictures.h"

#include "platform/Files.h"

#include <algorithm>

// Builds the viewer from a border box, a painting surface and two scroll bars around one document,
// and carries the properties a host sets on it. The property setters store the value, hand it to
// the document where it is needed there, and then repaint the surface or lay the page out again.
// Processing is on during RelayoutKeeping, and several setters ignore calls made in that time. A
// form submit is kept in the Pending fields and reaches its handler later through a posted
// message; the same message handler starts the automatic scrolling, whose last step time is held
// in the variable below.
std::uint32_t LastAutoScrollTick = 0;

ThtmlVesk::ThtmlVesk(TWinControl* parent)
    : TWinControl(parent), DocumentRoot(std::make_unique<TSectionList>(static_cast<TViewerCallbacks*>(this))),
      BorderBox(this), PaintPanel(*this), VScrollBar(*this), HScrollBar(this, TScrollBarKind::sbHorizontal)
{
    // The cursor table's slots for links and text (the picture unit's
    // resources on the original system).
    InitImageUnit();
    SetBounds(0, 0, 150, 150);
    DocumentRoot->SetCharSet(FCharSet);
    BorderBox.SetAlign(TAlign::alClient);
    BorderBox.OnPaint = [this](TObject*) { PaintBorder(); };
    // One pixel stays free on each side of the 150 pixel box for the border: 1 + 148 + 1 = 150.
    PaintPanel.SetBounds(1, 1, 148, 148);
    SetCursor(TextCursor);
    PaintPanel.SetCursor(TextCursor);
    PaintPanel.OnPanelPaint = [this](TObject* sender) { DrawDocument(sender); };

    VScrollBar.SmallChange = 16;
    VScrollBar.SetVisible(false);
    // A bar width outside 1 to 39 is not used; the default thickness takes its place.
    BarThickness = VScrollBar.Width() > 0 && VScrollBar.Width() < 40 ? VScrollBar.Width() : DefaultBarThickness;
    HScrollBar.SmallChange = 15;
    HScrollBar.SetVisible(false);
    HScrollBar.OnScroll = [this](TObject*, TScrollCode code, int& pos) { HandleHScroll(code, pos); };

    const TDocumentDefaults defaults;
    // The defaults go through the ordinary setters, so that FDefaults and the document hold the
    // same values. While the document has no sections, the font setters lay nothing out.
    SetDefBackground(defaults.BackgroundColor);
    SetDefFontColor(defaults.FontColor);
    SetDefHotSpotColor(defaults.HotSpotColor);
    SetDefFontSize(defaults.FontSize);
    SetDefFontName(defaults.FontName);
    SetDefPreFontName(defaults.PreFontName);
    SetImageCacheCount(5);
    ArrangeScrollBars();
    Access = std::make_unique<TPageAccess>(*this);
    SetAccessibleContent(*this, Access.get());
}

// The document goes first, while the surface and the scroll bars still live:
// freeing its form controls moves the focus, and a control that gets it asks
// the viewer to scroll it into view.
ThtmlVesk::~ThtmlVesk()
{
    // The registration was made with a plain pointer to Access, so it ends before the members are
    // destroyed.
    SetAccessibleContent(*this, nullptr);
    DocumentRoot->Clear();
}

void ThtmlVesk::SetProcessing(bool value)
{
    // OnProcessing fires on a real change only; setting the same value twice is silent.
    if (value == FProcessing) return;
    FProcessing = value;
    if (OnProcessing) OnProcessing(this, value);
}

// Runs a change that needs a new layout, keeping the reading position, with
// the hourglass shown and Processing on.
void ThtmlVesk::RelayoutKeeping(const std::function<void()>& change)
{
    TCursor saved = Screen().Cursor();
    Screen().SetCursor(crHourGlass);
    SetProcessing(true);
    // Runs on an exception as well, so a failed layout leaves neither the hourglass nor Processing
    // behind.
    TScopeExit restore([&] {
        Screen().SetCursor(saved);
        SetProcessing(false);
    });
    change();
    if (DocumentRoot->Count() > 0) {
        // The position is read before DoLayout and set after it, since the same text can lie at
        // another height in the new layout.
        TDocPosition position = GetPosition();
        DoLayout();
        SetPosition(position);
        PaintPanel.Invalidate();
    }
}

void ThtmlVesk::SetViewImages(bool value)
{
    // A call during processing is dropped, not kept for later.
    if (value == DocumentRoot->ViewImages || FProcessing) return;
    RelayoutKeeping([&] {
        DocumentRoot->SetViewImages(value);
        if (DocumentRoot->Count() > 0) DocumentRoot->FetchBackground();
    });
}

void ThtmlVesk::SetDefBackground(TColor value)
{
    if (FProcessing) return;
    // Three places hold the colour: the defaults, the document, and the surface, which fills its
    // background with it.
    FDefaults.BackgroundColor = value;
    DocumentRoot->BackgroundColor = value;
    PaintPanel.Color = value;
    Invalidate();
    PaintPanel.Invalidate();
}

void ThtmlVesk::SetBorderStyle(THTMLBorderStyle value)
{
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    ArrangeScrollBars();
    BorderBox.Invalidate();
}

void ThtmlVesk::SetHistoryMaxCount(int value)
{
    if (value == FHistoryMaxCount || value < 0) return;
    // A lower limit clears the history before it is stored; a higher one leaves the history alone.
    if (value < FHistoryMaxCount) ClearHistory();
    FHistoryMaxCount = value;
}

void ThtmlVesk::RefreshFontsAndRelayout()
{
    // The cells get their new fonts first, so that the layout below works with them.
    DocumentRoot->RefreshCellFonts();
    if (DocumentRoot->Count() > 0) RelayoutKeepPosition();
    PaintPanel.Invalidate();
}

void ThtmlVesk::SetDefFontName(const std::string& value)
{
    if (SameText(value, DocumentRoot->FontName)) return;
    FDefaults.FontName = value;
    // The document's copy is cut to FaceLimit bytes, while FDefaults keeps the whole name.
    DocumentRoot->FontName = value.substr(0, FaceLimit);
    RefreshFontsAndRelayout();
}

void ThtmlVesk::SetDefPreFontName(const std::string& value)
{
    if (SameText(value, DocumentRoot->PreFontName)) return;
    FDefaults.PreFontName = value;
    DocumentRoot->PreFontName = value.substr(0, FaceLimit);
    RefreshFontsAndRelayout();
}

void ThtmlVesk::SetDefFontSize(int value)
{
    // Sizes below 6 are raised to it: 4 is stored as 6.
    FDefaults.FontSize = std::max(6, value);
    DocumentRoot->FontSize = FDefaults.FontSize;
    RefreshFontsAndRelayout();
}

void ThtmlVesk::SetDefFontColor(TColor value)
{
    FDefaults.FontColor = value;
    DocumentRoot->FontColor = value;
    // A colour changes no text size, so new cell fonts and a repaint do without a layout.
    DocumentRoot->RefreshCellFonts();
    PaintPanel.Invalidate();
}

void ThtmlVesk::SetDefHotSpotColor(TColor value)
{
    FDefaults.HotSpotColor = value;
    DocumentRoot->HotSpotColor = value;
    DocumentRoot->RefreshCellFonts();
    PaintPanel.Invalidate();
}

void ThtmlVesk::SetImageCacheCount(int value)
{
    // Clamped before the comparison, so 25 becomes 20 and changes nothing when 20 is already set.
    value = std::clamp(value, 0, 20);
    if (value == FImageCacheCount) return;
    FImageCacheCount = value;
    ImageCache().SetMaxAge(value);
}

void ThtmlVesk::SetNoSelect(bool value)
{
    if (value == FNoSelect) return;
    FNoSelect = value;
    if (value) {
        // Equal ends make an empty selection, which copying and offering both pass over.
        DocumentRoot->SelStart = -1;
        DocumentRoot->SelEnd = -1;
        PaintPanel.Invalidate();
        AnnounceCaret();
    }
}

void ThtmlVesk::SetScrollBars(TScrollStyle value)
{
    if (value == FScrollBars) return;
    FScrollBars = value;
    {
        // The inner block switches Processing off before the surface is invalidated.
        SetProcessing(true);
        TScopeExit restore([this] { SetProcessing(false); });
        DoLayout();
    }
    PaintPanel.Invalidate();
}

void ThtmlVesk::SetCharSet(TFontCharset value)
{
    FCharSet = value;
    DocumentRoot->SetCharSet(value);
    RefreshFontsAndRelayout();
}

void ThtmlVesk::SetMarginHeight(int value)
{
    // Margins outside 0 to 50 are ignored, not clamped: 51 leaves the old margin in place.
    if (value == FMarginHeight || FProcessing || value < 0 || value > 50) return;
    RelayoutKeeping([&] { FMarginHeight = value; });
}

void ThtmlVesk::SetMarginWidth(int value)
{
    if (value == FMarginWidth || FProcessing || value < 0 || value > 50) return;
    RelayoutKeeping([&] { FMarginWidth = value; });
}

void ThtmlVesk::SetServerRoot(const std::string& value)
{
    FServerRoot = TrimText(value);
    // One trailing backslash goes, so a root of a single backslash ends up empty.
    if (!FServerRoot.empty() && FServerRoot.back() == '\\') FServerRoot.pop_back();
}

void ThtmlVesk::SetOnImageRequest(TGetImageEvent handler) { FOnImageRequest = std::move(handler); }
void ThtmlVesk::SetOnScript(TScriptEvent handler) { FOnScript = std::move(handler); }
void ThtmlVesk::SetOnObjectClick(TObjectClickEvent handler) { FOnObjectClick = std::move(handler); }
void ThtmlVesk::SetOnFormSubmit(TFormSubmitEvent handler) { FOnFormSubmit = std::move(handler); }

void ThtmlVesk::ImageRequested(const std::string& src, TStream*& stream)
{
    // Without a handler the stream stays as the caller passed it.
    if (FOnImageRequest) FOnImageRequest(this, src, stream);
}

void ThtmlVesk::ObjectClicked(TFormControlObj& control, const std::string& onClick)
{
    if (FOnObjectClick) FOnObjectClick(this, &control, onClick);
}

void ThtmlVesk::ScriptMet(const std::string& language, const std::string& script)
{
    if (FOnScript) FOnScript(this, language, script);
}

void ThtmlVesk::RelaySubmit(const std::string& action, const std::string& target, const std::string& encType,
                            const std::string& method, const TStringList& results)
{
    if (!FOnFormSubmit) return;
    PendingAction = action;
    PendingTarget = target;
    PendingEncType = encType;
    PendingMethod = method;
    // The results are copied because the handler runs later, from the message, when the caller's
    // list may be gone.
    PendingResults = std::make_unique<TStringList>(results);
    Application().PostMessage(this, WM_SUBMIT, 0, 0);
}

void ThtmlVesk::HandleMessage(unsigned msg, std::intptr_t, std::intptr_t)
{
    if (msg == WM_SUBMIT) {
        // Moved out before the handler runs, so a further WM_SUBMIT without new results calls
        // nothing.
        std::unique_ptr<TStringList> results = std::move(PendingResults);
        if (FOnFormSubmit && results)
            FOnFormSubmit(this, PendingAction, PendingTarget, PendingEncType, PendingMethod, std::move(results));
        PendingAction.clear();
        PendingTarget.clear();
        PendingEncType.clear();
        PendingMethod.clear();
    } else if (msg == WM_AUTOSCROLL) {
        AutoScrollLoop();
    }
}

void ThtmlVesk::ScrollControlIntoView(TFormControlObj& control)
{
    int y = control.LineY;
    int p = GetScrollPos();
    // With a height of 400 and the page at 1000, a control at 1000 to 1380 stays put; one at 1500
    // scrolls the page to 1300, which brings it to mid-height.
    if (p <= y && y <= p + Height() - 20) return;
    SetScrollPos(y - Height() / 2);
    PaintPanel.Invalidate();
}

void ThtmlVesk::ApplyDocumentBackground()
{
    PaintPanel.Color = DocumentRoot->BackgroundColor | PaletteRelative;
    PaintPanel.Invalidate();
}
