// The viewer control on the offscreen platform: loading, positions, links,
// history, properties, scroll bars and keys, driven as a person would.
#include "viewer/HTMLVesk.h"

#include "platform/Files.h"
#include "platform/Widget.h"

#include "TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A page of n paragraphs, each with an anchor "pK" before it.
std::string LongPage(int paragraphs)
{
    // The anchors run from p0 to the count less one: 200 paragraphs give p0 to p199, so a jump to
    // p100 lands about halfway, with enough page below it to bring its section to the top of the
    // viewer.
    std::string page = "<HTML><HEAD><TITLE>Long</TITLE></HEAD><BODY>";
    for (int i = 0; i < paragraphs; ++i)
        page += "<A NAME=\"p" + std::to_string(i) + "\"></A><P>Paragraph " + std::to_string(i) +
                " of the long page, with enough words to fill a line or two of the viewer.\r\n";
    return page + "</BODY></HTML>";
}

// Each test gets a fresh form, viewer and disc folder with three pages in it. No page is loaded
// here, so a test chooses its own first load, and whatever it sets before that load applies to it.
class Viewer : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder takes the running test's name, so pages that one test writes do not turn up
        // in another.
        Disc = TestFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        WriteFile(Disc / "Pages" / "long.htm", LongPage(200));
        WriteFile(Disc / "Pages" / "short.htm",
                  "<TITLE>Short</TITLE><H1>Short page</H1><P>One paragraph with a <A HREF=\"long.htm#p100\">link</A>.");
        WriteFile(Disc / "Pages" / "other.htm", "<TITLE>Other</TITLE><P>Another page.");
        // From here on the folder stands for drive D: a load of \Pages\long.htm reports
        // D:\Pages\long.htm as CurrentFile.
        SetDiscRoot(Disc.string());
        Form = Application().CreateForm<TForm>();
        Form->SetClientSize(800, 600);
        View = std::make_unique<ThtmlVesk>(Form);
        View->SetBounds(10, 81, 780, 469);
        View->SetBorderStyle(THTMLBorderStyle::htSingle);
        Form->Show();
    }
    void TearDown() override
    {
        // The viewer was made on the form, so it goes first. Left to the fixture's own
        // destruction, it would be destroyed only after DestroyForms had taken the form away.
        View.reset();
        Application().DestroyForms();
        // Messages a test left untaken are dropped here, so that a later test counting them starts
        // from none.
        TakeMessages();
    }
    // The key goes straight to the viewer's own widget rather than to whichever widget has the
    // focus, and posted messages are not processed afterwards.
    void Key(int qtKey) { QTest::keyClick(plat::WidgetOf(*View), Qt::Key(qtKey)); }

    fs::path Disc;
    // Not owned here: the application makes the form and DestroyForms ends it, so the pointer must
    // not be used after that.
    TForm* Form = nullptr;
    std::unique_ptr<ThtmlVesk> View;
};

}   // namespace

TEST_F(Viewer, LoadsWithAndWithoutAnchors)
{
    View->LoadFromFile("\\Pages\\long.htm");
    EXPECT_EQ(View->Title, "Long");
    EXPECT_EQ(View->CurrentFile, "D:\\Pages\\long.htm");
    EXPECT_EQ(View->GetScrollPos(), 0);
    EXPECT_GT(View->DocHeight, 5000);

    // Another page comes between the two loads of long.htm. Loading the file already on show keeps
    // its position, which would blur what the anchor does.
    View->LoadFromFile("\\Pages\\short.htm");
    View->LoadFromFile("\\Pages\\long.htm#P100");   // names compare in capitals
    int top = View->GetScrollPos();
    EXPECT_GT(top, 1000);
    int index = 0;
    // The page writes the name as p100, but the list holds it in capitals and Find is asked for it
    // that way.
    ASSERT_TRUE(View->AnchorList.Find("P100", index));
    EXPECT_EQ(top, View->AnchorList.Objects(index)->TopY);

    View->LoadFromFile("\\Pages\\short.htm#nowhere");   // an unknown anchor: the top of the new file
    EXPECT_EQ(View->GetScrollPos(), 0);
}

