/*
 * Hands the command line to RunLauncher and returns its exit status.
 */
#include "Launcher.h"

int main(int argc, char** argv) { return RunLauncher(argc, argv); }
