#pragma once

// x * y / z with a 64-bit intermediate, rounded to nearest with halves away
// from zero; -1 when z is 0 (as the system service answers).
int MulDiv(int x, int y, int z);
