// Fonts: face mapping, size and height, change notification, the metrics of
// the old API, the cached width tables and the code pages behind the
// character sets.
#include "platform/CodePages.h"
#include "platform/Graphics.h"

#include <QFont>
#include <QRawFont>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The face matched from scratch at an em size and style, as the font engine
// matches a face the first time: no kerning, hinting or font merging.
QRawFont FreshlyMatched(const std::string& face, int em, TFontStyles style)
{
    QFont q(QString::fromStdString(face));
    // Set in pixels, not points, so that the em does not depend on the screen's resolution and
    // equals a TFont height of -em.
    q.setPixelSize(em);
    q.setBold((style & fsBold) != 0);
    q.setItalic((style & fsItalic) != 0);
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(QFont::NoFontMerging);
    return QRawFont::fromFont(q);
}

TEST(Font, FacesMapToInstalledMetricCompatibleFaces)
{
    struct Case {
        const char* Name;
        const char* Face;
    };
    // The rows show the rules together: case and spaces around a name are ignored, a comma list
    // gives the first name that is known ("Wingdings" is passed over for "Courier New"), and an
    // unknown or empty name falls back to the sans face.
    const Case cases[] = {
        {"Times New Roman", "Liberation Serif"}, {"times", "Liberation Serif"},
        {"serif", "Liberation Serif"},           {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},        {"MS Sans Serif", "Liberation Sans"},
        {"Verdana", "Liberation Sans"},          {"Tahoma", "Liberation Sans"},
        {"No Such Face", "Liberation Sans"},     {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},          {"Fixedsys", "Liberation Mono"},
        {"monospace", "Liberation Mono"},        {"Wingdings, Courier New", "Liberation Mono"},
        {" arial , times", "Liberation Sans"},   {"", "Liberation Sans"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapFontFace(c.Name), c.Face) << c.Name;
}

TEST(Font, SizeAndHeightAtNinetySixPixelsPerInch)
{
    struct Case {
        int Points;
        int Height;
        int Back;
    };
    // Height is minus the points times 96/72, rounded: 8 points give 10.67, so -11, and 14 give
    // 18.67, so -19. Going back, 11 * 72/96 is 8.25, so 8, and 13 gives 9.75, so 10; the rounding
    // does not lose the size.
    const Case cases[] = {{8, -11, 8}, {10, -13, 10}, {12, -16, 12}, {14, -19, 14}, {36, -48, 36}};
    for (const Case& c : cases) {
        TFont f;
        f.SetSize(c.Points);
        EXPECT_EQ(f.Height(), c.Height) << c.Points;
        EXPECT_EQ(f.Size(), c.Back) << c.Points;
    }
    TFont f;
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    EXPECT_EQ(f.Size(), 8);
    EXPECT_EQ(f.CharSet(), DEFAULT_CHARSET);
}

TEST(Font, ChangeNotificationFiresOnEveryRealChange)
{
    TFont f;
    int changes = 0;
    // The handler captures the counter by reference, so the counter has to outlive any change made
    // to the font.
    f.OnChange = [&] { ++changes; };
    f.SetName("Arial");
    f.SetName("Arial");
    f.SetSize(12);
    f.SetStyle(fsBold | fsItalic);
    f.SetColor(clRed);
    f.SetCharSet(RUSSIAN_CHARSET);
    // Six setter calls give five notifications, because the second SetName("Arial") changes
    // nothing.
    EXPECT_EQ(changes, 5);
    TFont other;
    // Assign replaces several properties but notifies once, and the handler of the assigned font
    // stays in place. Copy construction, below, takes no handler along, so a copy cannot notify
    // the owner of the original.
    f.Assign(other);
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(f.Name(), "MS Sans Serif");
    EXPECT_EQ(f.Style(), 0);
    TFont copy(f);
    EXPECT_FALSE(copy.OnChange);
}

TEST(Font, MetricsFollowTheOldRules)
{
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        SCOPED_TRACE(face);
        TFont f;
        f.SetName(face);
        // A negative height asks for the em size and not the cell. The cell comes out taller than
        // 20, and the excess is the internal leading checked below.
        f.SetHeight(-20);
        const TTextMetric& m = f.TextMetric();
        EXPECT_EQ(m.tmHeight, m.tmAscent + m.tmDescent);
        EXPECT_EQ(m.tmInternalLeading, m.tmHeight - 20);
        EXPECT_GT(m.tmInternalLeading, 0);
        EXPECT_GE(m.tmExternalLeading, 0);
        EXPECT_EQ(m.tmOverhang, 0);
        EXPECT_GT(m.tmAveCharWidth, 0);
        EXPECT_GE(m.tmMaxCharWidth, m.tmAveCharWidth);
        // A positive height asks for the cell height.
        TFont cell;
        cell.SetName(face);
        cell.SetHeight(23);
        EXPECT_NEAR(cell.TextMetric().tmHeight, 23, 1);
    }
    TFont mono;
    mono.SetName("Courier New");
    mono.SetHeight(-20);
    // In a fixed-pitch face the narrowest and widest letters advance equally, so four of either
    // measure the same.
    EXPECT_EQ(mono.TextWidth("iiii"), mono.TextWidth("WWWW"));
}

