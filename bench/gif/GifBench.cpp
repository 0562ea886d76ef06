// GIF decoding side by side in one run: ours (both passes, the frames'
// bitmaps and masks, frame 1 composed) beside giflib (DGifSlurp: every
// frame to colour indexes) and Qt's GIF reader (every frame to a composed
// image), on a 1024 x 768 line drawing, an 800 x 600 interlaced photo-like
// picture and a 200 x 200 animation of 50 transparent frames, in megapixels
// of frames per second (best of the runs). Then one animated picture near
// the top of a long page in the viewer control: the pixels repainted per
// animation step, against the whole surface.
//
// Targets: at least as fast as giflib on each picture; one step repaints
// no more than the picture's own rectangle.
#include "GifWriter.h"

#include "viewer/HTMLVesk.h"

#include "platform/Files.h"
#include "platform/Forms.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using gifwriter::Bytes;
using gifwriter::TGifBuilder;
using gifwriter::TRgb;

// One picture to decode. Frames is the count that main checks against each decoder's answer, and
// Megapixels has to cover the same frames, or the speeds come out wrong.
struct TSample {
    const char* Name;
    Bytes Data;
    double Megapixels;   // of all frames
    int Frames;
};

// Black and coloured lines, boxes and circles on white, in 16 colours.
TSample LineDrawing()
{
    const int w = 1024, h = 768;
    std::vector<std::uint8_t> px(std::size_t(w * h), 0);
    // Drops points outside the picture, since an x beyond the edge would otherwise land on a
    // neighbouring row.
    auto put = [&](int x, int y, int c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[std::size_t(y * w + x)] = std::uint8_t(c);
    };
    for (int i = 0; i < 60; ++i) {
        // Runs through 1 to 15 and starts again, which leaves index 0 to the white ground.
        int c = 1 + i % 15;
        int y = 10 + i * 12;
        for (int x = 20; x < w - 20; ++x)
            put(x, y + (x * i / 97) % 7, c);
        for (int yy = 0; yy < h; ++yy)
            put(30 + i * 16, yy, c);
        int cx = 100 + (i * 131) % 800, cy = 80 + (i * 71) % 600, r = 20 + i % 40;
        // Half a degree per step. The largest radius is 59, about 371 pixels round, so 720 points
        // leave no gaps.
        for (int a = 0; a < 720; ++a) {
            double t = a * 3.14159265 / 360;
            put(cx + int(r * std::cos(t)), cy + int(r * std::sin(t)), c);
        }
    }
    std::vector<TRgb> table = {{255, 255, 255}};
    // Fifteen colours after the white make the 16 that four bits can index. For i = 5 the entry is
    // 80, 109 (365 & 255), 175.
    for (int i = 1; i < 16; ++i)
        table.push_back({std::uint8_t(i * 16), std::uint8_t((i * 73) & 255), std::uint8_t(255 - i * 16)});
    TGifBuilder gif;
    Bytes bytes = gif.Screen(w, h, 4, table).Frame(0, 0, w, h, px, 4).Finish();
    return {"1024 x 768 line drawing", bytes, w * h / 1e6, 1};
}

// Smooth gradients with noise in 256 colours (3 bits red and green, 2
// blue), interlaced.
TSample Photo()
{
    const int w = 800, h = 600;
    std::vector<std::uint8_t> rows(std::size_t(w * h));
    unsigned seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245 + 12345;
            // The top four bits of the generator give noise of 0 to 15. The fixed seed makes the
            // same picture on every run, so that runs can be compared.
            int n = int(seed >> 28);
            int r = (x * 255 / w + n) & 255, g = (y * 255 / h + n) & 255, b = ((x + y) / 6 + n) & 255;
            // Packs the top bits as rrrgggbb: r = 200, g = 100, b = 50 give 6 << 5 | 3 << 2 | 0 =
            // 204.
            rows[std::size_t(y * w + x)] = std::uint8_t((r >> 5) << 5 | (g >> 5) << 2 | (b >> 6));
        }
    // The stream carries the rows in the four interlace passes.
    std::vector<std::uint8_t> stream;
    // First row and row distance of each pass. For 600 rows the passes carry 75, 75, 150 and 300
    // rows, so each row goes out exactly once.
    constexpr int Start[] = {0, 4, 2, 1}, Step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = Start[pass]; y < h; y += Step[pass])
            stream.insert(stream.end(), rows.begin() + y * w, rows.begin() + (y + 1) * w);
    std::vector<TRgb> table;
    // Undoes the packing of the pixels and spreads each part over nearly the full range: index 204
    // gives 6, 3 and 0, so the colour 216, 108, 0. The two layouts must change together.
    for (int i = 0; i < 256; ++i)
        table.push_back({std::uint8_t((i >> 5) * 36), std::uint8_t((i >> 2 & 7) * 36), std::uint8_t((i & 3) * 85)});
    TGifBuilder gif;
    Bytes bytes = gif.Screen(w, h, 8, table).Frame(0, 0, w, h, stream, 8, true).Finish();
    return {"800 x 600 interlaced photo", bytes, w * h / 1e6, 1};
}

