// Picture decoding side by side in one run, on an 800 x 600 picture: BMP
// files of 24 and 8 bits through our reader and through Qt's QImage; the
// same picture as a JPEG through our JPEG class and loader and through
// libjpeg called bare; the picture as an RGBA PNG and as a palette PNG
// through our PNG reader and loader, through libspng called bare and
// through QImage; a progressive JPEG scan bomb; and a cache hit of a name
// already fetched. Each figure is the best of its runs.
//
// Targets: our JPEG class and our PNG loader at most 10 % slower than their
// library alone; the scan bomb refused in well under a second; a cache hit
// under 1 microsecond.
#include "images/Pictures.h"

#include "platform/BmpCodec.h"
#include "platform/Files.h"
#include "images/formats/Jpeg.h"
#include "images/formats/Png.h"

#include "JpegSample.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <spng.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
// The picture generators below share this size. The heading printed in main spells it out as text,
// so a change here needs one there too.
constexpr int Width = 800, Height = 600;

// A photo-like picture: smooth gradients with a little noise.
void Picture(TBitmap& b)
{
    b.SetSize(Width, Height);
    // A fixed seed gives the same picture, and so the same encoded files, from run to run.
    unsigned seed = 12345;
    for (int y = 0; y < Height; ++y) {
        std::uint32_t* row = b.ScanLine(y);
        for (int x = 0; x < Width; ++x) {
            seed = seed * 1103515245 + 12345;
            // The top four bits of the seed, so the noise is 0 to 15.
            int n = int(seed >> 28);
            // The mask wraps a sum that passes 255 instead of clamping it. At x = 799 the red
            // gradient is 254, and noise of 15 makes 269, which becomes 13. Blue reaches at most
            // 1398 / 6 + 15 = 248 and does not wrap.
            int r = (x * 255 / Width + n) & 255, g = (y * 255 / Height + n) & 255, bl = ((x + y) / 6 + n) & 255;
            row[x] = 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(bl);
        }
    }
    // Set after the pixels are written. The encoders below still read the rows as 32-bit words.
    b.SetPixelFormat(TPixelFormat::pf24bit);
}

