// The flow loop: the symbols of a flow up to its end or a symbol of its
// stop set, the shared tags handed to HandleCommonTag.
#include "VeskBuild.h"

// The top-level flow reads to the end of input: a stray </BODY> or </HTML>
// in the middle of a page ends nothing there. Nested flows end at </BODY>.
void THtmlBuilder::BuildFlow(int level, TSymbolSet stop, bool topLevel)
{
    while (Sym() != InputEnd && (topLevel || Sym() != EndBody)) {
        THtmlSymbol symbol = Sym();
        if (IsLoneGreaterThan()) {
            AddLoneText(level);
            continue;
        }
        switch (symbol) {
        case TagTitle: ReadTitle(); break;
        case TagBody: BuildBody(level); break;
        case TagBase: ReadBaseTag(); break;
        case TagMeta: ReadMetaTag(); break;
        case TagBgSound: ReadSoundTag(); break;
        case TagHr: BuildRule(); break;
        case TagOl:
        case TagUl:
        case TagDir:
        case TagMenu:
        case TagDl:
            // One level inside the list that holds this flow, if any.
            BuildList(level + 1, symbol, stop);
            ListEndStep();
            break;
        case TagBlockQuote:
            CloseSection();
            BuildList(level + 1, TagBlockQuote, stop);
            ListEndStep();
            break;
        case TagCenter:
        case TagDiv: BuildCenterDiv(level, stop); break;
        default:
            if (CommonTags.Contains(symbol))
                HandleCommonTag(level);
            else if (stop.Contains(symbol))
                return;
            else
                Next();
        }
    }
    Next();
}
