// Fetching pictures by name through the process-wide cache: one decode for
// many uses, ageing per document load, corner masks made late on an entry,
// and the answers an application gives to a picture request.
#include "GifWriter.h"
#include "PictureFixtures.h"

#include <filesystem>
#include <map>

namespace {

using namespace pictures;

class FetchByName : public TPictureTest {};

TEST_F(FetchByName, OnePictureForFiveUses)
{
    std::string name = Put("button.bmp", Bmp24({{R, G}, {B, W}}));
    Fetched first = Fetch(name);
    ASSERT_TRUE(first.Graphic.Bitmap);
    EXPECT_FALSE(first.Outcome.FromCache);
    // Once in the cache the file is not read again: it may even go.
    std::filesystem::remove(Disc / "button.bmp");
    for (int i = 0; i < 4; ++i) {
        // Names differ in case and surrounding blanks, as pages write them.
        Fetched again = Fetch(i % 2 ? " \\BUTTON.BMP\t" : name);
        EXPECT_EQ(again.Graphic, first.Graphic);
        EXPECT_TRUE(again.Outcome.FromCache);
    }
    ASSERT_EQ(ImageCache().Count(), 1);
    EXPECT_EQ(Entry(name)->Users, 5);
    EXPECT_EQ(first.Graphic.Bitmap->Pixel(1, 1), W);
}

// An unused picture lives MaxAge document loads and goes at the next; one
// in use lives on; an entry used again is young again.
TEST_F(FetchByName, UnusedPicturesAgeOutAfterMaxAgeLoads)
{
    struct Case {
        int MaxAge;
        int LoadsSurvived;
    };
    for (Case c : {Case{5, 5}, Case{0, 0}, Case{20, 20}}) {
        SCOPED_TRACE(c.MaxAge);
        ImageCache().Clear();
        ImageCache().SetMaxAge(c.MaxAge);
        std::string unused = Put("unused.bmp", Bmp24({{R}})), used = Put("used.bmp", Bmp24({{G}}));
        Fetch(unused);
        Fetch(used);
        ImageCache().Release(unused);
        for (int load = 1; load <= c.LoadsSurvived; ++load) {
            ImageCache().AgeAll();
            ASSERT_TRUE(Entry(unused)) << "freed at load " << load;
        }
        ImageCache().AgeAll();
        EXPECT_FALSE(Entry(unused));
        ASSERT_TRUE(Entry(used));
        EXPECT_EQ(Entry(used)->Age, c.LoadsSurvived + 1);
        Fetch(used);
        EXPECT_EQ(Entry(used)->Age, 0);
        EXPECT_EQ(Entry(used)->Users, 2);
    }
}

TEST_F(FetchByName, LoweringMaxAgeAndPurgingFreeOnlyUnusedEntries)
{
    std::string a = Put("a.bmp", Bmp24({{R}})), b = Put("b.bmp", Bmp24({{G}})), c = Put("c.bmp", Bmp24({{B}}));
    Fetch(a);
    Fetch(b);
    Fetch(c);
    ImageCache().Release(a);
    ImageCache().Release(b);
    for (int i = 0; i < 3; ++i)
        ImageCache().AgeAll();   // the default MaxAge is 4
    Fetch(b);                    // young again
    ImageCache().Release(b);
    ImageCache().SetMaxAge(2);
    EXPECT_EQ(ImageCache().MaxAge, 2);
    EXPECT_FALSE(Entry(a));
    EXPECT_TRUE(Entry(b));
    EXPECT_TRUE(Entry(c));
    ImageCache().PurgeUnused();
    EXPECT_FALSE(Entry(b));
    EXPECT_TRUE(Entry(c));
    ImageCache().Release("\\nothing.bmp");   // no entry: nothing happens
    EXPECT_EQ(ImageCache().Count(), 1);
}

// With TRANSP every pixel of the lower-left pixel's colour is transparent,
// wherever it stands in the picture.
TEST_F(FetchByName, CornerMaskMarksEveryPixelOfTheCornerColour)
{
    std::vector<std::vector<TColor>> rows = {{R, W, R, W}, {W, G, W, B}, {B, W, G, R}, {W, R, W, G}};
    std::string name = Put("transp.bmp", Bmp24(rows));
    Fetched f = Fetch(name, TMaskKind::Corner);
    ASSERT_TRUE(f.Graphic.Bitmap);
    ASSERT_TRUE(f.Outcome.Mask);
    EXPECT_EQ(f.Kind, TMaskKind::Corner);
    EXPECT_TRUE(f.Outcome.Mask->Monochrome());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(f.Outcome.Mask->Pixel(x, y), rows[std::size_t(y)][std::size_t(x)] == W ? clWhite : clBlack)
                << x << "," << y;
    EXPECT_EQ(Entry(name)->MaskKind, TMaskKind::Corner);
    EXPECT_EQ(Entry(name)->MaskBitmap.get(), f.Outcome.Mask);
}

// A picture first shown without TRANSP gets its mask on the entry when a
// later image asks; images without TRANSP after that are told there is no
// mask of theirs, though the entry's mask is handed along.
TEST_F(FetchByName, LateCornerMaskIsMadeOnTheCachedEntry)
{
    std::string name = Put("late.bmp", Bmp24({{R, G}, {W, R}}));
    Fetched plain = Fetch(name);
    EXPECT_EQ(plain.Kind, TMaskKind::None);
    EXPECT_FALSE(plain.Outcome.Mask);
    EXPECT_FALSE(Entry(name)->MaskBitmap);

    Fetched masked = Fetch(name, TMaskKind::Corner);
    EXPECT_TRUE(masked.Outcome.FromCache);
    EXPECT_EQ(masked.Graphic, plain.Graphic);
    ASSERT_TRUE(masked.Outcome.Mask);
    EXPECT_EQ(masked.Kind, TMaskKind::Corner);
    EXPECT_EQ(Entry(name)->MaskKind, TMaskKind::Corner);
    EXPECT_EQ(masked.Outcome.Mask->Pixel(0, 1), clWhite);
    EXPECT_EQ(masked.Outcome.Mask->Pixel(1, 1), clBlack);

    Fetched later = Fetch(name);
    EXPECT_EQ(later.Kind, TMaskKind::None);
    EXPECT_EQ(later.Outcome.Mask, masked.Outcome.Mask);
    EXPECT_EQ(Fetch(name, TMaskKind::Corner).Outcome.Mask, masked.Outcome.Mask);   // made once
}

// The application's answers: bytes in a memory stream, the marker for not
// yet, or nothing. Only pictures are cached; the others are asked again.
TEST_F(FetchByName, RequestAnswers)
{
    TMemoryStream bmp(Bmp24({{R, G}, {B, W}}));
    TMemoryStream jpeg(Jpeg(16, 16));
    Bytes small = Bmp24({{R}});
    TMemoryStream shortBmp(Bytes(small.begin(), small.begin() + 10));
    TMemoryStream empty;
    TMemoryStream png(
        Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1});
    struct Case {
        const char* Src;
        TStream* Answer;   // NotReadyStream stands for itself
        bool Picture;
        bool Pending;
    };
    const Case cases[] = {
        {"pics/a.bmp", &bmp, true, false},
        {"pics/b.jpg", &jpeg, true, false},
        {"ten-bytes.bmp", &shortBmp, false, false},
        {"later.gif", &NotReadyStream(), false, true},
        {"none.bmp", nullptr, false, false},
        {"empty.bmp", &empty, false, false},
        {"png.png", &png, false, false},
    };
    std::map<std::string, int> asked;
    std::map<std::string, TStream*> answers;
    for (const Case& c : cases)
        answers[c.Src] = c.Answer;
    TImageRequest request = [&](const std::string& src, TStream*& stream) {
        EXPECT_EQ(stream, nullptr);
        ++asked[src];
        stream = answers.at(src);
    };
    for (int round = 1; round <= 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Src);
            Fetched f = Fetch(c.Src, TMaskKind::None, request);
            EXPECT_EQ(bool(f.Graphic.Bitmap), c.Picture);
            EXPECT_EQ(f.Outcome.Pending, c.Pending);
            EXPECT_EQ(f.Outcome.FromCache, c.Picture && round == 2);
            EXPECT_EQ(asked[c.Src], c.Picture ? 1 : round);   // the name as the page wrote it
            EXPECT_EQ(bool(Entry(c.Src)), c.Picture);
        }
    EXPECT_EQ(bmp.Data().size(), Bmp24({{R, G}, {B, W}}).size());   // the stream stays the application's
}

