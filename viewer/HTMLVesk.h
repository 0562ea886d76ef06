// The HTML viewer control: it owns a document, loads files into it through
// the builder, lays it out to its width, paints it off-screen with scrolling,
// follows links, keeps a history and reports what happens through its events.
#pragma once

#include "viewer/PageItems.h"
#include "viewer/ViewerMargins.h"

#include "document/VeskSubs.h"
#include "parser/VeskPars.h"
#include "support/FreeList.h"
#include "support/UrlTarget.h"

#include "platform/Classes.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/Print.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class ThtmlVesk;
class TPageAccess;

enum class THTMLBorderStyle { htFocused, htNone, htSingle };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// What the control found under the pointer when the right button came up;
// handed to OnRightClick and freed after it.
struct TRightClickParameters {
    std::string LinkUrl;
    std::string LinkTarget;
    TImageObj* ClickedImage = nullptr;
    int ImageOffsetX = 0;
    int ImageOffsetY = 0;
};

// The events the document raises through the viewer.
using TGetImageEvent = std::function<void(TObject* Sender, const std::string& SRC, TStream*& Stream)>;
using TObjectClickEvent = std::function<void(TObject* Sender, TObject* Obj, const std::string& OnClick)>;
using TScriptEvent = std::function<void(TObject* Sender, const std::string& Language, const std::string& Script)>;

using THotSpotEvent = std::function<void(TObject* Sender, const std::string& SRC)>;
using THotSpotClickEvent = std::function<void(TObject* Sender, const std::string& SRC, bool& Handled)>;
using TProcessingEvent = std::function<void(TObject* Sender, bool ProcessingOn)>;
using TSoundType = std::function<void(TObject* Sender, const std::string& SRC, int Loop, bool Terminate)>;
using TMetaType = std::function<void(TObject* Sender, const std::string& HttpEq, const std::string& Name,
                                     const std::string& Content)>;
using TMetaRefreshType = std::function<void(TObject* Sender, int Delay, const std::string& URL)>;
// An include command with its parameter lines; the handler fills Buffer with
// the text to read in its place.
using TIncludeType =
    std::function<void(TObject* Sender, const std::string& Command, const TStringList& Params, std::string& Buffer)>;
