// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sets the window's FStopEvents for as long as it lives, so that what the
// window writes into its own controls and the engine is not fed back to it.
// The flag is cleared again on every way out, errors too; it is a plain
// flag, not a count, so it is cleared, not put back.
class TStopEvents
{
public:
    explicit TStopEvents(bool& AStopEvents) : FStopEvents(AStopEvents) { FStopEvents = true; }
    ~TStopEvents() { FStopEvents = false; }
    TStopEvents(const TStopEvents&) = delete;
    TStopEvents& operator=(const TStopEvents&) = delete;

private:
    bool& FStopEvents;
};
