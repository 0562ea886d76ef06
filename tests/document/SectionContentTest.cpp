// Building text sections: the space rules, the length limit, finishing,
// CLEAR and the placeholders of objects.
#include "DocumentFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class SectionContent : public DocumentFixture {};

TEST_F(SectionContent, AppendedTextLosesOneLeadingSpaceOnlyAfterNothingOrASpace)
{
    struct Case {
        const char* first;
        const char* second;
        const char* text;
    };
    constexpr Case Cases[] = {
        {"", " abc", "abc"},        {"abc ", " def", "abc def"},
        {"abc", " def", "abc def"}, {"abc", "  def", "abc  def"},   // inner spaces are never touched
        {"a  b", "", "a  b"},       {"", "  two", " two"},          // only one space goes
    };
    for (const Case& c : Cases) {
        TSection section(Context, 0, Font(), nullptr, THorzAlign::Left);
        section.AppendText(c.first);
        section.AppendText(c.second);
        EXPECT_EQ(section.Text(), c.text) << '"' << c.first << "\" + \"" << c.second << '"';
        EXPECT_GE(section.BufferSize, section.CharCount + 1);
    }
}

TEST_F(SectionContent, TextPastTheLimitIsDropped)
{
    TSection full(Context, 0, Font(), nullptr, THorzAlign::Left);
    full.AppendText(std::string(20000, 'a'));
    full.AppendText(std::string(50, 'b'));
    EXPECT_EQ(full.CharCount, 20050);   // the limit is tested before appending
    full.AppendText("more");
    EXPECT_EQ(full.CharCount, 20050);
}

TEST_F(SectionContent, FloatsDoNotCountAsWordsForTheSpaceRule)
{
    TSection floating(Context, 0, Font(), nullptr, THorzAlign::Left);
    floating.PlaceImage(Image(20, 20, TImageAlign::FloatLeft));
    floating.AppendText(" text");
    EXPECT_EQ(floating.Text(), std::string("\x04") + "text");

    TSection inlined(Context, 0, Font(), nullptr, THorzAlign::Left);
    inlined.PlaceImage(Image(20, 20, TImageAlign::Bottom));
    inlined.AppendText(" text");
    EXPECT_EQ(inlined.Text(), std::string("\x04") + " text");
    EXPECT_EQ(inlined.Images[0].TextPos, 0);
}

TEST_F(SectionContent, FinishTextLeavesOneSpaceInAnEmptySection)
{
    TSection empty(Context, 0, Font(), nullptr, THorzAlign::Centre);
    EXPECT_EQ(empty.FinishText(), THorzAlign::Centre);
    EXPECT_EQ(empty.Text(), " ");

    TSection filled(Context, 0, Font(), nullptr, THorzAlign::Right);
    filled.AppendText("abc");
    EXPECT_EQ(filled.FinishText(), THorzAlign::Right);
    EXPECT_EQ(filled.Text(), "abc");
}

TEST_F(SectionContent, ClearModes)
{
    struct Case {
        const char* value;
        TClearMode mode;
    };
    constexpr Case Cases[] = {{"left", TClearMode::Left},
                              {"RIGHT", TClearMode::Right},
                              {"all", TClearMode::All},
                              {"both", TClearMode::All},
                              {"", TClearMode::All}};
    for (const Case& c : Cases) {
        TSection section(Context, 0, Font(), nullptr, THorzAlign::Left);
        TAttributeList attributes;
        attributes.Add(std::make_unique<TAttribute>(AttrClear, c.value, 0));
        section.SetClear(attributes);
        EXPECT_EQ(section.ClearMode, c.mode) << c.value;
    }
    TSection untouched(Context, 0, Font(), nullptr, THorzAlign::Left);
    untouched.ClearMode = TClearMode::Right;
    untouched.SetClear(TAttributeList());
    EXPECT_EQ(untouched.ClearMode, TClearMode::Right);
}

TEST_F(SectionContent, TheFlowTerminatesTextAndGivesEmptyPreformattedTextASpace)
{
    auto& text = AddText("abc");
    EXPECT_EQ(text.Buffer[3], '\0');
    EXPECT_EQ(text.Owner, &Root);
    auto& pre = Add(Root.Make<TPreFormated>(Context, 0, Font(), nullptr, THorzAlign::Left));
    EXPECT_EQ(pre.Text(), " ");
    EXPECT_EQ(pre.Buffer[1], '\0');
}

