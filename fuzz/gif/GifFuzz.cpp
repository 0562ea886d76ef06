// Fuzz target of the GIF reader: any bytes go through the structure pass
// and the full load, on a 24-bit display and on a simulated 8-bit one; a
// picture that loads is composed at every frame, stepped on the timer and
// drawn over a colour and over tiles. Nothing may read or write out of
// bounds, leak, or take a surface beyond the bound.
#include "images/Pictures.h"

#include "platform/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Exercise(TGIFImage& image)
{
    if (std::int64_t(image.Width()) * image.Height() > TGIFImage::MaxPixels) __builtin_trap();
    for (int n = 1; n <= image.FrameCount() + 1; ++n)
        image.SetCurrentFrame(n);
    image.SetVisible(true);
    image.SetAnimate(true);
    for (int i = 0; i < 4; ++i) {
        SetSimulatedTime(true, std::uint32_t(1000 + 100 * i));
        image.Tick(nullptr);
    }
    TBitmap page(24, 24), tile(5, 3);
    TGifBackdrop colour{RGB(1, 2, 3), nullptr, 0};
    TGifBackdrop tiled{0, &tile, 7};
    image.Draw(page.Canvas(), colour, 9, 11, 3, -2);
    image.Draw(page.Canvas(), tiled, 20, 5, -4, 6);
    // Stretched far past the page: only the part the page shows is composed.
    image.Draw(page.Canvas(), tiled, 16000, 16000, -7990, -7990);
    if (image.ScratchSurface() && (image.ScratchSurface()->Width() > 24 || image.ScratchSurface()->Height() > 24))
        __builtin_trap();
    std::unique_ptr<TGIFImage> copy = image.CreateCopy();
    if (!copy) return;   // past the picture budget
    if (image.FrameCount() > 0 && copy->Frame(1).Pixels != image.Frame(1).Pixels)
        __builtin_trap();   // copies share the decoded frames
    copy->SetCurrentFrame(copy->FrameCount());
    copy->SetVisible(true);
    copy->Draw(page.Canvas(), tiled, 8, 8, 0, 0);
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The size's low bit picks the display, so both colour paths run (every
    // GIF starts with the same byte).
    int bits = size & 1 ? 8 : 24;
    if (ScreenBits() != bits) {
        FinishImageUnit();
        SetSimulatedScreenBits(bits == 24 ? 0 : bits);
    }
    std::vector<std::uint8_t> bytes(data, data + size);
    TGIFImage headers;
    if (!headers.LoadFromBytes(bytes, true)) return 0;
    if (headers.ImageSurface()) __builtin_trap();   // the structure pass makes no surfaces
    // Big pictures decode like small ones, only slower: composing every
    // frame costs about the frames times the picture's pixels, and past a
    // few tens of millions of those the full load is left to the tests, so
    // that the runs stay fast.
    std::int64_t pixels = std::int64_t(headers.Width()) * headers.Height();
    if (pixels * (headers.FrameCount() + 4) > (std::int64_t(1) << 25)) return 0;
    TMemoryStream stream(bytes);
    bool notAnimated = true;
    std::unique_ptr<TGIFImage> image = GifFromStream(stream, notAnimated);
    if (image) {
        if (TBitmap* bitmap = image->GetBitmap();
            bitmap && image->GetMask() &&
            (image->GetMask()->Width() != bitmap->Width() || image->GetMask()->Height() != bitmap->Height()))
            __builtin_trap();
        Exercise(*image);
    }
    SetSimulatedTime(false);
    return 0;
}
