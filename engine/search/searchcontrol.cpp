// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/searchcontrol.h"

TSearchControl::TSearchControl(std::chrono::milliseconds ABudget, std::stop_token AStop)
    : FDeadline(ABudget.count() > 0 ? TClock::now() + ABudget : TClock::time_point::max()),
      FStop(std::move(AStop))
{
    if (FStop.stop_requested())
        FReason = TReason::Cancelled;
}

void TSearchControl::Stop(TReason AReason)
{
    if (FReason == TReason::None)
        FReason = AReason;
}

void TSearchControl::Check()
{
    if (FStop.stop_requested()) {
        Stop(TReason::Cancelled);
        return;
    }
    const TClock::time_point Now = TClock::now();
    if (Now >= FDeadline) {
        Stop(TReason::Budget);
        return;
    }
    if (Now >= FPauseAt) {
        Pause();
        return;
    }
    if (FOnClock)
        FOnClock(Now);
}

void TSearchControl::Resume()
{
    FPauseAt = TClock::time_point::max();
    if (FReason == TReason::Paused)
        FReason = TReason::None;
}