using TImageClickEvent =
    std::function<void(TObject* Sender, TImageObj* Obj, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TImageOverEvent = std::function<void(TObject* Sender, TImageObj* Obj, TShiftState Shift, int X, int Y)>;
using TRightClickEvent = std::function<void(TObject* Sender, TRightClickParameters& Parameters)>;
// The handler takes charge of the results list.
using TFormSubmitEvent =
    std::function<void(TObject* Sender, const std::string& Action, const std::string& Target,
                       const std::string& EncType, const std::string& Method, std::unique_ptr<TStringList> Results)>;

// The message the control posts to itself to deliver a form submission, and
// the one that starts the selection's automatic scrolling.
constexpr unsigned WM_SUBMIT = WM_USER + 100;
constexpr unsigned WM_AUTOSCROLL = WM_USER + 102;

// The cursor slots the viewer uses: 1 the pointing hand, 2 the I-beam.
constexpr TCursor HandCursor = 1;
constexpr TCursor TextCursor = 2;

// The drawing surface: paints the part to repaint of the document into its
// off-screen bitmap, which reaches the window in one copy.
class TPaintPanel : public TCustomControl {
public:
    explicit TPaintPanel(ThtmlVesk& viewer);

    TNotifyEvent OnPanelPaint;
    ThtmlVesk& Viewer;
    TCanvas* OffscreenCanvas = nullptr;   // exists only during a paint
    bool EraseNeeded = false;

    // The background colour, or the background picture tiled so that it
    // scrolls with the document, over the canvas's clip rectangle.
    void DrawBackground(TCanvas& canvas, bool erasing);

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void DblClick() override;
    bool MouseWheel(TShiftState shift, int delta, int x, int y) override;

private:
    void TileBackground(TCanvas& canvas, const TBitmap& picture, const TRect& r, bool erasing);
    TPoint LastPoint;
};

// The vertical scroll bar, with the 32-bit values last handed to the bar.
class T32ScrollBar : public TScrollBar {
public:
    explicit T32ScrollBar(ThtmlVesk& viewer);
    int ScrollPos = 0;
    int ScrollMin = 0;
    int ScrollMax = 0;
    int ScrollPage = 0;
    void SetParams(int position, int page, int maximum, int minimum);
    void SetPosition(int position) { SetParams(position, ScrollPage, ScrollMax, ScrollMin); }
    void SetMax(int maximum) { SetParams(ScrollPos, ScrollPage, maximum, ScrollMin); }
    // The bar's notification: scrolls the document.
    void Scroll(TScrollCode code, int position) override;

private:
    ThtmlVesk& Viewer;
};

// What kind of file a document was loaded from.
enum class TFileKind : std::uint8_t { Html = 0, PlainText = 1, Picture = 2 };

// A reading position: the index of the root section shown at the top times
// 65536, plus the offset into it (which wraps at 65536). It is 64 bits wide,
// so that a page of any number of sections keeps its place; below 32768
// sections the values are those of a 32-bit position.
using TDocPosition = std::int64_t;

// One history entry's place in its document.
struct PositionObj {
    TDocPosition DocPos = 0;
    TFileKind DocKind = TFileKind::Html;
};

// The viewer is what its document calls back; only the document sees that side.
class ThtmlVesk : public TWinControl, private TViewerCallbacks {
public:
    explicit ThtmlVesk(TWinControl* parent);
    ~ThtmlVesk() override;

    // Loading and positions.
    // Loads an HTML file by its disc name, which may end in "#" and an anchor
    // name. Raises "Can't locate file: " + the name when there is no such file.
    void LoadFromFile(const std::string& name);
    // Shows a picture file as a document holding just that picture.
    void LoadImageFile(const std::string& name);
    // Shows a text file as preformatted text.
    void LoadTextFile(const std::string& name);
    virtual void Clear();
    virtual void FollowLink();
    virtual bool FireHotSpotClick();
    std::string ExpandLinkName(const std::string& link) override;
    bool PositionTo(const std::string& anchor);
    TDocPosition GetPosition();
    void SetPosition(TDocPosition position);
    void ScrollTo(int y);
    int GetScrollPos() const { return VScrollBar.Position(); }
    void SetScrollPos(int y);
    void DoLayout();
    void RelayoutKeepPosition();
    void BumpHistory(const std::string& oldFile, const std::string& oldTitle, TFileKind oldKind, TDocPosition oldPos);
    void ClearHistory();
    // The selected text as plain text with CR LF line ends, in the
    // document's text (TextCodePage).
    std::string SelectedText();
    // The code page of the document's text: its CharSet's, or 65001 when it
    // is UTF-8. Texts of the document as UTF-8, and UTF-8 as the document's
    // text (characters its code page lacks as "?").
    int TextCodePage() const;
    std::string TextAsUtf8(std::string_view text) const;
    std::string Utf8AsText(std::string_view text) const;
    // Copies the selection to the clipboard, with line feeds for line ends
    // and no spaces hanging before them, as desktop programs here expect.
    void CopyToClipboard();
    // Prints the page on the job's pages, laid out `width` page pixels wide
    // (0: as wide as the viewer lays it out now), cut between lines, pictures
    // and table rows; the page's background colour and picture only when
    // asked. The viewer shows the page as before afterwards. False when the
    // job could not be written.
    bool Print(TPrintJob& job, int width = 0, bool backgrounds = false);

    // Published properties.
    bool ViewImages() const { return DocumentRoot->ViewImages; }
    void SetViewImages(bool value);
    TColor DefBackground() const { return FDefaults.BackgroundColor; }
    void SetDefBackground(TColor value);
    THTMLBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(THTMLBorderStyle value);
    int HistoryMaxCount() const { return FHistoryMaxCount; }
    void SetHistoryMaxCount(int value);
    const std::string& DefFontName() const { return FDefaults.FontName; }
    void SetDefFontName(const std::string& value);
    const std::string& DefPreFontName() const { return FDefaults.PreFontName; }
    void SetDefPreFontName(const std::string& value);
    int DefFontSize() const { return FDefaults.FontSize; }
    void SetDefFontSize(int value);
    TColor DefFontColor() const { return FDefaults.FontColor; }
    void SetDefFontColor(TColor value);
    TColor DefHotSpotColor() const { return FDefaults.HotSpotColor; }
    void SetDefHotSpotColor(TColor value);
    int ImageCacheCount() const { return FImageCacheCount; }
    void SetImageCacheCount(int value);
    bool NoSelect() const { return FNoSelect; }
    void SetNoSelect(bool value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    TFontCharset CharSet() const { return FCharSet; }
    void SetCharSet(TFontCharset value);
    int MarginHeight() const { return FMarginHeight; }
    void SetMarginHeight(int value);
    int MarginWidth() const { return FMarginWidth; }
    void SetMarginWidth(int value);
    const std::string& ServerRoot() const { return FServerRoot; }
    void SetServerRoot(const std::string& value);
    // The text cursor shown over text (slot 2 after construction).
    TCursor TextCursorShape() const { return Cursor(); }

    // Events.
    THotSpotEvent OnHotSpotCovered;
    THotSpotClickEvent OnHotSpotClick;
    TNotifyEvent OnHistoryChange;
    TProcessingEvent OnProcessing;
    TIncludeType OnInclude;
    TSoundType OnSoundRequest;
    TMetaType OnMeta;
    TMetaRefreshType OnMetaRefresh;
    TImageClickEvent OnImageClick;
    TImageOverEvent OnImageOver;
    TRightClickEvent OnRightClick;
    void SetOnImageRequest(TGetImageEvent handler);
    void SetOnScript(TScriptEvent handler);
    void SetOnObjectClick(TObjectClickEvent handler);
    void SetOnFormSubmit(TFormSubmitEvent handler);

    // State read by the events' handlers, the launcher and tests.
    bool Busy = false;
    std::string Title;
    std::string CurrentUrl;
    std::string CurrentTarget;
    std::string Base;
    std::string DefaultBase;
    std::string BaseTarget;
    std::string CurrentFile;
    TAnchorList AnchorList;
    TFileKind FileKind = TFileKind::Html;
    std::string RefreshUrl;
    int RefreshDelay = 0;
    TStringList HistoryFiles;
    TStringList HistoryTitles;
    TFreeList<PositionObj> HistoryPositions;
    int HistoryIndex = 0;
    bool Processing() const { return FProcessing; }
    int LastWidth = 0;
    int CaretIndex = 0;
    int BarThickness = DefaultBarThickness;
    int MaxDocWidth = 0;
    int DocHeight = 0;
    bool AutoScrolling = false;
    bool LeftDown = false;
    bool Selecting = false;
    bool LinkFollowed = false;
    int SelAnchor = -1;

    // Children, in creation order (the surface over the frame box).
    std::unique_ptr<TSectionList> DocumentRoot;
    TPaintBox BorderBox;
    TPaintPanel PaintPanel;
    T32ScrollBar VScrollBar;
    TScrollBar HScrollBar;

    // What the surface and the bars call.
    virtual void DrawDocument(TObject* Sender);
    void ArrangeScrollBars();
    void HandleVScroll(TScrollCode code, int trackPosition);
    void HandleHScroll(TScrollCode code, int& position);
    virtual void PanelMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void PanelMouseMove(TShiftState shift, int x, int y);
    virtual void PanelMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void SelectWord(int x, int y);
    void ExtendSelection(int x, int y);
    bool GetLinkAt(int x, int y, std::unique_ptr<TUrlTarget>& urlTarget, TFormControlObj*& formControl);
    void DrawBorder();
    // Three lines a notch of the wheel; answers whether it scrolled.
    bool WheelScroll(int delta);

    // The keyboard's stops in the page: Tab and back tab move through the
    // links, linked map areas and form controls in document order; a link,
    // area or image input that has the focus is framed, kept in view,
    // reported as the mouse reports one it covers, and followed (an image
    // input submitted) by Enter as by a click.
    bool TabFrom(const TWinControl* from, bool forward);
    // Gives the stop the focus; false when it is no longer in the page.
    bool FocusStop(const TFocusItem& stop);
    // The link, area or image input that has the focus, none when it is elsewhere.
    const TFocusItem* FocusedLink() const;
    // Gives a link or area the focus and follows it, as Enter does.
    void FollowStop(const TFocusItem& stop);
    // The selection becomes [start, end) and the caret goes to its start, as
    // a find or select-all of the program sets them; the page is repainted.
    void SetSelection(int start, int end);
    // The keyboard comes to the page from outside it: by Tab to the page
    // itself, by back tab to its last stop (the page itself when it has
    // none); false when the page cannot take the focus.
    bool EnterFromOutside(bool forward);

protected:
    void KeyDown(unsigned short& key, TShiftState shift) override;
    bool WantsArrows() const override { return true; }
    bool TabPressed(TWinControl& from, bool forward) override { return TabFrom(&from, forward); }
    bool TabEntered(bool forward) override { return EnterFromOutside(forward); }
    bool MouseWheel(TShiftState shift, int delta, int x, int y) override;
    void DoEnter() override;
    void DoExit() override;
    void Resized() override;
    void HandleMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

private:
    // A finished selection becomes the primary selection, pasted by a middle click.
    void OfferSelection();
    // What the document calls: the events' handlers, the surface, scrolling.
    bool HandlesImageRequests() const override { return bool(FOnImageRequest); }
    void ImageRequested(const std::string& src, TStream*& stream) override;
    void ObjectClicked(TFormControlObj& control, const std::string& onClick) override;
    void BackgroundChanged() override { ApplyDocumentBackground(); }
    bool HandlesFormSubmits() const override { return bool(FOnFormSubmit); }
    void FormSubmitted(const std::string& action, const std::string& target, const std::string& encType,
                       const std::string& method, const TStringList& results) override
    {
        RelaySubmit(action, target, encType, method, results);
    }
    bool HandlesScripts() const override { return bool(FOnScript); }
    void ScriptMet(const std::string& language, const std::string& script) override;
    void ControlFocused(TFormControlObj& control) override;
    TWinControl* ControlParent() override { return &PaintPanel; }
    TControl* PaintWindow() override { return &PaintPanel; }
    void SectionsRemoved(const TSectionSet& sections) override;

    void LoadDocument(const std::string& name, TFileKind kind);
    void LoadAndRecord(const std::string& name, TFileKind kind);
    void ParseDocument(const std::string& file, TFileKind kind);
    void FinishLoading();
    void SetProcessing(bool value);
    void HandleMeta(const std::string& httpEq, const std::string& name, const std::string& content);
    void RelaySubmit(const std::string& action, const std::string& target, const std::string& encType,
                     const std::string& method, const TStringList& results);
    void ScrollControlIntoView(TFormControlObj& control);
    void ApplyDocumentBackground();
    void AutoScrollLoop();
    int SurfaceHeight() const { return PaintPanel.Height(); }
    // A scroll position between 0 and the last one at which the page is still
    // full (maximum - page); 0 when the content is shorter than the page.
    static int ClampScroll(int position, int maximum, int page)
    {
        return std::max(0, std::min(position, maximum - page));
    }
    int FlowY(int y) const;
    void ScrollVertically(int newPos, bool moveContents);
    void RelayoutKeeping(const std::function<void()>& change);
    void RefreshFontsAndRelayout();
    TColor BorderColor() const;
    void PaintBorder();
    TColor DrawnBorderColor = clNone;
    // The focused link or area, valid while the document was not cleared
    // since (FocusClears holds the root's ClearCount then).
    void DropFocusedLink();
    void FollowFocusedLink();
    void ScrollRectIntoView(const TRect& r);
    void PaintFocusFrame(TCanvas& canvas);
    TFocusItem FocusedStop;
    bool HasFocusedStop = false;
    unsigned FocusClears = 0;
    // Tells assistive technology of a caret or selection that changed since
    // it was last told (of the document of CaretClears).
    void AnnounceCaret();
    int AnnouncedCaret = 0;
    int AnnouncedSelStart = 0;
    int AnnouncedSelEnd = 0;
    unsigned CaretClears = 0;
    // The page as assistive technology sees it.
    std::unique_ptr<TPageAccess> Access;

    TDocumentDefaults FDefaults;   // the DefFont..., DefHotSpotColor and DefBackground properties
    THTMLBorderStyle FBorderStyle = THTMLBorderStyle::htFocused;
    int FHistoryMaxCount = 0;
    int FImageCacheCount = 0;   // the constructor sets 5, and the cache with it
    bool FNoSelect = false;
    TScrollStyle FScrollBars = TScrollStyle::ssBoth;
    TFontCharset FCharSet = DEFAULT_CHARSET;
    int FMarginHeight = DefaultMarginHeight;
    int FMarginWidth = DefaultMarginWidth;
    std::string FServerRoot;
    bool FProcessing = false;
    TGetImageEvent FOnImageRequest;
    TScriptEvent FOnScript;
    TObjectClickEvent FOnObjectClick;
    TFormSubmitEvent FOnFormSubmit;
    std::string PendingAction, PendingTarget, PendingEncType, PendingMethod;
    std::unique_ptr<TStringList> PendingResults;
};

// The millisecond time of the last automatic scroll step, shared by every viewer.
extern std::uint32_t LastAutoScrollTick;
