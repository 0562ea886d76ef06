// vesk gif FILE [-o DIR]: a GIF's logical screen and frames as the viewer
// reads them, and with -o every composed frame as a PNG, so that an
// animation can be looked at step by step.
#include "Commands.h"

#include "images/VeskGif.h"

#include "platform/Classes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Names the GIF disposal codes; 0 and the undefined codes above 3 come out as "none".
const char* DisposalName(int disposal)
{
    switch (disposal) {
    case 1: return "leave";
    case 2: return "background";
    case 3: return "previous";
    default: return "none";
    }
}

void PrintFrames(const TGIFImage& image, bool notAnimated)
{
    std::printf("screen %d x %d, colour bits %d, %d frame%s, %s\n", image.Width(), image.Height(), image.ColorBits(),
                image.FrameCount(), image.FrameCount() == 1 ? "" : "s", notAnimated ? "still" : "animated");
    if (image.LoopCount() == 0)
        std::printf("loop count 0 (plays without end)\n");
    else
        std::printf("loop count %d\n", image.LoopCount());
    // TGIFImage counts its frames from 1, so the last one is FrameCount itself.
    for (int n = 1; n <= image.FrameCount(); ++n) {
        const TFrame& f = image.Frame(n);
        std::printf("frame %d: at %d,%d size %d x %d, delay %d ms, disposal %d (%s), ", n, f.Left, f.Top, f.Width,
                    f.Height, f.Delay, static_cast<int>(f.Disposal), DisposalName(static_cast<int>(f.Disposal)));
        if (f.Transparent)
            std::printf("transparent index %d", f.TransparentIndex);
        else
            std::printf("opaque");
        std::printf("%s%s\n", f.Interlaced ? ", interlaced" : "", f.HasLocalPalette ? ", local colours" : "");
    }
}

// Each frame composed in turn, transparent pixels shown as a grey checker.
bool WriteFrames(TGIFImage& image, const std::filesystem::path& dir)
{
    // With an error code create_directories does not throw, and a folder that already exists is no
    // error.
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "vesk: cannot make the folder %s: %s\n", dir.string().c_str(), error.message().c_str());
        return false;
    }
    for (int n = 1; n <= image.FrameCount(); ++n) {
        // Selecting the frame comes first; surface and mask are then fetched anew for each frame,
        // and the mask may be null.
        image.SetCurrentFrame(n);
        const TBitmap& surface = *image.ImageSurface();
        const TBitmap* mask = image.MaskSurface();
        TBitmap out(surface.Width(), surface.Height());
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x) {
                // A mask pixel other than black means transparent. Without a mask the whole frame
                // is opaque.
                bool clear = mask && mask->Pixel(x, y) != clBlack;
                // Squares of 4 x 4 pixels: (3,0) gives 0 + 0 and is white, (4,0) gives 1 + 0 and
                // is grey, (4,4) gives 1 + 1 and is white again.
                TColor checker = ((x / 4 + y / 4) & 1) ? RGB(204, 204, 204) : RGB(255, 255, 255);
                out.SetPixel(x, y, clear ? checker : surface.Pixel(x, y));
            }
        char name[32];
        // File numbers start at 0, so frame 1 becomes frame-000.png. Three digits are the least,
        // not the most: frame 1001 becomes frame-1000.png, and the buffer has room for any int.
        std::snprintf(name, sizeof name, "frame-%03d.png", n - 1);
        std::filesystem::path file = dir / name;
        try {
            out.SavePng(file.string());
        } catch (const std::exception&) {
            std::fprintf(stderr, "vesk: cannot write %s\n", file.string().c_str());
            // The first failure stops the loop; pictures written before it stay in the folder.
            return false;
        }
        std::printf("wrote %s\n", file.string().c_str());
    }
    return true;
}

}   // namespace

int GifCommand(TCommandArgs args)
{
    std::string fileArg, outDir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A "-o" without a folder after it fails this test and the next one, and so ends in the
        // usage message.
        if (args[i] == "-o" && i + 1 < args.size())
            outDir = args[++i];
        else if (fileArg.empty() && !args[i].starts_with("-"))
            fileArg = args[i];
        else {
            std::fprintf(stderr, "usage: vesk gif FILE [-o DIR]\n");
            return 2;
        }
    }
    if (fileArg.empty()) {
        std::fprintf(stderr, "usage: vesk gif FILE [-o DIR]\n");
        return 2;
    }
    std::ifstream in(fileArg, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vesk: cannot open %s\n", fileArg.c_str());
        return 1;
    }
    // The extra parentheses keep this from being read as the declaration of a function.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StartOffscreenToolkit();
    TMemoryStream stream(std::move(bytes));
    bool notAnimated = true;
    std::unique_ptr<TGIFImage> image = GifFromStream(stream, notAnimated);
    if (!image) {
        std::fprintf(stderr, "vesk: %s is no GIF picture the viewer can show\n", fileArg.c_str());
        return 1;
    }
    PrintFrames(*image, notAnimated);
    // The frame list is already printed by now, so it appears even when writing the pictures
    // fails.
    if (!outDir.empty() && !WriteFrames(*image, outDir)) return 1;
    return 0;
}
