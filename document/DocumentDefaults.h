// The fonts and colours a document starts with before its page sets any:
// the viewer's DefFont... properties as it is created, and what roots made
// without a viewer (tools, benchmarks, tests) are given.
#pragma once

#include "platform/Types.h"

#include <string>

struct TDocumentDefaults {
    std::string FontName = "Times New Roman";
    std::string PreFontName = "Courier New";
    TColor BackgroundColor = clBtnFace;
    TColor HotSpotColor = clBlue;
    TColor FontColor = clBtnText;
    int FontSize = 12;
};
