// Images standing in a section's text, and the indent manager that narrows
// a flow's lines beside floating images and list levels.
#pragma once

#include "document/Codes.h"

#include "images/Pictures.h"

#include "support/VeskUn2.h"

#include "platform/Graphics.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TCell;
class TFontObj;
class TFormControlObj;
class TSectionList;

class TImageObj {
public:
    explicit TImageObj(int position) : TextPos(position) {}
    // Reads SRC, ALT, ALIGN, BORDER, WIDTH, HEIGHT, HSPACE, TRANSP, ISMAP and USEMAP.
    TImageObj(int position, const TAttributeList& attributes);
    virtual ~TImageObj();
    TImageObj(const TImageObj&) = delete;
    TImageObj& operator=(const TImageObj&) = delete;

    int TextPos;
    int ObjHeight = 0;
    int ObjWidth = 0;
    int SpecHeight = 0;
    int SpecWidth = 0;
    bool PercentWidth = false;
    int ImageHeight = 0;
    int ImageWidth = 0;
    bool SizeFixed = false;
    std::string Source;
    std::string Alt;
    TImageAlign ImageAlign = TImageAlign::Bottom;
    bool NoBorder = false;
    TGraphic Graphic;                  // from the cache, or a shared placeholder
    TBitmap* MaskBitmap = nullptr;     // belongs to the cache or the unit
    TSectionList* Owner = nullptr;
    TMaskKind MaskKind = TMaskKind::None;
    bool IsMap = false;         // server-side map: clicks send the point
    bool UseMap = false;        // client-side map named by UsedMapName
    bool HasBorder = false;
    int DrawX = 0;
    int FloatX = 0;
    int DrawY = 0;
    std::string UsedMapName;
    int HSpace = 5;
    TFormControlObj* FormControl = nullptr;
    TCell* Cell = nullptr;

    bool Floating() const { return ImageAlign == TImageAlign::FloatLeft || ImageAlign == TImageAlign::FloatRight; }
    // Whether the object shows a placeholder instead of its picture.
    bool ShowsPlaceholder() const;
    // Fetches the picture once and settles the size taken in the line for
    // the available width.
    virtual void UpdateImage(TSectionList& document, TCanvas& canvas, const TFontObj& span, int available);
    // Draws the image at canvas X with top and baseline in document Y, and
    // records where its picture went (DrawX, DrawY) for the hit tests.
    virtual void PaintImage(TCanvas& canvas, int x, int top, int baseline, const TFontObj& span);

private:
    void Fetch(TSectionList& document);
    void DrawPicture(TCanvas& canvas, const TGraphic& picture, int x, int y);
    TGifBackdrop Backdrop() const;

    std::string CacheName;               // the entry this object is a user of
    std::unique_ptr<TGIFImage> OwnCopy;  // an animated picture of its own
};

// A section's images in ascending TextPos; owns them. Most sections have
// none, so the list itself is made with the first image.
class TImageObjList {
    using Items = TFreeList<TImageObj>;

public:
    bool Empty() const { return !List || List->Empty(); }
    int Count() const { return List ? List->Count() : 0; }
    // Raise EListError "List index out of bounds (%d)" outside 0 .. Count-1.
    TImageObj& operator[](int index) { return Made()[index]; }
    const TImageObj& operator[](int index) const
    {
        if (!List)
            throw EListError(SListIndexError(index));
        return std::as_const(*List)[index];
    }
    template <class U>
    U& Add(std::unique_ptr<U> image) { return Made().Add(std::move(image)); }
    Items::iterator begin() { return List ? List->begin() : Items::iterator(); }
    Items::iterator end() { return List ? List->end() : Items::iterator(); }
    Items::const_iterator begin() const { return List ? std::as_const(*List).begin() : Items::const_iterator(); }
    Items::const_iterator end() const { return List ? std::as_const(*List).end() : Items::const_iterator(); }

    // The image at a place of the list (not of the text); none outside it.
    TImageObj* Item(int index) const { return List ? &(*List)[index] : nullptr; }
    TImageObj* ImageAt(int index) const;
    // TextPos minus index of the first image at or after it; NoObjectDistance when none.
    int DistanceToImage(int index) const;
    // ObjWidth (ObjHeight) and the code of ImageAlign of the image at the index; -1 when none.
    int WidthAt(int index, int& align) const;
    int HeightAt(int index, int& align) const;
    // The first image whose picture, as last painted, holds the point
    // (document Y), with the point's offset in the picture; none when none.
    TImageObj* ImageHitTest(int x, int y, int& xInImage, int& yInImage) const;

private:
    Items& Made()
    {
        if (!List)
            List = std::make_unique<Items>();
        return *List;
    }
    std::unique_ptr<Items> List;
};

// A band narrowing one side of a flow over [FromY, ToY).
struct IndentRec {
    int EdgeX = 0;     // left: pushed right of LeftBase; right: offset from RightBase (negative)
    int FromY = 0;
    int ToY = 0;
    int LevelTag = 0;  // list level of an open list band, 0 otherwise
};

