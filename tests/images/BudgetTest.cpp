// One budget for the decoded picture memory of the process: pictures past it
// give no picture (the broken one shows), animated copies past it are not
// made, and freeing pictures gives the memory back.
#include "GifWriter.h"
#include "PictureFixtures.h"

#include "images/PictureBudget.h"

namespace {

using namespace pictures;

class Budget : public TPictureTest {
protected:
    void TearDown() override
    {
        SetPictureMemoryLimit(DefaultPictureMemoryLimit);
        TPictureTest::TearDown();
    }
};

TEST_F(Budget, TheNinthBigPictureIsRefused)
{
    ASSERT_EQ(PictureMemoryUsed(), 0);
    // Eight 512 x 512 pictures (1 MB each) fit; the ninth does not.
    SetPictureMemoryLimit(8 * 4 * 512 * 512 + 1000);
    Bytes big = Jpeg(512, 512);
    std::vector<std::string> names;
    for (int i = 0; i < 9; ++i)
        names.push_back(Put("big" + std::to_string(i) + ".jpg", big));
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Fetch(names[std::size_t(i)]).Graphic) << i;
    EXPECT_FALSE(Fetch(names[8]).Graphic);
    EXPECT_FALSE(Entry(names[8]));
    // A picture let go of and purged gives its room to the next.
    ImageCache().Release(names[0]);
    ImageCache().PurgeUnused();
    EXPECT_TRUE(Fetch(names[8]).Graphic);
    for (int i = 1; i < 9; ++i)
        ImageCache().Release(names[std::size_t(i)]);
    ImageCache().PurgeUnused();
    EXPECT_EQ(PictureMemoryUsed(), 0);
}

// An animated picture whose frames do not fit is no picture; a copy whose
// surfaces do not fit is not made.
TEST_F(Budget, AnimatedPicturesAndTheirCopies)
{
    gifwriter::TGifBuilder gif;
    gif.Screen(256, 256, 1, {{255, 0, 0}, {0, 255, 0}});
    for (int i = 0; i < 4; ++i)
        gif.Control(1, 10).Frame(0, 0, 256, 256, std::vector<std::uint8_t>(256 * 256, std::uint8_t(i % 2)));
    std::string name = Put("anim.dat", gif.Finish());
    std::int64_t frames = 4 * (256 * 256 + 1024), surface = 4 * 256 * 256;
    // Room for two frames and the surface: the picture keeps two frames.
    SetPictureMemoryLimit(frames / 2 + surface);
    TGraphic two = Fetch(name).Graphic;
    ASSERT_TRUE(two.Gif);
    EXPECT_EQ(two.Gif->FrameCount(), 2);
    ImageCache().Release(name);
    ImageCache().PurgeUnused();
    // No room for the surface and one frame: no picture.
    SetPictureMemoryLimit(surface);
    EXPECT_FALSE(Fetch(name).Graphic);
    SetPictureMemoryLimit(frames + surface + surface / 2);
    Fetched f = Fetch(name);
    ASSERT_TRUE(f.Graphic.Gif);
    EXPECT_EQ(f.Graphic.Gif->FrameCount(), 4);
    EXPECT_FALSE(f.Graphic.Gif->CreateCopy()) << "no room for a second image surface";
    SetPictureMemoryLimit(frames + 3 * surface);
    EXPECT_TRUE(f.Graphic.Gif->CreateCopy());
    ImageCache().Release(name);
    ImageCache().PurgeUnused();
    EXPECT_EQ(PictureMemoryUsed(), 0);
}

}   // namespace
