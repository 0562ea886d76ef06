/*
 * Runs a toolkit timer from construction at the default interval and passes each timeout through
 * Dispatch to OnTimer, if one is set; both setters restart or stop it.
 */
#include "Timer.h"

#include "Application.h"

#include <QTimer>

#include <algorithm>

struct TTimer::Impl {
    QTimer Timer;
};

TTimer::TTimer() : Clock(std::make_unique<Impl>())
{
    QObject::connect(&Clock->Timer, &QTimer::timeout, [this] {
        if (OnTimer) Dispatch([this] { OnTimer(this); });
    });
    Clock->Timer.start(IntervalMs);
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(int ms)
{
    // Zero or less stops the ticking, even while enabled.
    IntervalMs = std::max(0, ms);
    if (IsEnabled && IntervalMs > 0)
        Clock->Timer.start(IntervalMs);
    else
        Clock->Timer.stop();
}

void TTimer::SetEnabled(bool enabled)
{
    IsEnabled = enabled;
    if (IsEnabled && IntervalMs > 0)
        Clock->Timer.start(IntervalMs);
    else
        Clock->Timer.stop();
}
