// Small pictures made in the tests: BMP files of 24 and 8 bits, JPEG files
// compressed with libjpeg, and a disc folder of the running test's own with a
// fresh picture unit.
#pragma once

#include "JpegSample.h"

#include "TestSupport.h"

#include "images/Pictures.h"

#include "platform/BmpCodec.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>


namespace pictures {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit BMP of rows of colours (top row first).
inline Bytes Bmp24(const std::vector<std::vector<TColor>>& rows)
{
    TBitmap b(int(rows[0].size()), int(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            b.SetPixel(int(x), int(y), rows[y][x]);
    return EncodeBmp(b);
}

inline void Put16(Bytes& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void Set32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
inline void Set16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

// An 8-bit BMP: a colour table and one index a pixel, rows top row first.
inline Bytes Bmp8(const std::vector<TColor>& table, const std::vector<std::vector<std::uint8_t>>& rows)
{
    int w = int(rows[0].size()), h = int(rows.size());
    std::size_t stride = (std::size_t(w) + 3) / 4 * 4;
    std::uint32_t bitsAt = 14 + 40 + 4 * std::uint32_t(table.size());
    Bytes out = {'B', 'M'};
    Put32(out, bitsAt + std::uint32_t(stride * std::size_t(h)));
    Put32(out, 0);
    Put32(out, bitsAt);
    Put32(out, 40);
    Put32(out, std::uint32_t(w));
    Put32(out, std::uint32_t(h));
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0);
    Put32(out, std::uint32_t(stride * std::size_t(h)));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, std::uint32_t(table.size()));
    Put32(out, 0);
    for (TColor c : table) {
        out.push_back(std::uint8_t(GetBValue(c)));
        out.push_back(std::uint8_t(GetGValue(c)));
        out.push_back(std::uint8_t(GetRValue(c)));
        out.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x)
            out.push_back(rows[std::size_t(y)][std::size_t(x)]);
        out.resize(out.size() + stride - std::size_t(w), 0);
    }
    return out;
}

// A w x h JPEG: left half red and right half blue, or two greys.
inline Bytes Jpeg(int w, int h, bool gray = false) { return SampleJpeg(w, h, gray); }

inline std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Each test gets a disc folder of its own and a picture unit made afresh
// (on a 24-bit display unless it simulates another), both undone after.
class TPictureTest : public testing::Test {
protected:
    void SetUp() override
    {
        FinishImageUnit();
        SetSimulatedScreenBits(0);
        SavedRoot = DiscRoot();
        Disc = TestFolder("disc");
        SetDiscRoot(Disc.string());
    }
    void TearDown() override
    {
        FinishImageUnit();
        SetSimulatedScreenBits(0);
        SetDiscRoot(SavedRoot);
    }
    // Puts a file in the disc's root; its disc name is "\" + name.
    std::string Put(const std::string& name, const Bytes& bytes)
    {
        WriteFile(Disc / name, Text(bytes));
        return "\\" + name;
    }
    void Simulate(int bits)
    {
        FinishImageUnit();
        SetSimulatedScreenBits(bits);
        InitImageUnit();
    }
    struct Fetched {
        TGraphic Graphic;
        TMaskKind Kind;
        TFetchOutcome Outcome;
    };
    static Fetched Fetch(const std::string& name, TMaskKind kind = TMaskKind::None, const TImageRequest& request = {})
    {
        Fetched f{{}, kind, {}};
        f.Graphic = FetchPicture(name, request, f.Kind, f.Outcome);
        return f;
    }
    // The cache entry of a name, or null.
    static TBitmapItem* Entry(const std::string& name)
    {
        int index = 0;
        return ImageCache().Find(ImageCacheKey(name), index) ? ImageCache().Objects(index) : nullptr;
    }

    std::filesystem::path Disc;
    std::string SavedRoot;
};

constexpr TColor R = RGB(255, 0, 0), G = RGB(0, 255, 0), B = RGB(0, 0, 255), W = RGB(255, 255, 255);

}   // namespace pictures
