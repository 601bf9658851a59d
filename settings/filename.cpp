// SPDX-License-Identifier: GPL-3.0-or-later
#include "filename.h"

#include "files/utf8.h"

#include <filesystem>
#include <system_error>

namespace {

// Unlike QString::fromStdU16String, keeps a byte order mark at the start:
// a name may begin with one.
QString AsQString(const std::u16string& AText)
{
    // QChar and char16_t are both 16-bit units, so every unit is copied as it stands, with no
    // conversion that could drop or alter one.
    return QString(reinterpret_cast<const QChar*>(AText.data()),
                   static_cast<qsizetype>(AText.size()));
}

} // namespace

QString FileNameText(const std::string& ABytes)
{
    return AsQString(FileNameToUtf16(ABytes));
}

std::string FileNameBytes(const QString& AFileName)
{
    return FileNameFromUtf16(AFileName.toStdU16String());
}

QString FileNameShown(const QString& AFileName)
{
    // Going back to the raw bytes first lets the replacing decoder see each odd byte that the
    // QString carries.
    return AsQString(Utf8ToUtf16Replacing(FileNameBytes(AFileName)));
}

bool FileNameExists(const QString& AFileName)
{
    // With an error_code the call does not throw, and a path that cannot be checked counts as
    // absent.
    std::error_code Ignored;
    return std::filesystem::exists(FileNameBytes(AFileName), Ignored);
}

QString CanonicalFileName(const QString& AFileName)
{
    const std::filesystem::path Path(FileNameBytes(AFileName));
    std::error_code Error;
    std::filesystem::path Canonical = std::filesystem::canonical(Path, Error);
    // Canonical fails when the file is missing; lexically_normal then drops "." and ".." without
    // touching the disk, so links stay unresolved.
    if (Error)
        Canonical = std::filesystem::absolute(Path, Error).lexically_normal();
    // On Linux native() is the byte string itself, which FileNameText carries over unchanged.
    return FileNameText(Canonical.native());
}
