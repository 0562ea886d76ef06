// Pages laid out again and again: what the sections and cells keep from one
// layout to the next (their width ranges, their measured layouts moved into
// place, their steadiness) must give exactly the document a single layout of
// a fresh build gives, at every width, after other widths and after each
// change of what layout depends on.
#include "BuildTestSupport.h"

#include "bench/common/BenchPages.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Cells that cannot keep their layouts: lists and floats (bands), pictures,
// form controls, nested tables, captions, spans and heights.
constexpr const char* MixedTables =
    "<TABLE BORDER=1 CELLPADDING=3><CAPTION>a caption over the rows</CAPTION>"
    "<TR><TD ROWSPAN=2>left <UL><LI>one<LI>two words<UL><LI>deeper</UL></UL>after</TD>"
    "<TD><IMG SRC=\"none.gif\" ALIGN=left WIDTH=40 HEIGHT=30>text beside a float that goes on for a while</TD>"
    "<TD VALIGN=bottom HEIGHT=80>inline <IMG SRC=\"none.gif\" WIDTH=20 HEIGHT=50> picture</TD></TR>"
    "<TR><TD COLSPAN=2><TABLE WIDTH=\"50%\"><TR><TD>inner <B>bold</B> text<TD>more inner text here</TABLE>"
    "<FORM><INPUT NAME=a SIZE=8> and a control</FORM></TD></TR>"
    "<TR><TD>plain<BR>two lines</TD><TD ALIGN=CENTER>centred words in a cell<TD WIDTH=30%>right<HR>rule</TD></TR>"
    "</TABLE>"
    "<TABLE ALIGN=RIGHT WIDTH=200><TR><TD>floating table<TD>beside</TABLE>"
    "<P>Text beside the floating table that runs on for a good number of words so that it wraps."
    "<TABLE WIDTH=\"80%\"><CAPTION ALIGN=bottom>below</CAPTION><TR><TD WIDTH=\"40%\">share<TD>rest"
    "<TD><TABLE BORDER=1><TR><TD>deep<TD><TABLE><TR><TD>deeper still</TABLE></TABLE></TABLE>";

// Link names of a page in a folder of the disc, as the viewer expands them.
class TFolderViewer : public TNoViewer {
public:
    explicit TFolderViewer(std::string folder) : Folder(std::move(folder)) {}
    std::string ExpandLinkName(const std::string& link) override
    {
        std::string name = link;
        std::replace(name.begin(), name.end(), '/', '\\');
        return Folder.empty() || name.starts_with('\\') ? name : "\\" + Folder + "\\" + name;
    }

private:
    std::string Folder;
};

class TableRelayout : public testing::Test {
protected:
    struct TPage {
        explicit TPage(std::string folder = {}) : Viewer(std::move(folder)) {}
        TFolderViewer Viewer;
        TSectionList Root{&Viewer};
        TAnchorList Anchors;
        TBitmap Bitmap{800, 100};
        TMeasuringDevice Device;

        void Build(const std::string& html)
        {
            Root.Clear();
            Root.SetDefaults(TDocumentDefaults());
            Anchors.Clear();
            BuildFromBuffer(Root, Anchors, html, TBuildEvents());
        }
        // Laid out and painted whole, as `vesk dump` does; the dump.
        std::string LayOut(int width)
        {
            int maxWidth = 0;
            int curs = 0;
            int height = Root.LayoutCell(Device, DefaultMarginHeight, width, maxWidth, curs);
            TRect clip = Rect(DefaultMarginWidth, 0, DefaultMarginWidth + width, height + DefaultMarginHeight);
            Root.PaintCell(Bitmap.Canvas(), clip, width, DefaultMarginWidth, DefaultMarginHeight);
            return std::to_string(height) + "\n" + DumpDocument(Root, Anchors);
        }
    };

    // The dump of a fresh build laid out once at the width, in the fonts
    // given after the build when given.
    static std::string Fresh(const std::string& html, int width, const TDocumentDefaults* fonts = nullptr)
    {
        TPage page;
        page.Build(html);
        if (fonts) page.Root.SetDefaults(*fonts);
        return page.LayOut(width);
    }

