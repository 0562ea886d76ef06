// Animated pictures in the real viewer, step by step: the test drives the
// document's animation timer on a clock of its own and records what each
// paint of the surface repaints and shows.
#include "viewer/HTMLVesk.h"

#include "platform/Files.h"
#include "platform/Widget.h"

#include "GifWriter.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gifwriter::TGifBuilder;

constexpr TColor Red = RGB(255, 0, 0), Green = RGB(0, 255, 0), Blue = RGB(0, 0, 255);

// Three 10 x 10 frames, red, green and blue, 100 ms each (or as given), looping.
std::string Animation(int delay = 10)
{
    TGifBuilder gif;
    gif.Screen(10, 10, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}).Loop(0);
    for (std::uint8_t i = 0; i < 3; ++i)
        gif.Control(1, delay).Frame(0, 0, 10, 10, std::vector<std::uint8_t>(100, i));
    gifwriter::Bytes bytes = gif.Finish();
    return std::string(bytes.begin(), bytes.end());
}

class ViewerAnimation : public testing::Test {
protected:
    void SetUp() override
    {
        SetSimulatedTime(true, Now);
        Disc = TestFolder("disc");
        SetDiscRoot(Disc.string());
        WriteFile(Disc / "a.gif", Animation());
        std::string page = "<body bgcolor=white><p>Top<p><img src=\"a.gif\" width=20 height=20>";
        for (int i = 0; i < 200; ++i)
            page += "<p>Line " + std::to_string(i);
        WriteFile(Disc / "page.htm", page);
        Form = Application().CreateForm<TForm>();
        Form->SetClientSize(800, 600);
        View = std::make_unique<ThtmlVesk>(Form);
        View->SetBounds(0, 0, 600, 400);
        View->SetViewImages(true);
        Form->Show();
        // Every paint of the surface is recorded: the part repainted and the
        // colour the picture shows.
        Paint = View->PaintPanel.OnPanelPaint;
        View->PaintPanel.OnPanelPaint = [this](TObject* sender) {
            TCanvas& canvas = *View->PaintPanel.OffscreenCanvas;
            Paints.push_back(canvas.ClipRect());
            Paint(sender);
            Shown = canvas.Bitmap()->Pixel(Picture()->LastX + 10, Picture()->LastY + 10);
        };
        View->LoadFromFile("\\page.htm");
        Application().ProcessMessages();
        View->PaintPanel.Repaint();
        Paints.clear();
    }
    void TearDown() override
    {
        View.reset();
        Application().DestroyForms();
        ImageCache().PurgeUnused();
        SetSimulatedTime(false);
    }
    TGIFImage* Picture() const { return View->DocumentRoot->AnimatedImages.at(0); }
    // One event of the 50 ms timer, and the paints it causes.
    void Tick()
    {
        Now += 50;
        SetSimulatedTime(true, Now);
        View->DocumentRoot->AnimationTimer->OnTimer(View->DocumentRoot->AnimationTimer.get());
        View->PaintPanel.Update();
    }
    // The frames shown after each of n timer events.
    std::vector<int> Frames(int n)
    {
        std::vector<int> frames;
        for (int i = 0; i < n; ++i) {
            Tick();
            frames.push_back(Picture()->CurrentFrame());
        }
        return frames;
    }

    std::uint32_t Now = 5000;
    std::filesystem::path Disc;
    TForm* Form = nullptr;
    std::unique_ptr<ThtmlVesk> View;
    TNotifyEvent Paint;
    std::vector<TRect> Paints;
    TColor Shown = 0;
};

TEST_F(ViewerAnimation, EachStepRepaintsOnlyThePictureWithItsNextFrame)
{
    ASSERT_EQ(View->DocumentRoot->AnimatedImages.size(), 1u);
    TGIFImage& picture = *Picture();
    EXPECT_TRUE(picture.Animate());
    EXPECT_TRUE(View->DocumentRoot->AnimationTimer->Enabled());
    TRect rect = Rect(picture.LastX, picture.LastY, picture.LastX + 20, picture.LastY + 20);
    EXPECT_EQ(picture.LastWidth, 20);
    std::vector<TColor> shown;
    for (int i = 0; i < 8; ++i) {
        Tick();
        shown.push_back(Paints.empty() ? TColor(0) : Shown);
        for (const TRect& r : Paints)
            EXPECT_EQ(r, rect) << "event " << i;
        Paints.clear();
    }
    // 100 ms a frame: a step at every second event, the first due one only
    // clearing the load's skip; no paint when nothing stepped.
    const TColor none = 0;
    EXPECT_EQ(shown, (std::vector<TColor>{none, none, none, Green, none, Blue, none, Red}));
    EXPECT_TRUE(View->DocumentRoot->AnimationTimer->Enabled());
}

TEST_F(ViewerAnimation, PicturesOutOfViewAndHiddenViewersStandStillAndGoOnWhereTheyWere)
{
    std::vector<int> frames = Frames(4);
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 2}));
    // Scrolled out of view: no steps.
    View->ScrollTo(1000);
    View->PaintPanel.Update();
    EXPECT_EQ(Frames(6), (std::vector<int>(6, 2)));
    View->ScrollTo(0);
    View->PaintPanel.Update();
    EXPECT_EQ(Frames(3), (std::vector<int>{3, 3, 1}));
    // The window hidden, then minimised.
    Form->Hide();
    EXPECT_EQ(Frames(6), (std::vector<int>(6, 1)));
    Form->Show();
    Application().ProcessMessages();
    View->PaintPanel.Repaint();
    EXPECT_EQ(Frames(2), (std::vector<int>{2, 2}));
    plat::WidgetOf(*Form)->showMinimized();
    Application().ProcessMessages();
    EXPECT_EQ(Frames(6), (std::vector<int>(6, 2)));
}

