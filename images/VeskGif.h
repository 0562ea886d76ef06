// GIF pictures: reading GIF87a and GIF89a data into frames (a bitmap each,
// and a mask for transparent ones), composing the frame now showing on
// off-screen surfaces, stepping through the frames on a timer with their
// delays, disposal methods and the picture's loop count, and drawing the
// composition stretched onto a page.
#pragma once

#include "platform/Bitmap.h"
#include "platform/Colors.h"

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
    TColor Color = 0;                   // used when there is no tile
    const TBitmap* Tile = nullptr;      // the page's background picture, or none
    int ScrollY = 0;                    // document Y at the top of the canvas
};

// What becomes of a frame's area before the next frame is drawn: the GIF's
// disposal method, numbered as the file numbers it.
enum class TDisposal : std::uint8_t {
    Unspecified = 0,         // left as it is, like Leave
    Leave = 1,
    RestoreBackground = 2,   // also every method above 3
    RestorePrevious = 3,
};

// Whether the frame stays on the image when the next one is drawn.
constexpr bool LeavesFrame(TDisposal disposal)
{
    return disposal == TDisposal::Unspecified || disposal == TDisposal::Leave;
}

// One frame: its place on the logical screen, its timing and disposal, and
// its pixels as a bitmap (black where transparent) with a mask (white where
// transparent) for transparent frames.
class TFrame {
public:
    explicit TFrame(TGIFImage& owner) : Image(&owner) {}
    // A copy for another image: descriptor, control fields and bitmaps, not
    // the colour table.
    static std::unique_ptr<TFrame> CreateCopy(const TFrame& source, TGIFImage& owner);

    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int LocalBits = 0;            // bits of the local colour table, 0 when none
    int Delay = 0;                // milliseconds
    TDisposal Disposal = TDisposal::Unspecified;
    bool HasLocalPalette = false;
    bool Interlaced = false;
    bool Transparent = false;
    std::uint8_t TransparentIndex = 0;
    std::unique_ptr<TBitmap> Bitmap;
    std::unique_ptr<TBitmap> Mask;          // transparent frames only
    std::unique_ptr<TBitmap> SavedBitmap;   // RestorePrevious only: what the frame covered
    std::unique_ptr<TBitmap> SavedMask;
    TGIFImage* Image;

    // The frame's colour table: its own, or the image's global one (RGB triples).
    std::span<const std::uint8_t> Palette() const;

private:
    friend class TGIFImage;
    friend struct TGifReader;
    std::vector<std::uint8_t> LocalPalette;
};

// A whole GIF picture. Loaded once in full (or only its block structure),
// it keeps the composition of its current frame and animates when asked.
class TGIFImage {
public:
    static constexpr int MaxFrames = 256;
    // The most pixels a picture's surfaces may have, as for every picture;
    // the frames' bitmaps together get the same allowance, and the frames
    // beyond it are left out, as a 257th frame is.
    static constexpr std::int64_t MaxPixels = std::int64_t(1) << 26;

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
    void MakeSurfaces();
    void FillBackground(const TGifBackdrop& backdrop, int width, int height);
    int FrameInterval() const;

    std::vector<std::unique_ptr<TFrame>> Frames;
    std::array<std::uint8_t, 768> FGlobalPalette{};
    std::unique_ptr<TBitmap> FImageSurface;
    std::unique_ptr<TBitmap> FMaskSurface;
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
