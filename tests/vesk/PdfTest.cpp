// vesk pdf and render --scale as a user runs them: a disc page's PDF keeps
// its text, pages are cut between lines, table rows and pictures, and a
// render at a scale has the screen's pixels.
#include "PdfText.h"
#include "TestSupport.h"
#include "VeskRun.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// A BMP picture of w x h in one colour.
void WritePicture(const fs::path& file, int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    image.save(QString::fromStdString(file.string()), "BMP");
}

// Numbered lines, a table whose rows hold three lines each, and pictures
// taller than a few lines, enough for several pages.
std::string LongPage()
{
    std::string html = "<TITLE>Long</TITLE><BODY>";
    for (int i = 0; i < 120; ++i) {
        html += "<P>Line " + std::to_string(i) + " of the long page";
        if (i % 25 == 7) html += "<P><IMG SRC=\"tall.bmp\">";
    }
    html += "<TABLE BORDER=1>";
    for (int r = 0; r < 60; ++r) {
        std::string n = std::to_string(r);
        html += "<TR><TD>Row " + n + " begins<BR>the middle of " + n + "<BR>Row " + n + " ends<TD>Beside " + n;
    }
    return html + "</TABLE><P>The end.";
}

}   // namespace

TEST(VeskPdf, ADiscPageKeepsItsTextAndItsTransparentPictures)
{
    fs::path out = TestFolder("pdf") / "history.pdf";
    TRun run = RunVesk({"pdf", Q(SampleDisc() / "History" / "history.htm"), "-o", Q(out)});
    ASSERT_EQ(run.Status, 0) << run.Errors;
    std::string text = PdfText(out.string());
    for (const char* words :
         {"The Story of Velmora", "Port Solenne, 1987 to 2004", "who put out every record", "The Chandlery Years"})
        EXPECT_NE(text.find(words), std::string::npos) << words;
    // The title picture is a transparent GIF: its mask went in with it.
    std::vector<TPdfPicture> pictures = PdfPictures(out.string());
    EXPECT_EQ(CountPictures(pictures, "image"), 1);
    EXPECT_EQ(CountPictures(pictures, "mask") + CountPictures(pictures, "smask"), 1);
}

TEST(VeskPdf, FormControlsArePrintedInTheirPlace)
{
    // The help page's form: its controls are widgets, drawn on the page by
    // the toolkit, their text kept as text beside the form's own.
    fs::path out = TestFolder("pdfform") / "help.pdf";
    TRun run = RunVesk({"pdf", Q(SampleDisc() / "Help" / "help.htm"), "-o", Q(out)});
    ASSERT_EQ(run.Status, 0) << run.Errors;
    std::string text = PdfText(out.string());
    EXPECT_NE(text.find("First concert: 1999, the farewell"), std::string::npos) << text;
}

TEST(VeskPdf, PagesAreCutBetweenLinesRowsAndPictures)
{
    fs::path folder = TestFolder("pdfcut");
    WriteFile(folder / "long.htm", LongPage());
    WritePicture(folder / "tall.bmp", 60, 240, qRgb(200, 40, 40));
    fs::path out = folder / "long.pdf";
    TRun run = RunVesk({"pdf", Q(folder / "long.htm"), "-o", Q(out)});
    ASSERT_EQ(run.Status, 0) << run.Errors;
    int pages = PdfPages(out.string());
    ASSERT_GE(pages, 3);
    std::string whole = PdfText(out.string());
    // A line cut by a page's edge would be on both pages.
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(Occurrences(whole, "Line " + std::to_string(i) + " of"), 1) << i;
    // A row stands on one page, its first line with its last.
    int rowsSeen = 0;
    for (int page = 1; page <= pages; ++page) {
        std::string text = PdfText(out.string(), page);
        for (int r = 0; r < 60; ++r) {
            std::string n = std::to_string(r);
            bool begins = text.find("Row " + n + " begins") != std::string::npos;
            bool ends = text.find("Row " + n + " ends") != std::string::npos;
            EXPECT_EQ(begins, ends) << "row " << r << " on page " << page;
            rowsSeen += begins;
        }
    }
    EXPECT_EQ(rowsSeen, 60);
    // Each picture drawn once: one cut through it would draw it on two pages.
    EXPECT_EQ(CountPictures(PdfPictures(out.string()), "image"), 5);

    // Laid out narrower, the same page takes more paper.
    fs::path narrow = folder / "narrow.pdf";
    ASSERT_EQ(RunVesk({"pdf", Q(folder / "long.htm"), "-w", "300", "-o", Q(narrow)}).Status, 0);
    EXPECT_GT(PdfPages(narrow.string()), pages);
}

