// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/inifile.h"
#include "words/language.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The settings file in the settings folder.
inline constexpr const char* SettingsFileName = "verbanto.ini";
// Its full path; empty when there is no settings folder.
std::string SettingsFilePath();

// Told of a settings file whose last write, made in place, had been cut
// short and was put right from its copy before reading.
using TSettingsRestoredEvent = std::function<void(const std::string& APath)>;

// Told of the keys whose value was read from a stray line of the settings
// file (StrayKeys): another encoding in a file that is UTF-8 elsewhere.
using TSettingsStrayKeysEvent =
    std::function<void(const std::string& APath, const std::vector<std::u16string>& AKeys)>;

// The settings file at APath as an INI document, read line by line
// (DecodeLines). Reading never fails: a file that is missing or cannot be
// read is an empty document, so every key takes its default.
TIniFile ReadSettingsFile(const std::string& APath, const TSettingsRestoredEvent& AOnRestored = {},
                          const TSettingsStrayKeysEvent& AOnStrayKeys = {});

// The value to write for a key, made from the value the file holds for it
// at the moment of writing (empty when it has none); nothing leaves the
// key as it is.
using TSettingsMerge = std::function<std::optional<std::u16string>(const std::u16string& ACurrent)>;

// One key of section "MAIN" and the value to write for it: Value, or when
// Merge is set, what Merge makes of the file's value. A key that several
// running copies change a piece at a time (the recent documents) is merged,
// so that a copy that read the file earlier does not write back its old
// pieces over the others'.
struct TSettingsValue
{
    std::u16string_view Key;
    std::u16string Value;
    TSettingsMerge Merge = {};
};

// How writing settings went.
struct TSettingsWrite
{
    bool bAllWritten = true;
    // A file in Windows-1252 that could not hold a value was converted to
    // UTF-8, which holds every value and which every reader of it reads.
    bool bConvertedToUtf8 = false;
};

// Writes each of AValues into the settings file at APath, one key at a time
// and each changing only its key's line, holding the file's lock throughout,
// so that keys another running copy writes meanwhile are kept. One key
// failing does not keep the others from the file. Throws EFileBusyError
// naming APath, with nothing written, when another copy keeps the file busy.
TSettingsWrite WriteSettings(const std::string& APath, std::span<const TSettingsValue> AValues);

// The section that holds every setting, the key that names a word list
// other than the system's, and the key of the words' language.
inline constexpr std::u16string_view SettingsSection = u"MAIN";
inline constexpr std::u16string_view WordListKey = u"WORDLIST";
inline constexpr std::u16string_view LanguageKey = u"LINGUA";

// The path that key AKey of the settings names, without surrounding blanks;
// empty when it names none.
std::u16string PathSetting(const TIniFile& ASettings, std::u16string_view AKey);
// The word list that the settings name, in the same way.
std::u16string WordListSetting(const TIniFile& ASettings);
// The language that the settings choose: the code "it" or "en", without
// surrounding blanks; Italian for anything else.
TLanguage LanguageSetting(const TIniFile& ASettings);
// The file to read for such a word list setting: the system's list of
// ALanguage when it is empty.
std::string WordListPath(std::u16string_view ASetting, TLanguage ALanguage);
// The language chosen in the settings file: what the program uses when it
// is not told which.
TLanguage ConfiguredLanguage(const TSettingsRestoredEvent& AOnRestored = {});
// The file of the word list named in the settings file, or the system's
// list of ALanguage: what the program reads when it is not told which list
// to use.
std::string ConfiguredWordListPath(TLanguage ALanguage,
                                   const TSettingsRestoredEvent& AOnRestored = {});
