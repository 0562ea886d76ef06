// Logical palettes, the simulated display depth, and selecting a palette
// into a canvas.
#pragma once

#include "Colors.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class TCanvas;

// Bits per pixel of the screen: 24, unless a test simulates an 8-bit display
// so that the palette paths of the picture code run.
int ScreenBits();
void SetSimulatedScreenBits(int bits);   // 0 ends the simulation

struct TPaletteEntry {
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

// A logical palette of at most 256 entries.
class TPalette {
public:
    static constexpr int MaxEntries = 256;
    TPalette() = default;
    // Entries past MaxEntries are dropped.
    explicit TPalette(std::span<const TPaletteEntry> entries);
    int Count() const { return static_cast<int>(Entries.size()); }
    const TPaletteEntry& Entry(int index) const { return Entries.at(static_cast<std::size_t>(index)); }
    void SetEntry(int index, TPaletteEntry entry) { Entries.at(static_cast<std::size_t>(index)) = entry; }
    std::span<const TPaletteEntry> Items() const { return Entries; }
    TColor Color(int index) const;   // the entry as a plain RGB colour
    // The index of the entry closest to the colour (squared RGB distance; the
    // first of equals); -1 for an empty palette.
    int NearestIndex(TColor color) const;
    TColor NearestColor(TColor color) const;

private:
    std::vector<TPaletteEntry> Entries;
};

// Returns the previously selected palette; RealizePalette maps nothing (the
// canvas maps colours as it draws) and answers the number of entries.
const TPalette* SelectPalette(TCanvas& canvas, const TPalette* palette, bool forceBackground = false);
int RealizePalette(TCanvas& canvas);
