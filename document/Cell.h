// Flows of sections (TCell) and the document root (TSectionList) with the
// state its sections and the viewer share.
#pragma once

#include "document/FormObjects.h"
#include "document/Images.h"
#include "document/Section.h"
#include "document/TextStore.h"

#include "support/VeskUn2.h"

#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TGIFImage;
class TTimer;

// A flow: sections one below the other, with the flow's indent manager.
class TCell : public TFreeList<TSectionBase> {
public:
    explicit TCell(TSectionList* owner);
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
    virtual int LayoutCell(TCanvas& canvas, int y, int width, int& maxWidth, int& curs);
    virtual void GetCellWidthRange(TCanvas& canvas, int& minWidth, int& maxWidth);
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
    // The section whose band (accumulated BlockHeight from 0) holds y, with
    // the band's top and the section's position; none below the last band.
    TSectionBase* FindSectionAtY(int y, int& top, int& index);

private:
    // Lays the sections out and records where each one's band went, for
    // painting only what is visible.
    int LayoutSections(TCanvas& canvas, int y, int& maxWidth, int& curs);
    int FirstSectionReaching(int y) const;

    // From the last layout, relative to the flow's top: where each section's
    // band starts (and, last, where the flow ends), and the lowest point drawn
    // by it or any section before it. Paint finds the visible sections in them.
    std::vector<int> BandTops;
    std::vector<int> BandReach;
};

// What the document asks of the viewer that shows it; the viewer implements
// it and the root only refers to it.
class TViewerCallbacks {
public:
    virtual ~TViewerCallbacks() = default;
    // A link text as a full local file name (how pictures are found).
    virtual std::string ExpandLinkName(const std::string& link) = 0;
};

// Copies of the viewer's events that the document raises itself.
using TGetImageEvent = std::function<void(TObject* Sender, const std::string& SRC, TStream*& Stream)>;
using TObjectClickEvent = std::function<void(TObject* Sender, TObject* Obj, const std::string& OnClick)>;
using TScriptEvent = std::function<void(TObject* Sender, const std::string& Language, const std::string& Script)>;
using TFormSubmitCallback =
    std::function<void(TObject* Sender, const std::string& Action, const std::string& Target,
                       const std::string& EncType, const std::string& Method, const TStringList& Results)>;

// A picture name whose request answered "not yet", with the image waiting for it.
struct TPendingImage {
    std::string Name;
    TImageObj* Image = nullptr;
};

// The top flow of one viewer and the state its sections and the viewer share.
class TSectionList : public TCell {
public:
    TSectionList(TViewerCallbacks* viewer, TWinControl* paintPanel);
    ~TSectionList() override;

    // The texts of the sections of every flow of the document, and the
    // looks and marker fonts its sections share.
    TTextStore Texts;
    TFontCache SharedFonts;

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
    TViewerCallbacks* Viewer;
    TWinControl* PaintPanel;
    TGetImageEvent ImageRequestHandler;
    TObjectClickEvent ObjectClickHandler;
    TColor BackgroundColor = 0;
    std::function<void(TSectionList& root)> BackgroundChanged;
    TBitmap* BackgroundBitmap = nullptr;   // belongs to the picture cache
    std::string BackgroundName;
    bool BackgroundFetched = false;
    TFreeList<ThtmlForm> Forms;
    std::vector<TGIFImage*> AnimatedImages;
    TFormSubmitCallback SubmitHandler;
    TScriptEvent ScriptHandler;
    TCopyBuffer CopyBuffer;
    TFreeList<TMapItem> MapList;
    std::unique_ptr<TTimer> AnimationTimer;
    std::vector<TFormControlObj*> FormControls;
    std::vector<TPendingImage> PendingImages;
    std::function<void(TSectionList& root, TFormControlObj& control)> ControlFocused;

    // Empties the document; scroll position, fonts and colours stay.
    void Clear();
    void SetDefaults(std::string_view face, std::string_view preFace, TColor background, TColor hotSpot,
                     TColor text, int fontSize);
    void SetBackgroundColor(TColor color);
    void SetBackgroundName(std::string_view name);
    void SetScrollY(int y);
    // Parks or hides the controls the last paint did not place.
    void PlaceFormControls();
    int GetSectionTop(int index) const;
    int LayoutCell(TCanvas& canvas, int y, int width, int& maxWidth, int& curs) override;
    int PaintCell(TCanvas& canvas, const TRect& clip, int clipWidth, int x, int y) override;

private:
    void SizeFormControls(TCanvas& canvas);
    void RestartAnimations();
    void ClearPaintedPictures();
    void AnimationTick();
    void ResumeAnimation();
};
