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
#include <climits>

namespace {

// The frame's area of one surface copied to the same place of another.
void CopyArea(const TBitmap& from, TBitmap& to, const TFrame& frame)
{
    BitBlt(to.Canvas(), frame.Left, frame.Top, frame.Width, frame.Height, const_cast<TBitmap&>(from).Canvas(),
           frame.Left, frame.Top, SRCCOPY);
}

}   // namespace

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
    // The frames' pixels are shared; the copy has surfaces of its own, or
    // none when the picture budget has no room for them.
    for (const auto& frame : Frames)
        copy->Frames.push_back(TFrame::CreateCopy(*frame, *copy));
    if (!FEmpty && !FHeadersOnly && !copy->MakeSurfaces()) return nullptr;
    copy->OwnedCopy = true;
    copy->FCurrentFrame = 1;
    copy->FCurrentLoop = 1;
    copy->FSkipFirstTick = false;
    copy->RenderFrame();
    return copy;
}

void TGIFImage::RenderFrame()
{
    if (FHeadersOnly || FEmpty || Frames.empty() || !FImageSurface) return;
    const TFrame& frame = *Frames[std::size_t(FCurrentFrame - 1)];
    FNeedBackground = LeavesFrame(Frames[0]->Disposal) && FCurrentFrame == 1;
    if (frame.Width == 0 || frame.Height == 0 || !frame.Pixels) return;
    if (frame.Disposal == TDisposal::RestorePrevious && FSavedImage) {
        if (FMaskSurface && FSavedMask) CopyArea(*FMaskSurface, *FSavedMask, frame);
        CopyArea(*FImageSurface, *FSavedImage, frame);
    }
    ComposeFrame(frame);
}

void TGIFImage::DisposeFrame(int n)
{
    if (FHeadersOnly || FEmpty || n < 1 || n > FrameCount() || !FImageSurface) return;
    const TFrame& frame = *Frames[std::size_t(n - 1)];
    if (frame.Width == 0 || frame.Height == 0) return;
    if (frame.Disposal == TDisposal::RestoreBackground) {
        // The page shows through a transparent picture there; an opaque one turns black.
        if (FMaskSurface) PatBlt(FMaskSurface->Canvas(), frame.Left, frame.Top, frame.Width, frame.Height, WHITENESS);
        PatBlt(FImageSurface->Canvas(), frame.Left, frame.Top, frame.Width, frame.Height, BLACKNESS);
    } else if (frame.Disposal == TDisposal::RestorePrevious && FSavedImage) {
        if (FMaskSurface && FSavedMask) CopyArea(*FSavedMask, *FMaskSurface, frame);
        CopyArea(*FSavedImage, *FImageSurface, frame);
    }
}

// The current frame's delay scaled by the speed; at least 1 ms, so a delay
// of 0 lasts one timer period.
int TGIFImage::FrameInterval() const
{
    if (Frames.empty()) return 1;
    int delay = Frames[std::size_t(FCurrentFrame - 1)]->Delay;
    return std::max(MulDiv(delay, 100, Speed > 0 ? Speed : 100), 1);
}

void TGIFImage::SetAnimate(bool on)
{
    if (FAnimate == on) return;
    FAnimate = on;
    FCurrentLoop = 1;
    if (on && FrameCount() > 1) {
        FInterval = std::max(Frames[std::size_t(FCurrentFrame - 1)]->Delay * 100 / (Speed > 0 ? Speed : 100), 1);
        LastTick = timeGetTime();
    }
}

void TGIFImage::SetCurrentFrame(int n)
{
    if (n == FCurrentFrame) return;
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
    if (!FAnimate || FEmpty || FHeadersOnly || Frames.empty()) return;
    std::uint32_t now = timeGetTime();
    if (std::int64_t(now - LastTick) < FInterval) return;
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
        if (window) window->InvalidateRect({LastX, LastY, LastX + LastWidth, LastY + LastHeight});
    }
    FInterval = FrameInterval();
}

