// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

// A colour as 0x00BBGGRR; a top byte of 0xFF names a system colour.
using TColor = int32_t;

// A settings key that could not be written; what() is "Unable to write to"
// and the settings file's full path.
class EConfigWriteError : public std::runtime_error
{
public:
    explicit EConfigWriteError(const QString& AFileName);
};

// The values the options dialog edits.
struct TConfigOptions
{
    TColor ColorVowels;
    TColor ColorConsonants;
    TColor ColorExcess;
    bool AllowExcess;
    int32_t FontSize;
    // Empty for the system's list.
    QString WordList = {};
};

// The user's preferences and the main window's last geometry, read once
// from the settings file and written one key at a time.
class TConfig
{
public:
    // Reads the settings file of the settings folder.
    TConfig();
    // Reads the given settings file instead.
    explicit TConfig(const QString& AFileName);
    TConfig(const TConfig&) = delete;
    TConfig& operator=(const TConfig&) = delete;

    std::function<void(TConfig& Sender)> OnConfigChanged;

    TColor ColorVowels() const { return FColorVowels; }
    TColor ColorConsonants() const { return FColorConsonants; }
    TColor ColorExcess() const { return FColorExcess; }
    bool AllowExcess() const { return FAllowExcess; }
    TConfigOptions Options() const;

    int32_t FormWidth() const { return FFormWidth; }
    void SetFormWidth(int32_t AValue) { FFormWidth = AValue; }
    int32_t FormHeight() const { return FFormHeight; }
    void SetFormHeight(int32_t AValue) { FFormHeight = AValue; }
    int32_t Splitter() const { return FSplitter; }
    void SetSplitter(int32_t AValue) { FSplitter = AValue; }
    int32_t FontSize() const { return FFontSize; }
    void SetFontSize(int32_t AValue) { FFontSize = AValue; }

    // The word list chosen in the options; empty for the system's list.
    const QString& WordList() const { return FWordList; }
    bool WordPanel() const { return FWordPanel; }
    void SetWordPanel(bool AValue) { FWordPanel = AValue; }
    int32_t WordPanelWidth() const { return FWordPanelWidth; }
    void SetWordPanelWidth(int32_t AValue) { FWordPanelWidth = AValue; }

    const QString& FileName() const { return FFileName; }

    // Writes the window's width, height and splitter position. Each key is
    // tried; EConfigWriteError follows once if any failed.
    void SaveForm();
    // Writes whether the word panel is shown and its width, in the same way.
    void SaveWordPanel();
    // Takes the values confirmed in the options dialog, writes the five
    // option keys and the word list's (unless no list was named before or
    // now) and raises OnConfigChanged; EConfigWriteError follows the event
    // once if any key failed.
    void StoreOptions(const TConfigOptions& AOptions);
    // Shows the options dialog modally over AParent and stores its values
    // when the user confirms; any other close leaves everything as it was.
    void ShowForm(QWidget* AParent = nullptr);

private:
    struct TKeyValue
    {
        std::u16string_view Name;
        std::u16string Value;
    };

    void Read();
    // Each changes only its key's line in the file; false when not written.
    bool WriteKeys(const std::vector<TKeyValue>& AKeys) const;
    bool WriteKey(const TKeyValue& AKey) const;

    QString FFileName;
    TColor FColorVowels;
    TColor FColorConsonants;
    TColor FColorExcess;
    bool FAllowExcess;
    int32_t FFormWidth;
    int32_t FFormHeight;
    int32_t FSplitter;
    int32_t FFontSize;
    QString FWordList;
    bool FWordPanel;
    int32_t FWordPanelWidth;
};

// The process's one settings object; created on first use, which the
// program's entry makes happen before any window, and gone after them.
TConfig& Config();

// A signed 32-bit integer as the settings file holds it: optional sign, then
// decimal digits, or hexadecimal after "0x", "0X" or "$". Nothing otherwise.
std::optional<int32_t> ParseConfigInteger(const QString& AText);

// Finds the settings folder; a successful lookup is kept for the process.
class TConfigDirLookup
{
public:
    // The folder with a trailing '/', created with its missing parents; empty
    // when neither $XDG_CONFIG_HOME nor $HOME gives a place for it.
    QString Get();

private:
    QString FCached;
};

QString GetConfigDir();
