// The picture side of the images folder: picture formats told by content,
// the unit's state (display depth, shared palette, placeholder pictures, the
// process-wide picture cache), loading BMP and JPEG pictures from files and
// streams, transparency masks, drawing through a mask, display pictures with
// the shared palette, and fetching a picture by name.
#pragma once

#include "images/PictureBudget.h"
#include "images/VeskGif.h"

#include "platform/Bitmap.h"
#include "platform/Blit.h"
#include "platform/Classes.h"
#include "platform/Colors.h"
#include "platform/Palette.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TCanvas;

// Formats told by content.
enum class TImageKind : std::uint8_t { Unknown = 0, Bmp = 1, Gif87 = 2, Gif89 = 3, Png = 4, Jpeg = 5 };

// Where a picture's mask came from.
enum class TMaskKind : std::uint8_t {
    None = 0,
    Corner = 1,      // pixels of the lower-left pixel's colour are transparent
    GifColour = 2,   // the GIF's transparent colour
};

// A picture as the cache and the loaders hand it out: a bitmap, or a GIF
// image that animates; none when both are null. It never owns.
struct TGraphic {
    TBitmap* Bitmap = nullptr;
    TGIFImage* Gif = nullptr;
    explicit operator bool() const { return Bitmap || Gif; }
    friend bool operator==(const TGraphic&, const TGraphic&) = default;
};

// One cache entry. It owns its picture (one of Bitmap and Gif) and its mask.
struct TBitmapItem {
    int Age = 0;
    int Users = 0;
    TMaskKind MaskKind = TMaskKind::None;
    std::unique_ptr<TBitmap> Bitmap;
    std::unique_ptr<TGIFImage> Gif;
    std::unique_ptr<TBitmap> MaskBitmap;   // 1 (white) marks a transparent pixel
    TPictureCharge Charge;                 // Bitmap's and MaskBitmap's memory

    TGraphic Graphic() const { return {Bitmap.get(), Gif.get()}; }
};

// The picture cache: entries sorted by key, found without regard to case.
// Entries live while someone uses them, and for MaxAge document loads after.
class TStringBitmapList : public TStringObjectList<TBitmapItem> {
public:
    TStringBitmapList();

    int MaxAge = 4;

    // Adds the entry with its first user.
    int AddObject(std::string key, std::unique_ptr<TBitmapItem> item);
    // One more user of the entry, which is young again.
    TGraphic Acquire(int index);
    // One user fewer of the entry of that name, if there is one.
    void Release(std::string_view name);
    // Frees the unused entries older than n; n is the new MaxAge.
    void SetMaxAge(int n);
    // A document was loaded: every entry ages, unused ones past MaxAge go.
    void AgeAll();
    // Frees every entry without users.
    void PurgeUnused();
};

// A picture's cache key: upper case, without leading and trailing
// characters of code 32 or below.
std::string ImageCacheKey(std::string_view name);

// The unit's state, made once per process when first needed (the
// application must exist: it tells the screen's depth and takes the cursors).
int DisplayBits();                 // 4, 8 or 24
const TPalette* SharedPalette();   // only on 8-bit displays
TBitmap& PendingPicture();         // the 16 x 16 globe
TBitmap& BrokenPicture();          // the 16 x 16 exclamation mark
TBitmap& BrokenPictureMask();      // its rounded corners
TStringBitmapList& ImageCache();
// What an image request answers for a picture that is not there yet.
TMemoryStream& NotReadyStream();
void InitImageUnit();
// Frees the unit's state; the next use makes it again (for the screen
// depth a test simulates).
void FinishImageUnit();

TImageKind DetectImageKind(std::span<const std::uint8_t> firstBytes);
// The kind of a disc file's first 11 bytes; Unknown when it cannot be read.
TImageKind DetectFileKind(std::string_view name);

// BMP, JPEG and PNG pictures; none for anything else and for any error.
std::unique_ptr<TBitmap> LoadPictureFile(std::string_view name, bool convert);
// With maskKind Corner on entry a mask is made; maskKind tells on return
// which mask came (None when none).
std::unique_ptr<TBitmap> LoadPictureWithMask(std::string_view name, TMaskKind& maskKind,
                                             std::unique_ptr<TBitmap>& mask);
std::unique_ptr<TBitmap> LoadPictureStream(TMemoryStream& stream, TMaskKind& maskKind, std::unique_ptr<TBitmap>& mask);

// A mask marking the pixels of the key colour (the lower-left pixel's unless
// a colour is given); none when it cannot be made.
std::unique_ptr<TBitmap> MakeColorMask(const TBitmap& bitmap, bool useColor = false, TColor color = 0);
// Draws the picture stretched to w x h at (x, y), leaving the canvas
// untouched where the mask is 1. The picture itself is not changed.
void DrawMasked(TCanvas& canvas, const TBitmap& bitmap, const TBitmap& mask, int x, int y, int w, int h);
// The picture as the display shows it (mapped onto the shared palette on an
// 8-bit display); takes the given one.
std::unique_ptr<TBitmap> MakeDisplayBitmap(std::unique_ptr<TBitmap> bitmap);
std::unique_ptr<TPalette> CopySharedPalette(const TPalette* palette);
// The fixed palette of 8-bit displays: a colour cube and a grey ramp among
// the screen's system colours.
std::unique_ptr<TPalette> BuildSharedPalette();

// A device-independent copy of a bitmap: the info header with its colour
// table and the pixel rows, bottom-up, padded to 4 bytes.
class TDib {
public:
    TDib(TCanvas& canvas, const TBitmap& bitmap);
    void StretchTo(TCanvas& canvas, int x, int y, int w, int h, TRop rop) const;
    std::unique_ptr<TBitmap> ToDeviceBitmap() const;

    int BitsPerPixel() const;
    std::span<const std::uint8_t> Header() const { return FHeader; }
    int HeaderSize() const { return static_cast<int>(FHeader.size()); }
    std::span<const std::uint8_t> Bits() const { return FBits; }
    int BitsSize() const { return static_cast<int>(FBits.size()); }

private:
    int FWidth = 0;
    int FHeight = 0;
    std::vector<std::uint8_t> FHeader;
    std::vector<std::uint8_t> FBits;
};

// How a document asks its application for a picture the cache lacks: the
// name as the page wrote it, the answer (a stream, NotReadyStream, or none)
// in stream. An empty request means pictures are read from files.
using TImageRequest = std::function<void(const std::string& src, TStream*& stream)>;

// What FetchImage gives besides the picture.
struct TFetchOutcome {
    TBitmap* Mask = nullptr;   // belongs to the cache (or to nobody)
    bool FromCache = false;
    bool Pending = false;   // the application has it, not yet
};

// A picture by name: from the cache, else from the application or the
// file, then cached. maskKind asks for a corner mask on entry (Corner) and
// tells which mask came on return. What is returned belongs to the cache.
TGraphic FetchPicture(std::string_view name, const TImageRequest& request, TMaskKind& maskKind, TFetchOutcome& outcome);