// 50 frames of 200 x 200: a disc turning over a transparent ground.
TSample Animation()
{
    const int s = 200, frames = 50;
    TGifBuilder gif;
    gif.Screen(s, s, 4, {{0, 0, 0}, {40, 40, 40}, {200, 30, 30}, {240, 240, 240}, {90, 90, 200}}).Loop(0);
    for (int f = 0; f < frames; ++f) {
        std::vector<std::uint8_t> px(std::size_t(s * s), 15);   // 15: transparent
        // A fiftieth of a full turn per frame, 7.2 degrees, so the last frame leads on to the
        // first without a jump.
        double turn = f * 2 * 3.14159265 / frames;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                double dx = x - s / 2.0, dy = y - s / 2.0, r = std::sqrt(dx * dx + dy * dy);
                if (r > 95) continue;
                double a = std::atan2(dy, dx) + turn;
                // A hub, a ring, then twelve sectors of 30 degrees in alternating colours. Adding
                // 12 keeps the value positive, because the cast cuts towards zero: an angle of
                // -0.1 gives 11.8 and sector 11, while without it -0.19 would become 0 and merge
                // with the sector beside it.
                int c = r < 12 ? 3 : r < 35 ? 2 : (int(a * 6 / 3.14159265 + 12) % 2 ? 1 : 0);
                // Thin rings over the sectors, at radii 63, 70, 77, 84 and 91.
                if (r > 60 && int(r) % 7 == 0) c = 4;
                px[std::size_t(y * s + x)] = std::uint8_t(c);
            }
        // A GIF control block applies to the picture after it, so it comes before each Frame. Its
        // 15 has to match the value that px is filled with.
        gif.Control(1, 4, 15).Frame(0, 0, s, s, px, 4);
    }
    return {"200 x 200 animation, 50 frames", gif.Finish(), s * s * frames / 1e6, frames};
}

// The shortest run in milliseconds, as disturbances from the rest of the system only add time. The
// work includes freeing what it decoded.
double Best(int runs, const std::function<void()>& work)
{
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        auto start = std::chrono::steady_clock::now();
        work();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        best = ms < best ? ms : best;
    }
    return best;
}

// A read position in bytes owned by the caller, which must outlive the decoding.
struct TMemory {
    const Bytes* Data;
    std::size_t Pos = 0;
};

// giflib's read callback; UserData is the pointer given to DGifOpen. At the end of the data it
// answers fewer bytes than asked for, down to 0, and Pos never passes the size.
int ReadMemory(GifFileType* file, GifByteType* out, int count)
{
    auto* m = static_cast<TMemory*>(file->UserData);
    std::size_t n = std::min<std::size_t>(std::size_t(count), m->Data->size() - m->Pos);
    std::copy_n(m->Data->data() + m->Pos, n, out);
    m->Pos += n;
    return int(n);
}

int GiflibFrames(const Bytes& data)
{
    TMemory memory{&data};
    int error = 0;
    GifFileType* file = DGifOpen(&memory, ReadMemory, &error);
    if (!file) return -1;
    // The count is taken before DGifCloseFile, which frees the file. A failure becomes -1, which
    // matches no sample's frame count.
    int frames = DGifSlurp(file) == GIF_OK ? file->ImageCount : -1;
    DGifCloseFile(file, &error);
    return frames;
}

int OurFrames(const Bytes& data)
{
    TMemoryStream stream(data);
    bool notAnimated = true;
    std::unique_ptr<TGIFImage> image = GifFromStream(stream, notAnimated);
    return image ? image->FrameCount() : -1;
}

// Ours, and then every frame composed in turn, as an animation shows them.
int OurFramesComposed(const Bytes& data)
{
    TMemoryStream stream(data);
    bool notAnimated = true;
    std::unique_ptr<TGIFImage> image = GifFromStream(stream, notAnimated);
    if (!image) return -1;
    // Frames count from 1, and loading has already composed the first.
    for (int n = 2; n <= image->FrameCount(); ++n)
        image->SetCurrentFrame(n);
    return image->FrameCount();
}

