// What a section does when its class does not say otherwise: it takes its
// height in the flow, draws nothing and finds nothing.
#include "document/VeskSubs.h"

void TSectionBase::SetOwner(TSectionList* root)
{
    Owner = root;
    AdjustMetrics();
}

void TSectionBase::CopySelectedText() {}

void TSectionBase::TakenByFlow(TTextStore*) {}

int TSectionBase::Layout(const TMeasuringDevice&, int, IndentManager& indent, int& maxWidth, int& curs)
{
    FirstIndex = curs;
    PaintHeight = BlockHeight;
    maxWidth = indent.FlowWidth;
    return BlockHeight;
}

// The layout records no Y of its own (painting does).
void TSectionBase::MoveLayout(int, int firstIndex) { FirstIndex = firstIndex; }

int TSectionBase::Paint(TCanvas&, const TRect&, IndentManager&, int, int y)
{
    TopY = y;
    return y + BlockHeight;
}

bool TSectionBase::FindLink(TCanvas&, int, int, std::unique_ptr<TUrlTarget>&, TFormControlObj*&) { return false; }

bool TSectionBase::FindImage(int, int, TImageObj*&, int&, int&) { return false; }

int TSectionBase::FindCharIndex(TCanvas&, int, int, int&, int&, int&, TCell*&, bool&) { return -1; }

int TSectionBase::FindText(int, std::string_view, bool) { return -1; }

bool TSectionBase::CharIndexToPoint(TCanvas&, int, int&, int&) { return false; }

bool TSectionBase::CharAt(int, char&, TSectionBase*&) { return false; }

void TSectionBase::RefreshFonts() { AdjustMetrics(); }

void TSectionBase::AdjustMetrics() {}

void TSectionBase::GetWidthRange(const TMeasuringDevice&, int& minWidth, int& maxWidth)
{
    minWidth = 0;
    maxWidth = 0;
}
