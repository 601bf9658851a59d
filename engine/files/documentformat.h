// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "letters/letters.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A document as read from a file, before it replaces anything in the engine.
struct TDocument
{
    std::u16string Sentence;
    // None for the legacy layout, which stores no order: the engine keeps its own.
    std::optional<TLetterOrder> Order;
    // Never empty: a document without attempts reads as one empty attempt.
    std::vector<std::u16string> Attempts;
};

// The most attempts a document may hold: far above any document written by
// hand, low enough that the window can show a tab for each.
inline constexpr std::size_t MaxDocumentAttempts = 100'000;

enum class TDocumentLayout
{
    dlBytes,       // the current or the earlier byte layout
    dlIniText,     // the legacy layout: INI text, with or without its keys
    dlNotDocument, // neither: damaged, or never a document
};

// Whether the bytes carry one of the two byte-layout signatures.
bool IsByteLayout(std::string_view ABytes);

// Which reader a file's bytes go to, decided once for every caller.
TDocumentLayout DocumentLayoutOf(std::string_view ABytes);

// Reads a document in whichever layout DocumentLayoutOf finds. Throws
// ENotADocumentError naming APath for bytes that are no document,
// ETooManyAttemptsError for INI text of more entries than the attempts a
// document may hold, its sentence and its current attempt, and what the
// readers below throw.
TDocument ParseDocument(std::string_view ABytes, const std::string& APath);

// Reads the current or the earlier byte layout. Throws EDocumentError naming
// APath, what is wrong and where, for a file that is cut short or holds an
// impossible length, ETooManyAttemptsError for one with more than
// MaxDocumentAttempts attempts.
TDocument ParseByteLayout(std::string_view ABytes, const std::string& APath);

// Reads the old INI-style layout; it has no way to be malformed.
TDocument ParseLegacyLayout(std::string_view ABytes);

// The current byte layout.
std::string SerializeByteLayout(const TLetterOrder& AOrder, std::u16string_view ASentence,
                                const std::vector<std::u16string_view>& AAttempts);
