// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/lexiconcache.h"

#include "files/checksum.h"
#include "files/filedescriptor.h"
#include "files/filereading.h"
#include "files/mappedfile.h"
#include "files/safefile.h"
#include "words/lexicon.h"
#include "words/lexiconbuild.h"
#include "words/lexiconimage.h"
#include "words/wordlist.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Neither the group nor others may write where the cache is read from: a
// file someone else could change would be searched as the user's own.
bool OwnedAndPrivate(const struct stat& AStat)
{
    return AStat.st_uid == ::geteuid() && (AStat.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool FolderIsSafe(const std::string& AFolder)
{
    struct stat Stat;
    return ::lstat(AFolder.c_str(), &Stat) == 0 && S_ISDIR(Stat.st_mode) && OwnedAndPrivate(Stat);
}

// A regular file of its own name (no other link to it, which a save would
// write in place), the user's own and nobody else's to change.
bool CacheFileIsSafe(const struct stat& AStat)
{
    return S_ISREG(AStat.st_mode) && AStat.st_nlink == 1 && OwnedAndPrivate(AStat);
}

std::string Hex(uint64_t AValue)
{
    char Text[17];
    std::snprintf(Text, sizeof Text, "%016llx", static_cast<unsigned long long>(AValue));
    return Text;
}

// Which sources these are, apart from their content: what names the file.
std::string IdentityOf(const TLexiconSources& ASources)
{
    std::string Identity = ASources.bOwnWordSet ? "own word set\n" : "named lists\n";
    Identity += "language " + std::string(LanguageCode(ASources.Language)) + "\n";
    for (const std::string& List : ASources.Lists)
        Identity += "list " + List + "\n";
    if (ASources.bOwnWordSet)
        Identity += "personal " + ASources.PersonalList + "\n";
    return Identity;
}

// One source as it is now: its size, time of change and a checksum of its
// content, since a file can be replaced by one of the same size and time.
// "absent" when there is no file; nothing when it cannot be read, and the
// building that follows says why.
std::optional<std::string> FingerprintOf(const std::string& APath)
{
    if (APath.empty())
        return "absent";
    const TFd Fd(::open(APath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (Fd.Get() < 0)
        return errno == ENOENT ? std::optional<std::string>("absent") : std::nullopt;
    struct stat Stat;
    if (::fstat(Fd.Get(), &Stat) != 0 || !S_ISREG(Stat.st_mode))
        return std::nullopt;
    try {
        const std::string Content = ReadOpenFile(Fd.Get(), APath);
        const long long Nanoseconds =
            static_cast<long long>(Stat.st_mtim.tv_sec) * 1'000'000'000 + Stat.st_mtim.tv_nsec;
        return std::to_string(Content.size()) + " " + std::to_string(Nanoseconds) + " " +
               Hex(ChecksumBytes(Content.data(), Content.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Everything the lexicon was built from; nothing when a source cannot be
// read.
std::optional<std::string> KeyOf(const TLexiconSources& ASources)
{
    std::string Key = "verbanto " VERBANTO_LEXICON_VERSION "\nbuild " VERBANTO_LEXICON_BUILD
                      "\nlayout " +
                      std::to_string(TLexiconImage::LayoutVersion) + "\n" + IdentityOf(ASources);
    std::vector<std::string> Files = ASources.Lists;
    if (ASources.bOwnWordSet)
        Files.push_back(ASources.PersonalList);
    Files.push_back(FrequencyFilePath(ASources.Language));
    for (const std::string& File : Files) {
        const std::optional<std::string> Fingerprint = FingerprintOf(File);
        if (!Fingerprint)
            return std::nullopt;
        Key += "file " + File + " " + *Fingerprint + "\n";
    }
    return Key;
}

std::shared_ptr<const TLexicon> ReadCache(const std::string& APath, const std::string& AKey)
{
    const TFd Fd(::open(APath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat Stat;
    if (Fd.Get() < 0 || ::fstat(Fd.Get(), &Stat) != 0 || !CacheFileIsSafe(Stat))
        return nullptr;
    std::shared_ptr<const TMappedFile> File =
        TMappedFile::Map(Fd.Get(), static_cast<std::size_t>(Stat.st_size));
    return File ? TLexiconImage::Read(std::move(File), AKey) : nullptr;
}

// The cache folder, made private to the user when it is new; false when
// it cannot be had or is not safely the user's own.
bool PrepareFolder(const std::string& AFolder)
{
    std::error_code Ignored;
    std::filesystem::create_directories(std::filesystem::path(AFolder).parent_path(), Ignored);
    ::mkdir(AFolder.c_str(), S_IRWXU);
    return FolderIsSafe(AFolder);
}

void WriteCache(const std::string& APath, const TLexicon& ALexicon, const std::string& AKey)
{
    // A save writes through a link: whatever is in the way that is not a
    // plain file of ours goes.
    struct stat Stat;
    if (::lstat(APath.c_str(), &Stat) == 0 && !CacheFileIsSafe(Stat))
        std::remove(APath.c_str());
    try {
        // Never in place: another process may have the old file mapped.
        ReplaceFileWhole(APath, TLexiconImage::Write(ALexicon, AKey));
        ::chmod(APath.c_str(), S_IRUSR | S_IWUSR);
    } catch (const std::exception&) {
        // Without a cache the words only come slower next time.
    }
}

} // namespace

TLexiconSources TLexiconSources::OwnWordSet(std::string AList, std::string APersonalList,
                                            TLanguage ALanguage)
{
    return TLexiconSources{{std::move(AList)}, true, std::move(APersonalList), ALanguage};
}

TLexiconSources TLexiconSources::NamedLists(std::vector<std::string> ALists, TLanguage ALanguage)
{
    return TLexiconSources{std::move(ALists), false, {}, ALanguage};
}

std::shared_ptr<const TLexicon> BuildLexicon(const TLexiconSources& ASources)
{
    TWordList List;
    if (ASources.bOwnWordSet)
        List = DefaultWordList(ASources.Lists.front(), ASources.PersonalList, ASources.Language);
    else
        for (const std::string& Path : ASources.Lists)
            List.AddListFile(Path);
    std::vector<TWord> Words = std::move(List).Words();
    ScoreWordsIn(ASources.Language, Words);
    return std::make_shared<const TLexicon>(std::move(Words));
}

std::string DefaultLexiconCacheFolder()
{
    // Only an absolute XDG_CACHE_HOME counts; a relative one is ignored.
    const char* Cache = std::getenv("XDG_CACHE_HOME");
    if (Cache != nullptr && Cache[0] == '/')
        return std::string(Cache) + "/verbanto";
    const char* Home = std::getenv("HOME");
    if (Home != nullptr && Home[0] == '/')
        return std::string(Home) + "/.cache/verbanto";
    return {};
}

std::string LexiconCachePath(const TLexiconSources& ASources, const std::string& ACacheFolder)
{
    const std::string Identity = IdentityOf(ASources);
    return ACacheFolder + "/lexicon-" + Hex(ChecksumBytes(Identity.data(), Identity.size())) +
           ".cache";
}

std::shared_ptr<const TLexicon> LoadLexicon(const TLexiconSources& ASources,
                                            const std::string& ACacheFolder,
                                            const TLexiconReady& AOnReady)
{
    const auto Ready = [&AOnReady](std::shared_ptr<const TLexicon> ALexicon) {
        if (AOnReady)
            AOnReady(ALexicon);
        return ALexicon;
    };
    const std::optional<std::string> Key =
        ACacheFolder.empty() ? std::nullopt : KeyOf(ASources);
    if (!Key)
        return Ready(BuildLexicon(ASources));
    const std::string Path = LexiconCachePath(ASources, ACacheFolder);
    if (FolderIsSafe(ACacheFolder))
        if (std::shared_ptr<const TLexicon> Cached = ReadCache(Path, *Key))
            return Ready(std::move(Cached));
    std::shared_ptr<const TLexicon> Built = Ready(BuildLexicon(ASources));
    if (PrepareFolder(ACacheFolder))
        WriteCache(Path, *Built, *Key);
    return Built;
}
