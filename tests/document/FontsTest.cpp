// Font spans: sizes on the document's scale, metrics that follow the font,
// span queries, and the refresh from the document's defaults.
#include "DocumentFixture.h"

namespace {

// Each test builds sections or spans from the fixture's fonts, changes fonts through Context, and
// then reads the result back from the section's span list. The refresh tests pass ArialDefaults to
// Root.SetDefaults to tell values that follow the document from those that stay with the span.
class Fonts : public DocumentFixture {
protected:
    // Defaults unlike the fixture's in every face, colour and size a span takes from them.
    static TDocumentDefaults ArialDefaults()
    {
        // Size 14 against the fixture's 12 makes a refresh visible: a span of normal size 12 must
        // go from 12 to 14 points.
        TDocumentDefaults defaults = WhitePage(14);
        defaults.FontName = "Arial";
        defaults.HotSpotColor = clGreen;
        defaults.FontColor = clNavy;
        return defaults;
    }
};

TEST_F(Fonts, SizesFollowTheDocumentScaleRoundedToNearest)
{
    // The document's base size, the size asked for on a scale where 12 is the base, and the points
    // expected.
    struct Case {
        int fontSize;
        int normalSize;
        int points;
    };
    // Points are fontSize * normalSize / 12. For 14 and 10 that is 11.67, so 12, and for 9 and 10
    // it is 7.5, so 8: truncating would give 11 and 7.
    constexpr Case Cases[] = {{12, 12, 12}, {12, 10, 10}, {14, 10, 12}, {14, 12, 14}, {9, 10, 8}, {16, 9, 12}};
    for (const Case& c : Cases) {
        // The base size must be set before SetNormalSize, which reads it from Root. NormalSize
        // itself stays unscaled.
        Root.FontSize = c.fontSize;
        TMyFont font;
        font.SetNormalSize(Root, c.normalSize);
        EXPECT_EQ(font.NormalSize, c.normalSize);
        EXPECT_EQ(font.Size(), c.points) << c.fontSize << " " << c.normalSize;
    }
}

TEST_F(Fonts, MetricsFollowEveryFontChange)
{
    TFontObj span(Root.SharedFonts, Font(), 0);
    TMyFont font = Font();
    // A plain platform font, given the same changes as the span, supplies the expected metrics, so
    // no pixel values are written into the test.
    TFont reference;
    reference.SetName(Root.FontName);
    reference.SetSize(12);
    EXPECT_EQ(span.LineSpacing(), LineSpacing(reference));
    EXPECT_EQ(span.Descent(), reference.TextMetric().tmDescent);

    font.SetSize(30);
    // Assigning a font must renew the height, descent and width table together. A value kept from
    // size 12 would differ from the reference at 30.
    span.SetFont(Root.SharedFonts, font);
    reference.SetSize(30);
    EXPECT_EQ(span.LineSpacing(), LineSpacing(reference));
    EXPECT_EQ(span.FontHeight(), reference.TextMetric().tmHeight);
    EXPECT_EQ(span.Descent(), reference.TextMetric().tmDescent);
    EXPECT_EQ(span.Widths()['W'], reference.AdvanceWidths()['W']);

    // Only the style changes here, so this catches a width table that is renewed for a new size
    // but not for a new weight.
    font.SetStyle(fsBold);
    span.SetFont(Root.SharedFonts, font);
    reference.SetStyle(fsBold);
    EXPECT_EQ(span.Widths()['W'], reference.AdvanceWidths()['W']);
    EXPECT_EQ(span.Font().Style(), fsBold);
}

TEST_F(Fonts, SpansAreQueriedByPosition)
{
    // The text gives spans starting at 0 ("abcd"), 4 ("efg") and 7 ("hi"), with nine characters in
    // all.
    TSection section(Context, 0, Font(), nullptr, THorzAlign::Left);
    section.AppendText("abcd");
    section.ChangeFont(Context, Font(18));
    section.ChangeFont(Context, Font(24));   // no text between: the same span, re-assigned
    section.AppendText("efg");
    section.ChangeFont(Context, Font(8));
    section.AppendText("hi");

    ASSERT_EQ(section.Fonts.Count(), 3);
    EXPECT_EQ(section.Fonts[1].TextPos, 4);
    EXPECT_EQ(section.Fonts[1].Font().NormalSize, 24);

    // Starts at -1 so that the 0 below shows that FontAt wrote it.
    int overhang = -1;
    EXPECT_EQ(&section.Fonts.FontAt(0, overhang), &section.Fonts[0].Font());
    EXPECT_EQ(overhang, 0);
    // Position 3 is the last of the first span and 4 the first of the next. A position past the
    // text, such as 100, falls to the last span.
    EXPECT_EQ(&section.Fonts.FontObjAt(3), &section.Fonts[0]);
    EXPECT_EQ(&section.Fonts.FontObjAt(4), &section.Fonts[1]);
    EXPECT_EQ(&section.Fonts.FontObjAt(100), &section.Fonts[2]);

    EXPECT_EQ(section.Fonts.SpanLength(0, section.CharCount), 4);
    // The length counts from the position, not from the start of its span: from 5 to the next span
    // at 7 is 2.
    EXPECT_EQ(section.Fonts.SpanLength(5, section.CharCount), 2);
    EXPECT_EQ(section.Fonts.SpanLength(7, section.CharCount), 2);   // the last span reaches the end
}

TEST_F(Fonts, SubscriptIsThreeQuartersOfTheStackFontOnce)
{
    TSection section(Context, 0, Font(), nullptr, THorzAlign::Left);
    section.AppendText("x");
    // Set after the section is made, because making one sets the shift back to None.
    Context.Shift = TVShift::Subscript;
    section.ChangeFont(Context, Font(16));
    section.AppendText("2");
    section.ChangeFont(Context, Font(16));   // a further span inside the same SUB
    section.AppendText("3");
    Context.Shift = TVShift::None;
    // 16 * 3 / 4 is 12. The second span is also 12 and not 9, because the reduction is taken from
    // the font passed in, not from the span before.
    EXPECT_EQ(section.Fonts[1].Font().NormalSize, 12);
    EXPECT_EQ(section.Fonts[2].Font().NormalSize, 12);
    EXPECT_EQ(section.Fonts[2].VShift, TVShift::Subscript);
}

// Making a section ends a SUB or SUP: its first span is not shifted, and
// neither are the spans after it until the builder shifts again.
TEST_F(Fonts, ANewSectionSetsTheShiftBackToNormal)
{
    Context.Shift = TVShift::Superscript;
    TSection section(Context, 0, Font(), nullptr, THorzAlign::Left);
    EXPECT_EQ(Context.Shift, TVShift::None);
    section.AppendText("x");
    section.ChangeFont(Context, Font());
    for (const TFontObj& span : section.Fonts) {
        EXPECT_EQ(span.VShift, TVShift::None);
        EXPECT_EQ(span.Font().NormalSize, 12);
    }
}

// Spans and list markers that look alike share one look and one marker font
// within a document, never across documents.
TEST_F(Fonts, LooksAndMarkerFontsAreSharedWithinADocumentOnly)
{
    TSectionList other;
    // A second context is needed because sections belong to the document of the context they are
    // made with.
    TBuildContext otherContext(other);
    TUListItem first(Context, 1, Font(), nullptr);
    TUListItem second(Context, 1, Font(), nullptr);
    // The font still comes from Root, so this item looks the same as the others and only its
    // document differs.
    TUListItem elsewhere(otherContext, 1, Font(), nullptr);
    // Addresses are compared, since equal but separate fonts would not show sharing.
    EXPECT_EQ(&first.Fonts[0].Font(), &second.Fonts[0].Font());
    EXPECT_EQ(first.BulletFont, second.BulletFont);
    EXPECT_NE(&first.Fonts[0].Font(), &elsewhere.Fonts[0].Font());
    EXPECT_NE(first.BulletFont, elsewhere.BulletFont);
}

TEST_F(Fonts, BuilderStylesAreAddedToEachSpan)
{
    // Set before the item is made, so that its first span and its marker font take the italic too.
    Context.Style = fsItalic;
    auto& item = Add(Root.Make<TUListItem>(Context, 1, Font(12, fsBold), nullptr));
    item.AppendText("a");
    item.ChangeFont(Context, Font());
    Context.Style = 0;
    EXPECT_EQ(item.Fonts[0].Font().Style(), fsBold | fsItalic);
    // Italic alone: the style is added to the font passed in, and the bold of the span before is
    // not carried over.
    EXPECT_EQ(item.Fonts[1].Font().Style(), fsItalic);
    ASSERT_TRUE(item.BulletFont);
    EXPECT_EQ(item.BulletFont->Style(), fsBold | fsItalic);
    // The marker font must take the new colour and size but keep its own style. Adding the item to
    // Root is what lets the refresh reach it.
    Root.SetDefaults(ArialDefaults());
    EXPECT_EQ(item.BulletFont->Color(), clNavy | PaletteRelative);
    EXPECT_EQ(item.BulletFont->Size(), 14);
    EXPECT_EQ(item.BulletFont->Style(), fsBold | fsItalic);
}

TEST_F(Fonts, RefreshKeepsLinksInTheLinkColourAndTheirUnderline)
{
    TUrlTarget link;
    link.SetLink("page.htm", "_top");
    auto& section = Add(Root.Make<TSection>(Context, 0, Font(), nullptr, THorzAlign::Left));
    section.AppendText("plain ");
    TMyFont linkFont = Font(12, fsUnderline);
    // The link colour comes with the font passed in, here the document's current one, which the
    // refresh must later replace with the new one.
    linkFont.SetColor(Root.HotSpotColor);
    section.ChangeFontAndLink(Context, AttrHref, linkFont, &link);
    section.AppendText("link");
    section.ChangeFontAndLink(Context, EndA, Font(), nullptr);
    TMyFont red = Font();
    red.SetColor(clRed);
    // No text came since the link was closed, so this re-assigns the third span and leaves three
    // in all.
    section.ChangeFont(Context, red);
    section.AppendText(" red");

    EXPECT_EQ(section.Fonts[1].UrlTarget(), link);
    EXPECT_TRUE(section.Fonts[2].UrlTarget().Url.empty());
    Root.SetDefaults(ArialDefaults());

    EXPECT_EQ(section.Fonts[0].Font().Color(), clNavy | PaletteRelative);
    EXPECT_EQ(section.Fonts[1].Font().Color(), clGreen | PaletteRelative);
    EXPECT_EQ(section.Fonts[1].Font().Style(), fsUnderline);
    // The red does not survive: a span without a link takes the document's font colour on a
    // refresh.
    EXPECT_EQ(section.Fonts[2].Font().Color(), clNavy | PaletteRelative);
    for (const TFontObj& span : section.Fonts) {
        EXPECT_EQ(span.Font().Name(), "Arial");
        EXPECT_EQ(span.Font().Size(), 14);
    }
    TFont reference;
    reference.SetName("Arial");
    reference.SetSize(14);
    // The refresh must renew the metrics as well as the font, or lines would be laid out with the
    // old spacing.
    EXPECT_EQ(section.Fonts[0].LineSpacing(), LineSpacing(reference));
}

TEST_F(Fonts, FixedSpansTakeThePreformattedFace)
{
    TMyFont fixed = Font(10);
    // The font is built with the document's face. This flag alone makes the refresh choose the
    // preformatted one.
    fixed.Fixed = true;
    auto& section = Add(Root.Make<TSection>(Context, 0, fixed, nullptr, THorzAlign::Left));
    Root.SetDefaults(WhitePage(14));
    EXPECT_EQ(section.Fonts[0].Font().Name(), "Courier New");
    // 10 on the scale of a 14 point document is 11.67, rounded to 12.
    EXPECT_EQ(section.Fonts[0].Font().Size(), 12);
}

}   // namespace
