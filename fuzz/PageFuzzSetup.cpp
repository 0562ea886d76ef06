// The start of a fuzz target that lays pages out: an application on Qt's
// offscreen platform, so that fonts can be measured without a display, and
// message boxes that close themselves.
#include "platform/Forms.h"

#include <cstdlib>

// The font library keeps a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application().Initialize(*argc, *argv);
    // A page's errors (a table of too many columns) are shown in a message
    // box; nobody is there to close it, so it answers at once.
    SetMessageBoxHook([](const std::string&, const std::string&, int) { return IDOK; });
    return 0;
}
