// The vertical scroll bar, which keeps the 32-bit values it was given.
#include "HTMLVesk.h"

T32ScrollBar::T32ScrollBar(ThtmlVesk& viewer) : TScrollBar(&viewer, TScrollBarKind::sbVertical), Viewer(viewer) {}

void T32ScrollBar::SetParams(int position, int page, int maximum, int minimum)
{
    ScrollPos = position;
    ScrollPage = page;
    ScrollMax = maximum;
    ScrollMin = minimum;
    TScrollBar::SetPageSize(page);
    TScrollBar::SetParams(position, minimum, maximum);
}

void T32ScrollBar::Scroll(TScrollCode code, int position) { Viewer.HandleVScroll(code, position); }
