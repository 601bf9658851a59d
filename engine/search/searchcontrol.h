// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>

// Whether a search must stop: its stop token, its time budget, or its own
// reason. Checked at every step, it reads the token and the clock only every
// so many steps, so that the check costs next to nothing.
class TSearchControl
{
public:
    using TClock = std::chrono::steady_clock;

    enum class TReason
    {
        None,
        Budget,
        Cancelled,
        Limit,
        // One part of the search ran out of its time; Resume goes on.
        Paused,
    };

    // ABudget zero: no limit.
    TSearchControl(std::chrono::milliseconds ABudget, std::stop_token AStop);

    // Called with the clock's time whenever it is read.
    void OnClock(std::function<void(TClock::time_point)> AHandler)
    {
        FOnClock = std::move(AHandler);
    }

    // Whether to stop, counting one step.
    bool Step()
    {
        if (FReason != TReason::None)
            return true;
        if ((++FSteps & (StepsPerCheck - 1)) == 0)
            Check();
        return FReason != TReason::None;
    }
    bool Stopped() const { return FReason != TReason::None; }
    TReason Reason() const { return FReason; }
    void Stop(TReason AReason);
    // Stops as Paused at AWhen, or at once, until Resume.
    void PauseAt(TClock::time_point AWhen) { FPauseAt = AWhen; }
    void Pause() { Stop(TReason::Paused); }
    void Resume();

private:
    // A step filters a list of entries at most: this many take well under a
    // millisecond.
    static constexpr uint32_t StepsPerCheck = 64;

    void Check();

    TClock::time_point FDeadline;
    TClock::time_point FPauseAt = TClock::time_point::max();
    std::stop_token FStop;
    std::function<void(TClock::time_point)> FOnClock;
    uint32_t FSteps = 0;
    TReason FReason = TReason::None;
};