TEST(VeskPdf, BadUsesAreRefused)
{
    fs::path folder = TestFolder("pdfbad");
    WriteFile(folder / "p.htm", "<P>words");
    EXPECT_EQ(RunVesk({"pdf", Q(folder / "p.htm")}).Status, 2);   // no output
    EXPECT_EQ(RunVesk({"pdf", Q(folder / "p.htm"), "-w", "0", "-o", Q(folder / "p.pdf")}).Status, 2);
    EXPECT_EQ(RunVesk({"pdf", Q(folder / "missing.htm"), "-o", Q(folder / "p.pdf")}).Status, 1);
    TRun run = RunVesk({"pdf", Q(folder / "p.htm"), "-o", Q(folder / "no" / "such" / "p.pdf")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Errors.find("cannot write"), std::string::npos) << run.Errors;
}

TEST(VeskRender, AtAScaleThePictureHasTheScreensPixels)
{
    fs::path folder = TestFolder("scaled");
    const std::string page = (SampleDisc() / "Help" / "help.htm").string();
    struct Case {
        const char* scale;
        int width, height;
    };
    for (const Case& c : {Case{"1", 400, 300}, Case{"1.5", 600, 450}, Case{"2", 800, 600}, Case{"3", 1200, 900}}) {
        fs::path png = folder / (std::string("help-") + c.scale + ".png");
        TRun run = RunVesk(
            {"render", QString::fromStdString(page), "-w", "400", "-h", "300", "--scale", c.scale, "-o", Q(png)});
        ASSERT_EQ(run.Status, 0) << c.scale << run.Errors;
        QImage image(Q(png));
        EXPECT_EQ(image.width(), c.width) << c.scale;
        EXPECT_EQ(image.height(), c.height) << c.scale;
    }
    for (const char* bad : {"0.5", "5", "two"})
        EXPECT_EQ(RunVesk({"render", QString::fromStdString(page), "--scale", bad, "-o", Q(folder / "x.png")}).Status, 2)
            << bad;
}

TEST(VeskPdf, ThePageBackgroundOnlyWhenAskedFor)
{
    fs::path folder = TestFolder("pdfback");
    WriteFile(folder / "yellow.htm", "<BODY BGCOLOR=\"#FFCC00\"><P>On yellow.");
    struct Case {
        const char* option;
        QRgb paper;
    };
    for (const Case& c : {Case{nullptr, qRgb(255, 255, 255)}, Case{"--backgrounds", qRgb(255, 204, 0)}}) {
        fs::path pdf = folder / (c.option ? "with.pdf" : "without.pdf");
        QStringList args{"pdf", Q(folder / "yellow.htm"), "-o", Q(pdf)};
        if (c.option) args << c.option;
        ASSERT_EQ(RunVesk(args).Status, 0);
        // The middle of the first page, as a PDF viewer shows it.
        fs::path shown = folder / "shown";
        RunTool("pdftoppm", {"-r", "20", "-png", "-singlefile", Q(pdf), Q(shown)});
        QImage page(Q(shown) + ".png");
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.pixel(page.width() / 2, page.height() / 2) & 0xFFFFFF, c.paper & 0xFFFFFF)
            << (c.option ? c.option : "no option");
    }
}

TEST(VeskPdf, ASmallBackgroundTileGoesOnThePageInAFewPictures)
{
    // Drawn tile by tile, a picture of 2 x 2 would be some two hundred
    // thousand pictures on each page.
    fs::path folder = TestFolder("pdftile");
    WriteFile(folder / "dotted.htm", "<BODY BACKGROUND=\"dot.bmp\"><P>On a tiled background.");
    WritePicture(folder / "dot.bmp", 2, 2, qRgb(40, 160, 90));
    fs::path pdf = folder / "dotted.pdf";
    ASSERT_EQ(RunVesk({"pdf", Q(folder / "dotted.htm"), "--backgrounds", "-o", Q(pdf)}).Status, 0);
    EXPECT_EQ(PdfPages(pdf.string()), 1);
    std::vector<TPdfPicture> pictures = PdfPictures(pdf.string());
    EXPECT_GE(CountPictures(pictures, "image"), 1);
    EXPECT_LE(CountPictures(pictures, "image"), 8);
    EXPECT_NE(PdfText(pdf.string()).find("On a tiled background."), std::string::npos);
    // The whole page shows the tile's colour, as far down as the paper goes.
    fs::path shown = folder / "shown";
    RunTool("pdftoppm", {"-r", "20", "-png", "-singlefile", Q(pdf), Q(shown)});
    QImage page(Q(shown) + ".png");
    ASSERT_FALSE(page.isNull());
    for (double down : {0.5, 0.85}) {
        QRgb seen = page.pixel(page.width() / 2, int(page.height() * down));
        EXPECT_NEAR(qRed(seen), 40, 8) << down;
        EXPECT_NEAR(qGreen(seen), 160, 8) << down;
        EXPECT_NEAR(qBlue(seen), 90, 8) << down;
    }
}