// BMP fields are little-endian. Writing byte by byte keeps that order whatever the host's own:
// 0x0102 goes out as 02 01.
void Put16(Bytes& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The picture in 256 colours: 3 bits of red and green, 2 of blue.
Bytes Bmp8(const TBitmap& b)
{
    // BMP rows are padded to a multiple of four bytes: 800 stays 800, while 801 would become 804.
    // The pixels start at 1078, after the file header (14), the info header (40) and 256 palette
    // entries of four bytes.
    std::uint32_t stride = (Width + 3) / 4 * 4, bitsAt = 14 + 40 + 1024;
    Bytes o = {'B', 'M'};
    Put32(o, bitsAt + stride * Height);
    Put32(o, 0);
    Put32(o, bitsAt);
    Put32(o, 40);
    Put32(o, Width);
    // A positive height means that the rows are stored bottom up, which the pixel loop below must
    // follow.
    Put32(o, Height);
    Put16(o, 1);
    Put16(o, 8);
    // The last six header fields: compression, image size, two resolutions, colours used,
    // important colours. Only the image size and the colours used are not zero.
    for (int i = 0; i < 6; ++i)
        Put32(o, i == 1 ? stride * Height : i == 4 ? 256 : 0);
    // Palette entries are stored blue, green, red, reserved. The index holds red in its top three
    // bits, then green, then blue, and must match the packing in the pixel loop. The factors
    // spread the levels over the byte: 3 * 85 = 255 and 7 * 36 = 252.
    for (int i = 0; i < 256; ++i) {
        o.push_back(std::uint8_t((i & 3) * 85));
        o.push_back(std::uint8_t((i >> 2 & 7) * 36));
        o.push_back(std::uint8_t((i >> 5) * 36));
        o.push_back(0);
    }
    for (int y = Height - 1; y >= 0; --y) {
        const std::uint32_t* row = b.ScanLine(y);
        for (int x = 0; x < Width; ++x) {
            std::uint32_t p = row[x];
            // Keeps the top bits of each channel. For red 0xC0, green 0x80, blue 0x40 the parts
            // are 6, 4 and 1, so the index is 192 + 16 + 1 = 209; palette entry 209 gives back
            // 216, 144 and 85.
            o.push_back(std::uint8_t((p >> 21 & 7) << 5 | (p >> 13 & 7) << 2 | (p >> 6 & 3)));
        }
        o.resize(o.size() + stride - Width, 0);
    }
    return o;
}

Bytes Jpeg(const TBitmap& b)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The standard handler ends the process on a fatal error, so the calls below need no result
    // checks. It has to be in place before the compressor is created.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // A null buffer of size 0 makes libjpeg allocate the output itself and leaves the caller to
    // free it.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = Width;
    info.image_height = Height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. The quality follows,
    // because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(Width * 3);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            std::uint32_t p = b.ScanLine(y)[x];
            row[std::size_t(3 * x)] = std::uint8_t(p >> 16);
            row[std::size_t(3 * x + 1)] = std::uint8_t(p >> 8);
            row[std::size_t(3 * x + 2)] = std::uint8_t(p);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    // Finishing flushes the last bytes and stores the final pointer and size, so neither is read
    // before this.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Destroying the compressor does not free the output buffer, so it is copied here and then
    // released with free.
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

// libjpeg alone: the picture decoded to RGB rows in a new buffer, as every
// decode of a picture makes one.
void BareJpeg(const Bytes& data)
{
    std::vector<unsigned char> pixels;
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Reading the header chooses a default output colour space, so this override must come after
    // it and before decompression starts.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The output dimensions are settled only once decompression has started.
    pixels.resize(std::size_t(info.output_width) * info.output_height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + std::size_t(info.output_scanline) * info.output_width * 3;
        // Each call advances output_scanline, which ends the loop and picks the next row's place
        // in the buffer.
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

// The picture as a PNG: RGBA with an alpha that varies across it, or in
// 256 colours (the 8-bit BMP's) as a palette picture.
Bytes Png(const TBitmap& b, bool palette)
{
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    // Must be set before encoding, or there is no internal buffer to fetch at the end.
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{Width, Height, 8, std::uint8_t(palette ? SPNG_COLOR_TYPE_INDEXED : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA),
                   0,     0,      0};
    spng_set_ihdr(ctx, &ihdr);
    Bytes raw;
    if (palette) {
        spng_plte plte{};
        plte.n_entries = 256;
        // The same colours as the 8-bit BMP's palette, but in red, green, blue order.
        for (int i = 0; i < 256; ++i)
            plte.entries[i] = {std::uint8_t((i >> 5) * 36), std::uint8_t((i >> 2 & 7) * 36), std::uint8_t((i & 3) * 85),
                               0};
        spng_set_plte(ctx, &plte);
    }
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            std::uint32_t p = b.ScanLine(y)[x];
            if (palette) {
                raw.push_back(std::uint8_t((p >> 21 & 7) << 5 | (p >> 13 & 7) << 2 | (p >> 6 & 3)));
            } else {
                // Alpha rises from 0 at the left edge to 799 * 255 / 800 = 254 at the right, so no
                // pixel is fully opaque.
                raw.insert(raw.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p),
                                       std::uint8_t(x * 255 / Width)});
            }
        }
    // SPNG_FMT_PNG says that the raw bytes already have the layout given in the header: one byte a
    // pixel for the palette, four for RGBA.
    spng_encode_image(ctx, raw.data(), raw.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t size = 0;
    int error = 0;
    // The caller owns the fetched buffer, so it outlives the context and is released with free.
    auto* out = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &size, &error));
    spng_ctx_free(ctx);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

