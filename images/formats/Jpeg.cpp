// JPEG decoding through libjpeg. libjpeg reports errors through a callback
// that must not return; it jumps back to the one function that set the jump
// point, and that function owns nothing with a destructor between the jump
// point and the libjpeg calls, so no C++ object is skipped by the jump.
#include "images/formats/Jpeg.h"

#include "platform/Classes.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
    int Code;
    bool StopOnWarning;   // a warning (corrupt or cut data) ends the decode
    bool Bounded;         // stopped at the bound on scans
};

[[noreturn]] void OnError(j_common_ptr info)
{
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    e->Code = e->Base.msg_code;
    std::longjmp(e->Jump, 1);
}

// Warnings mean corrupt or truncated data. In the header they count as
// errors; in the pixels they end the decode, keeping the rows before them.
// While the scans of a progressive picture are read in, they are let pass:
// the scans that came make the picture, as coarse as they are.
void OnMessage(j_common_ptr info, int level)
{
    if (level < 0 && reinterpret_cast<ErrorManager*>(info->err)->StopOnWarning) OnError(info);
}

// libjpeg-turbo's own tools stop at this many scans: more are no picture but
// a way to keep the decoder busy.
constexpr int MaxScans = 1000;
// And the scans together may not pass this many pixel visits.
constexpr std::int64_t MaxScanPixels = std::int64_t(1) << 30;

void OnProgress(j_common_ptr common)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    std::int64_t pixels = std::int64_t(info->image_width) * std::int64_t(info->image_height);
    if (info->input_scan_number > MaxScans || pixels * info->input_scan_number > MaxScanPixels) {
        reinterpret_cast<ErrorManager*>(common->err)->Bounded = true;
        common->err->msg_code = JERR_NOT_COMPILED;
        OnError(common);
    }
}

[[noreturn]] void Raise(int code) { throw EInvalidGraphic("JPEG error #" + std::to_string(code)); }

struct HeaderInfo {
    int Width = 0;
    int Height = 0;
    bool Gray = false;
};

// What the decoder writes to: caller-owned memory only.
struct DecodeTarget {
    std::uint32_t* Pixels = nullptr;   // Width * Height words, or null to read the header only
    int* Rows = nullptr;               // the rows written so far
};

