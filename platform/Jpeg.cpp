// JPEG decoding through libjpeg. libjpeg reports errors through a callback
// that must not return; it jumps back to the one function that set the jump
// point, and that function owns nothing with a destructor between the jump
// point and the libjpeg calls, so no C++ object is skipped by the jump.
#include "Jpeg.h"

#include "Classes.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
    int Code;
};

[[noreturn]] void OnError(j_common_ptr info)
{
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    e->Code = e->Base.msg_code;
    std::longjmp(e->Jump, 1);
}

// Warnings (corrupt or truncated data) count as errors: a damaged picture is
// refused rather than shown half grey.
void OnMessage(j_common_ptr info, int level)
{
    if (level < 0)
        OnError(info);
}

[[noreturn]] void Raise(int code)
{
    throw EInvalidGraphic("JPEG error #" + std::to_string(code));
}

struct HeaderInfo {
    int Width = 0;
    int Height = 0;
    bool Gray = false;
};

// What the decoder writes to: caller-owned buffers only.
struct DecodeTarget {
    std::uint32_t* Pixels = nullptr;   // Width * Height words, or null to read the header only
    unsigned char* Row = nullptr;      // Width * 3 bytes
};

// 0 on success, else libjpeg's message code (or -1). Plain C data only here.
int RunDecoder(const std::uint8_t* data, std::size_t size, HeaderInfo& header, const DecodeTarget& target)
{
    jpeg_decompress_struct info;
    ErrorManager error;
    info.err = jpeg_std_error(&error.Base);
    error.Base.error_exit = OnError;
    error.Base.emit_message = OnMessage;
    error.Code = -1;
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        return error.Code <= 0 ? -1 : error.Code;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    header.Width = static_cast<int>(info.image_width);
    header.Height = static_cast<int>(info.image_height);
    header.Gray = info.jpeg_color_space == JCS_GRAYSCALE;
    if (target.Pixels) {
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        JSAMPROW row = target.Row;
        while (info.output_scanline < info.output_height) {
            std::uint32_t* out = target.Pixels + std::size_t(info.output_scanline) * info.output_width;
            jpeg_read_scanlines(&info, &row, 1);
            for (JDIMENSION x = 0; x < info.output_width; ++x)
                out[x] = 0xFF000000u | std::uint32_t(row[3 * x]) << 16 | std::uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2];
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return 0;
}

std::unique_ptr<TPalette> GreyRamp()
{
    std::vector<TPaletteEntry> entries;
    for (int i = 0; i < 256; ++i)
        entries.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0});
    return std::make_unique<TPalette>(entries);
}

// Maps every pixel to its nearest palette entry, remembering the last answers.
void MapOntoPalette(TBitmap& bitmap, const TPalette& palette)
{
    std::uint32_t lastIn = 0, lastOut = 0;
    bool have = false;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint32_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (!have || row[x] != lastIn) {
                lastIn = row[x];
                TColor c = palette.NearestColor(RGB(int(lastIn >> 16 & 0xFF), int(lastIn >> 8 & 0xFF), int(lastIn & 0xFF)));
                lastOut = 0xFF000000u | std::uint32_t(GetRValue(c)) << 16 | std::uint32_t(GetGValue(c)) << 8 | std::uint32_t(GetBValue(c));
                have = true;
            }
            row[x] = lastOut;
        }
    }
}

} // namespace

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
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(left > 0 ? left : 0));
    if (left > 0)
        stream.ReadBuffer(bytes.data(), left);
    LoadFromBytes(bytes);
}

void TJPEGImage::LoadFromBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        throw EInvalidGraphic("JPEG error #53");   // not a JPEG file: no start of image
    HeaderInfo header;
    if (int code = RunDecoder(bytes.data(), bytes.size(), header, {}))
        Raise(code);
    if (header.Width <= 0 || header.Height <= 0 || std::int64_t(header.Width) * header.Height > MaxPixels)
        throw EInvalidGraphic("JPEG error #42");   // image too big
    Data.assign(bytes.begin(), bytes.end());
    W = header.Width;
    H = header.Height;
    Gray = header.Gray;
    Decoded.reset();
}

void TJPEGImage::SetPixelFormat(TJPEGPixelFormat format)
{
    if (format != Format)
        Decoded.reset();
    Format = format;
}

void TJPEGImage::SetPalette(const TPalette* palette)
{
    Palette = palette ? std::make_unique<TPalette>(*palette) : nullptr;
    Decoded.reset();
}

TBitmap& TJPEGImage::Bitmap()
{
    if (!Decoded)
        Decode();
    return *Decoded;
}

void TJPEGImage::Decode()
{
    auto bitmap = std::make_unique<TBitmap>();
    if (Data.empty()) {
        Decoded = std::move(bitmap);
        return;
    }
    bitmap->SetSize(W, H);
    std::vector<unsigned char> row(static_cast<std::size_t>(W) * 3);
    HeaderInfo header;
    if (int code = RunDecoder(Data.data(), Data.size(), header, {bitmap->ScanLine(0), row.data()}))
        Raise(code);
    if (Format == TJPEGPixelFormat::jf8Bit) {
        std::unique_ptr<TPalette> palette = Palette ? std::make_unique<TPalette>(*Palette) : Gray ? GreyRamp() : nullptr;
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
