// What the line layout needs of the objects that stand in a text: the size
// of an image and the image list's queries, and the form control objects
// with the list of those standing in one section.
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include "platform/Forms.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <exception>

namespace {

constexpr int PlaceholderSize = 24;   // a placeholder is at least this big, its text this far in
constexpr int PlaceholderInset = 4;   // where its small picture stands
constexpr int MaxHSpace = 20;
// The largest width or height a picture is shown at, in pixels.
constexpr int MaxImageLength = 100000;

// The match ignores case. A value not listed, such as "bottom" or an empty one, falls through to
// Bottom, so a misspelt alignment leaves the image standing on the baseline.
TImageAlign AlignOf(const std::string& text)
{
    std::string value = UpperCase(text);
    if (value == "TOP") return TImageAlign::Top;
    if (value == "MIDDLE" || value == "ABSMIDDLE") return TImageAlign::Middle;
    if (value == "LEFT") return TImageAlign::FloatLeft;
    if (value == "RIGHT") return TImageAlign::FloatRight;
    return TImageAlign::Bottom;
}

// The canvas's font and text alignment, put back when an image is done with them.
class TSavedText {
public:
    explicit TSavedText(TCanvas& canvas) : Canvas(canvas), Align(canvas.TextAlign()) { Font.Assign(canvas.Font()); }
    ~TSavedText()
    {
        Canvas.Font().Assign(Font);
        Canvas.SetTextAlign(Align);
    }
    TSavedText(const TSavedText&) = delete;
    TSavedText& operator=(const TSavedText&) = delete;

private:
    // Held by reference, so the canvas must outlive this object.
    TCanvas& Canvas;
    TFont Font;
    unsigned Align;
};

// The face and size of a placeholder's text, measured in that font.
TFont PlaceholderFont()
{
    TFont font;
    font.SetName("Arial");
    font.SetSize(8);
    return font;
}

}   // namespace

TImageObj::TImageObj(int position, const TAttributeList& attributes) : TextPos(position)
{
    // Attributes are taken in order, so the later of two with the same code wins.
    for (const TAttribute& a : attributes) {
        switch (a.Code) {
        case AttrSrc: Source = a.Text; break;
        case AttrAlt: Alt = a.Text; break;
        case AttrAlign: ImageAlign = AlignOf(a.Text); break;
        case AttrBorder: NoBorder = a.Number == 0; break;
        case AttrWidth:
            if (a.Text.find('%') != std::string::npos) {
                // A percentage outside 1 to 100 is dropped as if no width had been given.
                if (a.Number > 0 && a.Number <= 100) {
                    SpecWidth = a.Number;
                    PercentWidth = true;
                }
            } else {
                SpecWidth = a.Number;
            }
            break;
        // A height of zero or below becomes 1, so once the attribute is given the later tests for
        // SpecHeight > 0 hold.
        case AttrHeight: SpecHeight = std::max(1, a.Number); break;
        // INT_MIN is tested first because its absolute value does not fit an int. Otherwise the
        // sign is dropped and the result capped: -7 gives 7, 35 gives 20.
        case AttrHSpace: HSpace = a.Number == INT_MIN ? MaxHSpace : std::min(MaxHSpace, std::abs(a.Number)); break;
        case AttrTransp: MaskKind = TMaskKind::Corner; break;
        case AttrIsMap: IsMap = true; break;
        case AttrUseMap:
            UseMap = true;
            UsedMapName = MapNameOf(a.Text);
            break;
        default: break;
        }
    }
}

// Only a user of a cache entry gives it back: a name this object never
// took from the cache would take a use from another image of that picture.
TImageObj::~TImageObj()
{
    if (!CacheName.empty()) ImageCache().Release(CacheName);
}

// True while pictures are switched off, before the first UpdateImage has set Owner, and when the
// shared broken or pending picture stands in for the real one. Sizing and painting both rely on
// this answer.
bool TImageObj::ShowsPlaceholder() const
{
    bool shown = Owner && Owner->ViewImages;
    return !shown || Graphic.Bitmap == &BrokenPicture() || Graphic.Bitmap == &PendingPicture();
}

// The first fetch with pictures shown; neither a failed nor a pending one
// is repeated for this object.
void TImageObj::Fetch(TSectionList& document)
{
    TViewerCallbacks& viewer = document.Viewer();
    TGraphic picture;
    bool pending = false;
    if (!Source.empty()) {
        if (!viewer.HandlesImageRequests()) Source = viewer.ExpandLinkName(Source);
        pending = document.IsPendingImage(Source);
        if (!pending) {
            TFetchOutcome outcome;
            picture = document.FetchImage(Source, MaskKind, outcome);
            pending = outcome.Pending;
            MaskBitmap = outcome.Mask;
            if (picture) CacheName = ImageCacheKey(Source);
            if (picture.Gif && outcome.FromCache) {
                OwnCopy = picture.Gif->CreateCopy();
                if (OwnCopy) OwnCopy->OwnedCopy = true;
                picture.Gif = OwnCopy.get();
            }
        }
    }
    if (picture.Gif) {
        Graphic = picture;
        document.AnimatedImages.push_back(picture.Gif);
    } else if (picture) {
        Graphic = picture;
    } else if (pending) {
        Graphic = {&PendingPicture(), nullptr};
        document.PendingImages.push_back({Source, this});
    } else {
        Graphic = {&BrokenPicture(), nullptr};
        MaskBitmap = &BrokenPictureMask();
        MaskKind = TMaskKind::Corner;
    }
}