// Our 0xFFRRGGBB words, byte by byte in memory.
constexpr J_COLOR_SPACE PixelWords = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Four-channel pictures come as CMYK bytes; with the Adobe marker the file
// holds them inverted (as Photoshop writes them), so 255 means no ink.
void CmykToWords(std::uint32_t* row, int width, bool inverted)
{
    for (int x = 0; x < width; ++x) {
        std::uint8_t p[4];
        std::memcpy(p, row + x, 4);
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        unsigned r = (c * k + 127) / 255, g = (m * k + 127) / 255, b = (y * k + 127) / 255;
        row[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

// What RunDecoder answers for a picture stopped at the bound on scans.
constexpr int ScanBound = -2;

// 0 on success, else libjpeg's message code (or -1, or ScanBound); the rows written before
// a failure stay in the target. Plain C data only here.
// The data comes from the source given, else from the bytes.
int RunDecoder(jpeg_source_mgr* source, const std::uint8_t* data, std::size_t size, HeaderInfo& header,
               const DecodeTarget& target)
{
    jpeg_decompress_struct info;
    ErrorManager error;
    jpeg_progress_mgr progress;
    info.err = jpeg_std_error(&error.Base);
    error.Base.error_exit = OnError;
    error.Base.emit_message = OnMessage;
    error.Code = -1;
    error.StopOnWarning = true;
    error.Bounded = false;
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        return error.Bounded ? ScanBound : error.Code <= 0 ? -1 : error.Code;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = OnProgress;
    info.progress = &progress;
    if (source)
        info.src = source;
    else
        jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    header.Width = static_cast<int>(info.image_width);
    header.Height = static_cast<int>(info.image_height);
    header.Gray = info.jpeg_color_space == JCS_GRAYSCALE;
    if (target.Pixels) {
        bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
        bool inverted = info.saw_Adobe_marker;
        // The rows are decoded straight into the bitmap's words (CMYK as
        // four bytes a pixel, turned into words row by row).
        info.out_color_space = cmyk ? JCS_CMYK : PixelWords;
        error.StopOnWarning = !jpeg_has_multiple_scans(&info);
        jpeg_start_decompress(&info);
        error.StopOnWarning = true;
        if (info.output_components != 4 || info.output_width != info.image_width)
            OnError(reinterpret_cast<j_common_ptr>(&info));
        while (info.output_scanline < info.output_height) {
            std::uint32_t* words = target.Pixels + std::size_t(info.output_scanline) * info.output_width;
            JSAMPROW row = reinterpret_cast<JSAMPROW>(words);
            if (jpeg_read_scanlines(&info, &row, 1) != 1) OnError(reinterpret_cast<j_common_ptr>(&info));
            if (cmyk) CmykToWords(words, int(info.output_width), inverted);
            *target.Rows = int(info.output_scanline);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return 0;
}

// A libjpeg source that reads a stream in chunks and keeps what it read, so
// that the header is checked before the rest of the data is read in. Running
// out of data, or past Limit bytes, ends the header as damaged.
struct StreamSource {
    jpeg_source_mgr Base;
    TStream* Stream;
    std::vector<std::uint8_t>* Kept;   // every byte handed to libjpeg so far
    std::size_t Limit;
    bool Failed;   // the stream or the memory failed
    unsigned char Chunk[4096];
};

// Appends up to the chunk's size; false at the end, past the limit or when the
// stream or the memory fails. No exception leaves it: libjpeg's frames are C.
bool ReadChunk(StreamSource& s, std::size_t& got)
{
    got = 0;
    if (s.Kept->size() >= s.Limit) return false;
    try {
        std::size_t want = std::min(sizeof s.Chunk, s.Limit - s.Kept->size());
        std::int64_t n = s.Stream->Read(s.Chunk, std::int64_t(want));
        if (n <= 0) return false;
        got = static_cast<std::size_t>(n);
        s.Kept->insert(s.Kept->end(), s.Chunk, s.Chunk + got);
        return true;
    } catch (...) {
        s.Failed = true;
        return false;
    }
}

void InitStreamSource(j_decompress_ptr) {}
void TermStreamSource(j_decompress_ptr) {}

boolean FillStreamSource(j_decompress_ptr info)
{
    auto* s = reinterpret_cast<StreamSource*>(info->src);
    std::size_t got = 0;
    if (!ReadChunk(*s, got)) {
        // A header that ends early is damaged (libjpeg would make up an end).
        info->err->msg_code = JERR_INPUT_EOF;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
    s->Base.next_input_byte = s->Chunk;
    s->Base.bytes_in_buffer = got;
    return TRUE;
}

void SkipStreamSource(j_decompress_ptr info, long count)
{
    auto* s = reinterpret_cast<StreamSource*>(info->src);
    while (count > 0) {
        if (s->Base.bytes_in_buffer == 0) FillStreamSource(info);
        std::size_t n = std::min<std::size_t>(std::size_t(count), s->Base.bytes_in_buffer);
        s->Base.next_input_byte += n;
        s->Base.bytes_in_buffer -= n;
        count -= long(n);
    }
}

void SetUpStreamSource(StreamSource& s, TStream& stream, std::vector<std::uint8_t>& kept, std::size_t limit)
{
    s.Base.next_input_byte = kept.data();
    s.Base.bytes_in_buffer = kept.size();   // the start of image, read already
    s.Base.init_source = InitStreamSource;
    s.Base.fill_input_buffer = FillStreamSource;
    s.Base.skip_input_data = SkipStreamSource;
    s.Base.resync_to_restart = jpeg_resync_to_restart;
    s.Base.term_source = TermStreamSource;
    s.Stream = &stream;
    s.Kept = &kept;
    s.Limit = limit;
    s.Failed = false;
}

// The header (the markers up to the frame header) is looked for in at most
// this many bytes; bigger ones are not pictures but files that start like one.
constexpr std::size_t MaxHeaderBytes = std::size_t(16) << 20;

// At most what the pixels of a w x h picture can take after its header: no
// more than 16 bytes a sample in four components, and room for tables.
std::uint64_t MaxDataBytes(int w, int h) { return (std::uint64_t(1) << 20) + 64 * std::uint64_t(w) * std::uint64_t(h); }

void CheckSize(const HeaderInfo& header)
{
    if (header.Width <= 0 || header.Height <= 0 || std::int64_t(header.Width) * header.Height > TJPEGImage::MaxPixels)
        throw EInvalidGraphic("JPEG error #42");   // image too big
}

std::unique_ptr<TPalette> GreyRamp()
{
    std::vector<TPaletteEntry> entries;
    for (int i = 0; i < 256; ++i)
        entries.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0});
    return std::make_unique<TPalette>(entries);
}

// Maps every pixel to its nearest palette entry, remembering the last
// answers; alpha stays.
void MapOntoPalette(TBitmap& bitmap, const TPalette& palette)
{
    std::uint32_t lastIn = 0, lastOut = 0;
    bool have = false;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint32_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (!have || row[x] != lastIn) {
                lastIn = row[x];
                TColor c = palette.NearestColor(
                    RGB(int(lastIn >> 16 & 0xFF), int(lastIn >> 8 & 0xFF), int(lastIn & 0xFF)));
                lastOut = (lastIn & 0xFF000000u) | std::uint32_t(GetRValue(c)) << 16 |
                          std::uint32_t(GetGValue(c)) << 8 | std::uint32_t(GetBValue(c));
                have = true;
            }
            row[x] = lastOut;
        }
    }
}

}   // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::LoadFromFile(std::string_view discName)
{
    TFileStream stream(discName);
    LoadFromStream(stream);
}

void TJPEGImage::LoadFromStream(TStream& stream)
{
    std::int64_t left = stream.Size() - stream.Position();
    std::vector<std::uint8_t> bytes(2);
    if (left < 2 || stream.Read(bytes.data(), 2) != 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        throw EInvalidGraphic("JPEG error #53");   // not a JPEG file: no start of image
    // The header first, read in chunks: what is no picture is not read in.
    HeaderInfo header;
    StreamSource source;
    SetUpStreamSource(source, stream, bytes, MaxHeaderBytes);
    int code = RunDecoder(&source.Base, nullptr, 0, header, {});
    if (source.Failed) throw EReadError("Stream read error");
    if (code) Raise(code);
    CheckSize(header);
    // Then the rest, as far as the picture can use it.
    std::uint64_t wanted = std::min<std::uint64_t>(std::uint64_t(left),
                                                   bytes.size() + MaxDataBytes(header.Width, header.Height));
    std::size_t have = bytes.size();
    bytes.resize(static_cast<std::size_t>(wanted));
    std::int64_t got = wanted > have ? stream.Read(bytes.data() + have, std::int64_t(wanted - have)) : 0;
    bytes.resize(have + static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
    Data = std::move(bytes);
    W = header.Width;
    H = header.Height;
    Gray = header.Gray;
    Decoded.reset();
}

void TJPEGImage::LoadFromBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        throw EInvalidGraphic("JPEG error #53");   // not a JPEG file: no start of image
    HeaderInfo header;
    if (int code = RunDecoder(nullptr, bytes.data(), bytes.size(), header, {})) Raise(code);
    CheckSize(header);
    Data.assign(bytes.begin(), bytes.end());
    W = header.Width;
    H = header.Height;
    Gray = header.Gray;
    Decoded.reset();
}

void TJPEGImage::SetPixelFormat(TJPEGPixelFormat format)
{
    if (format != Format) Decoded.reset();
    Format = format;
}

void TJPEGImage::SetPalette(const TPalette* palette)
{
    Palette = palette ? std::make_unique<TPalette>(*palette) : nullptr;
    Decoded.reset();
}

TBitmap& TJPEGImage::Bitmap()
{
    if (!Decoded) Decode();
    return *Decoded;
}

namespace {

// Where the last scan of a progressive picture starts before `before`, past
// its first scan; 0 when there is none.
std::size_t LastScanStart(std::span<const std::uint8_t> data, std::size_t before)
{
    std::size_t last = 0, first = 0;
    for (std::size_t i = 2; i + 1 < std::min(before, data.size()); ++i)
        if (data[i] == 0xFF && data[i + 1] == 0xDA) {
            if (!first)
                first = i;
            else
                last = i;
        }
    return last;
}

}   // namespace

// A picture whose data breaks off or is damaged keeps the rows decoded
// before the damage; the rest is transparent, so the page shows there. A
// progressive picture whose last scan breaks off in a way libjpeg cannot
// pass over is decoded again without that scan, twice at most. No row at
// all is no picture.
void TJPEGImage::Decode()
{
    auto bitmap = std::make_unique<TBitmap>();
    if (Data.empty()) {
        Decoded = std::move(bitmap);
        return;
    }
    bitmap->SetSize(W, H);
    HeaderInfo header;
    int rows = 0;
    int code = RunDecoder(nullptr, Data.data(), Data.size(), header, {bitmap->ScanLine(0), &rows});
    std::size_t before = Data.size();
    for (int retry = 0; code && code != ScanBound && rows == 0 && retry < 2; ++retry) {
        before = LastScanStart(Data, before);
        if (!before) break;
        std::vector<std::uint8_t> shorter(Data.begin(), Data.begin() + std::ptrdiff_t(before));
        shorter.insert(shorter.end(), {0xFF, 0xD9});
        code = RunDecoder(nullptr, shorter.data(), shorter.size(), header, {bitmap->ScanLine(0), &rows});
    }
    if (code) {
        if (rows <= 0) Raise(code);
        if (rows < H) {
            std::fill_n(bitmap->ScanLine(rows), std::size_t(W) * std::size_t(H - rows), 0u);
            bitmap->SetHasAlpha(true);
        }
    }
    if (Format == TJPEGPixelFormat::jf8Bit) {
        std::unique_ptr<TPalette> palette = Palette ? std::make_unique<TPalette>(*Palette)
                                            : Gray  ? GreyRamp()
                                                    : nullptr;
        if (palette) {
            MapOntoPalette(*bitmap, *palette);
            bitmap->SetPalette(palette.get());
        }
        bitmap->SetPixelFormat(TPixelFormat::pf8bit);
    } else {
        bitmap->SetPixelFormat(TPixelFormat::pf24bit);
    }
    Decoded = std::move(bitmap);
}
