#pragma once

#include "Input.h"
#include "Types.h"

#include <memory>

// A timer that raises OnTimer every Interval milliseconds while enabled.
class TTimer : public TObject {
public:
    TTimer();
    ~TTimer() override;
    int Interval() const { return IntervalMs; }
    void SetInterval(int ms);
    bool Enabled() const { return IsEnabled; }
    void SetEnabled(bool enabled);
    TNotifyEvent OnTimer;

private:
    struct Impl;
    std::unique_ptr<Impl> Clock;
    int IntervalMs = 1000;
    bool IsEnabled = true;
};
