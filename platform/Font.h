// Fonts: their properties, the metrics of a distinct font, and face mapping.
#pragma once

#include "Colors.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <endian.h>
#include <functional>
#include <string>
#include <string_view>

struct TFontEngine;

using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, MAC_CHARSET = 77,
                       SHIFTJIS_CHARSET = 128, HANGEUL_CHARSET = 129, JOHAB_CHARSET = 130, GB2312_CHARSET = 134,
                       CHINESEBIG5_CHARSET = 136, GREEK_CHARSET = 161, TURKISH_CHARSET = 162, VIETNAMESE_CHARSET = 163,
                       HEBREW_CHARSET = 177, ARABIC_CHARSET = 178, BALTIC_CHARSET = 186, RUSSIAN_CHARSET = 204,
                       THAI_CHARSET = 222, EASTEUROPE_CHARSET = 238, OEM_CHARSET = 255;
// Not a set of the old system: text in UTF-8, whose characters beyond ASCII
// are measured and drawn one code point at a time.
constexpr TFontCharset UTF8_CHARSET = 254;

// The style set of a font: or-ed flags.
using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;

// The text metrics of the old API, in pixels.
struct TTextMetric {
    int tmHeight = 0;   // ascent + descent: the cell height
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;   // cell height minus the em size
    int tmExternalLeading = 0;   // extra space the font suggests between lines
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmOverhang = 0;   // always 0: every face has real bold and italic cuts
};

// What a distinct font (face, height, bold, italic, character set) measures:
// shared by every TFont with those properties and never freed, so holding a
// reference to it is always safe.
struct TFontMetrics {
    std::array<int, 256> Widths{};   // advance of each byte's glyph (of ASCII only in UTF-8)
    TTextMetric Metric;
    int UnderlinePos = 0;   // below the baseline
    int StrikeOutPos = 0;   // above the baseline
    int LineThickness = 1;
    // The font's text is UTF-8 (UTF8_CHARSET).
    bool Utf8 = false;
    const TFontEngine* Engine = nullptr;   // the engine these metrics belong to
    // Pixel width of the text: a plain sum of advances, per byte for
    // single-byte text, per code point for UTF-8.
    int TextWidth(std::string_view text) const
    {
        if (Utf8) return Utf8TextWidth(text);
        int width = 0;
        for (unsigned char c : text)
            width += Widths[c];
        return width;
    }
    // The advance of a code point beyond ASCII, from the font's face or,
    // when it lacks the character, from the fallback face that draws it.
    int WideWidth(char32_t cp) const
    {
        if (cp < 0x10000)
            if (const std::int16_t* page = WidePages[cp >> 8]; page && page[cp & 0xFF] >= 0) return page[cp & 0xFF];
        return WideWidthFound(cp);
    }
    int Utf8TextWidth(std::string_view text) const;
    // The advance of the character of UTF-8 text bytes[0, count) that begins
    // at the byte beyond ASCII at `at`, and its length as DecodeUtf8 reads it.
    // Remembered by the sequence's bytes, which is all the result depends on,
    // so that a character met again is neither decoded nor looked up by page.
    int SequenceWidth(const unsigned char* bytes, int count, int at, int& length) const
    {
        if (at + 4 > count) return WideWidth(DecodeUtf8(bytes + at, bytes + count, length));
        static constexpr std::uint32_t Kept[] = {0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF};
        std::uint32_t four;
        std::memcpy(&four, bytes + at, sizeof four);
        four = le32toh(four);
        std::uint32_t key = four & Kept[Utf8Needs[four & 0xFF]];
        if (Sequences) {
            const TSequenceWidth& known = Sequences[SequenceSlot(key)];
            if (known.Bytes == key) {
                length = known.Length;
                return known.Width;
            }
        }
        return SequenceWidthFound(bytes + at, key, length);
    }
    // The advances of the characters of UTF-8 text bytes[0, count) that
    // begin in the eight bytes at i (i + 8 <= count): the ASCII bytes summed
    // from the table, whose bytes beyond ASCII measure nothing, and each
    // character beyond ASCII as a walk character by character decodes it.
    // `covered` is where the last character decoded ends: bytes before it,
    // the rest of a character begun in the block before, are skipped; a
    // character that runs on past the block moves it there.
    int Utf8BlockWidth(const unsigned char* bytes, int count, int i, int& covered) const
    {
        std::uint64_t high = BlockAt(bytes + i) & 0x8080808080808080u;
        int width = AsciiBlockWidth(bytes + i);
        if (!high) return width;
        if (covered > i) high &= ~std::uint64_t(0) << (8 * (covered - i));
        while (high) {
            int at = i + (__builtin_ctzll(high) >> 3);
            int length = 1;
            width += SequenceWidth(bytes, count, at, length);
            covered = at + length;
            int past = covered - i;
            high = past >= 8 ? 0 : high & (~std::uint64_t(0) << (8 * past));
        }
        return width;
    }
    // Utf8BlockWidth for text known to be valid UTF-8. Its characters are
    // found by their first bytes, all at once rather than each after the end
    // of the one before, so that measuring one need not wait for the last:
    // text mixing scripts then costs a few operations per character.
    int ValidUtf8BlockWidth(const unsigned char* bytes, int count, int i, int& covered) const
    {
        std::uint64_t block = BlockAt(bytes + i);
        std::uint64_t high = block & 0x8080808080808080u;
        int width = AsciiBlockWidth(bytes + i);
        if (!high) return width;
        // The first bytes of sequences are those with the top two bits set.
        for (std::uint64_t first = high & (block << 1); first; first &= first - 1) {
            int at = i + (__builtin_ctzll(first) >> 3);
            int length = 1;
            width += SequenceWidth(bytes, count, at, length);
            covered = at + length;
        }
        return width;
    }

private:
    friend struct TFontEngine;
    int WideWidthFound(char32_t cp) const;
    int SequenceWidthFound(const unsigned char* p, std::uint32_t key, int& length) const;
    // The eight bytes at p, the first in the lowest.
    static std::uint64_t BlockAt(const unsigned char* p)
    {
        std::uint64_t block;
        std::memcpy(&block, p, sizeof block);
        return le64toh(block);
    }
    int AsciiBlockWidth(const unsigned char* b) const
    {
        return Widths[b[0]] + Widths[b[1]] + Widths[b[2]] + Widths[b[3]] + Widths[b[4]] + Widths[b[5]] +
               Widths[b[6]] + Widths[b[7]];
    }
    // A sequence's bytes (first in the lowest; never 0, as a sequence's first
    // byte is beyond ASCII), and what it measures.
    struct TSequenceWidth {
        std::uint32_t Bytes = 0;
        std::int16_t Width = 0;
        std::uint8_t Length = 0;
    };
    static constexpr int SequenceSlots = 1024;
    static std::size_t SequenceSlot(std::uint32_t key) { return (key * 0x9E3779B1u) >> 22; }
    // SequenceSlots of them, made on the first use; the engine owns them.
    mutable TSequenceWidth* Sequences = nullptr;
    // The advances of the first 65536 code points by 256, -1 for one not
    // asked for yet; the engine owns the pages.
    mutable std::array<std::int16_t*, 256> WidePages{};
};

