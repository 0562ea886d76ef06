// Form controls: until they have their own builder, what SELECT and
// TEXTAREA hold is read through.
#include "VeskBuild.h"

// The controls come with their own builder; until then their content is
// read through so that it does not turn up as page text. SELECT ends at
// its end tag, left current for the caller.
void THtmlBuilder::ReadSelectOptions()
{
    Next();
    while (Sym() != EndSelect && Sym() != InputEnd) Next();
}

// Inside a TEXTAREA tags are text: only «</textarea» ends it, and the rest
// of that tag is read through here.
void THtmlBuilder::ReadTextAreaContent()
{
    Scan.NextTextAreaSymbol();
    while (Sym() != EndTextArea && Sym() != InputEnd) Scan.NextTextAreaSymbol();
    while (Scan.CurChar() != '>' && Scan.CurChar() != THtmlScanner::EndMark) Scan.Advance();
    Scan.Advance();
}