TEST_F(FetchByName, RequestedBmpGetsACornerMaskAndJpegNone)
{
    TMemoryStream bmp(Bmp24({{R, W}, {W, R}}));
    TMemoryStream jpeg(Jpeg(16, 16));
    TImageRequest request = [&](const std::string& src, TStream*& stream) { stream = src == "a.bmp" ? &bmp : &jpeg; };
    Fetched b = Fetch("a.bmp", TMaskKind::Corner, request);
    ASSERT_TRUE(b.Outcome.Mask);
    EXPECT_EQ(b.Kind, TMaskKind::Corner);
    EXPECT_EQ(b.Outcome.Mask->Pixel(1, 0), clWhite);
    Fetched j = Fetch("b.jpg", TMaskKind::Corner, request);
    ASSERT_TRUE(j.Graphic.Bitmap);
    EXPECT_FALSE(j.Outcome.Mask);
    EXPECT_EQ(j.Kind, TMaskKind::None);
    EXPECT_EQ(Entry("b.jpg")->MaskKind, TMaskKind::None);
}

// Files are told by content; the ".gif" extension only sends a file to the
// GIF decoder first.
TEST_F(FetchByName, FilesAreToldByContent)
{
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
    Bytes png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1};
    struct Case {
        const char* Name;
        Bytes Data;
        bool Picture;
    };
    const Case cases[] = {
        {"photo.gif", Jpeg(16, 8), true},
        {"photo.GIFX", Jpeg(16, 8), true},
        {"anim.jpg", gif, false},
        {"anim.gif", gif, false},
        {"shot.png", png, false},
        {"button.txt", Bmp24({{R, G}}), true},
        {"noise.bmp", Bytes(64, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string name = Put(c.Name, c.Data);
        Fetched f = Fetch(name);
        EXPECT_EQ(bool(f.Graphic), c.Picture);
        EXPECT_EQ(bool(Entry(name)), c.Picture);
    }
    EXPECT_FALSE(Fetch("\\missing.bmp").Graphic);
    EXPECT_FALSE(Fetch("").Graphic);
    EXPECT_EQ(Fetch("\\photo.gif").Graphic.Bitmap->Width(), 16);
}

// A file that starts with a full GIF signature is a GIF whatever its name;
// one that only starts like one is not.
TEST_F(FetchByName, GifsAreKnownByContentUnderAnyName)
{
    auto gif = [](std::string_view version) {
        return gifwriter::TGifBuilder()
            .Screen(2, 1, 1, {{255, 0, 0}, {0, 0, 255}}, version)
            .Frame(0, 0, 2, 1, {0, 1})
            .Finish();
    };
    Bytes fake = gif("89a");
    fake[5] = 'x';
    struct Case {
        const char* Name;
        Bytes Data;
        bool Picture;
    };
    const Case cases[] = {
        {"w3c_home", gif("89a"), true},   {"photo.jpg", gif("89a"), true}, {"old.bmp", gif("87a"), true},
        {"button.gif", gif("87a"), true}, {"almost", fake, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string name = Put(c.Name, c.Data);
        Fetched f = Fetch(name);
        ASSERT_EQ(bool(f.Graphic), c.Picture);
        if (c.Picture) {
            ASSERT_TRUE(f.Graphic.Bitmap);
            EXPECT_EQ(f.Graphic.Bitmap->Pixel(0, 0) & 0xFFFFFF, TColor(R));
            EXPECT_EQ(f.Graphic.Bitmap->Pixel(1, 0) & 0xFFFFFF, TColor(B));
        }
    }
}

TEST(ImageCacheKey, UpperCaseWithoutSurroundingBlanks)
{
    struct Case {
        const char* Name;
        const char* Key;
    };
    const Case cases[] = {
        {"pics\\a.gif", "PICS\\A.GIF"},
        {"  \t\r\nA.bmp \x01", "A.BMP"},
        {"", ""},
        {" \x7f ", "\x7f"},
        {"a b", "A B"},
        {"\xe9t\xe9.bmp", "\xe9T\xe9.BMP"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageCacheKey(c.Name), c.Key) << c.Name;
}

}   // namespace
