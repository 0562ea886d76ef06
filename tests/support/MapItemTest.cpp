/*
 * Checks how the attributes of area tags become regions with links, and how a point or a map name
 * is then looked up. Area builds the attributes, TMapItem::AddArea turns them into at most one
 * region, and LinkAt asks which link a point hits. A table covers shapes, coordinate parsing and
 * attribute order one tag at a time. The later tests cover overlapping areas, the limit on
 * coordinates and the search for a map by name, including how many names it reads.
 */
#include "support/MapItem.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace {

using TAttrs = std::initializer_list<std::pair<THtmlSymbol, const char*>>;

TAttributeList Area(TAttrs attrs)
{
    // Keeps the order given, which matters because a later COORDS, HREF or NOHREF overrides an
    // earlier one. The number is 0 throughout, so AddArea has to work from the text.
    TAttributeList list;
    for (const auto& [code, text] : attrs)
        list.Add(std::make_unique<TAttribute>(code, text, 0));
    return list;
}

// The link found at a point, "-" for none.
std::string LinkAt(const TMapItem& map, int x, int y)
{
    // No result comes back both when no area holds the point and when the area that does has no
    // link. An empty URL would show as "" and not as "-".
    std::optional<TUrlTarget> link = map.AreaLinkAt(x, y);
    return link ? link->Url : "-";
}

struct PointCase {
    int x, y;
    const char* link;
};

struct AreaCase {
    const char* name;
    TAttrs attrs;
    int areas;   // how many areas the tag adds
    // An initializer_list does not own its elements. The table stands at namespace scope, so the
    // arrays behind its lists last as long as the program.
    std::initializer_list<PointCase> points;
};

// Edges count as inside. For the circle of radius 10 around (50, 50), (50, 60) is exactly 10 away
// and hits, while (58, 58) gives 64 + 64 = 128, more than 100, and misses. The triangle's slanted
// edge is x + y = 10, so (8, 8) lies beyond it. "1,2,,3,4" stops at the empty item with two
// values, too few for a rectangle, but "x,0,5,5" reads as 0,0,5,5.
const AreaCase AreaCases[] = {
    {"rect edges are inside",
     {{AttrShape, "rect"}, {AttrCoords, "10,10,20,20"}, {AttrHref, "a"}},
     1,
     {{10, 10, "a"}, {20, 20, "a"}, {21, 21, "-"}, {9, 15, "-"}, {15, 21, "-"}}},
    {"rect is the default", {{AttrCoords, "10,10,20,20"}, {AttrHref, "a"}}, 1, {{15, 15, "a"}}},
    {"unknown shape is a rect", {{AttrShape, "square"}, {AttrCoords, "0,0,5,5"}, {AttrHref, "a"}}, 1, {{5, 5, "a"}}},
    {"reversed rect", {{AttrCoords, "20,20,10,10"}, {AttrHref, "a"}}, 1, {{15, 15, "a"}}},
    {"circle",
     {{AttrShape, "circle"}, {AttrCoords, "50,50,10"}, {AttrHref, "b"}},
     1,
     {{50, 60, "b"}, {50, 61, "-"}, {40, 50, "b"}, {39, 50, "-"}, {58, 58, "-"}}},
    {"CIRC in capitals",
     {{AttrShape, "CIRC"}, {AttrCoords, "50,50,10"}, {AttrHref, "b"}},
     1,
     {{50, 60, "b"}, {59, 59, "-"}}},
    {"triangle",
     {{AttrShape, "poly"}, {AttrCoords, "0,0,10,0,0,10"}, {AttrHref, "c"}},
     1,
     {{1, 1, "c"}, {8, 8, "-"}, {-1, 0, "-"}}},
    {"odd last value ignored",
     {{AttrShape, "polygon"}, {AttrCoords, "0,0,10,0,0,10,99"}, {AttrHref, "c"}},
     1,
     {{1, 1, "c"}, {8, 8, "-"}}},
    {"poly with two points adds nothing", {{AttrShape, "poly"}, {AttrCoords, "0,0,10,0"}, {AttrHref, "c"}}, 0, {}},
    {"rect with three values adds nothing", {{AttrCoords, "1,2,3"}, {AttrHref, "a"}}, 0, {}},
    {"circle with two values adds nothing", {{AttrShape, "circle"}, {AttrCoords, "1,2"}}, 0, {}},
    {"no coords adds nothing", {{AttrHref, "a"}}, 0, {}},
    {"blanks around coords",
     {{AttrCoords, "1, 2,3 ,4"}, {AttrHref, "a"}},
     1,
     {{1, 2, "a"}, {3, 4, "a"}, {0, 2, "-"}, {4, 4, "-"}}},
    {"empty item ends the list", {{AttrCoords, "1,2,,3,4"}, {AttrHref, "a"}}, 0, {}},
    {"unreadable items count as 0", {{AttrCoords, "x,0,5,5"}, {AttrHref, "a"}}, 1, {{0, 0, "a"}}},
    {"later COORDS replaces",
     {{AttrCoords, "0,0,1,1"}, {AttrCoords, "5,5,6,6"}, {AttrHref, "a"}},
     1,
     {{0, 0, "-"}, {5, 5, "a"}}},
    {"NOHREF clears an earlier HREF", {{AttrHref, "x"}, {AttrNoHref, ""}, {AttrCoords, "0,0,9,9"}}, 1, {{5, 5, "-"}}},
    {"a later HREF sets it again", {{AttrNoHref, ""}, {AttrHref, "y"}, {AttrCoords, "0,0,9,9"}}, 1, {{5, 5, "y"}}},
    {"huge coordinates do not overflow",
     {{AttrCoords, "0,0,2147483647,2147483647"}, {AttrHref, "a"}},
     1,
     {{1000000, 1000000, "a"}}},
};

}   // namespace

