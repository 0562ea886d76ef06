// The disc's windows on a screen of twice the resolution: their pictures
// shown with each of their pixels as a square of four of the screen's, no
// blur between them.
#include "launcher/Unit1.h"
#include "launcher/Unit2.h"
#include "launcher/Unit3.h"

#include "platform/Files.h"
#include "platform/Graphics.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Every pixel of the picture file is a 2 x 2 block of the control's capture.
bool ShownSharpAtTwice(TImage& image, const std::string& discName)
{
    TBitmap shown, picture;
    CaptureControl(image, shown);
    picture.LoadFromFile(discName);
    if (shown.Width() != 2 * picture.Width() || shown.Height() != 2 * picture.Height()) return false;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            for (int d = 0; d < 4; ++d)
                if (shown.Pixel(2 * x + d % 2, 2 * y + d / 2) != picture.Pixel(x, y)) return false;
    return true;
}

}   // namespace

TEST(LauncherAtTwice, PicturesAndButtonsAreSharp)
{
    SetDiscRoot(SampleDisc().string());
    Application().Title = "Velmora";
    TForm1* menu = Application().CreateForm<TForm1>();
    TForm2* section = Application().CreateForm<TForm2>();
    menu->Show();
    Application().ProcessMessages();
    ASSERT_EQ(menu->PixelRatio(), 2.0);
    EXPECT_TRUE(ShownSharpAtTwice(menu->Image6, "\\Data\\title.bmp"));
    EXPECT_TRUE(ShownSharpAtTwice(menu->Image2, "\\Data\\b1n.bmp"));
    SectionNumber = 1;
    section->Show();
    Application().ProcessMessages();
    EXPECT_TRUE(ShownSharpAtTwice(section->Image2, "\\Data\\title1.bmp"));
    Application().DestroyForms();
    TakeMessages();
}
