// Painting text sections: list markers, the inverted selection, preformatted
// clipping, form controls moved to their characters, and painting only what
// the clip shows.
#include "DocumentFixture.h"

#include "platform/Forms.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Paints laid-out sections onto bitmaps and judges the result by pixels, by the positions painting
// leaves behind and by which sections were asked to paint. Tests add sections, lay them out and
// then paint, usually through Render, which gives each call a fresh bitmap so that two states of
// one document can be compared. Layout has to come first, since painting uses its lines and
// heights. Painting in turn sets DrawX and moves form controls, so these are read only afterwards.
// Selection and scroll position are set on Root between layout and painting and need no new
// layout.
class PaintSection : public DocumentFixture {
protected:
    // The root painted onto a fresh bitmap of the background colour.
    std::unique_ptr<TBitmap> Render(int x = 10, int clipWidth = 2000)
    {
        auto bitmap = std::make_unique<TBitmap>(400, 120);
        bitmap->Canvas().FillRectColor({0, 0, 400, 120}, Root.BackgroundColor);
        // The document goes to x at the top of the bitmap. The default clip width is far wider
        // than the bitmap, so only tests that pass their own see text cut off.
        Root.PaintCell(bitmap->Canvas(), {0, 0, 400, 120}, clipWidth, x, 0);
        return bitmap;
    }

    // Counts the pixels that differ from the background, edges of glyphs included. The right and
    // bottom of the rectangle are not part of it, so neighbouring rectangles share no pixel.
    static int Ink(const TBitmap& bitmap, const TRect& r, TColor background)
    {
        int count = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                count += bitmap.Pixel(x, y) != background;
        return count;
    }

    // The descent is measured up from the bottom of the text band, which itself starts below the
    // space before: top 0, space 5, height 20 and descent 4 give 21.
    static int Baseline(const LineRec& line, int top)
    {
        return top + line.SpaceBefore + line.LineHeight - line.MaxDescent;
    }
};

TEST_F(PaintSection, OrderedMarkersByStyle)
{
    struct Case {
        char style;
        int number;
        const char* text;
    };
    // Letters stop at the 26th and Roman numerals at 20, so 27 gives Z and 25 gives xx. An unknown
    // style falls back to digits. The lowest int is written as a difference because its positive
    // digits do not fit an int; the low byte of 96 plus that number is again 96, the same
    // character as for 0.
    constexpr Case Cases[] = {
        {'A', 1, "A."},
        {'A', 27, "Z."},
        {'a', 2, "b."},
        {'a', 40, "z."},
        {'I', 4, "IV."},
        {'i', 9, "ix."},
        {'i', 25, "xx."},
        {'I', 19, "XIX."},
        {'1', 3, "3."},
        {'x', 3, "3."},
        {'1', 123456, "123456."},
        {'1', 1234567, "1234567"},   // seven characters leave no room for the period
        // letters for numbers up to 0 are the characters before the first letter
        {'a', 0, "`."},
        {'A', 0, "@."},
        {'A', -1, "?."},
        {'a', -2147483647 - 1, "`."},
    };
    for (const Case& c : Cases) {
        // The item is never added to the tree or laid out, as the marker text follows from style
        // and number alone.
        TOListItem item(Context, 1, Font(), nullptr, c.style, c.number);
        EXPECT_EQ(item.MarkerText(), c.text) << c.style << c.number;
    }
}

