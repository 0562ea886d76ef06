// The unit's state: display depth, shared palette, the placeholder pictures
// and cursors (drawn here, pixel by pixel), the cache and the marker stream.
#include "images/Pictures.h"
#include "ImageUnitState.h"

#include "platform/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

struct TImageUnit {
    int Bits = 24;
    std::unique_ptr<TPalette> Palette;
    std::unique_ptr<TBitmap> Pending;
    std::unique_ptr<TBitmap> Broken;
    std::unique_ptr<TBitmap> BrokenMask;
    TStringBitmapList Cache;
    TMemoryStream NotReady;
    std::vector<std::unique_ptr<TBitmapItem>> Uncached;
};

std::unique_ptr<TImageUnit> Unit;

TImageUnit& TheUnit()
{
    InitImageUnit();
    return *Unit;
}

// The globe: a blue sphere with two meridians, the equator and two
// parallels in light blue, on white.
std::unique_ptr<TBitmap> DrawGlobe()
{
    auto b = std::make_unique<TBitmap>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            double dx = x - 7.5, dy = y - 7.5;
            double r2 = dx * dx + dy * dy;
            if (r2 > 7.6 * 7.6) continue;
            // Lighter towards the upper left, as lit from there.
            double shade = (dx + dy) / 15.0;
            int blue = 230 - int(60 * shade), green = 90 - int(50 * shade);
            TColor c = r2 > 6.8 * 6.8 ? RGB(0, 0, 96) : RGB(0, green, blue);
            double half = 7.0 * 0.5;
            // The meridian at x = 7.5 +- an ellipse of half the width.
            bool meridian = std::abs(dx) < 0.6 || std::abs(dx * dx / (half * half) + dy * dy / 49.0 - 1.0) < 0.16;
            bool parallel = std::abs(dy) < 0.6 || std::abs(std::abs(dy) - 4.0) < 0.5;
            if (r2 <= 6.8 * 6.8 && (meridian || parallel)) c = RGB(150, 210, 255);
            b->SetPixel(x, y, c);
        }
    return b;
}

// The rounded square's corners: the three pixels nearest each corner.
bool OutsideRoundedSquare(int x, int y)
{
    int dx = std::min(x, 15 - x), dy = std::min(y, 15 - y);
    return dx + dy < 2;
}

// A yellow rounded square with a black outline and a black exclamation mark;
// the corners are white, and transparent through the mask.
std::unique_ptr<TBitmap> DrawBroken()
{
    auto b = std::make_unique<TBitmap>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (OutsideRoundedSquare(x, y)) continue;
            bool edge = x == 0 || y == 0 || x == 15 || y == 15 || OutsideRoundedSquare(x - 1, y) ||
                        OutsideRoundedSquare(x + 1, y) || OutsideRoundedSquare(x, y - 1) ||
                        OutsideRoundedSquare(x, y + 1);
            bool bar = x >= 7 && x <= 8 && y >= 3 && y <= 9;
            bool dot = x >= 7 && x <= 8 && y >= 11 && y <= 12;
            b->SetPixel(x, y, edge || bar || dot ? clBlack : clYellow);
        }
    return b;
}

std::unique_ptr<TBitmap> DrawBrokenMask()
{
    auto b = std::make_unique<TBitmap>(16, 16);
    b->SetMonochrome(true);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            b->SetPixel(x, y, OutsideRoundedSquare(x, y) ? clWhite : clBlack);
    return b;
}

// Cursor art: 'X' black, 'o' white, anything else shows the screen.
using TArt = std::span<const std::string_view>;

constexpr std::string_view HandArt[] = {
    "......XX..........", ".....XooX.........", ".....XooX.........", ".....XooX.........", ".....XooX.........",
    ".....XooXXX.......", ".....XooXooXXX....", ".....XooXooXooXX..", ".....XooXooXooXoX.", ".XX..XooooooooXoX.",
    ".XoX.XoooooooooooX", ".XooXXoooooooooooX", "..XooXoooooooooooX", "...XoXoooooooooooX", "...XooooooooooooX.",
    "....XoooooooooooX.", "....XooooooooooX..", ".....XoooooooooX..", "......XoooooooX...", "......XoooooooX...",
    "......XXXXXXXXX...",
};

// Black, and outlined in white by DrawCursor so that it shows on dark text too.
constexpr std::string_view IBeamArt[] = {
    "XXX.XXX", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...",
    "...X...", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...", "XXX.XXX",
};

bool ArtBlack(TArt art, int x, int y)
{
    return y >= 0 && y < int(art.size()) && x >= 0 && x < int(art[std::size_t(y)].size()) &&
           art[std::size_t(y)][std::size_t(x)] == 'X';
}