TEST(MapItem, AddAreaAndAreaLinkAt)
{
    for (const AreaCase& c : AreaCases) {
        // A new map for each case, so the count and the hits come from this tag alone.
        TMapItem map;
        map.AddArea(Area(c.attrs));
        EXPECT_EQ(map.AreaCount(), c.areas) << c.name;
        for (const PointCase& p : c.points)
            EXPECT_EQ(LinkAt(map, p.x, p.y), p.link) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST(MapItem, FirstAreaWinsAndNoHrefHidesLaterAreas)
{
    TMapItem map;
    map.AddArea(Area({{AttrCoords, "0,0,9,9"}, {AttrHref, "x"}, {AttrNoHref, ""}}));
    map.AddArea(Area({{AttrCoords, "0,0,19,19"}, {AttrHref, "big"}, {AttrTarget, "frame"}}));
    map.AddArea(Area({{AttrCoords, "10,10,30,30"}, {AttrHref, "late"}}));
    // (5, 5) lies in the first two areas. The first one ends the search even though NOHREF left it
    // without a link, so "big" is not reached.
    EXPECT_EQ(LinkAt(map, 5, 5), "-");
    // Both the second and the third area hold this point, and the one added earlier answers.
    EXPECT_EQ(LinkAt(map, 15, 15), "big");
    EXPECT_EQ(LinkAt(map, 25, 25), "late");
    EXPECT_EQ(LinkAt(map, 31, 31), "-");
    EXPECT_EQ(map.AreaLinkAt(15, 15)->Target, "frame");
    ASSERT_EQ(map.AreaCount(), 3);
    // The area without a link still takes its place, so one index fits links, frames and regions
    // alike.
    EXPECT_EQ(map.AreaLinks()[0], "");
    EXPECT_EQ(map.AreaFrames()[1], "frame");
    EXPECT_TRUE(map.AreaRegion(2).Contains(30, 30));
}

TEST(MapItem, CoordsStopAfter201Values)
{
    // The 201st value is the x of the point (100, 0), so the polygon ends at
    // (99, 100) and closes along the diagonal back to (0, 0): (50, 50) lies
    // outside it, and would lie inside had (100, 0) been read.
    std::string coords = "0,0";
    // Step i writes values 2i + 1 and 2i + 2, counted from 1: i = 99 gives the 199th and 200th,
    // the point (99, 100), and i = 100 the 201st and 202nd. The 201st is left without a partner
    // and is dropped like any odd last value.
    for (int i = 1; i <= 100; ++i)
        coords += "," + std::to_string(i) + "," + (i == 100 ? "0" : "100");
    coords += ",55";
    TMapItem map;
    map.AddArea(Area({{AttrShape, "poly"}, {AttrCoords, coords.c_str()}, {AttrHref, "p"}}));
    ASSERT_EQ(map.AreaCount(), 1);
    // The closing edge is y = 100x / 99, about 50.5 at x = 50, so the point is just outside. At x
    // = 40 it is about 40.4, and (40, 60) lies well inside.
    EXPECT_EQ(LinkAt(map, 50, 50), "-");
    EXPECT_EQ(LinkAt(map, 40, 60), "p");
}

namespace {

TMapItem& AddMap(TMapList& maps, const std::string& name, const char* link)
{
    // The map joins the list before it has its name, so the list cannot record the name in Add and
    // has to read it at a later search. The reference returned is to a map the list owns.
    auto& map = maps.Add(std::make_unique<TMapItem>());
    map.MapId = name;
    map.AddArea(Area({{AttrCoords, "0,0,9,9"}, {AttrHref, link}}));
    return map;
}

std::string FoundLink(const TMapList& maps, const std::string& name)
{
    const TMapItem* map = maps.Find(name);
    // (1, 1) lies inside the area AddMap makes, so a found map answers with its link; "none" marks
    // a map that was not found.
    return map ? LinkAt(*map, 1, 1) : "none";
}

}   // namespace

// The first map of a name answers for it; a map added after a search is
// found by the next, and a cleared list finds nothing.
TEST(MapList, FindsTheFirstMapOfAName)
{
    TMapList maps;
    AddMap(maps, "NAV", "first");
    AddMap(maps, "", "unnamed");
    EXPECT_EQ(FoundLink(maps, "NAV"), "first");
    // This miss must not be remembered as final, since a map of that name is added next.
    EXPECT_EQ(FoundLink(maps, "LATER"), "none");
    AddMap(maps, "NAV", "second");
    AddMap(maps, "LATER", "later");
    EXPECT_EQ(FoundLink(maps, "NAV"), "first");
    EXPECT_EQ(FoundLink(maps, "LATER"), "later");
    EXPECT_EQ(FoundLink(maps, ""), "unnamed");
    // Whatever the searches have recorded must go along with the maps, or the next Find would lead
    // to a freed one.
    maps.Clear();
    EXPECT_EQ(maps.Count(), 0);
    EXPECT_EQ(FoundLink(maps, "NAV"), "none");
    AddMap(maps, "NAV", "again");
    EXPECT_EQ(FoundLink(maps, "NAV"), "again");
}

// A page with a picture for each of its maps looks each one up: every name
// is read once, however many searches there are.
TEST(MapList, SearchesReadEachNameOnce)
{
    // The checks inside are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    auto namesRead = [](int count) {
        TMapList maps;
        for (int i = 0; i < count; ++i)
            AddMap(maps, "M" + std::to_string(i), "a");
        // Searching from the last name to the first is the costly order for a plain scan from the
        // front: 2000 maps would take 2000 + 1999 + ... + 1 = 2001000 reads.
        for (int i = count - 1; i >= 0; --i)
            EXPECT_NE(maps.Find("M" + std::to_string(i)), nullptr);
        return maps.NamesRead();
    };
    EXPECT_EQ(namesRead(2000), 2000);
    EXPECT_EQ(namesRead(4000), 4000);
}