constexpr int ScreenPixelsPerInch = 96;

class TFont;

// What text is measured for: a device of some resolution. A font's height
// is given at the screen's 96 pixels per inch; on a device of another
// resolution (a screen at a scale: 192 at 2) its glyphs are made at that
// resolution, and what they measure there is answered in the screen's
// pixels, each advance rounded to a whole one, so that layout keeps the
// page's own coordinates and a canvas at that scale draws the glyphs where
// layout measured them. Layout measures against one device, painting draws
// on a canvas; the font engines are kept per font and resolution.
class TMeasuringDevice {
public:
    TMeasuringDevice() = default;
    explicit TMeasuringDevice(int pixelsPerInch) : Ppi(pixelsPerInch > 0 ? pixelsPerInch : ScreenPixelsPerInch) {}

    int PixelsPerInch() const { return Ppi; }
    // The device of a screen at the scale (device pixels per page pixel).
    static TMeasuringDevice ForScale(double scale);
    bool operator==(const TMeasuringDevice&) const = default;

    const TFontMetrics& Metrics(const TFont& font) const;
    int TextWidth(const TFont& font, std::string_view text) const;
    // The cell height of the font's lines.
    int TextHeight(const TFont& font) const;

private:
    int Ppi = ScreenPixelsPerInch;
};

// The screen as layout has always measured it: 96 pixels per inch.
const TMeasuringDevice& ScreenDevice();

// A font of the class library: face, height (or point size), style, colour and
// character set, with a change notification fired on every property change.
// Height < 0 is the em size in pixels, Height > 0 the cell height; the point
// size is derived at 96 pixels per inch.
class TFont {
public:
    TFont() = default;
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);   // copies properties, keeps OnChange

    const std::string& Name() const { return FaceName; }
    void SetName(std::string_view name);
    int Height() const { return PixelHeight; }
    void SetHeight(int height);
    int Size() const;           // points: -MulDiv(Height, 72, 96)
    void SetSize(int points);   // Height := -MulDiv(points, 96, 72)
    TFontStyles Style() const { return Styles; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FontColor; }
    void SetColor(TColor color);
    TFontCharset CharSet() const { return Charset; }
    void SetCharSet(TFontCharset charset);

    // Copies face, height, style, colour and character set; fires OnChange once.
    void Assign(const TFont& source);

    // What the font measures on the screen; cheap after the first call for
    // the current properties.
    const TFontMetrics& Metrics() const;
    const std::array<int, 256>& AdvanceWidths() const { return Metrics().Widths; }
    const TTextMetric& TextMetric() const { return Metrics().Metric; }
    int TextWidth(std::string_view text) const { return Metrics().TextWidth(text); }
    // The installed face the name maps to ("Liberation Sans", ...).
    std::string MappedFace() const;

    std::function<void()> OnChange;

private:
    friend const TFontEngine& FontEngineFor(const TFont& font);
    friend class TMeasuringDevice;
    void Changed();
    std::string FaceName = "MS Sans Serif";
    int PixelHeight = -11;
    TFontStyles Styles = 0;
    TColor FontColor = clWindowText;
    TFontCharset Charset = DEFAULT_CHARSET;
    mutable const TFontEngine* Engine = nullptr;   // of the current properties, once asked for
};

// The installed face a face name (or comma list of names) maps to.
std::string MapFontFace(std::string_view faceName);
