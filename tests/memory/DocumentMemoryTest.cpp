// What a document costs in memory: the bytes a line break takes in the
// model, and what a cleared document still holds. Every allocation of this
// program goes through the counting operator new below, so the figures are
// the model's own bytes, alike with and without the sanitizers; only the
// check of the process's resident memory depends on the C library's heap.
#include "viewer/ViewerMargins.h"

#include "parser/VeskPars.h"

#include "document/VeskSubs.h"

#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

namespace {

std::atomic<long long> LiveBytes{0};

// Each block carries its size in front, so that every form of delete can
// count it back.
constexpr std::size_t Header = alignof(std::max_align_t);

void* Counted(std::size_t size)
{
    void* block = std::malloc(size + Header);
    if (!block) return nullptr;
    *static_cast<std::size_t*>(block) = size;
    LiveBytes += static_cast<long long>(size);
    return static_cast<char*>(block) + Header;
}

void Uncounted(void* p)
{
    if (!p) return;
    void* block = static_cast<char*>(p) - Header;
    LiveBytes -= static_cast<long long>(*static_cast<std::size_t*>(block));
    std::free(block);
}

void* CountedOrThrow(std::size_t size)
{
    if (void* p = Counted(size)) return p;
    throw std::bad_alloc();
}

}   // namespace

void* operator new(std::size_t size) { return CountedOrThrow(size); }
void* operator new[](std::size_t size) { return CountedOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(size); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Uncounted(p); }

namespace {

std::string Repeated(std::string_view piece, int times)
{
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Paragraphs of words with bold, italic, a link and a font change, and a
// list now and then: the mix of an ordinary long page.
std::string OrdinaryPage(int paragraphs)
{
    std::string page = "<BODY>";
    for (int i = 0; i < paragraphs; ++i) {
        page += "<P>The band recorded <B>the album</B> by the river in <I>one night</I>; see "
                "<A HREF=\"page.htm#n\">the notes</A> and <FONT SIZE=+1 COLOR=red>the sleeve</FONT> "
                "for the harbour, the lantern and the salt of the estuary.\r\n";
        if (i % 8 == 0) page += "<UL><LI>one track<LI>another track</UL>\r\n";
    }
    return page + "</BODY>";
}

// Rows of cells with a spanning one and a table inside a cell: flows, cells,
// placeholders and rows by the thousand.
std::string TablePage(int rows)
{
    std::string page = "<BODY><TABLE BORDER=1>";
    for (int i = 0; i < rows; ++i) {
        page += "<TR><TD>one<TD BGCOLOR=silver>two <B>three</B>";
        page += i % 2 == 0 ? "<TD ROWSPAN=2>four" : "";
        page += "<TD><TABLE><TR><TD>in<TD>side</TABLE></TR>\r\n";
    }
    return page + "</TABLE></BODY>";
}

class DocumentMemory : public testing::Test {
protected:
    DocumentMemory() : Surface(1, 1) { Root.SetDefaults(TDocumentDefaults()); }

    void Load(const std::string& html)
    {
        Root.Clear();
        Root.SetDefaults(TDocumentDefaults());
        Anchors.Clear();
        BuildFromBuffer(Root, Anchors, html);
        int maxWidth = 0;
        int curs = 0;
        Root.LayoutCell(ScreenDevice(), DefaultMarginHeight, 600, maxWidth, curs);
    }

    TSectionList Root;
    TAnchorList Anchors;
    TBitmap Surface;
};

// A BR ends its section and opens the next: a page of them is a section per
// BR, each with one line and one span. Such a section, its place in the flow,
// its byte in the text store and its layout records stay within the bound.
TEST_F(DocumentMemory, ALineBreakCostsOneSmallSection)
{
    constexpr int Breaks = 20000;
    constexpr long long BytesPerBreak = 208;
    Load("<P>x");   // fonts, looks and the first block of the text store made
    long long before = LiveBytes;
    Load(Repeated("<BR>", Breaks));
    ASSERT_GE(Root.Count(), Breaks);
    long long perSection = (LiveBytes - before) / Root.Count();
    EXPECT_LE(perSection, BytesPerBreak);
}

// Clearing gives back what the document held: its sections, its texts, its
// tables, and the room of the lists that recorded its layout, however large
// it was; its pool keeps no slab.
TEST_F(DocumentMemory, ClearGivesBackWhatTheDocumentHeld)
{
    constexpr long long Kept = 32 << 10;
    const std::string pages[] = {OrdinaryPage(4000), Repeated("<BR>", 20000), TablePage(3000)};
    Load(OrdinaryPage(10));   // the platform's fonts for the page made
    Root.Clear();
    long long empty = LiveBytes;
    for (const std::string& page : pages) {
        Load(page);
        ASSERT_GT(LiveBytes - empty, 1 << 20);
        Root.Clear();
        EXPECT_LE(LiveBytes - empty, Kept);
        EXPECT_EQ(Root.Pool().SlabsInUse(), 0u);
    }
}

long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool OwnHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool OwnHeap = true;
#else
constexpr bool OwnHeap = false;
#endif
#else
constexpr bool OwnHeap = false;
#endif

// After a large document (200000 sections) is cleared the process is about
// as large as before it was loaded: the freed heap went back to the system. (A sanitizer's heap
// keeps freed memory on purpose, and only the GNU C library's heap is asked.)
TEST_F(DocumentMemory, ClearingALargeDocumentShrinksTheProcess)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap is given back through the GNU C library";
#endif
    if (OwnHeap) GTEST_SKIP() << "the sanitizer's heap holds on to freed memory";
    Load(OrdinaryPage(10));
    Root.Clear();
    long before = ResidentKb();
    Load(Repeated("<BR>", 200000));
    long loaded = ResidentKb();
    ASSERT_GT(loaded - before, 16 << 10);
    Root.Clear();
    EXPECT_LT(ResidentKb() - before, (loaded - before) / 4);
}

}   // namespace