// An ID is a target as A NAME is: loading a page at it and following a link
// to it show the section of the element that has it.
TEST_F(Viewer, IdsAreTargetsAsNamedAnchorsAre)
{
    // These headings carry only an ID and there is no A NAME on the page, so every target looked
    // up below comes from an ID.
    std::string page;
    for (int i = 0; i < 100; ++i)
        page += "<H2 ID=\"h" + std::to_string(i) + "\">Heading " + std::to_string(i) +
                "</H2><P>A paragraph under it, with enough words to fill a line of the viewer.\r\n";
    WriteFile(Disc / "Pages" / "ids.htm", page);
    // A name that is not in the list gives -1. No scroll position equals that, so a lost target
    // fails the comparison instead of passing as the top of the page. Names must be given in
    // capitals.
    auto topOf = [&](const char* name) {
        int index = 0;
        return View->AnchorList.Find(name, index) ? View->AnchorList.Objects(index)->TopY : -1;
    };
    View->LoadFromFile("\\Pages\\ids.htm#h60");
    EXPECT_GT(View->GetScrollPos(), 1000);
    EXPECT_EQ(View->GetScrollPos(), topOf("H60"));
    // FollowLink takes its target from CurrentUrl, so setting that first stands in for a click. An
    // address that is only an anchor stays on the page.
    View->CurrentUrl = "#H20";
    View->FollowLink();
    EXPECT_EQ(View->GetScrollPos(), topOf("H20"));
    EXPECT_LT(View->GetScrollPos(), topOf("H60"));
}

TEST_F(Viewer, ReloadingTheSameFileKeepsThePosition)
{
    View->LoadFromFile("\\Pages\\long.htm");
    View->ScrollTo(3000);
    EXPECT_EQ(View->GetScrollPos(), 3000);
    // The same name again counts as a reload, so the position of 3000 survives; a different file,
    // as below, starts at 0.
    View->LoadFromFile("\\Pages\\long.htm");
    EXPECT_EQ(View->GetScrollPos(), 3000);
    View->LoadFromFile("\\Pages\\other.htm");
    EXPECT_EQ(View->GetScrollPos(), 0);
}

// A position is the section at the top and the offset into it; a page of
// more sections than 16 bits count keeps it too, through a relayout.
TEST_F(Viewer, PositionsHoldOnPagesOfAnyNumberOfSections)
{
    // Each BR ends a section of its own, so 70000 lines pass the 65536 sections that 16 bits can
    // count.
    std::string breaks;
    for (int i = 0; i < 70000; ++i)
        breaks += "line " + std::to_string(i) + "<BR>";
    WriteFile(Disc / "Pages" / "breaks.htm", breaks);
    View->LoadFromFile("\\Pages\\breaks.htm");
    // An ASSERT, because with fewer sections the rest would pass without testing anything.
    ASSERT_GT(View->DocumentRoot->Count(), 65536);
    // With lines of even height these parts fall near sections 7000, 42000 and 69300: within
    // signed 16 bits, beyond signed, and beyond unsigned.
    for (double part : {0.1, 0.6, 0.99}) {
        int y = int(View->DocHeight * part);
        View->ScrollTo(y);
        // The position is read back, so the checks compare with where the viewer really stopped
        // and not with the number asked for.
        y = View->GetScrollPos();
        TDocPosition position = View->GetPosition();
        EXPECT_GE(position, 0);
        // Moving to the top first makes SetPosition do the work; otherwise the view would already
        // be in the right place.
        View->ScrollTo(0);
        View->SetPosition(position);
        EXPECT_EQ(View->GetScrollPos(), y) << part;
        // The margin grows by one each round, 5 to 6, then 7, then 8, so each pass is a real
        // change.
        View->SetMarginHeight(View->MarginHeight() + 1);   // lays out again, keeping the place
        // The added pixel of margin can shift the lines, hence a tolerance of 2 in place of an
        // exact match.
        EXPECT_NEAR(View->GetScrollPos(), y, 2) << part;
    }
}

