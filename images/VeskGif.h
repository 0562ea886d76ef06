// GIF pictures: reading GIF87a and GIF89a data into frames (colour indexes
// with their colours, shared by every copy of a picture), composing the
// frame now showing on
// off-screen surfaces, stepping through the frames on a timer with their
// delays, disposal methods and the picture's loop count, and drawing the
// composition stretched onto a page.
#pragma once

#include "images/PictureBudget.h"

#include "platform/Bitmap.h"
#include "platform/Colors.h"
#include "platform/Geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class TBitmap;
class TCanvas;
class TControl;
class TGIFImage;
class TStream;

// What lies under a transparent picture on the page, handed in by the
// document that draws it: a colour, or the page's tiled background picture
// anchored to the document (tiles start at document Y 0 and canvas X 0).
struct TGifBackdrop {
    TColor Color = 0;                // used when there is no tile, and under a tile with alpha
    const TBitmap* Tile = nullptr;   // the page's background picture, or none
    int ScrollY = 0;                 // document Y at the top of the canvas
};

// What becomes of a frame's area before the next frame is drawn: the GIF's
// disposal method, numbered as the file numbers it.
enum class TDisposal : std::uint8_t {
    Unspecified = 0,   // left as it is, like Leave
    Leave = 1,
    RestoreBackground = 2,   // also every method above 3
    RestorePrevious = 3,
};

// Whether the frame stays on the image when the next one is drawn.
constexpr bool LeavesFrame(TDisposal disposal)
{
    return disposal == TDisposal::Unspecified || disposal == TDisposal::Leave;
}

// A frame's decoded pixels: one colour index each, in the order of the code
// stream (interlaced rows in their passes), and the colours the indexes
// stand for as the display shows them. Pixels past the end of Indexes (the
// codes ended early) are index 0. Made once at load and shared, unchanged,
// by every copy of the picture.
struct TFramePixels {
    std::vector<std::uint8_t> Indexes;
    std::array<std::uint32_t, 256> Colors{};
    TPictureCharge Charge;
};

// One frame: its place on the logical screen, its timing and disposal, and
// its pixels, composed onto the picture's surfaces when it is shown.
class TFrame {
public:
    explicit TFrame(TGIFImage& owner) : Image(&owner) {}
    // A copy for another image: descriptor, control fields and the shared
    // pixels, not the colour table.
    static std::unique_ptr<TFrame> CreateCopy(const TFrame& source, TGIFImage& owner);

    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int LocalBits = 0;   // bits of the local colour table, 0 when none
    int Delay = 0;       // milliseconds
    TDisposal Disposal = TDisposal::Unspecified;
    bool HasLocalPalette = false;
    bool Interlaced = false;
    bool Transparent = false;
    std::uint8_t TransparentIndex = 0;
    std::shared_ptr<const TFramePixels> Pixels;   // none before a full load
    TGIFImage* Image;

    // The frame's colour table: its own, or the image's global one (RGB triples).
    std::span<const std::uint8_t> Palette() const;
    // The frame as a bitmap, black where transparent; none before a full load.
    std::unique_ptr<TBitmap> MakeBitmap() const;
    // A transparent frame's mask, white where transparent; none for others.
    std::unique_ptr<TBitmap> MakeMask() const;

private:
    friend class TGIFImage;
    friend struct TGifReader;
    std::vector<std::uint8_t> LocalPalette;
};

// A whole GIF picture. Loaded once in full (or only its block structure),
// it keeps the composition of its current frame and animates when asked.
class TGIFImage {
public:
    // Frames past this many end the picture, a bound on the descriptors a
    // file of small frames can make; real animations have some hundreds.
    static constexpr int MaxFrames = 4096;
    // The most pixels a picture's surfaces may have, as for every picture.
    static constexpr std::int64_t MaxPixels = std::int64_t(1) << 26;
    // The frames' pixels of one picture together, at a byte a pixel; the
    // frames beyond it, or beyond the process's picture budget, are left out.
    static constexpr std::int64_t MaxFramePixels = std::int64_t(1) << 28;

    TGIFImage();
    virtual ~TGIFImage();
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;

    // Loads in full, or the block structure only (no pixels, bitmaps or
    // surfaces); false, and the image cleared, when the data is no GIF or
    // cannot be loaded.
    bool LoadFromStream(TStream& stream);
    bool LoadFromFile(std::string_view name);
    bool LoadHeadersFromStream(TStream& stream);
    bool LoadHeadersFromFile(std::string_view name);
    bool LoadFromBytes(std::span<const std::uint8_t> bytes, bool headersOnly);
    void Clear();
    void ClearAll();