TEST_F(PaintSection, TheMarkerEndsFivePixelsLeftOfTheTextOnTheBaseline)
{
    auto item = Root.Make<TOListItem>(Context, 1, Font(), nullptr, '1', 3);
    item->AppendText("third");
    auto& section = Add(std::move(item));
    Layout(300);
    auto painted = Render(0);

    // The expected picture is drawn by hand with the section's own bullet font, so the comparison
    // holds whatever the glyphs look like on the platform.
    TBitmap expected(400, 120);
    TCanvas& canvas = expected.Canvas();
    canvas.SetTextAlign(TA_BASELINE);
    canvas.Font().Assign(*section.BulletFont);
    canvas.SetBkMode(TRANSPARENT);
    int m = section.FirstLineX;
    ASSERT_EQ(m, 35);
    // Subtracting the marker's width puts its right end at 35 - 5 = 30, so longer numbers grow to
    // the left and never into the text.
    canvas.TextOut(m - 5 - canvas.TextWidth("3."), Baseline(section.Lines[0], 0), "3.");

    TRect strip{0, 0, m, 40};
    // The strip stops where the text begins, so only the marker is compared. The count of ink
    // makes sure that two blank strips cannot pass as equal.
    EXPECT_GT(Ink(expected, strip, clWhite), 10);
    for (int y = strip.Top; y < strip.Bottom; ++y)
        for (int x = strip.Left; x < strip.Right; ++x)
            ASSERT_EQ(painted->Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
}

TEST_F(PaintSection, BulletsAreDiscsByLevelOnLightPagesAndOutlinesOtherwise)
{
    struct Case {
        TColor background;
        int level;
        bool noBullet;
        TColor centre;
        TColor ring;
    };
    // Here clWhite as centre or ring stands for the page itself, meaning that nothing is drawn at
    // that point.
    const Case Cases[] = {
        {clWhite, 1, false, clNavy, clNavy},
        {clWhite, 2, false, clMaroon, clMaroon},
        {clWhite, 3, false, clRed, clRed},
        {clWhite, 4, false, clNavy, clNavy},
        {clWhite, 5, false, clMaroon, clMaroon},
        {clSilver, 2, false, clMaroon, clMaroon},
        {clBtnFace, 1, false, clNavy, clNavy},
        {clWhite, 6, false, clLime, clYellow},   // the canvas's own brush and pen
        {clGreen, 2, false, clGreen, clBlack},   // dark page: an outline in the text colour
        {clWhite, 2, true, clWhite, clWhite},
    };
    for (const Case& c : Cases) {
        Root.Clear();
        Root.SetBackgroundColor(c.background);
        auto item = Root.Make<TUListItem>(Context, c.level, Font(), nullptr);
        item->NoBullet = c.noBullet;
        item->AppendText("item");
        auto& section = Add(std::move(item));
        Layout(300);
        TBitmap bitmap(400, 120);
        TCanvas& canvas = bitmap.Canvas();
        // Colours such as clBtnFace are system colours and not pixel values, so the page and the
        // expected colours are resolved by the canvas before they are compared with pixels.
        TColor page = bitmap.Canvas().DeviceColor(c.background);
        canvas.FillRectColor({0, 0, 400, 120}, page);
        // Brush and pen get colours that no bullet sets, so level 6, which has no colours of its
        // own, shows them unchanged.
        canvas.SetBrush({clLime, TBrushStyle::bsSolid});
        canvas.Pen().Color = clYellow;
        Root.PaintCell(canvas, {0, 0, 400, 120}, 2000, 0, 0);

        const LineRec& line = section.Lines[0];
        // The centre lies 8 pixels left of the text, at 27 for level 1 and 62 for level 2, and
        // half a line above the bottom of the text band. The mark reaches 2 pixels from there, and
        // the third is page again.
        int cx = section.FirstLineX - 8;
        int cy = line.SpaceBefore + line.LineHeight - line.LineHeight / 2;
        EXPECT_EQ(bitmap.Pixel(cx, cy), c.centre == clWhite ? page : canvas.DeviceColor(c.centre)) << c.level;
        EXPECT_EQ(bitmap.Pixel(cx - 2, cy), c.ring == clWhite ? page : canvas.DeviceColor(c.ring)) << c.level;
        EXPECT_EQ(bitmap.Pixel(cx - 3, cy), page) << c.level;
        if (!c.noBullet) {   // left in the page's colour
            EXPECT_EQ(canvas.Brush().Color & 0xFFFFFF, c.background & 0xFFFFFF);
        }
    }
}

TEST_F(PaintSection, TheSelectionIsDrawnInvertedAndNothingElse)
{
    TMyFont font = Font();
    auto& section = AddText("alpha beta gamma delta");
    // Wide enough for the longer of the two lines, with a pixel to spare, but not for three words,
    // so the break falls after "beta " and the selection crosses it.
    Layout(std::max(Width(font, "alpha beta "), Width(font, "gamma delta")) + 1);
    ASSERT_EQ(section.Lines.size(), 2u);
    ASSERT_EQ(LineText(section, section.Lines[1]), "gamma delta");
    auto plain = Render();

    // From inside "beta" to inside "gamma": "ta " on the first line, "ga" on the second.
    Root.SelStart = 8;
    Root.SelEnd = 13;
    auto selected = Render();
    const TTextMetric& m = font.TextMetric();
    const LineRec& first = section.Lines[0];
    const LineRec& second = section.Lines[1];
    // DrawX is known only once the section has been painted, so the rectangles are worked out
    // after Render. Each spans ascent and descent around the baseline, not the full height of the
    // line.
    int x1 = first.DrawX + Width(font, "alpha be");
    int b1 = Baseline(first, 0);
    int b2 = Baseline(second, first.Height());
    const TRect inverted[] = {{x1, b1 - m.tmAscent, x1 + Width(font, "ta "), b1 + m.tmDescent},
                              {second.DrawX, b2 - m.tmAscent, second.DrawX + Width(font, "ga"), b2 + m.tmDescent}};
    int background = 0;
    int ink = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 400; ++x) {
            bool inside = false;
            bool near = false;   // glyphs may reach a little past their cells
            for (const TRect& r : inverted) {
                inside |= x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                near |= x >= r.Left - 2 && x < r.Right + 2 && y >= r.Top - 2 && y < r.Bottom + 2;
            }
            TColor before = plain->Pixel(x, y);
            TColor after = selected->Pixel(x, y);
            if (!inside) {
                // Outside the selection each pixel must stay as it was, except for ink within 2
                // pixels of it, where a glyph reaching out of its cell may be drawn differently.
                if (before == clWhite || !near) {
                    ASSERT_EQ(after, before) << x << "," << y;
                }
            } else {
                // Black on white becomes white on black, edges of glyphs included.
                ASSERT_NEAR(GetRValue(after) + GetRValue(before), 255, 60) << x << "," << y;
                background += before == clWhite;
                ink += GetRValue(before) < 128;
            }
        }
    // Makes sure that the inverted area held both background and glyphs; without them the
    // comparison would have shown little.
    EXPECT_GT(background, 100);
    EXPECT_GT(ink, 5);

    // An empty range, one with its end before its start and one of negative indexes must each
    // paint as if nothing were selected.
    for (auto [start, end] : {std::pair{5, 5}, std::pair{9, 3}, std::pair{-1, -1}}) {
        Root.SelStart = start;
        Root.SelEnd = end;
        auto none = Render();
        EXPECT_EQ(Ink(*none, {0, 0, 400, 120}, clWhite), Ink(*plain, {0, 0, 400, 120}, clWhite)) << start;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 400; ++x)
                ASSERT_EQ(none->Pixel(x, y), plain->Pixel(x, y)) << start << " " << x << "," << y;
    }
}

