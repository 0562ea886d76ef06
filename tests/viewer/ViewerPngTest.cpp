// PNG pictures in pages: alpha blended over what lies below them (the page
// colour, the tiled background, a cell's colour), stretched pictures keeping
// their alpha, a PNG page background, and pictures told by content whatever
// their name.
#include "viewer/HTMLVesk.h"

#include "platform/Files.h"
#include "platform/Widget.h"

#include "JpegSample.h"
#include "PngSample.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

void SavePng(const fs::path& path, int w, int h, std::uint32_t argb)
{
    std::vector<std::uint8_t> png = RgbaPng(w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h), argb));
    WriteFile(path, std::string(png.begin(), png.end()));
}

class ViewerPng : public testing::Test {
protected:
    void SetUp() override
    {
        Disc = TestFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        SavePng(Disc / "half.png", 4, 4, 0x80FF0000u);   // red, half opaque
        SavePng(Disc / "w3c_home", 4, 4, 0xFF00FF00u);   // no extension
        TBitmap tile(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile.SetPixel(x, y, clLime);
        tile.SaveToFile((Disc / "green.bmp").string());
        SetDiscRoot(Disc.string());
        Form = Application().CreateForm<TForm>();
        Form->SetClientSize(800, 600);
        View = std::make_unique<ThtmlVesk>(Form);
        View->SetBounds(0, 0, 600, 400);
        View->SetViewImages(true);
        Form->Show();
    }
    void TearDown() override
    {
        View.reset();
        Application().DestroyForms();
        ImageCache().PurgeUnused();
        TakeMessages();
    }
    // What the page shows at (x, y); (60, 60) lies inside a picture that
    // starts near the top left corner and is at least 100 pixels wide and high.
    TColor Load(const std::string& page, int x = 60, int y = 60)
    {
        WriteFile(Disc / "page.htm", page);
        View->LoadFromFile("\\page.htm");
        Application().ProcessMessages();
        View->PaintPanel.Repaint();
        TBitmap shot;
        CaptureControl(View->PaintPanel, shot);
        return shot.Pixel(x, y) & 0xFFFFFF;
    }

    fs::path Disc;
    TForm* Form = nullptr;
    std::unique_ptr<ThtmlVesk> View;
};

bool Near(TColor got, TColor want)
{
    return std::abs(GetRValue(got) - GetRValue(want)) <= 1 && std::abs(GetGValue(got) - GetGValue(want)) <= 1 &&
           std::abs(GetBValue(got) - GetBValue(want)) <= 1;
}

TEST_F(ViewerPng, AlphaIsBlendedOverWhatLiesBelow)
{
    struct Case {
        const char* Page;
        TColor Shown;
    };
    const Case cases[] = {
        {"<BODY BGCOLOR=\"#0000FF\"><IMG SRC=half.png WIDTH=200 HEIGHT=150>", RGB(128, 0, 127)},
        {"<BODY BACKGROUND=green.bmp><IMG SRC=half.png WIDTH=200 HEIGHT=150>", RGB(128, 127, 0)},
        {"<BODY BGCOLOR=\"#0000FF\"><TABLE><TR><TD BGCOLOR=\"#FFFFFF\"><IMG SRC=half.png WIDTH=200 HEIGHT=150>"
         "</TABLE>",
         RGB(255, 127, 127)},
        {"<BODY><IMG SRC=w3c_home WIDTH=200 HEIGHT=150>", RGB(0, 255, 0)},
    };
    for (const Case& c : cases) {
        TColor shown = Load(c.Page);
        EXPECT_TRUE(Near(shown, c.Shown)) << c.Page << ": " << std::hex << shown;
    }
}

// A PNG or JPEG cut short shows its first rows, and the page below them.
TEST_F(ViewerPng, ACutPictureShowsTheRowsThatDecoded)
{
    std::vector<std::uint8_t> png = PngSample{200, 150, SPNG_COLOR_TYPE_TRUECOLOR, 8, false, false}.Encode();
    png.resize(png.size() / 2);
    std::vector<std::uint8_t> jpeg = SampleJpeg(200, 150);
    jpeg.resize(jpeg.size() / 2);
    WriteFile(Disc / "cut.png", std::string(png.begin(), png.end()));
    WriteFile(Disc / "cut.jpg", std::string(jpeg.begin(), jpeg.end()));
    const TColor page = RGB(0, 255, 0);
    for (const char* name : {"cut.png", "cut.jpg"}) {
        SCOPED_TRACE(name);
        std::string html = std::string("<BODY BGCOLOR=\"#00FF00\"><IMG SRC=") + name + ">";
        EXPECT_NE(Load(html, 40, 20), page) << "a first row";
        EXPECT_EQ(Load(html, 40, 150), page) << "past the cut";
    }
}

// A link to a PNG shows it as a page of its own, alpha and all.
TEST_F(ViewerPng, ALinkToAPngShowsItAsAPage)
{
    Load("<A HREF=\"half.png\">the button</A>");
    View->LoadImageFile("\\half.png");
    EXPECT_EQ(View->FileKind, TFileKind::Picture);
    TImageObj* image = nullptr;
    for (TSectionBase& base : *View->DocumentRoot)
        if (auto* section = dynamic_cast<TSection*>(&base))
            for (TImageObj& each : section->Images)
                image = image ? image : &each;
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->Graphic.Bitmap);
    EXPECT_EQ(image->Graphic.Bitmap->Width(), 4);
    EXPECT_TRUE(image->Graphic.Bitmap->HasAlpha());
}

// A PNG page background with alpha is blended over the page colour.
TEST_F(ViewerPng, APngBackgroundLiesOverThePageColour)
{
    Load("<BODY BGCOLOR=\"#0000FF\" BACKGROUND=half.png><P>text");
    ASSERT_NE(View->DocumentRoot->BackgroundBitmap, nullptr);
    TBitmap shot;
    CaptureControl(View->PaintPanel, shot);
    EXPECT_TRUE(Near(shot.Pixel(300, 300) & 0xFFFFFF, RGB(128, 0, 127))) << std::hex << shot.Pixel(300, 300);
}

}   // namespace
