// GIF composition and animation: the frame now showing composed on the
// image and mask surfaces, disposal, stepping on the timer, and drawing the
// composition onto a page.
#include "VeskGif.h"
#include "images/Pictures.h"

#include "platform/Arith.h"
#include "platform/Bitmap.h"
#include "platform/Blit.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/Controls.h"

#include <algorithm>

namespace {

// Rounds down, also below zero, so that tiles left of or above the canvas
// still meet the page's own.
int FloorDiv(int a, int b)
{
    int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The frame's area of a surface, copied into a bitmap of the frame's size.
void SaveArea(const TBitmap& surface, TBitmap& saved, const TFrame& frame)
{
    BitBlt(saved.Canvas(), 0, 0, frame.Width, frame.Height, const_cast<TBitmap&>(surface).Canvas(), frame.Left,
           frame.Top, SRCCOPY);
}

} // namespace

std::unique_ptr<TGIFImage> TGIFImage::CreateCopy() const
{
    auto copy = std::make_unique<TGIFImage>();
    copy->FWidth = FWidth;
    copy->FHeight = FHeight;
    copy->FAnimated = FAnimated;
    copy->FAnyTransparent = FAnyTransparent;
    copy->FColorBits = FColorBits;
    copy->FLoopCount = FLoopCount;
    copy->Speed = Speed;
    copy->FEmpty = FEmpty;
    copy->FGlobalPalette = FGlobalPalette;
    if (!FEmpty && !FHeadersOnly)
        copy->MakeSurfaces();
    copy->FScratchSurface.reset();   // made at its first draw, at the drawn size
    for (const auto& frame : Frames)
        copy->Frames.push_back(TFrame::CreateCopy(*frame, *copy));
    copy->OwnedCopy = true;
    copy->FCurrentFrame = 1;
    copy->FCurrentLoop = 1;
    copy->FSkipFirstTick = false;
    copy->RenderFrame();
    return copy;
}

void TGIFImage::RenderFrame()
{
    if (FHeadersOnly || FEmpty || Frames.empty() || !FImageSurface)
        return;
    const TFrame& frame = *Frames[std::size_t(FCurrentFrame - 1)];
    FNeedBackground = LeavesFrame(Frames[0]->Disposal) && FCurrentFrame == 1;
    if (frame.Width == 0 || frame.Height == 0 || !frame.Bitmap)
        return;
    TCanvas& image = FImageSurface->Canvas();
    if (frame.Disposal == TDisposal::RestorePrevious && frame.SavedBitmap) {
        if (FMaskSurface && frame.SavedMask)
            SaveArea(*FMaskSurface, *frame.SavedMask, frame);
        SaveArea(*FImageSurface, *frame.SavedBitmap, frame);
    }
    TCanvas& bitmap = frame.Bitmap->Canvas();
    if (frame.Transparent && frame.Mask) {
        TCanvas& mask = frame.Mask->Canvas();
        if (FMaskSurface)
            BitBlt(FMaskSurface->Canvas(), frame.Left, frame.Top, frame.Width, frame.Height, mask, 0, 0, SRCAND);
        // White (transparent) keeps the composition, black clears what the
        // frame covers; its own pixels are then xor-ed in over the black.
        BitBlt(image, frame.Left, frame.Top, frame.Width, frame.Height, mask, 0, 0, SRCAND);
        BitBlt(image, frame.Left, frame.Top, frame.Width, frame.Height, bitmap, 0, 0, SRCINVERT);
    } else {
        if (FMaskSurface)
            PatBlt(FMaskSurface->Canvas(), frame.Left, frame.Top, frame.Width, frame.Height, BLACKNESS);
        BitBlt(image, frame.Left, frame.Top, frame.Width, frame.Height, bitmap, 0, 0, SRCCOPY);
    }
}

void TGIFImage::DisposeFrame(int n)
{
    if (FHeadersOnly || FEmpty || n < 1 || n > FrameCount() || !FImageSurface)
        return;
    const TFrame& frame = *Frames[std::size_t(n - 1)];
    if (frame.Width == 0 || frame.Height == 0)
        return;
    if (frame.Disposal == TDisposal::RestoreBackground) {
        // The page shows through a transparent picture there; an opaque one turns black.
        if (FMaskSurface)
            PatBlt(FMaskSurface->Canvas(), frame.Left, frame.Top, frame.Width, frame.Height, WHITENESS);
        PatBlt(FImageSurface->Canvas(), frame.Left, frame.Top, frame.Width, frame.Height, BLACKNESS);
    } else if (frame.Disposal == TDisposal::RestorePrevious && frame.SavedBitmap) {
        if (FMaskSurface && frame.SavedMask)
            BitBlt(FMaskSurface->Canvas(), frame.Left, frame.Top, frame.Width, frame.Height,
                   frame.SavedMask->Canvas(), 0, 0, SRCCOPY);
        BitBlt(FImageSurface->Canvas(), frame.Left, frame.Top, frame.Width, frame.Height,
               frame.SavedBitmap->Canvas(), 0, 0, SRCCOPY);
    }
}

// The current frame's delay scaled by the speed; at least 1 ms, so a delay
// of 0 lasts one timer period.
int TGIFImage::FrameInterval() const
{
    if (Frames.empty())
        return 1;
    int delay = Frames[std::size_t(FCurrentFrame - 1)]->Delay;
    return std::max(MulDiv(delay, 100, Speed > 0 ? Speed : 100), 1);
}

void TGIFImage::SetAnimate(bool on)
{
    if (FAnimate == on)
        return;
    FAnimate = on;
    FCurrentLoop = 1;
    if (on && FrameCount() > 1) {
        FInterval = std::max(Frames[std::size_t(FCurrentFrame - 1)]->Delay * 100 / (Speed > 0 ? Speed : 100), 1);
        LastTick = timeGetTime();
    }
}

void TGIFImage::SetCurrentFrame(int n)
{
    if (n == FCurrentFrame)
        return;
    DisposeFrame(FCurrentFrame);
    if (n > FrameCount())
        FCurrentFrame = 1;
    else if (n <= 0)
        FCurrentFrame = std::max(FrameCount(), 1);
    else
        FCurrentFrame = n;
    RenderFrame();
}

void TGIFImage::Tick(TControl* window)
{
    if (!FAnimate || FEmpty || FHeadersOnly || Frames.empty())
        return;
    std::uint32_t now = timeGetTime();
    if (std::int64_t(now - LastTick) < FInterval)
        return;
    LastTick = now;
    if (FLoopCount > 0 && FCurrentFrame == FrameCount()) {
        if (FCurrentLoop >= FLoopCount) {
            SetAnimate(false);   // the last frame stays
            return;
        }
        ++FCurrentLoop;
    }
    if (FSkipFirstTick) {
        FSkipFirstTick = false;
    } else {
        DisposeFrame(FCurrentFrame);
        FCurrentFrame = FCurrentFrame >= FrameCount() ? 1 : FCurrentFrame + 1;
        RenderFrame();
        if (window)
            window->InvalidateRect({LastX, LastY, LastX + LastWidth, LastY + LastHeight});
    }
    FInterval = FrameInterval();
}

// The page under the picture, onto the scratch surface: the colour, or the
// page's tiles placed so that they meet the page's own tiling.
void TGIFImage::FillBackground(const TGifBackdrop& backdrop, int width, int height)
{
    if (!FScratchSurface)
        FScratchSurface = std::make_unique<TBitmap>();
    if (FScratchSurface->Width() < width || FScratchSurface->Height() < height)
        FScratchSurface->SetSize(std::max(FScratchSurface->Width(), width), std::max(FScratchSurface->Height(), height));
    TCanvas& scratch = FScratchSurface->Canvas();
    const TPalette* previous = SelectPalette(scratch, SharedPalette(), false);
    RealizePalette(scratch);
    const TBitmap* tile = backdrop.Tile && !backdrop.Tile->Empty() ? backdrop.Tile : nullptr;
    if (!tile) {
        scratch.FillRectColor({0, 0, width, height}, PaletteRelative | (ColorToRGB(backdrop.Color) & 0xFFFFFF));
    } else {
        int bw = tile->Width(), bh = tile->Height();
        TDib dib(scratch, *tile);
        int top = FloorDiv(backdrop.ScrollY + LastY, bh) * bh - backdrop.ScrollY - LastY;
        int left = FloorDiv(LastX, bw) * bw - LastX;
        for (int y = top; y < height; y += bh)
            for (int x = left; x < width; x += bw)
                dib.StretchTo(scratch, x, y, bw, bh, SRCCOPY);
    }
    SelectPalette(scratch, previous, false);
}

void TGIFImage::Draw(TCanvas& canvas, const TGifBackdrop& backdrop, int height, int width, int y, int x)
{
    LastY = y;
    LastX = x;
    LastWidth = width;
    LastHeight = height;
    if (!FVisible || FEmpty || FHeadersOnly || Frames.empty() || !FImageSurface || width <= 0 || height <= 0)
        return;
    int oldMode = canvas.SetStretchBltMode(COLORONCOLOR);
    TCanvas& image = FImageSurface->Canvas();
    const TFrame& first = *Frames[0];
    if (!first.Transparent || !FMaskSurface) {
        StretchBlt(canvas, x, y, width, height, image, 0, 0, FWidth, FHeight, SRCCOPY);
        canvas.SetStretchBltMode(oldMode);
        return;
    }
    TCanvas& mask = FMaskSurface->Canvas();
    // The composition over the page: xor the image in, clear what the mask
    // keeps opaque, or the image in again. The mask's white must stay white
    // and its black black, whatever colours the target draws text in.
    auto overlay = [&](TCanvas& target, int tx, int ty) {
        TColor oldBk = target.SetBkColor(clWhite);
        TColor oldText = target.SetTextColor(clBlack);
        int mode = target.SetStretchBltMode(COLORONCOLOR);
        StretchBlt(target, tx, ty, width, height, image, 0, 0, FWidth, FHeight, SRCINVERT);
        StretchBlt(target, tx, ty, width, height, mask, 0, 0, FWidth, FHeight, SRCAND);
        StretchBlt(target, tx, ty, width, height, image, 0, 0, FWidth, FHeight, SRCPAINT);
        target.SetStretchBltMode(mode);
        target.SetTextColor(oldText);
        target.SetBkColor(oldBk);
    };
    if (LeavesFrame(Frames[std::size_t(FCurrentFrame - 1)]->Disposal)) {
        // Composed off the page and put on it in one copy. The page under
        // the picture is laid down at every draw: what an earlier frame
        // left in the scratch may since have been disposed of.
        FillBackground(backdrop, width, height);
        FNeedBackground = false;
        overlay(FScratchSurface->Canvas(), 0, 0);
        BitBlt(canvas, x, y, width, height, FScratchSurface->Canvas(), 0, 0, SRCCOPY);
    } else {
        overlay(canvas, x, y);
    }
    canvas.SetStretchBltMode(oldMode);
}
