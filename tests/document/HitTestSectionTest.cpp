// Hit tests of text sections over their last paint: links of text and
// images, characters under a point, positions of characters, search and
// copying of the selection.
#include "DocumentFixture.h"

#include <string>

namespace {

// Tests add sections to Root, call Layout and then Paint, and only then ask for links, characters
// or points. Layout decides the lines, and the paint records where lines and images were drawn,
// which the expected positions are measured from. Searching, counting characters in a width and
// copying need only the layout.
class HitTest : public DocumentFixture {
protected:
    void Paint(int x = 20)
    {
        // The paint goes to a bitmap of its own that is gone afterwards. The queries use the
        // fixture's canvas, so they rest on the recorded positions and not on painted pixels.
        TBitmap bitmap(400, 200);
        Root.PaintCell(bitmap.Canvas(), {0, 0, 400, 200}, 2000, x, 0);
    }

    // The link under a point of the root flow: its URL, "" when none.
    std::string LinkAt(int x, int y)
    {
        std::unique_ptr<TUrlTarget> link;
        TFormControlObj* control = nullptr;
        bool found = Root.FindCellLink(Bitmap.Canvas(), x, y, link, control);
        // Checked on every call: the result is true exactly when a link or a form control was
        // handed back.
        EXPECT_EQ(found, link != nullptr || control != nullptr);
        return link ? link->Url : "";
    }

    static TUrlTarget Link(const std::string& url)
    {
        // Only the URL is filled in, which is what the tests compare.
        TUrlTarget target;
        target.Url = url;
        return target;
    }

    // A line that begins and ends in links: "HEAD" plain " plain " "LINK".
    TSection& LinkLine()
    {
        auto section = Root.Make<TSection>(Context, 0, Font(), nullptr, THorzAlign::Left);
        TUrlTarget head = Link("head.htm");
        // No text has been added yet, so the section's first span itself takes the link and the
        // line begins inside it.
        section->ChangeFontAndLink(Context, AttrHref, Font(), &head);
        section->AppendText("HEAD");
        section->ChangeFontAndLink(Context, EndA, Font(), nullptr);
        section->AppendText(" plain ");
        TUrlTarget link = Link("page.htm");
        section->ChangeFontAndLink(Context, AttrHref, Font(), &link);
        section->AppendText("LINK");
        return Add(std::move(section));
    }

