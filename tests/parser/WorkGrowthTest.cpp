// Pages that once cost more than their size: the work their layout does,
// counted rather than timed, must grow with the page and not faster.
#include "BuildTestSupport.h"

#include <string>
#include <vector>

namespace {

// Twice the page may take a little more than twice the work, never four times.
constexpr double MostForTwice = 2.2;

TSectionList& Built(TSectionList& root, const std::string& html)
{
    root.SetDefaults(TDocumentDefaults());
    TAnchorList anchors;
    BuildFromBuffer(root, anchors, html, TBuildEvents());
    return root;
}

void LayOut(TSectionList& root, int width)
{
    int maxWidth = 0;
    int curs = 0;
    root.LayoutCell(ScreenDevice(), 0, width, maxWidth, curs);
}

// The bands the root's indent manager looked at while laying out a page of
// definition lists, each opened inside the last: past the nesting limit
// every term and definition moves one list level in and out again.
long long BandsForDefinitionLists(int count)
{
    std::string html;
    for (int i = 0; i < count; ++i)
        html += "<DL><DT>x<DD>y\n";
    TSectionList root;
    LayOut(Built(root, html), 600);
    return root.IndentManager.BandsLookedAt();
}

// Each level closed leaves a band behind; the level's own band must be found
// without passing all of them again.
TEST(WorkGrowth, DefinitionListsAtTheNestingLimit)
{
    long long once = BandsForDefinitionLists(3000);
    long long twice = BandsForDefinitionLists(6000);
    ASSERT_GT(once, 0);
    EXPECT_LE(double(twice), MostForTwice * double(once)) << once << " bands, then " << twice;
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
    std::string html;
    for (int d = 0; d < depth; ++d)
        html += "<TABLE BORDER=1><TR><TD>cell text ";
    html += "x";
    for (int d = 0; d < depth; ++d)
        html += "</TD><TD>beside</TD></TR></TABLE>";
    TSectionList root;
    Built(root, html);
    std::vector<TCell*> cells;
    TCell* flow = &root;
    for (int d = 0; d < depth; ++d) {
        auto* table = dynamic_cast<ThtmlTable*>(&(*flow)[flow->Count() - 1]);
        if (!table) return -1;
        flow = table->Rows[0][0].Cell.get();
        cells.push_back(flow);
    }
    int asked = 0;
    for (TCell* cell : cells)
        cell->AddSection(root.Make<TAskedProbe>(asked));
    LayOut(root, 780);
    return asked;
}

// A table measures and lays out its cells a fixed number of times, whatever
// lies around it: the questions grow with the number of tables, not with
// their depth as well.
TEST(WorkGrowth, FirstLayoutOfNestedTables)
{
    int once = QuestionsToNestedTables(40);
    int twice = QuestionsToNestedTables(80);
    ASSERT_GT(once, 0);
    EXPECT_LE(double(twice), MostForTwice * double(once)) << once << " questions, then " << twice;
}

}   // namespace
