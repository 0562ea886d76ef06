// The engine cache: one engine per distinct font, with the raw font that
// draws it, the glyph and advance of each byte and its metrics, made on first
// use and kept to the end.
#include "FontEngine.h"

#include "Arith.h"
#include "CodePages.h"
#include "Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

// Face, height, bold, italic, code page and the device's pixels per inch.
using FontKey = std::tuple<std::string, int, bool, bool, int, int>;

struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const
    {
        std::size_t h = std::hash<std::string>()(std::get<0>(k));
        h = h * 31 + std::hash<int>()(std::get<1>(k));
        h = h * 31 + (std::get<2>(k) ? 1 : 0);
        h = h * 31 + (std::get<3>(k) ? 1 : 0);
        h = h * 31 + std::hash<int>()(std::get<4>(k));
        return h * 31 + std::hash<int>()(std::get<5>(k));
    }
};

using EngineMap = std::unordered_map<FontKey, std::unique_ptr<TFontEngine>, FontKeyHash>;

// Never destroyed: the engines hold Qt font data that must not outlive the
// application object, and references to their metrics stay valid to the end.
EngineMap& Engines()
{
    static EngineMap* map = new EngineMap;
    return *map;
}

int Rounded(qreal v) { return static_cast<int>(std::lround(v)); }

