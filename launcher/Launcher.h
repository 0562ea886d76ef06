// The program's start-up: arguments, the application object, the two windows.
#pragma once

// Runs the launcher; returns the program's exit status.
int RunLauncher(int argc, char** argv);
