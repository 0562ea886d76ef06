// The page viewer's window driven by its keys, buttons and mouse, as a person
// would use it: pages opened by link, location and dialog, back and forward,
// find, zoom, and what the caption, the location and the status bar show.
#include "pageview/Program.h"
#include "pageview/ViewWindow.h"

#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "platform/Print.h"
#include "platform/Shell.h"
#include "platform/Widget.h"

#include "PdfText.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// Lines enough to make the page several screens long, with three needles
// far apart.
std::string LongPage()
{
    std::string html = "<TITLE>Page A</TITLE><BODY><P>Start of A. <A HREF=\"b.htm\">to B</A>"
                       " <A HREF=\"http://www.example.org/\">web site</A>"
                       " <A HREF=\"#end\">to the end</A><P>needle one";
    for (int part = 0; part < 2; ++part) {
        for (int i = 0; i < 60; ++i)
            html += "<P>Filler line " + std::to_string(i) + " of the long page.";
        html += part == 0 ? "<P>a needle two" : "<P>the NEEDLE three";
    }
    return html + "<P><A NAME=\"end\">The end.</A>";
}

class ViewWindow : public testing::Test {
protected:
    void SetUp() override
    {
        Folder = TestFolder("pages");
        WriteFile(Folder / "a.htm", LongPage());
        WriteFile(Folder / "b.htm", "<TITLE>Page B</TITLE><P>This is B. <A HREF=\"c.htm\">to C</A>");
        WriteFile(Folder / "c.htm", "<P>Page C has no title.");
        WriteFile(Folder / "notes.txt", "plain words");
        SetDiscRoot(fs::current_path().string());
        Application().Title = ProgramTitle;
        Window = Application().CreateForm<TViewWindow>();
        Window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(plat::WidgetOf(*Window)));
        Window->Viewer.SetFocus();
    }
    void TearDown() override
    {
        Application().DestroyForms();
        SetShellHandler(nullptr);
        SetOpenDialogHook(nullptr);
        TakeMessages();
    }

    // A key as the toolkit delivers it, to whatever has the focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : plat::WidgetOf(*Window), key, modifiers);
    }
    void Type(const std::string& text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text)); }

    void Open(const std::string& name)
    {
        Dispatch([&] { Window->OpenPage((Folder / name).string()); });
    }

    // Where the first character of a text is on the viewer's surface,
    // scrolled into view first.
    TPoint PointOf(const std::string& text)
    {
        ThtmlVesk& view = Window->Viewer;
        int index = view.DocumentRoot->FindCellText(0, text, true);
        EXPECT_GE(index, 0) << text;
        int x = 0, y = 0;
        view.DocumentRoot->CellCharIndexToPoint(view.PaintPanel.Canvas(), index, x, y);
        if (y < view.GetScrollPos() || y > view.GetScrollPos() + view.PaintPanel.Height() - 30) view.ScrollTo(y - 100);
        view.PaintPanel.Repaint();   // hit tests answer for what was painted
        return {x + view.MarginWidth() + 2, y - view.DocumentRoot->ScrollY + 6};
    }
    void ClickText(const std::string& text)
    {
        TPoint p = PointOf(text);
        MouseClickOn(Window->Viewer.PaintPanel, p.X, p.Y);
    }
    std::string Shown() const { return ExtractFileName(Window->Viewer.CurrentFile); }
    int IndexOf(const std::string& text, bool matchCase = true) const
    {
        return Window->Viewer.DocumentRoot->FindCellText(0, text, matchCase);
    }

    fs::path Folder;
    TViewWindow* Window = nullptr;
};

std::string Caption(const std::string& title) { return title + CaptionSeparator + ProgramTitle; }

}   // namespace

