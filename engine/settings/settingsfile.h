// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/inifile.h"

#include <string>
#include <string_view>

// The settings file in the settings folder.
inline constexpr const char* SettingsFileName = "verbanto.ini";
// Its full path; empty when there is no settings folder.
std::string SettingsFilePath();

// The settings file at APath as an INI document. Reading never fails: a file
// that is missing or cannot be read is an empty document, so every key
// takes its default.
TIniFile ReadSettingsFile(const std::string& APath);

// The section that holds every setting, and the key that names a word list
// other than the system's.
inline constexpr std::u16string_view SettingsSection = u"MAIN";
inline constexpr std::u16string_view WordListKey = u"WORDLIST";

// The path that key AKey of the settings names, without surrounding blanks;
// empty when it names none.
std::u16string PathSetting(const TIniFile& ASettings, std::u16string_view AKey);
// The word list that the settings name, in the same way.
std::u16string WordListSetting(const TIniFile& ASettings);
// The file to read for such a setting: the system's list when it is empty.
std::string WordListPath(std::u16string_view ASetting);
// The file of the word list named in the settings file, or the system's
// list: what the program reads when it is not told which list to use.
std::string ConfiguredWordListPath();
