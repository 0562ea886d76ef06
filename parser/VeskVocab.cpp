/*
 * Holds the fixed vocabulary of the HTML scanner as constant tables and answers lookups in them:
 * tag and attribute words to symbols, entity names to characters, codes to names, and color text
 * to a color value. Tag and attribute lookups share one hashed search over indexes computed at
 * compile time, while narrow entities go through buckets by first character and wide ones through
 * a plain scan. The tables are the only state and never change, so lookups need no set-up and no
 * order of calls. Words and entity names are compared exactly, so callers bring tag and attribute
 * words already in capitals.
 */
#include "VeskVocab.h"

#include <algorithm>

namespace {

// clang-format off (hand-laid tables)
constexpr TTagWord TagWordTable[] = {
    {"HTML", TagHtml, EndHtml},
    {"TITLE", TagTitle, EndTitle},
    {"BODY", TagBody, EndBody},
    {"HEAD", TagHead, EndHead},
    {"B", TagB, EndB},
    {"I", TagI, EndI},
    {"H", TagH, EndH},
    {"EM", TagEm, EndEm},
    {"STRONG", TagStrong, EndStrong},
    {"U", TagU, EndU},
    {"CITE", TagCite, EndCite},
    {"VAR", TagVar, EndVar},
    {"TT", TagTt, EndTt},
    {"CODE", TagCode, EndCode},
    {"KBD", TagKbd, EndKbd},
    {"SAMP", TagSamp, EndSamp},
    {"OL", TagOl, EndOl},
    {"UL", TagUl, EndUl},
    {"DIR", TagDir, EndDir},
    {"MENU", TagMenu, EndMenu},
    {"DL", TagDl, EndDl},
    {"A", TagA, EndA},
    {"ADDRESS", TagAddress, EndAddress},
    {"BLOCKQUOTE", TagBlockQuote, EndBlockQuote},
    {"PRE", TagPre, EndPre},
    {"CENTER", TagCenter, EndCenter},
    {"TABLE", TagTable, EndTable},
    {"TD", TagTd, EndTd},
    {"TH", TagTh, EndTh},
    {"CAPTION", TagCaption, EndCaption},
    {"FORM", TagForm, EndForm},
    {"TEXTAREA", TagTextArea, EndTextArea},
    {"SELECT", TagSelect, EndSelect},
    {"OPTION", TagOption, EndOption},
    {"FONT", TagFont, EndFont},
    {"SUB", TagSub, EndSub},
    {"SUP", TagSup, EndSup},
    {"BIG", TagBig, EndBig},
    {"SMALL", TagSmall, EndSmall},
    {"P", TagP, EndP},
    {"MAP", TagMap, EndMap},
    {"FRAMESET", TagFrameSet, EndFrameSet},
    {"NOFRAMES", TagNoFrames, EndNoFrames},
    {"SCRIPT", TagScript, EndScript},
    {"DIV", TagDiv, EndDiv},
    {"S", TagS, EndS},
    {"STRIKE", TagStrike, EndStrike},
    {"TR", TagTr, EndTr},
    {"LI", TagLi, std::nullopt},
    {"BR", TagBr, std::nullopt},
    {"HR", TagHr, std::nullopt},
    {"DD", TagDd, std::nullopt},
    {"DT", TagDt, std::nullopt},
    {"IMG", TagImg, std::nullopt},
    {"BASE", TagBase, std::nullopt},
    {"BUTTON", TagButton, std::nullopt},
    {"INPUT", TagInput, std::nullopt},
    {"SELECTED", TagSelected, std::nullopt},
    {"BASEFONT", TagBaseFont, std::nullopt},
    {"AREA", TagArea, std::nullopt},
    {"FRAME", TagFrame, std::nullopt},
    {"BGSOUND", TagBgSound, std::nullopt},
    {"WRAP", TagWrap, std::nullopt},
    {"META", TagMeta, std::nullopt},
};
// The array takes its size from its rows, so a row added or dropped stops the build here until the
// count is changed with it.
static_assert(std::size(TagWordTable) == 64);

// Words must be in capitals, as the scanner raises what it reads before the lookup. VALUE stands
// here twice with the same code; the index keeps the first row, so the 59 rows give 58 words that
// can be found.
constexpr TAttributeWord AttributeWordTable[] = {
    {"HREF", AttrHref},
    {"NAME", AttrName},
    {"SRC", AttrSrc},
    {"ALT", AttrAlt},
    {"ALIGN", AttrAlign},
    {"TEXT", AttrText},
    {"BGCOLOR", AttrBgColor},
    {"LINK", AttrLink},
    {"BACKGROUND", AttrBackground},
    {"COLSPAN", AttrColSpan},
    {"ROWSPAN", AttrRowSpan},
    {"BORDER", AttrBorder},
    {"CELLPADDING", AttrCellPadding},
    {"CELLSPACING", AttrCellSpacing},
    {"VALIGN", AttrVAlign},
    {"WIDTH", AttrWidth},
    {"START", AttrStart},
    {"VALUE", AttrValue},
    {"TYPE", AttrType},
    {"CHECKBOX", AttrCheckBox},
    {"RADIO", AttrRadio},
    {"METHOD", AttrMethod},
    {"ACTION", AttrAction},
    {"CHECKED", AttrChecked},
    {"SIZE", AttrSize},
    {"MAXLENGTH", AttrMaxLength},
    {"COLS", AttrCols},
    {"ROWS", AttrRows},
    {"MULTIPLE", AttrMultiple},
    {"VALUE", AttrValue},
    {"SELECTED", AttrSelected},
    {"FACE", AttrFace},
    {"COLOR", AttrColor},
    {"TRANSP", AttrTransp},
    {"CLEAR", AttrClear},
    {"ISMAP", AttrIsMap},
    {"BORDERCOLOR", AttrBorderColor},
    {"USEMAP", AttrUseMap},
    {"SHAPE", AttrShape},
    {"COORDS", AttrCoords},
    {"NOHREF", AttrNoHref},
    {"HEIGHT", AttrHeight},
    {"PLAIN", AttrPlain},
    {"TARGET", AttrTarget},
    {"NORESIZE", AttrNoResize},
    {"SCROLLING", AttrScrolling},
    {"HSPACE", AttrHSpace},
    {"LANGUAGE", AttrLanguage},
    {"FRAMEBORDER", AttrFrameBorder},
    {"MARGINWIDTH", AttrMarginWidth},
    {"MARGINHEIGHT", AttrMarginHeight},
    {"LOOP", AttrLoop},
    {"ONCLICK", AttrOnClick},
    {"WRAP", AttrWrap},
    {"NOSHADE", AttrNoShade},
    {"HTTP-EQUIV", AttrHttpEquiv},
    {"CONTENT", AttrContent},
    {"ENCTYPE", AttrEncType},
    {"ID", AttrId},   // HTML 4: names a target, as A NAME does
};
// Counts rows, not distinct words, so the second VALUE is included.
static_assert(std::size(AttributeWordTable) == 59);

// amp, lt, gt and quot, then the Latin-1 names in the order of their codes
// 160 to 255.
constexpr TEntity EntityWordTable[] = {
    {"amp", '&'},       {"lt", '<'},        {"gt", '>'},        {"quot", '"'},      {"nbsp", '\xA0'},
    {"iexcl", '\xA1'},  {"cent", '\xA2'},   {"pound", '\xA3'},  {"curren", '\xA4'}, {"yen", '\xA5'},
    {"brvbar", '\xA6'}, {"sect", '\xA7'},   {"uml", '\xA8'},    {"copy", '\xA9'},   {"ordf", '\xAA'},
    {"laquo", '\xAB'},  {"not", '\xAC'},    {"shy", '\xAD'},    {"reg", '\xAE'},    {"macr", '\xAF'},
    {"deg", '\xB0'},    {"plusmn", '\xB1'}, {"sup2", '\xB2'},   {"sup3", '\xB3'},   {"acute", '\xB4'},
    {"micro", '\xB5'},  {"para", '\xB6'},   {"middot", '\xB7'}, {"cedil", '\xB8'},  {"sup1", '\xB9'},
    {"ordm", '\xBA'},   {"raquo", '\xBB'},  {"frac14", '\xBC'}, {"frac12", '\xBD'}, {"frac34", '\xBE'},
    {"iquest", '\xBF'}, {"Agrave", '\xC0'}, {"Aacute", '\xC1'}, {"Acirc", '\xC2'},  {"Atilde", '\xC3'},
    {"Auml", '\xC4'},   {"Aring", '\xC5'},  {"AElig", '\xC6'},  {"Ccedil", '\xC7'}, {"Egrave", '\xC8'},
    {"Eacute", '\xC9'}, {"Ecirc", '\xCA'},  {"Euml", '\xCB'},   {"Igrave", '\xCC'}, {"Iacute", '\xCD'},
    {"Icirc", '\xCE'},  {"Iuml", '\xCF'},   {"ETH", '\xD0'},    {"Ntilde", '\xD1'}, {"Ograve", '\xD2'},
    {"Oacute", '\xD3'}, {"Ocirc", '\xD4'},  {"Otilde", '\xD5'}, {"Ouml", '\xD6'},   {"times", '\xD7'},
    {"Oslash", '\xD8'}, {"Ugrave", '\xD9'}, {"Uacute", '\xDA'}, {"Ucirc", '\xDB'},  {"Uuml", '\xDC'},
    {"Yacute", '\xDD'}, {"THORN", '\xDE'},  {"szlig", '\xDF'},  {"agrave", '\xE0'}, {"aacute", '\xE1'},
    {"acirc", '\xE2'},  {"atilde", '\xE3'}, {"auml", '\xE4'},   {"aring", '\xE5'},  {"aelig", '\xE6'},
    {"ccedil", '\xE7'}, {"egrave", '\xE8'}, {"eacute", '\xE9'}, {"ecirc", '\xEA'},  {"euml", '\xEB'},
    {"igrave", '\xEC'}, {"iacute", '\xED'}, {"icirc", '\xEE'},  {"iuml", '\xEF'},   {"eth", '\xF0'},
    {"ntilde", '\xF1'}, {"ograve", '\xF2'}, {"oacute", '\xF3'}, {"ocirc", '\xF4'},  {"otilde", '\xF5'},
    {"ouml", '\xF6'},   {"divide", '\xF7'}, {"oslash", '\xF8'}, {"ugrave", '\xF9'}, {"uacute", '\xFA'},
    {"ucirc", '\xFB'},  {"uuml", '\xFC'},   {"yacute", '\xFD'}, {"thorn", '\xFE'},  {"yuml", '\xFF'},
};
// Four markup names and 96 for the codes 160 to 255. FindUnicodeEntity relies on each byte here
// being equal to the character's code point.
static_assert(std::size(EntityWordTable) == 100);

// The entities of HTML 4 beyond Latin-1 (special characters, Greek letters,
// mathematical and other symbols), read only in UTF-8 text.
constexpr TWideEntity WideEntityTable[] = {
    {"OElig", 0x0152},  {"oelig", 0x0153},   {"Scaron", 0x0160},  {"scaron", 0x0161},   {"Yuml", 0x0178},
    {"circ", 0x02C6},   {"tilde", 0x02DC},   {"ensp", 0x2002},    {"emsp", 0x2003},     {"thinsp", 0x2009},
    {"zwnj", 0x200C},   {"zwj", 0x200D},     {"lrm", 0x200E},     {"rlm", 0x200F},      {"ndash", 0x2013},
    {"mdash", 0x2014},  {"lsquo", 0x2018},   {"rsquo", 0x2019},   {"sbquo", 0x201A},    {"ldquo", 0x201C},
    {"rdquo", 0x201D},  {"bdquo", 0x201E},   {"dagger", 0x2020},  {"Dagger", 0x2021},   {"permil", 0x2030},
    {"lsaquo", 0x2039}, {"rsaquo", 0x203A},  {"euro", 0x20AC},    {"fnof", 0x0192},     {"Alpha", 0x0391},
    {"Beta", 0x0392},   {"Gamma", 0x0393},   {"Delta", 0x0394},   {"Epsilon", 0x0395},  {"Zeta", 0x0396},
    {"Eta", 0x0397},    {"Theta", 0x0398},   {"Iota", 0x0399},    {"Kappa", 0x039A},    {"Lambda", 0x039B},
    {"Mu", 0x039C},     {"Nu", 0x039D},      {"Xi", 0x039E},      {"Omicron", 0x039F},  {"Pi", 0x03A0},
    {"Rho", 0x03A1},    {"Sigma", 0x03A3},   {"Tau", 0x03A4},     {"Upsilon", 0x03A5},  {"Phi", 0x03A6},
    {"Chi", 0x03A7},    {"Psi", 0x03A8},     {"Omega", 0x03A9},   {"alpha", 0x03B1},    {"beta", 0x03B2},
    {"gamma", 0x03B3},  {"delta", 0x03B4},   {"epsilon", 0x03B5}, {"zeta", 0x03B6},     {"eta", 0x03B7},
    {"theta", 0x03B8},  {"iota", 0x03B9},    {"kappa", 0x03BA},   {"lambda", 0x03BB},   {"mu", 0x03BC},
    {"nu", 0x03BD},     {"xi", 0x03BE},      {"omicron", 0x03BF}, {"pi", 0x03C0},       {"rho", 0x03C1},
    {"sigmaf", 0x03C2}, {"sigma", 0x03C3},   {"tau", 0x03C4},     {"upsilon", 0x03C5},  {"phi", 0x03C6},
    {"chi", 0x03C7},    {"psi", 0x03C8},     {"omega", 0x03C9},   {"thetasym", 0x03D1}, {"upsih", 0x03D2},
    {"piv", 0x03D6},    {"bull", 0x2022},    {"hellip", 0x2026},  {"prime", 0x2032},    {"Prime", 0x2033},
    {"oline", 0x203E},  {"frasl", 0x2044},   {"weierp", 0x2118},  {"image", 0x2111},    {"real", 0x211C},
    {"trade", 0x2122},  {"alefsym", 0x2135}, {"larr", 0x2190},    {"uarr", 0x2191},     {"rarr", 0x2192},
    {"darr", 0x2193},   {"harr", 0x2194},    {"crarr", 0x21B5},   {"lArr", 0x21D0},     {"uArr", 0x21D1},
    {"rArr", 0x21D2},   {"dArr", 0x21D3},    {"hArr", 0x21D4},    {"forall", 0x2200},   {"part", 0x2202},
    {"exist", 0x2203},  {"empty", 0x2205},   {"nabla", 0x2207},   {"isin", 0x2208},     {"notin", 0x2209},
    {"ni", 0x220B},     {"prod", 0x220F},    {"sum", 0x2211},     {"minus", 0x2212},    {"lowast", 0x2217},
    {"radic", 0x221A},  {"prop", 0x221D},    {"infin", 0x221E},   {"ang", 0x2220},      {"and", 0x2227},
    {"or", 0x2228},     {"cap", 0x2229},     {"cup", 0x222A},     {"int", 0x222B},      {"there4", 0x2234},
    {"sim", 0x223C},    {"cong", 0x2245},    {"asymp", 0x2248},   {"ne", 0x2260},       {"equiv", 0x2261},
    {"le", 0x2264},     {"ge", 0x2265},      {"sub", 0x2282},     {"sup", 0x2283},      {"nsub", 0x2284},
    {"sube", 0x2286},   {"supe", 0x2287},    {"oplus", 0x2295},   {"otimes", 0x2297},   {"perp", 0x22A5},
    {"sdot", 0x22C5},   {"lceil", 0x2308},   {"rceil", 0x2309},   {"lfloor", 0x230A},   {"rfloor", 0x230B},
    {"lang", 0x2329},   {"rang", 0x232A},    {"loz", 0x25CA},     {"spades", 0x2660},   {"clubs", 0x2663},
    {"hearts", 0x2665}, {"diams", 0x2666},
};
// With the 100 names above this makes the 252 that UTF-8 text can use. No index covers this table;
// it is searched from the top.
static_assert(std::size(WideEntityTable) == 152);

// Names are in capitals because ReadColor raises its text before comparing. The longest has seven
// letters, which matters for the cut ReadColor makes.
constexpr TColorName ColorTable[] = {
    {"BLACK", RGB(0, 0, 0)},       {"MAROON", RGB(128, 0, 0)},    {"GREEN", RGB(0, 128, 0)},
    {"OLIVE", RGB(128, 128, 0)},   {"NAVY", RGB(0, 0, 128)},      {"PURPLE", RGB(128, 0, 128)},
    {"TEAL", RGB(0, 128, 128)},    {"GRAY", RGB(128, 128, 128)},  {"SILVER", RGB(192, 192, 192)},
    {"RED", RGB(255, 0, 0)},       {"LIME", RGB(0, 255, 0)},      {"YELLOW", RGB(255, 255, 0)},
    {"BLUE", RGB(0, 0, 255)},      {"FUCHSIA", RGB(255, 0, 255)}, {"AQUA", RGB(0, 255, 255)},
    {"WHITE", RGB(255, 255, 255)},
};
// The name search in ReadColor walks these rows one after another, so a repeated name would give
// the color of its first row.
static_assert(std::size(ColorTable) == 16);

// Indexed by code; the three shared codes carry their symbol names.
constexpr std::string_view SymbolNames[] = {
    "TagHtml",
    "TagTitle",
    "TagBody",
    "TagHead",
    "TagP",
    "EndP",
    "TagB",
    "EndB",
    "TagI",
    "EndI",
    "EndHtml",
    "EndTitle",
    "EndBody",
    "EndHead",
    "TagBr",
    "TagH",
    "EndH",
    "TagEm",
    "EndEm",
    "TagStrong",
    "EndStrong",
    "TagU",
    "EndU",
    "TagHr",
    "TagCite",
    "TagVar",
    "EndCite",
    "EndVar",
    "TagBase",
    "TagTt",
    "TagCode",
    "TagKbd",
    "TagSamp",
    "EndTt",
    "EndCode",
    "EndKbd",
    "EndSamp",
    "TagOl",
    "EndOl",
    "TagLi",
    "TagUl",
    "EndUl",
    "TagDir",
    "EndDir",
    "TagMenu",
    "EndMenu",
    "TagDl",
    "EndDl",
    "TagDd",
    "TagDt",
    "TagAddress",
    "EndAddress",
    "TagBlockQuote",
    "EndBlockQuote",
    "TagPre",
    "EndPre",
    "TagImg",
    "TagCenter",
    "EndCenter",
    "AttrUnlisted",
    "TagA",
    "EndA",
    "AttrHref",
    "AttrName",
    "AttrSrc",
    "AttrAlt",
    "AttrAlign",
    "LoneChar",
    "",
    "TagUnlisted",
    "TextToken",
    "InputEnd",
    "AttrLink",
    "AttrBgColor",
    "AttrBackground",
    "TagTable",
    "EndTable",
    "TagTd",
    "EndTd",
    "TagTr",
    "EndTr",
    "TagTh",
    "EndTh",
    "AttrColSpan",
    "AttrRowSpan",
    "AttrBorder",
    "AttrCellPadding",
    "AttrCellSpacing",
    "AttrVAlign",
    "AttrWidth",
    "TagCaption",
    "EndCaption",
    "AttrStart",
    "TagButton",
    "TagInput",
    "AttrValue",
    "AttrType",
    "AttrCheckBox",
    "AttrRadio",
    "TagForm",
    "EndForm",
    "AttrMethod",
    "AttrAction",
    "AttrChecked",
    "AttrSize",
    "AttrMaxLength",
    "TagTextArea",
    "EndTextArea",
    "AttrCols",
    "AttrRows",
    "TagSelect",
    "EndSelect",
    "TagOption",
    "EndOption",
    "TagSelected",
    "AttrMultiple",
    "TagFont",
    "EndFont",
    "AttrColor",
    "AttrFace",
    "TagBaseFont",
    "AttrTransp",
    "TagSub",
    "EndSub",
    "TagSup",
    "EndSup",
    "AttrClear",
    "AttrIsMap",
    "TagBig",
    "EndBig",
    "TagSmall",
    "EndSmall",
    "AttrBorderColor",
    "TagMap",
    "EndMap",
    "TagArea",
    "AttrShape",
    "AttrCoords",
    "AttrNoHref",
    "AttrUseMap",
    "AttrHeight",
    "AttrPlain",
    "TagFrameSet",
    "EndFrameSet",
    "TagFrame",
    "AttrTarget",
    "TagNoFrames",
    "EndNoFrames",
    "AttrNoResize",
    "AttrScrolling",
    "AttrHSpace",
    "TagScript",
    "EndScript",
    "AttrLanguage",
    "TagDiv",
    "EndDiv",
    "TagS",
    "EndS",
    "TagStrike",
    "EndStrike",
    "AttrFrameBorder",
    "AttrMarginWidth",
    "AttrMarginHeight",
    "TagBgSound",
    "AttrLoop",
    "AttrOnClick",
    "TagWrap",
    "AttrNoShade",
    "TagMeta",
    "AttrHttpEquiv",
    "AttrContent",
    "AttrEncType",
    "SourceLineEnd",
    "AttrId",
};
// SymbolName indexes the table by code without a further check, so there must be a row for every
// code up to LastHtmlSymbol. Only the count is tested: two rows swapped would still build and give
// wrong names, so a new row has to go at the place of its code.
static_assert(std::size(SymbolNames) == LastHtmlSymbol + 1);
// clang-format on

// Tag and attribute words are looked up once per tag and attribute, so each
// table has a hash index: open addressing over a power of two at least four
// times its size, keyed by the word's first eight bytes, which tell a
// shorter word by themselves. A word equal to an earlier one is not
// indexed, so the first equal entry in table order still wins.
constexpr std::uint64_t WordKey(std::string_view word)
{
    // The first character lands in the lowest byte: "HR" gives 0x5248, from 0x48 for H and 0x52
    // for R. Bytes past the end of a short word stay 0.
    std::uint64_t key = 0;
    // Stopping at eight characters keeps the largest shift at 56; a shift by 64 would be undefined
    // for a 64-bit value.
    for (std::size_t i = 0; i < word.size() && i < 8; ++i)
        key |= std::uint64_t(std::uint8_t(word[i])) << (8 * i);
    return key;
}

// Words are a few letters: compared in place rather than by a library call.
constexpr bool SameWord(std::string_view a, std::string_view b)
{
    // Equal lengths are what allow the loop below to index both words with one counter.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// A hash index over one table, filled wholly by its constructor and never changed later.
// Collisions move on to the next slot, and since nothing is ever removed, an empty slot proves
// that a word is absent. It stores row numbers and keys but not the table, so a lookup must be
// given the same table the index was built from.
template <class Entry, std::size_t N>
struct TWordIndex {
    static constexpr int SlotBits = [] {
        // Sixteen slots at least. The 64 tag words need 256 slots, so bits ends at 8; the 59
        // attribute rows ask for 236 and end at 8 too.
        int bits = 4;
        while ((std::size_t(1) << bits) < 4 * N)
            ++bits;
        return bits;
    }();
    // A power of two, so that "& (Slots - 1)" wraps a probe from the last slot to the first. At
    // most a quarter of the slots is ever filled, which guarantees the empty slot that ends each
    // probe.
    static constexpr std::size_t Slots = std::size_t(1) << SlotBits;
    // Row numbers are stored plus one in 16 bits; this bound keeps the largest of them from
    // overflowing to 0, which would read as an empty slot.
    static_assert(N < 65535);

    static constexpr std::size_t SlotOf(std::uint64_t key)
    {
        // The product wraps modulo 2^64 and its top SlotBits bits are the slot, so the result is
        // always below Slots. The top bits are used because every byte of the key can affect them,
        // while the low bits depend on the first characters alone.
        return std::size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - SlotBits));
    }

