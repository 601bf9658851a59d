// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/personalwords.h"

#include "files/fileerror.h"
#include "files/filereading.h"
#include "files/safefile.h"
#include "files/textencoding.h"

#include <filesystem>
#include <optional>
#include <system_error>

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

void AppendLine(const std::string& APath, std::u16string_view ALine)
{
    CreateFolderOf(APath);
    const std::string Old = ReadFileIfExists(APath).value_or(std::string());
    // An empty or new file is started in UTF-8, as the lists are read.
    const TTextEncoding Encoding = Old.empty() ? TTextEncoding::teUtf8 : DetectTextEncoding(Old);
    const std::u16string OldText = DecodeText(Old);
    const std::u16string_view LineEnd =
        OldText.find(u"\r\n") != std::u16string::npos ? u"\r\n" : u"\n";
    std::u16string Added;
    if (!OldText.empty() && OldText.back() != u'\n')
        Added += LineEnd;
    Added += ALine;
    Added += LineEnd;
    WriteFileAtomically(APath, Old + EncodeTextAs(Added, Encoding));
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
