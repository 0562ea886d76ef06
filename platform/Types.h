// Basic types of the window class library: the root object, colours, points,
// sizes and rectangles, exceptions with their fixed messages, and the
// arithmetic, text routines and clock the system relies on.
// This header brings in all of them; each part has a header of its own.
#pragma once

#include "Arith.h"
#include "Clock.h"
#include "Colors.h"
#include "Exceptions.h"
#include "Geometry.h"
#include "Object.h"
#include "Text.h"
