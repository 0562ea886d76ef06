// The page viewer's start-up: arguments, the application object, the window.
#pragma once

// Runs the page viewer; returns the program's exit status.
int RunPageView(int argc, char** argv);