// The texts of a document's sections are kept together in the document's
// store: every one stays whole across the store's blocks, and a section can
// still grow after its flow took it.
TEST_F(SectionContent, TextsStayWholeInTheDocumentsStore)
{
    std::vector<std::pair<TSection*, std::string>> made;
    for (int i = 0; i < 3000; ++i) {
        // Short texts, and now and then one longer than a quarter block.
        std::string text(i % 500 == 7 ? 20000 : 1 + (i * 37) % 300, char('a' + i % 26));
        made.emplace_back(&AddText(text), text);
    }
    for (const auto& [section, text] : made) {
        ASSERT_EQ(section->Text(), text);
        ASSERT_EQ(section->Buffer[section->CharCount], '\0');
    }
    TSection& grown = *made[10].first;
    grown.AppendText(" more");
    EXPECT_EQ(grown.Text(), made[10].second + " more");
    EXPECT_EQ(made[11].first->Text(), made[11].second);

    Root.Clear();
    EXPECT_EQ(AddText("again").Text(), "again");
}

// While a document is built, its sections grow their texts in its store:
// in place for the text made last, moved for another, and in a block of
// their own past the store's long-text size.
TEST_F(SectionContent, TextsGrowInTheStoreWhileBuilt)
{
    TSection a(Context, 0, Font(), nullptr, THorzAlign::Left);
    TSection b(Context, 0, Font(), nullptr, THorzAlign::Left);
    std::string textA, textB;
    for (int i = 0; i < 600; ++i) {
        std::string piece(1 + i % 90, char('a' + i % 26));
        (i % 3 ? a : b).AppendText(piece);
        (i % 3 ? textA : textB) += piece;
        ASSERT_EQ(a.Text(), textA);
        ASSERT_EQ(b.Text(), textB);
    }
    EXPECT_TRUE(Root.Texts.Holds(a.Buffer));
    EXPECT_TRUE(Root.Texts.Holds(b.Buffer));
    EXPECT_GT(a.CharCount, int(TTextStore::LongText));
    EXPECT_EQ(a.Text(), textA);
    a.TerminateText(&Root.Texts);
    b.TerminateText(&Root.Texts);
    EXPECT_EQ(a.Text(), textA);
    EXPECT_EQ(b.Text(), textB);
    EXPECT_EQ(b.Buffer[b.CharCount], '\0');
    EXPECT_EQ(b.BufferSize, b.CharCount + 1);
}

// A text grown in one document's store and taken by another document's flow
// moves to the taking document, so it lives as long as its section does; so
// does the room of its spans, grown in the other document's pool. (The
// section itself is made by the document that keeps it.)
TEST_F(SectionContent, TextsTakenByAnotherDocumentMoveWithTheSection)
{
    auto other = std::make_unique<TSectionList>();
    TBuildContext building(*other);
    auto section = Root.Make<TSection>(building, 0, Font(), nullptr, THorzAlign::Left);
    // Three spans: as many as their room holds, so there is none to give back.
    section->AppendText("harbour ");
    section->ChangeFont(building, Font(14));
    section->AppendText("lights");
    section->ChangeFont(building, Font(16));
    section->AppendText(" far");
    ASSERT_TRUE(other->Texts.Holds(section->Buffer));
    ASSERT_EQ(section->Fonts.Count(), 3);
    ASSERT_GT(other->Pool().SlabsInUse(), 0u);
    TSection& taken = Add(std::move(section));
    EXPECT_EQ(other->Pool().SlabsInUse(), 0u);
    other.reset();
    EXPECT_TRUE(Root.Texts.Holds(taken.Buffer));
    EXPECT_EQ(taken.Text(), "harbour lights far");
    EXPECT_EQ(taken.Buffer[taken.CharCount], '\0');
    EXPECT_EQ(taken.Fonts[1].Font().NormalSize, 14);
    EXPECT_EQ(taken.Fonts.Last().Font().NormalSize, 16);
}

TEST_F(SectionContent, GrowBufferOnlyEverGrows)
{
    TSection section(Context, 0, Font(), nullptr, THorzAlign::Left);
    section.AppendText("abc");
    int size = section.BufferSize;
    EXPECT_EQ(size, 3 + 100);
    section.GrowBuffer(10);
    EXPECT_EQ(section.BufferSize, size);
    section.GrowBuffer(500);
    EXPECT_EQ(section.BufferSize, 500);
    EXPECT_EQ(section.Text(), "abc");
}

}   // namespace