TEST_F(PaintSection, PreformattedTextIsClippedToTheClipWidthAndKeepsEveryPiece)
{
    auto pre = Root.Make<TPreFormated>(Context, 0, Font(), nullptr, THorzAlign::Left);
    pre->AppendText("mmmm");
    pre->ChangeFont(Context, Font(12, fsBold));
    // The change of font splits the line into two pieces, and the selection below splits the first
    // again, so the line is painted in several steps that must leave each other's pixels alone.
    pre->AppendText("mmmm");
    auto& section = Add(std::move(pre));
    Layout(300);
    int w1 = Width(Font(), "mmmm");
    int w2 = Width(Font(12, fsBold), "mmmm");
    int bottom = section.Lines[0].Height();

    Root.SelStart = 1;   // a selected piece in the middle must not wipe the others
    Root.SelEnd = 2;
    auto whole = Render(10);
    EXPECT_GT(Ink(*whole, {10, 0, 10 + w1 / 2, bottom}, clWhite), 10);
    EXPECT_GT(Ink(*whole, {10 + w1, 0, 10 + w1 + w2, bottom}, clWhite), 10);

    // The clip width counts from the x of the document, so it ends 3 pixels into the second piece,
    // at 10 + w1 + 3. Nothing may be drawn from there on.
    auto clipped = Render(10, w1 + 3);
    EXPECT_GT(Ink(*clipped, {10, 0, 10 + w1, bottom}, clWhite), 10);
    EXPECT_EQ(Ink(*clipped, {10 + w1 + 3, 0, 400, 120}, clWhite), 0);
}

TEST_F(PaintSection, FormControlsAreMovedToTheirCharacters)
{
    TForm window;
    window.SetClientSize(300, 200);
    // Locals are destroyed in reverse order, so this object, declared after the window, clears the
    // controls while the window they were created on still exists, even when an assertion leaves
    // the test early.
    struct DropForms {   // the controls go before their window
        TSectionList& Root;
        ~DropForms()
        {
            Root.FormControls.clear();
            Root.Forms.Clear();
        }
    } drop{Root};
    auto& form = ThtmlForm::Create(Root, nullptr);
    auto& control = form.Controls.Add(std::make_unique<TFormControlObj>(&Root, 0));
    control.Control = std::make_unique<TWinControl>(&window);
    control.Control->SetBounds(0, 0, 50, 30);
    // Hidden at the start, so that its being visible later shows that painting placed it.
    control.Control->SetVisible(false);
    auto& check = form.Controls.Add(std::make_unique<TFormControlObj>(&Root, 0));
    check.Control = std::make_unique<TWinControl>(&window);
    check.Control->SetBounds(0, 0, 12, 12);
    check.SitsOnBaseline = true;
    auto section = Root.Make<TSection>(Context, 0, Font(), nullptr, THorzAlign::Left);
    section->AppendText("ab ");
    section->PlaceFormControl(control);
    section->PlaceFormControl(check);
    auto& text = Add(std::move(section));
    Layout(300);
    Root.SetScrollY(5);
    // The bitmap is not needed. Painting itself moves the controls, and the scroll position set
    // before it shifts them up by 5.
    Render(10);

    const LineRec& line = text.Lines[0];
    int bandBottom = line.SpaceBefore + line.LineHeight;
    int left = 10 + line.LineX + Width(Font(), "ab ");
    EXPECT_TRUE(control.Placed);
    EXPECT_TRUE(control.Control->Visible());
    EXPECT_EQ(control.Control->Left(), left);
    // An ordinary control stands with its bottom on the bottom of the text band, while one that
    // sits on the baseline ends higher by the line's descent. Both follow the text, the second 50
    // further right, the width of the first.
    EXPECT_EQ(control.Control->Top(), bandBottom - 30 - 5);
    EXPECT_EQ(check.Control->Left(), left + 50);
    EXPECT_EQ(check.Control->Top(), bandBottom - line.MaxDescent - 12 - 5);
}

