// Pictures in pages, through the real viewer: sizes from the attributes, the
// shared cache and its ageing over loads, the application's image requests,
// masks, placeholders, image maps under the mouse and the page background.
#include "viewer/HTMLVesk.h"

#include "document/Tables.h"

#include "platform/Files.h"
#include "platform/Widget.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Fills the whole picture with one colour and saves it. The parent folders are created first, so a
// caller may name a path in a folder that does not exist yet.
void SavePicture(const fs::path& path, int width, int height, TColor colour)
{
    TBitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, colour);
    fs::create_directories(path.parent_path());
    picture.SaveToFile(path.string());
}

// Reads the file in binary mode, so no byte is translated on the way. A file that cannot be opened
// gives an empty string, not an error.
std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs each test on a disc folder named after it, holding a blue tall.bmp of 100 by 200. A test
// hands HTML to Load, which writes, opens and paints it, and then looks at the result through
// Images (the parsed objects), Entry (the shared cache) or Shot (the painted pixels). The cache
// and the message list are global, not part of the viewer, so TearDown has to empty them between
// tests.
class ViewerImages : public testing::Test {
protected:
    void SetUp() override
    {
        Disc = TestFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        SavePicture(Disc / "tall.bmp", 100, 200, clBlue);
        SetDiscRoot(Disc.string());
        Form = Application().CreateForm<TForm>();
        Form->SetClientSize(800, 600);
        View = std::make_unique<ThtmlVesk>(Form);
        View->SetBounds(0, 0, 600, 400);
        View->SetBorderStyle(THTMLBorderStyle::htSingle);
        View->SetViewImages(true);
        Form->Show();
    }
    void TearDown() override
    {
        // The viewer goes before the form it was built on, and before the purge, which is for
        // pictures that no document uses any longer.
        View.reset();
        Application().DestroyForms();
        ImageCache().PurgeUnused();   // the next test's disc reuses these names
        // The returned messages are dropped here so that they do not turn up in a later test.
        TakeMessages();
    }
    // Shows the given HTML as the current page. Each call overwrites the same page.htm and
    // replaces the document, and it counts as one load for the ageing of the cache.
    void Load(const std::string& page)
    {
        WriteFile(Disc / "page.htm", page);
        View->LoadFromFile("\\page.htm");
        Application().ProcessMessages();
        View->PaintPanel.Repaint();   // hit tests answer for what was painted
    }
    // The images of the document in source order.
    std::vector<TImageObj*> Images()
    {
        // Only sections directly in the document are searched; a table fails the cast and is
        // skipped with its pictures. The pointers lead into the current document, so they must be
        // fetched again after another page is loaded.
        std::vector<TImageObj*> images;
        for (TSectionBase& base : *View->DocumentRoot)
            if (auto* section = dynamic_cast<TSection*>(&base))
                for (TImageObj& image : section->Images)
                    images.push_back(&image);
        return images;
    }
    // Looks a picture up by its key without loading it, and gives null when the cache does not
    // hold it. Local pictures are entered under their full disc path, such as D:\tall.bmp, not
    // under the name in the page.
    TBitmapItem* Entry(const std::string& name)
    {
        int index = 0;
        return ImageCache().Find(ImageCacheKey(name), index) ? ImageCache().Objects(index) : nullptr;
    }
    // The shot has the coordinates of PaintPanel. A document position such as DrawY needs ScrollY
    // taken off before it is used as a row here.
    std::unique_ptr<TBitmap> Shot()
    {
        auto shot = std::make_unique<TBitmap>();
        CaptureControl(View->PaintPanel, *shot);
        return shot;
    }

    // The host folder that the viewer sees as the root of drive D.
    fs::path Disc;
    // Not owned here: the application made the form and destroys it in DestroyForms.
    TForm* Form = nullptr;
    std::unique_ptr<ThtmlVesk> View;
};

}   // namespace