void TImageObj::UpdateImage(TSectionList& document, const TMeasuringDevice& device, const TFontObj& span, int available)
{
    Owner = &document;
    bool shown = document.ViewImages;
    if (shown && !Graphic) Fetch(document);
    TGraphic g = shown ? Graphic : TGraphic{&PendingPicture(), nullptr};
    int w = g.Gif ? g.Gif->Width() : g.Bitmap->Width();
    int h = g.Gif ? g.Gif->Height() : g.Bitmap->Height();
    if ((w != PictureWidth || h != PictureHeight) && PictureWidth + PictureHeight > 0) document.LayoutInputsChanged();
    PictureWidth = w;
    PictureHeight = h;
    if (!SizeFixed) {
        if (g.Bitmap == &PendingPicture() || Graphic.Bitmap == &BrokenPicture()) {
            if (SpecWidth > 0 && SpecHeight > 0) {
                ImageWidth = SpecWidth;
                ImageHeight = SpecHeight;
                SizeFixed = true;
            } else {
                ImageWidth = w;
                ImageHeight = h;
            }
        } else if (PercentWidth) {
            ImageWidth = MulDiv(available, SpecWidth, 100);
            ImageHeight = SpecHeight > 0 ? SpecHeight : h;
        } else {
            if (SpecWidth > 0 && SpecHeight > 0) {
                ImageWidth = SpecWidth;
                ImageHeight = SpecHeight;
            } else if (SpecHeight > 0) {
                ImageWidth = MulDiv(SpecHeight, w, h);
                ImageHeight = SpecHeight;
            } else if (SpecWidth > 0) {
                ImageWidth = SpecWidth;
                ImageHeight = MulDiv(SpecWidth, h, w);
            } else {
                ImageWidth = w;
                ImageHeight = h;
            }
            SizeFixed = true;
        }
        if (ShowsPlaceholder() && !SizeFixed) {
            TFont font = PlaceholderFont();
            int tw = Alt.empty() ? 0 : device.TextWidth(font, Alt) + 2;
            int th = Alt.empty() ? 0 : device.TextHeight(font);
            ImageWidth = std::max(ImageWidth, tw + PlaceholderSize);
            ImageHeight = std::max({ImageHeight, PlaceholderSize, th});
        }
    }
    // A page may ask for any size; held to this, the sums over a line, a
    // float's band and a table stay inside an int.
    ImageWidth = std::clamp(ImageWidth, 0, MaxImageLength);
    ImageHeight = std::clamp(ImageHeight, 0, MaxImageLength);
    ObjWidth = ImageWidth;
    ObjHeight = ImageHeight;
    HasBorder = !span.UrlTarget().Url.empty() && !NoBorder;
    if (HasBorder) {
        ObjWidth += 2;
        ObjHeight += 2;
    }
}

void TImageObj::PaintImage(TCanvas& canvas, int x, int top, int baseline, const TFontObj& span)
{
    int scrollY = Owner ? Owner->ScrollY : 0;
    top -= scrollY;
    baseline -= scrollY;
    bool shown = Owner && Owner->ViewImages;
    TGraphic picture = shown ? Graphic : TGraphic{&PendingPicture(), nullptr};
    bool placeholder = ShowsPlaceholder();
    int inset = placeholder ? PlaceholderInset : 0;

    TSavedText saved(canvas);
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    // The placeholder's own font, whatever text was painted before it.
    canvas.Font().Assign(PlaceholderFont());
    canvas.Font().SetColor(clBlack);

    int frameTop = top;
    if (ImageAlign == TImageAlign::Bottom)
        frameTop = baseline - ObjHeight;
    else if (ImageAlign == TImageAlign::Middle)
        frameTop = baseline + span.Descent() - span.FontHeight() / 2 - ObjHeight / 2;
    int border = HasBorder ? 1 : 0;
    if (!placeholder || (ImageWidth >= PlaceholderSize && ImageHeight >= PlaceholderSize))
        DrawPicture(canvas, picture, x + inset + border, frameTop + inset + border);
    else {
        DrawX = x + inset + border;
        DrawY = frameTop + inset + border + scrollY;
    }
    canvas.SetTextAlign(TA_LEFT | TA_TOP);

    if (!HasBorder) {
        if (placeholder) {
            canvas.Font().SetColor(span.Font().Color());
            int ft = ImageAlign == TImageAlign::Bottom ? baseline - ImageHeight : frameTop;
            if (!Alt.empty())
                WrapTextInRect(canvas, x + PlaceholderSize, ft + inset, x + ImageWidth - 2, ft + ImageHeight - 1, Alt);
            Draw3DFrame(canvas, Owner ? Owner->BackgroundColor : clWhite, x, ft, x + ImageWidth - 1,
                        ft + ImageHeight - 1, false);
        }
        return;
    }
    TColor linkColor = span.Font().Color();
    canvas.Pen().Color = linkColor;
    canvas.Font().SetColor(linkColor);
    if (placeholder && !Alt.empty())
        WrapTextInRect(canvas, x + PlaceholderSize, frameTop + inset, x + ImageWidth - 2, frameTop + ImageHeight - 1,
                       Alt);
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    canvas.Rectangle(x, frameTop, x + ObjWidth, frameTop + ObjHeight);
}

