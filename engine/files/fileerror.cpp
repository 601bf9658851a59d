// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fileerror.h"

#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

std::string FullPath(const std::string& APath)
{
    std::error_code Ignored;
    // The error_code overload does not throw. On failure it yields an empty path, and the name is
    // then shown as given. lexically_normal only removes "." and ".." from the text; links are not
    // followed.
    const std::filesystem::path Absolute = std::filesystem::absolute(APath, Ignored);
    return Absolute.empty() ? APath : Absolute.lexically_normal().string();
}

EFOpenError::EFOpenError(const std::string& APath, int AErrno)
    : EFOpenError(APath, std::string(std::strerror(AErrno)))
{}

EFOpenError::EFOpenError(const std::string& APath, const std::string& AReason)
    : EFileError("Cannot open file \"" + FullPath(APath) + "\". " + AReason)
{}

EFCreateError::EFCreateError(const std::string& APath, int AErrno)
    : EFCreateError(APath, std::string(std::strerror(AErrno)))
{}

EFCreateError::EFCreateError(const std::string& APath, const std::string& AReason)
    : EFileError("Cannot create file \"" + FullPath(APath) + "\". " + AReason)
{}

// This gives, for example: Cannot read document "/w/a": the file ends inside the sentence at byte
// offset 2.
EDocumentError::EDocumentError(const std::string& APath, const std::string& AProblem)
    : EDocumentError(APath, TWholeMessage{"Cannot read document \"" + FullPath(APath) +
                                          "\": " + AProblem + "."})
{}

// Subclasses pass a TWholeMessage to set the whole text themselves, without the "Cannot read
// document" prefix.
EDocumentError::EDocumentError(const std::string& APath, const TWholeMessage& AMessage)
    : EFileError(AMessage.Text), FPath(FullPath(APath))
{}

ENotADocumentError::ENotADocumentError(const std::string& APath)
    : EDocumentError(APath,
                     TWholeMessage{"\"" + FullPath(APath) + "\" is not a Verbanto document."})
{}

// This reads, for example, "it holds 100003 entries, more than the 100002 a document may hold".
ETooManyAttemptsError::ETooManyAttemptsError(const std::string& APath, TDocumentRecords ARecords,
                                             std::size_t ACount, std::size_t ALimit)
    : EDocumentError(APath,
                     "it holds " + std::to_string(ACount) +
                         (ARecords == TDocumentRecords::drAttempts ? " attempts" : " entries") +
                         ", more than the " + std::to_string(ALimit) + " a document may hold"),
      FRecords(ARecords), FCount(ACount), FLimit(ALimit)
{}

EListMemoryError::EListMemoryError(const std::string& APath)
    : EFileError("out of memory reading the word list \"" + FullPath(APath) +
                 "\"; choose a smaller list, or close other programs and try again"),
      FPath(FullPath(APath))
{}

std::string UserErrorMessage(const std::exception_ptr& AError)
{
    try {
        // Any type other than the two caught below leaves this function still thrown.
        std::rethrow_exception(AError);
    } catch (const EFileError& Error) {
        return Error.what();
    } catch (const std::bad_alloc& Error) {
        return Error.what();
    }
}

bool IsUserError(const std::exception_ptr& AError)
{
    try {
        // The message is thrown away. Only whether the call returned matters.
        UserErrorMessage(AError);
        return true;
    } catch (...) {
        return false;
    }
}
