// The Qt side of a distinct font: the raw font that draws it, the glyph of
// each byte, and its metrics. Internal to the platform.
#pragma once

#include "Graphics.h"

#include <QFont>
#include <QRawFont>

#include <array>

struct TFontEngine {
    TFontMetrics Metrics;
    QFont Font;                          // mapped face at the em pixel size
    QRawFont Raw;
    std::array<quint32, 256> Glyphs{};   // 0: nothing is drawn for the byte
    int EmPixels = 0;
};

// The engine of a font's current properties; created on first use and kept
// for the life of the process.
const TFontEngine& FontEngineFor(const TFont& font);
