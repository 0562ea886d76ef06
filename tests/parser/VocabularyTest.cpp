/*
 * Pins down the tables of tag words, attribute words, entities and colour names, along with the
 * functions that look things up in them. The first test walks the whole word tables and gathers
 * the users of each code, so a clash or a lost entry shows as a wrong set or a wrong total. The
 * others probe single look-ups, hits and misses alike, and the set arithmetic on symbol codes. The
 * tests share no state and can run in any order.
 */
#include "parser/VeskVocab.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

TEST(Vocabulary, EveryCodeBelongsToOneWordExceptTheSharedOnes)
{
    std::map<int, std::set<std::string>> users;   // code -> what uses it
    auto words = TagWords();
    ASSERT_EQ(words.size(), 64u);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The < and </ prefixes keep a tag's start, its end and an attribute of the same spelling
        // apart, so WRAP the tag and WRAP the attribute count as two users of one code.
        users[words[i].Start].insert("<" + std::string(words[i].Word));
        // Table order matters: the 48 words with an end code come first, the 16 without one after
        // them.
        EXPECT_EQ(words[i].End.has_value(), i < 48) << words[i].Word;
        if (words[i].End) users[*words[i].End].insert("</" + std::string(words[i].Word));
    }
    ASSERT_EQ(AttributeWords().size(), 59u);   // with HTML 4's ID
    for (const TAttributeWord& word : AttributeWords())
        users[word.Code].insert(std::string(word.Word));
    for (int special : {AttrUnlisted, LoneChar, TagUnlisted, TextToken, InputEnd, SourceLineEnd})
        users[special].insert("special");

    // The 64 start codes, 48 end codes, 58 distinct attribute codes (59 words, VALUE twice) and 6
    // special ones make 176; three codes have two users, which leaves 173.
    EXPECT_EQ(users.size(), 173u);
    EXPECT_FALSE(users.contains(68));
    const std::map<int, std::set<std::string>> shared = {
        {TextToken, {"TEXT", "special"}},
        {AttrSelected, {"<SELECTED", "SELECTED"}},
        {AttrWrap, {"<WRAP", "WRAP"}},
        {AttrValue, {"VALUE"}},   // twice in the table
    };
    for (const auto& [code, names] : users) {
        auto expected = shared.find(code);
        if (expected != shared.end())
            EXPECT_EQ(names, expected->second) << code;
        else
            EXPECT_EQ(names.size(), 1u) << code << " " << *names.begin();
        EXPECT_FALSE(SymbolName(code).empty()) << code;
    }
}

TEST(Vocabulary, LookUps)
{
    struct TagCase {
        const char* word;
        int start;
        int end;   // -1: no end code; -2: no such word
    };
    const TagCase tags[] = {
        {"HTML", TagHtml, EndHtml},
        {"H", TagH, EndH},
        {"TR", TagTr, EndTr},
        {"LI", TagLi, -1},
        {"META", TagMeta, -1},
        {"SELECTED", TagSelected, -1},
        {"html", 0, -2},
        {"H1", 0, -2},
        {"", 0, -2},
        {"BLINK", 0, -2},
    };
    for (const TagCase& c : tags) {
        const TTagWord* word = FindTagWord(c.word);
        // Stops at a wrong hit or miss, so a null word past this point is an expected miss and is
        // skipped before it is dereferenced.
        ASSERT_EQ(word != nullptr, c.end != -2) << c.word;
        if (!word) continue;
        EXPECT_EQ(word->Start, c.start) << c.word;
        EXPECT_EQ(word->End ? int(*word->End) : -1, c.end) << c.word;
    }
    EXPECT_EQ(FindAttributeWord("HTTP-EQUIV"), AttrHttpEquiv);
    EXPECT_EQ(FindAttributeWord("VALUE"), AttrValue);
    EXPECT_EQ(FindAttributeWord("ENCTYPE"), AttrEncType);
    EXPECT_EQ(FindAttributeWord("ID"), AttrId);
    EXPECT_EQ(FindAttributeWord("href"), AttrUnlisted);
    EXPECT_EQ(FindAttributeWord("NOWRAP"), AttrUnlisted);
}