    // Empty when the dumps are alike, else the first line where they part.
    static std::string Difference(const std::string& got, const std::string& expected)
    {
        std::size_t at = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first - got.begin();
        if (at == got.size() && at == expected.size()) return {};
        std::size_t line = got.rfind('\n', at == 0 ? 0 : at - 1);
        line = line == std::string::npos ? 0 : line + 1;
        return "got \"" + got.substr(line, got.find('\n', at) - line) + "\"\nnot \"" +
               expected.substr(line, expected.find('\n', at) - line) + "\"";
    }
};

TEST_F(TableRelayout, RepeatedLayoutsGiveWhatOneLayoutGives)
{
    const std::string pages[] = {bench::TablePage(48u << 10), MixedTables};
    constexpr int Widths[] = {300, 780, 600, 780, 180, 300, 1000};
    for (const std::string& html : pages) {
        TPage page;
        page.Build(html);
        for (int width : Widths)
            ASSERT_EQ(Difference(page.LayOut(width), Fresh(html, width)), "")
                << "at " << width << " of a page of " << html.size() << " bytes";
        // A new font size reaches every cell: nothing is kept from the old fonts.
        TDocumentDefaults larger;
        larger.FontSize += 4;
        page.Root.SetDefaults(larger);
        for (int width : {1000, 300})
            ASSERT_EQ(Difference(page.LayOut(width), Fresh(html, width, &larger)), "")
                << "at " << width << " in larger fonts, a page of " << html.size() << " bytes";
    }
}

// A block that counts how often it is asked whether its layout is steady.
class TSteadyProbe : public TSectionBase {
public:
    explicit TSteadyProbe(int& asked) : Asked(asked) {}
    bool SteadyLayout() const override
    {
        ++Asked;
        return true;
    }

private:
    int& Asked;
};

// A page of tables nested depth deep, each opened by open and closed by
// close around the next, built; the first cell's flow of each of them, the
// outermost first, none when the page does not nest so.
std::vector<TCell*> NestedCellFlows(TSectionList& root, int depth, const std::string& open, const std::string& close)
{
    std::string html;
    for (int d = 0; d < depth; ++d)
        html += open;
    html += "x";
    for (int d = 0; d < depth; ++d)
        html += close;
    root.SetDefaults(TDocumentDefaults());
    TAnchorList anchors;
    BuildFromBuffer(root, anchors, html, TBuildEvents());
    std::vector<TCell*> flows;
    TCell* flow = &root;
    for (int d = 0; d < depth; ++d) {
        auto* table = flow->Count() > 0 ? dynamic_cast<ThtmlTable*>(&(*flow)[flow->Count() - 1]) : nullptr;
        if (!table) return {};
        flow = table->Rows[0][0].Cell.get();
        flows.push_back(flow);
    }
    return flows;
}

// The innermost flow of tables nested as deep as asked, with a probe in it.
int SteadyQuestionsAtDepth(int depth)
{
    TSectionList root;
    std::vector<TCell*> flows = NestedCellFlows(root, depth, "<TABLE><TR><TD>", "</TABLE>");
    if (flows.empty()) return -1;
    int asked = 0;
    flows.back()->AddSection(root.Make<TSteadyProbe>(asked));
    int maxWidth = 0;
    int curs = 0;
    root.LayoutCell(ScreenDevice(), 0, 780, maxWidth, curs);
    root.LayoutCell(ScreenDevice(), 0, 500, maxWidth, curs);
    return asked;
}

// Every table around a flow asks whether it is steady; the answer is kept
// for the layout generation, so the innermost section is asked as often at
// depth 40 as at depth 4, not once for every table around it.
TEST(TableSteadiness, IsAskedOfTheInnermostSectionAsOftenAtAnyDepth)
{
    int shallow = SteadyQuestionsAtDepth(4);
    ASSERT_GT(shallow, 0);
    EXPECT_EQ(SteadyQuestionsAtDepth(40), shallow);
}

