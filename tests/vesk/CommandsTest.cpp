// vesk's page commands as a user runs them: a page that raises a message box
// never makes them wait, a failed write is an error, and every command shows
// a page with the same settings.
#include "TestSupport.h"
#include "VeskRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// A table of more than 30 columns: the viewer says so in a box and drops it.
fs::path WideTablePage()
{
    fs::path page = TestFolder("pages") / "wide.htm";
    std::string row;
    for (int i = 0; i < 31; ++i)
        row += "<td>x";
    WriteFile(page, "<p>before</p><table><tr>" + row + "</table><p>after</p>");
    return page;
}

}   // namespace

TEST(VeskCommands, AMessageBoxIsPrintedAnsweredAndFailsTheCommand)
{
    fs::path page = WideTablePage();
    fs::path png = page.parent_path() / "wide.png";
    const QStringList commands[] = {
        {"dump", "wide.htm"},
        {"time", "wide.htm", "-n", "2"},
        {"render", "wide.htm", "-o", Q(png)},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        TRun run = RunVesk(args, Q(page.parent_path()), 20000);
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Errors.find("vesk: wide.htm: Table has too many Columns\n"), std::string::npos) << run.Errors;
    }
    // The rest of the page is still shown.
    TRun dump = RunVesk({"dump", "wide.htm"}, Q(page.parent_path()), 20000);
    auto shows = [&](const std::string& text) {
        return std::any_of(dump.Lines.begin(), dump.Lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(shows("\"after\"")) << "the text after the table is lost";
    EXPECT_TRUE(fs::exists(png));
}

TEST(VeskCommands, AFailedWriteIsAnError)
{
    fs::path gif = fs::path(VELMORA_SOURCE_DIR) / "disc/Disks/record.gif";
    fs::path page = fs::path(VELMORA_SOURCE_DIR) / "disc/Help/help.htm";
    const QStringList commands[] = {
        {"render", Q(page), "-w", "200", "-h", "100", "-o", "/dev/full"},
        {"gif", Q(gif), "-o", "/dev/full/frames"},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        TRun run = RunVesk(args);
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Errors.find("/dev/full"), std::string::npos) << run.Errors;
    }
}

// dump names the settings in its first line; the section window's are the
// default, --control-defaults takes the control's own, and the two lay the
// same page out differently.
TEST(VeskCommands, CommandsShareTheSettingsAndDumpNamesThem)
{
    fs::path page = fs::path(VELMORA_SOURCE_DIR) / "disc/History/history.htm";
    TRun section = RunVesk({"dump", Q(page)});
    TRun control = RunVesk({"dump", Q(page), "--control-defaults"});
    ASSERT_EQ(section.Status, 0);
    ASSERT_EQ(control.Status, 0);
    ASSERT_FALSE(section.Lines.empty());
    ASSERT_FALSE(control.Lines.empty());
    EXPECT_NE(section.Lines[0].find("section window: font \"MS Sans Serif\""), std::string::npos) << section.Lines[0];
    EXPECT_NE(control.Lines[0].find("control defaults: font \"Times New Roman\""), std::string::npos)
        << control.Lines[0];
    EXPECT_NE(section.Lines, control.Lines);
    TRun time = RunVesk({"time", Q(page), "-n", "1"});
    ASSERT_FALSE(time.Lines.empty());
    EXPECT_NE(time.Lines[0].find("section window: font \"MS Sans Serif\""), std::string::npos) << time.Lines[0];
}

// The texts a form's lists and text areas hold are in the dump.
TEST(VeskCommands, DumpShowsOptionTextsAndTextAreaLines)
{
    fs::path page = TestFolder("pages") / "form.htm";
    WriteFile(page, "<form><select name=s><option value=1>One<option selected>Two \"2\"</select>"
                    "<textarea name=t>first line\nsecond line</textarea></form>");
    TRun run = RunVesk({"dump", Q(page)});
    ASSERT_EQ(run.Status, 0);
    for (const char* wanted : {"form 0 control 0 option 0 text=\"One\" value=\"1\"",
                               "form 0 control 0 option 1 text=\"Two \\\"2\\\"\" value=\"\" selected",
                               "form 0 control 1 line 0 \"first line\"", "form 0 control 1 line 1 \"second line\""})
        EXPECT_TRUE(std::find(run.Lines.begin(), run.Lines.end(), wanted) != run.Lines.end()) << wanted;
}

// time says what its re-layout does: another layout width, then back.
TEST(VeskCommands, TimeNamesItsPhasesByWhatTheyDo)
{
    fs::path page = fs::path(VELMORA_SOURCE_DIR) / "disc/Help/help.htm";
    TRun run = RunVesk({"time", Q(page), "-n", "1", "-w", "500"});
    ASSERT_EQ(run.Status, 0);
    ASSERT_GE(run.Lines.size(), 6u);
    EXPECT_NE(run.Lines[0].find("control width 500 (layout width 461), each re-laid out at layout width 561 "
                                "(a control 600 wide) and back"),
              std::string::npos)
        << run.Lines[0];
    EXPECT_EQ(run.Lines[4].rfind("relayout to 561 ", 0), 0u) << run.Lines[4];
    EXPECT_EQ(run.Lines[5].rfind("relayout back ", 0), 0u) << run.Lines[5];
}

// Off a disc a page's names resolve as a browser resolves local file names:
// from its folder, and up with "..".
TEST(VeskCommands, APageOffADiscSeesThePicturesAboveItsFolder)
{
    fs::path docs = TestFolder("docs");
    fs::create_directories(docs / "images");
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "disc/Data/logo.gif", docs / "images" / "logo.gif");
    WriteFile(docs / "guide" / "page.htm", "<p><img src=\"../images/logo.gif\">");
    TRun run = RunVesk({"dump", Q(docs / "guide" / "page.htm")});
    ASSERT_EQ(run.Status, 0) << run.Errors;
    auto image = std::find_if(run.Lines.begin(), run.Lines.end(),
                              [](const std::string& line) { return line.find("  image 0 ") == 0; });
    ASSERT_NE(image, run.Lines.end());
    EXPECT_NE(image->find("picture=bitmap 190x46"), std::string::npos) << *image;
}
