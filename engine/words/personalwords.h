// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Changes to the personal word list, made by appending a line, so that the
// user's own lines and their order stay as they were. The folder of APath
// is created when missing; the line is written in the file's encoding and
// with its line ends, after a line end when the last line lacks one.
// Throws EFOpenError or EFCreateError naming APath.

// Adds AWord: a line "word".
void AddPersonalWord(const std::string& APath, std::u16string_view AWord);
// Takes AWord out of what the lists give: a line "-word".
void ExcludePersonalWord(const std::string& APath, std::u16string_view AWord);
