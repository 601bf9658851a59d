// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/personalwords.h"

#include "files/filedescriptor.h"
#include "files/fileerror.h"
#include "files/filelock.h"
#include "files/filereading.h"
#include "files/safefile.h"
#include "files/textencoding.h"
#include "letters/blanks.h"
#include "letters/casefold.h"
#include "letters/tally.h"
#include "words/listtext.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

void CreateFolderOf(const std::string& APath)
{
    const std::filesystem::path Folder = std::filesystem::path(APath).parent_path();
    std::error_code Error;
    if (!Folder.empty())
        std::filesystem::create_directories(Folder, Error);
    if (Error)
        throw EFCreateError(APath, Error.value());
}

// Appends ABytes with one write, so that a reader never sees half a line of
// another copy's, after the first AKeep bytes of the file (nothing when there
// was no file); a write that fails part way is cut off again, so that no
// half word is left behind for the next start to read.
void AppendBytes(const std::string& APath, std::optional<off_t> AKeep, std::string_view ABytes)
{
    // Not blocking, in case a FIFO has taken the list's place meanwhile.
    TFd Fd(::open(APath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                  0666));
    struct stat Info;
    if (Fd.Get() < 0 || ::fstat(Fd.Get(), &Info) != 0)
        throw EFCreateError(APath, errno);
    if (!S_ISREG(Info.st_mode))
        throw EFCreateError(APath, EOPNOTSUPP);
    if (AKeep && Info.st_size > *AKeep && ::ftruncate(Fd.Get(), *AKeep) != 0)
        throw EFCreateError(APath, errno);
    int Error = 0;
    for (std::string_view Rest = ABytes; !Rest.empty() && Error == 0;) {
        const ssize_t Written = ::write(Fd.Get(), Rest.data(), Rest.size());
        if (Written > 0)
            Rest.remove_prefix(static_cast<std::size_t>(Written));
        else if (Written == 0 || errno != EINTR)
            Error = Written == 0 ? ENOSPC : errno;
    }
    if (Error == 0 && ::fsync(Fd.Get()) != 0)
        Error = errno;
    if (Error == 0)
        return;
    // Cutting back only frees room, so it works on a full disk too.
    if (!AKeep)
        ::unlink(APath.c_str());
    else if (::ftruncate(Fd.Get(), *AKeep) != 0)
        Error = errno;
    throw EFCreateError(APath, Error);
}

void AppendLine(const std::string& APath, std::u16string_view ALine)
{
    CreateFolderOf(APath);
    const TFileLock Lock(APath);
    RestoreInterruptedSave(APath);
    const std::optional<std::string> Existing = ReadFileIfExists(APath);
    const std::string Old = Existing.value_or(std::string());
    // An empty or new file is started in UTF-8, as the lists are read.
    const TTextEncoding Encoding = Old.empty() ? TTextEncoding::teUtf8 : DetectListEncoding(Old);
    const std::u16string OldText = DecodeListText(Old);
    const std::u16string_view LineEnd =
        OldText.find(u"\r\n") != std::u16string::npos ? u"\r\n" : u"\n";
    std::u16string Added;
    if (!OldText.empty() && OldText.back() != u'\n')
        Added += LineEnd;
    Added += ALine;
    Added += LineEnd;
    // A stray byte puts a UTF-16 list out of step, wherever it lies: the
    // list is read past it and written again whole, rather than appended to
    // a byte out of step.
    const bool bUtf16 =
        Encoding == TTextEncoding::teUtf16Le || Encoding == TTextEncoding::teUtf16Be;
    if (bUtf16 && Old.size() % 2 != 0) {
        WriteFileAtomically(APath, Old.substr(0, 2) + EncodeTextAs(OldText + Added, Encoding));
        return;
    }
    std::optional<off_t> Keep;
    if (Existing)
        Keep = static_cast<off_t>(Old.size());
    AppendBytes(APath, Keep, EncodeTextAs(Added, Encoding));
}

// What a line does, trimmed as the word lists trim it; nothing for a line
// without a word.
std::optional<TPersonalLine> ParseLine(std::u16string_view AText)
{
    const std::u16string_view Line = TrimBlanks(AText);
    const bool bExcluded = Line.starts_with(u'-');
    const std::u16string_view Word = bExcluded ? TrimBlanks(Line.substr(1)) : Line;
    if (HoldsControl(Line) || TallyOf(Word) == TLetters())
        return std::nullopt;
    return TPersonalLine{std::u16string(Word), bExcluded};
}

bool SaysTheSame(const TPersonalLine& ALine, bool bExcluded, std::u16string_view AFolded)
{
    return ALine.bExcluded == bExcluded && FoldCase(ALine.Word) == AFolded;
}

// Calls AVisit with the bytes of each line of AFile, a whole list, and with
// what the line does.
template <typename TVisit> void ForEachListLine(std::string_view AFile, TVisit AVisit)
{
    const TTextEncoding Encoding = DetectListEncoding(AFile);
    for (const std::string_view Line :
         ListLines(AFile.substr(ByteOrderMark(Encoding).size()), Encoding))
        AVisit(Line, ParseLine(DecodeListLine(Line, Encoding)));
}

} // namespace

void AddPersonalWord(const std::string& APath, std::u16string_view AWord)
{
    AppendLine(APath, AWord);
}

void ExcludePersonalWord(const std::string& APath, std::u16string_view AWord)
{
    AppendLine(APath, u"-" + std::u16string(AWord));
}

std::vector<TPersonalLine> PersonalLines(const std::string& APath)
{
    const std::optional<std::string> File = ReadFileIfExists(APath);
    return File ? PersonalLinesOf(*File) : std::vector<TPersonalLine>();
}

std::vector<TPersonalLine> PersonalLinesOf(std::string_view AFile)
{
    std::vector<TPersonalLine> Result;
    ForEachListLine(AFile, [&](std::string_view, const std::optional<TPersonalLine>& ALine) {
        if (!ALine)
            return;
        const std::u16string Folded = FoldCase(ALine->Word);
        for (const TPersonalLine& Seen : Result)
            if (SaysTheSame(Seen, ALine->bExcluded, Folded))
                return;
        Result.push_back(*ALine);
    });
    return Result;
}

bool RemovePersonalLine(const std::string& APath, const TPersonalLine& ALine)
{
    const TFileLock Lock(APath);
    RestoreInterruptedSave(APath);
    const std::optional<std::string> File = ReadFileIfExists(APath);
    if (!File)
        return false;
    const std::u16string Folded = FoldCase(ALine.Word);
    std::string Kept(ByteOrderMark(DetectListEncoding(*File)));
    bool bRemoved = false;
    ForEachListLine(*File, [&](std::string_view ABytes, const std::optional<TPersonalLine>& ASaid) {
        if (ASaid && SaysTheSame(*ASaid, ALine.bExcluded, Folded))
            bRemoved = true;
        else
            Kept += ABytes;
    });
    if (bRemoved)
        WriteFileAtomically(APath, Kept);
    return bRemoved;
}
