// Flows of sections (TCell) and the document root (TSectionList) with the
// state its sections and the viewer share.
#pragma once

#include "document/DocumentDefaults.h"
#include "document/FormObjects.h"
#include "document/Images.h"
#include "document/IndentManager.h"
#include "document/LayoutMemos.h"
#include "document/Section.h"
#include "document/TextStore.h"

#include "support/SlabPool.h"
#include "support/SmallList.h"
#include "support/VeskUn2.h"

#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TGIFImage;
class TTimer;

// A flow: sections one below the other, with the flow's indent manager. It
// and its list come from its document's pool.
class TCell : public TPooledList<TSectionBase>, public TSlabAllocated {
public:
    explicit TCell(TSectionList* owner);
    // The root's own flow, with the pool the root is made with.
    TCell(TSectionList* owner, TSlabPool& pool);
    ~TCell() override;

    TSectionList* Owner;
    int FontSize = 0;
    int StartY = 0;
    int StartIndex = 0;
    int CharCount = 0;
    ::IndentManager IndentManager;
    bool HasBgColor = false;
    TColor BgColor = 0;

    // Takes the section over (nothing for none) and attaches it to the root.
    void AddSection(std::unique_ptr<TSectionBase> section);
    // Frees the sections and what the last layout recorded about them.
    void ClearSections();
    virtual int LayoutCell(const TMeasuringDevice& device, int y, int width, int& maxWidth, int& curs);
    // Moves the last layout to Y and the characters from curs (advancing it)
    // as laying the flow out there at the same width would; false, with
    // nothing moved, when it is not Movable.
    bool MoveLayout(int y, int& curs);
    // Whether the last layout can be moved: it is the layout of the sections
    // as they stand, holds no floats, and every section can be moved.
    bool Movable() const;
    // MoveLayout of a flow known to be Movable.
    void ShiftLayout(int y, int& curs);
    // Whether the layout and the width range of every section depend only on
    // its text, its fonts and the width. Kept for the layout generation.
    bool SteadyLayout() const;
    virtual void GetCellWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth);
    virtual int PaintCell(TCanvas& canvas, const TRect& clip, int clipWidth, int x, int y);
    virtual bool FindCellLink(TCanvas& canvas, int x, int y, std::unique_ptr<TUrlTarget>& urlTarget,
                              TFormControlObj*& formControl);
    bool FindCellImage(int x, int y, TImageObj*& obj, int& xInImage, int& yInImage);
    int FindCellCharIndex(TCanvas& canvas, int x, int y, int& charX, int& lineTop, int& lineHeight,
                          TCell*& cell, bool& inText);
    int FindCellText(int startIndex, std::string_view text, bool matchCase);
    bool CellCharIndexToPoint(TCanvas& canvas, int index, int& x, int& y);
    bool CellCharAt(int index, char& ch, TSectionBase*& section);
    void CopyCellSelection();
    void RefreshCellFonts();
    void RemeasureCellFonts();
    // The section whose band (accumulated BlockHeight from 0) holds y, with
    // the band's top and the section's position; none below the last band.
    TSectionBase* FindSectionAtY(int y, int& top, int& index);

private:
    // Lays the sections out and records where each one's band went, for
    // painting only what is visible.
    int LayoutSections(const TMeasuringDevice& device, int y, int& maxWidth, int& curs);
    int FirstSectionReaching(int y) const;
    // The flow's sections changed: what was known of them goes.
    void ContentChanged();

    // From the last layout, relative to the flow's top, for each section in
    // turn: where its band starts, then the lowest point drawn by it or any
    // section before it; last, where the flow ends. Paint finds the visible
    // sections in them. (One list, not two: a page has many small flows.)
    // (Three held in the flow itself: most flows of a table page hold one section.)
    TSmallList<int, 3> Bands;
    bool LaidOutAsItStands() const { return Bands.size() == 2 * static_cast<std::size_t>(Count()) + 1; }
    // SteadyLayout's answer, for the generation of SteadyMark.
    mutable unsigned SteadyMark = 0;
    mutable bool Steady = false;
    int BandTop(int i) const { return Bands[2 * static_cast<std::size_t>(i)]; }
    int BandReach(int i) const { return Bands[2 * static_cast<std::size_t>(i) + 1]; }
};

