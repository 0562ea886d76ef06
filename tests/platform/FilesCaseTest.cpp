// Telling a disc name spelt as its entries are from one that resolves only
// because the platform folds case; links that lead off the disc; reading
// each folder's names once.
#include "platform/Files.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

TEST(DiscNameCase, OnlyNamesSpeltAsTheirEntriesMatch)
{
    std::filesystem::path root = TestFolder("case");
    WriteFile(root / "Data" / "fon.bmp", "x");
    WriteFile(root / "History" / "Pics" / "Band.GIF", "x");
    SetDiscRoot(root.string());
    ASSERT_TRUE(SetCurrentDir("\\History"));
    struct Case {
        const char* name;
        bool resolves;
        bool matches;
    };
    const Case cases[] = {
        {"\\Data\\fon.bmp", true, true},      {"D:/Data/fon.bmp", true, true},
        {"Pics\\Band.GIF", true, true},   // relative to the current directory
        {"..\\Data\\.\\fon.bmp", true, true}, {"\\Data", true, true},
        {"\\data\\fon.bmp", true, false},   // a folder folded
        {"\\Data\\FON.BMP", true, false},   // the file folded
        {"pics\\band.gif", true, false},      {"\\Data\\none.bmp", false, false},
        {"\\Data\\fon.bmp\\x", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveDiscPath(c.name).has_value(), c.resolves) << c.name;
        EXPECT_EQ(NameMatchesCase(c.name), c.matches) << c.name;
    }
    SetCurrentDir("\\");
}

// A symbolic link on the disc is followed only while it stays on the disc: a
// name is resolved to its real path, and one outside the root names nothing.
TEST(DiscNames, LinksOutOfTheDiscNameNothing)
{
    std::filesystem::path base = TestFolder("links");
    std::filesystem::path root = base / "disc", outside = base / "outside";
    WriteFile(root / "Data" / "fon.bmp", "x");
    WriteFile(outside / "secret.txt", "x");
    std::filesystem::create_symlink(outside / "secret.txt", root / "Data" / "out.txt");
    std::filesystem::create_directory_symlink(outside, root / "Away");
    std::filesystem::create_symlink(root / "Data" / "fon.bmp", root / "fon-link.bmp");
    std::filesystem::create_symlink("../Data", root / "Data" / "Loop");
    SetDiscRoot(root.string());
    struct Case {
        const char* name;
        bool exists;
    };
    const Case cases[] = {
        {"\\Data\\out.txt", false},      // a file link out of the disc
        {"\\Away\\secret.txt", false},   // a folder link out of it
        {"\\away\\SECRET.TXT", false},   // found without regard to case, still outside
        {"\\fon-link.bmp", true},        // a link that stays on the disc
        {"\\Data\\Loop\\fon.bmp", true}, {"\\Data\\fon.bmp", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
        EXPECT_EQ(ResolveDiscPath(c.name).has_value(), c.exists) << c.name;
        if (!c.exists) {
            EXPECT_FALSE(NameMatchesCase(c.name)) << c.name;
        }
    }
}

// A folder's names are read once while it is unchanged, however many names
// are looked for in it without regard to case; a change is seen.
TEST(DiscNames, AFolderIsReadOncePerChange)
{
    namespace fs = std::filesystem;
    fs::path root = TestFolder("index");
    for (int i = 0; i < 2000; ++i)
        WriteFile(root / "Pics" / ("Photo" + std::to_string(i) + ".gif"), "");
    // As on a disc: unchanged for long before it is read.
    for (const fs::path& folder : {root / "Pics", root})
        fs::last_write_time(folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
    SetDiscRoot(root.string());
    long long before = FolderReadCount();
    for (int i = 0; i < 500; ++i) {
        EXPECT_FALSE(FileExists("\\Pics\\missing" + std::to_string(i) + ".gif"));
        EXPECT_TRUE(FileExists("\\pics\\PHOTO" + std::to_string(i) + ".GIF"));
        EXPECT_TRUE(NameMatchesCase("\\Pics\\Photo" + std::to_string(i) + ".gif"));
    }
    EXPECT_EQ(FolderReadCount() - before, 2);   // the root (for "pics") and Pics
    WriteFile(root / "Pics" / "New.gif", "");
    EXPECT_TRUE(FileExists("\\Pics\\NEW.GIF"));
    EXPECT_EQ(FolderReadCount() - before, 3);
}

TEST(DiscNames, StepsAboveTheRootAreTold)
{
    SetDiscRoot(TestFolder("steps").string());
    const std::pair<const char*, bool> cases[] = {
        {"\\a\\..\\b.gif", false}, {"\\a\\..\\..\\b.gif", true}, {"..\\b.gif", true}, {"D:\\..\\b", true},
        {"b.gif", false},
    };
    for (const auto& [name, climbs] : cases)
        EXPECT_EQ(NameClimbsAboveRoot(name), climbs) << name;
}