TEST_F(ViewerImages, PicturesAreSizedAsTheirAttributesSay)
{
    struct Case {
        const char* tag;
        int width;
        int height;
        // Expected SizeFixed. It is false only in the last case, where neither the attributes nor
        // a loaded picture settle the size.
        bool fixed;
    };
    // Worked from the natural 100 by 200: HEIGHT=50 alone gives a width of 100 * 50 / 200 = 25,
    // and WIDTH=50 alone gives a height of 200 * 50 / 100 = 100.
    const Case cases[] = {
        {"<IMG SRC=tall.bmp>", 100, 200, true},
        {"<IMG SRC=tall.bmp WIDTH=30 HEIGHT=40>", 30, 40, true},
        {"<IMG SRC=tall.bmp HEIGHT=50>", 25, 50, true},   // the aspect ratio stays
        {"<IMG SRC=tall.bmp WIDTH=50>", 50, 100, true},
        {"<IMG SRC=tall.bmp WIDTH=0%>", 100, 200, true},              // a percentage out of range is ignored
        {"<IMG SRC=missing.bmp WIDTH=10 HEIGHT=10>", 10, 10, true},   // the given size, no ALT box
        {"<IMG SRC=missing.bmp>", 24, 24, false},                     // the placeholder's least size
    };
    std::string page = "<BODY>";
    for (const Case& c : cases)
        page += std::string(c.tag) + "<BR>";
    Load(page);
    std::vector<TImageObj*> images = Images();
    // The loop below pairs images with cases by position, so the counts must agree before anything
    // is indexed.
    ASSERT_EQ(images.size(), std::size(cases));
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i]->ImageWidth, cases[i].width) << cases[i].tag;
        EXPECT_EQ(images[i]->ImageHeight, cases[i].height) << cases[i].tag;
        EXPECT_EQ(images[i]->SizeFixed, cases[i].fixed) << cases[i].tag;
    }
}

TEST_F(ViewerImages, PercentWidthsFollowTheWindowAndAltTextWidensThePlaceholder)
{
    Load("<IMG SRC=tall.bmp WIDTH=50%><BR><IMG SRC=missing.bmp ALT=\"A rather long caption for a lost photo\">");
    std::vector<TImageObj*> images = Images();
    ASSERT_EQ(images.size(), 2u);
    // Kept from before the resize, to show at the end that the flow really became wider.
    int flow = View->DocumentRoot->IndentManager.FlowWidth;
    EXPECT_EQ(images[0]->ImageWidth, MulDiv(flow, 50, 100));
    // A percentage sets the width alone. The height is not scaled with it, unlike WIDTH=50 in
    // pixels, which halves both sides.
    EXPECT_EQ(images[0]->ImageHeight, 200);   // the natural height
    // The caption must add more than 100 pixels to the bare 24 pixel box, while the height stays
    // at the least size.
    EXPECT_GT(images[1]->ImageWidth, 24 + 100);
    EXPECT_EQ(images[1]->ImageHeight, 24);

    // The same image objects are read again after the layout, so a new width has to be worked out
    // on them without parsing the page again.
    View->SetBounds(0, 0, 700, 400);
    View->DoLayout();
    EXPECT_EQ(images[0]->ImageWidth, MulDiv(View->DocumentRoot->IndentManager.FlowWidth, 50, 100));
    // Had the flow kept its width, the check above would pass without proving that the picture
    // follows it.
    EXPECT_GT(View->DocumentRoot->IndentManager.FlowWidth, flow);
}

TEST_F(ViewerImages, ALinkBorderAddsTwoPixelsUnlessBorderIsZero)
{
    // Three uses of one picture: in a link, in a link with BORDER=0, and outside a link. Only the
    // first gets a border, making 100 by 200 into 102 by 202.
    Load("<A HREF=x.htm><IMG SRC=tall.bmp><IMG SRC=tall.bmp BORDER=0></A><IMG SRC=tall.bmp>");
    std::vector<TImageObj*> images = Images();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_TRUE(images[0]->HasBorder);
    EXPECT_EQ(images[0]->ObjWidth, 102);
    EXPECT_EQ(images[0]->ObjHeight, 202);
    EXPECT_FALSE(images[1]->HasBorder);
    EXPECT_EQ(images[1]->ObjWidth, 100);
    EXPECT_FALSE(images[2]->HasBorder);
}

