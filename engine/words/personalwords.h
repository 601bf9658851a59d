// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Changes to the personal word list, made by appending a line, so that the
// user's own lines and their order stay as they were. The folder of APath
// is created when missing; the line is written in the file's encoding and
// with its line ends, after a line end when the last line lacks one.
// Throws EFOpenError or EFCreateError naming APath.

// Adds AWord: a line "word".
void AddPersonalWord(const std::string& APath, std::u16string_view AWord);
// Takes AWord out of what the lists give: a line "-word".
void ExcludePersonalWord(const std::string& APath, std::u16string_view AWord);

// What one line of the personal list does: add Word, or exclude it.
struct TPersonalLine
{
    std::u16string Word;
    bool bExcluded = false;

    bool operator==(const TPersonalLine&) const = default;
};

// What the personal list at APath adds and excludes, read as the word lists
// read it: each word once per kind, spelt and placed as its first line has
// it (words equal without regard to case are one word). Lines that name no
// word are left out. Nothing when there is no list. Throws EFOpenError
// naming APath.
std::vector<TPersonalLine> PersonalLines(const std::string& APath);
// The same for the bytes of a list.
std::vector<TPersonalLine> PersonalLinesOf(std::string_view AFile);

// Undoes ALine: every line that adds (or excludes) its word, in any case, is
// taken out, since one left behind would go on doing what the user undid.
// The other lines keep their bytes, their line ends and their order; the file
// keeps its encoding and is replaced atomically. False, and nothing written,
// when no line says it or there is no list. Throws EFOpenError or
// EFCreateError naming APath.
bool RemovePersonalLine(const std::string& APath, const TPersonalLine& ALine);
