// Images standing in a section's text: inline or floating, with their
// pictures from the cache, sizes, borders and maps.
#pragma once

#include "document/Codes.h"

#include "images/Pictures.h"

#include "support/VeskUn2.h"

#include "platform/Font.h"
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
    TPixelsOrPercent SpecWidth = 0;   // per cent when PercentWidth
    bool PercentWidth = false;
    int ImageHeight = 0;
    int ImageWidth = 0;
    bool SizeFixed = false;
    // The picture's own size at the last update (0 before the first): a
    // picture that arrives or changes size later is a change of layout's inputs.
    int PictureWidth = 0;
    int PictureHeight = 0;
    std::string Source;
    std::string Alt;
    TImageAlign ImageAlign = TImageAlign::Bottom;
    bool NoBorder = false;
    TGraphic Graphic;                // from the cache, or a shared placeholder
    TBitmap* MaskBitmap = nullptr;   // belongs to the cache or the unit
    TSectionList* Owner = nullptr;
    TMaskKind MaskKind = TMaskKind::None;
    bool IsMap = false;    // server-side map: clicks send the point
    bool UseMap = false;   // client-side map named by UsedMapName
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
    virtual void UpdateImage(TSectionList& document, const TMeasuringDevice& device, const TFontObj& span,
                             int available);
    // Draws the image at canvas X with top and baseline in document Y, and
    // records where its picture went (DrawX, DrawY) for the hit tests.
    virtual void PaintImage(TCanvas& canvas, int x, int top, int baseline, const TFontObj& span);

private:
    void Fetch(TSectionList& document);
    void DrawPicture(TCanvas& canvas, const TGraphic& picture, int x, int y);
    TGifBackdrop Backdrop() const;

    std::string CacheName;                // the entry this object is a user of
    std::unique_ptr<TGIFImage> OwnCopy;   // an animated picture of its own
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
        if (!List) throw EListError(SListIndexError(index));
        return std::as_const(*List)[index];
    }
    template <class U>
    U& Add(std::unique_ptr<U> image)
    {
        return Made().Add(std::move(image));
    }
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
        if (!List) List = std::make_unique<Items>();
        return *List;
    }
    std::unique_ptr<Items> List;
};
