// Numbers from pages at the ends of the int range: font sizes, list starts
// and rule widths are clamped where they are read, to what the program can
// use, with the same outcome as any other value beyond the limit.
#include "BuildTestSupport.h"

namespace {

struct TClampCase {
    const char* source;
    const char* text;   // the section to look at
    const char* spans;
};

constexpr TClampCase FontSizeCases[] = {
    {"<FONT SIZE=+2147483647>a</FONT>b", "ab", "0:36 1:12"},
    {"<FONT SIZE=2147483647>a", "a", "0:36"},
    {"<FONT SIZE=-2147483648>a", "a", "0:8"},
    {"<BASEFONT SIZE=7><FONT SIZE=-2147483648>a", "a", "0:8"},
    {"<BASEFONT SIZE=+2147483647>a<FONT SIZE=-1>b", "ab", "0:36 1:24"},
    {"<BASEFONT SIZE=1><FONT SIZE=+2147483647>a", "a", "0:36"},
};

TEST_F(BuildFixture, FontSizesAtTheEndsOfTheIntRange)
{
    for (const TClampCase& c : FontSizeCases) {
        Build(c.source);
        EXPECT_EQ(SpansOf(c.text), c.spans) << c.source;
    }
}

// A start beyond a billion counts on from a billion.
TEST_F(BuildFixture, ListStartAtTheEndOfTheIntRange)
{
    Build("<OL START=2147483647><LI>a<LI>b</OL>");
    EXPECT_EQ(Outline(), R"("" ol10000000001"a"@1 ol10000000011"b"@1)");
    Build("<OL START=999999999><LI>a<LI>b</OL>");
    EXPECT_EQ(Outline(), R"("" ol9999999991"a"@1 ol10000000001"b"@1)");
}

// A rule as wide as an int can say is 2^24 pixels wide, for every alignment.
TEST_F(BuildFixture, RuleWidthAtTheEndOfTheIntRange)
{
    for (const char* align : {"left", "center", "right"}) {
        Build(std::string("<HR WIDTH=2147483647 ALIGN=") + align + ">");
        const THorzLine* rule = nullptr;
        for (const TSectionBase& section : Root)
            if (!rule) rule = dynamic_cast<const THorzLine*>(&section);
        ASSERT_NE(rule, nullptr) << align;
        EXPECT_EQ(rule->SpecWidth, 1 << 24) << align;
        EXPECT_FALSE(rule->SpecWidthIsPercent) << align;
    }
}

// A picture as big as an int can say, floating or not, is shown 100000
// pixels wide and high: its band and its line stay inside an int.
TEST_F(BuildFixture, PictureSizeAtTheEndOfTheIntRange)
{
    for (const char* align : {"left", "right", "middle"}) {
        Build(std::string("<IMG SRC=none.gif ALIGN=") + align +
              " WIDTH=2147483647 HEIGHT=2147483647 HSPACE=2147483647>text beside it");
        Layout(780);
        const TSection* text = nullptr;
        for (const TSectionBase& section : Root)
            if (!text) text = dynamic_cast<const TSection*>(&section);
        ASSERT_NE(text, nullptr) << align;
        ASSERT_EQ(text->Images.Count(), 1) << align;
        EXPECT_EQ(text->Images[0].ImageWidth, 100000) << align;
        EXPECT_EQ(text->Images[0].ImageHeight, 100000) << align;
    }
}

}   // namespace
