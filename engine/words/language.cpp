// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/language.h"

#include "words/wordfrequencies.h"
#include "words/wordlist.h"

#include <system_error>

std::string_view LanguageCode(TLanguage ALanguage)
{
    return ALanguage == TLanguage::lgEnglish ? "en" : "it";
}

std::optional<TLanguage> LanguageOfCode(std::string_view ACode)
{
    for (const TLanguage Language : {TLanguage::lgItalian, TLanguage::lgEnglish})
        if (ACode == LanguageCode(Language))
            return Language;
    return std::nullopt;
}

std::string SystemWordListFor(TLanguage ALanguage, const std::filesystem::path& AFolder)
{
    if (ALanguage == TLanguage::lgItalian)
        return (AFolder / "italian").string();
    const std::filesystem::path American = AFolder / "american-english";
    const std::filesystem::path British = AFolder / "british-english";
    std::error_code Error;
    if (!std::filesystem::exists(American, Error) && std::filesystem::exists(British, Error))
        return British.string();
    return American.string();
}

std::string FrequencyFilePath(TLanguage ALanguage, const std::filesystem::path& AProgramFolder,
                              const std::filesystem::path& ASourceFolder)
{
    const std::string Name = std::string(LanguageCode(ALanguage)) + ".txt";
    std::error_code Error;
    if (!AProgramFolder.empty()) {
        const std::filesystem::path Installed =
            AProgramFolder.parent_path() / "share/verbanto/frequencies" / Name;
        if (std::filesystem::is_regular_file(Installed, Error))
            return Installed.string();
    }
    const std::filesystem::path Source = ASourceFolder / Name;
    return std::filesystem::is_regular_file(Source, Error) ? Source.string() : std::string();
}

std::string FrequencyFilePath(TLanguage ALanguage)
{
    std::error_code Error;
    const std::filesystem::path Program = std::filesystem::read_symlink("/proc/self/exe", Error);
    // The source tree is known only to a build, and only used where the
    // installed files are missing: a program run where it was built.
    return FrequencyFilePath(ALanguage, Error ? std::filesystem::path() : Program.parent_path(),
                             VERBANTO_SOURCE_FREQUENCIES);
}

void ScoreWordsIn(TLanguage ALanguage, std::vector<TWord>& AWords)
{
    const std::string Path = FrequencyFilePath(ALanguage);
    if (!Path.empty())
        ScoreWords(AWords, TWordFrequencies::FromFile(Path));
}