// One entry for every use of a picture; unused, it lives for ImageCacheCount
// more document loads and goes at the one after.
TEST_F(ViewerImages, ThePictureCacheSharesAndAgesPictures)
{
    WriteFile(Disc / "other.htm", "<P>No pictures here.");
    // Five uses in three spellings. Upper case and a leading space must lead to the same entry, so
    // Users counts five and all the images point at one bitmap.
    Load("<IMG SRC=tall.bmp><IMG SRC=tall.bmp><IMG SRC=TALL.BMP><IMG SRC=tall.bmp><IMG SRC=\" tall.bmp\">");
    TBitmapItem* entry = Entry("D:\\tall.bmp");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Users, 5);
    std::vector<TImageObj*> images = Images();
    for (TImageObj* image : images)
        EXPECT_EQ(image->Graphic.Bitmap, entry->Bitmap.get());

    // The files are loaded directly, since each load ages the cache by one step. The picture stays
    // through loads 1 to 5 with no users, and the sixth load, after the loop, removes it.
    for (int load = 1; load <= 5; ++load) {
        View->LoadFromFile("\\other.htm");
        ASSERT_NE(Entry("D:\\tall.bmp"), nullptr) << "after load " << load;
        EXPECT_EQ(Entry("D:\\tall.bmp")->Users, 0);
    }
    // From here on the pointer in entry must not be used, as the entry is gone from the cache.
    View->LoadFromFile("\\other.htm");
    EXPECT_EQ(Entry("D:\\tall.bmp"), nullptr);

    Load("<IMG SRC=tall.bmp>");
    // With a count of 0 there is no grace: the first load that leaves the picture unused also
    // removes it.
    View->SetImageCacheCount(0);
    View->LoadFromFile("\\other.htm");
    EXPECT_EQ(Entry("D:\\tall.bmp"), nullptr);
}

TEST_F(ViewerImages, ImageRequestsAnswerWithAStreamNotYetOrNothing)
{
    TMemoryStream picture;
    std::string bytes = FileBytes(Disc / "tall.bmp");
    picture.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // Ten bytes are fewer than the 14 of a BMP file header, so this stream arrives but cannot be
    // decoded.
    TMemoryStream tiny;
    tiny.Write(bytes.data(), 10);
    std::vector<std::string> asked;
    // The handler answers through the stream reference: a stream with data, the shared
    // NotReadyStream for "not yet", or nothing when it leaves the reference alone. The streams are
    // locals of this test, so the viewer must not free them, and no page may be loaded once the
    // test body has ended.
    View->SetOnImageRequest([&](TObject*, const std::string& src, TStream*& stream) {
        asked.push_back(src);
        if (src == "given.bmp")
            stream = &picture;
        else if (src == "later.bmp")
            stream = &NotReadyStream();
        else if (src == "tiny.bmp")
            stream = &tiny;
    });
    Load("<IMG SRC=given.bmp><IMG SRC=later.bmp><IMG SRC=later.bmp><IMG SRC=LATER.BMP><IMG SRC=tiny.bmp>"
         "<IMG SRC=none.bmp>");
    // Names reach the application as the page wrote them; "not yet" is asked once.
    EXPECT_EQ(asked, (std::vector<std::string>{"given.bmp", "later.bmp", "tiny.bmp", "none.bmp"}));
    std::vector<TImageObj*> images = Images();
    ASSERT_EQ(images.size(), 6u);
    ASSERT_NE(images[0]->Graphic.Bitmap, nullptr);
    EXPECT_EQ(images[0]->Graphic.Bitmap->Width(), 100);
    // LATER.BMP matches no branch of the handler. It can be pending only because it was recognised
    // as later.bmp without a request of its own.
    for (int i : {1, 2, 3})
        EXPECT_EQ(images[i]->Graphic.Bitmap, &PendingPicture()) << i;
    // Undecodable data and no answer at all end the same way, with the shared broken picture.
    EXPECT_EQ(images[4]->Graphic.Bitmap, &BrokenPicture());
    EXPECT_EQ(images[5]->Graphic.Bitmap, &BrokenPicture());
    // Counted for each image, not for each name: the one unanswered request leaves three images
    // waiting.
    EXPECT_EQ(View->DocumentRoot->PendingImages.size(), 3u);
    EXPECT_EQ(Entry("later.bmp"), nullptr);   // neither pending nor failed names are cached
    EXPECT_EQ(Entry("none.bmp"), nullptr);
}