// What the document asks of the viewer that shows it; the viewer implements
// it and the root only refers to it. Where the document behaves differently
// without an application's handler, a Handles... question says whether there is one.
class TViewerCallbacks {
public:
    virtual ~TViewerCallbacks() = default;
    // A link text as a full local file name (how pictures are found).
    virtual std::string ExpandLinkName(const std::string& link) = 0;
    // Whether pictures are asked for through ImageRequested rather than read from files.
    virtual bool HandlesImageRequests() const = 0;
    // A picture by its name as written in the page; the answer comes back in stream.
    virtual void ImageRequested(const std::string& src, TStream*& stream) = 0;
    // A form control with an ONCLICK attribute was clicked.
    virtual void ObjectClicked(TFormControlObj& control, const std::string& onClick) = 0;
    // The root's BackgroundColor was set.
    virtual void BackgroundChanged() = 0;
    // Whether a form submission goes anywhere; without it submitting does nothing.
    virtual bool HandlesFormSubmits() const = 0;
    virtual void FormSubmitted(const std::string& action, const std::string& target, const std::string& encType,
                               const std::string& method, const TStringList& results) = 0;
    // Whether scripts are wanted; without it a script's text is read and dropped.
    virtual bool HandlesScripts() const = 0;
    virtual void ScriptMet(const std::string& language, const std::string& script) = 0;
    // A form control of the page got the focus.
    virtual void ControlFocused(TFormControlObj& control) = 0;
    // The window the page's form controls are children of.
    virtual TWinControl* ControlParent() = 0;
    // Layout removed these sections (a table it could not lay out): nothing
    // may name them any more.
    virtual void SectionsRemoved(const TSectionSet& sections) = 0;
    // The window the page is painted on, whose rectangles an animated picture
    // repaints; none without one.
    virtual TControl* PaintWindow() { return nullptr; }
};

// What a root without a viewer refers to: nothing is handled, link names
// stay as written, controls have no parent. Test doubles start from it.
class TNoViewer : public TViewerCallbacks {
public:
    std::string ExpandLinkName(const std::string& link) override { return link; }
    bool HandlesImageRequests() const override { return false; }
    void ImageRequested(const std::string&, TStream*&) override {}
    void ObjectClicked(TFormControlObj&, const std::string&) override {}
    void BackgroundChanged() override {}
    bool HandlesFormSubmits() const override { return false; }
    void FormSubmitted(const std::string&, const std::string&, const std::string&, const std::string&,
                       const TStringList&) override {}
    bool HandlesScripts() const override { return false; }
    void ScriptMet(const std::string&, const std::string&) override {}
    void ControlFocused(TFormControlObj&) override {}
    TWinControl* ControlParent() override { return nullptr; }
    void SectionsRemoved(const TSectionSet&) override {}
};

// A picture name whose request answered "not yet", with the image waiting
// for it (none for the page background).
struct TPendingImage {
    std::string Name;
    TImageObj* Image = nullptr;
};