TEST(Vocabulary, EntityTable)
{
    auto entities = Entities();
    ASSERT_EQ(entities.size(), 100u);
    EXPECT_EQ(FindEntity("amp"), '&');
    EXPECT_EQ(FindEntity("lt"), '<');
    EXPECT_EQ(FindEntity("gt"), '>');
    EXPECT_EQ(FindEntity("quot"), '"');
    // From the fifth entry on, the table runs without gaps through the upper Latin-1 bytes: index
    // 4 is 160 and index 99 is 255. The cast matters where char is signed, since 160 would
    // otherwise compare as -96.
    for (std::size_t i = 4; i < entities.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(entities[i].Byte), i + 156) << entities[i].Name;
    EXPECT_EQ(entities[4].Name, "nbsp");
    EXPECT_EQ(entities[99].Name, "yuml");
    EXPECT_EQ(FindEntity("AElig"), '\xC6');
    EXPECT_EQ(FindEntity("aelig"), '\xE6');
    EXPECT_EQ(FindEntity("AMP"), std::nullopt);
}

TEST(Vocabulary, ReadColor)
{
    struct ColorCase {
        const char* text;
        bool ok;
        TColor color;
        const char* textAfter;
    };
    // Colours are stored as 0xBBGGRR, and a short hex number is read as a plain value: #123 is
    // 0x000123, so red 00, green 01, blue 23, which gives 0x230100. The # is removed from the
    // caller's string wherever it stands, even when the read then fails.
    const ColorCase cases[] = {
        {"red", true, 0x0000FF, "red"},
        {"#FF0000", true, 0x0000FF, "FF0000"},
        {"ff0000", true, 0x0000FF, "ff0000"},
        {"Navy", true, 0x800000, "Navy"},
        {"FUCHSIA", true, 0xFF00FF, "FUCHSIA"},
        {"#123", true, 0x230100, "123"},
        {"a#b", true, 0xAB0000, "ab"},
        {"#80FF0000", true, 0x0000FF, "80FF0000"},   // the highest byte is dropped
        {"#GG0000", false, 0, "GG0000"},
        {"", false, 0, ""},
        {"#", false, 0, ""},
        {"123456789", false, 0, "123456789"},
        {"reddish", false, 0, "reddish"},
        {"#FF 00", false, 0, "FF 00"},
    };
    for (const ColorCase& c : cases) {
        std::string text = c.text;
        TColor color = 0x12345678;
        EXPECT_EQ(ReadColor(text, color), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(color, c.color) << c.text;
        }
        EXPECT_EQ(text, c.textAfter) << c.text;
    }
    ASSERT_EQ(ColorNames().size(), 16u);
    for (const TColorName& entry : ColorNames()) {
        std::string text(entry.Name);
        TColor color = 0;
        EXPECT_TRUE(ReadColor(text, color));
        EXPECT_EQ(color, entry.Color);
    }
}

TEST(Vocabulary, SymbolSetsAndNames)
{
    int attributeTags = 0, contentSymbols = 0;
    for (int code = 0; code < TSymbolSet::Bits; ++code) {
        attributeTags += AttributeTags.Contains(code);
        contentSymbols += ContentSymbols.Contains(code);
    }
    EXPECT_EQ(attributeTags, 31);
    EXPECT_EQ(contentSymbols, 9);
    EXPECT_FALSE(AttributeTags.Contains(-1));
    EXPECT_FALSE(AttributeTags.Contains(TSymbolSet::Bits));
    // Evaluated left to right at compile time: EndP enters with the first set and is taken out
    // again by the last.
    constexpr TSymbolSet stops = TSymbolSet{TagP, EndP} + TSymbolSet{TagBr} - TSymbolSet{EndP};
    static_assert(stops.Contains(TagP) && stops.Contains(TagBr) && !stops.Contains(EndP));

    EXPECT_EQ(SymbolName(TextToken), "TextToken");
    EXPECT_EQ(AttributeName(AttrText), "AttrText");
    EXPECT_EQ(SymbolName(TagWrap), "TagWrap");
    EXPECT_EQ(AttributeName(AttrWrap), "AttrWrap");
    EXPECT_EQ(AttributeName(AttrHref), "AttrHref");
    EXPECT_EQ(SymbolName(68), "");
    EXPECT_EQ(SymbolName(200), "");
}