    // Runs at compile time for the two indexes below, so a fault in filling them would stop the
    // build rather than show at run time.
    explicit constexpr TWordIndex(const Entry (&table)[N])
    {
        for (std::size_t i = 0; i < N; ++i) {
            std::uint64_t key = WordKey(table[i].Word);
            std::size_t slot = SlotOf(key);
            bool known = false;
            // Equal words have equal keys and start at the same slot, so an earlier copy must lie
            // in the run of filled slots walked here. The walk goes on to the empty slot even
            // after a match, as the slot is needed only for a new word.
            for (; Entries[slot] != 0; slot = (slot + 1) & (Slots - 1))
                known = known || SameWord(table[Entries[slot] - 1].Word, table[i].Word);
            // The second VALUE row of the attribute table is left out here.
            if (known) continue;
            Entries[slot] = static_cast<std::uint16_t>(i + 1);
            // Kept beside the row number so that a lookup can pass over a colliding word without
            // touching the table.
            Keys[slot] = key;
        }
    }
    // Entry index + 1, 0 for an empty slot, and the entry's key.
    std::array<std::uint16_t, Slots> Entries{};
    // Meaningful only where Entries is not 0: an empty slot has the key 0, which is also the key
    // of an empty word.
    std::array<std::uint64_t, Slots> Keys{};
};