TEST_F(Viewer, AMissingFileLeavesTheDocumentAsItWas)
{
    View->LoadFromFile("\\Pages\\long.htm");
    View->ScrollTo(2000);
    // A try block rather than EXPECT_THROW, because the message is checked as well. It names the
    // file as the caller wrote it, without the drive.
    try {
        View->LoadFromFile("\\Pages\\missing.htm");
        FAIL() << "loaded a missing file";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message, "Can't locate file: \\Pages\\missing.htm");
    }
    EXPECT_EQ(View->Title, "Long");
    EXPECT_EQ(View->GetScrollPos(), 2000);
    // The exception leaves in the middle of a load, so the busy state has to be undone on that way
    // out too.
    EXPECT_FALSE(View->Processing());
    EXPECT_GT(View->DocumentRoot->Count(), 100);
}

TEST_F(Viewer, FollowingLinks)
{
    View->LoadFromFile("\\Pages\\short.htm");
    std::vector<std::string> clicked;
    // The handler records the address but leaves its bool argument alone, so the viewer goes on to
    // follow the link itself.
    View->OnHotSpotClick = [&](TObject*, const std::string& src, bool&) { clicked.push_back(src); };

    View->CurrentUrl = "long.htm#p100";   // another page, at an anchor
    View->FollowLink();
    EXPECT_EQ(View->CurrentFile, "D:\\Pages\\long.htm");
    EXPECT_GT(View->GetScrollPos(), 1000);

    View->CurrentUrl = "#p0";   // an anchor of the same page
    View->FollowLink();
    EXPECT_LT(View->GetScrollPos(), 100);

    View->CurrentUrl = "missing.htm";   // a missing page: an error, the document unchanged
    // The error reaches the caller of FollowLink, and the page on show stays current.
    EXPECT_THROW(View->FollowLink(), EInOutError);
    EXPECT_EQ(View->CurrentFile, "D:\\Pages\\long.htm");

    View->CurrentUrl = "mailto:someone@example.org";   // nothing the viewer shows
    View->FollowLink();
    EXPECT_EQ(View->CurrentFile, "D:\\Pages\\long.htm");
    // The event comes before the viewer tries the link: the other page, the anchor, the missing
    // file and the mailto address all count, even though the last two showed nothing.
    EXPECT_EQ(clicked.size(), 4u);

    View->OnHotSpotClick = [](TObject*, const std::string&, bool& handled) { handled = true; };
    View->CurrentUrl = "other.htm";
    View->FollowLink();
    EXPECT_EQ(View->CurrentFile, "D:\\Pages\\long.htm");   // the handler took it
}

TEST_F(Viewer, HistoryKeepsAtMostHistoryMaxCountEntries)
{
    int changes = 0;
    View->OnHistoryChange = [&](TObject*) { ++changes; };
    View->LoadFromFile("\\Pages\\short.htm");
    EXPECT_EQ(View->HistoryFiles.Count(), 0);   // HistoryMaxCount 0 records nothing

    View->SetHistoryMaxCount(3);
    View->LoadFromFile("\\Pages\\long.htm");
    View->LoadFromFile("\\Pages\\other.htm");
    View->LoadFromFile("\\Pages\\short.htm");
    View->LoadFromFile("\\Pages\\long.htm");
    // Four loads leave three entries, newest first: entry 0 is the page now on show and entry 1
    // the one before it. Files and titles share their indexes.
    ASSERT_EQ(View->HistoryFiles.Count(), 3);
    EXPECT_EQ(View->HistoryFiles[0], "D:\\Pages\\long.htm");
    EXPECT_EQ(View->HistoryFiles[1], "D:\\Pages\\short.htm");
    EXPECT_EQ(View->HistoryTitles[0], "Long");
    // The count is set aside, whatever the loads have added to it, so that the check below sees
    // one event for emptying the whole list and not one for each entry.
    int before = changes;
    View->SetHistoryMaxCount(2);   // lowering empties the history
    EXPECT_EQ(View->HistoryFiles.Count(), 0);
    EXPECT_EQ(changes, before + 1);
}

