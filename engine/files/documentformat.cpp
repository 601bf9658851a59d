// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/documentformat.h"

#include "letters/casefold.h"
#include "files/fileerror.h"
#include "files/hugepages.h"
#include "files/inifile.h"
#include "files/initext.h"
#include "files/textencoding.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <unordered_set>

namespace {

static_assert(std::endian::native == std::endian::little,
              "documents hold little-endian integers and UTF-16LE text as they stand in memory");

constexpr unsigned char SignatureByte = 0x13;
constexpr char CurrentLayout = 'b';
constexpr char EarlierLayout = 'J';
constexpr char OrderStored = 0x01;
constexpr std::size_t OrderBytes = LetterCount * sizeof(char16_t);
// The order is copied to and from files as raw bytes, so it must be exactly LetterCount UTF-16
// code units and safe to memcpy.
static_assert(sizeof(TLetterOrder) == OrderBytes && std::is_trivially_copyable_v<TLetterOrder>);

// Walks the bytes of a byte-layout document, refusing to read past the end.
class TByteReader
{
public:
    // Only a view and a reference are kept, so the bytes and the path must outlive the reader.
    // Copies share both, each with its own position.
    TByteReader(std::string_view ABytes, const std::string& APath) : FBytes(ABytes), FPath(APath) {}

    bool AtEnd() const { return FPos >= FBytes.size(); }

    char Byte(const char* AWhat)
    {
        Need(1, AWhat);
        return FBytes[FPos++];
    }

    void Copy(void* ATarget, std::size_t ASize, const char* AWhat)
    {
        Need(ASize, AWhat);
        std::memcpy(ATarget, FBytes.data() + FPos, ASize);
        FPos += ASize;
    }

    std::u16string Text(const std::string& AWhat)
    {
        // SkipText has already checked the record and moved past it, so the text is copied from
        // just behind the new position. For example, a length of 3 read at offset 10 leaves FPos
        // at 20, and the six bytes come from 14.
        const std::size_t Length = SkipText(AWhat);
        std::u16string Result(Length, u'\0');
        std::memcpy(Result.data(), FBytes.data() + FPos - Length * sizeof(char16_t),
                    Length * sizeof(char16_t));
        return Result;
    }

    // Checks the length of the record at the read position and moves past
    // the record; returns the length in code units.
    std::size_t SkipText(const std::string& AWhat)
    {
        const std::size_t LengthAt = FPos;
        int32_t Length;
        // The message is only put together for a file that fails.
        if (sizeof Length > FBytes.size() - FPos)
            Fail("the file ends inside the length of " + AWhat, FPos);
        std::memcpy(&Length, FBytes.data() + FPos, sizeof Length);
        FPos += sizeof Length;
        // A negative count would become an enormous size_t below, so it gets its own message here.
        if (Length < 0)
            Fail("the length of " + AWhat + " is negative (" + std::to_string(Length) + ")",
                 LengthAt);
        const std::size_t Size = static_cast<std::size_t>(Length) * sizeof(char16_t);
        if (Size > FBytes.size() - FPos)
            Fail("the length of " + AWhat + " (" + std::to_string(Length) +
                     " code units) runs past the end of the file (" +
                     std::to_string(FBytes.size()) + " bytes)",
                 LengthAt);
        FPos += Size;
        return static_cast<std::size_t>(Length);
    }

private:
    void Need(std::size_t ASize, const std::string& AWhat) const
    {
        // The check subtracts from the size rather than adding to FPos. Every read keeps FPos at
        // most the size, so this cannot wrap, even for a huge ASize.
        if (ASize > FBytes.size() - FPos)
            Fail("the file ends inside " + AWhat, FPos);
    }

    [[noreturn]] void Fail(const std::string& AProblem, std::size_t AOffset) const
    {
        // For example: "the file ends inside the sentence at byte offset 2".
        throw EDocumentError(FPath, AProblem + " at byte offset " + std::to_string(AOffset));
    }

    std::string_view FBytes;
    const std::string& FPath;
    std::size_t FPos = 0;
};

std::string AttemptName(std::size_t ANumber)
{
    return "attempt " + std::to_string(ANumber);
}

TLetterOrder ReadOrder(TByteReader& AReader)
{
    TLetterOrder Order;
    // Copy throws if fewer than OrderBytes remain. Only a wrong content is forgiven, not a short
    // file.
    AReader.Copy(&Order, OrderBytes, "the letter order");
    // The order only decides how letters are listed: a damaged one is not
    // worth losing the attempts over.
    return Order.IsPermutation() ? Order : TLetterOrder();
}

void AppendBytes(std::string& AOut, const void* AData, std::size_t ASize)
{
    AOut.append(static_cast<const char*>(AData), ASize);
}

void AppendText(std::string& AOut, std::u16string_view AText)
{
    // Each text is written in the form SkipText reads: a 32-bit count of code units, then the
    // units. For example, u"ab" becomes 4 bytes holding 2, then 4 bytes of text.
    const auto Length = static_cast<int32_t>(AText.size());
    AppendBytes(AOut, &Length, sizeof Length);
    AppendBytes(AOut, AText.data(), AText.size() * sizeof(char16_t));
}

} // namespace

bool IsByteLayout(std::string_view ABytes)
{
    // The cast makes the comparison hold whether char is signed or not.
    return ABytes.size() >= 2 && static_cast<unsigned char>(ABytes[0]) == SignatureByte &&
           (ABytes[1] == CurrentLayout || ABytes[1] == EarlierLayout);
}