// Entry type and row count are deduced from the table, so an index resizes itself when rows are
// added.
constexpr TWordIndex TagIndex(TagWordTable);
constexpr TWordIndex AttributeIndex(AttributeWordTable);

// Returns a pointer into the table, valid for the whole run of the program, or null when the word
// is not listed. The template parameters tie index and table together by type and size only;
// passing the matching pair is up to the caller.
template <class Entry, std::size_t N>
const Entry* FindWord(const Entry (&table)[N], const TWordIndex<Entry, N>& index, std::string_view word)
{
    using Index = TWordIndex<Entry, N>;
    std::uint64_t key = WordKey(word);
    // Follows the same path from the same first slot as the constructor did, so a listed word is
    // met before the first empty slot. An empty word has the key 0 and finds nothing, since no row
    // has a word of length 0.
    for (std::size_t slot = Index::SlotOf(key); index.Entries[slot] != 0; slot = (slot + 1) & (Index::Slots - 1)) {
        // Another word that shares the slot or was pushed along to it; the wanted one may still
        // follow.
        if (index.Keys[slot] != key) continue;
        const Entry& entry = table[index.Entries[slot] - 1];
        // Up to eight characters, equal key and length already prove the words equal. The length
        // is needed because "TEXTAREA" and "TEXTAREAS" have the same key, and the full comparison
        // because "BACKGROUND" and "BACKGROUNX" agree in both key and length.
        if (entry.Word.size() == word.size() && (word.size() <= 8 || SameWord(entry.Word, word))) return &entry;
    }
    return nullptr;
}

