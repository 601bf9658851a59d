// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/overwritecopy.h"

#include "files/filedescriptor.h"
#include "files/fileerror.h"
#include "files/filereading.h"
#include "files/privatefolder.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Magic = "VBNCOPY1";
constexpr std::size_t NumberSize = 8;
constexpr std::size_t HeadSize = Magic.size() + 4 * NumberSize;
constexpr const char* NoPrivateFolder =
    "A save in place first keeps a copy in a folder only you can write, "
    "$XDG_CACHE_HOME/verbanto or ~/.cache/verbanto, and there is none: "
    "it is missing and cannot be made, or others may write to it";

// FNV-1a: enough to tell a whole copy from a torn one, and fast on 20 MB.
class TChecksum
{
public:
    void Add(std::string_view ABytes)
    {
        for (const char C : ABytes) {
            FValue ^= static_cast<unsigned char>(C);
            FValue *= 1099511628211ull;
        }
    }
    uint64_t Value() const { return FValue; }

private:
    uint64_t FValue = 14695981039346656037ull;
};

uint64_t Hash(std::string_view ABytes)
{
    TChecksum Sum;
    Sum.Add(ABytes);
    return Sum.Value();
}

std::string Hex(uint64_t AValue)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string Text(16, '0');
    for (int I = 15; I >= 0; --I, AValue >>= 4)
        Text[static_cast<std::size_t>(I)] = Digits[AValue & 15];
    return Text;
}

void AppendNumber(std::string& AOut, uint64_t AValue)
{
    for (std::size_t I = 0; I < NumberSize; ++I, AValue >>= 8)
        AOut += static_cast<char>(AValue & 0xFF);
}

uint64_t NumberAt(std::string_view ABytes, std::size_t AOffset)
{
    uint64_t Value = 0;
    for (std::size_t I = NumberSize; I-- > 0;)
        Value = Value << 8 | static_cast<unsigned char>(ABytes[AOffset + I]);
    return Value;
}

// The file's full path with every link in its folders resolved, so that the
// saver and a later reader name it alike.
fs::path FullName(const fs::path& ATarget)
{
    std::error_code Error;
    fs::path Folder = fs::canonical(FolderOf(ATarget), Error);
    if (Error)
        Folder = fs::absolute(FolderOf(ATarget), Error).lexically_normal();
    return Folder / ATarget.filename();
}

// When the file was made, where the file system keeps it: with the device
// and inode, it tells a file from a later one that took a freed inode
// number. 0 where it is not kept.
uint64_t BirthTime(const fs::path& ATarget)
{
    struct statx Info;
    if (::statx(AT_FDCWD, ATarget.c_str(), 0, STATX_BTIME, &Info) != 0 ||
        !(Info.stx_mask & STATX_BTIME))
        return 0;
    return static_cast<uint64_t>(Info.stx_btime.tv_sec) * 1'000'000'000u + Info.stx_btime.tv_nsec;
}

// Named after the file's device and inode, so that a save or a reading
// through any of its hard links finds it.
fs::path CopyPlace(const fs::path& AFolder, const struct stat& AInfo)
{
    return AFolder / ("copy-" + Hex(AInfo.st_dev) + "-" + Hex(AInfo.st_ino));
}

// Where earlier releases kept the copy. Anyone who may add files to the
// document's folder could have written it, so it is never applied; a save
// of the file only clears it away.
fs::path CopyOfEarlierRelease(const fs::path& AFullName, const struct stat& AInfo)
{
    return AFullName.parent_path() / (".verbanto-copy-" + Hex(AInfo.st_ino));
}

std::string CopyHead(const fs::path& AFullName, const struct stat& AInfo, std::size_t ADataSize)
{
    std::string Head(Magic);
    AppendNumber(Head, AInfo.st_ino);
    AppendNumber(Head, BirthTime(AFullName));
    AppendNumber(Head, AFullName.native().size());
    AppendNumber(Head, ADataSize);
    return Head + AFullName.native();
}