    // A 40 x 30 bottom-aligned image inside a link, after "ab".
    TImageObj& LinkedImage(bool noBorder = false)
    {
        // The link is never closed, so the " after" that follows the image belongs to it as well.
        auto section = Root.Make<TSection>(Context, 0, Font(), nullptr, THorzAlign::Left);
        section->AppendText("ab");
        TUrlTarget link = Link("map.cgi");
        section->ChangeFontAndLink(Context, AttrHref, Font(), &link);
        auto image = Image(40, 30, TImageAlign::Bottom);
        image->NoBorder = noBorder;
        // The section takes ownership of the image. The reference stays good when the section
        // moves into Root, because only the owning pointer moves.
        TImageObj& placed = section->PlaceImage(std::move(image));
        section->AppendText(" after");
        Add(std::move(section));
        return placed;
    }
};

TEST_F(HitTest, LinksUnderTextOnlyOverTheLinkedCharacters)
{
    auto& section = LinkLine();
    Layout(300);
    Paint(20);
    const LineRec& line = section.Lines[0];
    // The cases below count from pixel 20, so a line drawn elsewhere would make them meaningless.
    ASSERT_EQ(line.DrawX, 20);
    TMyFont font = Font();
    // Expected edges are measured from the text in front of them, so they hold for whatever widths
    // the font has.
    int linkX = 20 + Width(font, "HEAD plain ");
    int end = 20 + Width(font, "HEAD plain LINK");
    struct Case {
        int x;
        int y;
        const char* url;
    };
    // Both edges are tested to the pixel: x 20 is on the first link and 19 is not, and end - 1 is
    // the last pixel of the second. The y of line.Height() is the first one below the line.
    const Case Cases[] = {
        {linkX + 1, 5, "page.htm"},
        {end - 1, 5, "page.htm"},
        {20, 5, "head.htm"},
        {linkX - 2, 5, ""},   // on the space before it
        {end + 1, 5, ""},
        {end + 100, 5, ""},   // right of the line's end
        {19, 5, ""},
        {0, 5, ""},                       // left of the line's start
        {linkX + 1, line.Height(), ""},   // below the last line
    };
    for (const Case& c : Cases)
        EXPECT_EQ(LinkAt(c.x, c.y), c.url) << c.x << "," << c.y;
}

TEST_F(HitTest, ImageLinks)
{
    struct Case {
        const char* name;
        bool noBorder, isMap, useMap;
        const char* mapName;
        const char* expected;
    };
    // The point tested is 12,7 within the picture. A server map adds it to the link's URL, a page
    // map that is not found falls back to the plain link, and a page map that is found answers
    // with its area.
    const Case Cases[] = {
        {"plain", false, false, false, "", "map.cgi"},
        {"server map", false, true, false, "", "map.cgi?12,7"},
        {"server map without border", true, true, false, "", "map.cgi?12,7"},
        {"map not in the page", false, false, true, "ELSEWHERE", "map.cgi"},
        {"area under the point", false, false, true, "NAV", "area.htm"},
    };
    for (const Case& c : Cases) {
        // Each case starts from an empty document, so its image is in the first section and is
        // drawn at the same place apart from the border.
        Root.Clear();
        auto& map = Root.MapList.Add(std::make_unique<TMapItem>());
        map.MapId = "NAV";
        TAttributeList area;
        // The area runs from 10,5 to 20,10 and so holds the point 12,7.
        area.Add(std::make_unique<TAttribute>(AttrCoords, "10,5,20,10", 0));
        area.Add(std::make_unique<TAttribute>(AttrHref, "area.htm", 0));
        map.AddArea(area);
        TImageObj& image = LinkedImage(c.noBorder);
        image.IsMap = c.isMap;
        image.UseMap = c.useMap;
        image.UsedMapName = c.mapName;
        Layout(300);
        Paint(20);
        EXPECT_EQ(image.HasBorder, !c.noBorder) << c.name;
        // "ab" comes first, then one pixel of link border if there is one. DrawX is the left edge
        // of the picture itself, inside that border.
        EXPECT_EQ(image.DrawX, 20 + Width(Font(), "ab") + (c.noBorder ? 0 : 1)) << c.name;
        // The offsets are added to the drawn corner, so the expected "?12,7" holds with and
        // without a border.
        EXPECT_EQ(LinkAt(image.DrawX + 12, image.DrawY + 7), c.expected) << c.name;

        TImageObj* found = nullptr;
        int ix = 0;
        int iy = 0;
        // The position handed back is relative to the picture, not to the page.
        EXPECT_TRUE(Root.FindCellImage(image.DrawX + 12, image.DrawY + 7, found, ix, iy)) << c.name;
        EXPECT_EQ(found, &image);
        EXPECT_EQ(ix, 12);
        EXPECT_EQ(iy, 7);
        // The picture is 40 wide; a link border around it is not part of it.
        EXPECT_FALSE(Root.FindCellImage(image.DrawX + 40, image.DrawY + 7, found, ix, iy)) << c.name;
    }
}

TEST_F(HitTest, AnImageDecidesEvenWithoutALink)
{
    TImageObj& image = LinkedImage();
    image.UseMap = true;
    image.UsedMapName = "NAV";
    auto& map = Root.MapList.Add(std::make_unique<TMapItem>());
    map.MapId = "NAV";   // a map without areas: no link anywhere on the picture
    Layout(300);
    Paint(20);
    // The image stands inside the map.cgi link, but its page map was found and has no area here,
    // so the answer is no link and not the link around it.
    EXPECT_EQ(LinkAt(image.DrawX + 3, image.DrawY + 25), "");
    EXPECT_EQ(LinkAt(image.DrawX + 45, image.DrawY + 25), "map.cgi");   // " after" is still in the link
}

TEST_F(HitTest, AnImageInputIsTheResultAndTakesThePoint)
{
    auto section = Root.Make<TSection>(Context, 0, Font(), nullptr, THorzAlign::Left);
    auto image = Image(30, 20, TImageAlign::Bottom);
    TImageFormControlObj input(&Root, 0);
    // The image refers to the input by address, so the input must live until the last hit test.
    image->FormControl = &input;
    TImageObj& placed = section->PlaceImage(std::move(image));
    Add(std::move(section));
    Layout(300);
    Paint(20);
    std::unique_ptr<TUrlTarget> link;
    TFormControlObj* control = nullptr;
    // The result is true although no link comes back: the control is the answer, and link stays
    // null.
    EXPECT_TRUE(Root.FindCellLink(Bitmap.Canvas(), placed.DrawX + 4, placed.DrawY + 9, link, control));
    EXPECT_EQ(control, &input);
    EXPECT_EQ(link, nullptr);
    // The hit test also stores the point in the input, relative to the picture's corner.
    EXPECT_EQ(input.ClickX, 4);
    EXPECT_EQ(input.ClickY, 9);
}

TEST_F(HitTest, CharacterIndexesUnderAPoint)
{
    TMyFont font = Font();
    AddText("ab");
    auto& section = AddText("xx Wy next");
    // Wide enough for "xx Wy " and one pixel more, so "next" wraps and there is a second line to
    // hit.
    Layout(Width(font, "xx Wy ") + 1);
    Paint(20);
    ASSERT_EQ(section.Lines.size(), 2u);
    // The second section starts below the first, so every y in the cases counts from here.
    int top = Root[0].BlockHeight;
    int w = Width(font, "W");
    int wx = 20 + Width(font, "xx ");
    struct Case {
        int x;
        int y;
        int index;
        bool inText;
        int charX;
    };
    // Indexes run through the whole cell: "ab" takes 0 and 1, the second section starts at 2, its
    // W is 5, and the "n" of the second line is 8. A point within a character goes to the nearer
    // edge, so past the middle of W the answer is 6, with the X of W's right edge.
    const Case Cases[] = {
        {wx + w * 4 / 10, top + 2, 5, true, wx},                  // 40% across W: the index of W
        {wx + w * 6 / 10, top + 2, 6, true, wx + w},              // 60% across: the index after it
        {10, top + 2, 2, false, -1},                              // left of the line: its first index, no X
        {300, top + 2, 8, false, 20 + Width(font, "xx Wy ")},     // right of it: after its last character
        {21, top + section.Lines[0].Height() + 1, 8, true, 20},   // the second line
    };
    for (const Case& c : Cases) {
        int charX = -1;
        int lineTop = -1;
        int lineHeight = -1;
        TCell* cell = nullptr;
        // Starts as the opposite of what is expected, so a call that leaves it alone fails.
        bool inText = !c.inText;
        int index = Root.FindCellCharIndex(Bitmap.Canvas(), c.x, c.y, charX, lineTop, lineHeight, cell, inText);
        EXPECT_EQ(index, c.index) << c.x << "," << c.y;
        EXPECT_EQ(inText, c.inText) << c.x;
        EXPECT_EQ(charX, c.charX) << c.x;
        EXPECT_EQ(cell, &Root);
        int line = c.y - top < section.Lines[0].Height() ? 0 : 1;
        // The top reported lies below the line's SpaceBefore, and the height is that of the line
        // without it.
        EXPECT_EQ(lineTop, top + (line ? section.Lines[0].Height() : 0) + section.Lines[line].SpaceBefore);
        EXPECT_EQ(lineHeight, section.Lines[line].LineHeight);
    }
    int charX = 0, lineTop = 0, lineHeight = 0;
    TCell* cell = nullptr;
    bool inText = false;
    // A point below all text belongs to no line and gives -1.
    EXPECT_EQ(Root.FindCellCharIndex(Bitmap.Canvas(), 30, 500, charX, lineTop, lineHeight, cell, inText), -1);
}

TEST_F(HitTest, CharsInWidthStopsBeforeAnObjectThatCrossesTheWidth)
{
    // Each image takes one character position: a and b are 0 and 1, the inline image 2, the float
    // 3, c and d 4 and 5.
    auto section = Root.Make<TSection>(Context, 0, Font(), nullptr, THorzAlign::Left);
    section->AppendText("ab");
    section->PlaceImage(Image(30, 10, TImageAlign::Bottom));
    section->PlaceImage(Image(50, 50, TImageAlign::FloatLeft));   // a float takes no width in the line
    section->AppendText("cd");
    auto& text = Add(std::move(section));
    Layout(400);
    int ab = Width(Font(), "ab");
    struct Case {
        int width;
        int chars;
    };
    // At ab + 29 the 30 pixel image does not fit, so the count stays 2. One pixel more takes in
    // the image and also the float, which adds no width, so it jumps to 4.
    const Case Cases[] = {{0, 0},   {ab - 1, 1}, {ab, 2}, {ab + 29, 2}, {ab + 30, 4}, {ab + 30 + Width(Font(), "c"), 5},
                          {1000, 6}};
    for (const Case& c : Cases)
        EXPECT_EQ(text.CharsInWidth(c.width, text.CharCount, 0), c.chars) << c.width;
    // The count passed in is a limit too: with width to spare, only a, b and the inline image are
    // counted.
    EXPECT_EQ(text.CharsInWidth(1000, 3, 0), 3);
}

TEST_F(HitTest, PointsOfCharacterIndexes)
{
    TMyFont font = Font();
    AddText("ab");
    auto& section = AddText("one two");
    // Breaks the second section after "one ", so its "two" starts the second line at index 6.
    Layout(Width(font, "one ") + 1);
    Paint(20);
    ASSERT_EQ(section.Lines.size(), 2u);
    int top = Root[0].BlockHeight;
    struct Case {
        int index;
        bool found;
        int x;
        int y;
    };
    // The X is measured from the start of the line without the paint's 20 pixels. Index 4 is the
    // "e" of "one", so its X is the width of "on".
    const Case Cases[] = {
        {2, true, 0, top},
        {4, true, Width(font, "on"), top},
        {6, true, 0, top + section.Lines[0].Height()},
        {8, true, Width(font, "tw"), top + section.Lines[0].Height()},
        {9, false, 0, 0},   // just after the last character
        {10, false, 0, 0},
    };
    for (const Case& c : Cases) {
        int x = -1;
        int y = -1;
        EXPECT_EQ(Root.CellCharIndexToPoint(Bitmap.Canvas(), c.index, x, y), c.found) << c.index;
        // The point is compared only when one was found; for the other indexes just the false
        // result counts.
        if (c.found) {
            EXPECT_EQ(x, c.x) << c.index;
            EXPECT_EQ(y, c.y) << c.index;
        }
    }
    // Index 2 is the first character of the second section and 8 the last one of the text, so both
    // ends of the holder's range are covered.
    for (auto [index, ch] : {std::pair{0, 'a'}, std::pair{2, 'o'}, std::pair{8, 'o'}}) {
        char found = 0;
        TSectionBase* holder = nullptr;
        EXPECT_TRUE(Root.CellCharAt(index, found, holder));
        EXPECT_EQ(found, ch);
        EXPECT_EQ(holder, index < 2 ? &Root[0] : &section);
    }
    char ch = 0;
    TSectionBase* holder = nullptr;
    // Nine characters make 8 the last index, so 9 has no character and no holder.
    EXPECT_FALSE(Root.CellCharAt(9, ch, holder));
}

TEST_F(HitTest, SearchStaysInsideEachSection)
{
    AddText("Hello World");
    // This section starts at 11, so its first "again" is at 11, "AGAIN" at 21, and the accented
    // word at 27. Each accented letter is one byte and so takes one index.
    AddText("again and AGAIN \xC9t\xE9");
    Layout(400);
    struct Case {
        int start;
        const char* text;
        bool matchCase;
        int found;
    };
    // Results are indexes in the whole cell, or -1. Starting at 12 skips the first "again", and
    // the next match at 21 counts only when case is ignored. A negative start searches from the
    // beginning, while a start at 30, the end of the text, and an empty search text find nothing.
    const Case Cases[] = {
        {0, "world", false, 6},
        {0, "world", true, -1},
        {0, "World", true, 6},
        {7, "world", false, -1},   // past it in its section, and not in the next
        {0, "worldagain", false, -1},
        {0, "ldag", true, -1},   // never across two sections
        {0, "again", false, 11},
        {12, "again", false, 21},
        {12, "again", true, -1},
        {-5, "HELLO", false, 0},
        {0, "\xE9T\xC9", false, 27},          // Western accented letters too
        {0, "AGAIN \xC9t\xE9x", false, -1},   // runs past the end
        {0, "", false, -1},
        {30, "t", false, -1},
    };
    for (const Case& c : Cases)
        EXPECT_EQ(Root.FindCellText(c.start, c.text, c.matchCase), c.found) << c.start << " " << c.text;
}

TEST_F(HitTest, CopyingKeepsIndentationAndLineEnds)
{
    TMyFont font = Font();
    auto listed = Root.Make<TSection>(Context, 2, font, nullptr, THorzAlign::Left);   // 70 pixels in
    listed->AppendText("one two");
    auto& section = Add(std::move(listed));
    // The indentation uses up 70 pixels of the width, so it is added to the room for "one " to
    // make the line break there.
    Layout(70 + Width(font, "one ") + 1);
    ASSERT_EQ(section.Lines.size(), 2u);
    ASSERT_EQ(section.Lines[0].LineX, 70);
    struct Case {
        int start;
        int end;
        const char* copied;
    };
    // SelEnd is exclusive. A line copied from its first character gets six spaces in front, and
    // one copied through its last character gets a line end. So 1 to 6 starts without indentation
    // and ends without a line end, and 5 to 6 is the bare "w".
    const Case Cases[] = {
        {0, 7, "      one \r\n      two\r\n"},
        {0, 4, "      one \r\n"},
        {1, 6, "ne \r\n      tw"},
        {5, 6, "w"},
    };
    for (const Case& c : Cases) {
        // Emptied for each case, so that the comparison sees only the text of this selection.
        Root.CopyBuffer.Clear();
        Root.SelStart = c.start;
        Root.SelEnd = c.end;
        Root.CopyCellSelection();
        EXPECT_EQ(Root.CopyBuffer.Text(), c.copied) << c.start << "-" << c.end;
    }
}

}   // namespace
