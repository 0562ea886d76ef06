// The indent manager's bands: floats side by side, list levels opening and
// closing, and the bottoms that clearing and list items use.
#include "DocumentFixture.h"

namespace {

std::unique_ptr<TImageObj> Float(int width, int height, std::uint8_t align, int hspace = 5)
{
    auto image = std::make_unique<TImageObj>(0);
    image->ObjWidth = width;
    image->ObjHeight = height;
    image->ImageAlign = align;
    image->HSpace = hspace;
    return image;
}

TEST(IndentManager, FloatsStackSidewaysAndEndAtTheirBottom)
{
    IndentManager indent;
    indent.ResetEdges(0, 500);
    auto a = Float(40, 100, 3);
    auto b = Float(30, 50, 3);
    auto r = Float(60, 80, 4, 10);
    indent.AddFloat(10, *a);
    indent.AddFloat(10, *b);
    indent.AddFloat(20, *r);
    EXPECT_EQ(a->FloatX, 0);
    EXPECT_EQ(b->FloatX, 45);
    EXPECT_EQ(r->FloatX, 440);

    struct Case { int y; int left; int right; };
    constexpr Case Cases[] = {{9, 0, 500}, {10, 80, 500}, {20, 80, 430}, {59, 80, 430}, {60, 45, 430},
                              {99, 45, 430}, {100, 45, 500}, {110, 0, 500}};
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
    ASSERT_EQ(indent.LeftFloats.size(), 2u);
    EXPECT_EQ(indent.LeftFloats[0].EdgeX, 35);
    EXPECT_EQ(indent.LeftFloats[1].EdgeX, 70);
    EXPECT_EQ(indent.LeftEdge(5000), 70);
    EXPECT_EQ(indent.FloatBottom(), 0);   // open list bands are not floats
    int left = -1;
    int right = -1;
    indent.ClearBottoms(left, right);
    EXPECT_EQ(left, 0);

    indent.SetListLevel(300, 0);
    for (const IndentRec& band : indent.LeftFloats) {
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
    auto image = Float(50, 100, 3);
    indent.AddFloat(0, *image);
    indent.SetListLevel(20, 1);
    EXPECT_EQ(indent.LeftEdge(20), 90);
    EXPECT_EQ(indent.LeftEdge(100), 90);   // the list band keeps the float's edge as its base
    // a float that began inside the item makes the item reach below it
    auto inner = Float(30, 60, 3);
    indent.AddFloat(40, *inner);
    EXPECT_EQ(inner->FloatX, 90);
    EXPECT_EQ(indent.ListBottom(), 101);
}

TEST(IndentManager, SideIndents)
{
    IndentManager indent;
    indent.ResetEdges(0, 400);
    indent.AddSideIndent(0, 120, 1, 50);
    indent.AddSideIndent(0, 80, 3, 30);
    indent.AddSideIndent(0, 80, 2, 30);
    EXPECT_EQ(indent.LeftEdge(10), 120);
    EXPECT_EQ(indent.RightEdge(10), 320);
    EXPECT_EQ(indent.RightFloats.size(), 1u);
}

} // namespace
