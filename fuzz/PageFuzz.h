// What the fuzz targets over pages share: a broken expectation ends the run
// as a crash, and the targets that lay pages out have Qt's offscreen
// platform for their fonts (PageFuzzSetup.cpp).
#pragma once

inline void Require(bool condition)
{
    if (!condition) __builtin_trap();
}
