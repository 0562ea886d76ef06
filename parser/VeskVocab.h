// The vocabulary of the HTML dialect: the symbol codes, the tag, attribute,
// entity and colour tables, the symbol sets, and ReadColor. It includes
// nothing of the document model, which reads attributes by these codes.
#pragma once

#include "support/HtmlSymbol.h"

#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A set of symbol codes, one bit each for the codes 0 to 175 (22 bytes).
class TSymbolSet {
public:
    static constexpr int Bits = 176;
    constexpr TSymbolSet() = default;
    constexpr TSymbolSet(std::initializer_list<THtmlSymbol> codes)
    {
        for (THtmlSymbol code : codes)
            Include(code);
    }
    constexpr bool Contains(int code) const
    {
        return code >= 0 && code < Bits && (Bytes[std::size_t(code) / 8] >> (code % 8) & 1) != 0;
    }
    constexpr void Include(THtmlSymbol code)
    {
        Bytes[std::size_t(code) / 8] = std::uint8_t(Bytes[std::size_t(code) / 8] | 1 << (code % 8));
    }
    constexpr void Exclude(THtmlSymbol code)
    {
        Bytes[std::size_t(code) / 8] = std::uint8_t(Bytes[std::size_t(code) / 8] & ~(1 << (code % 8)));
    }
    friend constexpr TSymbolSet operator+(TSymbolSet a, const TSymbolSet& b)
    {
        for (std::size_t i = 0; i < a.Bytes.size(); ++i)
            a.Bytes[i] = std::uint8_t(a.Bytes[i] | b.Bytes[i]);
        return a;
    }
    friend constexpr TSymbolSet operator-(TSymbolSet a, const TSymbolSet& b)
    {
        for (std::size_t i = 0; i < a.Bytes.size(); ++i)
            a.Bytes[i] = std::uint8_t(a.Bytes[i] & ~b.Bytes[i]);
        return a;
    }
    friend constexpr bool operator==(const TSymbolSet&, const TSymbolSet&) = default;

private:
    std::array<std::uint8_t, Bits / 8> Bytes{};
};

// The tags whose attributes the scanner keeps in TagAttrs.
inline constexpr TSymbolSet AttributeTags = {
    TagBody,     TagP,        TagBr,     TagH,      TagHr,      TagBase,     TagOl,      TagUl,
    TagImg,      TagA,        TagTable,  TagTd,     TagTr,      TagTh,       TagCaption, TagInput,
    TagForm,     TagTextArea, TagSelect, TagOption, TagFont,    TagBaseFont, TagMap,     TagArea,
    TagFrameSet, TagFrame,    TagScript, TagDiv,    TagBgSound, TagWrap,     TagMeta,
};

// The symbols that clear GapPlaced: content that fills a gap the builder placed.
inline constexpr TSymbolSet ContentSymbols = {
    TagBr, TagH, TagHr, TagImg, TextToken, TagTable, TagInput, TagTextArea, TagSelect,
};

// One word of the tag table; the words after the first 48 have no end code.
struct TTagWord {
    std::string_view Word;
    THtmlSymbol Start;
    std::optional<THtmlSymbol> End;
};

struct TAttributeWord {
    std::string_view Word;
    THtmlSymbol Code;
};

struct TEntity {
    std::string_view Name;
    char Byte;
};

struct TWideEntity {
    std::string_view Name;
    char32_t CodePoint;
};

struct TColorName {
    std::string_view Name;
    TColor Color;
};

// The tables in their defined order.
std::span<const TTagWord> TagWords();               // 64
std::span<const TAttributeWord> AttributeWords();   // 58, VALUE twice
std::span<const TEntity> Entities();                // 100
std::span<const TColorName> ColorNames();           // 16

// Look-ups by a word in capitals (tags, attributes) or as written (entities);
// the first equal entry wins.
const TTagWord* FindTagWord(std::string_view word);
THtmlSymbol FindAttributeWord(std::string_view word);   // AttrUnlisted when absent
std::optional<char> FindEntity(std::string_view name);
// Every entity of HTML 4 (252, names of at most 8 characters) by its code
// point: the table above read as Latin-1, then the rest. For UTF-8 text.
std::optional<char32_t> FindUnicodeEntity(std::string_view name);
constexpr std::size_t MaxUnicodeEntityName = 8;

// The code's name as a symbol (TextToken, TagSelected, TagWrap for the shared
// codes) and as an attribute (AttrText, AttrSelected, AttrWrap); empty for
// the codes that are never produced.
std::string_view SymbolName(int code);
std::string_view AttributeName(int code);

// A colour from a colour name or hexadecimal digits, in the platform's layout
// (red in the lowest byte). A "#" is removed from the caller's text on the way.
bool ReadColor(std::string& text, TColor& color);