// The top flow of one viewer and the state its sections and the viewer share.
// It owns the slab pool that every section, flow, cell and row of the
// document, and the room of their lists, comes from: they are made through
// Make. (The pool is a base listed before the flow, so it is made before
// the root's own flow and its list and goes after them and all the
// sections they hold.) The root itself comes from the heap.
class TSectionList : private TSlabPool, public TCell {
public:
    // Without a viewer (none) the root refers to a TNoViewer.
    explicit TSectionList(TViewerCallbacks* viewer = nullptr);
    ~TSectionList() override;
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }

    TSlabPool& Pool() { return *this; }
    const TSlabPool& Pool() const { return *this; }
    using TSlabPool::Make;

    // The texts of the sections of every flow of the document, and the
    // looks and marker fonts its sections share.
    TTextStore Texts{Pool()};
    TFontCache SharedFonts;
    // Where a text section's layout gathers its lines before they settle in
    // the section, kept from one section to the next.
    std::vector<LineRec> LineScratch;

    bool ViewImages = false;
    int ScrollY = 0;
    bool ControlsMoved = false;
    int SelStart = 0;
    int SelEnd = 0;
    std::string FontName;
    std::string PreFontName;
    TColor FontColor = 0;
    TColor HotSpotColor = 0;
    TFontCharset CharSet = 0;
    TColor BackgroundColor = 0;
    TBitmap* BackgroundBitmap = nullptr;   // belongs to the picture cache
    std::string BackgroundName;
    bool BackgroundFetched = false;
    TFreeList<ThtmlForm> Forms;
    std::vector<TGIFImage*> AnimatedImages;
    TCopyBuffer CopyBuffer;
    TFreeList<TMapItem> MapList;
    std::unique_ptr<TTimer> AnimationTimer;
    std::vector<TFormControlObj*> FormControls;
    std::vector<TPendingImage> PendingImages;
    TTableRun TableRun;
    // The layout generation and the test switch of the memos.
    TLayoutMemos Memos;
    // Counts the Clears: a handler that ran may have emptied the document
    // under the control that called it.
    unsigned ClearCount = 0;

    // Empties the document; scroll position, fonts and colours stay.
    void Clear();
    // The viewer that shows the document; never none.
    TViewerCallbacks& Viewer() const { return *FViewer; }
    void SetViewer(TViewerCallbacks* viewer);
    void SetDefaults(const TDocumentDefaults& defaults);
    void SetBackgroundColor(TColor color);
    void SetBackgroundName(std::string_view name);
    void SetScrollY(int y);
    // What the document is measured on: the device its last layout was for.
    const TMeasuringDevice& MeasuringDevice() const { return SharedFonts.Device(); }
    // Measures every font on the device from now on; a new device is a new
    // layout generation.
    void SetMeasuringDevice(const TMeasuringDevice& device);
    // ViewImages and CharSet, set as changes of layout's inputs.
    void SetViewImages(bool value);
    void SetCharSet(TFontCharset value);
    // Something layout depends on changed (fonts, a picture's or a control's
    // size, ViewImages, CharSet): no memo made before holds.
    void LayoutInputsChanged() { Memos.InputsChanged(); }
    // Parks or hides the controls the last paint did not place.
    void PlaceFormControls();
    // Shows every control the last paint did not place out of sight at the
    // left, where Tab still reaches it.
    void ParkFormControls();
    int GetSectionTop(int index) const;
    // Whether a request for the picture answered "not yet" in this document
    // (names compared without regard to case).
    bool IsPendingImage(std::string_view name) const;
    // A picture by name through the cache, the viewer's image requests or
    // the file; it belongs to the cache. maskKind asks for a corner mask and
    // tells which mask came.
    TGraphic FetchImage(std::string_view name, TMaskKind& maskKind, TFetchOutcome& outcome);
    // The background picture, asked for once per document while images are shown.
    TBitmap* FetchBackground();
    // The sections are about to go: the pictures waiting or animating in
    // them are forgotten, and the viewer is told.
    void ForgetSections(const TSectionSet& sections);
    // Lays the document out for the device, which it measures on from then.
    int LayoutCell(const TMeasuringDevice& device, int y, int width, int& maxWidth, int& curs) override;
    int PaintCell(TCanvas& canvas, const TRect& clip, int clipWidth, int x, int y) override;

private:
    void SizeFormControls(const TMeasuringDevice& device);
    void ReleaseBackground();
    void RestartAnimations();
    void ClearPaintedPictures();
    void AnimationTick();
    void ResumeAnimation();

    TViewerCallbacks* FViewer;
    std::string BackgroundCacheName;   // the cache entry the background holds
};

inline bool TSection::Shortcuts() const
{
    return !Owner || Owner->Memos.IsOn();
}
