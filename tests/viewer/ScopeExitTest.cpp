// The viewer's scope guard: what it puts back, and which exception goes on.
#include "viewer/ScopeExit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Runs a guarded scope whose body and restoring code may raise; answers the
// message of the exception that left it ("" for none) and counts the restores.
std::string RunGuarded(bool bodyRaises, bool restoreRaises, int& restored)
{
    try {
        TScopeExit guard([&] {
            ++restored;
            if (restoreRaises) throw std::runtime_error("restore");
        });
        if (bodyRaises) throw std::runtime_error("body");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}   // namespace

TEST(ScopeExit, RestoresOnEveryWayOutAndKeepsTheFirstException)
{
    struct Case {
        bool bodyRaises;
        bool restoreRaises;
        const char* leaves;
    };
    constexpr Case Cases[] = {
        {false, false, ""},
        {true, false, "body"},
        {false, true, "restore"},   // a normal end: the restore's exception goes on
        {true, true, "body"},       // already unwinding: the body's goes on, the second is dropped
    };
    for (const Case& c : Cases) {
        int restored = 0;
        EXPECT_EQ(RunGuarded(c.bodyRaises, c.restoreRaises, restored), c.leaves) << c.bodyRaises << c.restoreRaises;
        EXPECT_EQ(restored, 1) << c.bodyRaises << c.restoreRaises;
    }
}
