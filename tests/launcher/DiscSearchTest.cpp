// Where the launcher finds a disc when none is named: which folders count as
// a disc, the folders looked in and their order, and the command line's
// --which-disc.
#include "launcher/DiscSearch.h"
#include "launcher/Launcher.h"

#include "platform/Files.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(DiscSearch, AFolderIsADiscWhenItHoldsTheMenuBackgroundInAnyCase)
{
    struct Case {
        const char* file;
        bool disc;
    };
    const Case cases[] = {
        {"Data/fon.bmp", true},
        {"DATA/FON.BMP", true},
        {"data/Fon.Bmp", true},
        {"Data/fon2.bmp", false},
        {"fon.bmp", false},          // not in Data
        {"Data/fon.bmp/x", false},   // a folder of that name is no picture
        {"", false},                 // an empty folder
    };
    const std::string root = DiscRoot();
    for (const Case& c : cases) {
        fs::path folder = TestFolder("disc");
        if (*c.file) WriteFile(folder / c.file, "BM");
        EXPECT_EQ(IsDiscFolder(folder.string()), c.disc) << c.file;
        EXPECT_EQ(DiscRoot(), root) << "the disc root stays as it was";
    }
    EXPECT_FALSE(IsDiscFolder((TestFolder("file") / "missing").string()));
}

TEST(DiscSearch, LooksInTheCurrentDirectoryThenBesideTheProgramThenTheConfiguredPrefix)
{
    // Folders are named as the search names them: absolute, links resolved.
    fs::path prefix = fs::weakly_canonical(TestFolder("prefix"));
    fs::path current = fs::weakly_canonical(TestFolder("current"));
    std::string program = (prefix / "bin" / "velmora").string();
    std::string besideProgram = (prefix / "share" / "velmora" / "disc").string();

    std::vector<std::string> folders = DiscFolderCandidates(current.string(), program);
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], current.string());
    EXPECT_EQ(folders[1], besideProgram);
    EXPECT_EQ(fs::path(folders[2]).filename(), "disc");   // the configured prefix's, wherever that is

    // Each folder once: started in the installed disc itself.
    std::vector<std::string> fromDisc = DiscFolderCandidates(besideProgram, program);
    EXPECT_EQ(fromDisc.size(), 2u);
    EXPECT_EQ(fromDisc[0], besideProgram);
    // A program whose file is not known looks only where no program path is needed.
    std::vector<std::string> unknown = DiscFolderCandidates(current.string(), "");
    ASSERT_EQ(unknown.size(), 2u);
    EXPECT_EQ(unknown[1], folders[2]);

    // The first folder that is a disc wins; none gives nothing.
    EXPECT_EQ(FirstDiscFolder({current.string(), besideProgram}), "");
    WriteFile(fs::path(besideProgram) / "Data" / "fon.bmp", "BM");
    EXPECT_EQ(FirstDiscFolder({current.string(), besideProgram}), besideProgram);
    WriteFile(current / "data" / "FON.BMP", "BM");
    EXPECT_EQ(FirstDiscFolder({current.string(), besideProgram}), current.string());
}

TEST(DiscSearch, WhichDiscAnswersWithoutOpeningAWindow)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"velmora", "--which-disc", SampleDisc().string()}, 0},
        {{"velmora", SampleDisc().string(), "--which-disc"}, 0},
        {{"velmora", "--which-disc", TestFolder("not-a-disc").string()}, 2},
        {{"velmora", "--which-disc", "/no/such/disc/folder"}, 2},
        {{"velmora", "--which-disc", ""}, 2},   // an empty name is no folder, not "none named"
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        EXPECT_EQ(RunLauncher(int(c.args.size()), argv.data()), c.status) << c.args.back();
    }
}
