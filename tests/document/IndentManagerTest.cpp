// The indent manager's bands: floats side by side, list levels opening and
// closing, and the bottoms that clearing and list items use.
#include "DocumentFixture.h"

namespace {

std::unique_ptr<TImageObj> Float(int width, int height, TImageAlign align, int hspace = 5)
{
    auto image = std::make_unique<TImageObj>(0);
    image->ObjWidth = width;
    image->ObjHeight = height;
    image->ImageAlign = align;
    image->HSpace = hspace;
    return image;
}

// Edges are asked line after line and the answers are kept while no band
// begins, ends or is added: every such change must show in the next answer.
TEST(IndentManager, EdgesFollowEveryBandChangeBetweenQuestions)
{
    IndentManager indent;
    indent.ResetEdges(0, 500);
    EXPECT_EQ(indent.LeftEdge(10), 0);
    EXPECT_EQ(indent.RightEdge(10), 500);
    indent.AddSideIndent(10, 50, THorzAlign::Left, 20);     // left [10, 30)
    indent.AddSideIndent(10, 40, THorzAlign::Right, 100);   // right [10, 110)
    EXPECT_EQ(indent.LeftEdge(10), 50);
    EXPECT_EQ(indent.LeftEdge(29), 50);
    EXPECT_EQ(indent.LeftEdge(30), 0);
    EXPECT_EQ(indent.RightEdge(30), 460);
    auto later = Float(30, 10, TImageAlign::FloatLeft, 0);
    indent.AddFloat(40, *later);   // left [40, 50), made after a question above it
    EXPECT_EQ(indent.LeftEdge(35), 0);
    EXPECT_EQ(indent.LeftEdge(40), 30);
    EXPECT_EQ(indent.LeftEdge(50), 0);
    EXPECT_EQ(indent.RightEdge(109), 460);
    EXPECT_EQ(indent.RightEdge(110), 500);
    indent.SetListLevel(120, 1);
    EXPECT_EQ(indent.LeftEdge(130), 35);
    indent.SetListLevel(140, 0);   // the level's band ends above 140
    EXPECT_EQ(indent.LeftEdge(140), 0);
    indent.ResetEdges(8, 308);
    EXPECT_EQ(indent.LeftEdge(140), 8);
    EXPECT_EQ(indent.RightEdge(140), 308);
    // Asked again further up, the edges are those there.
    EXPECT_EQ(indent.LeftEdge(20), 58);
}

TEST(IndentManager, FloatsStackSidewaysAndEndAtTheirBottom)
{
    IndentManager indent;
    indent.ResetEdges(0, 500);
    auto a = Float(40, 100, TImageAlign::FloatLeft);
    auto b = Float(30, 50, TImageAlign::FloatLeft);
    auto r = Float(60, 80, TImageAlign::FloatRight, 10);
    indent.AddFloat(10, *a);
    indent.AddFloat(10, *b);
    indent.AddFloat(20, *r);
    EXPECT_EQ(a->FloatX, 0);
    EXPECT_EQ(b->FloatX, 45);
    EXPECT_EQ(r->FloatX, 440);

    struct Case {
        int y;
        int left;
        int right;
    };
    constexpr Case Cases[] = {{9, 0, 500},   {10, 80, 500}, {20, 80, 430},  {59, 80, 430},
                              {60, 45, 430}, {99, 45, 430}, {100, 45, 500}, {110, 0, 500}};
    for (const Case& c : Cases) {
        EXPECT_EQ(indent.LeftEdge(c.y), c.left) << c.y;
        EXPECT_EQ(indent.RightEdge(c.y), c.right) << c.y;
    }
    EXPECT_EQ(indent.FloatBottom(), 110);
    int left = 0;
    int right = 0;
    indent.ClearBottoms(left, right);
    EXPECT_EQ(left, 111);
    EXPECT_EQ(right, 101);

    // painting moves the bases; the bands stay
    indent.ResetEdges(8, 508);
    EXPECT_EQ(indent.LeftEdge(10), 88);
    EXPECT_EQ(indent.RightEdge(20), 438);
    indent.ClearBands();
    EXPECT_EQ(indent.LeftEdge(10), 8);
    EXPECT_EQ(indent.FloatBottom(), 0);
}

TEST(IndentManager, ListLevelsOpenAndCloseBands)
{
    IndentManager indent;
    indent.ResetEdges(0, 500);
    indent.SetListLevel(100, 2);
    ASSERT_EQ(indent.LeftFloats().size(), 2u);
    EXPECT_EQ(indent.LeftFloats()[0].EdgeX, 35);
    EXPECT_EQ(indent.LeftFloats()[1].EdgeX, 70);
    EXPECT_EQ(indent.LeftEdge(5000), 70);
    EXPECT_EQ(indent.FloatBottom(), 0);   // open list bands are not floats
    int left = -1;
    int right = -1;
    indent.ClearBottoms(left, right);
    EXPECT_EQ(left, 0);

    indent.SetListLevel(300, 0);
    for (const IndentRec& band : indent.LeftFloats()) {
        EXPECT_EQ(band.ToY, 299);
        EXPECT_EQ(band.LevelTag, 0);
    }
    EXPECT_EQ(indent.LeftEdge(299), 0);
    EXPECT_EQ(indent.Level, 0);
}

TEST(IndentManager, ListLevelsIndentFromAFloat)
{
    IndentManager indent;
    indent.ResetEdges(0, 500);
    auto image = Float(50, 100, TImageAlign::FloatLeft);
    indent.AddFloat(0, *image);
    indent.SetListLevel(20, 1);
    EXPECT_EQ(indent.LeftEdge(20), 90);
    EXPECT_EQ(indent.LeftEdge(100), 90);   // the list band keeps the float's edge as its base
    // a float that began inside the item makes the item reach below it
    auto inner = Float(30, 60, TImageAlign::FloatLeft);
    indent.AddFloat(40, *inner);
    EXPECT_EQ(inner->FloatX, 90);
    EXPECT_EQ(indent.ListBottom(), 101);
}

TEST(IndentManager, SideIndents)
{
    IndentManager indent;
    indent.ResetEdges(0, 400);
    indent.AddSideIndent(0, 120, THorzAlign::Left, 50);
    indent.AddSideIndent(0, 80, THorzAlign::Right, 30);
    indent.AddSideIndent(0, 80, THorzAlign::Centre, 30);
    EXPECT_EQ(indent.LeftEdge(10), 120);
    EXPECT_EQ(indent.RightEdge(10), 320);
    EXPECT_EQ(indent.RightFloats().size(), 1u);
}

}   // namespace

