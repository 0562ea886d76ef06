// The viewer on a screen of twice the resolution (the toolkit's scale factor
// is 2 in this program): laid out for the screen's device, painted in its
// pixels, and hit tests, selection and image maps in the page's own
// coordinates, driven by the mouse as a person would.
#include "viewer/HTMLVesk.h"

#include "platform/Files.h"
#include "platform/Widget.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string Filler()
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "<P>Filler paragraph " + std::to_string(i) + " with a <A HREF=\"x.htm\">link</A> in it.";
    return text;
}

class ViewerAtTwice : public testing::Test {
protected:
    void SetUp() override
    {
        Disc = TestFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        // A 40 x 20 picture, red on its left half and blue on its right,
        // with an image map of one area per half.
        TBitmap picture(40, 20);
        picture.Canvas().FillRectColor(Rect(0, 0, 20, 20), clRed);
        picture.Canvas().FillRectColor(Rect(20, 0, 40, 20), clBlue);
        fs::create_directories(Disc);
        picture.SaveToFile((Disc / "halves.bmp").string());
        WriteFile(Disc / "page.htm",
                  "<BODY BGCOLOR=white TEXT=black><IMG SRC=\"halves.bmp\" USEMAP=\"#m\">"
                  "<MAP NAME=\"m\"><AREA SHAPE=RECT COORDS=\"0,0,20,20\" HREF=\"left.htm\">"
                  "<AREA SHAPE=RECT COORDS=\"20,0,40,20\" HREF=\"right.htm\"></MAP>"
                  "<P>Seventeen years, five records and a great many miles of coast road later, the band said "
                  "goodbye with a farewell tour of the coast in the spring, and with one last concert on a winter "
                  "night in Aurelle. This part of the disc tells their story chapter by chapter." +
                      Filler());
        SetDiscRoot(Disc.string());
        Form = Application().CreateForm<TForm>();
        Form->SetClientSize(500, 400);
        View = std::make_unique<ThtmlVesk>(Form);
        View->SetBounds(0, 0, 400, 300);
        View->SetBorderStyle(THTMLBorderStyle::htSingle);
        View->SetViewImages(true);
        Form->Show();
        View->LoadFromFile("\\page.htm");
        Application().ProcessMessages();
        View->PaintPanel.Repaint();
    }
    void TearDown() override
    {
        View.reset();
        Application().DestroyForms();
        TakeMessages();
    }
    TPoint PointOf(const std::string& text)
    {
        int index = View->DocumentRoot->FindCellText(0, text, true);
        EXPECT_GE(index, 0) << text;
        int x = 0, y = 0;
        EXPECT_TRUE(View->DocumentRoot->CellCharIndexToPoint(View->PaintPanel.Canvas(), index + 1, x, y));
        return {x + View->MarginWidth() + 2, y - View->DocumentRoot->ScrollY + 6};
    }

    fs::path Disc;
    TForm* Form = nullptr;
    std::unique_ptr<ThtmlVesk> View;
};

}   // namespace

TEST_F(ViewerAtTwice, LaysOutForTheScreenAndPaintsItsPixels)
{
    ASSERT_EQ(View->PaintPanel.PixelRatio(), 2.0);
    EXPECT_EQ(View->DocumentRoot->MeasuringDevice().PixelsPerInch(), 192);
    // An em of 16 pixels is one of 32 here: the page measures as on an
    // ordinary screen, so its lines break where they do there.
    int height = View->DocHeight;
    int maxWidth = 0, curs = 0;
    int width = View->PaintPanel.Width() - 2 * View->MarginWidth();
    int atTwice = View->DocumentRoot->LayoutCell(View->PaintPanel.MeasuringDevice(), 0, width, maxWidth, curs);
    int atOne = View->DocumentRoot->LayoutCell(ScreenDevice(), 0, width, maxWidth, curs);
    EXPECT_EQ(atTwice, atOne);
    View->RelayoutKeepPosition();
    EXPECT_EQ(View->DocHeight, height);

    TBitmap shot;
    CaptureControl(View->PaintPanel, shot);
    EXPECT_EQ(shot.Width(), 2 * View->PaintPanel.Width());
    EXPECT_EQ(shot.Height(), 2 * View->PaintPanel.Height());
    // The picture's halves, each a solid square of device pixels.
    int left = 2 * View->MarginWidth(), top = 2 * View->MarginHeight();
    for (int y = top + 2; y < top + 38; y += 6) {
        EXPECT_EQ(shot.Pixel(left + 2, y), clRed) << y;
        EXPECT_EQ(shot.Pixel(left + 37, y), clRed) << y;
        EXPECT_EQ(shot.Pixel(left + 42, y), clBlue) << y;
        EXPECT_EQ(shot.Pixel(left + 77, y), clBlue) << y;
    }
}

TEST_F(ViewerAtTwice, TheMouseFindsWordsAndAreasInPageCoordinates)
{
    for (const char* word : {"Seventeen", "records", "farewell", "Aurelle", "chapter"}) {
        TPoint p = PointOf(word);
        MouseDoubleClickOn(View->PaintPanel, p.X, p.Y);
        EXPECT_EQ(View->SelectedText(), word);
    }
    std::string covered;
    View->OnHotSpotCovered = [&](TObject*, const std::string& src) { covered = src; };
    struct Case {
        int x;
        const char* link;
    };
    for (const Case& c : {Case{5, "left.htm"}, Case{35, "right.htm"}, Case{15, "left.htm"}, Case{25, "right.htm"}}) {
        MouseMoveTo(View->PaintPanel, View->MarginWidth() + c.x, View->MarginHeight() + 10);
        EXPECT_EQ(covered, c.link) << c.x;
    }
}

TEST_F(ViewerAtTwice, AOneLineScrollMovesTheScreensPixels)
{
    // A step moves the surface's pixels and paints only the uncovered band:
    // the surface must then hold what a whole repaint draws.
    TBitmap& surface = *View->PaintPanel.Canvas().Bitmap();
    ASSERT_EQ(surface.Width(), 2 * View->PaintPanel.Width());
    for (int step = 0; step < 3; ++step) {
        View->HandleVScroll(SB_LINEDOWN, 0);
        Application().ProcessMessages();
    }
    ASSERT_GT(View->GetScrollPos(), 0);
    TBitmap stepped, repainted;
    stepped.Assign(surface);
    View->PaintPanel.Invalidate();
    View->PaintPanel.Repaint();
    repainted.Assign(surface);
    ASSERT_EQ(stepped.Width(), repainted.Width());
    int differing = 0;
    for (int y = 0; y < stepped.Height(); ++y)
        for (int x = 0; x < stepped.Width(); ++x)
            differing += stepped.Pixel(x, y) != repainted.Pixel(x, y);
    EXPECT_EQ(differing, 0);
}