// TRANSP: every pixel of the lower-left pixel's colour shows the page.
TEST_F(ViewerImages, ATransparentPictureShowsThePageThroughItsKeyColour)
{
    // The red square covers 5 to 14 in both directions. The white pixel at (10, 10) is cut off
    // from the white surround, so it tells masking by colour from masking of the outer area only.
    TBitmap framed(20, 20);   // white, with a red square holding one white pixel
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            framed.SetPixel(x, y, x == 10 && y == 10 ? clWhite : clRed);
    framed.SaveToFile((Disc / "framed.bmp").string());
    Load("<BODY BGCOLOR=\"#00FF00\"><IMG SRC=framed.bmp TRANSP><IMG SRC=framed.bmp>");
    std::vector<TImageObj*> images = Images();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->MaskKind, TMaskKind::Corner);
    std::unique_ptr<TBitmap> shotOwner = Shot();
    const TBitmap& shot = *shotOwner;
    // Reads the screen pixel under point (x, y) of an image. The mask drops the top byte, leaving
    // only the three colour bytes to compare.
    auto at = [&](const TImageObj& image, int x, int y) {
        return shot.Pixel(image.DrawX + x, image.DrawY - View->DocumentRoot->ScrollY + y) & 0xFFFFFF;
    };
    // Pure green reads the same in the page's red-green-blue order and in TColor's blue-green-red
    // order.
    EXPECT_EQ(at(*images[0], 1, 1), TColor(0x00FF00));     // the surround
    EXPECT_EQ(at(*images[0], 10, 10), TColor(0x00FF00));   // a key pixel inside
    EXPECT_EQ(at(*images[0], 7, 7), TColor(clRed));
    EXPECT_EQ(at(*images[1], 1, 1), TColor(clWhite));   // without TRANSP, drawn as it is
    // The cached picture itself is unchanged by drawing through the mask.
    EXPECT_EQ(images[0]->Graphic.Bitmap->Pixel(1, 1) & 0xFFFFFF, TColor(clWhite));
}

TEST_F(ViewerImages, AMissingPictureShowsAFramedPlaceholderWithItsAltText)
{
    // The page sets its own colours because the checks below count on a white ground and black
    // text.
    Load("<BODY BGCOLOR=white TEXT=black><IMG SRC=lost.jpg ALT=\"Lost in the flood\">");
    std::vector<TImageObj*> images = Images();
    ASSERT_EQ(images.size(), 1u);
    const TImageObj& image = *images[0];
    EXPECT_EQ(image.Graphic.Bitmap, &BrokenPicture());
    std::unique_ptr<TBitmap> shotOwner = Shot();
    const TBitmap& shot = *shotOwner;
    // The exclamation picture stands 4 pixels in from the frame's corner.
    int left = image.DrawX - 4;
    int top = image.DrawY - View->DocumentRoot->ScrollY - 4;
    // Compares one pixel well inside the picture, at (8, 8), with the same pixel of the shared
    // original.
    EXPECT_EQ(shot.Pixel(left + 4 + 8, top + 4 + 8) & 0xFFFFFF, BrokenPicture().Pixel(8, 8) & 0xFFFFFF);
    // Sunken frame: dark top-left edge, light bottom-right edge.
    EXPECT_EQ(shot.Pixel(left + 10, top) & 0xFFFFFF, GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF);
    EXPECT_EQ(shot.Pixel(left + 10, top + image.ImageHeight - 1) & 0xFFFFFF, TColor(0xC0C0C0));
    // The ALT text starts 24 pixels from the frame's left, in the text colour.
    int dark = 0;
    // The area starts where the text does and stops short of the right and bottom frame edges, so
    // that the frame is not counted as text.
    for (int y = top + 4; y < top + image.ImageHeight - 1; ++y)
        for (int x = left + 24; x < left + image.ImageWidth - 2; ++x)
            dark += (shot.Pixel(x, y) & 0xFF) < 0x60;   // text drawn in black, smoothed
    EXPECT_GT(dark, 20);
    // Column 22 lies between the picture and the text at 24. It must stay white over the full
    // height inside the frame.
    for (int y = top + 1; y < top + image.ImageHeight - 1; ++y)
        EXPECT_EQ(shot.Pixel(left + 22, y) & 0xFFFFFF, TColor(clWhite)) << y;
}