// Two pictures stepping at different times: the step of one repaints only
// that one, and the other, still in view, goes on all the same.
TEST_F(ViewerAnimation, PicturesInViewStepOnTheirOwnTimes)
{
    WriteFile(Disc / "b.gif", Animation(15));
    std::string page = "<body><img src=\"a.gif\">";
    for (int i = 0; i < 10; ++i)
        page += "<p>Line " + std::to_string(i);
    WriteFile(Disc / "both.htm", page + "<p><img src=\"b.gif\">");
    View->LoadFromFile("\\both.htm");
    Application().ProcessMessages();
    View->PaintPanel.Repaint();
    auto& animated = View->DocumentRoot->AnimatedImages;
    ASSERT_EQ(animated.size(), 2u);
    std::vector<int> a, b;
    for (int i = 0; i < 12; ++i) {
        Tick();
        a.push_back(animated[0]->CurrentFrame());
        b.push_back(animated[1]->CurrentFrame());
    }
    // The first is a copy of the cached picture: it steps at its first due event.
    EXPECT_EQ(a, (std::vector<int>{1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1}));
    EXPECT_EQ(b, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 1}));
}

// A transparent animation shows what lies under it: the page's tiles,
// meeting the tiling around the picture wherever the page is scrolled, or
// the colour of the table cell it stands in.
TEST_F(ViewerAnimation, TransparentPicturesShowTheTilesOrTheCellUnderThem)
{
    TBitmap tile(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.SetPixel(x, y, RGB(20 + 25 * x, 20 + 25 * y, 128));
    tile.SaveToFile((Disc / "tile.bmp").string());
    // Two 10 x 10 frames, clear but for a red (then green) middle square.
    TGifBuilder gif;
    gif.Screen(10, 10, 2, {{255, 0, 0}, {0, 255, 0}, {9, 9, 9}}).Loop(0);
    for (std::uint8_t c = 0; c < 2; ++c) {
        std::vector<std::uint8_t> px(100, 3);
        for (int y = 4; y < 6; ++y)
            for (int x = 4; x < 6; ++x)
                px[std::size_t(y * 10 + x)] = c;
        gif.Control(1, 0, 3).Frame(0, 0, 10, 10, px);
    }
    gifwriter::Bytes bytes = gif.Finish();
    WriteFile(Disc / "clear.gif", std::string(bytes.begin(), bytes.end()));
    std::string page = "<body background=\"tile.bmp\"><p>Top<p><img src=\"clear.gif\" width=30 height=30>"
                       "<table><tr><td bgcolor=\"#00FFFF\"><img src=\"clear.gif\"></td></tr></table>";
    for (int i = 0; i < 60; ++i)
        page += "<p>Line " + std::to_string(i);
    WriteFile(Disc / "tiles.htm", page);
    View->LoadFromFile("\\tiles.htm");
    Application().ProcessMessages();
    for (int scroll : {0, 3, 13}) {
        View->ScrollTo(scroll);
        View->PaintPanel.Repaint();
        Tick();   // the first picture steps to green at its first due event (it is a copy)
        Tick();
        auto& animated = View->DocumentRoot->AnimatedImages;
        ASSERT_EQ(animated.size(), 2u);
        TBitmap shot;
        CaptureControl(View->PaintPanel, shot);
        const TGIFImage& tiled = *animated[0];
        int wrong = 0;
        for (int y = 0; y < tiled.LastHeight; ++y)
            for (int x = 0; x < tiled.LastWidth; ++x) {
                int px = tiled.LastX + x, py = tiled.LastY + y;
                bool middle = x >= 12 && x < 18 && y >= 12 && y < 18;
                // The tiling repeats every 8 pixels: 32 to the right is the page beside the picture.
                TColor want = middle ? shot.Pixel(px, py) : shot.Pixel(px + 32, py);
                if (middle && want != Red && want != Green) ++wrong;
                if (!middle && shot.Pixel(px, py) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "scrolled by " << scroll;
        const TGIFImage& celled = *animated[1];
        EXPECT_EQ(shot.Pixel(celled.LastX + 1, celled.LastY + 1), RGB(0, 255, 255)) << "scrolled by " << scroll;
        EXPECT_EQ(shot.Pixel(celled.LastX + 8, celled.LastY + 1), RGB(0, 255, 255)) << "scrolled by " << scroll;
    }
}

// A second image of a cached animation animates on its own copy; a layout
// (a new width) starts every animation again at frame 1.
TEST_F(ViewerAnimation, CopiesAnimateApartAndALayoutRestartsThem)
{
    Frames(4);
    EXPECT_EQ(Picture()->CurrentFrame(), 2);
    View->SetBounds(0, 0, 500, 400);
    Application().ProcessMessages();
    EXPECT_EQ(Picture()->CurrentFrame(), 1);
    EXPECT_TRUE(Picture()->Animate());

    WriteFile(Disc / "two.htm", "<body><img src=\"a.gif\"><img src=\"a.gif\">");
    View->LoadFromFile("\\two.htm");
    Application().ProcessMessages();
    View->PaintPanel.Repaint();
    auto& animated = View->DocumentRoot->AnimatedImages;
    ASSERT_EQ(animated.size(), 2u);
    EXPECT_NE(animated[0], animated[1]);
    EXPECT_TRUE(animated[0]->OwnedCopy && animated[1]->OwnedCopy);   // the cache held it from the first page
    Tick();
    Tick();
    EXPECT_EQ(animated[0]->CurrentFrame(), 2);
    EXPECT_EQ(animated[1]->CurrentFrame(), 2);
}

}   // namespace