TEST_F(ViewWindow, CaptionAndLocationFollowThePage)
{
    EXPECT_EQ(Window->Caption(), ProgramTitle);
    EXPECT_EQ(Window->Location.Text(), "");
    Open("a.htm");
    EXPECT_EQ(Window->Caption(), Caption("Page A"));
    EXPECT_EQ(fs::path(Window->Location.Text()), fs::canonical(Folder / "a.htm"));

    ClickText("to B");
    EXPECT_EQ(Window->Caption(), Caption("Page B"));
    EXPECT_EQ(fs::path(Window->Location.Text()), fs::canonical(Folder / "b.htm"));

    // A name typed without a folder is looked for beside the page shown;
    // a page without a title is named by its file.
    Press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(Window->Location.Focused());
    Type("C.HTM");
    Press(Qt::Key_Return);
    EXPECT_EQ(Window->Caption(), Caption("C.HTM"));
    EXPECT_TRUE(Window->Viewer.Focused());   // the page has the keys again

    // A title in the page's code page shows as its own characters; the
    // caption is UTF-8. So is the title of a page in UTF-8.
    WriteFile(Folder / "d.htm", "<TITLE>Caf\xE9 \x93Quay\x94</TITLE><P>D.");
    Open("d.htm");
    EXPECT_EQ(Window->Caption(), Caption("Caf\u00E9 \u201CQuay\u201D"));
    EXPECT_EQ(plat::WidgetOf(*Window)->windowTitle(),
              QString::fromUtf8("Caf\u00E9 \u201CQuay\u201D \u2014 Velmora View"));
    WriteFile(Folder / "e.htm", "<META CHARSET=utf-8><TITLE>\u6F6E &mdash; \u0151</TITLE><P>E.");
    Open("e.htm");
    EXPECT_EQ(plat::WidgetOf(*Window)->windowTitle(), QString::fromUtf8("\u6F6E \u2014 \u0151 \u2014 Velmora View"));

    // A text file shows as text; a missing file is reported and changes nothing.
    Press(Qt::Key_L, Qt::ControlModifier);
    Type("notes.txt");
    Press(Qt::Key_Return);
    EXPECT_EQ(Window->Viewer.FileKind, TFileKind::PlainText);
    EXPECT_EQ(Window->Caption(), Caption("notes.txt"));
    Press(Qt::Key_L, Qt::ControlModifier);
    Type("gone.htm");
    Press(Qt::Key_Return);
    std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Can't locate file: ", 0), 0u) << messages[0];
    EXPECT_EQ(Shown(), "notes.txt");
    EXPECT_TRUE(Window->Location.Focused());   // to put the name right
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ViewWindow, BackAndForwardByKeysAndButtons)
{
    Open("a.htm");
    Window->Viewer.ScrollTo(200);
    Press(Qt::Key_L, Qt::ControlModifier);
    Type("b.htm");
    Press(Qt::Key_Return);
    ClickText("to C");
    ASSERT_EQ(Shown(), "c.htm");
    EXPECT_TRUE(Window->BackButton.Enabled());
    EXPECT_FALSE(Window->ForwardButton.Enabled());

    struct Step {
        const char* how;
        const char* shown;
        bool back, forward;   // the buttons' states after the step
    };
    const Step steps[] = {
        {"Alt+Left", "b.htm", true, true},         {"back button", "a.htm", false, true},
        {"Alt+Left", "a.htm", false, true},   // nothing older: nothing happens
        {"Alt+Right", "b.htm", true, true},        {"forward button", "c.htm", true, false},
        {"Alt+Right", "c.htm", true, false},       {"Backspace", "b.htm", true, true},
        {"Shift+Backspace", "c.htm", true, false},
    };
    for (const Step& s : steps) {
        std::string how = s.how;
        if (how == "Alt+Left")
            Press(Qt::Key_Left, Qt::AltModifier);
        else if (how == "Alt+Right")
            Press(Qt::Key_Right, Qt::AltModifier);
        else if (how == "Backspace")
            Press(Qt::Key_Backspace);
        else if (how == "Shift+Backspace")
            Press(Qt::Key_Backspace, Qt::ShiftModifier);
        else
            MouseClickOn(how == "back button" ? Window->BackButton : Window->ForwardButton, 5, 5);
        EXPECT_EQ(Shown(), s.shown) << how;
        EXPECT_EQ(Window->BackButton.Enabled(), s.back) << how;
        EXPECT_EQ(Window->ForwardButton.Enabled(), s.forward) << how;
    }

    // In a text field Backspace edits the text; Escape puts the location back.
    Press(Qt::Key_L, Qt::ControlModifier);
    Type("xy");
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Window->Location.Text(), "x");
    EXPECT_EQ(Shown(), "c.htm");
    Press(Qt::Key_Escape);
    EXPECT_EQ(fs::path(Window->Location.Text()), fs::canonical(Folder / "c.htm"));
    EXPECT_TRUE(Window->Viewer.Focused());

    // Back on the first page, the reader is where they left it; following a
    // link from there drops the pages ahead.
    Press(Qt::Key_Left, Qt::AltModifier);
    Press(Qt::Key_Left, Qt::AltModifier);
    ASSERT_EQ(Shown(), "a.htm");
    EXPECT_EQ(Window->Viewer.GetScrollPos(), 200);
    EXPECT_EQ(Window->Caption(), Caption("Page A"));
    ClickText("to B");
    EXPECT_EQ(Window->Viewer.HistoryFiles.Count(), 2);
    EXPECT_FALSE(Window->ForwardButton.Enabled());
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ViewWindow, APictureInTheHistoryComesBackAsAPicture)
{
    fs::copy_file(SampleDisc() / "Data" / "b5n.bmp", Folder / "pic.bmp");
    Open("b.htm");
    Open("pic.bmp");
    EXPECT_EQ(Window->Viewer.FileKind, TFileKind::Picture);
    EXPECT_EQ(Window->Caption(), Caption("pic.bmp"));
    Press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Window->Viewer.FileKind, TFileKind::Html);
    EXPECT_EQ(Window->Caption(), Caption("Page B"));
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Window->Viewer.FileKind, TFileKind::Picture);
    EXPECT_EQ(Shown(), "pic.bmp");
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ViewWindow, ReloadReadsThePageAgainInItsPlace)
{
    Open("a.htm");
    Window->Viewer.ScrollTo(300);
    WriteFile(Folder / "a.htm", LongPage() + "<P>fresh words");
    Press(Qt::Key_F5);
    EXPECT_GE(IndexOf("fresh words"), 0);
    EXPECT_EQ(Window->Viewer.GetScrollPos(), 300);
    WriteFile(Folder / "a.htm", LongPage() + "<P>fresher words");
    MouseClickOn(Window->ReloadButton, 5, 5);
    EXPECT_GE(IndexOf("fresher words"), 0);
    EXPECT_EQ(Window->Viewer.HistoryFiles.Count(), 1);   // no new visit
    EXPECT_FALSE(Window->BackButton.Enabled());
}