// libspng alone: the picture decoded to RGBA bytes in a new buffer.
void BarePng(const Bytes& data)
{
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, data.data(), data.size());
    std::size_t size = 0;
    // Four bytes a pixel for the palette picture too: 800 * 600 * 4 = 1,920,000.
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    std::vector<unsigned char> pixels(size);
    spng_decode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    spng_ctx_free(ctx);
}

// The best time of the runs, in milliseconds per call.
double Best(int runs, int calls, const std::function<void()>& work)
{
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        auto start = std::chrono::steady_clock::now();
        for (int c = 0; c < calls; ++c)
            work();
        // Dividing by the calls lets work too short for the clock be timed as a batch.
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / calls;
        // The minimum is kept because interruptions by other processes can only lengthen a run.
        best = ms < best ? ms : best;
    }
    return best;
}

// A ratio above 1 means ours is slower: 5.5 ms against 5.0 ms prints 1.10, the edge of the 10 %
// target.
void Row(const char* what, double ours, const char* peer, double theirs)
{
    std::printf("%-34s ours %9.3f ms   %-22s %9.3f ms   ratio %5.2f\n", what, ours, peer, theirs, ours / theirs);
}

// Hands the result back so that callers can fold it into their own flag. The message goes to
// stderr, apart from the table on stdout.
bool Check(bool ok, const char* what)
{
    if (!ok) std::fprintf(stderr, "bench_images: %s failed\n", what);
    return ok;
}

}   // namespace