QFont MakeQFont(const std::string& face, int emPixels, bool bold, bool italic)
{
    QFont f(QString::fromStdString(face));
    f.setPixelSize(emPixels > 0 ? emPixels : 1);
    f.setBold(bold);
    f.setItalic(italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

// The horizontal metrics of a face in its design units, read once from its
// tables: the advance of every glyph, which every size scales.
struct TDesignAdvances {
    int UnitsPerEm = 0;
    std::vector<std::uint16_t> Advances;   // by glyph; the last one stands for those after it
};

std::uint16_t BigEndian16(const QByteArray& table, qsizetype at)
{
    return std::uint16_t(std::uint8_t(table[at]) << 8 | std::uint8_t(table[at + 1]));
}

// Empty where the face has no usable tables (its advances are then loaded).
TDesignAdvances ReadDesignAdvances(const QRawFont& raw)
{
    TDesignAdvances design;
    QByteArray hhea = raw.fontTable("hhea"), hmtx = raw.fontTable("hmtx");
    int unitsPerEm = Rounded(raw.unitsPerEm());
    if (hhea.size() < 36 || unitsPerEm <= 0) return design;
    qsizetype count = std::min<qsizetype>(BigEndian16(hhea, 34), hmtx.size() / 4);
    if (count <= 0) return design;
    design.UnitsPerEm = unitsPerEm;
    design.Advances.resize(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        design.Advances[std::size_t(i)] = BigEndian16(hmtx, 4 * i);
    return design;
}

// A face and style, matched once, with its design advances.
struct TFaceBase {
    QRawFont Raw;
    TDesignAdvances Design;
};

// Raw fonts by face and style, each matched once: another size of one is
// made from it by giving it the pixel size, which skips the font matching
// that is most of the cost of a new engine. (A face without a bold cut is
// emboldened only below 64 pixels, so larger sizes have a base of their own.)
// The base, when asked for, is left null where a raw font was made without one.
QRawFont RawFontFor(const QFont& font, const std::string& face, bool bold, bool italic,
                    const TFaceBase** base = nullptr)
{
    using BaseKey = std::tuple<std::string, bool, bool, bool>;
    static auto* bases = new std::map<BaseKey, TFaceBase>;
    int pixels = font.pixelSize();
    BaseKey key{face, bold, italic, pixels >= 64};
    auto it = bases->find(key);
    if (it == bases->end()) {
        QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid()) return raw;
        it = bases->emplace(key, TFaceBase{raw, ReadDesignAdvances(raw)}).first;
        if (base) *base = &it->second;
        return raw;
    }
    QRawFont raw = it->second.Raw;
    raw.setPixelSize(pixels);
    if (!raw.isValid()) return QRawFont::fromFont(font);
    if (base) *base = &it->second;
    return raw;
}

// Positive heights are cell heights (ascent + descent); the em size follows
// from the face's proportions. Heights are given at the screen's resolution
// and scaled to the device's.
int EmPixelsFor(const std::string& face, int height, bool bold, bool italic, int pixelsPerInch)
{
    if (pixelsPerInch != ScreenPixelsPerInch)
        height = MulDiv(height == 0 ? -16 : height, pixelsPerInch, ScreenPixelsPerInch);
    if (height < 0) return -height;
    if (height == 0) return 16;   // the system's default for height 0
    QRawFont probe = RawFontFor(MakeQFont(face, 1000, bold, italic), face, bold, italic);
    double cell = probe.ascent() + probe.descent();
    if (cell <= 0) return height;
    return std::max(1, static_cast<int>(std::lround(height * 1000.0 / cell)));
}

// The advances of glyphs as the font engine loads them with design metrics,
// scaled from the face's design units the same way and in the same fixed
// point, without loading a glyph: the em in 26.6 pixels over the units per
// em gives the 16.16 scale, an advance in 16.16 pixels is rounded from the
// units times the scale, and the engine keeps it in 26.6.
QList<QPointF> ScaledAdvances(const TDesignAdvances& design, int emPixels, const QList<quint32>& glyphs)
{
    auto units = std::uint64_t(design.UnitsPerEm);
    std::uint64_t scale = ((std::uint64_t(emPixels) * 64 << 16) + units / 2) / units;
    QList<QPointF> advances(glyphs.size());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        std::size_t g = std::min<std::size_t>(glyphs[i], design.Advances.size() - 1);
        std::uint64_t linear = (design.Advances[g] * scale + 32) / 64;
        advances[i] = QPointF(double(linear >> 10) / 64, 0);
    }
    return advances;
}

// Scaled advances when they agree with the engine's own on the widest glyph
// (a face scaled in some other way would not), else the engine's.
QList<QPointF> DesignAdvancesOf(const TFontEngine& e, const TFaceBase* base, const QList<quint32>& glyphs)
{
    if (base && !base->Design.Advances.empty() && !glyphs.isEmpty()) {
        QList<QPointF> advances = ScaledAdvances(base->Design, e.EmPixels, glyphs);
        qsizetype widest = std::max_element(advances.begin(), advances.end(),
                                            [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }) -
                           advances.begin();
        QList<QPointF> loaded = e.Raw.advancesForGlyphIndexes(QList<quint32>{glyphs[widest]},
                                                              QRawFont::UseDesignMetrics);
        if (loaded.size() == 1 && loaded[0] == advances[widest]) return advances;
    }
    return e.Raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
}

void FillGlyphs(TFontEngine& e, int codePage, const TFaceBase* base)
{
    const CodePageTable& table = CodePageToUnicode(codePage);
    bool utf8 = codePage == Utf8CodePage;
    QString text(256, QChar(u' '));
    for (int b = 0; b < 256; ++b)
        text[b] = QChar(utf8 && b >= 0x80 ? char16_t(0) : table[static_cast<std::size_t>(b)]);
    QList<quint32> glyphs = e.Raw.glyphIndexesForString(text);
    if (glyphs.size() != 256) glyphs = QList<quint32>(256, 0);
    QList<QPointF> advances = DesignAdvancesOf(e, base, glyphs);
    for (int b = 0; b < 256; ++b) {
        std::size_t i = static_cast<std::size_t>(b);
        // Control characters neither show nor take room.
        bool control = text[b].unicode() < 0x20;
        e.Glyphs[i] = control ? 0 : glyphs[b];
        e.Metrics.Widths[i] = control || b >= advances.size() ? 0 : std::max(0, Rounded(advances[b].x()));
    }
}

void FillMetrics(TFontEngine& e)
{
    TTextMetric& m = e.Metrics.Metric;
    m.tmAscent = Rounded(e.Raw.ascent());
    m.tmDescent = Rounded(e.Raw.descent());
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max(0, m.tmHeight - e.EmPixels);
    m.tmExternalLeading = std::max(0, Rounded(e.Raw.leading()));
    m.tmAveCharWidth = std::max(1, Rounded(e.Raw.averageCharWidth()));
    m.tmMaxCharWidth = std::max(m.tmAveCharWidth, Rounded(e.Raw.maxCharWidth()));
    m.tmOverhang = 0;
    e.Metrics.UnderlinePos = std::max(1, Rounded(e.Raw.underlinePosition()));
    e.Metrics.LineThickness = std::max(1, Rounded(e.Raw.lineThickness()));
    e.Metrics.StrikeOutPos = std::max(1, Rounded(e.Raw.xHeight() / 2));
}

// What layout measures on a device of another resolution: the device's
// unrounded advances and heights brought to screen pixels and only then
// rounded, so that where the glyphs are exactly the scale larger (an em of
// 32 pixels at twice 16) layout measures what it measures on the screen.
void FillPageMetrics(TFontEngine& e, int pixelsPerInch)
{
    if (pixelsPerInch == ScreenPixelsPerInch) {
        e.PageMetrics = e.Metrics;
        return;
    }
    double toPage = double(ScreenPixelsPerInch) / pixelsPerInch;
    e.ToPage = toPage;
    e.PageMetrics.Utf8 = e.Metrics.Utf8;
    e.PageMetrics.Engine = &e;
    auto page = [&](qreal v) { return Rounded(v * toPage); };
    TFontMetrics& p = e.PageMetrics;
    QList<quint32> glyphs(e.Glyphs.begin(), e.Glyphs.end());
    QList<QPointF> advances = e.Raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    for (std::size_t i = 0; i < p.Widths.size(); ++i)
        p.Widths[i] = e.Glyphs[i] && qsizetype(i) < advances.size() ? std::max(0, page(advances[qsizetype(i)].x())) : 0;
    TTextMetric& m = p.Metric;
    m.tmAscent = page(e.Raw.ascent());
    m.tmDescent = page(e.Raw.descent());
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max(0, m.tmHeight - Rounded(e.EmPixels * toPage));
    m.tmExternalLeading = std::max(0, page(e.Raw.leading()));
    m.tmAveCharWidth = std::max(1, page(e.Raw.averageCharWidth()));
    m.tmMaxCharWidth = std::max(m.tmAveCharWidth, page(e.Raw.maxCharWidth()));
    m.tmOverhang = 0;
    p.UnderlinePos = std::max(1, page(e.Raw.underlinePosition()));
    p.LineThickness = std::max(1, page(e.Raw.lineThickness()));
    p.StrikeOutPos = std::max(1, page(e.Raw.xHeight() / 2));
}

std::unique_ptr<TFontEngine> MakeEngine(const std::string& face, int height, bool bold, bool italic, int codePage,
                                        int pixelsPerInch)
{
    auto e = std::make_unique<TFontEngine>();
    e->EmPixels = EmPixelsFor(face, height, bold, italic, pixelsPerInch);
    e->Bold = bold;
    e->Italic = italic;
    e->Metrics.Utf8 = codePage == Utf8CodePage;
    e->Metrics.Engine = e.get();
    e->Font = MakeQFont(face, e->EmPixels, bold, italic);
    const TFaceBase* base = nullptr;
    e->Raw = RawFontFor(e->Font, face, bold, italic, &base);
    if (!e->Raw.isValid()) {
        base = nullptr;
        e->Font = MakeQFont("DejaVu Sans", e->EmPixels, bold, italic);
        e->Raw = QRawFont::fromFont(e->Font);
    }
    FillGlyphs(*e, codePage, base);
    FillMetrics(*e);
    FillPageMetrics(*e, pixelsPerInch);
    return e;
}

// Faces asked in order for a character the page's face lacks: wide
// coverage first, then the East Asian faces, symbols and the other scripts.
constexpr const char* FallbackFaces[] = {
    "Noto Sans",
    "DejaVu Sans",
    "Noto Sans CJK JP",
    "Noto Sans Symbols",
    "Noto Sans Symbols2",
    "Noto Sans Math",
    "Noto Sans Hebrew",
    "Noto Sans Arabic",
    "Noto Sans Devanagari",
    "Noto Sans Bengali",
    "Noto Sans Tamil",
    "Noto Sans Thai",
    "Noto Sans Armenian",
    "Noto Sans Georgian",
    "Noto Sans Ethiopic",
    "Noto Sans Khmer",
    "Noto Sans Lao",
    "Noto Sans Myanmar",
    "Noto Sans Sinhala",
    "Noto Sans Gujarati",
    "Noto Sans Gurmukhi",
    "Noto Sans Kannada",
    "Noto Sans Telugu",
    "Noto Sans Malayalam",
    "Noto Sans Cherokee",
    "Noto Sans Canadian Aboriginal",
    "Noto Music",
};

// The fallback faces of a size and style, for every engine of them.
std::vector<std::unique_ptr<QRawFont>>& SharedFallbacks(int emPixels, bool bold, bool italic)
{
    // Never destroyed, as the engines that refer to them.
    static auto* shared = new std::map<std::tuple<int, bool, bool>, std::vector<std::unique_ptr<QRawFont>>>;
    return (*shared)[{emPixels, bold, italic}];
}

constexpr std::size_t EastAsianFace = 2;   // Noto Sans CJK, asked first for ideographs

}   // namespace