TEST_F(ViewWindow, AnAnchorJumpIsAStepOfTheHistory)
{
    Open("a.htm");
    ClickText("to the end");
    int end = Window->Viewer.GetScrollPos();
    EXPECT_GT(end, 0);
    Press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Window->Viewer.GetScrollPos(), 0);
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Window->Viewer.GetScrollPos(), end);
    EXPECT_EQ(Shown(), "a.htm");
}

TEST_F(ViewWindow, FindSelectsEachMatchInTurnAndScrollsToIt)
{
    Open("a.htm");
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Window->FindBox.Focused());
    Type("needle");
    TSectionList& root = *Window->Viewer.DocumentRoot;
    const int first = IndexOf("needle one"), second = IndexOf("needle two"), third = IndexOf("NEEDLE three");
    ASSERT_TRUE(first >= 0 && second > first && third > second);

    struct Step {
        Qt::Key key;
        int selected;
    };
    const Step steps[] = {
        {Qt::Key_Return, first},
        {Qt::Key_F3, second},
        {Qt::Key_Return, third},   // without regard to case
        {Qt::Key_F3, first},       // from the top again
    };
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(root.SelStart, s.selected);
        EXPECT_EQ(root.SelEnd, s.selected + 6);
        // The match is in view.
        int x = 0, y = 0;
        ASSERT_TRUE(root.CellCharIndexToPoint(Window->Viewer.PaintPanel.Canvas(), s.selected, x, y));
        EXPECT_GE(y, Window->Viewer.GetScrollPos()) << s.selected;
        EXPECT_LT(y, Window->Viewer.GetScrollPos() + Window->Viewer.PaintPanel.Height()) << s.selected;
    }
    EXPECT_EQ(Window->Viewer.SelectedText(), "needle");
    EXPECT_EQ(Window->StatusBar.SimpleText(), "Found from the top of the page");

    // F3 from the page goes on from there; text that is not there is reported.
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Window->Viewer.Focused());
    Press(Qt::Key_F3);
    EXPECT_EQ(root.SelStart, second);
    Press(Qt::Key_F, Qt::ControlModifier);
    Type("haystack");
    Press(Qt::Key_Return);
    EXPECT_EQ(root.SelStart, second);
    EXPECT_EQ(Window->StatusBar.SimpleText(), "\"haystack\" is not on this page");
}

