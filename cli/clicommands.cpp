// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommands.h"

#include "attempts/anagramengine.h"
#include "search/anagramsearch.h"
#include "files/documentformat.h"
#include "files/fileerror.h"
#include "words/lexicon.h"
#include "attempts/residuallines.h"
#include "files/safefile.h"
#include "settings/settingsfile.h"
#include "settings/settingsfolder.h"
#include "letters/tally.h"
#include "files/utf8.h"
#include "words/wordlist.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <istream>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace {

constexpr const char* HelpText =
    "Usage: verbanto-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Letter tallies of anagram attempts, as Verbanto counts them: case is\n"
    "ignored, accented Latin letters count as their base letters A to Z,\n"
    "everything else is ignored. Arguments are UTF-8.\n"
    "\n"
    "Commands:\n"
    "  normalize TEXT             print the letters A to Z that TEXT holds\n"
    "  tally SENTENCE [ATTEMPT]   print, as one JSON object, the attempt's status,\n"
    "                             the count of each letter still free (negative\n"
    "                             when used in excess) and the residual vowels\n"
    "                             and consonants\n"
    "  show FILE                  print a document (any layout) as one JSON object\n"
    "  new OUT --sentence S [--attempt A]... [--order ORDER]\n"
    "                             write a document; ORDER lists the letters A to Z\n"
    "                             in the order residual letters are shown\n"
    "  convert IN OUT             read a document in any layout, write the current one\n"
    "  words [--dictionary FILE]... [--limit N] [--each-line] SENTENCE [ATTEMPT]\n"
    "                             print, as one JSON object, how many words fit the\n"
    "                             letters still free, the best of them (200, or N;\n"
    "                             0 for all) and the percent of vowels among those\n"
    "                             letters. Without --dictionary the words are those\n"
    "                             of the list chosen in the program's options (else\n"
    "                             /usr/share/dict/italian), the personal list\n"
    "                             parole.txt and a, e, è, i, o. --each-line reads\n"
    "                             one ATTEMPT per line of standard input and prints\n"
    "                             one object per line\n"
    "  anagrams [--dictionary FILE]... [--max-words N] [--min-length N]\n"
    "           [--contain TEXT] [--limit N] [--timeout-ms N] SENTENCE [ATTEMPT]\n"
    "                             print the anagrams of the letters still free,\n"
    "                             one JSON object {\"words\": [...]} per line, the\n"
    "                             words as for words; then {\"done\": D, \"count\": C},\n"
    "                             D true when the search was complete, false when\n"
    "                             the limit (1000, or N; 0 for none) or the\n"
    "                             timeout (none, or N ms) cut it. --max-words\n"
    "                             counts the words found, --min-length their\n"
    "                             letters; --contain puts TEXT's words first in\n"
    "                             every result\n"
    "  --help                     print this text\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read or written or\n"
    "memory runs out, 2 on a usage error.\n";

class EUsage : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

std::u16string Decoded(const std::string& AArgument)
{
    std::optional<std::u16string> Text = Utf8ToUtf16(AArgument);
    if (!Text)
        throw EUsage("argument is not valid UTF-8");
    return *Text;
}

// Normalisations and residual lines hold nothing but ASCII.
std::string Ascii(const std::u16string& AText)
{
    return std::string(AText.begin(), AText.end());
}

const char* StatusName(TAnagramStatus AStatus)
{
    switch (AStatus) {
    case TAnagramStatus::asEmpty:
        return "empty";
    case TAnagramStatus::asIncomplete:
        return "incomplete";
    case TAnagramStatus::asComplete:
        return "complete";
    case TAnagramStatus::asExcess:
        return "excess";
    }
    return "unknown";
}

nlohmann::ordered_json LettersOf(const TAnagram& AAnagram)
{
    nlohmann::ordered_json Letters = nlohmann::ordered_json::object();
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Letters[std::string(1, static_cast<char>(L))] = AAnagram.GetLetters(L);
    return Letters;
}

void Normalize(const std::vector<std::string>& AArgs, std::ostream& Out)
{
    if (AArgs.size() != 2)
        throw EUsage("normalize takes one TEXT");
    Out << Ascii(TAnagramEngine::Normalize(Decoded(AArgs[1]))) << '\n';
}