// Takes either case, since ReadHex is handed the text as written. -1 marks a character that is no
// hexadecimal digit.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "$" and the text as a hexadecimal integer of one to eight digits.
std::optional<std::uint32_t> ReadHex(std::string_view text)
{
    // Eight digits fill the 32 bits exactly; a ninth would push the first one out unnoticed. An
    // empty text is a failure, not the value 0.
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        int digit = HexValue(c);
        // One wrong character rejects the whole text: no value is given for the digits before it.
        if (digit < 0) return std::nullopt;
        // Each digit moves the earlier ones up by four bits: "1F" goes from 0 to 1 and then to
        // 0x1F, which is 31.
        value = value << 4 | std::uint32_t(digit);
    }
    return value;
}

}   // namespace

std::span<const TTagWord> TagWords() { return TagWordTable; }
// Shows the rows as laid out, so a caller that walks them meets VALUE twice, unlike one that goes
// through FindAttributeWord.
std::span<const TAttributeWord> AttributeWords() { return AttributeWordTable; }
// The single-byte entities only; the wide ones can be reached through FindUnicodeEntity alone.
std::span<const TEntity> Entities() { return EntityWordTable; }
std::span<const TColorName> ColorNames() { return ColorTable; }

// Null for an unlisted word. A listed word may still have no closing symbol, as with BR or LI, so
// End has to be tested before it is used.
const TTagWord* FindTagWord(std::string_view word) { return FindWord(TagWordTable, TagIndex, word); }

