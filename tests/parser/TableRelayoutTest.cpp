// Table pages laid out again and again: what the cells keep from one layout
// to the next (their width ranges, their measured layouts moved into place)
// must give exactly the document a single layout of a fresh build gives, at
// every width, after other widths and after the fonts changed.
#include "BuildTestSupport.h"

#include "bench/common/BenchPages.h"

#include <algorithm>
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

class TableRelayout : public testing::Test {
protected:
    struct TPage {
        TSectionList Root;
        TAnchorList Anchors;
        TBitmap Bitmap{800, 100};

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
            int height = Root.LayoutCell(ScreenDevice(), DefaultMarginHeight, width, maxWidth, curs);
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
        if (fonts)
            page.Root.SetDefaults(*fonts);
        return page.LayOut(width);
    }

    // Empty when the dumps are alike, else the first line where they part.
    static std::string Difference(const std::string& got, const std::string& expected)
    {
        std::size_t at = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first - got.begin();
        if (at == got.size() && at == expected.size())
            return {};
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

}  // namespace
