// Small JPEG pictures made with libjpeg, for the tests of the readers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

// A w x h JPEG: left half red and right half blue, or two greys.
inline std::vector<std::uint8_t> SampleJpeg(int w, int h, bool gray = false)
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
    info.input_components = gray ? 1 : 3;
    info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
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
    while (info.next_scanline < info.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}
