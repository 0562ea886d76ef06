// Text without pictures or controls is fitted and measured span by span,
// without the piece walker that the general case takes. The two walks must
// agree on every line break and every width: random texts in many spans,
// laid out at random widths and measured over random selections, once the
// short way and once, with the document's memos off, the general way.
#include "BuildTestSupport.h"

#include <random>
#include <string>

namespace {

// Words in spans of several faces, sizes and styles, with runs of spaces,
// non-breaking spaces and line breaks between them.
std::string RandomText(std::mt19937& random)
{
    static const char* const opens[] = {"<B>",           "<I>",   "<TT>",  "<BIG>", "<SMALL>",   "<FONT SIZE=5>",
                                        "<FONT SIZE=1>", "<SUB>", "<SUP>", "<U>",   "<A HREF=x>"};
    static const char* const closes[] = {"</B>",    "</I>",   "</TT>",  "</BIG>", "</SMALL>", "</FONT>",
                                         "</FONT>", "</SUB>", "</SUP>", "</U>",   "</A>"};
    std::uniform_int_distribution<int> words(1, 60);
    std::uniform_int_distribution<int> letters(1, 14);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> pick(0, 15);
    std::string html = "<P>";
    int count = words(random);
    for (int w = 0; w < count; ++w) {
        int choice = pick(random);
        if (choice < int(std::size(opens))) html += opens[choice];
        for (int n = letters(random); n > 0; --n)
            html += char(letter(random));
        if (choice < int(std::size(opens))) html += closes[choice];
        html += choice == 12 ? "&nbsp;" : choice == 13 ? "  " : choice == 14 && w % 7 == 0 ? "<BR>" : " ";
    }
    return html;
}

struct TWalkedPage {
    explicit TWalkedPage(bool shortcuts) { Root.Memos.SetOn(shortcuts); }
    TSectionList Root;
    TAnchorList Anchors;

    std::string LayOut(const std::string& html, int width)
    {
        Root.Clear();
        Root.SetDefaults(TDocumentDefaults());
        Anchors.Clear();
        BuildFromBuffer(Root, Anchors, html, TBuildEvents());
        int maxWidth = 0;
        int curs = 0;
        int height = Root.LayoutCell(ScreenDevice(), 0, width, maxWidth, curs);
        return std::to_string(height) + " " + std::to_string(maxWidth) + "\n" + DumpDocument(Root, Anchors);
    }
};

TEST(TextWalk, TheShortWalkFitsAndMeasuresAsThePieceWalker)
{
    std::mt19937 random(20270104);
    std::uniform_int_distribution<int> widths(1, 700);
    TWalkedPage fast(true);
    TWalkedPage general(false);
    for (int round = 0; round < 300; ++round) {
        std::string html = RandomText(random);
        int width = widths(random);
        ASSERT_EQ(fast.LayOut(html, width), general.LayOut(html, width)) << html << "\nat " << width;
        // Every text section's widths over random selections.
        for (int i = 0; i < fast.Root.Count(); ++i) {
            auto* a = dynamic_cast<TSection*>(&fast.Root[i]);
            auto* b = dynamic_cast<TSection*>(&general.Root[i]);
            if (!a || a->CharCount == 0) continue;
            ASSERT_TRUE(b);
            std::uniform_int_distribution<int> from(0, a->CharCount - 1);
            for (int k = 0; k < 20; ++k) {
                int start = from(random);
                int count = std::uniform_int_distribution<int>(1, a->CharCount - start)(random);
                bool trailing = k % 2 == 0;
                ASSERT_EQ(a->TextWidth(start, count, trailing), b->TextWidth(start, count, trailing))
                    << html << "\nfrom " << start << " count " << count;
            }
        }
    }
}

}   // namespace
