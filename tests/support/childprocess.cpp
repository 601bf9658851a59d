// SPDX-License-Identifier: GPL-3.0-or-later
#include "childprocess.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Standard input and output go to /dev/null, standard error to AErrorFd or
// there as well.
void RedirectOutputs(int AErrorFd)
{
    // The descriptor is opened with O_CLOEXEC, but dup2 does not copy that flag, so the three
    // standard streams survive an exec while this descriptor itself closes at one.
    const int Null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    ::dup2(Null, STDIN_FILENO);
    ::dup2(Null, STDOUT_FILENO);
    ::dup2(AErrorFd < 0 ? Null : AErrorFd, STDERR_FILENO);
}

int Exec(const std::vector<std::string>& AArgv)
{
    std::vector<char*> Argv;
    for (const std::string& Arg : AArgv)
        Argv.push_back(const_cast<char*>(Arg.c_str()));
    // execvp needs the argument array to end with a null pointer; the pointers borrow AArgv's
    // strings, which live through the call.
    Argv.push_back(nullptr);
    ::execvp(Argv[0], Argv.data());
    // Reached only when execvp fails, since on success it never returns.
    return 127;
}

} // namespace

TProgramResult RunInChild(const std::function<int()>& ABody)
{
    int Pipe[2];
    // O_CLOEXEC keeps a program the child execs from holding an extra copy of either end.
    if (::pipe2(Pipe, O_CLOEXEC) != 0)
        return {-1, "cannot create a pipe"};
    // When fork fails, Pid is -1 and the child branch is skipped; the read below then sees end of
    // file at once and waitpid is not called, so ExitStatus stays -1.
    const pid_t Pid = ::fork();
    if (Pid == 0) {
        RedirectOutputs(Pipe[1]);
        ::_exit(ABody());
    }
    ::close(Pipe[1]);
    TProgramResult Result{-1, {}};
    char Buffer[4096];
    ssize_t Read;
    // End of file comes only once every copy of the write end is closed, which is why the parent
    // closes its own first; reading before waitpid keeps a child with much error output from
    // blocking on a full pipe.
    while ((Read = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0)
        Result.Errors.append(Buffer, static_cast<std::size_t>(Read));
    ::close(Pipe[0]);
    int Status = 0;
    // A child ended by a signal leaves ExitStatus at -1.
    if (Pid > 0 && ::waitpid(Pid, &Status, 0) == Pid && WIFEXITED(Status))
        Result.ExitStatus = WEXITSTATUS(Status);
    return Result;
}

bool RunAtOnce(int ACount, const std::function<int(int)>& ABody)
{
    // Each child waits until the pipe closes, so none has a head start.
    int Start[2];
    if (::pipe2(Start, O_CLOEXEC) != 0)
        return false;
    std::vector<pid_t> Children;
    for (int I = 0; I < ACount; ++I) {
        const pid_t Pid = ::fork();
        if (Pid == 0) {
            RedirectOutputs(-1);
            ::close(Start[1]);
            // Every later fork also inherits Start[1], so each child must close its own copy, or
            // read would never see end of file; nothing is ever written, and all children wake
            // when the parent closes its ends.
            char Byte;
            while (::read(Start[0], &Byte, 1) > 0) {
            }
            ::_exit(ABody(I));
        }
        // A failed fork stores -1, which the loop below counts as a failure.
        Children.push_back(Pid);
    }
    ::close(Start[0]);
    ::close(Start[1]);
    bool bAllPassed = true;
    for (const pid_t Pid : Children) {
        int Status = 0;
        // bAllPassed comes last, so every child is still waited for after one has failed.
        bAllPassed = Pid > 0 && ::waitpid(Pid, &Status, 0) == Pid && WIFEXITED(Status) &&
                     WEXITSTATUS(Status) == 0 && bAllPassed;
    }
    return bAllPassed;
}

TProgramResult RunProgram(const std::vector<std::string>& AArgv)
{
    return RunInChild([&AArgv] { return Exec(AArgv); });
}

pid_t StartProgram(const std::vector<std::string>& AArgv)
{
    const pid_t Pid = ::fork();
    if (Pid == 0) {
        // With -1, standard error goes to /dev/null as well.
        RedirectOutputs(-1);
        ::_exit(Exec(AArgv));
    }
    return Pid;
}

bool CanRunAsOrdinaryUser(const std::string& AProgram)
{
    // The build may lie in a folder the ordinary user cannot enter.
    return ::geteuid() == 0 && RunProgram(AsOrdinaryUser({AProgram, "--help"})).ExitStatus == 0;
}

std::vector<std::string> AsOrdinaryUser(const std::vector<std::string>& AArgv,
                                        const std::vector<gid_t>& AGroups)
{
    std::string Groups;
    for (const gid_t Group : AGroups)
        Groups += (Groups.empty() ? "" : ",") + std::to_string(Group);
    std::vector<std::string> Argv = {"setpriv", "--reuid=" + std::to_string(OrdinaryUid),
                                     "--regid=" + std::to_string(OrdinaryGid),
                                     Groups.empty() ? "--clear-groups" : "--groups=" + Groups};
    Argv.insert(Argv.end(), AArgv.begin(), AArgv.end());
    return Argv;
}

bool BecomeOrdinaryUser(const std::vector<gid_t>& AGroups)
{
    // setgroups and setresgid need the privilege that setresuid gives up, so they must come first;
    // the chain stops at the first failure.
    return ::setgroups(AGroups.size(), AGroups.data()) == 0 &&
           ::setresgid(OrdinaryGid, OrdinaryGid, OrdinaryGid) == 0 &&
           ::setresuid(OrdinaryUid, OrdinaryUid, OrdinaryUid) == 0;
}