int main(int argc, char** argv)
{
    // The last argument, 0, keeps a platform the user has already chosen. Qt reads the variable
    // when the application is made, so this comes first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const int runs = 15;
    TBitmap picture;
    Picture(picture);
    const Bytes bmp24 = EncodeBmp(picture), bmp8 = Bmp8(picture), jpeg = Jpeg(picture);
    std::printf("800 x 600 picture: BMP 24 bits %zu bytes, BMP 8 bits %zu bytes, JPEG %zu bytes\n\n", bmp24.size(),
                bmp8.size(), jpeg.size());

    // Gathers the checks from inside the timed lambdas and decides the exit code. A missed speed
    // target is only printed.
    bool ok = true;
    for (const auto& [what, bytes] : {std::pair{"BMP 24 bits", &bmp24}, std::pair{"BMP 8 bits", &bmp8}}) {
        auto qt = [&] {
            QImage image;
            ok &= Check(image.loadFromData(bytes->data(), int(bytes->size()), "BMP"), "QImage");
        };
        auto reader = [&] {
            TMemoryStream stream(*bytes);
            TBitmap b;
            b.LoadFromStream(stream);
        };
        auto loader = [&] {
            TMemoryStream stream(*bytes);
            TMaskKind kind = TMaskKind::None;
            std::unique_ptr<TBitmap> mask;
            ok &= Check(bool(LoadPictureStream(stream, kind, mask)), "LoadPictureStream");
        };
        // Measured once and used for both rows, so reader and loader are compared with the same
        // figure.
        double theirs = Best(runs, 5, qt);
        Row((std::string(what) + ", bitmap reader").c_str(), Best(runs, 5, reader), "QImage BMP", theirs);
        Row((std::string(what) + ", picture loader").c_str(), Best(runs, 5, loader), "QImage BMP", theirs);
    }

    double bare = Best(runs, 5, [&] { BareJpeg(jpeg); });
    double jpegClass = Best(runs, 5, [&] {
        TMemoryStream stream(jpeg);
        TJPEGImage image;
        image.LoadFromStream(stream);
        image.DIBNeeded();
    });
    double jpegLoader = Best(runs, 5, [&] {
        TMemoryStream stream(jpeg);
        TMaskKind kind = TMaskKind::None;
        std::unique_ptr<TBitmap> mask;
        ok &= Check(bool(LoadPictureStream(stream, kind, mask)), "LoadPictureStream JPEG");
    });
    Row("JPEG, JPEG class", jpegClass, "libjpeg alone", bare);
    Row("JPEG, picture loader", jpegLoader, "libjpeg alone", bare);

    // Starting at 0 means that a loader faster than libspng on both pictures is reported as +0.0
    // %, not as a negative overhead.
    double worstPng = 0;
    for (bool palette : {false, true}) {
        const Bytes png = Png(picture, palette);
        const char* what = palette ? "PNG palette" : "PNG RGBA";
        std::printf("\n%s: %zu bytes\n", what, png.size());
        double library = Best(runs, 5, [&] { BarePng(png); });
        double reader = Best(runs, 5, [&] { ok &= Check(DecodePng(png) != nullptr, "DecodePng"); });
        double loader = Best(runs, 5, [&] {
            TMemoryStream stream(png);
            TMaskKind kind = TMaskKind::None;
            std::unique_ptr<TBitmap> mask;
            ok &= Check(bool(LoadPictureStream(stream, kind, mask)), "LoadPictureStream PNG");
        });
        double qt = Best(runs, 5, [&] {
            QImage image;
            ok &= Check(image.loadFromData(png.data(), int(png.size()), "PNG"), "QImage PNG");
        });
        Row((std::string(what) + ", PNG reader").c_str(), reader, "libspng alone", library);
        Row((std::string(what) + ", picture loader").c_str(), loader, "libspng alone", library);
        Row((std::string(what) + ", picture loader").c_str(), loader, "QImage PNG", qt);
        // The overhead as a fraction: 6.6 ms against 6.0 ms gives 0.1, printed later as 10 %.
        worstPng = std::max(worstPng, loader / library - 1);
    }

    // Many tiny scans of a progressive picture: refused at the scan bound.
    const Bytes bomb = ScanBombJpeg(1024, 1024, 20000);
    double bombMs = Best(3, 1, [&] {
        TMemoryStream stream(bomb);
        TMaskKind kind = TMaskKind::None;
        std::unique_ptr<TBitmap> mask;
        // The check is inverted here: a null picture is the expected result.
        ok &= Check(!LoadPictureStream(stream, kind, mask), "scan bomb refused");
    });
    std::printf("\n%-34s ours %9.3f ms   (%zu bytes, 20000 scans; target well under 1 s)\n",
                "JPEG scan bomb, picture loader", bombMs, bomb.size());

    // A cache hit: the name of a picture fetched before.
    std::filesystem::path disc = std::filesystem::temp_directory_path() / "velmora-bench-images";
    std::filesystem::create_directories(disc);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is fetched.
    std::ofstream(disc / "button.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp8.data()), std::streamsize(bmp8.size()));
    SetDiscRoot(disc.string());
    TMaskKind kind = TMaskKind::None;
    TFetchOutcome outcome;
    // Loads the picture before the timing starts. The name differs from the file's in letter case,
    // so on a case-sensitive file system this also relies on a lookup that ignores case.
    ok &= Check(bool(FetchPicture("\\Button.bmp", {}, kind, outcome)), "FetchPicture");
    // Each timed fetch is paired with a release, so the loop leaves no fetches of its own
    // outstanding.
    double hit = Best(runs, 100000, [&] {
        TMaskKind k = TMaskKind::None;
        TFetchOutcome o;
        FetchPicture("\\Button.bmp", {}, k, o);
        ImageCache().Release("\\Button.bmp");
    });
    // Best returns milliseconds, so 0.0005 prints as 0.5 us.
    std::printf("%-34s ours %9.3f us   (target under 1 us)\n", "cache hit (fetch and release)", hit * 1000);
    std::printf("\nJPEG class overhead over libjpeg alone: %+.1f %% (target at most 10 %%)\n",
                (jpegClass / bare - 1) * 100);
    std::printf("PNG loader overhead over libspng alone, the worse of the two: %+.1f %% (target at most 10 %%)\n",
                worstPng * 100);
    // Runs after the last use of the pictures and while the application object still exists.
    FinishImageUnit();
    std::filesystem::remove_all(disc);
    return ok ? 0 : 1;
}
