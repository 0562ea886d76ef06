// Runs a piece of code when a scope ends, whether it ends normally or by an
// exception: how the viewer puts back Processing, Busy, the cursor and the
// off-screen canvas after work that may raise.
#pragma once

#include <exception>
#include <utility>

template <class F>
class TScopeExit {
public:
    explicit TScopeExit(F restore) : Restore(std::move(restore)), ExceptionsAtStart(std::uncaught_exceptions()) {}
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

    // On a normal end an exception of the restoring code passes on; while an
    // exception already unwinds the scope, that one goes on and a second is dropped.
    ~TScopeExit() noexcept(false)
    {
        if (std::uncaught_exceptions() == ExceptionsAtStart) {
            Restore();
            return;
        }
        try {
            Restore();
        } catch (...) {
        }
    }

private:
    F Restore;
    int ExceptionsAtStart;
};