int WriteCopy(TFileOps& AOps, int AFd, const std::string& AHead, std::string_view AData)
{
    TChecksum Sum;
    Sum.Add(AHead);
    Sum.Add(AData);
    std::string Tail;
    AppendNumber(Tail, Sum.Value());
    int Error = WriteAll(AOps, AFd, AHead);
    if (Error == 0)
        Error = WriteAll(AOps, AFd, AData);
    if (Error == 0)
        Error = WriteAll(AOps, AFd, Tail);
    if (Error == 0 && AOps.Sync(AFd) != 0)
        Error = errno;
    return Error;
}

struct TCopyContent
{
    ino_t Inode;
    uint64_t BirthTime;
    std::string_view FullName;
    std::string_view Data;

    // The copy was made for ATarget, which AInfo describes, under whatever
    // name: the copy's own name gave the device and inode. Where no birth
    // time is kept, a file that took a freed inode number is told apart by
    // the name the copy was made through no longer leading to it.
    bool IsOf(const fs::path& ATarget, const struct stat& AInfo) const
    {
        if (Inode != AInfo.st_ino || BirthTime != ::BirthTime(ATarget))
            return false;
        struct stat Named;
        const fs::path Name(FullName);
        return BirthTime != 0 || (::stat(Name.c_str(), &Named) == 0 &&
                                  Named.st_ino == AInfo.st_ino && Named.st_dev == AInfo.st_dev);
    }
};

// Nothing for a copy that is not whole.
std::optional<TCopyContent> ParseCopy(std::string_view ABytes)
{
    if (ABytes.size() < HeadSize + NumberSize || !ABytes.starts_with(Magic))
        return std::nullopt;
    const uint64_t NameSize = NumberAt(ABytes, Magic.size() + 2 * NumberSize);
    const uint64_t DataSize = NumberAt(ABytes, Magic.size() + 3 * NumberSize);
    const std::size_t Room = ABytes.size() - HeadSize - NumberSize;
    if (NameSize > Room || DataSize != Room - NameSize)
        return std::nullopt;
    const std::size_t End = ABytes.size() - NumberSize;
    if (Hash(ABytes.substr(0, End)) != NumberAt(ABytes, End))
        return std::nullopt;
    return TCopyContent{static_cast<ino_t>(NumberAt(ABytes, Magic.size())),
                        NumberAt(ABytes, Magic.size() + NumberSize),
                        ABytes.substr(HeadSize, NameSize),
                        ABytes.substr(HeadSize + NameSize, DataSize)};
}

