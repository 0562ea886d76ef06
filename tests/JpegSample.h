// Small JPEG pictures made with libjpeg, for the tests of the readers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

// A w x h JPEG of one row repeated on every line, compressed in memory;
// configure sets what the picture needs beyond the defaults, and written,
// when given, receives the number of scans the file holds.
template <class Configure>
std::vector<std::uint8_t> RepeatedRowJpeg(int w, int h, int components, J_COLOR_SPACE space,
                                          const std::vector<unsigned char>& row, Configure configure,
                                          int* written = nullptr)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> line(row);
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = line.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    if (written) *written = info.num_scans;
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// A w x h JPEG: left half red and right half blue, or two greys.
inline std::vector<std::uint8_t> SampleJpeg(int w, int h, bool gray = false)
{
    std::vector<unsigned char> row(std::size_t(w) * (gray ? 1 : 3));
    for (int x = 0; x < w; ++x) {
        bool left = x < w / 2;
        if (gray) {
            row[std::size_t(x)] = left ? 40 : 220;
        } else {
            row[std::size_t(3 * x)] = left ? 255 : 0;
            row[std::size_t(3 * x + 1)] = 0;
            row[std::size_t(3 * x + 2)] = left ? 0 : 255;
        }
    }
    return RepeatedRowJpeg(w, h, gray ? 1 : 3, gray ? JCS_GRAYSCALE : JCS_RGB, row,
                           [](jpeg_compress_struct& info) { jpeg_set_quality(&info, 95, TRUE); });
}

// A w x h four-channel JPEG, every pixel the given CMYK bytes as the file
// holds them; with the Adobe marker or without, as YCCK or as CMYK.
inline std::vector<std::uint8_t> SampleCmykJpeg(int w, int h, const std::uint8_t (&cmyk)[4], bool adobe, bool ycck)
{
    std::vector<unsigned char> row(std::size_t(w) * 4);
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c)
            row[std::size_t(4 * x + c)] = cmyk[c];
    return RepeatedRowJpeg(w, h, 4, JCS_CMYK, row, [&](jpeg_compress_struct& info) {
        jpeg_set_colorspace(&info, ycck ? JCS_YCCK : JCS_CMYK);
        info.write_Adobe_marker = adobe ? TRUE : FALSE;
        jpeg_set_quality(&info, 95, TRUE);
    });
}

// A progressive JPEG whose last scan is repeated until it has the given
// number of scans: libjpeg warns of the bogus progression and decodes on,
// one pass over the coefficients a scan.
inline std::vector<std::uint8_t> ScanBombJpeg(int w, int h, int scans)
{
    int written = 0;
    std::vector<std::uint8_t> bytes = RepeatedRowJpeg(
        w, h, 1, JCS_GRAYSCALE, std::vector<unsigned char>(std::size_t(w), 128),
        [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); }, &written);
    std::size_t last = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) last = i;
    std::vector<std::uint8_t> scan(bytes.begin() + std::ptrdiff_t(last), bytes.end() - 2);
    std::vector<std::uint8_t> bomb(bytes.begin(), bytes.end() - 2);
    for (int i = written; i < scans; ++i)
        bomb.insert(bomb.end(), scan.begin(), scan.end());
    bomb.push_back(0xFF);
    bomb.push_back(0xD9);
    return bomb;
}
