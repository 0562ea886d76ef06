#pragma once

#include "Input.h"
#include "Types.h"

#include <cstdint>
#include <optional>
#include <vector>

class TBitmap;

// A cursor drawn by the program: two 1-bit pictures of the same size, read
// as the system reads a cursor: where the mask is 1 the screen shows through
// (inverted where the image is 1 too); elsewhere the image's 1 is white and
// its 0 black. The hot spot is the pixel that points.
struct TCursorImage {
    int Width = 0;
    int Height = 0;
    TPoint HotSpot;
    std::vector<std::uint8_t> Image;   // one byte a pixel, 0 or 1, rows top down
    std::vector<std::uint8_t> Mask;
};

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
    // Slot n shows a cursor of the program's own (image and mask monochrome
    // bitmaps of one size); SetCursorSlot puts a built-in shape back.
    void SetCursorSlotImage(int slot, const TBitmap& image, const TBitmap& mask, TPoint hotSpot);
    // The program's own cursor a cursor value stands for, or none.
    const TCursorImage* CursorImageOf(TCursor cursor) const;
    // A cursor shown over every window while not crDefault (the hourglass).
    TCursor Cursor() const { return Override; }
    void SetCursor(TCursor cursor);

private:
    struct Slot {
        int Number = 0;
        TCursor Shape = crDefault;
        std::optional<TCursorImage> Image;
    };
    Slot& SlotOf(int slot);
    std::vector<Slot> Slots;
    TCursor Override = crDefault;
};

TScreen& Screen();
