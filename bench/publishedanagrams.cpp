// SPDX-License-Identifier: GPL-3.0-or-later
#include "publishedanagrams.h"

#include "files/utf8.h"
#include "letters/normalize.h"
#include "words/language.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

std::vector<std::string> FieldsOf(const std::string& ALine)
{
    std::vector<std::string> Fields;
    std::size_t Start = 0;
    for (;;) {
        const std::size_t Tab = ALine.find('\t', Start);
        Fields.push_back(ALine.substr(Start, Tab - Start));
        if (Tab == std::string::npos)
            return Fields;
        Start = Tab + 1;
    }
}

bool IsLetter(char16_t AChar)
{
    return !Normalize(AChar).empty();
}

bool IsSeparator(char16_t AChar)
{
    return AChar == u' ' || AChar == u'\t' || AChar == u'-' || AChar == u'\u00A0';
}

} // namespace

std::vector<TPublishedAnagram> ReadPublishedAnagrams(const std::string& APath)
{
    std::ifstream File(APath);
    if (!File)
        throw std::runtime_error(APath + ": cannot be read");
    std::vector<TPublishedAnagram> Anagrams;
    std::string Line;
    for (int Number = 1; std::getline(File, Line); ++Number) {
        if (Line.empty() || Line.starts_with('#'))
            continue;
        const std::vector<std::string> Fields = FieldsOf(Line);
        if (Fields.size() != 4 || (Fields[0] != "it" && Fields[0] != "en"))
            throw std::runtime_error(APath + ":" + std::to_string(Number) +
                                     ": not language, subject, anagram, source");
        const auto SubjectText = Utf8ToUtf16(Fields[1]);
        const auto AnagramText = Utf8ToUtf16(Fields[2]);
        if (!SubjectText || !AnagramText)
            throw std::runtime_error(APath + ":" + std::to_string(Number) + ": not UTF-8");
        Anagrams.push_back({Fields[0], *SubjectText, *AnagramText, Fields[3]});
    }
    return Anagrams;
}

std::vector<std::u16string> WordsOf(std::u16string_view AText)
{
    std::vector<std::u16string> Words;
    std::size_t Start = 0;
    while (Start < AText.size()) {
        std::size_t End = Start;
        while (End < AText.size() && !IsSeparator(AText[End]))
            ++End;
        std::u16string_view Word = AText.substr(Start, End - Start);
        while (!Word.empty() && !IsLetter(Word.front()))
            Word.remove_prefix(1);
        while (!Word.empty() && !IsLetter(Word.back()))
            Word.remove_suffix(1);
        if (!Word.empty())
            Words.emplace_back(Word);
        Start = End + 1;
    }
    return Words;
}

std::vector<std::u16string> NormalizedWords(const std::vector<std::u16string>& AWords)
{
    std::vector<std::u16string> Normalized;
    for (const std::u16string& Word : AWords)
        Normalized.push_back(Normalize(Word));
    std::sort(Normalized.begin(), Normalized.end());
    return Normalized;
}

std::u16string LongestWord(const std::vector<std::u16string>& AWords)
{
    std::u16string Longest;
    std::size_t Letters = 0;
    for (const std::u16string& Word : AWords) {
        const std::size_t Count = Normalize(Word).size();
        if (Count > Letters) {
            Longest = Word;
            Letters = Count;
        }
    }
    return Longest;
}

TLanguage LanguageOf(const std::string& ALanguage)
{
    return LanguageOfCode(ALanguage).value_or(DefaultLanguage);
}

std::string WordListPathOf(const std::string& ALanguage)
{
    return SystemWordListFor(LanguageOf(ALanguage));
}

TWordList WordListOf(const std::string& ALanguage)
{
    return DefaultWordList(WordListPathOf(ALanguage), "", LanguageOf(ALanguage));
}