// A placeholder is drawn in its own font and colour, whatever text was
// painted before it: the same pixels after bold, underlined red text as alone.
TEST_F(ViewerImages, APlaceholderKeepsItsOwnFontAndColour)
{
    // Loads a page and returns the pixels of its only placeholder, row by row from the frame's
    // corner, with the width handed back by reference. Positions are taken from the image, so the
    // box may stand anywhere on the page.
    auto placeholder = [&](const std::string& page, int& width) {
        Load(page);
        std::vector<TImageObj*> images = Images();
        // An ASSERT would not compile in this lambda, since it returns without a value. The check
        // for an empty list below does that job.
        EXPECT_EQ(images.size(), 1u);
        if (images.empty()) return std::vector<TColor>();
        const TImageObj& image = *images[0];
        width = image.ImageWidth;
        std::unique_ptr<TBitmap> shot = Shot();
        int left = image.DrawX - 4;
        int top = image.DrawY - View->DocumentRoot->ScrollY - 4;
        std::vector<TColor> pixels;
        for (int y = top; y < top + image.ImageHeight; ++y)
            for (int x = left; x < left + image.ImageWidth; ++x)
                pixels.push_back(shot->Pixel(x, y) & 0xFFFFFF);
        return pixels;
    };
    int aloneWidth = 0;
    int afterWidth = 0;
    std::vector<TColor> alone = placeholder("<BODY BGCOLOR=white TEXT=black><IMG SRC=lost.jpg ALT=\"Lost at sea\">",
                                            aloneWidth);
    std::vector<TColor> after = placeholder("<BODY BGCOLOR=white TEXT=black><B><U><FONT COLOR=red SIZE=7>before</FONT>"
                                            "</U></B><BR><IMG SRC=lost.jpg ALT=\"Lost at sea\">",
                                            afterWidth);
    // The pixels are one flat list without row ends, so the widths are compared on their own.
    EXPECT_EQ(aloneWidth, afterWidth);
    // Two empty lists would be equal, and the test would pass with nothing drawn.
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(alone, after);
    int red = 0;
    // Red is the low byte and green the next one. White and grey fail the green limit and black
    // fails the red one, so only reddish pixels count.
    for (TColor pixel : after)
        red += (pixel & 0xFF) > 0x80 && ((pixel >> 8) & 0xFF) < 0x60;
    EXPECT_EQ(red, 0);
}

TEST_F(ViewerImages, MapAreasAreLinksUnderTheMouse)
{
    // BORDER=0 keeps a link border from shifting the pictures, so the hover points below are plain
    // picture coordinates.
    Load("<MAP NAME=band><AREA SHAPE=RECT COORDS=\"0,0,50,50\" HREF=\"left.htm\">"
         "<AREA SHAPE=CIRCLE COORDS=\"75,150,20\" HREF=\"round.htm\"></MAP>"
         "<IMG SRC=tall.bmp USEMAP=\"#band\" BORDER=0> <A HREF=\"go.cgi\"><IMG SRC=tall.bmp ISMAP BORDER=0></A>");
    std::vector<TImageObj*> images = Images();
    ASSERT_EQ(images.size(), 2u);
    std::vector<std::string> covered;
    View->OnHotSpotCovered = [&](TObject*, const std::string& src) { covered.push_back(src); };
    int scroll = View->DocumentRoot->ScrollY;
    auto hover = [&](const TImageObj& image, int x, int y) {
        MouseMoveTo(View->PaintPanel, image.DrawX + x, image.DrawY - scroll + y);
        return View->PaintPanel.Cursor();
    };
    // Point (10, 10) is in the rectangle and (75, 150) is the circle's centre. Point (90, 20) is
    // right of the rectangle's edge at 50 and 130 rows above the centre, far outside the radius of
    // 20.
    EXPECT_EQ(hover(*images[0], 10, 10), HandCursor);
    EXPECT_EQ(hover(*images[0], 75, 150), HandCursor);
    EXPECT_NE(hover(*images[0], 90, 20), HandCursor);   // no area there
    EXPECT_EQ(hover(*images[1], 7, 9), HandCursor);
    // Moving off a link can report an empty name as well, so the last report is read with back()
    // and not by a fixed index.
    ASSERT_GE(covered.size(), 3u);
    EXPECT_EQ(covered[0], "left.htm");
    EXPECT_EQ(covered[1], "round.htm");
    // ISMAP adds the mouse position within the picture to the link, here 7 across and 9 down.
    EXPECT_EQ(covered.back(), "go.cgi?7,9");
}

