// GIF pictures. The decoder comes later; until then no data decodes, so a
// GIF shows the broken picture and the file loader gets its chance.
#pragma once

#include <memory>
#include <string_view>

class TBitmap;
class TStream;

class TGIFImage {
public:
    virtual ~TGIFImage() = default;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // More than one frame: it stays a GIF image and animates.
    bool IsAnimated() const { return FAnimated; }
    bool AnyTransparent() const { return FAnyTransparent; }
    // The first frame composed, and its mask (1 marks transparent pixels).
    virtual TBitmap* GetBitmap() { return nullptr; }
    virtual TBitmap* GetMask() { return nullptr; }
    // An own copy for an image object, so each occurrence animates on its own.
    virtual std::unique_ptr<TGIFImage> CreateCopy() const { return nullptr; }

    bool Painted = false;    // drawn in the current paint
    bool OwnedCopy = false;  // made by CreateCopy: its image object frees it

protected:
    int FWidth = 0;
    int FHeight = 0;
    bool FAnimated = false;
    bool FAnyTransparent = false;
};

// The picture of the stream from its position, or none.
std::unique_ptr<TGIFImage> GifFromStream(TStream& stream);
// The picture of a disc file, or none.
std::unique_ptr<TGIFImage> GifFromFile(std::string_view name);