// A section of a fixed height and painted extent that records its paints.
class TCountingSection : public TFixedSection {
public:
    // The vector is kept by reference and shared by the sections of a test, so it must still exist
    // whenever one of them is painted.
    TCountingSection(int height, int paintHeight, std::vector<int>& painted, int id)
        : TFixedSection(height), Extent(paintHeight), Painted(painted), Id(id)
    {
    }
    int Layout(const TMeasuringDevice& device, int y, IndentManager& indent, int& maxWidth, int& curs) override
    {
        TSectionBase::Layout(device, y, indent, maxWidth, curs);
        // Set after the base layout so that this value is the one that stands. It lets a section
        // paint lower than its own height, as a float does, without moving the sections that
        // follow.
        PaintHeight = Extent;
        return BlockHeight;
    }
    int Paint(TCanvas& canvas, const TRect& clip, IndentManager& indent, int x, int y) override
    {
        // The id is noted before the base paints, so a section counts as asked even if it then
        // draws nothing.
        Painted.push_back(Id);
        return TSectionBase::Paint(canvas, clip, indent, x, y);
    }
    int Extent;
    std::vector<int>& Painted;
    int Id;
};

TEST_F(PaintSection, OnlySectionsThatDrawInTheClipArePainted)
{
    std::vector<int> painted;
    constexpr int Sections = 5000;
    // Section i begins at 10 * i. Number 4800 begins at 48000 and paints down to 50000, so it
    // reaches the view at 49995 although its own height ends far above.
    for (int i = 0; i < Sections; ++i)   // section 4800 has a float reaching into the view
        Add(Root.Make<TCountingSection>(10, i == 4800 ? 2000 : 10, painted, i));
    Layout(300);
    Root.SetScrollY(49995);
    // The full height of 50000 must come back even though most sections are skipped, since it
    // tells how far the document reaches.
    EXPECT_EQ(Root.PaintCell(Bitmap.Canvas(), {0, 0, 300, 100}, 300, 0, 0), Sections * 10);
    std::set<int> asked(painted.begin(), painted.end());
    for (int needed = 4999; needed < Sections; ++needed)
        EXPECT_TRUE(asked.count(needed)) << needed;
    EXPECT_EQ(asked.count(4800), 1u);
    // Going through everything from section 4800 on takes 200 paints, so the limit allows that and
    // still fails if painting starts at the top of the document.
    EXPECT_LT(painted.size(), 250u);
    EXPECT_EQ(Root[4999].TopY, 49990);

    // A section added since the layout: every section is asked again.
    painted.clear();
    // The new section has no position yet, so the places found by the last layout cannot be used
    // to leave sections out, and all 5001 are asked.
    Add(Root.Make<TCountingSection>(10, 10, painted, Sections));
    Root.PaintCell(Bitmap.Canvas(), {0, 0, 300, 100}, 300, 0, 0);
    EXPECT_EQ(painted.size(), static_cast<std::size_t>(Sections) + 1);
}

TEST_F(PaintSection, ASectionOutsideTheClipDrawsNothing)
{
    auto& section = AddText("hidden text");
    Layout(300);
    int bottom = section.BlockHeight;
    // One clip begins below the section and the other has no height. In both cases Paint must
    // still return the bottom, or the sections after it would move up.
    for (TRect clip : {TRect{0, bottom + 1, 400, 120}, TRect{0, 0, 400, 0}}) {
        TBitmap bitmap(400, 120);
        EXPECT_EQ(section.Paint(bitmap.Canvas(), clip, Root.IndentManager, 10, 0), bottom);
        EXPECT_EQ(Ink(bitmap, {0, 0, 400, 120}, clWhite), 0);
        // DrawX is still 0, which shows that the skipped section did not place its lines. The
        // paint that follows does and sets it to 10.
        EXPECT_EQ(section.Lines[0].DrawX, 0);
    }
    auto shown = Render(10);
    EXPECT_GT(Ink(*shown, {0, 0, 400, 120}, clWhite), 0);
    EXPECT_EQ(section.Lines[0].DrawX, 10);
}

}   // namespace
