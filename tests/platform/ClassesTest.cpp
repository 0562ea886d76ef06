/*
 * Exercises the string list, the file and memory streams and the owning object list through their
 * public calls. Text goes in through SetText, Add or a file load and is read back by index, so
 * splitting, sorting and lookup show up as positions. Errors are checked by exception type, and in
 * two places by exact message. The stream test must set the disc root before it opens names by
 * disc path. The object list test counts live objects to follow ownership from insertion to
 * deletion or extraction.
 */
#include "platform/Classes.h"
#include "platform/Files.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads the list back through Count and the index operator, so a case can compare the whole result
// as one vector.
std::vector<std::string> LinesOf(std::string_view text)
{
    TStringList list;
    list.SetText(text);
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

using Lines = std::vector<std::string>;

}   // namespace

TEST(TStringList, LineEnds)
{
    struct Case {
        // Must be a std::string, because one case holds a zero byte. That case passes a length of
        // 10, the literal's nine characters and its terminator; without a length the constructor
        // would stop after b.
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},       // a final line end adds no line
        {"a\rb\nc", {"a", "b", "c"}},     // lone CR and lone LF end lines too
        {"a\r\n\r\nb", {"a", "", "b"}},   // empty lines stay
        {"a\n\rb", {"a", "", "b"}},       // LF CR is two line ends
        {"\r\n", {""}},
        {"", {}},
        {std::string("a\r\nb\0c\r\nd", 10), {"a", "b"}},   // a zero byte ends the text
        {"a\r\n\r\n", {"a", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesOf(c.text), c.lines) << c.text;
}

TEST(TStringList, IndexErrors)
{
    TStringList list;
    list.SetText("one\r\ntwo");
    EXPECT_EQ(list[1], "two");
    try {
        (void)list[2];
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message, "List index out of bounds (2)");
    }
    EXPECT_THROW((void)list[-1], EListError);
    EXPECT_THROW(list.Delete(5), EListError);
}

TEST(TStringList, SortedListsFindWithoutRegardToCase)
{
    TStringList list;
    list.SetSorted(true);
    for (const char* s : {"delta", "Alpha", "charlie", "BRAVO"})
        list.Add(s);
    EXPECT_EQ(list[0], "Alpha");
    EXPECT_EQ(list[1], "BRAVO");
    EXPECT_EQ(list[3], "delta");
    int index = -1;
    EXPECT_TRUE(list.Find("bravo", index));
    EXPECT_EQ(index, 1);
    // Find sets the index on failure too: "cat" sorts after "BRAVO" at 1 and before "charlie", so
    // it gives 2.
    EXPECT_FALSE(list.Find("cat", index));
    EXPECT_EQ(index, 2);   // where it would go
    EXPECT_EQ(list.IndexOf("CHARLIE"), 2);
    EXPECT_EQ(list.IndexOf("echo"), -1);
}

TEST(Streams, FileAndMemory)
{
    SetDiscRoot(TestFolder("streams").string());
    WriteFile(TestFolder("streams") / "Data" / "Table.DAT", "dir\r\nprog\r\n");
    TStringList list;
    list.LoadFromFile("\\data\\table.dat");
    EXPECT_EQ(list.Count(), 2);

    try {
        TFileStream missing("\\Data\\none.dat");
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message, "Cannot open file \\Data\\none.dat");
    }

    TMemoryStream memory;
    memory.Write("abcdef", 6);
    memory.SetPosition(2);
    char buffer[8] = {};
    // From position 2 of six bytes only four are left, so Read returns a short count. The zeroed
    // buffer ends the string for the next check, and ReadBuffer then throws because it cannot get
    // its one byte.
    EXPECT_EQ(memory.Read(buffer, 8), 4);
    EXPECT_STREQ(buffer, "cdef");
    EXPECT_THROW(memory.ReadBuffer(buffer, 1), EReadError);
}

TEST(TStringObjectList, OwnsItsObjectsAndKeepsThemWithTheirStrings)
{
    struct Tracked : TObject {
        explicit Tracked(int& alive) : Alive(alive) { ++Alive; }
        ~Tracked() override { --Alive; }
        int& Alive;
    };
    // Declared outside the list's scope, since each Tracked writes to it through a reference when
    // destroyed.
    int alive = 0;
    {
        TStringObjectList<Tracked> list;
        list.SetSorted(true);
        Tracked* b = nullptr;
        list.AddObject("B.GIF", std::make_unique<Tracked>(alive));
        // "B.GIF" is alone here, at 0; "a.gif" then sorts in front and moves it to 1.
        b = list.Objects(0);
        list.AddObject("a.gif", std::make_unique<Tracked>(alive));
        list.AddObject("C.gif", std::make_unique<Tracked>(alive));
        EXPECT_EQ(alive, 3);
        int index = -1;
        ASSERT_TRUE(list.Find("b.gif", index));
        EXPECT_EQ(list.Objects(index), b);   // the object stays with its string
        list.Delete(0);                      // frees "a.gif"'s object
        EXPECT_EQ(alive, 2);
        // Extract passes ownership to the caller without destroying the object, so the count stays
        // at 2: this one and the one of "C.gif".
        std::unique_ptr<Tracked> taken = list.Extract(0);
        EXPECT_EQ(taken.get(), b);
        EXPECT_EQ(alive, 2);
        EXPECT_THROW(list.Objects(5), EListError);
    }
    EXPECT_EQ(alive, 0);
}
