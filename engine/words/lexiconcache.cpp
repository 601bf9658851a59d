// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/lexiconcache.h"

#include "files/checksum.h"
#include "files/filecontent.h"
#include "files/filedescriptor.h"
#include "files/fileerror.h"
#include "files/filereading.h"
#include "files/privatefolder.h"
#include "files/safefile.h"
#include "words/lexicon.h"
#include "words/lexiconbuild.h"
#include "words/lexiconimage.h"
#include "words/wordfrequencies.h"
#include "words/wordlist.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>

namespace {

// A regular file of its own name (no other link to it, which a save would
// write in place), the user's own and nobody else's to change: a file
// someone else could change would be searched as the user's own.
bool CacheFileIsSafe(const struct stat& AStat)
{
    return S_ISREG(AStat.st_mode) && AStat.st_nlink == 1 && IsOwnAndPrivate(AStat);
}

bool SameTime(const struct timespec& A, const struct timespec& B)
{
    return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
}

// The same file, neither grown nor cut nor written to in between.
bool SameVersion(const struct stat& A, const struct stat& B)
{
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino && A.st_size == B.st_size &&
           SameTime(A.st_mtim, B.st_mtim) && SameTime(A.st_ctim, B.st_ctim);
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

// Every file a lexicon is built from, each read once: the key is made of
// the very bytes the words come from. Read twice, a file changed in between
// had the words of one content cached under the key of the other.
struct TSourceFiles
{
    std::vector<TFileSnapshot> Lists;
    // Read only for the program's own word set.
    TFileSnapshot Personal;
    // No path when the language has no frequency file.
    TFileSnapshot Frequencies;
};

// The file at APath as it is now, read through AReader; without bytes when
// there is none and bOptional says it may be missing.
TFileSnapshot ReadSource(const std::string& APath, bool bOptional, TLexiconFileReader& AReader)
{
    TFileSnapshot File{APath, std::nullopt, 0};
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const TFd Fd(::open(APath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (Fd.Get() < 0 && errno == ENOENT && bOptional)
        return File;
    struct stat Stat;
    if (Fd.Get() < 0 || ::fstat(Fd.Get(), &Stat) != 0)
        throw EFOpenError(APath, errno);
    File.ModifiedNs =
        static_cast<long long>(Stat.st_mtim.tv_sec) * 1'000'000'000 + Stat.st_mtim.tv_nsec;
    File.Bytes = AReader.ReadSource(Fd.Get(), APath);
    return File;
}

// A list that memory runs out on is named to the user.
TFileSnapshot ReadList(const std::string& APath, bool bOptional, TLexiconFileReader& AReader)
{
    try {
        return ReadSource(APath, bOptional, AReader);
    } catch (const std::bad_alloc&) {
        throw EListMemoryError(APath);
    }
}

// Throws EFOpenError as the readers do, naming the first file that cannot
// be read.
TSourceFiles ReadSources(const TLexiconSources& ASources, TLexiconFileReader& AReader)
{
    TSourceFiles Files;
    for (const std::string& List : ASources.Lists)
        Files.Lists.push_back(ReadList(List, false, AReader));
    Files.Personal.Path = ASources.PersonalList;
    if (ASources.bOwnWordSet && !ASources.PersonalList.empty())
        Files.Personal = ReadList(ASources.PersonalList, true, AReader);
    Files.Frequencies.Path = FrequencyFilePath(ASources.Language);
    if (!Files.Frequencies.Path.empty())
        Files.Frequencies = ReadSource(Files.Frequencies.Path, false, AReader);
    return Files;
}

// One source as read: its size, time of change and a checksum of its
// content, since a file can be replaced by one of the same size and time;
// "absent" when there was no file.
std::string FingerprintOf(const TFileSnapshot& AFile)
{
    if (!AFile.Bytes)
        return "absent";
    return std::to_string(AFile.Bytes->size()) + " " + std::to_string(AFile.ModifiedNs) + " " +
           Hex(ChecksumBytes(AFile.Bytes->data(), AFile.Bytes->size()));
}

// Everything the lexicon is built from.
std::string KeyOf(const TLexiconSources& ASources, const TSourceFiles& AFiles)
{
    std::string Key = "verbanto " VERBANTO_LEXICON_VERSION "\nbuild " VERBANTO_LEXICON_BUILD
                      "\nlayout " +
                      std::to_string(TLexiconImage::LayoutVersion) + "\n" + IdentityOf(ASources);
    std::vector<const TFileSnapshot*> Files;
    for (const TFileSnapshot& List : AFiles.Lists)
        Files.push_back(&List);
    if (ASources.bOwnWordSet)
        Files.push_back(&AFiles.Personal);
    Files.push_back(&AFiles.Frequencies);
    for (const TFileSnapshot* File : Files)
        Key += "file " + File->Path + " " + FingerprintOf(*File) + "\n";
    return Key;
}

std::shared_ptr<const TLexicon> BuildFrom(const TLexiconSources& ASources,
                                          const TSourceFiles& AFiles)
{
    TWordList List;
    if (ASources.bOwnWordSet)
        List = DefaultWordList(AFiles.Lists.front(), AFiles.Personal, ASources.Language);
    else
        for (const TFileSnapshot& File : AFiles.Lists)
            List.AddList(File, false);
    std::vector<TWord> Words = std::move(List).Words();
    if (AFiles.Frequencies.Bytes)
        ScoreWords(Words, TWordFrequencies::FromBytes(*AFiles.Frequencies.Bytes));
    return std::make_shared<const TLexicon>(std::move(Words));
}

// Whether the file open as AFd is still the version AThen describes, and
// still the one named APath: one replaced or written to while it was read
// may have been read half old, half new.
bool StillTheSame(int AFd, const std::string& APath, const struct stat& AThen)
{
    struct stat Open;
    struct stat Named;
    return ::fstat(AFd, &Open) == 0 && ::lstat(APath.c_str(), &Named) == 0 &&
           SameVersion(AThen, Open) && SameVersion(AThen, Named);
}

std::shared_ptr<const TLexicon> ReadCache(const std::string& APath, const std::string& AKey,
                                          TLexiconFileReader& AReader)
{
    const TFd Fd(::open(APath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat Stat;
    if (Fd.Get() < 0 || ::fstat(Fd.Get(), &Stat) != 0 || !CacheFileIsSafe(Stat))
        return nullptr;
    try {
        std::shared_ptr<const TFileContent> Content = AReader.ReadCache(Fd.Get(), APath);
        if (!StillTheSame(Fd.Get(), APath, Stat))
            return nullptr;
        return TLexiconImage::Read(std::move(Content), AKey);
    } catch (const std::exception&) {
        // Built anew, the words say what is wrong when something is.
        return nullptr;
    }
}

void WriteCache(const std::string& APath, const TLexicon& ALexicon, const std::string& AKey)
{
    // A save writes through a link: whatever is in the way that is not a
    // plain file of ours goes.
    struct stat Stat;
    if (::lstat(APath.c_str(), &Stat) == 0 && !CacheFileIsSafe(Stat))
        std::remove(APath.c_str());
    try {
        // Never in place: another process may be reading the old file.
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

std::string TLexiconFileReader::ReadSource(int AFd, const std::string& APath)
{
    return ReadOpenFile(AFd, APath);
}

std::shared_ptr<const TFileContent> TLexiconFileReader::ReadCache(int AFd, const std::string& APath)
{
    return TFileContent::Read(AFd, APath);
}

TLexiconFileReader& TLexiconFileReader::System()
{
    static TLexiconFileReader Reader;
    return Reader;
}

std::shared_ptr<const TLexicon> BuildLexicon(const TLexiconSources& ASources)
{
    return BuildFrom(ASources, ReadSources(ASources, TLexiconFileReader::System()));
}

std::string DefaultLexiconCacheFolder()
{
    return UserCacheFolderName().value_or(std::filesystem::path()).string();
}

std::string LexiconCachePath(const TLexiconSources& ASources, const std::string& ACacheFolder)
{
    const std::string Identity = IdentityOf(ASources);
    return ACacheFolder + "/lexicon-" + Hex(ChecksumBytes(Identity.data(), Identity.size())) +
           ".cache";
}

std::shared_ptr<const TLexicon> LoadLexicon(const TLexiconSources& ASources,
                                            const std::string& ACacheFolder,
                                            const TLexiconReady& AOnReady,
                                            TLexiconFileReader& AReader)
{
    const auto Ready = [&AOnReady](std::shared_ptr<const TLexicon> ALexicon) {
        if (AOnReady)
            AOnReady(ALexicon);
        return ALexicon;
    };
    const TSourceFiles Files = ReadSources(ASources, AReader);
    if (ACacheFolder.empty())
        return Ready(BuildFrom(ASources, Files));
    const std::string Key = KeyOf(ASources, Files);
    const std::string Path = LexiconCachePath(ASources, ACacheFolder);
    if (IsPrivateFolder(ACacheFolder))
        if (std::shared_ptr<const TLexicon> Cached = ReadCache(Path, Key, AReader))
            return Ready(std::move(Cached));
    std::shared_ptr<const TLexicon> Built = Ready(BuildFrom(ASources, Files));
    if (MakePrivateFolder(ACacheFolder))
        WriteCache(Path, *Built, Key);
    return Built;
}
