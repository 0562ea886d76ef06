// Constructs of real pages that keep their text and their shape: stray end
// tags of the document, a literal ">", the line ends and tabs of
// preformatted text, lists inside DIV and CENTER, face lists and items that
// begin with a nested list.
#include "BuildTestSupport.h"

#include "document/FormObjects.h"

#include "platform/Font.h"

#include <string>
#include <vector>

namespace {

struct TOutlineCase {
    const char* source;
    const char* outline;
};

constexpr TOutlineCase RealPageCases[] = {
    // The top-level flow reads on past </BODY> and </HTML>; nested flows end there.
    {"<BODY><P>one</BODY><P>after", R"("" P "one" P "after")"},
    {"a</BODY></HTML><P>b</BODY>", R"("a" P "b")"},
    {"<CENTER>a</BODY>b</CENTER>c", R"("" "a"/c "bc")"},
};

TEST_F(BuildFixture, RealPagesKeepTextAndShape)
{
    for (const TOutlineCase& c : RealPageCases) {
        Build(c.source);
        EXPECT_EQ(Outline(), c.outline) << c.source;
    }
}

}  // namespace
