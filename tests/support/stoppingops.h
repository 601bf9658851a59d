// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/fileops.h"

#include <algorithm>
#include <unistd.h>

// Ends the process, as a kill would, just before its system call number
// FStopAt (of Write, Truncate and Sync, counted from 0); writes a little at
// a time, so that the end falls inside the files too. Meant for a child of
// RunInChild.
class TStoppingOps : public TFileOps
{
public:
    static constexpr int StoppedStatus = 9;

    explicit TStoppingOps(int AStopAt) : FStopAt(AStopAt) {}

    ssize_t Write(int AFd, const char* AData, std::size_t ASize) override
    {
        Step();
        return TFileOps::Write(AFd, AData, std::min<std::size_t>(ASize, 4096));
    }
    int Truncate(int AFd, off_t ASize) override
    {
        Step();
        return TFileOps::Truncate(AFd, ASize);
    }
    int Sync(int AFd) override
    {
        Step();
        return TFileOps::Sync(AFd);
    }

private:
    void Step()
    {
        if (FCalls++ == FStopAt)
            ::_exit(StoppedStatus);
    }

    int FCalls = 0;
    int FStopAt;
};