TEST_F(Viewer, PropertyClamps)
{
    // Two kinds of limit are tested here. Font size and cache count move to the nearest bound, 3
    // to 6 and 50 to 20, while a margin out of range is ignored: 51 and -1 leave the starting
    // values 10 and 5.
    View->SetDefFontSize(3);
    EXPECT_EQ(View->DefFontSize(), 6);
    View->SetImageCacheCount(50);
    EXPECT_EQ(View->ImageCacheCount(), 20);
    View->SetMarginWidth(51);
    EXPECT_EQ(View->MarginWidth(), 10);
    View->SetMarginHeight(-1);
    EXPECT_EQ(View->MarginHeight(), 5);
    // The blanks have to go before the closing backslash is looked for, since a blank follows it
    // here.
    View->SetServerRoot("  D:\\root\\ ");
    EXPECT_EQ(View->ServerRoot(), "D:\\root");
}

TEST_F(Viewer, MetaRefreshIsReportedAfterTheLoad)
{
    WriteFile(Disc / "Pages" / "refresh.htm", "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; url=Other.htm\"><P>Wait");
    // This page has a delay but no address. It loads with the handler in place and still adds no
    // entry, so only the first page's refresh is counted.
    WriteFile(Disc / "Pages" / "norefresh.htm", "<META HTTP-EQUIV=\"refresh\" CONTENT=\"5\"><P>Wait");
    std::vector<std::pair<int, std::string>> refreshes;
    View->LoadFromFile("\\Pages\\refresh.htm");   // no handler: nothing recorded
    EXPECT_EQ(View->RefreshDelay, 0);
    View->OnMetaRefresh = [&](TObject*, int delay, const std::string& url) { refreshes.emplace_back(delay, url); };
    View->LoadFromFile("\\Pages\\refresh.htm");
    View->LoadFromFile("\\Pages\\norefresh.htm");
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0], std::make_pair(5, std::string("Other.htm")));
}

TEST_F(Viewer, KeysScrollByLinesAndPages)
{
    View->LoadFromFile("\\Pages\\long.htm");
    View->SetFocus();
    Key(Qt::Key_Down);
    EXPECT_EQ(View->GetScrollPos(), 16);
    Key(Qt::Key_PageDown);
    // A page is the panel's height less one line of 16 pixels, so a line of the old view stays
    // visible. Starting from 16, the position comes to exactly the panel's height.
    EXPECT_EQ(View->GetScrollPos(), 16 + View->PaintPanel.Height() - 16);
    Key(Qt::Key_End);
    EXPECT_EQ(View->GetScrollPos(), View->DocHeight - View->PaintPanel.Height());
    Key(Qt::Key_Home);
    EXPECT_EQ(View->GetScrollPos(), 0);
    Key(Qt::Key_Up);
    EXPECT_EQ(View->GetScrollPos(), 0);
}

TEST_F(Viewer, TallDocumentsScrollToTheirEndByTheThumb)
{
    // The height must go well beyond 32767, the most a signed 16-bit scroll position could hold.
    WriteFile(Disc / "Pages" / "tall.htm", LongPage(1500));
    View->LoadFromFile("\\Pages\\tall.htm");
    ASSERT_GT(View->DocHeight, 40000);
    // The thumb is dragged to the full document height, which is past the last position. The
    // viewer stops where the document's end meets the bottom of the panel.
    View->HandleVScroll(SB_THUMBTRACK, View->DocHeight);
    EXPECT_EQ(View->GetScrollPos(), View->DocHeight - View->PaintPanel.Height());
    // The document keeps its own copy of the scroll position, and the two must agree.
    EXPECT_EQ(View->DocumentRoot->ScrollY, View->GetScrollPos());
}

