// SPDX-License-Identifier: GPL-3.0-or-later
#include "config.h"

#include "filename.h"
#include "files/fileerror.h"
#include "files/filelock.h"
#include "files/inifile.h"
#include "settings/settingsfile.h"
#include "settings/settingsfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

namespace {

// Loads and saves the program's settings keys through one table that ties each key to a TConfig
// field, a write group, a default and a range. Read fills every field once from ReadSettingsFile,
// picking the conversion by the field's type; GroupValues turns one group's fields back into text,
// and WriteKeys hands it to WriteSettings, returning any failure so callers can update fields and
// raise signals before throwing. Integers go through ParseConfigInteger, path lists through a
// percent-encoded, '|'-joined form, and tab colour keys left at their default stay out of the
// file. Config and GetConfigDir keep one object and one folder lookup per process.
int32_t ReadInteger(const TIniFile& AIni, std::u16string_view AKey, int32_t ADefault)
{
    const std::u16string Value = AIni.ReadString(SettingsSection, AKey, u"");
    return ParseConfigInteger(QString::fromStdU16String(Value)).value_or(ADefault);
}

std::u16string Ascii16(std::string_view AText)
{
    // Widens each char to one char16_t, which keeps ASCII text such as digits and language codes
    // as it is.
    return std::u16string(AText.begin(), AText.end());
}

std::u16string Number(int32_t AValue)
{
    // Always decimal, so ParseConfigInteger reads it back exactly; -5 gives "-5".
    return Ascii16(std::to_string(AValue));
}

// -1 for anything else; together with the base check in ParseDigits this makes "a" fail in decimal
// but give 10 in hexadecimal.
int DigitValue(char16_t C)
{
    if (C >= u'0' && C <= u'9')
        return C - u'0';
    if (C >= u'a' && C <= u'f')
        return C - u'a' + 10;
    if (C >= u'A' && C <= u'F')
        return C - u'A' + 10;
    return -1;
}

// Up to 32 bits of magnitude; more is out of range for every key.
std::optional<uint64_t> ParseDigits(QStringView ADigits, int ABase)
{
    // An empty digit run, as in "$", "-" or "", is not a number.
    if (ADigits.isEmpty())
        return std::nullopt;
    uint64_t Value = 0;
    for (QChar C : ADigits) {
        const int Digit = DigitValue(C.unicode());
        if (Digit < 0 || Digit >= ABase)
            return std::nullopt;
        Value = Value * static_cast<uint64_t>(ABase) + static_cast<uint64_t>(Digit);
        // Checked after every digit, so the 64-bit value never overflows: at most 0xFFFFFFFF * 16
        // + 15 before the check. Hex "100000000" reaches 0x100000000 and fails.
        if (Value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return Value;
}

constexpr std::u16string_view TabIncompleteKey = u"COLORTABINCOMPLETE";
constexpr std::u16string_view TabExactKey = u"COLORTABEXACT";
constexpr std::u16string_view TabExcessKey = u"COLORTABEXCESS";

// The tab colours' keys that stay out of the file: those whose colour kept
// its default before and now, so that a file of someone who never chose
// one holds the keys it always did.
std::vector<std::u16string_view> DefaultTabColorKeys(const TTabColors& AOld, const TTabColors& ANew)
{
    // Member pointers let one loop compare the same colour in the old, new and default sets.
    const struct
    {
        std::u16string_view Key;
        TColor TTabColors::*Field;
    } Colors[] = {{TabIncompleteKey, &TTabColors::Incomplete},
                  {TabExactKey, &TTabColors::Exact},
                  {TabExcessKey, &TTabColors::Excess}};
    std::vector<std::u16string_view> Keys;
    // A key is dropped only when both old and new are the default; a colour set back to its
    // default is still written, replacing the earlier choice in the file.
    for (const auto& Color : Colors)
        if (AOld.*Color.Field == DefaultTabColors.*Color.Field &&
            ANew.*Color.Field == DefaultTabColors.*Color.Field)
            Keys.push_back(Color.Key);
    return Keys;
}

} // namespace

std::optional<int32_t> ParseConfigInteger(const QString& AText)
{
    // The sign comes before any prefix: "-0x10" is negative hexadecimal.
    QStringView Rest(AText);
    const bool Negative = Rest.startsWith(u'-');
    if (Negative || Rest.startsWith(u'+'))
        Rest = Rest.mid(1);
    // The size test keeps a bare "0x" out of hexadecimal; it is then read as decimal and fails at
    // 'x'.
    const bool Hex = Rest.startsWith(u'$') ||
                     (Rest.size() > 2 && (Rest.startsWith(u"0x") || Rest.startsWith(u"0X")));
    const std::optional<uint64_t> Magnitude =
        Hex ? ParseDigits(Rest.mid(Rest.startsWith(u'$') ? 1 : 2), 16) : ParseDigits(Rest, 10);
    if (!Magnitude)
        return std::nullopt;
    // Hexadecimal gives the 32 bits as they stand, so colours with the top
    // byte set read back; decimal must fit the signed range.
    int64_t Value =
        Hex ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(*Magnitude)))
            : static_cast<int64_t>(*Magnitude);
    // Negation happens after the hexadecimal reinterpretation: "-$FFFFFFFF" reads -1 and becomes
    // 1.
    if (Negative)
        Value = -Value;
    // Hexadecimal lands here already in range except when negated: "-$80000000" gives -2147483648,
    // negated 2147483648, which is rejected. Decimal "4278190080" is rejected too, while
    // "-2147483648" fits.
    if (Value < std::numeric_limits<int32_t>::min() || Value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(Value);
}

namespace {

// toPercentEncoding escapes '|' inside a path, so only separators remain as bare '|'.
constexpr char16_t PathSeparator = u'|';

} // namespace

std::u16string EncodePathList(const QStringList& APaths)
{
    QStringList Encoded;
    for (const QString& Path : APaths) {
        const std::string Bytes = FileNameBytes(Path);
        // The percent-encoded bytes are all ASCII, so reading them as Latin-1 changes nothing.
        Encoded.append(QString::fromLatin1(
            QByteArray(Bytes.data(), static_cast<qsizetype>(Bytes.size())).toPercentEncoding("/")));
    }
    return Encoded.join(QChar(PathSeparator)).toStdU16String();
}

// An item that an older release or a hand edit left with a bare '%' is
// taken as written when that names an existing file and its decoding does
// not; otherwise the decoding, which is what this program writes.
QStringList DecodePathList(std::u16string_view AValue)
{
    QStringList Paths;
    const QString Value = QString::fromRawData(reinterpret_cast<const QChar*>(AValue.data()),
                                               static_cast<qsizetype>(AValue.size()));
    // "a||b" gives two paths; an empty value gives an empty list.
    for (const QString& Item : Value.split(QChar(PathSeparator), Qt::SkipEmptyParts)) {
        const QByteArray Decoded = QByteArray::fromPercentEncoding(Item.toUtf8());
        const QString Path = FileNameText(Decoded.toStdString());
        // For example, an item "50%25.txt" decodes to "50%.txt"; if only "50%25.txt" exists on
        // disk, the item is kept as written.
        const bool bRaw = Path != Item && !FileNameExists(Path) && FileNameExists(Item);
        Paths.append(bRaw ? Item : Path);
    }
    return Paths;
}

// With no reason the message ends at the path; otherwise ". " and the reason follow.
EConfigWriteError::EConfigWriteError(const QString& AFileName, const char* AReason)
    : EFileError("Unable to write to " + QFileInfo(AFileName).absoluteFilePath().toStdString() +
                 (AReason ? std::string(". ") + AReason : std::string()))
{}

// GetConfigDir ends in '/' when it finds a folder; when it finds none, the bare file name is used.
TConfig::TConfig() : TConfig(GetConfigDir() + QString::fromLatin1(SettingsFileName)) {}

TConfig::TConfig(const QString& AFileName) : FFileName(AFileName)
{
    // The fields get their values only here; later writes never read the file back into them.
    Read();
}

std::span<const TConfig::TKey> TConfig::Keys()
{
    using enum TKeyGroup;
    // Static, so the span returned stays valid; entries without a default get 0 and the full int32
    // range, and FONTSIZE is kept between 0 and 2.
    static const TKey Table[] = {
        {u"COLORVOWELS", kgOptions, &TConfig::FColorVowels, 0x00008080},         // olive
        {u"COLORCONSONANTS", kgOptions, &TConfig::FColorConsonants, 0x00800000}, // navy
        {u"COLOREXCESS", kgOptions, &TConfig::FColorExcess, 0x000000FF},         // red
        {u"ALLOWEXCESS", kgOptions, &TConfig::FAllowExcess, 0},
        // The steps the window has sizes for.
        {u"FONTSIZE", kgOptions, &TConfig::FFontSize, 1, 0, 2},
        {TabIncompleteKey, kgOptions, &TConfig::FColorTabIncomplete, DefaultTabColors.Incomplete},
        {TabExactKey, kgOptions, &TConfig::FColorTabExact, DefaultTabColors.Exact},
        {TabExcessKey, kgOptions, &TConfig::FColorTabExcess, DefaultTabColors.Excess},
        {u"FORMWIDTH", kgForm, &TConfig::FFormWidth},
        {u"FORMHEIGHT", kgForm, &TConfig::FFormHeight},
        {u"SPLITTER", kgForm, &TConfig::FSplitter},
        {WordListKey, kgOptions, &TConfig::FWordList},
        {LanguageKey, kgOptions, &TConfig::FLanguage},
        {u"WORDPANEL", kgWordPanel, &TConfig::FWordPanel, 1},
        {u"WORDPANELWIDTH", kgWordPanel, &TConfig::FWordPanelWidth},
        {u"RECENTI", kgRecent, &TConfig::FRecentDocuments},
    };
    return Table;
}

bool TConfig::IsKnownKey(std::u16string_view AKey)
{
    // fromRawData does not copy, which holds only while AKey's characters live, that is, for this
    // call.
    const QString Key = QString::fromRawData(reinterpret_cast<const QChar*>(AKey.data()),
                                             static_cast<qsizetype>(AKey.size()));
    // Case-insensitive, so "fontsize" written by hand counts as FONTSIZE.
    return std::ranges::any_of(Keys(), [&](const TKey& AKnown) {
        return Key.compare(QString::fromStdU16String(std::u16string(AKnown.Name)),
                           Qt::CaseInsensitive) == 0;
    });
}

void TConfig::Read()
{
    // The first callback records the file that was restored from its copy, the second the keys
    // whose lines were read in another encoding.
    const TIniFile Ini = ReadSettingsFile(
        FFileName.toStdString(),
        [this](const std::string& APath) { FRestoredFile = QFile::decodeName(APath.c_str()); },
        [this](const std::string&, const std::vector<std::u16string>& AKeys) {
            // Only the keys read here matter, and only they are ever
            // written back, which puts their lines right.
            for (const std::u16string& Key : AKeys)
                if (IsKnownKey(Key))
                    FStrayKeys.append(QString::fromStdU16String(Key));
        });
    for (const TKey& Key : Keys()) {
        std::visit(
            [&](auto AField) {
                // AField is the member pointer the variant holds; its pointee type picks the
                // branch below at compile time.
                auto& Field = this->*AField;
                using TField = std::remove_reference_t<decltype(Field)>;
                // A plain int32_t falls to the last branch and is clamped: FONTSIZE "7" becomes 2,
                // and a missing or non-numeric value takes the default before the clamp.
                if constexpr (std::is_same_v<TField, QString>)
                    Field = QString::fromStdU16String(PathSetting(Ini, Key.Name));
                else if constexpr (std::is_same_v<TField, QStringList>)
                    Field = DecodePathList(Ini.ReadString(SettingsSection, Key.Name, u""));
                else if constexpr (std::is_same_v<TField, TLanguage>)
                    Field = LanguageSetting(Ini);
                else if constexpr (std::is_same_v<TField, bool>)
                    Field = ReadInteger(Ini, Key.Name, Key.Default) != 0;
                else
                    Field = std::clamp(ReadInteger(Ini, Key.Name, Key.Default), Key.Lowest,
                                       Key.Highest);
            },
            Key.Field);
    }
}

std::vector<TSettingsValue> TConfig::GroupValues(TKeyGroup AGroup) const
{
    std::vector<TSettingsValue> Values;
    // Table order gives the order of the keys written for a group.
    for (const TKey& Key : Keys()) {
        if (Key.Group != AGroup)
            continue;
        std::visit(
            [&](auto AField) {
                const auto& Field = this->*AField;
                using TField = std::remove_cvref_t<decltype(Field)>;
                // A bool falls to the last branch and is written as 1 or 0.
                if constexpr (std::is_same_v<TField, QString>)
                    Values.push_back({Key.Name, Field.toStdU16String()});
                else if constexpr (std::is_same_v<TField, QStringList>)
                    Values.push_back({Key.Name, EncodePathList(Field)});
                else if constexpr (std::is_same_v<TField, TLanguage>)
                    Values.push_back({Key.Name, Ascii16(LanguageCode(Field))});
                else // an integer, a flag as 1 or 0
                    Values.push_back({Key.Name, Number(static_cast<int32_t>(Field))});
            },
            Key.Field);
    }
    return Values;
}

TTabColors TConfig::TabColors() const
{
    return {FColorTabIncomplete, FColorTabExact, FColorTabExcess};
}

TConfigOptions TConfig::Options() const
{
    // Positional, so the order must follow TConfigOptions' members.
    return {FColorVowels, FColorConsonants, FColorExcess, FAllowExcess,
            FFontSize,    FWordList,        FLanguage,    TabColors()};
}

void TConfig::SaveForm()
{
    // WriteKeys reports rather than throws, so every key of the group is tried first.
    if (const std::optional<EConfigWriteError> Error = WriteKeys(GroupValues(TKeyGroup::kgForm)))
        throw *Error;
}

void TConfig::SaveWordPanel()
{
    if (const std::optional<EConfigWriteError> Error =
            WriteKeys(GroupValues(TKeyGroup::kgWordPanel)))
        throw *Error;
}

void TConfig::ChangeRecentDocuments(const TRecentChange& AChange)
{
    std::optional<QStringList> Changed;
    // The kgRecent group holds only RECENTI, so front() is that key.
    std::vector<TSettingsValue> Values = GroupValues(TKeyGroup::kgRecent);
    // Merge receives the text the file holds now; returning nullopt leaves that line untouched.
    Values.front().Merge = [&](const std::u16string& ACurrent) -> std::optional<std::u16string> {
        const QStringList Stored = DecodePathList(ACurrent);
        Changed = AChange(Stored);
        if (*Changed == Stored)
            return std::nullopt;
        return EncodePathList(*Changed);
    };
    // When Merge never ran, Changed stays empty and AChange is applied to the list read at
    // start-up, so the window still shows the change.
    const std::optional<EConfigWriteError> Error = WriteKeys(Values);
    // When the file was busy or could not be read, the change still shows
    // in this window.
    FRecentDocuments = Changed ? *Changed : AChange(FRecentDocuments);
    if (Error)
        throw *Error;
}

void TConfig::StoreOptions(const TConfigOptions& AOptions)
{
    // Must be computed before the fields are overwritten, as it compares old with new.
    const bool WordListChanges = AOptions.WordList != FWordList || AOptions.Language != FLanguage;
    // The system's list needs no key; one named before is cleared, and one
    // that another running copy named meanwhile is left alone. The same for
    // the default language.
    const bool WordListNamed = !FWordList.isEmpty() || !AOptions.WordList.isEmpty();
    const bool LanguageNamed = FLanguage != DefaultLanguage || AOptions.Language != DefaultLanguage;
    // TabColors() still returns the old fields here.
    const std::vector<std::u16string_view> DefaultTabKeys =
        DefaultTabColorKeys(TabColors(), AOptions.TabColors);
    FColorVowels = AOptions.ColorVowels;
    FColorConsonants = AOptions.ColorConsonants;
    FColorExcess = AOptions.ColorExcess;
    FAllowExcess = AOptions.AllowExcess;
    FFontSize = AOptions.FontSize;
    FWordList = AOptions.WordList;
    FLanguage = AOptions.Language;
    FColorTabIncomplete = AOptions.TabColors.Incomplete;
    FColorTabExact = AOptions.TabColors.Exact;
    FColorTabExcess = AOptions.TabColors.Excess;
    // GroupValues reads the fields, so it has to follow the assignments above.
    std::vector<TSettingsValue> Values = GroupValues(TKeyGroup::kgOptions);
    std::erase_if(Values, [&](const TSettingsValue& AValue) {
        return (AValue.Key == WordListKey && !WordListNamed) ||
               (AValue.Key == LanguageKey && !LanguageNamed) ||
               std::ranges::find(DefaultTabKeys, AValue.Key) != DefaultTabKeys.end();
    });
    // Stays false when the file was busy, as WriteKeys then never sets it.
    bool bConverted = false;
    const std::optional<EConfigWriteError> Error = WriteKeys(Values, &bConverted);
    // The fields hold the new values whether or not they reached the file,
    // so the window shows them either way.
    if (OnConfigChanged)
        OnConfigChanged(*this);
    // OnConfigChanged runs before the signals, and the error, if any, is thrown only after all of
    // them.
    emit OptionsChanged();
    if (WordListChanges)
        emit WordListChanged();
    if (bConverted)
        emit ConvertedToUtf8(ConvertedMessage());
    if (Error)
        throw *Error;
}

QString TConfig::ConvertedMessage() const
{
    return QStringLiteral("Il file delle impostazioni \"%1\" è stato convertito in UTF-8, perché "
                          "la sua codifica non poteva contenere le impostazioni scelte.")
        .arg(QFileInfo(FFileName).absoluteFilePath());
}

QString TConfig::StrayKeysMessage() const
{
    return QStringLiteral("Nel file delle impostazioni \"%1\" il testo di queste impostazioni "
                          "non era UTF-8 valido come il resto del file, ed è stato letto come "
                          "Windows-1252: %2. Controlla che i loro valori siano quelli voluti; "
                          "scrivendole di nuovo il file torna tutto UTF-8.")
        .arg(QFileInfo(FFileName).absoluteFilePath(), FStrayKeys.join(QStringLiteral(", ")));
}

// The file is read again for every key, so keys that another running copy
// wrote meanwhile survive; it is replaced atomically, and only when it is a
// regular file.
std::optional<EConfigWriteError> TConfig::WriteKeys(const std::vector<TSettingsValue>& AKeys,
                                                    bool* ABConverted) const
{
    try {
        const TSettingsWrite Written = WriteSettings(FFileName.toStdString(), AKeys);
        if (ABConverted)
            *ABConverted = Written.bConvertedToUtf8;
        // Some key was not written: an error without a reason.
        if (!Written.bAllWritten)
            return EConfigWriteError(FFileName);
    } catch (const EFileBusyError&) {
        // The busy error becomes a write error naming its reason instead of propagating.
        return EConfigWriteError(FFileName, EFileBusyError::Reason);
    }
    return std::nullopt;
}

TConfig& Config()
{
    // Created on the first call and destroyed at program exit.
    static TConfig Instance;
    return Instance;
}

QString TConfigDirLookup::Get()
{
    // Only a non-empty result is cached, so a failed lookup is retried on the next call.
    if (!FCached.isEmpty())
        return FCached;
    const std::string Folder = SettingsFolderPath();
    if (Folder.empty())
        return {};
    FCached = QDir::cleanPath(QFile::decodeName(Folder.c_str())) + u'/';
    // A folder that cannot be made shows up as a failing write later.
    QDir().mkpath(FCached);
    return FCached;
}

QString GetConfigDir()
{
    static TConfigDirLookup Lookup;
    return Lookup.Get();
}