// Registers the art, placed at (left, top) of a 32 x 32 cursor, in a slot.
void DrawCursor(int slot, TArt art, int left, int top, TPoint hotSpot, bool outline)
{
    TBitmap image(32, 32), mask(32, 32);
    image.SetMonochrome(true);
    mask.SetMonochrome(true);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int ax = x - left, ay = y - top;
            char c = ay >= 0 && ay < int(art.size()) && ax >= 0 && ax < int(art[std::size_t(ay)].size())
                         ? art[std::size_t(ay)][std::size_t(ax)]
                         : '.';
            if (c == '.' && outline)
                for (int ny = -1; ny <= 1; ++ny)
                    for (int nx = -1; nx <= 1; ++nx)
                        if (ArtBlack(art, ax + nx, ay + ny)) c = 'o';
            // Opaque pixels: mask 0, image 1 for white; the rest mask 1, image 0.
            mask.SetPixel(x, y, c == 'X' || c == 'o' ? clBlack : clWhite);
            image.SetPixel(x, y, c == 'o' ? clWhite : clBlack);
        }
    Screen().SetCursorSlotImage(slot, image, mask, hotSpot);
}

constexpr int LinkCursorSlot = 1;
constexpr int TextCursorSlot = 2;

void RegisterCursors()
{
    DrawCursor(LinkCursorSlot, HandArt, 0, 0, {6, 0}, false);
    DrawCursor(TextCursorSlot, IBeamArt, 12, 7, {15, 15}, true);
}

}   // namespace

void InitImageUnit()
{
    if (Unit) return;
    auto unit = std::make_unique<TImageUnit>();
    int bits = ScreenBits();
    unit->Bits = bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
    if (unit->Bits == 8) unit->Palette = BuildSharedPalette();
    unit->Pending = DrawGlobe();
    unit->Broken = DrawBroken();
    unit->BrokenMask = DrawBrokenMask();
    RegisterCursors();
    Unit = std::move(unit);
}

void KeepUncached(std::unique_ptr<TBitmapItem> item) { TheUnit().Uncached.push_back(std::move(item)); }

void FinishImageUnit() { Unit.reset(); }

int DisplayBits() { return TheUnit().Bits; }
const TPalette* SharedPalette() { return TheUnit().Palette.get(); }
TBitmap& PendingPicture() { return *TheUnit().Pending; }
TBitmap& BrokenPicture() { return *TheUnit().Broken; }
TBitmap& BrokenPictureMask() { return *TheUnit().BrokenMask; }
TStringBitmapList& ImageCache() { return TheUnit().Cache; }
TMemoryStream& NotReadyStream() { return TheUnit().NotReady; }

namespace {

// The twenty colours the system keeps in every palette: ten at each end.
constexpr std::array<TPaletteEntry, 10> LowSystemColors = {{
    {0, 0, 0, 0},
    {128, 0, 0, 0},
    {0, 128, 0, 0},
    {128, 128, 0, 0},
    {0, 0, 128, 0},
    {128, 0, 128, 0},
    {0, 128, 128, 0},
    {192, 192, 192, 0},
    {192, 220, 192, 0},
    {166, 202, 240, 0},
}};
constexpr std::array<TPaletteEntry, 10> HighSystemColors = {{
    {255, 251, 240, 0},
    {160, 160, 164, 0},
    {128, 128, 128, 0},
    {255, 0, 0, 0},
    {0, 255, 0, 0},
    {255, 255, 0, 0},
    {0, 0, 255, 0},
    {255, 0, 255, 0},
    {0, 255, 255, 0},
    {255, 255, 255, 0},
}};

constexpr std::uint8_t CubeLevels[] = {55, 115, 165, 205, 235, 255};

}   // namespace

std::unique_ptr<TPalette> BuildSharedPalette()
{
    std::array<TPaletteEntry, 256> entries{};
    std::copy(LowSystemColors.begin(), LowSystemColors.end(), entries.begin());
    std::copy(HighSystemColors.begin(), HighSystemColors.end(), entries.end() - 10);
    std::size_t i = 10;
    // Red varies fastest; white is among the system colours already.
    for (std::uint8_t b : CubeLevels)
        for (std::uint8_t g : CubeLevels)
            for (std::uint8_t r : CubeLevels)
                if (r != 255 || g != 255 || b != 255) entries[i++] = {r, g, b, 0};
    for (int k = 1; k <= 24; ++k) {
        auto grey = std::uint8_t(5 * k + 130);
        entries[i++] = {grey, grey, grey, 0};
    }
    return std::make_unique<TPalette>(entries);
}

std::unique_ptr<TPalette> CopySharedPalette(const TPalette* palette)
{
    return palette ? std::make_unique<TPalette>(palette->Items()) : nullptr;
}
