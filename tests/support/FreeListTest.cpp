/*
 * Checks who owns and frees the items of a list, then attribute lookup by code and the partial
 * update of a link. The list tests fill it with items that note their Id when destroyed, and
 * compare those notes with the expected order. Operations that free at once can so be told from
 * those that hand the item back to the caller.
 */
#include "support/Attributes.h"
#include "support/FreeList.h"
#include "support/UrlTarget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records its own destruction, so that the tests see who frees what, when.
struct TTracked {
    TTracked(int id, std::vector<int>& freed) : Id(id), Freed(freed) {}
    ~TTracked() { Freed.push_back(Id); }
    int Id;
    // A test's items share one vector. It must be declared before the list and outlive it, because
    // the destructors still append to it.
    std::vector<int>& Freed;
};

std::vector<int> Ids(const TFreeList<TTracked>& list)
{
    // Goes through the const iterators, so the contents can be compared in one check while the
    // list keeps its items.
    std::vector<int> ids;
    for (const TTracked& item : list)
        ids.push_back(item.Id);
    return ids;
}

}   // namespace

TEST(FreeList, OwnsItemsAndFreesThemInIndexOrder)
{
    std::vector<int> freed;
    {
        TFreeList<TTracked> list;
        for (int id : {1, 2, 3})
            list.Add(std::make_unique<TTracked>(id, freed));
        list.Insert(0, std::make_unique<TTracked>(0, freed));
        // Count() is a valid position for Insert and appends; index 0 puts the item in front of
        // the others.
        list.Insert(list.Count(), std::make_unique<TTracked>(4, freed));
        EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2, 3, 4}));
        // Index 2 holds Id 2 here. It is freed at once, and Id 3 moves down into its place.
        list.Delete(2);
        EXPECT_EQ(freed, (std::vector<int>{2}));
        EXPECT_EQ(list[2].Id, 3);
    }
    // Id 2 went first through Delete; the end of the inner scope then freed the rest from index 0
    // upwards.
    EXPECT_EQ(freed, (std::vector<int>{2, 0, 1, 3, 4}));
}

TEST(FreeList, ExtractAndRemoveHandOwnershipBack)
{
    std::vector<int> freed;
    TFreeList<TTracked> list;
    for (int id : {1, 2, 3})
        list.Add(std::make_unique<TTracked>(id, freed));
    std::unique_ptr<TTracked> taken = list.Extract(0);
    // Extract(0) left {2, 3}, so index 1 is Id 3. The pointer stays usable after Remove because
    // the returned unique_ptr keeps the item alive.
    TTracked* third = &list[1];
    std::unique_ptr<TTracked> removed = list.Remove(third);
    EXPECT_EQ(removed.get(), third);
    EXPECT_EQ(list.Remove(third), nullptr);   // no longer in the list
    EXPECT_TRUE(freed.empty());
    // Reaches Id 2 alone, as the other two now belong to the local pointers.
    list.FreeAll();
    EXPECT_EQ(freed, (std::vector<int>{2}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(taken->Id, 1);
}

TEST(FreeList, BadIndexesRaiseListErrors)
{
    std::vector<int> freed;
    TFreeList<TTracked> list;
    list.Add(std::make_unique<TTracked>(1, freed));
    // With one item, index 1 is already past the end. Insert would accept 1 as an append, which is
    // why it is tried with 2 below.
    for (int index : {-1, 1, 5}) {
        EXPECT_THROW(list[index], EListError) << index;
        EXPECT_THROW(list.Delete(index), EListError) << index;
        EXPECT_THROW(list.Extract(index), EListError) << index;
    }
    EXPECT_THROW(list.Insert(2, std::make_unique<TTracked>(2, freed)), EListError);
    EXPECT_EQ(list.Count(), 1);
    try {
        list[3];
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (3)");
    }
}

TEST(FreeList, MovingKeepsTheItemsAndAssigningFreesTheOldOnes)
{
    std::vector<int> freed;
    TFreeList<TTracked> a, b;
    a.Add(std::make_unique<TTracked>(1, freed));
    b.Add(std::make_unique<TTracked>(2, freed));
    TTracked* item = &a[0];
    // Frees the item b held and takes over the other without moving it in memory, so pointers to
    // items stay valid.
    b = std::move(a);
    EXPECT_EQ(freed, (std::vector<int>{2}));
    EXPECT_EQ(&b[0], item);
    TFreeList<TTracked> c(std::move(b));
    EXPECT_EQ(&c[0], item);
    // Still one entry: the move construction freed nothing.
    EXPECT_EQ(freed.size(), 1u);
}

TEST(AttributeList, FindAttributeReturnsTheFirstWithTheCode)
{
    TAttributeList list;
    list.Add(std::make_unique<TAttribute>(AttrUnlisted, "x", 0));
    list.Add(std::make_unique<TAttribute>(AttrWidth, "50%", 50));
    list.Add(std::make_unique<TAttribute>(AttrWidth, "10", 10));
    // Has to pass over the entry with another code and stop at "50%", not go on to the later "10".
    const TAttribute* width = list.FindAttribute(AttrWidth);
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->Text, "50%");
    EXPECT_EQ(width->Number, 50);
    EXPECT_EQ(list.FindAttribute(AttrHeight), nullptr);
    EXPECT_EQ(TAttributeList().FindAttribute(AttrWidth), nullptr);
}

TEST(UrlTarget, SetLinkReplacesOnlyTheGivenFields)
{
    TUrlTarget link;
    EXPECT_TRUE(link.Url.empty() && link.Target.empty());
    link.SetLink("a.htm", "main");
    // A field left out keeps its value, so the target is still "main".
    link.SetLink("b.htm");
    EXPECT_EQ(link, (TUrlTarget{"b.htm", "main"}));
    // The two arguments differ in meaning: nullopt leaves the URL alone, while an empty string is
    // a value and overwrites the target.
    link.SetLink(std::nullopt, "");
    EXPECT_EQ(link, (TUrlTarget{"b.htm", ""}));
    link.SetLink("c.htm", "top");
    link.ClearLink();
    EXPECT_EQ(link, TUrlTarget{});
}