// Never fails: a word outside the table comes back as AttrUnlisted, so the scanner can read the
// attribute's value and move on as with any other.
THtmlSymbol FindAttributeWord(std::string_view word)
{
    const TAttributeWord* entry = FindWord(AttributeWordTable, AttributeIndex, word);
    return entry ? entry->Code : AttrUnlisted;
}

namespace {

// Entity names are bucketed by their first character (they are ASCII letters
// and digits), in table order.
struct TEntityIndex {
    // Each bucket has room for 16 rows; the fullest, for "a", holds 9. Being evaluated at compile
    // time, a bucket that ran over would be refused by the compiler. Row numbers are stored in one
    // byte, which limits the entity table to 256 rows.
    constexpr TEntityIndex()
    {
        for (std::size_t i = 0; i < std::size(EntityWordTable); ++i) {
            // The mask keeps the bucket number below 128. Capitals and small letters fall into
            // different buckets, as names differ by case.
            auto first = std::size_t(std::uint8_t(EntityWordTable[i].Name[0]) & 0x7F);
            Entries[first][Counts[first]++] = static_cast<std::uint8_t>(i);
        }
    }
    std::array<std::array<std::uint8_t, 16>, 128> Entries{};
    // How many rows of each bucket are in use. The unused ones hold 0, which would otherwise be
    // taken for row 0, "amp".
    std::array<std::uint8_t, 128> Counts{};
};

constexpr TEntityIndex EntityIndex;

}   // namespace

