// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>

// Failures the user can act on: a document, the settings or a word list
// that could not be read or written. what() is the text shown to the user.
class EFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The file could not be opened or read; carries the system's description.
class EFOpenError : public EFileError
{
public:
    EFOpenError(const std::string& APath, int AErrno);
    EFOpenError(const std::string& APath, const std::string& AReason);
};

// The file could not be created or written; carries the system's description.
class EFCreateError : public EFileError
{
public:
    EFCreateError(const std::string& APath, int AErrno);
    EFCreateError(const std::string& APath, const std::string& AReason);
};

// The file was read but does not hold a well-formed document.
class EDocumentError : public EFileError
{
public:
    EDocumentError(const std::string& APath, const std::string& AProblem);
    // The full path, for messages in the user's language.
    const std::string& Path() const { return FPath; }

protected:
    struct TWholeMessage
    {
        std::string Text;
    };
    EDocumentError(const std::string& APath, const TWholeMessage& AMessage);

private:
    std::string FPath;
};

// The file is neither a document in a byte layout nor the INI text of the
// legacy one: a damaged document, or no document at all.
class ENotADocumentError : public EDocumentError
{
public:
    explicit ENotADocumentError(const std::string& APath);
};

// What a document holds too many of: attempt records in a byte layout,
// entries in the legacy INI text, where each may be an attempt.
enum class TDocumentRecords
{
    drAttempts,
    drEntries,
};

// The document holds more attempts than a document may; refused before
// they take any memory.
class ETooManyAttemptsError : public EDocumentError
{
public:
    ETooManyAttemptsError(const std::string& APath, TDocumentRecords ARecords, std::size_t ACount,
                          std::size_t ALimit);
    TDocumentRecords Records() const { return FRecords; }
    std::size_t Count() const { return FCount; }
    std::size_t Limit() const { return FLimit; }

private:
    TDocumentRecords FRecords;
    std::size_t FCount;
    std::size_t FLimit;
};

// Memory ran out while a word list was read: the list is too large for the
// memory there is. Path() is the list, for messages in the user's language.
class EListMemoryError : public EFileError
{
public:
    explicit EListMemoryError(const std::string& APath);
    const std::string& Path() const { return FPath; }

private:
    std::string FPath;
};

// The full path that messages name.
std::string FullPath(const std::string& APath);

// What the user is told of AError: the message of an EFileError, or of
// memory running out. Any other error is the program's own fault, a broken
// contract that the user can do nothing about; it is rethrown, so that it
// never passes for one of theirs.
std::string UserErrorMessage(const std::exception_ptr& AError);
// Whether AError is such a failure of the user's.
bool IsUserError(const std::exception_ptr& AError);