const QRawFont* TFontEngine::FaceFor(char32_t cp) const
{
    if (Raw.supportsCharacter(uint(cp))) return &Raw;
    if (!Fallbacks) {
        Fallbacks = &SharedFallbacks(EmPixels, Bold, Italic);
        Fallbacks->resize(std::size(FallbackFaces));
    }
    auto face = [&](std::size_t i) -> const QRawFont* {
        std::unique_ptr<QRawFont>& slot = (*Fallbacks)[i];
        if (!slot)
            slot = std::make_unique<QRawFont>(QRawFont::fromFont(MakeQFont(FallbackFaces[i], EmPixels, Bold, Italic)));
        return slot->isValid() && slot->supportsCharacter(uint(cp)) ? slot.get() : nullptr;
    };
    if (IsIdeographic(cp))
        if (const QRawFont* found = face(EastAsianFace)) return found;
    for (std::size_t i = 0; i < std::size(FallbackFaces); ++i)
        if (const QRawFont* found = face(i)) return found;
    return nullptr;
}

const TWideGlyph& TFontEngine::Wide(char32_t cp) const
{
    auto [it, made] = WideGlyphs.try_emplace(cp);
    TWideGlyph& g = it->second;
    if (made) {
        // Control characters, and characters no face has, neither show nor take room.
        const QRawFont* face = cp < 0xA0 ? nullptr : FaceFor(cp);
        if (!face && cp >= 0xA0 && cp != ReplacementChar) face = FaceFor(ReplacementChar);
        if (face) {
            char32_t shown = face->supportsCharacter(uint(cp)) ? cp : ReplacementChar;
            QList<quint32> glyphs = face->glyphIndexesForString(QString::fromUcs4(&shown, 1));
            if (!glyphs.isEmpty() && glyphs[0]) {
                QList<QPointF> advances = face->advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
                g.Face = face;
                g.Glyph = glyphs[0];
                g.Advance = advances.isEmpty() ? 0 : std::max<qreal>(0, advances[0].x());
                g.Width = Rounded(g.Advance);
            }
        }
    }
    return g;
}

