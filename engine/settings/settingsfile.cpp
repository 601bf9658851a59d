// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsfile.h"

#include "files/fileerror.h"
#include "files/filelock.h"
#include "files/filereading.h"
#include "files/inifile.h"
#include "files/safefile.h"
#include "settings/settingsfolder.h"
#include "files/textencoding.h"
#include "files/utf8.h"
#include "letters/blanks.h"
#include "words/language.h"

std::string SettingsFilePath()
{
    const std::string Folder = SettingsFolderPath();
    return Folder.empty() ? Folder : Folder + '/' + SettingsFileName;
}

TIniFile ReadSettingsFile(const std::string& APath, const TSettingsRestoredEvent& AOnRestored,
                          const TSettingsStrayKeysEvent& AOnStrayKeys)
{
    try {
        if (RestoreInterruptedSave(APath) && AOnRestored)
            AOnRestored(APath);
        const std::string Bytes = ReadFileIfExists(APath).value_or(std::string());
        if (AOnStrayKeys)
            if (const std::vector<std::u16string> Keys = StrayKeys(Bytes, SettingsSection);
                !Keys.empty())
                AOnStrayKeys(APath, Keys);
        return TIniFile(DecodeLines(Bytes));
    } catch (const EFileError&) {
        return TIniFile(u"");
    }
}

TSettingsWrite WriteSettings(const std::string& APath, std::span<const TSettingsValue> AValues)
{
    const TFileLock Lock(APath);
    TSettingsWrite Result;
    // A key is written into the file as a save cut short meant it to be.
    try {
        RestoreInterruptedSave(APath);
    } catch (const EFileError&) {
        Result.bAllWritten = false;
        return Result;
    }
    for (const TSettingsValue& Value : AValues) {
        // Read again for every key, so a failed key leaves the file as the
        // last good one wrote it.
        try {
            const std::string Old = ReadFileIfExists(APath).value_or(std::string());
            const std::optional<std::u16string> Written =
                Value.Merge
                    ? Value.Merge(
                          TIniFile(DecodeLines(Old)).ReadString(SettingsSection, Value.Key, u""))
                    : Value.Value;
            if (!Written)
                continue;
            const std::string New = WriteIniString(Old, SettingsSection, Value.Key, *Written);
            WriteFileAtomically(APath, New);
            Result.bConvertedToUtf8 = Result.bConvertedToUtf8 ||
                                      (DetectLineEncoding(Old) == TTextEncoding::teWindows1252 &&
                                       DetectLineEncoding(New) != TTextEncoding::teWindows1252);
        } catch (const EFileError&) {
            Result.bAllWritten = false;
        }
    }
    return Result;
}

std::u16string PathSetting(const TIniFile& ASettings, std::u16string_view AKey)
{
    const std::u16string Value = ASettings.ReadString(SettingsSection, AKey, u"");
    // A quoted value keeps the blanks inside its quotes, and a file name
    // never begins or ends with a control character either.
    return std::u16string(TrimBlanks(Value));
}

std::u16string WordListSetting(const TIniFile& ASettings)
{
    return PathSetting(ASettings, WordListKey);
}

TLanguage LanguageSetting(const TIniFile& ASettings)
{
    return LanguageOfCode(Utf16ToUtf8(PathSetting(ASettings, LanguageKey)))
        .value_or(DefaultLanguage);
}

std::string WordListPath(std::u16string_view ASetting, TLanguage ALanguage)
{
    return ASetting.empty() ? SystemWordListFor(ALanguage) : Utf16ToUtf8(ASetting);
}

TLanguage ConfiguredLanguage(const TSettingsRestoredEvent& AOnRestored)
{
    const std::string Settings = SettingsFilePath();
    return Settings.empty() ? DefaultLanguage
                            : LanguageSetting(ReadSettingsFile(Settings, AOnRestored));
}

std::string ConfiguredWordListPath(TLanguage ALanguage, const TSettingsRestoredEvent& AOnRestored)
{
    const std::string Settings = SettingsFilePath();
    if (Settings.empty())
        return SystemWordListFor(ALanguage);
    return WordListPath(WordListSetting(ReadSettingsFile(Settings, AOnRestored)), ALanguage);
}