TEST(Font, WidthsAreASumFromOneCachedTablePerFont)
{
    TFont a, b;
    a.SetName("Arial");
    b.SetName("Arial");
    a.SetHeight(-16);
    b.SetHeight(-16);
    // Compares addresses, not contents: equal properties must lead to the same table object, not
    // to a second one with equal values.
    EXPECT_EQ(&a.Metrics(), &b.Metrics());   // shared by every font with these properties
    const auto& w = a.AdvanceWidths();
    // The width is a plain sum of whole-pixel advances with no kerning between pairs, so text can
    // be measured in pieces and added up.
    EXPECT_EQ(a.TextWidth("Hello"), w['H'] + w['e'] + 2 * w['l'] + w['o']);
    EXPECT_EQ(a.TextWidth(""), 0);
    EXPECT_EQ(w['\r'], 0);   // control bytes take no room
    b.SetColor(clRed);       // colour and decorations do not change widths
    b.SetStyle(fsUnderline);
    EXPECT_EQ(&a.Metrics(), &b.Metrics());
    // SetStyle replaces the whole style, so the underline is dropped here. Bold has its own glyph
    // widths and therefore needs a table of its own.
    b.SetStyle(fsBold);
    EXPECT_NE(&a.Metrics(), &b.Metrics());
    EXPECT_GT(b.TextWidth("Hello world"), a.TextWidth("Hello world"));
    TBitmap bitmap(1, 1);
    bitmap.Canvas().Font().Assign(a);
    // The canvas measures with the font assigned to it: the extent is the summed width by the cell
    // height, here without drawing anything.
    EXPECT_EQ(bitmap.Canvas().TextExtent("Hello"), (TSize{a.TextWidth("Hello"), a.TextMetric().tmHeight}));
    EXPECT_EQ(GetTextMetrics(bitmap.Canvas()).tmAscent, a.TextMetric().tmAscent);
}

