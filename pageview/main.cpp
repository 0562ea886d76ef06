/*
 * Passes the command line unchanged to RunPageView, whose result becomes the exit status.
 */
#include "Program.h"

int main(int argc, char** argv) { return RunPageView(argc, argv); }
