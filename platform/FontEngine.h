// The Qt side of a distinct font: the raw font that draws it, the glyph of
// each byte, and its metrics. Internal to the platform.
#pragma once

#include "Graphics.h"

#include <QFont>
#include <QRawFont>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

// One glyph's coverage, rendered once: Width x Height bytes of 0 (nothing)
// to 255 (covered), whose top-left pixel lies Left to the right of the pen
// and Top below the baseline (negative: above it).
struct TGlyphMask {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Coverage;
    // Per row, the columns [Begin, End) outside which its coverage is 0, so
    // that blank pixels at the sides cost nothing.
    struct TRowExtent {
        std::uint16_t Begin = 0;
        std::uint16_t End = 0;
    };
    std::vector<TRowExtent> Rows;
};

// A code point beyond ASCII of UTF-8 text: the face that draws it (the
// engine's own or a fallback face), its glyph there and its advance.
struct TWideGlyph {
    const QRawFont* Face = nullptr;   // none: nothing is drawn
    quint32 Glyph = 0;
    int Width = 0;                              // in the device's pixels
    qreal Advance = 0;                          // the same unrounded
    mutable std::unique_ptr<TGlyphMask> Mask;   // made on its first use
};

struct TFontEngine {
    TFontMetrics Metrics;   // in the device's pixels, as its glyphs are drawn
    // What layout measures: the device's metrics in the screen's pixels (96
    // per inch), each rounded to a whole one; the same as Metrics on the
    // screen itself.
    TFontMetrics PageMetrics;
    QFont Font;   // mapped face at the em pixel size
    QRawFont Raw;
    std::array<quint32, 256> Glyphs{};   // 0: nothing is drawn for the byte
    int EmPixels = 0;
    bool Bold = false;
    bool Italic = false;
    double ToPage = 1.0;   // from the device's pixels to the screen's
    // The glyph of each byte as drawn, made on its first use.
    mutable std::array<std::unique_ptr<TGlyphMask>, 256> Masks;

    // UTF-8 text: the glyph of a code point beyond ASCII, found on its first use.
    const TWideGlyph& Wide(char32_t cp) const;

private:
    const QRawFont* FaceFor(char32_t cp) const;
    mutable std::unordered_map<char32_t, TWideGlyph> WideGlyphs;
    // The fallback faces at the engine's size and style, opened in order as
    // they are needed (an empty slot: not yet) and shared by the engines of
    // that size and style; a face that is not valid names no installed face.
    mutable std::vector<std::unique_ptr<QRawFont>>* Fallbacks = nullptr;
    friend struct TFontMetrics;
    mutable std::vector<std::unique_ptr<std::array<std::int16_t, 256>>> WidthPages;
    // The metrics' remembered sequences (TFontMetrics::Sequences).
    mutable std::vector<std::unique_ptr<TFontMetrics::TSequenceWidth[]>> SequencePages;
    int RememberedWidth(const TFontMetrics& metrics, char32_t cp) const;
};

// The engine of a font's current properties on the screen, or on a device
// of the resolution given; created on first use and kept for the life of the
// process.
const TFontEngine& FontEngineFor(const TFont& font);
const TFontEngine& FontEngineFor(const TFont& font, int pixelsPerInch);