// The engines of a face's other sizes are made from the first one matched;
// each must measure exactly as a font matched afresh at its size, or layout
// would depend on the order in which a page asks for its fonts.
TEST(Font, EverySizeMeasuresAsAFreshlyMatchedFont)
{
    // Rounds to the nearest whole pixel, halves away from zero; the tables hold integers while the
    // font engine gives fractions.
    auto rounded = [](qreal v) { return static_cast<int>(std::lround(v)); };
    // Plain ASCII, so the Latin-1 value of a character is also its byte in the default code page
    // and can index the width table directly.
    const QString text = QStringLiteral("Hello, world: velmora 1998 WMi.");
    for (const char* face : {"Times New Roman", "Arial", "Courier New"})
        for (TFontStyles style : {TFontStyles(0), fsBold, fsItalic, TFontStyles(fsBold | fsItalic)})
            for (int em : {6, 8, 11, 13, 16, 19, 24, 32, 48, 63, 64, 80}) {
                SCOPED_TRACE(std::string(face) + " style " + std::to_string(style) + " em " + std::to_string(em));
                TFont f;
                f.SetName(face);
                f.SetStyle(style);
                f.SetHeight(-em);
                // Uses the face the TFont mapped to, so that both sides measure the same installed
                // face and only the way the size was reached can differ.
                QRawFont fresh = FreshlyMatched(f.MappedFace(), em, style);
                ASSERT_TRUE(fresh.isValid());
                QList<QPointF> advances = fresh.advancesForGlyphIndexes(fresh.glyphIndexesForString(text),
                                                                        QRawFont::UseDesignMetrics);
                // The loop pairs advance i with character i, which holds only if the engine
                // returns one glyph for each character.
                ASSERT_EQ(advances.size(), text.size());
                for (qsizetype i = 0; i < text.size(); ++i)
                    EXPECT_EQ(f.AdvanceWidths()[static_cast<unsigned char>(text[i].toLatin1())],
                              rounded(advances[i].x()))
                        << text[i].toLatin1();
                const TTextMetric& m = f.TextMetric();
                EXPECT_EQ(m.tmAscent, rounded(fresh.ascent()));
                EXPECT_EQ(m.tmDescent, rounded(fresh.descent()));
                // The average width, underline position and line thickness are at least 1, even
                // where a small em rounds them to 0; at em 6 a thin line could otherwise vanish.
                EXPECT_EQ(m.tmAveCharWidth, std::max(1, rounded(fresh.averageCharWidth())));
                EXPECT_EQ(f.Metrics().UnderlinePos, std::max(1, rounded(fresh.underlinePosition())));
                EXPECT_EQ(f.Metrics().LineThickness, std::max(1, rounded(fresh.lineThickness())));
            }
}

// The width tables are filled from the face's design advances, scaled as
// the font engine scales the advances of the glyphs it loads; every byte of
// every code page, at every size and style of the faces pages map to, must
// measure what a loaded glyph of a freshly matched font measures.
TEST(Font, WidthTablesMeasureAsLoadedGlyphs)
{
    auto rounded = [](qreal v) { return static_cast<int>(std::lround(v)); };
    // DEFAULT_CHARSET, SYMBOL_CHARSET and SHIFTJIS_CHARSET are left out because they share code
    // page 1252 with ANSI_CHARSET, as the code page test below shows.
    const TFontCharset allSets[] = {ANSI_CHARSET,   EASTEUROPE_CHARSET, RUSSIAN_CHARSET, GREEK_CHARSET, TURKISH_CHARSET,
                                    HEBREW_CHARSET, ARABIC_CHARSET,     BALTIC_CHARSET,  OEM_CHARSET,   THAI_CHARSET};
    std::vector<int> ems;
    for (int em = 1; em <= 128; ++em)
        ems.push_back(em);
    for (int em : {150, 200, 333})
        ems.push_back(em);
    for (const char* face :
         {"Times New Roman", "Arial", "Courier New", "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"})
        for (TFontStyles style : {TFontStyles(0), fsBold, fsItalic, TFontStyles(fsBold | fsItalic)})
            for (int em : ems) {
                SCOPED_TRACE(std::string(face) + " style " + std::to_string(style) + " em " + std::to_string(em));
                QRawFont fresh = FreshlyMatched(MapFontFace(face), em, style);
                ASSERT_TRUE(fresh.isValid());
                // All sets are measured at 1 to 24, at multiples of 16 up to 128, and at 63; the
                // other sizes, such as 25 or 333, take only ANSI_CHARSET. This bounds a loop that
                // already runs over six faces, four styles and 131 sizes.
                bool everySet = em <= 24 || em % 16 == 0 || em == 63;
                for (TFontCharset set : allSets) {
                    if (!everySet && set != ANSI_CHARSET) continue;
                    const CodePageTable& table = CodePageToUnicode(CodePageForCharSet(set));
                    // One UTF-16 unit for each byte value, so a position in the text, in the
                    // advances and in the width table all mean the same byte.
                    QString text(256, QChar(u' '));
                    for (std::size_t b = 0; b < 256; ++b)
                        text[qsizetype(b)] = QChar(table[b]);
                    QList<QPointF> advances = fresh.advancesForGlyphIndexes(fresh.glyphIndexesForString(text),
                                                                            QRawFont::UseDesignMetrics);
                    // Has to stop the test on a mismatch, since the loop below reads all 256
                    // advances by index.
                    ASSERT_EQ(advances.size(), 256);
                    TFont f;
                    f.SetName(face);
                    f.SetStyle(style);
                    f.SetHeight(-em);
                    f.SetCharSet(set);
                    for (qsizetype b = 0; b < 256; ++b) {
                        // Characters below U+0020 count as zero whatever glyph the face has for
                        // them, and a negative advance is raised to zero. The test is on the
                        // decoded character, not on the byte.
                        int expected = text[b].unicode() < 0x20 ? 0 : std::max(0, rounded(advances[b].x()));
                        ASSERT_EQ(f.AdvanceWidths()[std::size_t(b)], expected) << "set " << int(set) << " byte " << b;
                    }
                }
            }
}

