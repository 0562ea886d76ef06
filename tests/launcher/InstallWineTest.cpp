// Install entries that name Windows programs: started under wine when it is
// on PATH, with their arguments as a vector in the entry's folder; without
// wine the user is told why nothing starts.
#include "launcher/Unit1.h"
#include "launcher/Unit2.h"
#include "launcher/Unit3.h"

#include "platform/Files.h"
#include "platform/Shell.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Replaces PATH for the life of the object.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& path)
    {
        if (const char* old = std::getenv("PATH")) Old = old;
        setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath() { setenv("PATH", Old.c_str(), 1); }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    std::string Old;
};

// The lines a file holds once it exists; the started program runs on its
// own, so its output is waited for (a few seconds at most).
std::vector<std::string> LinesOnceWritten(const fs::path& file)
{
    for (int i = 0; i < 500 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));   // let the writer finish
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class InstallWine : public testing::Test {
protected:
    void SetUp() override
    {
        Disc = TestFolder("disc");
        fs::copy(SampleDisc(), Disc, fs::copy_options::recursive);
        // Entry 1 a Windows program in capitals, entry 2 one in small letters.
        WriteFile(Disc / "Data" / "qox.dat",
                  "\\Setup\r\n\\Setup\\SETUP.EXE\r\n/S \"two words\"\r\n\\Setup\r\nsetup.exe\r\n\r\n");
        WriteFile(Disc / "Setup" / "SETUP.EXE", "MZ");
        WriteFile(Disc / "Setup" / "setup.exe", "MZ");
        SetDiscRoot(Disc.string());
        SectionNumber = 0;
        Form1 = Application().CreateForm<TForm1>();
        Form2 = Application().CreateForm<TForm2>();
        Form1->Show();
        MouseClickOn(Form1->Image5, 3, 3);   // help: the section window reads the table
        ASSERT_TRUE(Form2->Showing());
    }
    void TearDown() override
    {
        Application().DestroyForms();
        Form1 = nullptr;
        Form2 = nullptr;
        TakeMessages();
    }
    void Click(const std::string& src)
    {
        bool handled = false;
        Dispatch([&] { Form2->htmlVesk1HotSpotClick(&Form2->htmlVesk1, src, handled); });
    }
    fs::path Disc;
};

}   // namespace

TEST_F(InstallWine, AWindowsProgramStartsUnderWineWithItsArgumentsInItsFolder)
{
    fs::path bin = TestFolder("bin");
    fs::path out = TestFolder("out") / "argv.txt";
    WriteFile(bin / "wine", "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > '" + out.string() + "'\n");
    chmod((bin / "wine").c_str(), 0755);
    ScopedPath path(bin.string());

    Click("install1");
    std::vector<std::string> argv = LinesOnceWritten(out);
    ASSERT_EQ(argv.size(), 4u);
    EXPECT_EQ(fs::path(argv[0]), Disc / "Setup");                 // the entry's working directory
    EXPECT_EQ(fs::path(argv[1]), Disc / "Setup" / "SETUP.EXE");   // the program, a native path
    EXPECT_EQ(argv[2], "/S");
    EXPECT_EQ(argv[3], "two words");
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(InstallWine, WithoutWineTheUserIsToldWhatTheProgramNeeds)
{
    ScopedPath path(TestFolder("empty-bin").string());
    struct Case {
        const char* src;
        const char* message;
    };
    const Case cases[] = {
        {"install1", "SETUP.EXE is a Windows program; it needs Windows, or wine installed on this computer."},
        {"install2", "setup.exe is a Windows program; it needs Windows, or wine installed on this computer."},
    };
    for (const Case& c : cases) {
        Click(c.src);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message}) << c.src;
    }

    // A missing program is still passed over in silence, as before.
    fs::remove(Disc / "Setup" / "SETUP.EXE");
    fs::remove(Disc / "Setup" / "setup.exe");
    Click("install1");
    EXPECT_TRUE(TakeMessages().empty());
}