// A copy that a save holds is that save's; any other of the user's own is
// free to go. Nothing for one of another user, which is not ours to drop.
std::optional<TFd> OpenFreeCopy(const fs::path& APlace)
{
    TFd Fd(::open(APlace.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat Info;
    if (Fd.Get() < 0 || ::fstat(Fd.Get(), &Info) != 0 || !S_ISREG(Info.st_mode) ||
        Info.st_uid != ::geteuid() || ::flock(Fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    return std::optional<TFd>(std::in_place, Fd.Release());
}

// Removes APlace if it still names the file open as AFd.
void RemoveIfStill(const fs::path& APlace, int AFd)
{
    struct stat Held;
    struct stat Named;
    if (::fstat(AFd, &Held) == 0 && ::lstat(APlace.c_str(), &Named) == 0 &&
        Held.st_ino == Named.st_ino && Held.st_dev == Named.st_dev)
        ::unlink(APlace.c_str());
}

// Puts the copy at APlace in, when it is ATarget's. Whether it did. The
// copy is written over the file with the reader's rights, so it must be
// one that only the reader could have made.
bool RestoreFrom(const fs::path& APlace, const std::string& APath, const fs::path& ATarget,
                 const struct stat& AInfo)
{
    const std::optional<TFd> Copy = OpenFreeCopy(APlace);
    struct stat CopyInfo;
    if (!Copy || ::fstat(Copy->Get(), &CopyInfo) != 0 || !IsOwnAndPrivate(CopyInfo))
        return false;
    std::string Bytes;
    try {
        Bytes = ReadOpenFile(Copy->Get(), APlace.string());
    } catch (const EFileError&) {
        return false;
    }
    const std::optional<TCopyContent> Content = ParseCopy(Bytes);
    if (!Content || !Content->IsOf(ATarget, AInfo))
        return false;
    // Bytes alike: the overwrite was synced, only the copy's removal was not.
    const bool Cut = ReadWholeFile(APath) != Content->Data;
    if (Cut) {
        TFd Fd(::open(ATarget.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        if (Fd.Get() < 0)
            throw EFOpenError(APath, errno);
        if (const int Error = Overwrite(TFileOps::System(), Fd.Get(), Content->Data); Error != 0)
            throw EFOpenError(APath, Error);
    }
    RemoveIfStill(APlace, Copy->Get());
    SyncFolder(TFileOps::System(), FolderOf(APlace));
    return Cut;
}

} // namespace

TOverwriteCopy::TOverwriteCopy(const std::string& APath, const fs::path& ATarget,
                               const struct stat& ATargetInfo, std::string_view AData,
                               TFileOps& AOps)
{
    const std::optional<fs::path> Folder = PrivateCacheFolder(true);
    if (!Folder)
        throw EFCreateError(APath, NoPrivateFolder);
    ForgetCopies(ATarget, ATargetInfo);
    RemoveStaleTemporaries(*Folder);
    FFile = std::make_unique<TTemporaryFile>(*Folder, AOps);
    FPlace = CopyPlace(*Folder, ATargetInfo);
    int Error = FFile->OpenError();
    // Private, whatever the file's own mode: a copy others may write is
    // never applied.
    if (Error == 0 && ::fchmod(FFile->Fd(), S_IRUSR | S_IWUSR) != 0)
        Error = errno;
    if (Error == 0)
        Error = WriteCopy(AOps, FFile->Fd(), CopyHead(FullName(ATarget), ATargetInfo, AData.size()),
                          AData);
    if (Error == 0)
        Error = FFile->Commit(FPlace);
    // A copy whose name might not last must not stay for a reader to apply.
    if (Error == 0 && (Error = SyncFolder(AOps, FolderOf(FPlace))) != 0)
        ::unlink(FPlace.c_str());
    if (Error != 0)
        throw EFCreateError(APath, Error);
}

void TOverwriteCopy::Discard()
{
    RemoveIfStill(FPlace, FFile->Fd());
    FFile->Close();
}

int Overwrite(TFileOps& AOps, int AFd, std::string_view AData)
{
    if (::lseek(AFd, 0, SEEK_SET) != 0)
        return errno;
    int Error = WriteAll(AOps, AFd, AData);
    if (Error == 0 && AOps.Truncate(AFd, static_cast<off_t>(AData.size())) != 0)
        Error = errno;
    if (Error == 0 && AOps.Sync(AFd) != 0)
        Error = errno;
    return Error;
}

bool RestoreFromCopy(const std::string& APath, const fs::path& ATarget)
{
    struct stat Info;
    if (::stat(ATarget.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode))
        return false;
    RemoveStaleTemporaries(FolderOf(ATarget));
    const std::optional<fs::path> Folder = PrivateCacheFolder(false);
    return Folder && RestoreFrom(CopyPlace(*Folder, Info), APath, ATarget, Info);
}

void ForgetCopies(const fs::path& ATarget, const struct stat& AInfo)
{
    std::vector<fs::path> Places = {CopyOfEarlierRelease(FullName(ATarget), AInfo)};
    if (const std::optional<fs::path> Folder = PrivateCacheFolder(false))
        Places.push_back(CopyPlace(*Folder, AInfo));
    for (const fs::path& Place : Places)
        if (const std::optional<TFd> Copy = OpenFreeCopy(Place))
            RemoveIfStill(Place, Copy->Get());
}