TEST_F(ViewerImages, TheBodyBackgroundPictureIsFetchedOnceAndTiled)
{
    // Only the corner pixel is red, so red shows where both document coordinates are multiples of
    // 8.
    TBitmap tile(8, 8);
    tile.SetPixel(0, 0, clRed);
    tile.SaveToFile((Disc / "tile.bmp").string());
    std::string page = "<BODY BACKGROUND=tile.bmp>";
    // Enough lines to make the page taller than the view, so that it can scroll. The lines are
    // short and leave column 400 free of text.
    for (int i = 0; i < 60; ++i)
        page += "<P>Line " + std::to_string(i);
    Load(page);
    TSectionList& root = *View->DocumentRoot;
    ASSERT_NE(root.BackgroundBitmap, nullptr);
    EXPECT_EQ(root.BackgroundBitmap->Width(), 8);
    EXPECT_EQ(Entry("D:\\tile.bmp")->Users, 1);
    // Takes a new shot on each call, so it sees the effect of a scroll in between.
    auto red = [&](int x, int y) { return (Shot()->Pixel(x, y) & 0xFFFFFF) == clRed; };
    // 400 is 50 * 8 and 392 is 49 * 8, so a tile's corner falls here.
    EXPECT_TRUE(red(400, 392));
    // The tiles move with the page: row 389 now shows document row 392, a corner, and row 392
    // shows 395, which is none.
    View->ScrollTo(3);
    EXPECT_TRUE(red(400, 389));
    EXPECT_FALSE(red(400, 392));
    View->LoadFromFile("\\page.htm");
    EXPECT_EQ(Entry("D:\\tile.bmp")->Users, 1);   // the old document let go of it
}

TEST_F(ViewerImages, SwitchingPicturesOffShowsGlobesAndOnFetches)
{
    // Switched off before the page is loaded, so the picture must not be fetched at all and the
    // cache has no entry for it.
    View->SetViewImages(false);
    Load("<IMG SRC=tall.bmp>");
    std::vector<TImageObj*> images = Images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_FALSE(images[0]->Graphic);
    EXPECT_EQ(images[0]->ImageWidth, 24);   // the globe in its placeholder box
    EXPECT_EQ(Entry("D:\\tall.bmp"), nullptr);
    // Switching on works on the open page. The images fetched before are still valid and take on
    // the natural size without a new load.
    View->SetViewImages(true);
    EXPECT_EQ(images[0]->ImageWidth, 100);
    EXPECT_EQ(images[0]->ImageHeight, 200);
    ASSERT_NE(Entry("D:\\tall.bmp"), nullptr);
}

TEST_F(ViewerImages, ALinkToAPictureShowsItAsAPage)
{
    Load("<A HREF=\"tall.bmp\">the photo</A>");
    // Called directly, without a click on the link. The picture replaces the document, so the
    // images are collected afterwards.
    View->LoadImageFile("\\tall.bmp");
    std::vector<TImageObj*> images = Images();
    ASSERT_EQ(images.size(), 1u);
    ASSERT_NE(images[0]->Graphic.Bitmap, nullptr);
    EXPECT_EQ(images[0]->Graphic.Bitmap->Height(), 200);
    EXPECT_EQ(View->FileKind, TFileKind::Picture);
}

namespace {

// Every text section of a flow, and of the caption and cells of each table
// in it, however deep.
void ForEachTextSection(TCell& flow, int& tables, const std::function<void(TSection&)>& visit)
{
    // Goes depth first and in source order within the flow, calling itself for each cell. Anything
    // that is neither a text section nor a table is passed over. The table count is added to,
    // never reset, so one counter can run over many pages.
    for (TSectionBase& base : flow) {
        if (auto* section = dynamic_cast<TSection*>(&base)) {
            visit(*section);
        } else if (auto* table = dynamic_cast<ThtmlTable*>(&base)) {
            ++tables;
            ForEachTextSection(*table->Caption->Cell, tables, visit);
            for (TCellList& row : table->Rows)
                for (TCellObj& cell : row)
                    ForEachTextSection(*cell.Cell, tables, visit);
        }
    }
}

}   // namespace

