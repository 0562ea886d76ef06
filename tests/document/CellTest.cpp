// Flows and the document root: the error rule of layout, the band queries,
// scrolling, copying and defaults.
#include "DocumentFixture.h"

#include "TestSupport.h"

#include "platform/Forms.h"
#include "platform/Widget.h"

#include <QTest>

namespace {

// Checks how a flow stacks its sections and how the document root keeps its state. The tests fill
// Root with text, gaps or sections of fixed height, lay it out, and then ask for bands, hit tests,
// copied text or paint positions. Layout has to come before those queries, as it gives the
// sections their places. Small section classes stand in where a test needs a failure or a record
// of calls. Other tests change scroll position, defaults or form controls directly and look at the
// flags and fields that follow.
class Cell : public DocumentFixture {};

// A section whose layout cannot be done, as a table with too many columns.
class TFailingSection : public TSectionBase {
public:
    // Moves the character position before it throws, so the test can tell whether the flow takes
    // back what a failed section had already counted.
    int Layout(const TMeasuringDevice&, int, IndentManager&, int&, int& curs) override
    {
        curs += 5;   // half done when it fails
        throw EProcessError("Table has too many Columns");
    }
};

TEST_F(Cell, ASectionThatCannotBeLaidOutIsReportedAndDropped)
{
    // Empties the list of message texts, so that the comparison below sees those of this layout
    // alone.
    TakeMessages();
    auto& first = AddText("first section");
    Add(Root.Make<TFailingSection>());
    auto& third = AddText("third");
    int maxWidth = 0;
    int curs = 0;
    int height = Root.LayoutCell(ScreenDevice(), 0, 400, maxWidth, curs);

    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Table has too many Columns"});
    // The failed section is gone and leaves no trace: the third section moves up to index 1,
    // starts right below the first, and the 5 characters counted before the failure are in neither
    // its first index nor the total.
    ASSERT_EQ(Root.Count(), 2);
    EXPECT_EQ(&Root[1], &third);
    EXPECT_EQ(third.TopY, first.BlockHeight);
    EXPECT_EQ(third.FirstIndex, first.CharCount);
    EXPECT_EQ(curs, first.CharCount + third.CharCount);
    EXPECT_EQ(height, first.BlockHeight + third.BlockHeight);

    // A second layout has nothing left to report, since the section was removed and not just
    // skipped.
    Layout(400);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Cell, OtherErrorsPassThrough)
{
    // Throws another error class than the one the flow handles. It must reach the caller, and the
    // section must stay in the document.
    class TBroken : public TSectionBase {
    public:
        int Layout(const TMeasuringDevice&, int, IndentManager&, int&, int&) override { throw EListError("broken"); }
    };
    Add(Root.Make<TBroken>());
    EXPECT_THROW(Layout(400), EListError);
    EXPECT_EQ(Root.Count(), 1);
}

TEST_F(Cell, SectionsAreFoundByTheirBands)
{
    Add(Root.Make<TFixedSection>(10));
    Add(Root.Make<TFixedSection>(20));
    Add(Root.Make<TFixedSection>(5));
    Layout(400);
    struct Case {
        int y;
        int index;
        int top;
    };
    // Heights of 10, 20 and 5 give the bands 0 to 9, 10 to 29 and 30 to 34. A band includes its
    // top and excludes its end, so 10 belongs to the second section and 35 to none.
    constexpr Case Cases[] = {{0, 0, 0},   {9, 0, 0},   {10, 1, 10}, {29, 1, 10},
                              {30, 2, 30}, {34, 2, 30}, {35, -1, 0}, {1000, -1, 0}};
    for (const Case& c : Cases) {
        int top = -1;
        int index = -1;
        TSectionBase* found = Root.FindSectionAtY(c.y, top, index);
        // The index counts only when a section was found, so the case does not depend on what the
        // call leaves in it otherwise.
        EXPECT_EQ(found ? index : -1, c.index) << c.y;
        if (found) {
            EXPECT_EQ(found, &Root[c.index]);
            EXPECT_EQ(top, c.top) << c.y;
        }
    }
    struct TopCase {
        int index;
        int top;
    };
    // An index out of range is cut to the nearest section: -3 gives the top of the first, 3 and 50
    // give 30, the top of the last.
    constexpr TopCase Tops[] = {{-3, 0}, {0, 0}, {1, 10}, {2, 30}, {3, 30}, {50, 30}};
    for (const TopCase& c : Tops)
        EXPECT_EQ(Root.GetSectionTop(c.index), c.top) << c.index;
}

// A section that records the hit tests it is asked and finds nothing.
class TProbeSection : public TFixedSection {
public:
    TProbeSection(int height, int paintHeight, std::vector<std::pair<int, int>>& asked, int id)
        : TFixedSection(height), PaintExtent(paintHeight), Asked(asked), Id(id)
    {
    }
    // Sets the painted height apart from the layout height, after the base layout has run, so that
    // a section can reach below its own band as it does with a float.
    int Layout(const TMeasuringDevice& device, int y, IndentManager& indent, int& maxWidth, int& curs) override
    {
        TSectionBase::Layout(device, y, indent, maxWidth, curs);
        PaintHeight = PaintExtent;
        return BlockHeight;
    }
    // Returning false makes the flow go on to further sections, so the record shows all that were
    // asked and not just the first.
    bool FindImage(int, int y, TImageObj*&, int&, int&) override
    {
        Asked.emplace_back(Id, y);
        return false;
    }
    int PaintExtent;
    // One list shared by the probes of a test, which keeps the order of the calls across sections.
    std::vector<std::pair<int, int>>& Asked;
    int Id;
};

TEST_F(Cell, HitTestsAskEverySectionWhosePaintedBandHoldsThePoint)
{
    std::vector<std::pair<int, int>> asked;
    Add(Root.Make<TProbeSection>(10, 40, asked, 0));   // a float reaches below it
    Add(Root.Make<TProbeSection>(20, 20, asked, 1));
    Layout(300);
    TImageObj* image = nullptr;
    int x = 0;
    int y = 0;
    EXPECT_FALSE(Root.FindCellImage(5, 15, image, x, y));
    // Section 0 is laid out from 0 to 10 but painted down to 40, and section 1 covers 10 to 30, so
    // y = 15 falls into both. Each gets y relative to its own top: 15 - 0 and 15 - 10.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 15}, {1, 5}}));
    asked.clear();
    // 45 lies below both painted bands, which end at 40 and 30.
    Root.FindCellImage(5, 45, image, x, y);
    EXPECT_TRUE(asked.empty());
}

// Queries on a flow without sections must give their "nothing" answers, also for an index such as
// 3, where there is no last section to fall back on.
TEST_F(Cell, AnEmptyFlowHasNothingToFind)
{
    EXPECT_EQ(Layout(400), 0);
    int top = 0;
    int index = 0;
    EXPECT_EQ(Root.FindSectionAtY(0, top, index), nullptr);
    EXPECT_EQ(Root.FindCellText(0, "x", false), -1);
    EXPECT_EQ(Root.GetSectionTop(3), 0);
    char ch = 0;
    TSectionBase* section = nullptr;
    EXPECT_FALSE(Root.CellCharAt(0, ch, section));
}

TEST_F(Cell, ScrollingToTheSamePlaceChangesNothing)
{
    auto& form = ThtmlForm::Create(Root, nullptr);
    auto& control = form.Controls.Add(std::make_unique<TFormControlObj>(&Root, 0));
    // Set by hand in place of the painter. A scroll to the current position must leave the mark
    // alone, while a real move to 40 clears it, so that the control is placed anew.
    control.Placed = true;
    Root.SetScrollY(0);
    EXPECT_FALSE(Root.ControlsMoved);
    EXPECT_TRUE(control.Placed);
    Root.SetScrollY(40);
    EXPECT_EQ(Root.ScrollY, 40);
    EXPECT_TRUE(Root.ControlsMoved);
    EXPECT_FALSE(control.Placed);
}

TEST_F(Cell, ControlsOutOfViewAreHiddenOrParkedWithTheFocus)
{
    TForm window;
    window.SetClientSize(300, 200);
    window.Show();
    // Declared after the window and thus destroyed before it. Its destructor first drops the plain
    // pointers in FormControls and then the forms that own the controls.
    struct DropForms {   // the controls go before their window
        TSectionList& Root;
        ~DropForms()
        {
            Root.FormControls.clear();
            Root.Forms.Clear();
        }
    } drop{Root};
    auto& form = ThtmlForm::Create(Root, nullptr);
    auto& focused = form.Controls.Add(std::make_unique<TFormControlObj>(&Root, 0));
    auto& other = form.Controls.Add(std::make_unique<TFormControlObj>(&Root, 1));
    focused.Control = std::make_unique<TListBox>(&window);
    other.Control = std::make_unique<TWinControl>(&window);
    other.Control->SetBounds(10, 30, 50, 20);
    Root.FormControls = {&focused, &other};
    focused.Placed = true;   // in view: the painter placed it

    // No control has the focus yet, so the one that was not placed is simply hidden.
    Root.PlaceFormControls();
    EXPECT_FALSE(other.Control->Visible());

    // The keyboard focus needs an active window, and activation arrives as an event, hence the
    // wait and the message processing before the focus is checked.
    focused.Control->SetBounds(0, 0, 40, 20);
    plat::WidgetOf(window)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(plat::WidgetOf(window)));
    focused.Control->SetFocus();
    Application().ProcessMessages();
    ASSERT_TRUE(focused.Control->Focused());
    // Now that a form control has the focus, the unplaced one must stay visible but is moved to
    // -4000, far left of the window, with its top kept at 30.
    Root.PlaceFormControls();
    EXPECT_TRUE(other.Control->Visible());
    EXPECT_EQ(other.Control->Left(), -4000);
    EXPECT_EQ(other.Control->Top(), 30);
}