TEST_F(ViewWindow, SelectAllAndCopyTakeTheWholePage)
{
    Open("b.htm");
    Press(Qt::Key_A, Qt::ControlModifier);
    TSectionList& root = *Window->Viewer.DocumentRoot;
    EXPECT_EQ(root.SelStart, 0);
    EXPECT_EQ(root.SelEnd, root.CharCount);
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), "This is B. to C\n");

    // In a text field the keys are the field's own.
    Press(Qt::Key_F, Qt::ControlModifier);
    Type("abc");
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), "abc");
}

TEST_F(ViewWindow, ZoomKeysChangeTheTextSizeAndLayThePageOutAgain)
{
    Open("a.htm");
    ThtmlVesk& view = Window->Viewer;
    const int size = view.DefFontSize(), height = view.DocHeight;
    struct Step {
        Qt::Key key;
        int size;
    };
    const Step steps[] = {
        {Qt::Key_Plus, size + 2},
        {Qt::Key_Equal, size + 4},
        {Qt::Key_Minus, size + 2},
        {Qt::Key_0, size},
    };
    int lastSize = size, lastHeight = height;
    for (const Step& s : steps) {
        Press(s.key, Qt::ControlModifier);
        EXPECT_EQ(view.DefFontSize(), s.size);
        if (s.size > lastSize)
            EXPECT_GT(view.DocHeight, lastHeight) << s.size;
        else
            EXPECT_LT(view.DocHeight, lastHeight) << s.size;
        lastSize = s.size;
        lastHeight = view.DocHeight;
    }
    EXPECT_EQ(view.DocHeight, height);
    for (int i = 0; i < 40; ++i)
        Press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(view.DefFontSize(), SmallestTextSize);
}

TEST_F(ViewWindow, StatusBarShowsTheLinkUnderTheMouse)
{
    Open("a.htm");
    TPoint link = PointOf("to B"), plain = PointOf("Start of A");
    MouseMoveTo(Window->Viewer.PaintPanel, link.X, link.Y);
    EXPECT_EQ(Window->StatusBar.SimpleText(), "b.htm");
    MouseMoveTo(Window->Viewer.PaintPanel, plain.X, plain.Y);
    EXPECT_EQ(Window->StatusBar.SimpleText(), "");
}

TEST_F(ViewWindow, WebLinksGoToTheDesktopAndNowhereElse)
{
    std::vector<ShellRequest> started;
    SetShellHandler([&](const ShellRequest& r) {
        started.push_back(r);
        return SE_OK;
    });
    Open("a.htm");
    ClickText("web site");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].File, "http://www.example.org/");
    EXPECT_EQ(Shown(), "a.htm");
    EXPECT_FALSE(Window->BackButton.Enabled());
    EXPECT_TRUE(TakeMessages().empty());
}

