// The margins a viewer is created with: the room between its frame and the
// page at the left and right (MarginWidth) and above and below (MarginHeight);
// and the width a viewer lays its document out at.
#pragma once

constexpr int DefaultMarginWidth = 10;
constexpr int DefaultMarginHeight = 5;
// The vertical scroll bar's width unless the platform's is another.
constexpr int DefaultBarThickness = 16;

// What the frame takes from the width: 3 for a framed viewer, 1 without.
constexpr int FrameAllowance(bool framed) { return framed ? 3 : 1; }

// The layout width of a viewer controlWidth wide: less its frame, its two
// margins and its vertical scroll bar when it has one (780 gives 741).
constexpr int LayoutWidthOf(int controlWidth, bool framed = true, bool verticalBar = true,
                            int marginWidth = DefaultMarginWidth, int barThickness = DefaultBarThickness)
{
    return controlWidth - FrameAllowance(framed) - 2 * marginWidth - (verticalBar ? barThickness : 0);
}