void Tally(const std::vector<std::string>& AArgs, std::ostream& Out)
{
    if (AArgs.size() != 2 && AArgs.size() != 3)
        throw EUsage("tally takes a SENTENCE and an optional ATTEMPT");
    TAnagramEngine Engine;
    Engine.SetSentence(Decoded(AArgs[1]));
    if (AArgs.size() == 3)
        Engine.SetCurrentAnagramString(Decoded(AArgs[2]));

    const TResidualLines Lines = BuildResidualLines(Engine);

    nlohmann::ordered_json Result;
    Result["status"] = StatusName(Engine.CurrentAnagram().Status());
    Result["letters"] = LettersOf(Engine.CurrentAnagram());
    Result["vowels"] = Ascii(Lines.Vowels);
    Result["consonants"] = Ascii(Lines.Consonants);
    Out << Result.dump() << '\n';
}

nlohmann::ordered_json AttemptOf(const TAnagram& AAnagram)
{
    nlohmann::ordered_json Attempt;
    Attempt["text"] = Utf16ToUtf8(AAnagram.Anagram());
    Attempt["status"] = StatusName(AAnagram.Status());
    Attempt["letters"] = LettersOf(AAnagram);
    return Attempt;
}

// Written one attempt at a time: held whole, the JSON of a document of
// short attempts takes hundreds of times the memory of the file.
void Show(const std::vector<std::string>& AArgs, std::ostream& Out)
{
    if (AArgs.size() != 2)
        throw EUsage("show takes one FILE");
    TAnagramEngine Engine;
    Engine.Load(AArgs[1]);
    std::u16string Order;
    for (char16_t P = u'A'; P <= u'Z'; ++P)
        Order.push_back(Engine.GetLetterAtPosition(P));
    nlohmann::ordered_json Head;
    Head["sentence"] = Utf16ToUtf8(Engine.Sentence());
    Head["order"] = Ascii(Order);
    std::string Opening = Head.dump();
    Opening.pop_back(); // its closing brace comes after the attempts
    Out << Opening << ",\"attempts\":[";
    for (int32_t I = 0; I < Engine.AnagramsCount(); ++I)
        Out << (I > 0 ? "," : "") << AttemptOf(Engine.GetAnagram(I)).dump();
    Out << "]}\n";
}

TLetterOrder ParsedOrder(const std::string& AText)
{
    TLetterOrder Order;
    if (AText.size() != static_cast<std::size_t>(LetterCount))
        throw EUsage("ORDER must list the 26 letters A to Z");
    for (int I = 0; I < LetterCount; ++I)
        Order[static_cast<char16_t>(u'A' + I)] = static_cast<unsigned char>(AText[I]);
    if (!Order.IsPermutation())
        throw EUsage("ORDER must list each of the letters A to Z once");
    return Order;
}

void New(const std::vector<std::string>& AArgs)
{
    if (AArgs.size() < 2)
        throw EUsage("new takes a file name OUT");
    std::optional<std::u16string> Sentence;
    std::vector<std::u16string> Attempts;
    TLetterOrder Order;
    for (std::size_t I = 2; I < AArgs.size(); I += 2) {
        if (I + 1 >= AArgs.size())
            throw EUsage("option " + AArgs[I] + " needs a value");
        const std::string& Value = AArgs[I + 1];
        if (AArgs[I] == "--sentence")
            Sentence = Decoded(Value);
        else if (AArgs[I] == "--attempt")
            Attempts.push_back(Decoded(Value));
        else if (AArgs[I] == "--order")
            Order = ParsedOrder(Value);
        else
            throw EUsage("unknown option '" + AArgs[I] + "'");
    }
    if (!Sentence)
        throw EUsage("new needs --sentence");
    if (Attempts.empty())
        Attempts.emplace_back();
    const std::vector<std::u16string_view> Views(Attempts.begin(), Attempts.end());
    WriteFileAtomically(AArgs[1], SerializeByteLayout(Order, *Sentence, Views));
}

void Convert(const std::vector<std::string>& AArgs)
{
    if (AArgs.size() != 3)
        throw EUsage("convert takes IN and OUT");
    TAnagramEngine Engine;
    Engine.Load(AArgs[1]);
    Engine.Save(AArgs[2]);
}

// What the commands on word lists were given; each command accepts only
// some of the options and sets its own defaults.
struct TListArguments
{
    std::vector<std::string> Dictionaries;
    std::size_t Limit = 0;
    bool bEachLine = false;
    uint32_t MaxWords = 0;
    uint32_t MinLength = 0;
    std::u16string Contain;
    std::chrono::milliseconds Timeout{0};
    std::vector<std::u16string> Texts; // the sentence, then the attempt if given
};

