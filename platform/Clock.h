#pragma once

#include <cstdint>

// Milliseconds since some fixed moment, wrapping at 2^32 (the multimedia clock).
std::uint32_t timeGetTime();
// Tests stand the clock still at a value they move themselves; false gives
// the real clock back.
void SetSimulatedTime(bool simulated, std::uint32_t ms = 0);