// What shows through a transparent animated picture: the colour of the
// flow it stands in when that has one, else the page's background picture
// or colour.
TGifBackdrop TImageObj::Backdrop() const
{
    TGifBackdrop backdrop;
    if (!Owner) return backdrop;
    backdrop.ScrollY = Owner->ScrollY;
    if (Cell && Cell != Owner && Cell->HasBgColor) {
        backdrop.Color = Cell->BgColor;
    } else {
        backdrop.Tile = Owner->BackgroundBitmap;   // none when the page has no picture
        backdrop.Color = Owner->BackgroundColor;   // also under a tile with alpha
    }
    return backdrop;
}

// The picture goes to (x, y) in canvas coordinates; a drawing error only
// loses the picture, the rest of the page still paints.
void TImageObj::DrawPicture(TCanvas& canvas, const TGraphic& picture, int x, int y)
{
    DrawX = x;
    DrawY = y + (Owner ? Owner->ScrollY : 0);
    if (picture.Gif) {
        // The document steps only the animated pictures drawn in its paint.
        picture.Gif->Painted = true;
        picture.Gif->SetVisible(true);
        try {
            picture.Gif->Draw(canvas, Backdrop(), ImageHeight, ImageWidth, y, x);
        } catch (const std::exception&) {
        }
        return;
    }
    if (!picture.Bitmap) return;
    TBitmap& bitmap = *picture.Bitmap;
    bool broken = &bitmap == &BrokenPicture();
    bool shared = broken || &bitmap == &PendingPicture();
    TBitmap* mask = picture == Graphic ? MaskBitmap : nullptr;
    try {
        if ((MaskKind != TMaskKind::None || broken) && mask) {
            if (broken)
                DrawMasked(canvas, bitmap, *mask, x, y, bitmap.Width(), bitmap.Height());
            else
                DrawMasked(canvas, bitmap, *mask, x, y, ImageWidth, ImageHeight);
        } else if (shared) {
            BitBlt(canvas, x, y, bitmap.Width(), bitmap.Height(), bitmap.Canvas(), 0, 0, SRCCOPY);
        } else if (bitmap.HasAlpha()) {
            // Blended over whatever was painted below: page, tiles or cell.
            AlphaStretchBlt(canvas, x, y, ImageWidth, ImageHeight, bitmap, 0, 0, bitmap.Width(), bitmap.Height());
        } else {
            int mode = canvas.SetStretchBltMode(COLORONCOLOR);
            StretchBlt(canvas, x, y, ImageWidth, ImageHeight, bitmap.Canvas(), 0, 0, bitmap.Width(), bitmap.Height(),
                       SRCCOPY);
            canvas.SetStretchBltMode(mode);
        }
    } catch (const std::exception&) {
    }
}

TImageObj* TImageObjList::ImageAt(int index) const
{
    for (const TImageObj& image : *this)
        if (image.TextPos == index) return const_cast<TImageObj*>(&image);
    return nullptr;
}

int TImageObjList::DistanceToImage(int index) const
{
    for (const TImageObj& image : *this)
        if (image.TextPos >= index) return image.TextPos - index;
    return NoObjectDistance;
}

// Expects y in document coordinates, as DrawY is. The border is taken off the size because DrawX
// and DrawY already lie inside it. On a miss the two output values are left untouched.
TImageObj* TImageObjList::ImageHitTest(int x, int y, int& xInImage, int& yInImage) const
{
    for (const TImageObj& image : *this) {
        int border = image.HasBorder ? 2 : 0;
        int ix = x - image.DrawX;
        int iy = y - image.DrawY;
        if (ix >= 0 && iy >= 0 && ix < image.ObjWidth - border && iy < image.ObjHeight - border) {
            xInImage = ix;
            yInImage = iy;
            return const_cast<TImageObj*>(&image);
        }
    }
    return nullptr;
}

// Without an image at the index both the result and align are -1, so a caller can tell that from
// an image of width 0.
int TImageObjList::WidthAt(int index, int& align) const
{
    const TImageObj* image = ImageAt(index);
    align = image ? CodeValue(image->ImageAlign) : -1;
    return image ? image->ObjWidth : -1;
}

int TImageObjList::HeightAt(int index, int& align) const
{
    const TImageObj* image = ImageAt(index);
    align = image ? CodeValue(image->ImageAlign) : -1;
    return image ? image->ObjHeight : -1;
}
