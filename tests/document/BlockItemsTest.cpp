// Gaps, rules and preformatted text.
#include "DocumentFixture.h"

#include <string>

namespace {

// Checks the sections that fill a flow between paragraphs of text: gaps, rules, preformatted text
// and list items. The tests build their sections from literal values or attribute lists and
// compare the resulting fields with tables of cases. Sections that need a document are made by
// Root and handed to it with Add, since their heights depend on its defaults or on a layout. The
// Rules fixture goes one step further: it lays a rule out, paints it into the bitmap and judges it
// by single pixels, so its expectations depend on a 400-pixel flow.
class BlockItems : public DocumentFixture {
protected:
    // Copies every attribute, because the elements of an initializer list are const and cannot be
    // moved into the list, which takes them as unique pointers.
    static TAttributeList Attributes(std::initializer_list<TAttribute> list)
    {
        TAttributeList attributes;
        for (const TAttribute& a : list)
            attributes.Add(std::make_unique<TAttribute>(a));
        return attributes;
    }
};

TEST_F(BlockItems, GapsFollowTheHeadingLevelAndTheDocumentFontSize)
{
    struct Case {
        int level;
        int at12;
        int at9;
    };
    // The second height is the first scaled by 9/12, with halves rounded up: level 3 gives 10 * 9
    // / 12 = 7.5, so 8, and level 5 gives 4.5, so 5. Levels 0 and 7 lie outside the six heading
    // levels and get the gap of level 4.
    constexpr Case Cases[] = {{1, 16, 12}, {2, 12, 9}, {3, 10, 8}, {4, 8, 6},
                              {5, 6, 5},   {6, 4, 3},  {0, 8, 6},  {7, 8, 6}};
    for (const Case& c : Cases) {
        Root.Clear();
        Root.SetDefaults(WhitePage(12));
        auto& gap = Add(Root.Make<THeadingSpace>(c.level));
        EXPECT_EQ(gap.BlockHeight, c.at12) << c.level;
        // The gap already in the document must follow the new font size; it is not built again and
        // no layout runs in between.
        Root.SetDefaults(WhitePage(9));
        EXPECT_EQ(gap.BlockHeight, c.at9) << c.level;
    }
    // The root still has font size 9 and the level 7 gap from the last pass, so the flow below is
    // 11 + 6 = 17 pixels high.
    auto& paragraph = Add(Root.Make<TParagraphSpace>());
    EXPECT_EQ(paragraph.BlockHeight, 11);   // 10.5 rounded away from zero
    EXPECT_EQ(paragraph.CharCount, 0);
    EXPECT_EQ(Layout(300), 11 + Root[0].BlockHeight);
}

TEST_F(BlockItems, RuleAttributes)
{
    // A specWidth of -1 stands for no usable width, and align counts 1 left, 2 centre, 3 right.
    struct Case {
        TAttributeList attributes;
        int thickness, specWidth;
        bool percent;
        int align;
        bool unshaded, colored;
    };
    // Unusable values fall back one by one: a width of 0 or 150% gives -1, though the percent flag
    // of "150%" stays set; a size of 30 gives the default thickness of 2; an unknown colour name
    // leaves the rule without a colour. Alignment names are matched whatever their case.
    Case cases[] = {
        {Attributes({}), 2, -1, false, 2, false, false},
        {Attributes({{AttrWidth, "50%", 50}}), 2, 50, true, 2, false, false},
        {Attributes({{AttrWidth, "200", 200}, {AttrAlign, "right", 0}}), 2, 200, false, 3, false, false},
        {Attributes({{AttrWidth, "150%", 150}}), 2, -1, true, 2, false, false},
        {Attributes({{AttrWidth, "0", 0}, {AttrAlign, "LEFT", 0}}), 2, -1, false, 1, false, false},
        {Attributes({{AttrSize, "30", 30}, {AttrAlign, "center", 0}}), 2, -1, false, 2, false, false},
        {Attributes({{AttrNoShade, "", 0}, {AttrSize, "7", 7}}), 7, -1, false, 2, true, false},
        {Attributes({{AttrColor, "red", 0}, {AttrSize, "4", 4}}), 4, -1, false, 2, false, true},
        {Attributes({{AttrColor, "nonsense", 0}}), 2, -1, false, 2, false, false},
    };
    for (const Case& c : cases) {
        // The constructor reads all the attributes, so these checks need neither a document nor a
        // layout.
        THorzLine rule(c.attributes);
        EXPECT_EQ(rule.Thickness, c.thickness);
        EXPECT_EQ(rule.SpecWidth, c.specWidth);
        EXPECT_EQ(rule.SpecWidthIsPercent, c.percent);
        EXPECT_EQ(CodeValue(rule.RuleAlign), c.align);
        EXPECT_EQ(rule.Unshaded, c.unshaded);
        EXPECT_EQ(rule.HasRuleColor, c.colored);
    }
    THorzLine red(Attributes({{AttrColor, "red", 0}}));
    EXPECT_EQ(red.RuleColor, clRed);
}

// Paints one rule in a 400-pixel flow on a white page and looks at its bar.
class Rules : public BlockItems {
protected:
    struct Bar {
        int x1;
        int x2;
        int top;
    };