template <typename T> T ParsedNumber(const std::string& AOption, const std::string& AText)
{
    T Number = 0;
    const auto [End, Error] = std::from_chars(AText.data(), AText.data() + AText.size(), Number);
    if (AText.empty() || Error != std::errc() || End != AText.data() + AText.size())
        throw EUsage(AOption + " takes a whole number, not '" + AText + "'");
    return Number;
}

TListArguments ParsedListArguments(const std::vector<std::string>& AArgs,
                                   std::initializer_list<std::string_view> AAccepted,
                                   TListArguments ADefaults)
{
    TListArguments Result = std::move(ADefaults);
    for (std::size_t I = 1; I < AArgs.size(); ++I) {
        const std::string& Arg = AArgs[I];
        if (!Arg.starts_with("--")) {
            Result.Texts.push_back(Decoded(Arg));
            continue;
        }
        if (std::find(AAccepted.begin(), AAccepted.end(), Arg) == AAccepted.end())
            throw EUsage("unknown option '" + Arg + "'");
        if (Arg == "--each-line") {
            Result.bEachLine = true;
            continue;
        }
        if (I + 1 >= AArgs.size())
            throw EUsage("option " + Arg + " needs a value");
        const std::string& Value = AArgs[++I];
        if (Arg == "--dictionary")
            Result.Dictionaries.push_back(Value);
        else if (Arg == "--limit")
            Result.Limit = ParsedNumber<std::size_t>(Arg, Value);
        else if (Arg == "--max-words")
            Result.MaxWords = ParsedNumber<uint32_t>(Arg, Value);
        else if (Arg == "--min-length")
            Result.MinLength = ParsedNumber<uint32_t>(Arg, Value);
        else if (Arg == "--contain")
            Result.Contain = Decoded(Value);
        else if (Arg == "--timeout-ms")
            Result.Timeout = std::chrono::milliseconds(ParsedNumber<uint32_t>(Arg, Value));
    }
    return Result;
}

TWordList WordListFor(const TListArguments& AArguments)
{
    if (AArguments.Dictionaries.empty())
        return DefaultWordList(ConfiguredWordListPath(), PersonalWordListPath());
    TWordList List;
    for (const std::string& Path : AArguments.Dictionaries)
        List.AddListFile(Path);
    return List;
}

// The letters still free once the attempt is taken from the sentence;
// letters used in excess do not count against the rest.
TLetters RemainderAfter(const TLetters& ASentence, std::u16string_view AAttempt)
{
    TLetters Tally = ASentence;
    TAnagram::ProcessString(AAttempt, false, Tally);
    return RemainderOf(Tally);
}

std::u16string_view TypedAttempt(const TListArguments& AArguments)
{
    return AArguments.Texts.size() > 1 ? std::u16string_view(AArguments.Texts[1])
                                       : std::u16string_view();
}

void PrintWordsThatFit(const TSentenceView& AView, const TLetters& ASentence,
                       std::u16string_view AAttempt, std::size_t ALimit, std::ostream& Out)
{
    TWordQuery Query;
    Query.Remainder = RemainderAfter(ASentence, AAttempt);
    Query.Limit = ALimit;
    const TWordMatches Matches = AView.Find(Query);
    nlohmann::ordered_json Result;
    Result["count"] = Matches.Count;
    Result["words"] = nlohmann::ordered_json::array();
    for (const std::u16string& Word : Matches.Words)
        Result["words"].push_back(Utf16ToUtf8(Word));
    Result["vowels"] = VowelPercent(Query.Remainder);
    Out << Result.dump() << '\n' << std::flush;
}

void Words(const std::vector<std::string>& AArgs, std::istream& In, std::ostream& Out)
{
    TListArguments Defaults;
    Defaults.Limit = 200;
    const TListArguments Arguments =
        ParsedListArguments(AArgs, {"--dictionary", "--limit", "--each-line"}, Defaults);
    if (Arguments.Texts.empty() || Arguments.Texts.size() > (Arguments.bEachLine ? 1u : 2u))
        throw EUsage(Arguments.bEachLine ? "words --each-line takes a SENTENCE"
                                         : "words takes a SENTENCE and an optional ATTEMPT");
    const TLexicon Lexicon(WordListFor(Arguments).Words());
    const TLetters Sentence = TallyOf(Arguments.Texts[0]);
    const TSentenceView View(Lexicon, Sentence);
    if (!Arguments.bEachLine) {
        PrintWordsThatFit(View, Sentence, TypedAttempt(Arguments), Arguments.Limit, Out);
        return;
    }
    std::string Line;
    while (std::getline(In, Line)) {
        if (Line.ends_with('\r'))
            Line.pop_back();
        const std::optional<std::u16string> Attempt = Utf8ToUtf16(Line);
        if (!Attempt)
            throw EUsage("a line of standard input is not valid UTF-8");
        PrintWordsThatFit(View, Sentence, *Attempt, Arguments.Limit, Out);
    }
}