namespace {

// The edges and bottoms by looking at every band, as the manager answered
// before it kept an index.
int BruteLeftEdge(const IndentManager& m, int y)
{
    int edge = 0;
    for (const IndentRec& b : m.LeftFloats())
        if (b.FromY <= y && y < b.ToY) edge = std::max(edge, b.EdgeX);
    return m.LeftBase + edge;
}

int BruteListBottom(const IndentManager& m)
{
    int levelEdge = 0;
    for (const IndentRec& b : m.LeftFloats())
        if (b.LevelTag == m.Level) levelEdge = b.EdgeX;
    int bottom = 0;
    for (const IndentRec& b : m.LeftFloats())
        if (b.EdgeX > levelEdge) bottom = std::max(bottom, b.ToY);
    return bottom + 1;
}

}   // namespace

TEST(IndentManager, RetiredBandsGiveTheSameAnswers)
{
    IndentManager indent;
    indent.ResetEdges(0, 600);
    unsigned seed = 7;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    };
    int y = 0;
    for (int step = 0; step < 3000; ++step) {
        y += next(30);
        switch (next(5)) {
        case 0: indent.SetListLevel(y, next(4)); break;
        case 1: {
            auto image = Float(10 + next(60), 5 + next(80), next(2) ? TImageAlign::FloatLeft : TImageAlign::FloatRight);
            indent.AddFloat(y, *image);
            break;
        }
        case 2: indent.AddSideIndent(y, 20, next(2) ? THorzAlign::Left : THorzAlign::Right, 10 + next(40)); break;
        case 3:
            // As a paint leaves it: level 0 again with the list bands still open.
            if (next(8) == 0) indent.ResetEdges(0, 600);
            break;
        default: break;
        }
        ASSERT_EQ(indent.LeftEdge(y), BruteLeftEdge(indent, y)) << step;
        ASSERT_EQ(indent.ListBottom(), BruteListBottom(indent)) << step;
        int back = std::max(0, y - next(200));   // a question above: answered from every band
        ASSERT_EQ(indent.LeftEdge(back), BruteLeftEdge(indent, back)) << step;
    }
    int left = 0, right = 0;
    indent.ClearBottoms(left, right);
    int lowest = 0;
    for (const IndentRec& b : indent.LeftFloats())
        if (b.LevelTag == 0) lowest = std::max(lowest, b.ToY);
    EXPECT_EQ(left, lowest + 1);
}

namespace {

// The bands looked at while laying out items of definition lists nested
// 200 deep, as a list that holds a list at every step does past the
// builder's nesting limit: each term moves one level out, each definition
// one level in again, and each item asks what a section's layout asks.
long long BandsForItemsAtDepth(int items)
{
    IndentManager indent;
    indent.ResetEdges(0, 600);
    int y = 0;
    indent.SetListLevel(y, 200);
    for (int i = 0; i < items; ++i, y += 18) {
        indent.SetListLevel(y, i % 2 ? 200 : 199);
        indent.LeftEdge(y);
        indent.RightEdge(y);
        indent.ListBottom();
        indent.FloatBottom();
    }
    return indent.BandsLookedAt();
}

}   // namespace

// Each level closed leaves a band behind; the level's own band must be found
// without passing all of them again: twice the items, twice the work.
TEST(IndentManager, WorkGrowsWithTheItemsAtAnyDepth)
{
    long long once = BandsForItemsAtDepth(4000);
    long long twice = BandsForItemsAtDepth(8000);
    ASSERT_GT(once, 0);
    EXPECT_LE(double(twice), 2.2 * double(once)) << once << " bands, then " << twice;
}
