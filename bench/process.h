// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// How a program started by RunProgram ended.
struct TProgramRun
{
    // Its exit status; -1 when it could not start or was killed.
    int ExitStatus = -1;
    // Killed after the lines wanted, or when its time ran out.
    bool bLinesReached = false;
    bool bTimedOut = false;
    // Lines it wrote to standard output, and the last of them without its
    // line end.
    std::size_t Lines = 0;
    std::string LastLine;
    // Every line, without its line end, when they were asked to be kept.
    std::vector<std::string> Output;
    // From just before the start to its exit, or to the last line wanted.
    double Milliseconds = 0;
};

// Runs AArgs[0] (looked up on the PATH) with its standard output read line
// by line, and kills it after AMaxLines lines (0: no cap) or once ATimeout
// (zero: none) has passed, as a reader that has seen enough would; with
// bKeepLines, the lines it wrote are kept in Output.
TProgramRun RunProgram(std::vector<std::string> AArgs, std::size_t AMaxLines = 0,
                       std::chrono::milliseconds ATimeout = std::chrono::milliseconds(0),
                       bool bKeepLines = false);
