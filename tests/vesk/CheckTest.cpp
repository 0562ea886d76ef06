// vesk check over a copy of the sample disc, broken in one way at a time:
// each fault is reported on its own line with the page and line where it
// stands, and the intact disc has nothing to report.
#include "GifWriter.h"
#include "PngSample.h"
#include "TestSupport.h"
#include "VeskRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TRun CheckDisc(const fs::path& disc) { return RunVesk({"check", QString::fromStdString(disc.string())}); }

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the one occurrence of a text in a file of the disc.
void Replace(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string bytes = ReadAll(file);
    std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    ASSERT_EQ(bytes.find(from, at + 1), std::string::npos) << file << " has " << from << " more than once";
    bytes.replace(at, from.size(), to);
    WriteFile(file, bytes);
}

void Append(const fs::path& file, const std::string& text) { WriteFile(file, ReadAll(file) + text); }

// The first n lines (CR LF) of a file.
void KeepLines(const fs::path& file, int n)
{
    std::string bytes = ReadAll(file);
    std::size_t end = 0;
    for (int i = 0; i < n; ++i)
        end = bytes.find("\r\n", end) + 2;
    WriteFile(file, bytes.substr(0, end));
}

fs::path CopyOfDisc()
{
    fs::path disc = TestFolder("disc");
    fs::copy(SampleDisc(), disc, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return disc;
}

struct TBreakCase {
    const char* Name;
    std::function<void(const fs::path& disc)> Break;
    int Status;                          // 1: broken; 0: warnings only
    std::vector<std::string> Expected;   // lines the report holds
};

const std::vector<TBreakCase>& BreakCases()
{
    static const std::vector<TBreakCase> cases = {
        // The launcher's own files, in the messages its windows would show.
        {"launcher files",
         [](const fs::path& d) {
             fs::remove(d / "Data/fon2.bmp");
             fs::remove(d / "Data/title3.bmp");
             WriteFile(d / "Data/b1n.bmp", ReadAll(d / "Data/b1n.bmp").substr(0, 40));
         },
         1,
         {"Data/fon2.bmp:1: Cannot open file \\Data\\fon2.bmp (the section window's background)",
          "Data/title3.bmp:1: Cannot open file \\Data\\title3.bmp (the discography's title)",
          "Data/b1n.bmp:1: Bitmap image is not valid: \\Data\\b1n.bmp (the menu's history button)"}},
        {"no install table",
         [](const fs::path& d) { fs::remove(d / "Data/qox.dat"); },
         1,
         {"Data/qox.dat:1: Cannot open file \\Data\\qox.dat (the install table)",
          "Help/help.htm:75: install3: no install table \\Data\\qox.dat"}},
        {"deleted page",
         [](const fs::path& d) { fs::remove(d / "History/early.htm"); },
         1,
         {"History/history.htm:29: missing page: early.htm", "History/timeline.htm:23: missing page: early.htm#loft"}},
        {"removed anchor",
         [](const fs::path& d) { Replace(d / "Photos/credits.htm", "NAME=\"lotte\"", "NAME=\"lot\""); },
         1,
         {"Photos/band.htm:27: missing anchor: credits.htm#lotte", "Photos/credits.htm:14: missing anchor: #lotte"}},
        // An ID is a target as A NAME is.
        {"anchor as an ID",
         [](const fs::path& d) {
             Replace(d / "Photos/credits.htm", "<H3><A NAME=\"lotte\">Lotte Fairweather</A></H3>",
                     "<H3 ID=\"lotte\">Lotte Fairweather</H3>");
         },
         0,
         {}},
        {"renamed ID",
         [](const fs::path& d) {
             Replace(d / "Photos/credits.htm", "<H3><A NAME=\"lotte\">Lotte Fairweather</A></H3>",
                     "<H3 ID=\"lot\">Lotte Fairweather</H3>");
         },
         1,
         {"Photos/band.htm:27: missing anchor: credits.htm#lotte", "Photos/credits.htm:14: missing anchor: #lotte"}},
        {"deleted picture",
         [](const fs::path& d) { fs::remove(d / "Photos/tide_t.bmp"); },
         1,
         {"Photos/photo.htm:59: missing picture: tide_t.bmp", "Photos/sheet.htm:22: missing picture: tide_t.bmp"}},
        // A background picture, a GIF cut after its header, a BMP header
        // with nothing behind it.
        {"corrupt pictures",
         [](const fs::path& d) {
             WriteFile(d / "Photos/paper.jpg", "not a picture");
             WriteFile(d / "Disks/record.gif", ReadAll(d / "Disks/record.gif").substr(0, 20));
             WriteFile(d / "Photos/loft_t.bmp", "BM" + std::string(40, 'x'));
         },
         1,
         {"Photos/band.htm:5: undecodable picture: paper.jpg", "Disks/music.htm:12: undecodable picture: record.gif",
          "Photos/photo.htm:41: undecodable picture: loft_t.bmp"}},
        // Pictures known by their content under other names: a PNG named
        // .jpg, a GIF named .bmp, a GIF without an extension.
        {"pictures by content",
         [](const fs::path& d) {
             std::vector<std::uint8_t> png = RgbaPng(2, 2, {0x80FF0000u, 0xFF00FF00u, 0u, 0xFFFFFFFFu});
             WriteFile(d / "Photos/paper.jpg", std::string(png.begin(), png.end()));
             gifwriter::Bytes gif = gifwriter::TGifBuilder()
                                        .Screen(2, 1, 1, {{255, 0, 0}, {0, 0, 255}})
                                        .Frame(0, 0, 2, 1, {0, 1})
                                        .Finish();
             WriteFile(d / "Photos/loft_t.bmp", std::string(gif.begin(), gif.end()));
         },
         0,
         {}},
        {"renamed map",
         [](const fs::path& d) { Replace(d / "Photos/band.htm", "<MAP NAME=\"band\">", "<MAP NAME=\"group\">"); },
         1,
         {"Photos/band.htm:8: missing image map: #band"}},
        // The builder drops a map that has no end tag.
        {"map without end tag",
         [](const fs::path& d) { Replace(d / "Photos/band.htm", "</MAP>", ""); },
         1,
         {"Photos/band.htm:8: missing image map: #band"}},
        {"missing program",
         [](const fs::path& d) { Replace(d / "Data/qox.dat", "\\Setup\\install.sh", "\\Setup\\setup.sh"); },
         1,
         {"Data/qox.dat:8: install entry 3: program \\Setup\\setup.sh is missing",
          "Help/help.htm:75: install3: program \\Setup\\setup.sh is missing (Data/qox.dat:8)"}},
        {"program not executable",
         [](const fs::path& d) {
             fs::permissions(d / "Setup/install.sh",
                             fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                             fs::perm_options::remove);
         },
         1,
         {"Help/help.htm:75: install3: program \\Setup\\install.sh is not executable (Data/qox.dat:8)"}},
        // A picture that is a link to a file off the disc names nothing on it.
        {"link off the disc",
         [](const fs::path& d) {
             fs::path outside = d.parent_path() / "outside.bmp";
             fs::copy_file(d / "Photos/tide_t.bmp", outside, fs::copy_options::overwrite_existing);
             fs::remove(d / "Photos/tide_t.bmp");
             fs::create_symlink(outside, d / "Photos/tide_t.bmp");
         },
         1,
         {"Photos/photo.htm:59: missing picture: tide_t.bmp"}},
        // A Windows program starts through the emulator, executable bit or not.
        {"windows program",
         [](const fs::path& d) {
             WriteFile(d / "Setup/setup.exe", "MZ");
             Replace(d / "Data/qox.dat", "\\Setup\\install.sh", "\\Setup\\setup.exe");
         },
         0,
         {}},
        {"entry past the table",
         [](const fs::path& d) { KeepLines(d / "Data/qox.dat", 6); },
         1,
         {"Help/help.htm:75: install3: no entry 3 in \\Data\\qox.dat, which has 2 entries"}},
        {"link to no entry number",
         [](const fs::path& d) { Replace(d / "Help/help.htm", "\"install2\"", "\"installs\""); },
         1,
         {"Help/help.htm:73: installs: 's' is not a valid integer value"}},
        // The page is shown up to the comment; the links after it are lost.
        {"unterminated comment",
         [](const fs::path& d) { Replace(d / "Help/about.htm", "</BODY>", "<!-- to be continued\r\n</BODY>"); },
         1,
         {"Help/about.htm:48: parse error: Open Comment at End of HTML File"}},
        // The section window would say so in a message box and drop the table.
        {"table of too many columns",
         [](const fs::path& d) {
             std::string row;
             for (int i = 0; i < 31; ++i)
                 row += "<TD>" + std::to_string(i);
             Replace(d / "Help/about.htm", "</BODY>", "<TABLE><TR>" + row + "</TABLE></BODY>");
         },
         1,
         {"Help/about.htm:1: not shown whole: message box \"Table has too many Columns\""}},
        // The builder ends the page at </BODY>: what follows is never read.
        {"comment after the body",
         [](const fs::path& d) { Append(d / "Help/about.htm", "<!-- to be continued\r\n"); },
         0,
         {}},
        // The scanner sees no tags in comments and scripts, and a report names
        // the line of the attribute.
        {"tags in comments and scripts",
         [](const fs::path& d) {
             Replace(d / "Help/about.htm", "</BODY>",
                     "<!-- <A HREF=\"gone.htm\">\r\n--><SCRIPT>w('<A HREF=\"gone.htm\">')\r\n</SCRIPT>\r\n"
                     "<A\r\nHREF=\"gone.htm\">gone</A></BODY>");
         },
         1,
         {"Help/about.htm:52: missing page: gone.htm"}},
        // Steps above the disc's top are cut there: a warning, as the name
        // then works only where the disc is the top.
        {"steps above the top",
         [](const fs::path& d) {
             Replace(d / "Help/about.htm", "</BODY>", "<IMG SRC=\"../../Data/logo.gif\"></BODY>");
         },
         0,
         {"Help/about.htm:48: warning: ../../Data/logo.gif goes above the disc's top, where its \"..\" steps are cut"}},
        // Names that match only when case is folded still work here: warnings.
        {"renamed case",
         [](const fs::path& d) {
             fs::rename(d / "Photos/loft.htm", d / "Photos/Loft.htm");
             fs::rename(d / "Photos/van_t.jpg", d / "Photos/VAN_T.JPG");
         },
         0,
         {"Photos/gannet.htm:6: warning: loft.htm matches Photos/Loft.htm only without regard to case",
          "Photos/photo.htm:75: warning: van_t.jpg matches Photos/VAN_T.JPG only without regard to case"}},
    };
    return cases;
}

}   // namespace

