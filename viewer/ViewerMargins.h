// The margins a viewer is created with: the room between its frame and the
// page at the left and right (MarginWidth) and above and below (MarginHeight).
#pragma once

constexpr int DefaultMarginWidth = 10;
constexpr int DefaultMarginHeight = 5;
