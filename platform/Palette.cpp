// Logical palettes and the simulated display depth.
#include "Graphics.h"

namespace {
// Zero or any negative value means no simulation, so ScreenBits falls back to 24.
int SimulatedBits = 0;
}

int ScreenBits() { return SimulatedBits > 0 ? SimulatedBits : 24; }

void SetSimulatedScreenBits(int bits) { SimulatedBits = bits; }

TPalette::TPalette(std::span<const TPaletteEntry> entries)
{
    std::size_t n = entries.size() < MaxEntries ? entries.size() : std::size_t(MaxEntries);
    Entries.assign(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(n));
}

TColor TPalette::Color(int index) const
{
    // Entry is bounds-checked: a negative index turns into a huge unsigned one and throws
    // std::out_of_range like one past the end.
    const TPaletteEntry& e = Entry(index);
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

int TPalette::NearestIndex(TColor color) const
{
    TColor rgb = ColorToRGB(color);
    int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < Count(); ++i) {
        const TPaletteEntry& e = Entries[static_cast<std::size_t>(i)];
        int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
        // Entry (250, 10, 0) against colour (255, 0, 0) gives 25 + 100 + 0 = 125; the largest sum,
        // 3 * 255 * 255 = 195075, fits an int.
        int d = dr * dr + dg * dg + db * db;
        // The first entry is taken whatever its distance, since bestDistance starts at 0 and
        // nothing could be below it.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0) break;
        }
    }
    return best;
}

TColor TPalette::NearestColor(TColor color) const
{
    int i = NearestIndex(color);
    // An empty palette has no match, so the colour itself comes back, passed through ColorToRGB.
    return i < 0 ? ColorToRGB(color) : Color(i);
}

const TPalette* SelectPalette(TCanvas& canvas, const TPalette* palette, bool /*forceBackground*/)
{
    return canvas.SelectPalette(palette);
}

int RealizePalette(TCanvas& canvas)
{
    const TPalette* p = canvas.SelectedPalette();
    return p ? p->Count() : 0;
}