// The bands of one side that can still narrow a line. Layout asks for
// edges at growing Y, so a band that ends above the last Y asked for is
// retired: it leaves the live list and only its bottom is remembered. That
// keeps each question about the few bands that are open at that height,
// however many lists and floats the flow had above. A question about a Y
// above the retired bands falls back to looking at every band.
class IndentBandIndex {
public:
    void Clear();
    void Add(int index, const IndentRec& band);
    // A live band's bottom moved up to toY (a list level closed).
    void Shortened(int toY) { NextExpiry = std::min(NextExpiry, toY); }
    // Retires the bands that end at or above y; false when y lies above the
    // bottom of a band retired before (the live list is then not enough).
    bool Advance(const std::vector<IndentRec>& bands, int y) const;
    const std::vector<int>& Live() const { return LiveBands; }
    // The lowest bottom (largest ToY) of the retired bands, all of them float
    // bands, and of those reaching further in than an edge.
    bool AnyRetired() const { return RetiredCount > 0; }
    int RetiredBottom() const { return RetiredLowest; }
    int RetiredBottomBeyond(int edge) const;

private:
    mutable std::vector<int> LiveBands;            // indexes into the side's bands
    mutable std::vector<std::pair<int, int>> RetiredByEdge;   // EdgeX, its lowest ToY
    mutable int RetiredLowest = 0;
    mutable int RetiredCount = 0;
    mutable int NextExpiry = INT_MAX;              // the first ToY at which a live band ends
};

// The left and right bands of one flow: "what are the edges at y?".
class IndentManagerBasic {
public:
    int FlowWidth = 0;
    int PaintClipWidth = 0;
    int Level = 0;
    int LeftBase = 0;
    int RightBase = 0;

    // Every band of the layout, in the order made (retired ones included).
    const std::vector<IndentRec>& LeftFloats() const;
    const std::vector<IndentRec>& RightFloats() const;
    void ClearBands();
    void ResetEdges(int left, int right);
    // (Inlined for the flows that never had a band, which are nearly all of them.)
    int LeftEdge(int y) const { return State ? BandedLeftEdge(y) : LeftBase; }
    int RightEdge(int y) const { return State ? BandedRightEdge(y) : RightBase; }
    // A left or right band of the width over height; other sides add none.
    void AddSideIndent(int y, int width, THorzAlign side, int height);
    void SetListLevel(int y, int level)
    {
        if (level != Level)
            ChangeListLevel(y, level);
    }
    // The lowest ToY of the float bands (LevelTag 0) of both sides; 0 when none.
    int FloatBottom() const { return State ? BandedFloatBottom() : 0; }
    // One below the lowest float band of each side; 0 for a side without.
    void ClearBottoms(int& left, int& right) const;
    // One below the lowest left band reaching further in than the current level.
    int ListBottom() const;

protected:
    void AddLeftBand(const IndentRec& band);
    void AddRightBand(const IndentRec& band);

private:
    int BandedLeftEdge(int y) const;
    int BandedRightEdge(int y) const;
    void ChangeListLevel(int y, int level);
    int BandedFloatBottom() const;
    // The band part of the last answer of each side and the range of Y over
    // which it holds (no band begins or ends inside it); forgotten whenever a
    // band is added or changed, which happens only through the operations here.
    struct TEdgeCache {
        int From = 1;
        int Until = 0;
        int Edge = 0;
    };
    // The bands of each side, the live ones among them and the last answers:
    // made with the first band, since most flows (a table's cells) never
    // have one, and kept when the bands are cleared.
    struct TBandState {
        std::vector<IndentRec> LeftFloats;
        std::vector<IndentRec> RightFloats;
        IndentBandIndex LeftIndex;
        IndentBandIndex RightIndex;
        TEdgeCache LeftCache;
        TEdgeCache RightCache;
    };
    void ForgetEdges() const
    {
        if (State)
            State->LeftCache = State->RightCache = TEdgeCache();
    }
    TBandState& MadeState();
    // The index of a side; an empty one while there is no band.
    const IndentBandIndex& LeftIndex() const { return State ? State->LeftIndex : NoBands(); }
    const IndentBandIndex& RightIndex() const { return State ? State->RightIndex : NoBands(); }
    static const IndentBandIndex& NoBands();
    // (Constant-initialised: the accessors read it without a guard.)
    static inline const std::vector<IndentRec> NoBandList{};
    std::unique_ptr<TBandState> State;
};

inline const std::vector<IndentRec>& IndentManagerBasic::LeftFloats() const
{
    return State ? State->LeftFloats : NoBandList;
}

inline const std::vector<IndentRec>& IndentManagerBasic::RightFloats() const
{
    return State ? State->RightFloats : NoBandList;
}

class IndentManager : public IndentManagerBasic {
public:
    // A left or right floating image at y; FloatX is set, text keeps HSpace off.
    void AddFloat(int y, TImageObj& image);
};
