#pragma once

#include "Input.h"
#include "Types.h"

#include <utility>
#include <vector>

// The screen: its size, the cursor table and the global cursor override.
class TScreen {
public:
    int Width() const;
    int Height() const;
    // The mouse pointer in screen coordinates.
    TPoint CursorPos() const;
    // Slot n of the cursor table shows the given built-in shape (custom
    // cursors of the system are registered this way: 1 the hand, 2 the I-beam).
    void SetCursorSlot(int slot, TCursor shape);
    TCursor ShapeOf(TCursor cursor) const;
    // A cursor shown over every window while not crDefault (the hourglass).
    TCursor Cursor() const { return Override; }
    void SetCursor(TCursor cursor);

private:
    std::vector<std::pair<int, TCursor>> Slots;
    TCursor Override = crDefault;
};

TScreen& Screen();
