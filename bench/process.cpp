// SPDX-License-Identifier: GPL-3.0-or-later
#include "process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

double MillisecondsSince(TClock::time_point AStart)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - AStart).count();
}

// Counts the lines of what the program wrote, keeping the last one whole,
// and all of them when asked.
class TLineReader
{
public:
    TLineReader(TProgramRun& ARun, std::size_t AMaxLines, bool bKeepLines)
        : FRun(ARun), FMaxLines(AMaxLines), FKeepLines(bKeepLines)
    {
    }

    // False once the lines wanted have come.
    bool Take(const char* AData, std::size_t ASize)
    {
        while (ASize > 0) {
            const auto* End = static_cast<const char*>(std::memchr(AData, '\n', ASize));
            if (!End) {
                FPartial.append(AData, ASize);
                return true;
            }
            FPartial.append(AData, End);
            FRun.LastLine.swap(FPartial);
            FPartial.clear();
            if (FKeepLines)
                FRun.Output.push_back(FRun.LastLine);
            ASize -= static_cast<std::size_t>(End + 1 - AData);
            AData = End + 1;
            if (++FRun.Lines == FMaxLines)
                return false;
        }
        return true;
    }

private:
    TProgramRun& FRun;
    std::size_t FMaxLines;
    bool FKeepLines;
    std::string FPartial;
};

} // namespace

TProgramRun RunProgram(std::vector<std::string> AArgs, std::size_t AMaxLines,
                       std::chrono::milliseconds ATimeout, bool bKeepLines)
{
    TProgramRun Run;
    std::vector<char*> Argv;
    for (std::string& Arg : AArgs)
        Argv.push_back(Arg.data());
    Argv.push_back(nullptr);
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0)
        return Run;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    const TClock::time_point Start = TClock::now();
    pid_t Child;
    const int Spawned = posix_spawnp(&Child, Argv[0], &Actions, nullptr, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    close(Pipe[1]);
    if (Spawned != 0) {
        close(Pipe[0]);
        return Run;
    }

    TLineReader Reader(Run, AMaxLines, bKeepLines);
    std::vector<char> Buffer(64 * 1024);
    bool bKill = false;
    for (;;) {
        int Wait = -1;
        if (ATimeout.count() > 0) {
            const double Left = static_cast<double>(ATimeout.count()) - MillisecondsSince(Start);
            if (Left <= 0) {
                Run.bTimedOut = bKill = true;
                break;
            }
            Wait = static_cast<int>(Left) + 1;
        }
        pollfd Poll{Pipe[0], POLLIN, 0};
        const int Ready = poll(&Poll, 1, Wait);
        if (Ready < 0 && errno != EINTR) {
            bKill = true;
            break;
        }
        if (Ready <= 0)
            continue; // the time left is checked above
        const ssize_t Read = read(Pipe[0], Buffer.data(), Buffer.size());
        if (Read < 0 && errno == EINTR)
            continue;
        if (Read <= 0)
            break;
        if (!Reader.Take(Buffer.data(), static_cast<std::size_t>(Read))) {
            Run.bLinesReached = bKill = true;
            break;
        }
    }
    // A program stopped early is timed to the moment it was stopped, not to
    // its end.
    if (bKill) {
        Run.Milliseconds = MillisecondsSince(Start);
        kill(Child, SIGKILL);
    }
    close(Pipe[0]);
    int Status;
    while (waitpid(Child, &Status, 0) < 0)
        if (errno != EINTR)
            return Run;
    if (!bKill)
        Run.Milliseconds = MillisecondsSince(Start);
    Run.ExitStatus = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return Run;
}
