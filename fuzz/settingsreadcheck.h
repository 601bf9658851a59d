// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What reading the settings file promises, checked on one file: every value
// fits the old reader's buffer, a word list setting has no blanks around it,
// and writing back what was read gives the same settings, every other key
// as it was. Shared by the fuzzer and the test that replays its corpus.

#include "files/inifile.h"
#include "files/textencoding.h"
#include "letters/blanks.h"
#include "settings/settingsfile.h"
#include "words/language.h"

#include <string>
#include <string_view>

namespace SettingsReadCheck {

inline constexpr std::u16string_view Keys[] = {
    u"COLORVOWELS", u"COLORCONSONANTS", u"COLOREXCESS", u"ALLOWEXCESS",
    u"FONTSIZE",    u"FORMWIDTH",       u"FORMHEIGHT",  u"SPLITTER",
    WordListKey,    LanguageKey,        u"WORDPANEL",   u"WORDPANELWIDTH",
};

inline std::u16string LanguageText(TLanguage ALanguage)
{
    const std::string_view Code = LanguageCode(ALanguage);
    return std::u16string(Code.begin(), Code.end());
}

// Whether ABefore and AAfter agree on every key but AKey.
inline bool OthersKept(const TIniFile& ABefore, const TIniFile& AAfter, std::u16string_view AKey)
{
    for (const std::u16string_view Key : Keys)
        if (Key != AKey && ABefore.ReadString(SettingsSection, Key, u"\1") !=
                               AAfter.ReadString(SettingsSection, Key, u"\1"))
            return false;
    return true;
}

// Empty when reading the settings file at APath, which holds ABytes, kept
// its promises, else what it broke.
inline std::string Problem(const std::string& APath, std::string_view ABytes)
{
    const TIniFile Settings = ReadSettingsFile(APath);
    for (const std::u16string_view Key : Keys)
        if (Settings.ReadString(SettingsSection, Key, u"").size() > TIniFile::MaxValueLength)
            return "a value is longer than the old reader could hold";
    const std::u16string WordList = WordListSetting(Settings);
    if (TrimBlanks(WordList) != WordList)
        return "the word list has blanks around it";
    const TLanguage Language = LanguageSetting(Settings);
    const TIniFile WordListAgain(
        DecodeLines(WriteIniString(ABytes, SettingsSection, WordListKey, WordList)));
    if (WordListSetting(WordListAgain) != WordList ||
        !OthersKept(Settings, WordListAgain, WordListKey))
        return "writing back the word list changed the settings";
    const TIniFile LanguageAgain(
        DecodeLines(WriteIniString(ABytes, SettingsSection, LanguageKey, LanguageText(Language))));
    if (LanguageSetting(LanguageAgain) != Language ||
        !OthersKept(Settings, LanguageAgain, LanguageKey))
        return "writing back the language changed the settings";
    return {};
}

} // namespace SettingsReadCheck
