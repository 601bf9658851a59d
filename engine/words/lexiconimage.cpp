// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/lexiconimage.h"

#include "files/checksum.h"
#include "files/filecontent.h"
#include "letters/lettercounts.h"
#include "words/lexicon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <span>

namespace {

constexpr std::array<char, 8> Magic{'V', 'R', 'B', 'L', 'E', 'X', '\r', '\n'};
// Reads back as another number on a machine of the other byte order.
constexpr uint32_t ByteOrderMark = 0x01020304;
constexpr std::size_t Alignment = 8;

// Where one array lies in the file, in bytes from its start.
struct TSection
{
    uint64_t Offset;
    uint64_t Count;
};

struct THeader
{
    std::array<char, 8> Magic;
    uint32_t ByteOrder;
    uint32_t Layout;
    uint32_t HeaderSize;
    uint32_t EntrySize;
    uint32_t WordSize;
    uint32_t CharSize;
    uint64_t FileSize;
    TSection Key;
    TSection Entries;
    TSection Words;
    TSection Text;
};

using TChecksum = uint64_t;

std::size_t Aligned(std::size_t ASize)
{
    return (ASize + Alignment - 1) / Alignment * Alignment;
}

// Appends AItems at the next aligned offset and says where they went.
template <typename T> TSection Append(std::string& AFile, std::span<const T> AItems)
{
    AFile.resize(Aligned(AFile.size()));
    const TSection Section{AFile.size(), AItems.size()};
    AFile.append(reinterpret_cast<const char*>(AItems.data()), AItems.size_bytes());
    return Section;
}

// The section's items, when it lies whole within the first ALimit bytes
// and at an offset the type may be read at.
template <typename T>
std::optional<std::span<const T>> ItemsAt(std::span<const std::byte> AFile,
                                          const TSection& ASection, std::size_t ALimit)
{
    if (ASection.Offset % alignof(T) != 0 || ASection.Offset > ALimit ||
        ASection.Count > (ALimit - ASection.Offset) / sizeof(T))
        return std::nullopt;
    return std::span<const T>(reinterpret_cast<const T*>(AFile.data() + ASection.Offset),
                              ASection.Count);
}

// Eight counts at once, as a number whose low byte is the first: checking
// a large lexicon's entries one byte at a time took longer than the
// checksum of the whole file.
uint64_t EightCounts(const uint8_t* ACounts)
{
    uint64_t Value = 0;
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(&Value, ACounts, sizeof Value);
    else
        for (int I = 7; I >= 0; --I)
            Value = Value << 8 | ACounts[I];
    return Value;
}

uint32_t SumOfBytes(uint64_t AValue)
{
    const uint64_t Pairs = (AValue & 0x00FF00FF00FF00FFu) + (AValue >> 8 & 0x00FF00FF00FF00FFu);
    return static_cast<uint32_t>(Pairs * 0x0001000100010001u >> 48);
}

// Bit I set when byte I is not zero.
uint32_t NonZeroBytes(uint64_t AValue)
{
    const uint64_t High =
        (AValue | ((AValue & 0x7F7F7F7F7F7F7F7Fu) + 0x7F7F7F7F7F7F7F7Fu)) & 0x8080808080808080u;
    return static_cast<uint32_t>((High >> 7) * 0x0102040810204080u >> 56);
}

THeader ExpectedHeader()
{
    THeader Header{};
    Header.Magic = Magic;
    Header.ByteOrder = ByteOrderMark;
    Header.Layout = TLexiconImage::LayoutVersion;
    Header.HeaderSize = sizeof(THeader);
    return Header;
}

} // namespace