TEST_F(Viewer, ScrollBarsFollowTheDocumentsSize)
{
    // The size must match h and w below, from which the cases are worked out.
    View->SetBounds(0, 0, 300, 200);
    struct Case {
        int docHeight, maxDocWidth;
        bool vertical, horizontal;
    };
    const int h = 200, w = 300, t = View->BarThickness, m = View->MarginWidth();
    // With a margin of 10, the height limit is 198 and the width limit 280. In the third case the
    // document is 198 - t high and 281 - t wide: it would fit without bars, but each bar takes the
    // room that makes the other needed, so both show. One pixel less height, in the fourth case,
    // and neither does. In the last, 281 is too wide even without a vertical bar.
    const Case cases[] = {
        {h - 2, 0, true, false},                        // exactly as tall as the control less 2
        {h - 3, 0, false, false},                       // one pixel shorter
        {h - 2 - t, w - t - 2 * m + 1, true, true},     // wider than the control less the bar, with the bar needed
        {h - 3 - t, w - t - 2 * m + 1, false, false},   // no vertical bar: no horizontal bar either
        {h - 3 - t, w - 2 * m + 1, false, true},
    };
    for (const Case& c : cases) {
        // ArrangeScrollBars works from these two fields, so the cases set them directly and need
        // no page of a given size.
        View->DocHeight = c.docHeight;
        View->MaxDocWidth = c.maxDocWidth;
        View->ArrangeScrollBars();
        EXPECT_EQ(View->VScrollBar.Visible(), c.vertical) << c.docHeight << " " << c.maxDocWidth;
        EXPECT_EQ(View->HScrollBar.Visible(), c.horizontal) << c.docHeight << " " << c.maxDocWidth;
    }
}

TEST_F(Viewer, TheBackgroundPictureIsTiledWithTheDocument)
{
    // A 4 x 4 picture: red in its top-left pixel, white elsewhere.
    TBitmap tile(4, 4);
    tile.SetPixel(0, 0, clRed);
    View->LoadFromFile("\\Pages\\long.htm");
    View->SetViewImages(true);
    // The document holds only a pointer to this local bitmap, so it has to be cleared before the
    // test returns; the viewer lives on until TearDown.
    View->DocumentRoot->BackgroundBitmap = &tile;
    auto redAt = [&](int x, int y) {
        TBitmap shot;
        CaptureControl(View->PaintPanel, shot);
        // The mask keeps the three colour bytes and drops the top one, which would upset the
        // comparison.
        return (shot.Pixel(x, y) & 0xFFFFFF) == clRed;
    };
    // Tiles start at the document's top left, so they move with it.
    EXPECT_TRUE(redAt(400, 400));
    // 400 is a multiple of 4 and hits a tile's red pixel; 401 falls one column to its right.
    EXPECT_FALSE(redAt(401, 400));
    // Panel row 398 now shows document row 404, a multiple of 4 and so red, while row 400 shows
    // 406, two rows into a tile.
    View->ScrollTo(6);
    EXPECT_TRUE(redAt(400, 398));
    EXPECT_FALSE(redAt(400, 400));
    View->DocumentRoot->BackgroundBitmap = nullptr;
}

TEST_F(Viewer, LinkNamesExpandAgainstTheCurrentFileTheBaseAndTheServerRoot)
{
    View->LoadFromFile("\\Pages\\short.htm");
    struct Case {
        const char* base;
        const char* serverRoot;
        const char* link;
        const char* expanded;
    };
    // A link with forward slashes is treated as a web address: %20 becomes a blank and the letters
    // small. One with backslashes keeps its capitals, as Pics in the second row shows. The base
    // DosPath leaves the name without any folder in front.
    const Case cases[] = {
        {"", "", "other.htm", "D:\\Pages\\other.htm"},                          // beside the current file
        {"", "", "  ..\\Pics\\a.gif ", "D:\\Pics\\a.gif"},                      // blanks cut
        {"", "", "pics/Band%20Photo.GIF", "D:\\Pages\\pics\\band photo.gif"},   // link syntax: decoded, small letters
        {"", "", "\\Disks\\music.htm", "D:\\Disks\\music.htm"},                 // from the disc root
        {"", "", "C:\\elsewhere\\x.htm", "C:\\elsewhere\\x.htm"},               // a drive: unchanged
        {"", "", "\\\\server\\share\\x.htm", "D:\\server\\share\\x.htm"},       // a leading backslash: the disc
        {"", "D:\\root", "/pics/a.gif", "D:\\root\\pics\\a.gif"},               // the server root in front
        {"\\Disks\\", "", "music.htm", "D:\\Disks\\music.htm"},                 // the base, joined as it stands
        {"DosPath", "", "x.htm", "x.htm"},                                      // relative to the program's folder
    };
    for (const Case& c : cases) {
        // Both settings are given for every case, so none carries over into the next. An empty
        // base means the folder of the current file, D:\Pages.
        View->Base = c.base;
        View->SetServerRoot(c.serverRoot);
        EXPECT_EQ(View->ExpandLinkName(c.link), c.expanded) << c.link;
    }
}