std::optional<char> FindEntity(std::string_view name)
{
    // An empty name has no first character to choose a bucket by, and there are only 128 buckets,
    // so a byte from 128 up must be turned away before it is used as an index.
    if (name.empty() || std::uint8_t(name[0]) >= 128) return std::nullopt;
    auto first = std::size_t(std::uint8_t(name[0]));
    for (std::size_t i = 0; i < EntityIndex.Counts[first]; ++i) {
        const TEntity& entity = EntityWordTable[EntityIndex.Entries[first][i]];
        // Case counts: "Eacute" gives the byte 0xC9 and "eacute" 0xE9.
        if (SameWord(entity.Name, name)) return entity.Byte;
    }
    return std::nullopt;
}

// Wants UTF-8 output in mind: the result is a code point for the caller to encode, not a byte to
// append.
std::optional<char32_t> FindUnicodeEntity(std::string_view name)
{
    // The conversion through an unsigned byte matters where char is signed: "eacute" would
    // otherwise be -23 and widen to 0xFFFFFFE9 instead of 0xE9.
    if (std::optional<char> byte = FindEntity(name)) return char32_t(std::uint8_t(*byte));
    // Reached only by names the narrow table lacks, so an unknown name costs a pass over all the
    // rows.
    for (const TWideEntity& entity : WideEntityTable)
        if (entity.Name == name) return entity.CodePoint;
    return std::nullopt;
}

