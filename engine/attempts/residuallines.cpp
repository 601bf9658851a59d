// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/residuallines.h"

#include "attempts/anagramengine.h"

namespace {

// Example: vowel groups " AA E" give "AA E".
std::u16string Finished(const std::u16string& AGroups)
{
    // Every group starts with a blank; dropping the first trims the line.
    return AGroups.empty() ? std::u16string(u"--") : AGroups.substr(1);
}

} // namespace

TResidualLines BuildResidualLines(const TAnagramEngine& AEngine)
{
    std::u16string Vowels;
    std::u16string Consonants;
    // Positions are walked through the engine's letter order, so the groups follow the latest
    // Shuffle or Sort. Counts of zero or below are skipped, so letters in excess are not listed;
    // GetLetters throws when there is no current attempt.
    for (char16_t P = u'A'; P <= u'Z'; ++P) {
        const char16_t L = AEngine.GetLetterAtPosition(P);
        const int32_t N = AEngine.GetLetters(L);
        if (N <= 0)
            continue;
        std::u16string& Line = IsVowel(L) ? Vowels : Consonants;
        Line.push_back(u' ');
        Line.append(static_cast<std::size_t>(N), L);
    }
    return {Finished(Vowels), Finished(Consonants)};
}