// The gaps and the rule hold no characters, so "hello " takes positions 0 to 5, "world" 6 to 10
// and "after" starts at 11. An end of 11 therefore copies the whole of "world" and stops; an end
// of 12 also passes the paragraph gap and the rule, which add a line end each, and takes the "a"
// without one.
TEST_F(Cell, SelectionAcrossGapsCopiesALineEndForEach)
{
    AddText("hello ");
    Add(Root.Make<THeadingSpace>(2));
    AddText("world");
    Add(Root.Make<TParagraphSpace>());
    Add(Root.Make<THorzLine>(TAttributeList()));
    AddText("after");
    Layout(400);
    Root.SelStart = 0;
    Root.SelEnd = 11;   // up to the end of "world": the gaps after it are not reached
    Root.CopyCellSelection();
    EXPECT_EQ(Root.CopyBuffer.Text(), "hello \r\n\r\nworld\r\n");
    // Copying adds to the buffer, so it is cleared between the cases.
    Root.CopyBuffer.Clear();
    Root.SelEnd = 12;
    Root.CopyCellSelection();
    EXPECT_EQ(Root.CopyBuffer.Text(), "hello \r\n\r\nworld\r\n\r\n\r\na");
    Root.CopyBuffer.Clear();
    Root.SelStart = Root.SelEnd = 3;
    Root.CopyCellSelection();
    EXPECT_EQ(Root.CopyBuffer.Text(), "");
}