// The width of a character of the first 65536, kept in its page for the
// metrics' fast look-up.
int TFontEngine::RememberedWidth(const TFontMetrics& metrics, char32_t cp) const
{
    // Layout's metrics on a device of another resolution round the device's
    // advance brought to the screen's pixels, as for single-byte text.
    const TWideGlyph& g = Wide(cp);
    int width = &metrics == &PageMetrics && ToPage != 1.0 ? std::max(0, Rounded(g.Advance * ToPage)) : g.Width;
    if (cp >= 0x10000) return width;
    std::int16_t*& page = metrics.WidePages[cp >> 8];
    if (!page) {
        auto& made = WidthPages.emplace_back(std::make_unique<std::array<std::int16_t, 256>>());
        made->fill(-1);
        page = made->data();
    }
    page[cp & 0xFF] = std::int16_t(std::min(width, 32767));
    return width;
}

int TFontMetrics::WideWidthFound(char32_t cp) const { return Engine ? Engine->RememberedWidth(*this, cp) : 0; }

int TFontMetrics::SequenceWidthFound(const unsigned char* p, std::uint32_t key, int& length) const
{
    int width = WideWidth(DecodeUtf8Padded(p, length));
    if (!Engine) return width;
    if (!Sequences) Sequences = Engine->SequencePages.emplace_back(std::make_unique<TSequenceWidth[]>(SequenceSlots)).get();
    TSequenceWidth& slot = Sequences[SequenceSlot(key)];
    slot.Bytes = key;
    slot.Width = std::int16_t(std::min(width, 32767));
    slot.Length = std::uint8_t(length);
    return width;
}

int TFontMetrics::Utf8TextWidth(std::string_view text) const
{
    auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    int count = static_cast<int>(text.size());
    int width = 0;
    int covered = 0;
    int i = 0;
    for (; i + 8 <= count; i += 8)
        width += Utf8BlockWidth(bytes, count, i, covered);
    for (i = std::max(i, covered); i < count;) {
        if (bytes[i] < 0x80) {
            width += Widths[bytes[i++]];
            continue;
        }
        int length = 1;
        width += SequenceWidth(bytes, count, i, length);
        i += length;
    }
    return width;
}

const TFontEngine& FontEngineFor(const TFont& font, int pixelsPerInch)
{
    std::string face = MapFontFace(font.Name());
    bool bold = (font.Style() & fsBold) != 0;
    bool italic = (font.Style() & fsItalic) != 0;
    int codePage = CodePageForCharSet(font.CharSet());
    FontKey key{face, font.Height(), bold, italic, codePage, pixelsPerInch};
    EngineMap& map = Engines();
    auto it = map.find(key);
    if (it == map.end())
        it = map.emplace(key, MakeEngine(face, font.Height(), bold, italic, codePage, pixelsPerInch)).first;
    return *it->second;
}

// The screen's engine is remembered by the font until its properties change.
const TFontEngine& FontEngineFor(const TFont& font)
{
    if (!font.Engine) font.Engine = &FontEngineFor(font, ScreenPixelsPerInch);
    return *font.Engine;
}