// The keyboard does what the mouse does: Tab to a link shows it in the
// status bar, and Enter follows it into the history. Past the page's last
// stop Tab goes on to the window's other controls; coming back, the page
// itself (where the scrolling keys work) is a stop before its links.
TEST_F(ViewWindow, TabAndEnterFollowALinkAsAClickDoes)
{
    Open("b.htm");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Window->StatusBar.SimpleText(), "c.htm");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Window->Viewer.FocusedLink(), nullptr);
    EXPECT_FALSE(Window->Viewer.Focused()) << "out of the page";
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(Window->Viewer.Focused());
    EXPECT_EQ(Window->Viewer.FocusedLink(), nullptr);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_NE(Window->Viewer.FocusedLink(), nullptr) << "back to the last stop";
    Press(Qt::Key_Return);
    EXPECT_EQ(Shown(), "c.htm");
    EXPECT_TRUE(Window->BackButton.Enabled());
}

// With no opener on the computer, or one that finds no program for the
// address, the window says so.
TEST_F(ViewWindow, AWebLinkNothingOpensIsSaid)
{
    const char* path = std::getenv("PATH");
    std::string saved = path ? path : "";
    fs::path bin = TestFolder("opener-bin");
    Open("a.htm");
    for (bool stub : {false, true}) {
        if (stub) {
            WriteFile(bin / "xdg-open", "#!/bin/sh\nexit 3\n");
            fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        }
        setenv("PATH", bin.c_str(), 1);
        ClickText("web site");
        std::vector<std::string> messages;
        for (int waited = 0; waited < 5000 && messages.empty(); waited += 10) {
            QTest::qWait(10);
            messages = TakeMessages();
        }
        setenv("PATH", saved.c_str(), 1);
        EXPECT_EQ(messages, std::vector<std::string>{"No program on this computer opens http://www.example.org/."})
            << (stub ? "an opener that finds nothing" : "no opener");
        EXPECT_EQ(Shown(), "a.htm");
    }
}

TEST_F(ViewWindow, CtrlOOpensTheChosenFile)
{
    Open("a.htm");
    std::string offered;
    SetOpenDialogHook([&](TOpenDialog& dialog) {
        offered = dialog.InitialDir;
        dialog.FileName = (Folder / "b.htm").string();
        return true;
    });
    Press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(fs::path(offered), fs::canonical(Folder));   // the shown page's folder
    EXPECT_EQ(Window->Caption(), Caption("Page B"));
    SetOpenDialogHook([](TOpenDialog&) { return false; });   // cancelled
    MouseClickOn(Window->OpenButton, 5, 5);
    EXPECT_EQ(Window->Caption(), Caption("Page B"));
}