TEST_F(Viewer, FormSubmissionsArriveAfterTheClick)
{
    std::vector<std::string> seen;
    // The handler receives the results as a unique_ptr, so the list it is given is its own to keep
    // or drop.
    View->SetOnFormSubmit(
        [&](TObject*, const std::string& action, const std::string&, const std::string&, const std::string& method,
            std::unique_ptr<TStringList> results) { seen.push_back(action + " " + method + " " + (*results)[0]); });
    TStringList results;
    results.Add("name=value");
    View->DocumentRoot->Viewer().FormSubmitted("send.htm", "", "", "post", results);
    EXPECT_TRUE(seen.empty());   // posted, not delivered inside the click
    Application().ProcessMessages();
    EXPECT_EQ(seen, std::vector<std::string>{"send.htm post name=value"});
}

TEST_F(Viewer, StartsWithTheDefaultFontsColoursAndMarginsAndLoadsWithThem)
{
    EXPECT_EQ(View->DefFontName(), "Times New Roman");
    EXPECT_EQ(View->DefPreFontName(), "Courier New");
    EXPECT_EQ(View->DefBackground(), clBtnFace);
    EXPECT_EQ(View->DefFontColor(), clBtnText);
    EXPECT_EQ(View->DefHotSpotColor(), clBlue);
    EXPECT_EQ(View->DefFontSize(), 12);
    EXPECT_EQ(View->MarginWidth(), 10);
    EXPECT_EQ(View->MarginHeight(), 5);

    // Every load gives the document the properties as they stand then.
    View->SetDefFontName("Arial");
    View->SetDefFontSize(14);
    View->SetDefHotSpotColor(clGreen);
    // The document takes the properties over while loading, so they are set before this call.
    // Those not set, such as the font for preformatted text, still arrive with their defaults.
    View->LoadFromFile("\\Pages\\other.htm");
    const TSectionList& root = *View->DocumentRoot;
    EXPECT_EQ(root.FontName, "Arial");
    EXPECT_EQ(root.PreFontName, "Courier New");
    EXPECT_EQ(root.FontSize, 14);
    EXPECT_EQ(root.FontColor, clBtnText);
    EXPECT_EQ(root.HotSpotColor, clGreen);
    EXPECT_EQ(root.BackgroundColor, clBtnFace);
}

TEST_F(Viewer, TheDocumentHandsScriptsPicturesClicksAndSubmissionsToTheEvents)
{
    // This reference is used before and after a page load, so the callbacks object has to outlast
    // the loading of a new page.
    TViewerCallbacks& calls = View->DocumentRoot->Viewer();
    struct Case {
        const char* event;
        std::function<void(bool assign)> set;
        std::function<bool()> handled;
    };
    // Each case pairs the setter of an event with the question the document asks about it.
    // Assigning an empty lambda counts as a handler, and assigning null takes it away.
    const Case cases[] = {
        {"OnScript", [&](bool on) { View->SetOnScript(on ? TScriptEvent([](auto...) {}) : nullptr); },
         [&] { return calls.HandlesScripts(); }},
        {"OnImageRequest", [&](bool on) { View->SetOnImageRequest(on ? TGetImageEvent([](auto...) {}) : nullptr); },
         [&] { return calls.HandlesImageRequests(); }},
        {"OnFormSubmit",
         [&](bool on) {
             View->SetOnFormSubmit(
                 on ? TFormSubmitEvent([](TObject*, const std::string&, const std::string&, const std::string&,
                                          const std::string&, std::unique_ptr<TStringList>) {})
                    : nullptr);
         },
         [&] { return calls.HandlesFormSubmits(); }},
    };
    // Asked before, during and after assignment, the answer must follow the event as it stands at
    // that moment. The loop also leaves all three events empty for the handlers set below.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.handled()) << c.event;
        c.set(true);
        EXPECT_TRUE(c.handled()) << c.event;
        c.set(false);
        EXPECT_FALSE(c.handled()) << c.event;
    }

    std::vector<std::string> seen;
    View->SetOnScript([&](TObject* sender, const std::string& language, const std::string& script) {
        EXPECT_EQ(sender, View.get());
        seen.push_back("script " + language + " " + script);
    });
    WriteFile(Disc / "Pages" / "script.htm", "<SCRIPT LANGUAGE=VBScript>go</SCRIPT><P>Text.");
    View->LoadFromFile("\\Pages\\script.htm");

    TMemoryStream answer;
    // The handler answers by pointing the stream argument at its own object. The caller gets that
    // same pointer, so the stream must outlive the call.
    View->SetOnImageRequest([&](TObject* sender, const std::string& src, TStream*& stream) {
        EXPECT_EQ(sender, View.get());
        seen.push_back("picture " + src);
        stream = &answer;
    });
    TStream* stream = nullptr;
    calls.ImageRequested("pics/a.gif", stream);
    EXPECT_EQ(stream, &answer);

    TFormControlObj control(View->DocumentRoot.get(), 0);
    View->SetOnObjectClick([&](TObject* sender, TObject* obj, const std::string& onClick) {
        EXPECT_EQ(sender, View.get());
        EXPECT_EQ(obj, &control);
        seen.push_back("click " + onClick);
    });
    calls.ObjectClicked(control, "play()");
    // One list shared by the three handlers shows that each ran once and in the order of the
    // calls.
    EXPECT_EQ(seen, (std::vector<std::string>{"script VBScript go", "picture pics/a.gif", "click play()"}));
    // Form controls sit on the painted panel, not on the viewer around it.
    EXPECT_EQ(calls.ControlParent(), &View->PaintPanel);
}