// The page under the visible part of the picture, onto the scratch surface
// (whose (0, 0) is the canvas's `area` top left): the colour, or the page's
// tiles placed so that they meet the page's own tiling. The tiles are
// copied pixel by pixel, so a tiny tile costs no more than a big one.
void TGIFImage::FillBackground(const TGifBackdrop& backdrop, const TRect& area)
{
    int width = area.Width(), height = area.Height();
    if (!FScratchSurface) FScratchSurface = std::make_unique<TBitmap>();
    if (FScratchSurface->Width() < width || FScratchSurface->Height() < height)
        FScratchSurface->SetSize(std::max(FScratchSurface->Width(), width),
                                 std::max(FScratchSurface->Height(), height));
    const TBitmap* tile = backdrop.Tile && !backdrop.Tile->Empty() ? backdrop.Tile : nullptr;
    if (!tile) {
        TCanvas& scratch = FScratchSurface->Canvas();
        const TPalette* previous = SelectPalette(scratch, SharedPalette(), false);
        RealizePalette(scratch);
        scratch.FillRectColor({0, 0, width, height}, PaletteRelative | (ColorToRGB(backdrop.Color) & 0xFFFFFF));
        SelectPalette(scratch, previous, false);
        return;
    }
    int bw = tile->Width(), bh = tile->Height();
    // A tile with alpha lies over the page colour, as the page paints it.
    std::uint32_t under = 0;
    if (tile->HasAlpha()) {
        TColor c = ColorToRGB(backdrop.Color);
        under = std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    }
    auto over = [&](std::uint32_t p) {
        std::uint32_t a = p >> 24, out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
            out |= ((p >> shift & 0xFF) * a + (under >> shift & 0xFF) * (255 - a) + 127) / 255 << shift;
        return out;
    };
    bool alpha = tile->HasAlpha();
    // The tile's pixel under canvas (x, y): the page's tiling starts at
    // document Y 0 and canvas X 0.
    for (int y = 0; y < height; ++y) {
        int ty = int((std::int64_t(backdrop.ScrollY) + area.Top + y) % bh);
        if (ty < 0) ty += bh;
        const std::uint32_t* from = tile->ScanLine(ty);
        std::uint32_t* to = FScratchSurface->ScanLine(y);
        int tx = int(std::int64_t(area.Left) % bw);
        if (tx < 0) tx += bw;
        for (int x = 0; x < width; ++x) {
            to[x] = alpha ? over(from[tx]) : from[tx] | 0xFF000000u;
            if (++tx == bw) tx = 0;
        }
    }
}

void TGIFImage::Draw(TCanvas& canvas, const TGifBackdrop& backdrop, int height, int width, int y, int x)
{
    LastY = y;
    LastX = x;
    LastWidth = width;
    LastHeight = height;
    if (!FVisible || FEmpty || FHeadersOnly || Frames.empty() || !FImageSurface || width <= 0 || height <= 0) return;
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
        // Composed off the page and put on it in one copy. Only the part
        // the canvas shows is composed: the scratch holds that part alone,
        // so its size and the work are those of the visible area, however
        // far the picture is stretched. The page under it is laid down at
        // every draw: what an earlier frame left in the scratch may since
        // have been disposed of.
        TRect area = IntersectRect(Rect(x, y, int(std::min<std::int64_t>(std::int64_t(x) + width, INT_MAX)),
                                        int(std::min<std::int64_t>(std::int64_t(y) + height, INT_MAX))),
                                   canvas.ClipRect());
        if (!area.IsEmpty()) {
            FillBackground(backdrop, area);
            FNeedBackground = false;
            overlay(FScratchSurface->Canvas(), x - area.Left, y - area.Top);
            BitBlt(canvas, area.Left, area.Top, area.Width(), area.Height(), FScratchSurface->Canvas(), 0, 0, SRCCOPY);
        }
    } else {
        overlay(canvas, x, y);
    }
    canvas.SetStretchBltMode(oldMode);
}