std::string_view SymbolName(int code)
{
    // A code outside the table gives an empty view. That alone does not prove a code out of range,
    // because one row inside it is empty as well.
    return code >= 0 && code <= LastHtmlSymbol ? SymbolNames[code] : std::string_view();
}

std::string_view AttributeName(int code)
{
    // These three codes are shared with other symbols, whose names SymbolNames carries; only a
    // caller who knows that the code is an attribute's can get the attribute name, by asking here.
    switch (code) {
    case AttrText: return "AttrText";
    case AttrSelected: return "AttrSelected";
    case AttrWrap: return "AttrWrap";
    default: return SymbolName(code);
    }
}

// Tries the text as a color name, then as hexadecimal digits. On false, color is left as it was,
// so a caller can set a default beforehand. The text itself may change: its first "#" is removed
// once no name has matched, even if the digits then prove unreadable.
bool ReadColor(std::string& text, TColor& color)
{
    if (text.empty()) return false;
    // Ten characters are enough: a longer text is cut to ten, which is still longer than any name,
    // so the cut cannot make it match one.
    std::string name = UpperCase(std::string_view(text).substr(0, 10));
    for (const TColorName& entry : ColorTable) {
        if (entry.Name == name) {
            color = entry.Color;
            return true;
        }
    }
    // Only the first "#" goes, wherever it stands: "#FF8000" becomes "FF8000", while a second one
    // stays and makes ReadHex fail.
    if (std::size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash, 1);
    // "FF8000" is read as 0xFF8000, giving red 255, green 128 and blue 0. Fewer digits fill up
    // from the low end: "FFF" is 0x000FFF, so red 0, green 15 and blue 255.
    std::optional<std::uint32_t> value = ReadHex(text);
    if (!value) return false;
    // The text is red-green-blue from the high byte down; the platform's
    // layout has red in the lowest byte. The highest byte is dropped.
    color = RGB(int(*value >> 16 & 0xFF), int(*value >> 8 & 0xFF), int(*value & 0xFF));
    return true;
}