namespace {

// The legacy layout's entries besides the attempts: the sentence and the
// attempt being edited.
constexpr std::size_t LegacyEntriesBesideAttempts = 2;

struct TLayoutFound
{
    TDocumentLayout Layout;
    // For INI text, its count of entries.
    std::size_t Entries = 0;
};

// The one place where a file's layout is decided.
TLayoutFound FindLayout(std::string_view ABytes)
{
    if (IsByteLayout(ABytes))
        return {TDocumentLayout::dlBytes};
    if (const std::optional<std::size_t> Entries = IniTextEntries(ABytes))
        return {TDocumentLayout::dlIniText, *Entries};
    return {TDocumentLayout::dlNotDocument};
}

} // namespace

TDocumentLayout DocumentLayoutOf(std::string_view ABytes)
{
    return FindLayout(ABytes).Layout;
}

// Every entry of INI text is held while it is read, duplicates and entries
// of other sections too: too many are refused before that.
TDocument ParseDocument(std::string_view ABytes, const std::string& APath)
{
    const TLayoutFound Found = FindLayout(ABytes);
    // Two entries beyond the attempt limit are allowed, for the sentence and the current attempt:
    // 100,002 entries pass and 100,003 are refused. Byte layouts are counted inside
    // ParseByteLayout instead.
    constexpr std::size_t MaxEntries = MaxDocumentAttempts + LegacyEntriesBesideAttempts;
    switch (Found.Layout) {
    case TDocumentLayout::dlBytes:
        return ParseByteLayout(ABytes, APath);
    case TDocumentLayout::dlIniText:
        if (Found.Entries > MaxEntries)
            throw ETooManyAttemptsError(APath, TDocumentRecords::drEntries, Found.Entries,
                                        MaxEntries);
        return ParseLegacyLayout(ABytes);
    default:
        throw ENotADocumentError(APath);
    }
}

TDocument ParseByteLayout(std::string_view ABytes, const std::string& APath)
{
    TByteReader Reader(ABytes, APath);
    TDocument Document;
    Reader.Byte("the signature");
    // The first byte is only stepped over. Only the current layout has an order flag; the earlier
    // one goes straight to the sentence with a flag of 0.
    const char Flag =
        Reader.Byte("the signature") == CurrentLayout ? Reader.Byte("the order flag") : 0;
    // A flag above zero as a signed byte means an order follows. A flag of 0, or any byte from
    // 0x80 up, stores a default-constructed order, so a byte layout always sets Order.
    Document.Order = static_cast<signed char>(Flag) > 0 ? ReadOrder(Reader) : TLetterOrder();
    Document.Sentence = Reader.Text("the sentence");
    // A first pass over the records checks them all and sizes the list, so
    // that the texts are copied once into a list that never grows.
    TByteReader Counter = Reader;
    std::size_t Count = 0;
    // Every record is checked here, so a damaged one throws before any attempt is allocated.
    while (!Counter.AtEnd())
        Counter.SkipText(AttemptName(++Count));
    if (Count > MaxDocumentAttempts)
        throw ETooManyAttemptsError(APath, TDocumentRecords::drAttempts, Count,
                                    MaxDocumentAttempts);
    Document.Attempts.reserve(Count);
    while (Document.Attempts.size() < Count)
        Document.Attempts.push_back(Reader.Text(AttemptName(Document.Attempts.size() + 1)));
    if (Document.Attempts.empty())
        Document.Attempts.emplace_back();
    return Document;
}

TDocument ParseLegacyLayout(std::string_view ABytes)
{
    const TIniFile Ini(DecodeText(ABytes));
    TDocument Document;
    Document.Sentence = Ini.ReadString(u"MAIN", u"frase", u"");
    std::unordered_set<std::u16string> Seen;
    // Values keep their file order. A value whose FoldCase equals an earlier one's is dropped.
    for (std::u16string& Value : Ini.ReadSectionValues(u"COMPLETI"))
        if (Seen.insert(FoldCase(Value)).second)
            Document.Attempts.push_back(std::move(Value));
    std::u16string Current = Ini.ReadString(u"MAIN", u"anagramma", u"");
    // The attempt being edited goes first, unless it is empty or already among the values kept.
    if (!Current.empty() && !Seen.contains(FoldCase(Current)))
        Document.Attempts.insert(Document.Attempts.begin(), std::move(Current));
    if (Document.Attempts.empty())
        Document.Attempts.emplace_back();
    return Document;
}

std::string SerializeByteLayout(const TLetterOrder& AOrder, std::u16string_view ASentence,
                                const std::vector<std::u16string_view>& AAttempts)
{
    // The 3 bytes are the signature, the layout letter and the order flag. With an empty sentence
    // and no attempts the total is 3 + OrderBytes + 4.
    std::size_t Size = 3 + OrderBytes + sizeof(int32_t) + ASentence.size() * sizeof(char16_t);
    for (std::u16string_view Attempt : AAttempts)
        Size += sizeof(int32_t) + Attempt.size() * sizeof(char16_t);
    std::string Out;
    Out.reserve(Size);
    // The hint is given after the reserve, so it covers the buffer that the appends below fill
    // without growing it.
    AdviseHugePages(Out.data(), Size);
    Out.push_back(static_cast<char>(SignatureByte));
    Out.push_back(CurrentLayout);
    // The flag is always positive, so ParseByteLayout reads the order back.
    Out.push_back(OrderStored);
    AppendBytes(Out, &AOrder, OrderBytes);
    AppendText(Out, ASentence);
    for (std::u16string_view Attempt : AAttempts)
        AppendText(Out, Attempt);
    return Out;
}
