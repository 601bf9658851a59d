// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/fileerror.h"
#include "settings/settingsfile.h"
#include "words/language.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A colour as 0x00BBGGRR; a top byte of 0xFF names a system colour.
using TColor = int32_t;

// A settings key that could not be written; what() is "Unable to write to"
// and the settings file's full path, then the reason when there is one to
// tell.
class EConfigWriteError : public EFileError
{
public:
    explicit EConfigWriteError(const QString& AFileName, const char* AReason = nullptr);
};

// The attempt tabs' colours, one for each status that has its own.
struct TTabColors
{
    TColor Incomplete;
    TColor Exact;
    TColor Excess;

    bool operator==(const TTabColors&) const = default;
};
// Yellow, lime and red.
inline constexpr TTabColors DefaultTabColors{0x0000FFFF, 0x0000FF00, 0x000000FF};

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
    TLanguage Language = DefaultLanguage;
    TTabColors TabColors = DefaultTabColors;
};

// The user's preferences and the main window's last geometry, read once
// from the settings file and written one key at a time.
class TConfig : public QObject
{
    Q_OBJECT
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
    TTabColors TabColors() const;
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
    // The language of the words: it picks the system's list and ranks the
    // words of whichever list is read.
    TLanguage Language() const { return FLanguage; }
    bool WordPanel() const { return FWordPanel; }
    void SetWordPanel(bool AValue) { FWordPanel = AValue; }
    int32_t WordPanelWidth() const { return FWordPanelWidth; }
    void SetWordPanelWidth(int32_t AValue) { FWordPanelWidth = AValue; }
    // The documents last opened or saved, most recent first.
    const QStringList& RecentDocuments() const { return FRecentDocuments; }

    const QString& FileName() const { return FFileName; }
    // The settings file when reading it found its last write, made in
    // place, cut short and put it right from its copy; empty otherwise.
    const QString& RestoredFile() const { return FRestoredFile; }
    // The keys, as the file names them, whose values were read from lines
    // in another encoding than the rest of the file, so guessed; empty when
    // none was.
    const QStringList& StrayKeys() const { return FStrayKeys; }
    // What to tell the user of those.
    QString StrayKeysMessage() const;

    // Writes the window's width, height and splitter position. Each key is
    // tried; EConfigWriteError follows once if any failed.
    void SaveForm();
    // Writes whether the word panel is shown and its width, in the same way.
    void SaveWordPanel();
    // Makes the list of recent documents from the one the file holds now.
    using TRecentChange = std::function<QStringList(const QStringList& AStored)>;
    // Changes the list of recent documents as the file holds it at this
    // moment, under the file's lock, and writes it when it changed: what
    // another running copy stored since this one read the file is kept. The
    // list AChange makes becomes this one's; EConfigWriteError follows when
    // it was not written.
    void ChangeRecentDocuments(const TRecentChange& AChange);
    // Takes the values confirmed in the options dialog, writes the five
    // option keys, the word list's (unless no list was named before or now),
    // the language's (unless Italian was chosen before and now) and each tab
    // colour's (unless it kept its default before and now), raises
    // OnConfigChanged and then the signals; EConfigWriteError follows them
    // once if any key failed.
    void StoreOptions(const TConfigOptions& AOptions);
    // The text that ConvertedToUtf8 carries.
    QString ConvertedMessage() const;

signals:
    // Each confirmation of the options, changed or not, right after
    // OnConfigChanged: for everything that shows them.
    void OptionsChanged();
    // Only when the confirmation named another word list (or the system's
    // instead of one), or another language, which brings its own system list
    // and ranking: for whatever holds the words read from it.
    void WordListChanged();
    // After those, when the file had to become UTF-8 to hold a value: for
    // telling the user, with the message to show.
    void ConvertedToUtf8(const QString& AMessage);

private:
    // When a key is written: with the options, the window's geometry or
    // the word panel.
    enum class TKeyGroup
    {
        kgOptions,
        kgForm,
        kgWordPanel,
        kgRecent
    };
    // A key of section "MAIN" with the field that holds it; the field's type
    // is the key's kind. Integers and flags take the default when the file
    // has no number for them, integers are kept between Lowest and Highest,
    // a path is empty when the file names none, and a language is Italian
    // unless the file names another; a list of paths is empty when the file
    // names none.
    struct TKey
    {
        std::u16string_view Name;
        TKeyGroup Group;
        std::variant<int32_t TConfig::*, bool TConfig::*, QString TConfig::*, TLanguage TConfig::*,
                     QStringList TConfig::*>
            Field;
        int32_t Default = 0;
        int32_t Lowest = std::numeric_limits<int32_t>::min();
        int32_t Highest = std::numeric_limits<int32_t>::max();
    };
    // Every key, in the order they are read and, within a group, written.
    static std::span<const TKey> Keys();
    // Whether AKey, in any case, is one of those.
    static bool IsKnownKey(std::u16string_view AKey);
    void Read();
    // The keys of AGroup with the fields' values as the file holds them.
    std::vector<TSettingsValue> GroupValues(TKeyGroup AGroup) const;
    // Changes only the keys' lines in the file; the error to throw once the
    // caller is done, when a key was not written. ABConverted tells whether
    // the file became UTF-8.
    std::optional<EConfigWriteError> WriteKeys(const std::vector<TSettingsValue>& AKeys,
                                               bool* ABConverted = nullptr) const;

    QString FFileName;
    QString FRestoredFile;
    QStringList FStrayKeys;
    TColor FColorVowels;
    TColor FColorConsonants;
    TColor FColorExcess;
    bool FAllowExcess;
    TColor FColorTabIncomplete;
    TColor FColorTabExact;
    TColor FColorTabExcess;
    int32_t FFormWidth;
    int32_t FFormHeight;
    int32_t FSplitter;
    int32_t FFontSize;
    QString FWordList;
    TLanguage FLanguage;
    bool FWordPanel;
    int32_t FWordPanelWidth;
    QStringList FRecentDocuments;
};

// The process's one settings object; created on first use, which the
// program's entry makes happen before any window, and gone after them.
TConfig& Config();

// A signed 32-bit integer as the settings file holds it: optional sign, then
// decimal digits, or hexadecimal after "0x", "0X" or "$". Nothing otherwise.
std::optional<int32_t> ParseConfigInteger(const QString& AText);

// A list of paths as one value of the settings file: each path's bytes
// (FileNameBytes: UTF-8, or the name's very bytes where they are not)
// percent-encoded but for letters, digits, "-._~/", and the paths joined by
// '|'. The value is plain ASCII with no blanks at its ends, so any path
// (anything but NUL) reads back as it was written.
std::u16string EncodePathList(const QStringList& APaths);
// The paths of such a value; empty items are skipped.
QStringList DecodePathList(std::u16string_view AValue);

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