// Every page of the sample disc: its pictures load (the one lost on purpose
// shows its ALT text), and its links to pages and pictures, in the text and
// in tables, find their files and anchors.
TEST(SampleDisc, PicturesLoadAndLinksResolve)
{
    SetDiscRoot(SampleDisc().string());
    TForm* form = Application().CreateForm<TForm>();
    ThtmlVesk view(form);
    view.SetBounds(0, 0, 780, 469);
    view.SetViewImages(true);
    std::vector<std::string> pages;
    // The extension is compared in upper case, so both .htm and .HTM files are taken. Each path is
    // made relative to the disc and given a leading backslash, as the viewer expects.
    for (const auto& entry : fs::recursive_directory_iterator(SampleDisc()))
        if (UpperCase(entry.path().extension().string()) == ".HTM")
            pages.push_back("\\" + fs::relative(entry.path(), SampleDisc()).generic_string());
    // A directory is listed in no fixed order; sorting makes each run load the pages in the same
    // one.
    std::sort(pages.begin(), pages.end());
    // With a wrong or empty folder the loops below would check nothing and still pass.
    ASSERT_GT(pages.size(), 20u);
    int pictures = 0, tables = 0;
    for (std::string page : pages) {
        // The relative path came with forward slashes, while paths on the disc use backslashes.
        // The loop works on a copy, so the list stays as it was.
        std::replace(page.begin(), page.end(), '/', '\\');
        view.LoadFromFile(page);
        std::vector<std::pair<std::string, std::string>> links;   // file, anchor
        ForEachTextSection(*view.DocumentRoot, tables, [&](TSection& section) {
            for (TImageObj& image : section.Images) {
                ++pictures;
                // A broken picture is accepted only if its file is really absent and the page
                // gives ALT text for it.
                if (image.Graphic.Bitmap == &BrokenPicture())
                    EXPECT_TRUE(!FileExists(image.Source) && !image.Alt.empty()) << page << ": " << image.Source;
                else   // a bitmap, or an animated GIF image
                    EXPECT_TRUE(image.Graphic.Bitmap || image.Graphic.Gif) << page << ": " << image.Source;
            }
            // A link's target is carried by the fonts of its text, so the links are found by going
            // through the fonts. A link with several fonts is listed more than once.
            for (int i = 0; i < section.Fonts.Count(); ++i) {
                std::string url = section.Fonts[i].UrlTarget().Url;
                // "a.htm#two" splits into a.htm and two, and "#two" has an empty file, which
                // stands for the current page. An empty Url also comes out as the current page and
                // passes. The colon is looked for before the name is expanded, since a full path
                // has one after the drive letter.
                std::size_t hash = url.find('#');
                std::string file = url.substr(0, hash), anchor = hash == std::string::npos ? "" : url.substr(hash + 1);
                // The web, mail and the install table's entries are the section window's.
                if (file.find(':') != std::string::npos || file.starts_with("install")) continue;
                links.emplace_back(file.empty() ? view.CurrentFile : view.ExpandLinkName(file), anchor);
            }
        });
        // Area links of image maps are not in the fonts, so they are added separately, each taken
        // whole as a file name without an anchor.
        for (const TMapItem& map : view.DocumentRoot->MapList)
            for (int i = 0; i < map.AreaCount(); ++i)
                if (!map.AreaLinks()[i].empty()) links.emplace_back(view.ExpandLinkName(map.AreaLinks()[i]), "");
        // Only neighbouring duplicates are removed by unique, so the list has to be sorted first.
        // This saves opening the same target again for each repeat.
        std::sort(links.begin(), links.end());
        links.erase(std::unique(links.begin(), links.end()), links.end());
        for (const auto& [file, anchor] : links) {
            ASSERT_TRUE(FileExists(file)) << page << " links to " << file;
            if (anchor.empty() || UpperCase(file).ends_with(".HTM") == false) continue;
            // The target opens in a second viewer, so the page under test stays loaded in the
            // first.
            ThtmlVesk target(form);
            target.LoadFromFile(file);
            int index = 0;
            // Anchors are looked up in upper case, so the case used in the link does not matter.
            EXPECT_TRUE(target.AnchorList.Find(UpperCase(anchor), index))
                << page << " links to " << file << "#" << anchor;
        }
    }
    // Lower limits that fail if the walk stops finding pictures or tables, which would leave the
    // checks above with nothing to test.
    EXPECT_GT(pictures, 20);
    EXPECT_GT(tables, 10);   // track lists, the timeline, the keys, the contact sheet, the album boxes
    Application().DestroyForms();
    ImageCache().PurgeUnused();
}
