/*
 * Checks how disc names written with backslashes, drive letters and any case are turned into real
 * files under a root folder. The fixture builds a small tree and makes it the disc root before
 * each test. Relative names depend on the current directory, which is shared state, so tests that
 * rely on it set it first. Resolving looks at the files that exist, while expansion works on the
 * text of the name alone.
 */
#include "platform/Files.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

class DiscFiles : public testing::Test {
protected:
    void SetUp() override
    {
        Root = TestFolder("files");
        WriteFile(Root / "Data" / "fon.bmp", "x");
        WriteFile(Root / "History" / "Pics" / "Band.GIF", "x");
        WriteFile(Root / "History" / "history.htm", "x");
        SetDiscRoot(Root.string());
    }
    std::filesystem::path Root;
};

TEST_F(DiscFiles, NamesResolveCaseInsensitivelyAgainstTheRoot)
{
    struct Case {
        const char* current;
        const char* name;
        // Path under the root as the entries are really spelt; null means the name must not
        // resolve.
        const char* native;
    };
    const Case cases[] = {
        {"\\", "\\Data\\fon.bmp", "Data/fon.bmp"},
        {"\\", "\\DATA\\FON.BMP", "Data/fon.bmp"},
        {"\\", "C:\\data\\fon.bmp", "Data/fon.bmp"},   // any drive is the disc
        {"\\", "d:/History/pics/band.gif", "History/Pics/Band.GIF"},
        {"\\History", "pics\\band.gif", "History/Pics/Band.GIF"},   // relative to the current directory
        {"\\History", ".\\history.htm", "History/history.htm"},
        {"\\History", "..\\Data\\fon.bmp", "Data/fon.bmp"},
        {"\\History", "\\..\\..\\Data\\fon.bmp", "Data/fon.bmp"},   // ".." stays at the root
        {"\\", "..\\..\\..\\etc\\passwd", nullptr},
        {"\\", "\\Data\\none.bmp", nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetCurrentDir(c.current));
        std::optional<std::string> path = ResolveDiscPath(c.name);
        if (!c.native) {
            EXPECT_FALSE(path) << c.name;
            continue;
        }
        ASSERT_TRUE(path) << c.name;
        EXPECT_EQ(std::filesystem::path(*path), Root / c.native) << c.name;
    }
}

// A zero byte, raw or decoded from a link's %00, would cut the name where the
// system reads it; such a name means no file at all.
TEST_F(DiscFiles, NamesHoldingAZeroByteResolveToNothing)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes; a plain literal would be cut at the first one when
    // converted to a string.
    const std::string names[] = {"\\Data\\fon.bmp\0.txt"s, "\\Data\0\\..\\..\\x"s, "..\0\\Data\\fon.bmp"s, "\0"s,
                                 "\\History\0"s};
    ASSERT_TRUE(SetCurrentDir("\\"));
    for (const std::string& name : names) {
        EXPECT_FALSE(ResolveDiscPath(name)) << name.size();
        EXPECT_FALSE(FileExists(name));
        EXPECT_FALSE(DirectoryExists(name));
        EXPECT_EQ(NativeDiscPath(name), "");
    }
}

TEST_F(DiscFiles, ExpansionKeepsTheCaseAsWritten)
{
    // The folder on disc is "History", yet the spelling given here is what GetCurrentDir and the
    // expanded names show. The expanded files need not exist, and a C: prefix comes out as D:.
    ASSERT_TRUE(SetCurrentDir("\\history"));
    EXPECT_EQ(GetCurrentDir(), "D:\\history");
    EXPECT_EQ(ExpandFileName("Pics\\x.gif"), "D:\\history\\Pics\\x.gif");
    EXPECT_EQ(ExpandFileName("..\\a.htm"), "D:\\a.htm");
    EXPECT_EQ(ExpandFileName("\\..\\a.htm"), "D:\\a.htm");
    EXPECT_EQ(ExpandFileName("C:\\Disc\\Page.htm"), "D:\\Disc\\Page.htm");
    EXPECT_EQ(ExtractFilePath("D:\\a\\b.htm"), "D:\\a\\");
    EXPECT_EQ(ExtractFileName("D:\\a\\b.htm"), "b.htm");
    // The dot belongs to the folder "a.b", so the file name "c" has no extension.
    EXPECT_EQ(ExtractFileExt("D:\\a.b\\c"), "");
    EXPECT_EQ(ExtractFileExt("page.HTML"), ".HTML");
}

TEST_F(DiscFiles, ExistenceTellsFilesFromFolders)
{
    EXPECT_TRUE(FileExists("\\data\\FON.bmp"));
    EXPECT_FALSE(FileExists("\\Data"));
    EXPECT_TRUE(DirectoryExists("\\data"));
    // A folder that does not exist is refused, and the current directory stays at the root.
    EXPECT_FALSE(SetCurrentDir("\\Nowhere"));
    EXPECT_EQ(GetCurrentDir(), "D:\\");
}