TEST_F(Cell, DefaultsAreCutAndReported)
{
    // Tells the background colour the root has when it reports a change.
    struct TBackgroundWatcher : TNoViewer {
        const TSectionList* Root = nullptr;
        std::vector<TColor> Told;
        // Reads the colour from the root during the call, which proves that the new value is in
        // place before the viewer is told.
        void BackgroundChanged() override { Told.push_back(Root->BackgroundColor); }
    } viewer;
    viewer.Root = &Root;
    Root.SetViewer(&viewer);
    TDocumentDefaults defaults = WhitePage(10);
    // A name of 40 characters must be cut to 32.
    defaults.FontName = std::string(40, 'f');
    defaults.BackgroundColor = clSilver;
    Root.SetDefaults(defaults);
    // The viewer is a local of this test and ends before Root does, so it is detached first.
    Root.SetViewer(nullptr);
    EXPECT_EQ(Root.FontName, std::string(32, 'f'));
    EXPECT_EQ(Root.BackgroundColor, clSilver);
    EXPECT_EQ(Root.FontSize, 10);
    EXPECT_EQ(viewer.Told, std::vector<TColor>{clSilver});
    Root.SetBackgroundName("back.gif");
    EXPECT_EQ(Root.BackgroundName, "back.gif");
    EXPECT_FALSE(Root.BackgroundFetched);
}

