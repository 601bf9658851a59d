// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/fileerror.h"
#include "files/fileops.h"
#include "files/safefile.h"
#include "tempfolder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <unistd.h>

// Ends the process, as a kill would, just before its system call number
// FStopAt (of Write, Truncate and Sync, counted from 0); writes a little at
// a time, so that the end falls inside the files too. With AbKill the
// process kills itself (SIGKILL), and RunInChild reports no exit status.
// Meant for a child of RunInChild.
class TStoppingOps : public TFileOps
{
public:
    static constexpr int StoppedStatus = 9;

    explicit TStoppingOps(int AStopAt, bool AbKill = false) : FStopAt(AStopAt), FbKill(AbKill) {}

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
        if (FCalls++ != FStopAt)
            return;
        if (FbKill)
            ::kill(::getpid(), SIGKILL);
        ::_exit(StoppedStatus);
    }

    int FCalls = 0;
    int FStopAt;
    bool FbKill;
};

// Fails the write numbered FFailAt (from 0) as a failing disk does, and
// writes a little at a time, so that a save in place stops part way.
class TFailingWriteOps : public TFileOps
{
public:
    explicit TFailingWriteOps(int AFailAt) : FFailAt(AFailAt) {}

    ssize_t Write(int AFd, const char* AData, std::size_t ASize) override
    {
        if (FWrites++ == FFailAt) {
            errno = EIO;
            return -1;
        }
        return TFileOps::Write(AFd, AData, std::min<std::size_t>(ASize, 4096));
    }

private:
    int FWrites = 0;
    int FFailAt;
};

// Leaves APath, which holds AOld and has a second hard link, cut short by a
// save of ANew in place that failed part way, with the copy kept for it;
// false when no failure cut it.
inline bool CutShortInPlace(const std::string& APath, const std::string& AOld,
                            const std::string& ANew)
{
    for (int FailAt = 0; FailAt < 100; ++FailAt) {
        WriteBytes(APath, AOld);
        TFailingWriteOps Failing(FailAt);
        try {
            WriteFileAtomically(APath, ANew, Failing);
            return false;
        } catch (const EFCreateError&) {
        }
        const std::string Bytes = ReadBytes(APath);
        if (Bytes != AOld && Bytes != ANew)
            return true;
    }
    return false;
}