TEST_F(ViewWindow, APageGivenByPathBringsItsOwnRoot)
{
    // A page of a disc, by its absolute path: its names from the disc's top
    // and its steps up resolve on the disc.
    Dispatch([&] { Window->OpenPage((SampleDisc() / "History" / "history.htm").string()); });
    EXPECT_EQ(fs::path(DiscRoot()), fs::canonical(SampleDisc()));
    EXPECT_EQ(Window->Viewer.CurrentFile, "D:\\History\\history.htm");
    EXPECT_TRUE(FileExists("\\Data\\logo.gif"));
    EXPECT_FALSE(Window->Viewer.Title.empty());

    // A page elsewhere, on no disc: its names resolve as a browser resolves
    // local file names, from its folder and up with "..", and one history
    // holds the pages of every folder and of the disc, each seen from its
    // own root again when Back or Forward returns to it.
    fs::path here = TestFolder("here"), other = TestFolder("elsewhere");
    WriteFile(here / "sub" / "page.htm", "<TITLE>Here</TITLE><P>Here.");
    WriteFile(other / "sub" / "page.htm", "<TITLE>Elsewhere</TITLE><IMG SRC=\"../images/pic.gif\">");
    fs::create_directories(other / "images");
    fs::copy_file(SampleDisc() / "Data" / "logo.gif", other / "images" / "pic.gif");
    fs::path started = fs::current_path();
    fs::current_path(here);
    Dispatch([&] { Window->OpenPage("sub/page.htm"); });
    EXPECT_EQ(fs::path(DiscRoot()), fs::path("/"));
    EXPECT_EQ(Window->Caption(), Caption("Here"));
    Dispatch([&] { Window->OpenPage((other / "sub" / "page.htm").string()); });
    fs::current_path(started);
    EXPECT_EQ(Window->Caption(), Caption("Elsewhere"));
    EXPECT_TRUE(FileExists(ExtractFilePath(Window->Viewer.CurrentFile) + "..\\images\\pic.gif"));
    ASSERT_TRUE(Window->BackButton.Enabled());
    MouseClickOn(Window->BackButton, 5, 5);
    EXPECT_EQ(Window->Caption(), Caption("Here"));
    MouseClickOn(Window->BackButton, 5, 5);   // onto the disc, on its own root
    EXPECT_EQ(Window->Viewer.CurrentFile, "D:\\History\\history.htm");
    EXPECT_EQ(fs::path(DiscRoot()), fs::canonical(SampleDisc()));
    EXPECT_TRUE(FileExists("\\Data\\logo.gif"));
    EXPECT_FALSE(Window->BackButton.Enabled());
    MouseClickOn(Window->ForwardButton, 5, 5);
    MouseClickOn(Window->ForwardButton, 5, 5);
    EXPECT_EQ(Window->Caption(), Caption("Elsewhere"));
    EXPECT_EQ(fs::path(DiscRoot()), fs::path("/"));
    EXPECT_FALSE(Window->ForwardButton.Enabled());

    // A missing page.
    EXPECT_TRUE(TakeMessages().empty());
    Dispatch([&] { Window->OpenPage((other / "none.htm").string()); });
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Can't locate file: " + (other / "none.htm").string()});
}

TEST(PageViewCommandLine, AnswersAsLinuxUsersExpect)
{
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"velmora-view", "--help"}, 0},         {{"velmora-view", "-V"}, 0},
        {{"velmora-view", "--frobnicate"}, 2},   {{"velmora-view", "/no/such/page.htm"}, 2},
        {{"velmora-view", "a.htm", "b.htm"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const std::string& a : c.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        EXPECT_EQ(RunPageView(int(c.args.size()), argv.data()), c.status) << c.args[1];
    }
}

// Ctrl+Shift+S writes the page as a PDF under the name the save dialog
// gives (it offers the page's own name); Ctrl+P prints on the printer the
// print dialog gives. Cancelling either writes nothing; the page stays where
// it was.
TEST_F(ViewWindow, ThePageIsSavedAsPdfAndPrinted)
{
    Open("a.htm");
    Window->Viewer.ScrollTo(300);
    int position = Window->Viewer.GetScrollPos();
    fs::path pdf = Folder / "saved.pdf";
    std::string offered;
    SetSaveDialogHook([&](TSaveDialog& dialog) {
        offered = dialog.FileName;
        dialog.FileName = pdf.string();
        return true;
    });
    Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(fs::path(offered).filename(), "a.pdf");
    std::string text = PdfText(pdf.string());
    for (const char* words : {"Start of A.", "needle one", "a needle two", "The end."})
        EXPECT_EQ(Occurrences(text, words), 1) << words;
    EXPECT_EQ(Window->Viewer.GetScrollPos(), position);

    fs::path printed = Folder / "printed.pdf";
    SetPrintDialogHook([&](const std::string& title) { return TPrintJob::PdfFile(printed.string(), title); });
    Press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_NE(PdfText(printed.string()).find("the NEEDLE three"), std::string::npos);

    fs::remove(pdf);
    fs::remove(printed);
    SetSaveDialogHook([](TSaveDialog&) { return false; });
    SetPrintDialogHook([](const std::string&) { return std::unique_ptr<TPrintJob>(); });
    Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    Press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(printed));
    SetSaveDialogHook(nullptr);
    SetPrintDialogHook(nullptr);
}