// Escapes as a dumped JSON value does, short forms included. By hand
// because a JSON value built per result made a million results half again
// as slow to print.
void AppendJsonString(std::string& AOut, std::string_view AText)
{
    AOut += '"';
    for (const char C : AText) {
        switch (C) {
        case '"':
            AOut += "\\\"";
            break;
        case '\\':
            AOut += "\\\\";
            break;
        case '\b':
            AOut += "\\b";
            break;
        case '\f':
            AOut += "\\f";
            break;
        case '\n':
            AOut += "\\n";
            break;
        case '\r':
            AOut += "\\r";
            break;
        case '\t':
            AOut += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(C) < 0x20) {
                constexpr const char* Hex = "0123456789abcdef";
                AOut += "\\u00";
                AOut += Hex[static_cast<unsigned char>(C) >> 4];
                AOut += Hex[C & 0xF];
            } else {
                AOut += C;
            }
        }
    }
    AOut += '"';
}

// One line per result, a batch written at once: a long search shows its
// results as it goes without paying a write per line.
void Anagrams(const std::vector<std::string>& AArgs, std::ostream& Out)
{
    TListArguments Defaults;
    Defaults.Limit = 1000;
    const TListArguments Arguments = ParsedListArguments(
        AArgs,
        {"--dictionary", "--limit", "--max-words", "--min-length", "--contain", "--timeout-ms"},
        Defaults);
    if (Arguments.Texts.empty() || Arguments.Texts.size() > 2)
        throw EUsage("anagrams takes a SENTENCE and an optional ATTEMPT");
    const auto Lexicon = std::make_shared<const TLexicon>(WordListFor(Arguments).Words());
    const TLetters Sentence = TallyOf(Arguments.Texts[0]);
    TAnagramSearch Search(Lexicon, Sentence);
    TAnagramQuery Query;
    Query.Remainder = RemainderAfter(Sentence, TypedAttempt(Arguments));
    Query.Contain = Arguments.Contain;
    Query.MaxWords = Arguments.MaxWords;
    Query.MinLength = Arguments.MinLength;
    Query.Limit = Arguments.Limit;
    Query.Budget = Arguments.Timeout;
    std::string Lines;
    const TSearchOutcome Outcome = Search.Run(Query, [&](std::vector<TAnagramWords>&& ABatch) {
        Lines.clear();
        for (const TAnagramWords& Result : ABatch) {
            Lines += "{\"words\":[";
            for (std::size_t I = 0; I < Result.size(); ++I) {
                if (I > 0)
                    Lines += ',';
                AppendJsonString(Lines, Utf16ToUtf8(Result[I]));
            }
            Lines += "]}\n";
        }
        Out.write(Lines.data(), static_cast<std::streamsize>(Lines.size()));
        // No point searching on for output nobody gets.
        return Out.good();
    });
    Out << "{\"done\":" << (Outcome.End == TSearchEnd::Complete ? "true" : "false")
        << ",\"count\":" << Outcome.Count << "}\n";
    if (!Out.flush())
        throw EFileError("cannot write the results to standard output");
}

} // namespace

int RunCli(const std::vector<std::string>& AArgs, std::istream& In, std::ostream& Out,
           std::ostream& Err)
{
    try {
        if (AArgs.empty())
            throw EUsage("no command given");
        const std::string& Command = AArgs[0];
        if (Command == "--help" || Command == "-h")
            Out << HelpText;
        else if (Command == "normalize")
            Normalize(AArgs, Out);
        else if (Command == "tally")
            Tally(AArgs, Out);
        else if (Command == "show")
            Show(AArgs, Out);
        else if (Command == "new")
            New(AArgs);
        else if (Command == "convert")
            Convert(AArgs);
        else if (Command == "words")
            Words(AArgs, In, Out);
        else if (Command == "anagrams")
            Anagrams(AArgs, Out);
        else
            throw EUsage("unknown command '" + Command + "'");
        return ExitSuccess;
    } catch (const EUsage& Error) {
        Err << "verbanto-cli: " << Error.what() << "\nTry 'verbanto-cli --help'.\n";
        return ExitUsage;
    } catch (const EFileError& Error) {
        Err << "verbanto-cli: " << Error.what() << '\n';
        return ExitFileError;
    } catch (const std::bad_alloc&) {
        Err << "verbanto-cli: out of memory\n";
        return ExitFileError;
    }
}
