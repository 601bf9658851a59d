// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TWord;

// The languages whose words the program reads and ranks. Each brings its
// system word list and its word frequencies.
enum class TLanguage
{
    lgItalian,
    lgEnglish
};

inline constexpr TLanguage DefaultLanguage = TLanguage::lgItalian;

// "it" or "en", as the settings and the command line name them.
std::string_view LanguageCode(TLanguage ALanguage);
// The language of exactly such a code; nothing for any other text.
std::optional<TLanguage> LanguageOfCode(std::string_view ACode);

// Where the system's word lists are installed.
inline constexpr const char* SystemWordListFolder = "/usr/share/dict";

// The system's word list of ALanguage in AFolder: "italian"; for English
// "american-english", else "british-english" when only that one is
// installed. When neither is, the American one, so that the error of
// reading it names what to install.
std::string SystemWordListFor(TLanguage ALanguage,
                              const std::filesystem::path& AFolder = SystemWordListFolder);

// The word frequencies of ALanguage, "it.txt" or "en.txt": installed in
// <prefix>/share/verbanto/frequencies beside the program's <prefix>/bin;
// for a program run from its build folder, the source tree's
// data/frequencies. Empty when neither holds the file: the words are then
// left unranked, and nothing else changes.
std::string FrequencyFilePath(TLanguage ALanguage);
// The same for a program in AProgramFolder, with the source tree's
// frequencies in ASourceFolder.
std::string FrequencyFilePath(TLanguage ALanguage, const std::filesystem::path& AProgramFolder,
                              const std::filesystem::path& ASourceFolder);

// Fills in the Score of each word from ALanguage's frequencies; with no
// frequency file the words stay unranked. Throws EFOpenError naming the
// file when it is there but cannot be read.
void ScoreWordsIn(TLanguage ALanguage, std::vector<TWord>& AWords);
