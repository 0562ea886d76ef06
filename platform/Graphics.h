// The drawing half of the class library and the system's drawing services:
// bitmaps, canvases with pen, brush and font, text metrics, blits with raster
// operations, palettes and the simulated display depth.
// This header brings in all of them; each part has a header of its own.
#pragma once

#include "Bitmap.h"
#include "Blit.h"
#include "Canvas.h"
#include "Font.h"
#include "Palette.h"
#include "PenBrush.h"
#include "Types.h"