TEST(VeskCheck, TheSampleDiscHasNothingBroken)
{
    TRun run = CheckDisc(SampleDisc());
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Lines.empty()) << (run.Lines.empty() ? "" : run.Lines.front());
}

TEST(VeskCheck, EachFaultIsReportedWithItsPageAndLine)
{
    for (const TBreakCase& c : BreakCases()) {
        SCOPED_TRACE(c.Name);
        fs::path disc = CopyOfDisc();
        c.Break(disc);
        TRun run = CheckDisc(disc);
        EXPECT_EQ(run.Status, c.Status);
        std::string report;
        for (const std::string& line : run.Lines)
            report += line + "\n";
        if (c.Expected.empty()) {
            EXPECT_TRUE(run.Lines.empty()) << report;
        }
        for (const std::string& expected : c.Expected)
            EXPECT_TRUE(std::find(run.Lines.begin(), run.Lines.end(), expected) != run.Lines.end())
                << "no line \"" << expected << "\" in:\n"
                << report;
    }
}

// The launcher's files are reported before any page.
TEST(VeskCheck, TheLauncherFilesComeFirst)
{
    fs::path disc = CopyOfDisc();
    fs::remove(disc / "Data/title4.bmp");
    fs::remove(disc / "Help/about.htm");
    TRun run = CheckDisc(disc);
    EXPECT_EQ(run.Status, 1);
    ASSERT_GE(run.Lines.size(), 2u);
    EXPECT_EQ(run.Lines[0], "Data/title4.bmp:1: Cannot open file \\Data\\title4.bmp (the help section's title)");
    EXPECT_EQ(run.Lines[1].rfind("Help/", 0), 0u) << run.Lines[1];
}

TEST(VeskCheck, UsageErrorsExitWithTwo)
{
    // An empty folder, and one with pages but no launcher: no disc, as velmora says.
    fs::path pages = TestFolder("pages");
    WriteFile(pages / "a.htm", "<a href=b.htm>b</a>");
    for (const fs::path& folder : {TestFolder("empty"), pages}) {
        TRun run = RunVesk({"check", QString::fromStdString(folder.string())});
        EXPECT_EQ(run.Status, 2) << folder;
        EXPECT_NE(run.Errors.find("is not a Velmora disc"), std::string::npos) << run.Errors;
    }
    EXPECT_EQ(RunVesk({"check"}).Status, 2);
    EXPECT_EQ(RunVesk({"check", QString::fromStdString((TestFolder("none") / "no-such-disc").string())}).Status, 2);
    EXPECT_EQ(RunVesk({"check", "a", "b"}).Status, 2);
}