TEST(CodePages, CharacterSetsPickTheirWindowsCodePage)
{
    struct Case {
        TFontCharset Set;
        int CodePage;
        unsigned char Byte;
        char16_t Unicode;
    };
    // Each row checks the page number and then one byte decoded through it. The same byte can tell
    // pages apart: 0xC0 is U+0410 in 1251 but U+0104 in 1257. The symbol and Shift-JIS sets use
    // 1252.
    const Case cases[] = {
        {DEFAULT_CHARSET, 1252, 0x80, u'\u20AC'}, {ANSI_CHARSET, 1252, 0xE9, u'\u00E9'},
        {SYMBOL_CHARSET, 1252, 0x41, u'A'},       {EASTEUROPE_CHARSET, 1250, 0x8A, u'\u0160'},
        {RUSSIAN_CHARSET, 1251, 0xC0, u'\u0410'}, {GREEK_CHARSET, 1253, 0xC1, u'\u0391'},
        {TURKISH_CHARSET, 1254, 0xF0, u'\u011F'}, {HEBREW_CHARSET, 1255, 0xE0, u'\u05D0'},
        {ARABIC_CHARSET, 1256, 0xC7, u'\u0627'},  {BALTIC_CHARSET, 1257, 0xC0, u'\u0104'},
        {OEM_CHARSET, 437, 0xDB, u'\u2588'},      {SHIFTJIS_CHARSET, 1252, 0x41, u'A'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePageForCharSet(c.Set), c.CodePage) << int(c.Set);
        EXPECT_EQ(CodePageToUnicode(c.CodePage)[c.Byte], c.Unicode) << int(c.Set);
    }
    EXPECT_EQ(CodePageToUnicode(1252)[0x81], u'\u0081');   // undefined bytes stay controls
}

TEST(CodePages, CyrillicTextMeasuresItsOwnGlyphs)
{
    TFont latin, cyrillic;
    latin.SetName("Arial");
    cyrillic.SetName("Arial");
    cyrillic.SetCharSet(RUSSIAN_CHARSET);
    // 0xDB is U+00DB (U with circumflex) in 1252 and U+042B (YERU) in 1251.
    EXPECT_NE(latin.AdvanceWidths()[0xDB], cyrillic.AdvanceWidths()[0xDB]);
    // Bytes below 0x80 such as 'a' decode alike in both pages, so changing the character set must
    // leave their widths alone.
    EXPECT_EQ(latin.AdvanceWidths()['a'], cyrillic.AdvanceWidths()['a']);
}

}   // namespace
