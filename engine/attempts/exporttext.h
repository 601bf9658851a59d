// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

class TAnagram;
class TAnagramEngine;

enum class TExportFormat
{
    efText,
    efMarkdown,
};

struct TExportOptions
{
    // Besides the exact attempts, the others with their state in words.
    bool bAll = false;
    TExportFormat Format = TExportFormat::efText;
};

// A finished anagram as puzzle pages print it, "<frase> = <anagramma>", in
// UTF-8 without a line end; line breaks and runs of blanks inside either
// become one space, those at the ends go.
std::string PairLine(std::u16string_view ASentence, std::u16string_view AAttempt);

// The document as text to hand on: one pair per exact attempt, in the
// document's order, each line ending in "\n"; with bAll the other attempts
// too, each followed by what it lacks or has over. Markdown puts the
// sentence as a title over a list, the typed text escaped so it reads as
// typed. Blank attempts are left out.
std::string ExportText(const TAnagramEngine& AEngine, const TExportOptions& AOptions);

// What the attempt lacks or has over, lower case as it follows a pair or a
// reason ("mancano 3 lettere"); empty for an exact or empty attempt.
std::string ShortfallWords(const TAnagram& AAttempt);
