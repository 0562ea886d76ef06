// Telling a disc name spelt as its entries are from one that resolves only
// because the platform folds case.
#include "platform/Files.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(DiscNameCase, OnlyNamesSpeltAsTheirEntriesMatch)
{
    std::filesystem::path root = TestFolder("case");
    WriteFile(root / "Data" / "fon.bmp", "x");
    WriteFile(root / "History" / "Pics" / "Band.GIF", "x");
    SetDiscRoot(root.string());
    ASSERT_TRUE(SetCurrentDir("\\History"));
    struct Case { const char* name; bool resolves; bool matches; };
    const Case cases[] = {
        {"\\Data\\fon.bmp", true, true},
        {"D:/Data/fon.bmp", true, true},
        {"Pics\\Band.GIF", true, true},                // relative to the current directory
        {"..\\Data\\.\\fon.bmp", true, true},
        {"\\Data", true, true},
        {"\\data\\fon.bmp", true, false},              // a folder folded
        {"\\Data\\FON.BMP", true, false},              // the file folded
        {"pics\\band.gif", true, false},
        {"\\Data\\none.bmp", false, false},
        {"\\Data\\fon.bmp\\x", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveDiscPath(c.name).has_value(), c.resolves) << c.name;
        EXPECT_EQ(NameMatchesCase(c.name), c.matches) << c.name;
    }
    SetCurrentDir("\\");
}
