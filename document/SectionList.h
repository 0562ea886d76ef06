// The document root (TSectionList): the top flow of one viewer with the
// state its sections and the viewer share, the pool its model comes from,
// its layout generation and measuring device.
#pragma once

#include "document/Cell.h"
#include "document/DocumentDefaults.h"
#include "document/FormObjects.h"
#include "document/LayoutMemos.h"
#include "document/TextStore.h"
#include "document/ViewerCallbacks.h"

#include "support/SlabPool.h"
#include "support/VeskUn2.h"

#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TGIFImage;
class TTimer;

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
    // The page declared its character set: the builder read it as UTF-8,
    // whatever CharSet says. Pages that declare nothing are text in CharSet.
    bool Utf8Declared = false;
    // The character set every font of the document takes.
    TFontCharset TextCharSet() const { return Utf8Declared ? UTF8_CHARSET : CharSet; }
    bool Utf8Text() const { return TextCharSet() == UTF8_CHARSET; }
    // The text was built as UTF-8, which the builder keeps valid throughout
    // (a single-byte page may be measured as UTF-8 later, when CharSet
    // changes, and a build an error cut short may end inside a character).
    bool ValidUtf8Text = false;
    TColor BackgroundColor = 0;
    TBitmap* BackgroundBitmap = nullptr;   // belongs to the picture cache
    std::string BackgroundName;
    bool BackgroundFetched = false;
    TFreeList<ThtmlForm> Forms;
    std::vector<TGIFImage*> AnimatedImages;
    TCopyBuffer CopyBuffer;
    TMapList MapList;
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

inline bool TSection::Shortcuts() const { return !Owner || Owner->Memos.IsOn(); }
inline bool TSection::ValidUtf8() const { return Owner && Owner->ValidUtf8Text; }