int QtFrames(const Bytes& data)
{
    QByteArray bytes(reinterpret_cast<const char*>(data.data()), int(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    int frames = 0;
    QImage image;
    // read answers false at the end and on an error alike, so a damaged picture shows up as too
    // low a count.
    while (reader.read(&image))
        ++frames;
    return frames;
}

// The pixels repainted per step of one animated picture near the top of a
// page of 3000 paragraphs, in a 780 x 469 viewer.
void PaintedPerStep(const Bytes& animation)
{
    std::filesystem::path disc = std::filesystem::temp_directory_path() / "velmora-bench-gif";
    std::filesystem::create_directories(disc);
    std::ofstream(disc / "turn.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(animation.data()), std::streamsize(animation.size()));
    std::string page = "<body><h1>A long page</h1><p><img src=\"turn.gif\" width=100 height=100> turning";
    for (int i = 0; i < 3000; ++i)
        page += "<p>Paragraph " + std::to_string(i) + " of the long page, with a few words to wrap.";
    std::ofstream(disc / "long.htm") << page;
    SetDiscRoot(disc.string());
    // The clock is simulated from before the load, so the animation moves by the loop's 50 ms
    // steps and not by the speed of the machine.
    SetSimulatedTime(true, 1000);
    TForm* form = Application().CreateForm<TForm>();
    form->SetClientSize(800, 600);
    auto view = std::make_unique<ThtmlVesk>(form);
    view->SetBounds(0, 0, 780, 469);
    view->SetViewImages(true);
    form->Show();
    view->LoadFromFile("\\long.htm");
    Application().ProcessMessages();
    // The first full paint happens before the counting handler is in place, so it does not weigh
    // on the figures.
    view->PaintPanel.Repaint();
    long long painted = 0;
    int paints = 0;
    // Keeps the viewer's own handler, which the counting one calls after noting the clip
    // rectangle; without that call nothing would be drawn.
    TNotifyEvent draw = view->PaintPanel.OnPanelPaint;
    view->PaintPanel.OnPanelPaint = [&](TObject* sender) {
        TRect r = view->PaintPanel.OffscreenCanvas->ClipRect();
        painted += (long long)r.Width() * r.Height();
        ++paints;
        draw(sender);
    };
    TGIFImage* picture = view->DocumentRoot->AnimatedImages.at(0);
    int steps = 0;
    for (int i = 0; i < 200; ++i) {
        int before = picture->CurrentFrame();
        SetSimulatedTime(true, std::uint32_t(1000 + 50 * (i + 1)));
        // Fires the timer by hand, with no wait for real time, and Update then paints what the
        // event left to repaint before the next one.
        view->DocumentRoot->AnimationTimer->OnTimer(nullptr);
        view->PaintPanel.Update();
        // Counts only events that changed the frame; one that comes before the frame's time is up
        // adds 0.
        steps += picture->CurrentFrame() != before;
    }
    long long surface = (long long)view->PaintPanel.Width() * view->PaintPanel.Height();
    std::printf("\nlong page (3001 paragraphs, viewer 780 x 469), one 100 x 100 animated picture, 200 timer events:\n");
    // Guards against dividing by zero steps. Repainting just the picture is 10000 pixels, which on
    // a surface of 780 x 469 would be 2.7 %.
    std::printf("  %d steps, %d paints, %.0f pixels painted per step (picture %d, whole surface %lld): %.1f %% of the "
                "surface\n",
                steps, paints, steps ? double(painted) / steps : 0.0, 100 * 100, surface,
                steps ? 100.0 * double(painted) / steps / double(surface) : 0.0);
    SetSimulatedTime(false);
    // The viewer goes before its form, and while the locals that its paint handler refers to still
    // exist.
    view.reset();
    Application().DestroyForms();
    std::filesystem::remove_all(disc);
}

}   // namespace

int main(int argc, char** argv)
{
    // Set before Initialize, since Qt picks its platform when the application starts. The 0 keeps
    // a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application().Initialize(argc, argv);
    const int runs = 15;
    std::vector<TSample> samples = {LineDrawing(), Photo(), Animation()};
    bool ok = true;
    std::printf("%-32s %10s %12s %12s %12s %12s %9s %9s\n", "picture (bytes)", "", "ours MP/s", "+compose",
                "giflib MP/s", "Qt MP/s", "/giflib", "/Qt");
    for (const TSample& s : samples) {
        // A wrong count is reported and fails the run at the end, but the measuring goes on.
        auto check = [&](const char* who, int frames) {
            if (frames != s.Frames) {
                std::fprintf(stderr, "bench_gif: %s read %d frames of %s, not %d\n", who, frames, s.Name, s.Frames);
                ok = false;
            }
        };
        double ours = Best(runs, [&] { check("ours", OurFrames(s.Data)); });
        double composed = Best(runs, [&] { check("ours composed", OurFramesComposed(s.Data)); });
        double giflib = Best(runs, [&] { check("giflib", GiflibFrames(s.Data)); });
        double qt = Best(runs, [&] { check("Qt", QtFrames(s.Data)); });
        // Megapixels per second: 2 megapixels in 10 ms are 200. In the ratio columns a value above
        // 1 means ours is faster.
        auto mps = [&](double ms) { return s.Megapixels / (ms / 1000); };
        std::printf("%-32s %10zu %12.1f %12.1f %12.1f %12.1f %9.2f %9.2f\n", s.Name, s.Data.size(), mps(ours),
                    mps(composed), mps(giflib), mps(qt), mps(ours) / mps(giflib), mps(ours) / mps(qt));
    }
    std::printf("(ours: both passes, bitmaps and masks, frame 1 composed; +compose: and every frame composed in turn;\n"
                " giflib: DGifSlurp to colour indexes; Qt: QImageReader, every frame composed)\n");
    // Relies on the animation being third in samples.
    PaintedPerStep(samples[2].Data);
    // The exit status reflects the frame counts only; a missed speed target shows in the printed
    // figures alone.
    return ok ? 0 : 1;
}