    // The logical screen, widened to cover every frame.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // More than one frame: it stays a GIF image and animates.
    bool IsAnimated() const { return FAnimated; }
    bool AnyTransparent() const { return FAnyTransparent; }
    bool Empty() const { return FEmpty; }
    bool HeadersOnly() const { return FHeadersOnly; }
    int FrameCount() const { return static_cast<int>(Frames.size()); }
    // Frames are numbered from 1.
    const TFrame& Frame(int n) const { return *Frames.at(static_cast<std::size_t>(n - 1)); }
    int ColorBits() const { return FColorBits; }
    std::span<const std::uint8_t> GlobalPalette() const { return FGlobalPalette; }
    int LoopCount() const { return FLoopCount; }
    int CurrentLoop() const { return FCurrentLoop; }
    int CurrentFrame() const { return FCurrentFrame; }
    bool Animate() const { return FAnimate; }
    int Interval() const { return FInterval; }
    bool Visible() const { return FVisible; }
    bool SkipFirstTick() const { return FSkipFirstTick; }
    bool NeedBackground() const { return FNeedBackground; }
    // The composition of the current frame (black where transparent) and,
    // with transparent frames, its mask (white where transparent).
    const TBitmap* ImageSurface() const { return FImageSurface.get(); }
    const TBitmap* MaskSurface() const { return FMaskSurface.get(); }
    const TBitmap* ScratchSurface() const { return FScratchSurface.get(); }

    // Frame 1's bitmap and mask (1 marks transparent pixels), copied on the
    // first call; none before a full load, or when frame 1 has no pixels.
    virtual TBitmap* GetBitmap();
    virtual TBitmap* GetMask();
    // An own copy for an image object, so each occurrence animates on its own.
    virtual std::unique_ptr<TGIFImage> CreateCopy() const;

    // Composes the current frame onto the surfaces; undoes frame n's
    // drawing as its disposal method asks.
    void RenderFrame();
    void DisposeFrame(int n);
    void SetAnimate(bool on);
    void SetCurrentFrame(int n);
    // One timer event: steps a frame when its time is up and invalidates the
    // picture's last rectangle of the window (when one is given).
    void Tick(TControl* window);
    void SetVisible(bool visible) { FVisible = visible; }
    // Draws the composition stretched to width x height at (x, y) of the
    // canvas, over the backdrop where transparent.
    void Draw(TCanvas& canvas, const TGifBackdrop& backdrop, int height, int width, int y, int x);

    int Speed = 100;          // per cent; delays are scaled by 100 / Speed
    bool Painted = false;     // drawn in the current paint
    bool OwnedCopy = false;   // made by CreateCopy: its image object frees it
    // Where the last Draw went, in the drawing surface's coordinates.
    int LastX = 0;
    int LastY = 0;
    int LastWidth = 0;
    int LastHeight = 0;

private:
    friend struct TGifReader;
    bool Decode(std::span<const std::uint8_t> data);
    // False when the process's picture budget has no room for them.
    bool MakeSurfaces();
    void ComposeFrame(const TFrame& frame);
    void FillBackground(const TGifBackdrop& backdrop, const TRect& area);
    int FrameInterval() const;

    std::vector<std::unique_ptr<TFrame>> Frames;
    std::array<std::uint8_t, 768> FGlobalPalette{};
    TPictureCharge FSurfaceCharge;   // the surfaces, and the saved ones
    std::unique_ptr<TBitmap> FImageSurface;
    std::unique_ptr<TBitmap> FMaskSurface;
    // With frames that restore what they covered: the surfaces as they were
    // before the current frame was composed (only its area is kept). Only
    // the frame showing is ever restored, so one pair serves every frame.
    std::unique_ptr<TBitmap> FSavedImage;
    std::unique_ptr<TBitmap> FSavedMask;
    std::unique_ptr<TBitmap> FScratchSurface;
    std::unique_ptr<TBitmap> FirstBitmap;
    std::unique_ptr<TBitmap> FirstMask;
    int FWidth = 0;
    int FHeight = 0;
    int FColorBits = 0;
    int FLoopCount = 1;
    int FCurrentLoop = 1;
    int FCurrentFrame = 1;
    int FInterval = 0;
    std::uint32_t LastTick = 0;
    bool FAnimated = false;
    bool FAnyTransparent = false;
    bool FEmpty = true;
    bool FHeadersOnly = false;
    bool FVisible = true;
    bool FAnimate = false;
    bool FSkipFirstTick = true;
    bool FNeedBackground = false;
};

// The picture of the stream from its position, or none. notAnimated tells
// what the structure pass found: one frame or none (the full load may still
// find fewer frames than that pass counted). The image neither animates nor
// draws until its user starts it.
std::unique_ptr<TGIFImage> GifFromStream(TStream& stream, bool& notAnimated);
// The picture of a disc file, or none.
std::unique_ptr<TGIFImage> GifFromFile(std::string_view name, bool& notAnimated);
