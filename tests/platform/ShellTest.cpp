/*
 * Splits parameter lines into arguments, plans the start of a program below a disc root, and
 * passes requests to a replaceable handler. The root and the handler are shared state: SetDiscRoot
 * has to come before PlanShellLaunch, and a handler put in by a test has to be taken out again.
 */
#include "platform/Files.h"
#include "platform/Shell.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using Args = std::vector<std::string>;

TEST(Shell, ParameterLinesSplitByTheOldRules)
{
    struct Case {
        const char* line;
        Args args;
    };
    // Quotes keep blanks inside an argument but don't end it, so a"b c"d is the single argument
    // "ab cd", and an empty pair of quotes still makes one empty argument.
    const Case cases[] = {
        {"", {}},
        {"--quiet", {"--quiet"}},
        {"  a   b ", {"a", "b"}},
        {"\"two words\" x", {"two words", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"a; rm -rf ~", {"a;", "rm", "-rf", "~"}},   // just text: no shell sees it
        {"$(reboot) `id`", {"$(reboot)", "`id`"}},
        {"C:\\dir\\ \\\\", {"C:\\dir\\", "\\\\"}},   // backslashes stay unless before a quote
        {"\\\"x\\\"", {"\"x\""}},
        {"\"\"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

TEST(Shell, ProgramsStartInTheirDirectoryWithTheirArguments)
{
    std::filesystem::path root = TestFolder("shell");
    WriteFile(root / "Setup" / "install.sh", "#!/bin/sh\n");
    chmod((root / "Setup" / "install.sh").c_str(), 0755);
    WriteFile(root / "Extras" / "lyrics.txt", "la la");
    SetDiscRoot(root.string());

    ShellLaunch launch;
    int error = 0;
    // The directory is asked for as \setup and found as Setup: case is ignored and a leading
    // backslash means the disc root.
    ASSERT_TRUE(PlanShellLaunch({"", "\\Setup\\install.sh", "--quiet \"a b\"", "\\setup", SW_SHOW}, launch, error));
    EXPECT_EQ(std::filesystem::path(launch.Program), root / "Setup" / "install.sh");
    EXPECT_EQ(launch.Arguments, (Args{"--quiet", "a b"}));
    EXPECT_EQ(std::filesystem::path(launch.WorkingDirectory), root / "Setup");

    // A relative program is looked for in its working directory.
    ASSERT_TRUE(PlanShellLaunch({"", "install.sh", "", "\\Setup", SW_SHOW}, launch, error));
    EXPECT_EQ(std::filesystem::path(launch.Program), root / "Setup" / "install.sh");

    EXPECT_FALSE(PlanShellLaunch({"", "\\Setup\\missing.sh", "", "\\Setup", SW_SHOW}, launch, error));
    EXPECT_EQ(error, SE_ERR_FNF);
}

TEST(Shell, RequestsReachAReplacedHandlerAndFailuresAreValues)
{
    std::vector<ShellRequest> seen;
    ShellHandler previous = SetShellHandler([&](const ShellRequest& r) {
        seen.push_back(r);
        if (r.File == "boom") throw std::runtime_error("boom");
        return SE_OK;
    });
    EXPECT_EQ(ShellExecute(nullptr, "", "explorer.exe", "http://example.org/", ".", SW_SHOW), SE_OK);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].File, "explorer.exe");
    EXPECT_EQ(seen[0].Parameters, "http://example.org/");
    EXPECT_EQ(seen[0].Directory, ".");
    // Results up to 32 mean failure by the Windows convention, so the handler's exception must
    // come back as such a value.
    EXPECT_LE(ShellExecute(nullptr, "", "boom", "", "", SW_SHOW), 32);   // no exception escapes
    // The handler refers to the local list of requests, so it must not stay installed after the
    // test.
    SetShellHandler(previous);
}