TEST_F(Viewer, TheDocumentsBackgroundAndFocusedControlsReachTheSurface)
{
    View->LoadFromFile("\\Pages\\long.htm");
    View->DocumentRoot->SetBackgroundColor(clYellow);
    EXPECT_EQ(View->PaintPanel.Color, clYellow | PaletteRelative);

    // A control coming into focus out of view is scrolled to the middle of the viewer.
    TFormControlObj control(View->DocumentRoot.get(), 0);
    // LineY is where the control stands in the document. Half of the viewer's height of 469 is 234
    // in whole numbers, so the view moves to 2766.
    control.LineY = 3000;
    View->DocumentRoot->Viewer().ControlFocused(control);
    EXPECT_EQ(View->GetScrollPos(), 3000 - View->Height() / 2);
    control.LineY = View->GetScrollPos() + 10;   // in view: nothing moves
    View->DocumentRoot->Viewer().ControlFocused(control);
    EXPECT_EQ(View->GetScrollPos(), 3000 - View->Height() / 2);
}

// A table layout refuses (too many columns) goes with everything in it, and
// nothing may name what went: its anchors are gone from the viewer's list.
TEST_F(Viewer, ATableLayoutRefusesTakesItsAnchorsWithIt)
{
    // With the cell that holds the inner table, these 31 make a row of 32 columns, more than the
    // layout accepts.
    std::string cells;
    for (int i = 0; i < 31; ++i)
        cells += "<TD>" + std::to_string(i);
    WriteFile(Disc / "Pages" / "wide.htm", "<A NAME=early>Before</A><TABLE><TR><TD><A NAME=inside>in</A>"
                                           "<TABLE><TR><TD><A NAME=deeper>deep</A></TABLE>" +
                                               cells + "</TABLE>After");
    View->LoadFromFile("\\Pages\\wide.htm");
    std::vector<std::string> messages = TakeMessages();
    // One refused table gives one message; the table nested in it adds none of its own.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Table has too many Columns");
    int index = 0;
    // EARLY stands before the table and stays. DEEPER goes although its own small table would be
    // acceptable, because it lies inside the refused one.
    EXPECT_TRUE(View->AnchorList.Find("EARLY", index));
    EXPECT_FALSE(View->AnchorList.Find("INSIDE", index));
    EXPECT_FALSE(View->AnchorList.Find("DEEPER", index));
    View->LoadFromFile("\\Pages\\wide.htm#inside");   // an anchor that went: the top
    EXPECT_EQ(View->GetScrollPos(), 0);
}