// A section that counts how often a layout asks it for its width range and
// its layout.
class TAskedProbe : public TSectionBase {
public:
    explicit TAskedProbe(int& asked) : Asked(asked) {}
    int Layout(const TMeasuringDevice& device, int y, IndentManager& indent, int& maxWidth, int& curs) override
    {
        ++Asked;
        return TSectionBase::Layout(device, y, indent, maxWidth, curs);
    }
    void GetWidthRange(const TMeasuringDevice& device, int& minWidth, int& maxWidth) override
    {
        ++Asked;
        TSectionBase::GetWidthRange(device, minWidth, maxWidth);
    }

private:
    int& Asked;
};

// How often the first layout of tables nested depth deep asks a section in
// every cell, counted over all of them.
int QuestionsToNestedTables(int depth)
{
    TSectionList root;
    std::vector<TCell*> flows = NestedCellFlows(root, depth, "<TABLE BORDER=1><TR><TD>cell text ",
                                                "</TD><TD>beside</TD></TR></TABLE>");
    if (flows.empty()) return -1;
    int asked = 0;
    for (TCell* flow : flows)
        flow->AddSection(root.Make<TAskedProbe>(asked));
    int maxWidth = 0;
    int curs = 0;
    root.LayoutCell(ScreenDevice(), 0, 780, maxWidth, curs);
    return asked;
}

// A table measures and lays out its cells a fixed number of times, whatever
// lies around it: the questions of a first layout grow with the number of
// tables, not with their depth as well.
TEST(TableSteadiness, FirstLayoutOfNestedTablesGrowsWithTheirNumber)
{
    int once = QuestionsToNestedTables(40);
    int twice = QuestionsToNestedTables(80);
    ASSERT_GT(once, 0);
    EXPECT_LE(double(twice), 2.2 * double(once)) << once << " questions, then " << twice;
}

// A disc page, built as the viewer builds it from its folder.
std::string DiscPage(const char* folder, const char* file)
{
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/disc/" + folder + "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each change of what layout depends on, made in turn to a page laid out
// before at several widths, gives what the same page with every memo off
// gives after the same changes and layouts: a memo that outlived a change
// of its inputs would show as a difference. (Both pages go through the same
// steps, since a picture fetched once stays fetched.)
TEST_F(TableRelayout, AfterEachChangeOfItsInputsTheMemosGiveWhatNoMemosGive)
{
    TDiscRootAt disc(std::filesystem::path(VELMORA_SOURCE_DIR) / "disc");
    struct TChange {
        const char* What;
        std::function<void(TPage&)> Make;
    };
    const TChange changes[] = {
        {"nothing", [](TPage&) {}},
        {"pictures shown", [](TPage& page) { page.Root.SetViewImages(true); }},
        {"larger fonts",
         [](TPage& page) {
             TDocumentDefaults larger;
             larger.FontSize += 3;
             page.Root.SetDefaults(larger);
         }},
        // Text and controls measured at another resolution: the controls
        // come out of their sizing another size.
        {"another device", [](TPage& page) { page.Device = TMeasuringDevice(120); }},
        {"another character set",
         [](TPage& page) {
             page.Root.SetCharSet(RUSSIAN_CHARSET);
             page.Root.RefreshCellFonts();
         }},
        {"pictures hidden", [](TPage& page) { page.Root.SetViewImages(false); }},
        {"the screen again", [](TPage& page) { page.Device = TMeasuringDevice(); }},
    };
    struct TSource {
        const char* Folder;
        std::string Html;
    };
    const TSource pages[] = {
        {"", bench::TablePage(24u << 10)},
        {"", MixedTables},
        {"Help", DiscPage("Help", "help.htm")},
        {"Photos", DiscPage("Photos", "photo.htm")},
    };
    constexpr int Widths[] = {780, 300, 600};
    for (const TSource& source : pages) {
        ASSERT_FALSE(source.Html.empty());
        TPage kept(source.Folder);
        TPage none(source.Folder);
        none.Root.Memos.SetOn(false);
        kept.Build(source.Html);
        none.Build(source.Html);
        for (const TChange& change : changes) {
            change.Make(kept);
            change.Make(none);
            for (int width : Widths)
                ASSERT_EQ(Difference(kept.LayOut(width), none.LayOut(width)), "")
                    << "after " << change.What << " at " << width << ", a page of " << source.Html.size() << " bytes";
        }
    }
}

}   // namespace