std::string TLexiconImage::Write(const TLexicon& ALexicon, std::string_view AKey)
{
    THeader Header = ExpectedHeader();
    Header.EntrySize = sizeof(TLexicon::TEntry);
    Header.WordSize = sizeof(TLexicon::TEntryWord);
    Header.CharSize = sizeof(char16_t);
    std::string File(sizeof Header, '\0');
    Header.Key = Append(File, std::span<const char>(AKey));
    Header.Entries = Append(File, ALexicon.FEntries.View());
    Header.Words = Append(File, ALexicon.FWords.View());
    Header.Text = Append(File, ALexicon.FText.View());
    File.resize(Aligned(File.size()));
    Header.FileSize = File.size() + sizeof(TChecksum);
    std::memcpy(File.data(), &Header, sizeof Header);
    const TChecksum Checksum = ChecksumBytes(File.data(), File.size());
    File.append(reinterpret_cast<const char*>(&Checksum), sizeof Checksum);
    return File;
}

std::shared_ptr<const TLexicon> TLexiconImage::Read(std::shared_ptr<const TFileContent> AFile,
                                                    std::string_view AKey)
{
    const std::span<const std::byte> Bytes = AFile->Bytes();
    if (Bytes.size() < sizeof(THeader) + sizeof(TChecksum))
        return nullptr;
    THeader Header;
    std::memcpy(&Header, Bytes.data(), sizeof Header);
    const THeader Expected = ExpectedHeader();
    if (Header.Magic != Expected.Magic || Header.ByteOrder != Expected.ByteOrder ||
        Header.Layout != Expected.Layout || Header.HeaderSize != Expected.HeaderSize ||
        Header.EntrySize != sizeof(TLexicon::TEntry) ||
        Header.WordSize != sizeof(TLexicon::TEntryWord) || Header.CharSize != sizeof(char16_t) ||
        Header.FileSize != Bytes.size())
        return nullptr;
    const std::size_t Body = Bytes.size() - sizeof(TChecksum);
    TChecksum Stored;
    std::memcpy(&Stored, Bytes.data() + Body, sizeof Stored);
    if (ChecksumBytes(Bytes.data(), Body) != Stored)
        return nullptr;

    const auto Key = ItemsAt<char>(Bytes, Header.Key, Body);
    const auto Entries = ItemsAt<TLexicon::TEntry>(Bytes, Header.Entries, Body);
    const auto Words = ItemsAt<TLexicon::TEntryWord>(Bytes, Header.Words, Body);
    const auto Text = ItemsAt<char16_t>(Bytes, Header.Text, Body);
    if (!Key || !Entries || !Words || !Text || std::string_view(Key->data(), Key->size()) != AKey)
        return nullptr;
    // What the search counts on of an entry, which it indexes and divides
    // by: letters A to Z only, as many as its length says, at least one,
    // the mask of those letters, and words that lie within the lexicon.
    static_assert(std::tuple_size_v<TLetterCounts> == 32);
    const auto EntryIsSound = [&Words](const TLexicon::TEntry& AEntry) {
        uint32_t Total = 0;
        uint32_t Mask = 0;
        for (int Part = 0; Part < 4; ++Part) {
            const uint64_t Counts = EightCounts(AEntry.Counts.data() + 8 * Part);
            Total += SumOfBytes(Counts);
            Mask |= NonZeroBytes(Counts) << 8 * Part;
        }
        return Mask >> LetterCount == 0 && AEntry.Mask == Mask && AEntry.Length > 0 &&
               AEntry.Length == Total && AEntry.WordCount > 0 &&
               AEntry.FirstWord <= Words->size() &&
               AEntry.WordCount <= Words->size() - AEntry.FirstWord;
    };
    if (!std::all_of(Entries->begin(), Entries->end(), EntryIsSound))
        return nullptr;
    for (const TLexicon::TEntryWord& Word : *Words)
        if (Word.TextStart > Text->size() || Word.TextLength > Text->size() - Word.TextStart)
            return nullptr;
    const std::u16string_view AllText(Text->data(), Text->size());
    return std::shared_ptr<const TLexicon>(
        new TLexicon(*Entries, *Words, AllText, std::move(AFile)));
}
