#pragma once

#include <cstdint>

// Milliseconds since some fixed moment, wrapping at 2^32 (the multimedia clock).
std::uint32_t timeGetTime();