    // Clears Root first, so the rule is always section 0 at the top of the flow and a reference
    // from an earlier call must no longer be used. The background colour goes to Root alone; the
    // bitmap itself is filled with white whatever the colour, which is why the tests compare the
    // surroundings with clWhite.
    THorzLine& PaintRule(const TAttributeList& attributes, TColor background = clWhite)
    {
        Root.Clear();
        Root.BackgroundColor = background;
        auto& rule = Add(Root.Make<THorzLine>(attributes));
        Layout(400);
        // Wipes the bar of the previous call, which would otherwise satisfy or spoil the pixel
        // checks of the next.
        Bitmap.Canvas().FillRectColor({0, 0, Bitmap.Width(), Bitmap.Height()}, clWhite);
        Root.PaintCell(Bitmap.Canvas(), {0, 0, 800, 200}, 400, 0, 0);
        return rule;
    }
    TColor At(int x, int y) { return Bitmap.Pixel(x, y); }
};

TEST_F(Rules, EveryWidthFormPlacesTheBar)
{
    struct Case {
        TAttributeList attributes;
        int x1;
        int x2;
    };
    // Without a usable width the bar keeps 10 pixels free on both sides of the 400. Half the flow
    // is 200 pixels, centred from (400 - 200) / 2 = 100 to 300; 200 pixels set to the right run
    // from 200 to 400.
    Case cases[] = {
        {Attributes({}), 10, 390},
        {Attributes({{AttrWidth, "50%", 50}}), 100, 300},
        {Attributes({{AttrWidth, "200", 200}, {AttrAlign, "right", 0}}), 200, 400},
        {Attributes({{AttrWidth, "120", 120}, {AttrAlign, "left", 0}}), 0, 120},
        {Attributes({{AttrWidth, "150%", 150}}), 10, 390},
    };
    for (const Case& c : cases) {
        THorzLine& rule = PaintRule(c.attributes);
        EXPECT_EQ(rule.BlockHeight, 20);
        int top = 9;   // a 2-pixel bar in the middle of its 20 pixels
        // A shaded bar is a sunken frame: the shadow colour along the top row and the left column,
        // the light grey along the row top + 2 and the column x2. The probes at x1 + 3 stay clear
        // of the corners, where the two colours meet.
        EXPECT_EQ(At(c.x1 + 3, top), ColorToRGB(clBtnShadow)) << c.x1;
        EXPECT_EQ(At(c.x1 + 3, top + 2), RGB(192, 192, 192)) << c.x1;
        EXPECT_EQ(At(c.x2, top + 1), RGB(192, 192, 192)) << c.x2;
        EXPECT_EQ(At(c.x1, top + 1), ColorToRGB(clBtnShadow)) << c.x1;
        // A bar set to the left starts at column 0 and has no pixel before it to look at.
        if (c.x1 > 0) {
            EXPECT_EQ(At(c.x1 - 1, top), clWhite) << c.x1;
        }
        EXPECT_EQ(At(c.x2 + 1, top + 1), clWhite) << c.x2;
        EXPECT_EQ(At(c.x1 + 3, top - 1), clWhite);
    }
}

TEST_F(Rules, ShadingColourAndThickness)
{
    // With no SIZE given the solid bar has the default two rows, 9 and 10, both in the document's
    // text colour.
    PaintRule(Attributes({{AttrNoShade, "", 0}}));
    EXPECT_EQ(At(50, 9), ColorToRGB(Root.FontColor));
    EXPECT_EQ(At(50, 10), ColorToRGB(Root.FontColor));

    PaintRule(Attributes({}), clSilver);   // a grey page lights the lower edge in the highlight colour
    EXPECT_EQ(At(50, 11), ColorToRGB(clBtnHighlight));

    // A block is 18 pixels higher than its bar here: 4 + 18 = 22, so the bar fills rows 9 to 12.
    // Column 9 stays white because the bar starts at 10.
    THorzLine& red = PaintRule(Attributes({{AttrColor, "red", 0}, {AttrSize, "4", 4}}));
    EXPECT_EQ(red.BlockHeight, 22);
    for (int y = 9; y < 13; ++y)
        EXPECT_EQ(At(200, y), clRed) << y;
    EXPECT_EQ(At(200, 8), clWhite);
    EXPECT_EQ(At(200, 13), clWhite);
    EXPECT_EQ(At(9, 10), clWhite);

    // scrolled out of the clip: nothing drawn
    Root.SetScrollY(100);
    // The red rule is still in Root. Filling the bitmap again removes its earlier picture, so a
    // white pixel proves that painting at scroll position 100 left the 22-pixel block out.
    Bitmap.Canvas().FillRectColor({0, 0, Bitmap.Width(), Bitmap.Height()}, clWhite);
    Root.PaintCell(Bitmap.Canvas(), {0, 0, 800, 200}, 400, 0, 0);
    EXPECT_EQ(At(200, 10), clWhite);
}

// NOSHADE is a solid bar of the rule's size, in the text colour or COLOR.
TEST_F(Rules, UnshadedRulesAreSolidBars)
{
    struct Case {
        TAttributeList attributes;
        TColor textColor;
        TColor bar;
        int rows;
    };
    // The text colours hold blue, green and red from the high byte to the low, below a leading
    // 0x02 that must not reach the pixels: 0x02008000 paints as RGB(0, 128, 0). A COLOR attribute
    // wins over the text colour, as in the third case.
    Case cases[] = {
        {Attributes({{AttrNoShade, "", 0}, {AttrSize, "4", 4}}), 0x02008000, RGB(0, 128, 0), 4},
        {Attributes({{AttrNoShade, "", 0}, {AttrSize, "1", 1}}), 0x020000FF, RGB(255, 0, 0), 1},
        {Attributes({{AttrNoShade, "", 0}, {AttrSize, "6", 6}, {AttrColor, "blue", 0}}), 0x02008000, clBlue, 6},
        {Attributes({{AttrNoShade, "", 0}, {AttrWidth, "100", 100}, {AttrAlign, "left", 0}, {AttrSize, "3", 3}}),
         0x02000080, RGB(128, 0, 0), 3},
    };
    for (const Case& c : cases) {
        // Has to be set before PaintRule, which paints at once.
        Root.FontColor = c.textColor;
        THorzLine& rule = PaintRule(c.attributes);
        // The bar is centred in its block, so a 4-row bar in 22 pixels starts at (22 - 4) / 2 = 9.
        int top = (rule.BlockHeight - c.rows) / 2;
        // These ends fit the cases above alone: no width, or 100 pixels at the left. A case with
        // another width or alignment needs its own ends.
        int x1 = rule.SpecWidth < 0 ? 10 : 0;
        int x2 = rule.SpecWidth < 0 ? 390 : 100;
        for (int y = top; y < top + c.rows; ++y)
            for (int x : {x1, x1 + 1, (x1 + x2) / 2, x2 - 1})
                EXPECT_EQ(At(x, y), c.bar) << x << "," << y << " rows " << c.rows;
        for (int x : {x1, (x1 + x2) / 2}) {
            EXPECT_EQ(At(x, top - 1), clWhite) << c.rows;
            EXPECT_EQ(At(x, top + c.rows), clWhite) << c.rows;
        }
        // A bar that starts at column 0 has no left neighbour, so the pixel after its end is
        // checked instead. For a solid bar x2 is already outside, unlike the shaded bar, whose
        // light edge lies on x2.
        EXPECT_EQ(At(x1 - 1 < 0 ? x2 : x1 - 1, top), clWhite) << c.rows;
        EXPECT_EQ(At(x2, top), clWhite) << c.rows;
    }
}

// Two appended pieces, the first with runs of spaces, must become a single line with all spaces
// kept, although the flow is just 300 pixels wide. The layout reports the full text width through
// maxWidth and leaves the flow width alone.
TEST_F(BlockItems, PreformattedTextNeverWrapsAndIsAsWideAsItsLine)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "word ";
    TMyFont font = Font(10);
    auto built = Root.Make<TPreFormated>(Context, 0, font, nullptr, THorzAlign::Left);
    built->AppendText("  a   b ");
    built->AppendText(text);
    auto& pre = Add(std::move(built));
    EXPECT_EQ(pre.Text().substr(0, 8), "  a   b ");
    int maxWidth = 0;
    int curs = 0;
    Root.LayoutCell(ScreenDevice(), 0, 300, maxWidth, curs);
    ASSERT_EQ(pre.Lines.size(), 1u);
    int width = Width(font, pre.Text());
    EXPECT_EQ(maxWidth, width);
    EXPECT_EQ(Root.IndentManager.FlowWidth, 300);
    int minWidth = 0;
    pre.GetWidthRange(ScreenDevice(), minWidth, maxWidth);
    // The minimum is held at 500 here while the maximum is the whole line, so the two ends of the
    // range differ for long text.
    EXPECT_EQ(minWidth, 500);
    EXPECT_EQ(maxWidth, width);

    // Sets the count by hand, without a new layout, to reach the case of very short text, where
    // the minimum must equal the maximum.
    pre.CharCount = 1;
    pre.GetWidthRange(ScreenDevice(), minWidth, maxWidth);
    EXPECT_EQ(minWidth, maxWidth);
}

// The items are built without adding them to a document: the kind, number and indent must be right
// from the constructor on. The numbered item gets 3 as its level, for an indent of 105, and 7 as
// its number.
TEST_F(BlockItems, ListItemKinds)
{
    TUListItem bullet(Context, 1, Font(), nullptr);
    TDListItem definition(Context, 1, Font(), nullptr);
    TOListItem numbered(Context, 3, Font(), nullptr, 'A', 7);
    EXPECT_EQ(bullet.ListKind, TListKind::Bullet);
    EXPECT_FALSE(bullet.NoBullet);
    EXPECT_EQ(definition.ListKind, TListKind::Definition);
    EXPECT_EQ(numbered.ListKind, TListKind::Ordered);
    EXPECT_EQ(numbered.ItemNumber, 7);
    EXPECT_EQ(numbered.Indent, 105);
    EXPECT_EQ(numbered.Justify, THorzAlign::Left);
}

}   // namespace
