// Small real pages built and laid out as the viewer does it, compared with
// their reviewed `vesk dump` output (tests/fixtures/builder/*.dump). A page
// that differs writes what it got beside the test output as NAME.dump.
#include "BuildTestSupport.h"

#include "TestSupport.h"

#include "viewer/ViewerMargins.h"

#include "platform/Controls.h"
#include "platform/Files.h"

#include <fstream>
#include <sstream>

namespace {

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The dump's first line is the tool's heading; the test checks the
// document height it names and compares everything after it.
struct TExpectedDump {
    explicit TExpectedDump(const std::string& text)
    {
        std::size_t end = text.find('\n');
        Heading = text.substr(0, end);
        Body = end == std::string::npos ? "" : text.substr(end + 1);
    }
    std::string Heading;
    std::string Body;
};

// Pictures are found beside the page, and form controls are made on a
// window never shown, as `vesk dump` does it.
struct TBesideThePage : TNoViewer {
    std::string ExpandLinkName(const std::string& link) override { return ExpandFileName("\\" + TrimText(link)); }
    TWinControl* ControlParent() override { return &Host; }
    TPaintBox Host{nullptr};
};

class BuildPages : public BuildFixture {
protected:
    BuildPages() : Saved(DiscRoot())
    {
        SetDiscRoot(VELMORA_FIXTURES "/builder");
        Root.SetViewer(&Beside);
        Root.ViewImages = true;
    }
    ~BuildPages() override
    {
        Root.Clear();
        Root.SetViewer(nullptr);
        SetDiscRoot(Saved);
    }
    // As `vesk dump` does: the whole document painted once, so that its
    // objects know where they were drawn.
    void PaintAll(int width, int height)
    {
        TRect clip = Rect(DefaultMarginWidth, 0, DefaultMarginWidth + width, height + DefaultMarginHeight);
        Root.PaintCell(Bitmap.Canvas(), clip, width, DefaultMarginWidth, DefaultMarginHeight);
    }
    std::string Saved;
    TBesideThePage Beside;
};

TEST_F(BuildPages, DumpsMatchTheReviewedOnes)
{
    // As a viewer 780 wide lays out.
    constexpr int LayoutWidth = LayoutWidthOf(780);
    std::filesystem::path output = TestFolder("builder-pages");
    for (const char* name : {"chapter", "records", "help", "albums", "unicode"}) {
        Root.Clear();
        Defaults();
        Anchors.Clear();
        BuildFromFile(Root, Anchors, std::string("\\") + name + ".htm");
        Root.FetchBackground();
        int height = Layout(LayoutWidth);
        PaintAll(LayoutWidth, height);
        std::string got = DumpDocument(Root, Anchors);
        TExpectedDump expected(
            ReadText(std::filesystem::path(VELMORA_FIXTURES "/builder") / (std::string(name) + ".dump")));
        EXPECT_NE(expected.Heading.find(", document height " + std::to_string(height)), std::string::npos)
            << name << ": " << expected.Heading;
        EXPECT_EQ(got, expected.Body) << name;
        if (got != expected.Body) WriteFile(output / (std::string(name) + ".dump"), expected.Heading + "\n" + got);
        // Layout is idempotent, and a re-layout at another width comes back to the same.
        Layout(400);
        EXPECT_EQ(Layout(LayoutWidth), height) << name;
        EXPECT_EQ(DumpDocument(Root, Anchors), got) << name;
    }
}

}   // namespace
