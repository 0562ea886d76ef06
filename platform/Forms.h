// Windows and controls of the class library: the application object, forms,
// picture controls and lists, custom-drawn controls, the standard window
// controls, timers, cursors and message boxes. Each control is a Qt widget
// behind the scenes; every callback into the system goes through one dispatch point that hands
// exceptions to the application's error handler, so none crosses the event loop.
// This header brings in all of them; each part has a header of its own.
#pragma once

#include "Application.h"
#include "Clipboard.h"
#include "Controls.h"
#include "Form.h"
#include "Input.h"
#include "Screen.h"
#include "StdCtrls.h"
#include "Timer.h"