// Fills every kind of content first, so that Clear has something to remove: sections, forms, maps,
// selection and background name. The scroll position and the default font are not part of the
// content and must survive.
TEST_F(Cell, ClearEmptiesTheDocumentButKeepsScrollAndDefaults)
{
    AddText("text");
    ThtmlForm::Create(Root, nullptr);
    Root.MapList.Add(std::make_unique<TMapItem>());
    Root.SetScrollY(30);
    Root.SelStart = 1;
    Root.SelEnd = 3;
    Root.SetBackgroundName("back.gif");
    Root.Clear();
    EXPECT_EQ(Root.Count(), 0);
    EXPECT_EQ(Root.Forms.Count(), 0);
    EXPECT_EQ(Root.MapList.Count(), 0);
    EXPECT_EQ(Root.SelStart, 0);
    EXPECT_EQ(Root.SelEnd, 0);
    EXPECT_TRUE(Root.BackgroundName.empty());
    EXPECT_EQ(Root.ScrollY, 30);
    EXPECT_EQ(Root.FontName, "Times New Roman");
}

TEST_F(Cell, LayoutAndPaintHoldTheAnimationTimer)
{
    EXPECT_EQ(Root.AnimationTimer->Interval(), 50);
    EXPECT_FALSE(Root.AnimationTimer->Enabled());
    AddText("text");
    Layout(300);
    // Layout and painting must not leave the timer running when nothing on the page needs it, so
    // it is checked after both.
    EXPECT_FALSE(Root.AnimationTimer->Enabled());   // nothing animated on the page
    Root.PaintCell(Bitmap.Canvas(), {0, 0, 300, 200}, 300, 0, 0);
    EXPECT_FALSE(Root.AnimationTimer->Enabled());
}

TEST_F(Cell, PaintingGoesDownTheSectionsFromTheLayoutBands)
{
    auto& a = Add(Root.Make<TFixedSection>(10));
    auto& b = Add(Root.Make<TFixedSection>(25));
    Layout(300);
    // Painting starts at y = 4 and returns the bottom of the flow, 4 + 10 + 25 = 39. The tops are
    // moved along with it: 4 for the first section, 4 + 10 = 14 for the second.
    EXPECT_EQ(Root.PaintCell(Bitmap.Canvas(), {0, 0, 300, 200}, 280, 8, 4), 4 + 35);
    EXPECT_EQ(a.TopY, 4);
    EXPECT_EQ(b.TopY, 14);
    EXPECT_EQ(Root.IndentManager.LeftBase, 8);
    // The right edge is the left edge 8 plus 300, not plus the 280 given to PaintCell, which is
    // kept apart as the clip width.
    EXPECT_EQ(Root.IndentManager.RightBase, 308);
    EXPECT_EQ(Root.IndentManager.PaintClipWidth, 280);
}

}   // namespace
