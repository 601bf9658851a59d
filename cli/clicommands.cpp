// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicommands.h"

#include "attempts/anagramengine.h"
#include "attempts/exporttext.h"
#include "attempts/residuallines.h"
#include "files/documentformat.h"
#include "files/fileerror.h"
#include "files/safefile.h"
#include "files/utf8.h"
#include "letters/normalize.h"
#include "letters/tally.h"
#include "search/anagramsearch.h"
#include "settings/settingsfile.h"
#include "settings/settingsfolder.h"
#include "words/language.h"
#include "words/lexicon.h"
#include "words/lexiconcache.h"
#include "words/wordlist.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <istream>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace {

// Every mistake in the command line is thrown as this type; RunCli catches it, prints the message
// with a pointer to --help and returns ExitUsage, so such errors are kept apart from file and
// memory failures.
class EUsage : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Rejecting bad UTF-8 here, rather than replacing the bytes, makes a malformed argument a usage
// error before any command starts its work.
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
    // Each UTF-16 unit is narrowed to one byte by truncation, so callers must pass only text whose
    // units are all below 0x80.
    return std::string(AText.begin(), AText.end());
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

// The three names match exactly and are case-sensitive. AOption appears in the message so that the
// error names the option as the user typed it.
TWordOrder ParsedWordOrder(std::string_view AOption, const std::string& AText)
{
    if (AText == "useful")
        return TWordOrder::Useful;
    if (AText == "length")
        return TWordOrder::ByLength;
    if (AText == "alphabetical")
        return TWordOrder::Alphabetical;
    throw EUsage(std::string(AOption) + " takes useful, length or alphabetical, not '" + AText +
                 "'");
}

// std::from_chars skips no whitespace and takes no '+', and for an unsigned T it also takes no
// '-'. Requiring End at the text's end rejects trailing junk: "12x" parses 12 but stops at 'x', so
// it is refused. A value too big for T, such as 5000000000 for uint32_t, fails with
// result_out_of_range.
template <typename T> T ParsedNumber(std::string_view AOption, const std::string& AText)
{
    T Number = 0;
    const auto [End, Error] = std::from_chars(AText.data(), AText.data() + AText.size(), Number);
    if (AText.empty() || Error != std::errc() || End != AText.data() + AText.size())
        throw EUsage(std::string(AOption) + " takes a whole number, not '" + AText + "'");
    return Number;
}

// What the options of a command were given; each command accepts only some
// of the options and sets its own defaults.
struct TArguments
{
    // Only the new command accepts --sentence; when the option is absent, the optional stays empty
    // and new refuses to run.
    std::optional<std::u16string> Sentence;
    // Each --attempt appends, so the attempts keep the order in which they were given.
    std::vector<std::u16string> Attempts;
    // This keeps TLetterOrder's default unless --order replaces it.
    TLetterOrder Order;
    // --dictionary may repeat. An empty list makes SourcesFor fall back to the program's own word
    // set.
    std::vector<std::string> Dictionaries;
    // Nothing: the language of the settings.
    std::optional<TLanguage> Language;
    // A value of 0 here is overwritten by the command's defaults (200 for words, 1000 for
    // anagrams) before options are read. An explicit --limit 0 then stands, which the help
    // describes as no limit.
    std::size_t Limit = 0;
    TWordOrder WordOrder = TWordOrder::Useful;
    bool bEachLine = false;
    // These stay 0 when not given and are passed unchanged into the anagram query.
    uint32_t MaxWords = 0;
    uint32_t MinLength = 0;
    std::u16string Contain;
    // When not given this is 0 and goes to the search as its Budget; the help calls that no
    // timeout.
    std::chrono::milliseconds Timeout{0};
    bool bNoNames = false;
    bool bNoCache = false;
    // Only export fills this, through --all and --format.
    TExportOptions Export;
    std::vector<std::u16string> Texts; // the sentence, then the attempt if given
};

// This is one row of the option table. bTakesValue decides whether ParsedArguments consumes the
// next argument as this option's value.
struct TOption
{
    std::string_view Name;
    bool bTakesValue;
    // Applies the option, and its value if it takes one, as it comes.
    void (*Apply)(std::string_view AName, const std::string& AValue, TArguments& AArguments);
};

// An option given twice overwrites single-valued fields, so the last one wins; repeatable ones
// such as --attempt and --dictionary append instead. A command sees only the rows whose names
// appear in its accepted list.
const TOption Options[] = {
    {"--sentence", true,
     [](std::string_view, const std::string& AValue, TArguments& A) {
         A.Sentence = Decoded(AValue);
     }},
    {"--attempt", true,
     [](std::string_view, const std::string& AValue, TArguments& A) {
         A.Attempts.push_back(Decoded(AValue));
     }},
    {"--order", true,
     [](std::string_view, const std::string& AValue, TArguments& A) {
         A.Order = ParsedOrder(AValue);
     }},
    {"--dictionary", true,
     [](std::string_view, const std::string& AValue, TArguments& A) {
         A.Dictionaries.push_back(AValue);
     }},
    {"--language", true,
     [](std::string_view AName, const std::string& AValue, TArguments& A) {
         // LanguageOfCode returns an empty optional for a code it does not know, and that is
         // turned into a usage error here.
         A.Language = LanguageOfCode(AValue);
         if (!A.Language)
             throw EUsage(std::string(AName) + " takes it or en, not '" + AValue + "'");
     }},
    {"--limit", true,
     [](std::string_view AName, const std::string& AValue, TArguments& A) {
         A.Limit = ParsedNumber<std::size_t>(AName, AValue);
     }},
    {"--sort", true,
     [](std::string_view AName, const std::string& AValue, TArguments& A) {
         A.WordOrder = ParsedWordOrder(AName, AValue);
     }},
    {"--each-line", false,
     [](std::string_view, const std::string&, TArguments& A) { A.bEachLine = true; }},
    {"--max-words", true,
     [](std::string_view AName, const std::string& AValue, TArguments& A) {
         A.MaxWords = ParsedNumber<uint32_t>(AName, AValue);
     }},
    {"--min-length", true,
     [](std::string_view AName, const std::string& AValue, TArguments& A) {
         A.MinLength = ParsedNumber<uint32_t>(AName, AValue);
     }},
    {"--contain", true,
     [](std::string_view, const std::string& AValue, TArguments& A) {
         A.Contain = Decoded(AValue);
     }},
    {"--timeout-ms", true,
     [](std::string_view AName, const std::string& AValue, TArguments& A) {
         // The value is parsed as uint32_t milliseconds, which caps the timeout at about 49.7
         // days.
         A.Timeout = std::chrono::milliseconds(ParsedNumber<uint32_t>(AName, AValue));
     }},
    {"--no-names", false,
     [](std::string_view, const std::string&, TArguments& A) { A.bNoNames = true; }},
    {"--no-cache", false,
     [](std::string_view, const std::string&, TArguments& A) { A.bNoCache = true; }},
    {"--all", false,
     [](std::string_view, const std::string&, TArguments& A) { A.Export.bAll = true; }},
    {"--format", true,
     [](std::string_view AName, const std::string& AValue, TArguments& A) {
         // Only the exact lowercase names are accepted, so "Markdown" is an error.
         if (AValue == "text")
             A.Export.Format = TExportFormat::efText;
         else if (AValue == "markdown")
             A.Export.Format = TExportFormat::efMarkdown;
         else
             throw EUsage(std::string(AName) + " takes text or markdown, not '" + AValue + "'");
     }},
};

// The option AName when the command accepts it.
const TOption* AcceptedOption(std::string_view AName,
                              std::initializer_list<std::string_view> AAccepted)
{
    // The command's list is checked before the table, so an option that exists but belongs to
    // another command (--limit given to export) is reported as unknown, just as a made-up one is.
    if (std::find(AAccepted.begin(), AAccepted.end(), AName) == AAccepted.end())
        return nullptr;
    const auto Found = std::find_if(std::begin(Options), std::end(Options),
                                    [&](const TOption& AOption) { return AOption.Name == AName; });
    return Found == std::end(Options) ? nullptr : Found;
}

// The one reader of options, for every command that has them: the
// arguments from AFirst on, each option applied in the order given. With
// bTexts, an argument that does not start with "--" is a text; without, the
// arguments are all options with values, read in pairs, so that a name
// without its value is reported as such whatever the name.
TArguments ParsedArguments(const std::vector<std::string>& AArgs, std::size_t AFirst,
                           std::initializer_list<std::string_view> AAccepted, bool bTexts,
                           TArguments ADefaults = {})
{
    // ADefaults seeds the result, so options given later override the command's own defaults.
    TArguments Result = std::move(ADefaults);
    for (std::size_t I = AFirst; I < AArgs.size(); ++I) {
        const std::string& Arg = AArgs[I];
        // Only a "--" prefix marks an option, so "-" or "-x" counts as a text.
        if (bTexts && !Arg.starts_with("--")) {
            Result.Texts.push_back(Decoded(Arg));
            continue;
        }
        const TOption* Option = AcceptedOption(Arg, AAccepted);
        // Among texts, an unknown name cannot tell whether a value follows.
        if (!Option && bTexts)
            throw EUsage("unknown option '" + Arg + "'");
        // Without bTexts, an unknown name still counts as taking a value. So "new out --foo"
        // reports that --foo needs a value, and "new out --foo x" reports it as unknown.
        const bool bValue = !Option || Option->bTakesValue;
        if (bValue && I + 1 >= AArgs.size())
            throw EUsage("option " + Arg + " needs a value");
        if (!Option)
            throw EUsage("unknown option '" + Arg + "'");
        Option->Apply(Arg, bValue ? AArgs[++I] : std::string(), Result);
    }
    return Result;
}

// The result is "unknown" only for a value outside the four enumerators the switch lists.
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

// ordered_json keeps insertion order, so the keys always come out as A to Z; a negative count
// shows a letter used in excess.
nlohmann::ordered_json LettersOf(const TAnagram& AAnagram)
{
    nlohmann::ordered_json Letters = nlohmann::ordered_json::object();
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Letters[std::string(1, static_cast<char>(L))] = AAnagram.GetLetters(L);
    return Letters;
}

// Where RunCli tells of a file whose interrupted save a reading put right.
std::ostream* Notices = nullptr;

// This points Notices at Err for as long as it lives and resets it to null on destruction,
// including when an exception unwinds. Copying is deleted so that no copy's destructor can clear
// the pointer early.
class TNoticesTo
{
public:
    explicit TNoticesTo(std::ostream& AErr) { Notices = &AErr; }
    ~TNoticesTo() { Notices = nullptr; }
    TNoticesTo(const TNoticesTo&) = delete;
    TNoticesTo& operator=(const TNoticesTo&) = delete;
};

// Outside RunCli, no TNoticesTo exists and Notices is null, so a restore is then not reported.
void TellRestored(const std::string& APath)
{
    if (Notices)
        *Notices << "verbanto-cli: the last save of \"" << FullPath(APath)
                 << "\" had been interrupted; the file was restored from its copy\n";
}

// This adapts TellRestored to the engine's callback signature; the engine argument is not needed.
void TellRestoredDocument(TAnagramEngine&, const std::string& AFileName)
{
    TellRestored(AFileName);
}

void RunNormalize(const std::vector<std::string>& AArgs, std::istream&, std::ostream& Out)
{
    // AArgs[0] is the command name, so a size of 2 means exactly one TEXT.
    if (AArgs.size() != 2)
        throw EUsage("normalize takes one TEXT");
    Out << Ascii(Normalize(Decoded(AArgs[1]))) << '\n';
}

void RunTally(const std::vector<std::string>& AArgs, std::istream&, std::ostream& Out)
{
    if (AArgs.size() != 2 && AArgs.size() != 3)
        throw EUsage("tally takes a SENTENCE and an optional ATTEMPT");
    TAnagramEngine Engine;
    Engine.SetSentence(Decoded(AArgs[1]));
    // Without an ATTEMPT, the status and counts are those of the engine's attempt before any text
    // is set.
    if (AArgs.size() == 3)
        Engine.SetCurrentAnagramString(Decoded(AArgs[2]));

    // This is built after the attempt is set, so the residual vowels and consonants reflect it.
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
void RunShow(const std::vector<std::string>& AArgs, std::istream&, std::ostream& Out)
{
    if (AArgs.size() != 2)
        throw EUsage("show takes one FILE");
    TAnagramEngine Engine;
    Engine.OnDocumentRestored = TellRestoredDocument;
    Engine.Load(AArgs[1]);
    std::u16string Order;
    // This asks, for each position A to Z, which letter stands there, giving the document's order
    // as 26 characters.
    for (char16_t P = u'A'; P <= u'Z'; ++P)
        Order.push_back(Engine.GetLetterAtPosition(P));
    nlohmann::ordered_json Head;
    Head["sentence"] = Utf16ToUtf8(Engine.Sentence());
    Head["order"] = Ascii(Order);
    // The dump of an object always ends in '}', so after pop_back the text reads like
    // {"sentence":"…","order":"…"} without its brace. The attempts array and the closing "]}" are
    // added afterwards, and the whole output parses as one object.
    std::string Opening = Head.dump();
    Opening.pop_back(); // its closing brace comes after the attempts
    Out << Opening << ",\"attempts\":[";
    // Each attempt is dumped and written before the next is built, so only one attempt's JSON
    // exists at a time.
    for (int32_t I = 0; I < Engine.AnagramsCount(); ++I)
        Out << (I > 0 ? "," : "") << AttemptOf(Engine.GetAnagram(I)).dump();
    Out << "]}\n";
}

void RunNew(const std::vector<std::string>& AArgs, std::istream&, std::ostream&)
{
    if (AArgs.size() < 2)
        throw EUsage("new takes a file name OUT");
    // Options start at index 2 because index 1 is OUT. bTexts is false, so every later argument
    // must be a name followed by its value.
    TArguments Arguments = ParsedArguments(AArgs, 2, {"--sentence", "--attempt", "--order"}, false);
    if (!Arguments.Sentence)
        throw EUsage("new needs --sentence");
    // Without --attempt, the document gets one empty attempt, so it always holds at least one.
    if (Arguments.Attempts.empty())
        Arguments.Attempts.emplace_back();
    // The views point into Arguments.Attempts, which outlives the serialisation call.
    const std::vector<std::u16string_view> Views(Arguments.Attempts.begin(),
                                                 Arguments.Attempts.end());
    WriteFileAtomically(AArgs[1], SerializeByteLayout(Arguments.Order, *Arguments.Sentence, Views));
}

// Reading accepts any layout and Save writes the current one; a restore noticed while loading IN
// is reported on the error stream.
void RunConvert(const std::vector<std::string>& AArgs, std::istream&, std::ostream&)
{
    if (AArgs.size() != 3)
        throw EUsage("convert takes IN and OUT");
    TAnagramEngine Engine;
    Engine.OnDocumentRestored = TellRestoredDocument;
    Engine.Load(AArgs[1]);
    Engine.Save(AArgs[2]);
}

// The lists given, else the program's own word set, in the language given,
// else the settings' one; it holds for named lists too.
TLexiconSources SourcesFor(const TArguments& AArguments, TLanguage ALanguage)
{
    // TellRestored is passed in, so a settings file put right while its path is looked up is
    // reported.
    if (AArguments.Dictionaries.empty())
        return TLexiconSources::OwnWordSet(ConfiguredWordListPath(ALanguage, TellRestored),
                                           PersonalWordListPath(), ALanguage);
    return TLexiconSources::NamedLists(AArguments.Dictionaries, ALanguage);
}

// The largest of the lists given, else the program's own list: the one to
// blame when memory runs out on words already read.
std::string LargestListOf(const TArguments& AArguments, TLanguage ALanguage)
{
    if (AArguments.Dictionaries.empty())
        return ConfiguredWordListPath(ALanguage);
    // With an error_code, std::filesystem::file_size returns static_cast<uintmax_t>(-1) on
    // failure, so an unreadable path compares as the largest. Dictionaries is non-empty at this
    // point, so max_element's result can be dereferenced.
    const auto SizeOf = [](const std::string& APath) {
        std::error_code Ignored;
        return std::filesystem::file_size(APath, Ignored);
    };
    return *std::max_element(
        AArguments.Dictionaries.begin(), AArguments.Dictionaries.end(),
        [&](const std::string& A, const std::string& B) { return SizeOf(A) < SizeOf(B); });
}

// The words of the list, ranked with the language's frequencies, from the
// cache when it holds them.
std::shared_ptr<const TLexicon> LexiconFor(const TArguments& AArguments)
{
    // --language wins; otherwise the language in the settings is read.
    const TLanguage Language =
        AArguments.Language ? *AArguments.Language : ConfiguredLanguage(TellRestored);
    try {
        // --no-cache passes an empty folder name in place of the cache folder.
        return LoadLexicon(SourcesFor(AArguments, Language),
                           AArguments.bNoCache ? std::string() : DefaultLexiconCacheFolder());
    } catch (const std::bad_alloc&) {
        throw EListMemoryError(LargestListOf(AArguments, Language));
    }
}

// The letters still free once the attempt is taken from the sentence;
// letters used in excess do not count against the rest.
TLetters RemainderAfter(const TLetters& ASentence, std::u16string_view AAttempt)
{
    // CountLetters with -1 takes the attempt's letters off the sentence's counts, and RemainderOf
    // then gives the letters still free. With sentence "ab" and attempt "ac", B stays free even
    // though C is over by one.
    TLetters Tally = ASentence;
    CountLetters(AAttempt, -1, Tally);
    return RemainderOf(Tally);
}

// The second text is the attempt. Without one, the view is empty and the remainder is the whole
// sentence.
std::u16string_view TypedAttempt(const TArguments& AArguments)
{
    return AArguments.Texts.size() > 1 ? std::u16string_view(AArguments.Texts[1])
                                       : std::u16string_view();
}

void PrintWordsThatFit(const TSentenceView& AView, const TLetters& ASentence,
                       std::u16string_view AAttempt, const TArguments& AArguments,
                       std::ostream& Out)
{
    TWordQuery Query;
    Query.Remainder = RemainderAfter(ASentence, AAttempt);
    Query.Order = AArguments.WordOrder;
    Query.Limit = AArguments.Limit;
    // Count is every word that fits, while Words holds at most Limit of them in the chosen order.
    const TWordMatches Matches = AView.Find(Query);
    nlohmann::ordered_json Result;
    Result["count"] = Matches.Count;
    Result["words"] = nlohmann::ordered_json::array();
    for (const std::u16string& Word : Matches.Words)
        Result["words"].push_back(Utf16ToUtf8(Word));
    Result["vowels"] = VowelPercent(Query.Remainder);
    // Flushing after each object lets a caller using --each-line read one answer before it writes
    // the next line.
    Out << Result.dump() << '\n' << std::flush;
}

void RunWords(const std::vector<std::string>& AArgs, std::istream& In, std::ostream& Out)
{
    TArguments Defaults;
    Defaults.Limit = 200;
    const TArguments Arguments = ParsedArguments(
        AArgs, 1, {"--dictionary", "--language", "--limit", "--sort", "--each-line", "--no-cache"},
        true, Defaults);
    // --each-line takes only the SENTENCE, since attempts come from standard input; otherwise one
    // or two texts are allowed.
    if (Arguments.Texts.empty() || Arguments.Texts.size() > (Arguments.bEachLine ? 1u : 2u))
        throw EUsage(Arguments.bEachLine ? "words --each-line takes a SENTENCE"
                                         : "words takes a SENTENCE and an optional ATTEMPT");
    // Arguments are checked before this, which may read and index whole lists, so a usage error
    // fails fast.
    const std::shared_ptr<const TLexicon> Lexicon = LexiconFor(Arguments);
    const TLetters Sentence = TallyOf(Arguments.Texts[0]);
    // One view serves every line of --each-line.
    const TSentenceView View(*Lexicon, Sentence);
    if (!Arguments.bEachLine) {
        PrintWordsThatFit(View, Sentence, TypedAttempt(Arguments), Arguments, Out);
        return;
    }
    std::string Line;
    while (std::getline(In, Line)) {
        // Dropping a trailing CR lets lines ending in CRLF count the same as LF lines.
        if (Line.ends_with('\r'))
            Line.pop_back();
        const std::optional<std::u16string> Attempt = Utf8ToUtf16(Line);
        // A bad line ends the whole run as a usage error, after the answers to earlier lines have
        // already been written.
        if (!Attempt)
            throw EUsage("a line of standard input is not valid UTF-8");
        PrintWordsThatFit(View, Sentence, *Attempt, Arguments, Out);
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

void AppendJsonWords(std::string& AOut, const TAnagramWords& AWords)
{
    // Words are separated by commas with no spaces, as a compact dump would write them.
    AOut += '[';
    for (std::size_t I = 0; I < AWords.size(); ++I) {
        if (I > 0)
            AOut += ',';
        AppendJsonString(AOut, Utf16ToUtf8(AWords[I]));
    }
    AOut += ']';
}

// The other spellings only when there are some: a line reads as before
// for a result that has none.
void AppendResultLine(std::string& AOut, const TAnagramResult& AResult)
{
    // A result with alternatives reads {"words":["a","b"],"also":[["c","d"]]}, one line per
    // result.
    AOut += "{\"words\":";
    AppendJsonWords(AOut, AResult.Words);
    if (!AResult.Also.empty()) {
        AOut += ",\"also\":[";
        for (std::size_t I = 0; I < AResult.Also.size(); ++I) {
            if (I > 0)
                AOut += ',';
            AppendJsonWords(AOut, AResult.Also[I]);
        }
        AOut += ']';
    }
    AOut += "}\n";
}

// One line per result, a batch written at once: a long search shows its
// results as it goes without paying a write per line.
void RunAnagrams(const std::vector<std::string>& AArgs, std::istream&, std::ostream& Out)
{
    TArguments Defaults;
    Defaults.Limit = 1000;
    const TArguments Arguments = ParsedArguments(
        AArgs, 1,
        {"--dictionary", "--language", "--limit", "--max-words", "--min-length", "--contain",
         "--timeout-ms", "--no-names", "--no-cache"},
        true, Defaults);
    if (Arguments.Texts.empty() || Arguments.Texts.size() > 2)
        throw EUsage("anagrams takes a SENTENCE and an optional ATTEMPT");
    const std::shared_ptr<const TLexicon> Lexicon = LexiconFor(Arguments);
    const TLetters Sentence = TallyOf(Arguments.Texts[0]);
    TAnagramSearch Search(Lexicon, Sentence);
    TAnagramQuery Query;
    // The remainder follows the same rule as words, so an attempt's excess letters do not shrink
    // the rest.
    Query.Remainder = RemainderAfter(Sentence, TypedAttempt(Arguments));
    Query.Contain = Arguments.Contain;
    Query.MaxWords = Arguments.MaxWords;
    Query.MinLength = Arguments.MinLength;
    Query.Limit = Arguments.Limit;
    Query.Budget = Arguments.Timeout;
    Query.bNames = !Arguments.bNoNames;
    std::string Lines;
    // Lines is cleared but not released, so its buffer is reused from batch to batch. Returning
    // false when the stream has failed, for example on a closed pipe, stops the search.
    const TSearchOutcome Outcome = Search.Run(Query, [&](std::vector<TAnagramResult>&& ABatch) {
        Lines.clear();
        for (const TAnagramResult& Result : ABatch)
            AppendResultLine(Lines, Result);
        Out.write(Lines.data(), static_cast<std::streamsize>(Lines.size()));
        // No point searching on for output nobody gets.
        return Out.good();
    });
    // The search reports this case only after Run returns; it exits with the usage status, as the
    // help says.
    if (Outcome.End == TSearchEnd::TooLong)
        throw EUsage("the sentence is too long for the word search: more than " +
                     std::to_string(MaxLetterCount) + " of one letter are left");
    // The last line: done is true only when the search ran to completion, not when the limit or
    // the budget cut it.
    Out << "{\"done\":" << (Outcome.End == TSearchEnd::Complete ? "true" : "false")
        << ",\"count\":" << Outcome.Count << "}\n";
    // A failed flush becomes EFileError, and so exit status 1.
    if (!Out.flush())
        throw EFileError("cannot write the results to standard output");
}
void RunExport(const std::vector<std::string>& AArgs, std::istream&, std::ostream& Out)
{
    // DOC is read as a text, so it is decoded from UTF-8 and then re-encoded for Load; a name that
    // is not valid UTF-8 is a usage error.
    const TArguments Arguments = ParsedArguments(AArgs, 1, {"--all", "--format"}, true);
    if (Arguments.Texts.size() != 1)
        throw EUsage("export takes one DOC");
    TAnagramEngine Engine;
    Engine.OnDocumentRestored = TellRestoredDocument;
    Engine.Load(Utf16ToUtf8(Arguments.Texts.front()));
    Out << ExportText(Engine, Arguments.Export);
}

// Declared ahead because Commands names RunHelp while RunHelp walks Commands.
void RunHelp(const std::vector<std::string>& AArgs, std::istream& In, std::ostream& Out);

struct TCommand
{
    std::string_view Name;
    // The command and its arguments as the help lists them, and what it
    // does, both a line of text or more; no usage keeps it out of the help.
    std::string_view Usage;
    std::string_view Help;
    void (*Run)(const std::vector<std::string>& AArgs, std::istream& In, std::ostream& Out);
};

// RunCli picks the first entry whose Name equals AArgs[0] exactly. "-h" has an empty Usage, so it
// runs the help without being listed in it.
const TCommand Commands[] = {
    {"normalize", "normalize TEXT", "print the letters A to Z that TEXT holds", RunNormalize},
    {"tally", "tally SENTENCE [ATTEMPT]",
     "print, as one JSON object, the attempt's status,\n"
     "the count of each letter still free (negative\n"
     "when used in excess) and the residual vowels\n"
     "and consonants",
     RunTally},
    {"show", "show FILE", "print a document (any layout) as one JSON object", RunShow},
    {"new", "new OUT --sentence S [--attempt A]... [--order ORDER]",
     "write a document; ORDER lists the letters A to Z\n"
     "in the order residual letters are shown",
     RunNew},
    {"convert", "convert IN OUT", "read a document in any layout, write the current one",
     RunConvert},
    {"export", "export [--all] [--format text|markdown] DOC",
     "print each exact attempt of the document DOC\n"
     "as a line \"SENTENCE = ATTEMPT\", in the\n"
     "document's order; --all adds the others, each\n"
     "with what it lacks or has over; markdown puts\n"
     "the sentence as a title over a list",
     RunExport},
    {"words",
     "words [--dictionary FILE]... [--language it|en] [--limit N]\n"
     "      [--sort useful|length|alphabetical] [--each-line]\n"
     "      [--no-cache] SENTENCE [ATTEMPT]",
     "print, as one JSON object, how many words fit the\n"
     "letters still free, the best of them (200, or N;\n"
     "0 for all) and the percent of vowels among those\n"
     "letters, sorted useful (common words first, then\n"
     "longer ones; the default), by length or A to Z.\n"
     "The language is the program's option\n"
     "(else it) unless --language names it. Without\n"
     "--dictionary the words are those of the list\n"
     "chosen in the program's options (else the\n"
     "language's: /usr/share/dict/italian, or\n"
     "american-english, else british-english), the\n"
     "personal list parole.txt and, for it, a, e, è, i,\n"
     "o. Acronyms (entries that begin with two capitals:\n"
     "CD, ABCs) are left out of every list but\n"
     "parole.txt. --each-line reads one ATTEMPT per line\n"
     "of standard input and prints one object per line.\n"
     "The indexed words are cached in\n"
     "~/.cache/verbanto ($XDG_CACHE_HOME/verbanto);\n"
     "--no-cache reads and indexes the lists anew\n"
     "and leaves the cache alone",
     RunWords},
    {"anagrams",
     "anagrams [--dictionary FILE]... [--language it|en]\n"
     "         [--max-words N] [--min-length N] [--contain TEXT] [--no-names]\n"
     "         [--limit N] [--timeout-ms N] [--no-cache] SENTENCE [ATTEMPT]",
     "print the anagrams of the letters still free,\n"
     "one JSON object {\"words\": [...]} per line, the\n"
     "words as for words, with \"also\": [[...], ...] the\n"
     "same result spelt otherwise from the same\n"
     "letters when it can be; then {\"done\": D,\n"
     "\"count\": C}, D true when the search was\n"
     "complete, false when the limit (1000, or N; 0\n"
     "for none) or the timeout (none, or N ms) cut it.\n"
     "--max-words counts the words found, --min-length\n"
     "their letters; --contain puts TEXT's words first\n"
     "in every result; --no-names leaves out the words\n"
     "spelt with a capital; --no-cache as for words",
     RunAnagrams},
    {"--help", "--help", "print this text", RunHelp},
    {"-h", "", "", RunHelp},
};

std::vector<std::string_view> LinesOf(std::string_view AText)
{
    std::vector<std::string_view> Lines;
    // Looping while Start <= size yields a last, possibly empty, line: "a\nb" gives "a" and "b",
    // "a\n" gives "a" and "", and "" gives one empty line.
    for (std::size_t Start = 0; Start <= AText.size();) {
        const std::size_t End = std::min(AText.find('\n', Start), AText.size());
        Lines.push_back(AText.substr(Start, End - Start));
        Start = End + 1;
    }
    return Lines;
}

// The usage lines indented, the help lines in a column of their own that
// starts beside the last usage line, or below it when that line is too long.
std::string CommandHelp(const TCommand& ACommand)
{
    constexpr std::size_t HelpColumn = 29;
    std::string Text;
    for (const std::string_view Line : LinesOf(ACommand.Usage))
        Text.append("\n  ").append(Line);
    // This is the width of the last usage line, counting its two-space indent. For "normalize
    // TEXT" it is 16; 16 + 2 is within 29, so 13 spaces put the help at column 29.
    std::size_t Column = Text.size() - Text.rfind('\n') - 1;
    // The + 2 keeps at least two spaces between usage and help; a last usage line wider than 27
    // pushes the help to the next line.
    if (Column + 2 > HelpColumn) {
        Text += '\n';
        Column = 0;
    }
    for (const std::string_view Line : LinesOf(ACommand.Help)) {
        Text.append(HelpColumn - Column, ' ').append(Line) += '\n';
        Column = 0;
    }
    // Each usage line was prefixed with "\n", so the first character is a newline and is dropped
    // here.
    return Text.substr(1);
}

void RunHelp(const std::vector<std::string>&, std::istream&, std::ostream& Out)
{
    // Any arguments are ignored, so "--help anything" prints the same text.
    std::string Text = "Usage: verbanto-cli COMMAND [ARGUMENTS]\n"
                       "\n"
                       "Letter tallies of anagram attempts, as Verbanto counts them: case is\n"
                       "ignored, accented Latin letters count as their base letters A to Z,\n"
                       "everything else is ignored. Arguments are UTF-8.\n"
                       "\n"
                       "Commands:\n";
    for (const TCommand& Command : Commands)
        if (!Command.Usage.empty())
            Text += CommandHelp(Command);
    Text += "\n"
            "Exit status: 0 on success, 1 when a file cannot be read or written or\n"
            "memory runs out, 2 on a usage error or when anagrams is left more than\n"
            "255 of one letter.\n";
    Out << Text;
}

} // namespace

// This returns ExitSuccess, ExitUsage or ExitFileError; exceptions other than the three caught
// here propagate to the caller.
int RunCli(const std::vector<std::string>& AArgs, std::istream& In, std::ostream& Out,
           std::ostream& Err)
{
    // This is made before the try, so notices reach Err during the command and its error handling
    // alike.
    const TNoticesTo Notice(Err);
    try {
        if (AArgs.empty())
            throw EUsage("no command given");
        const auto Command =
            std::find_if(std::begin(Commands), std::end(Commands),
                         [&](const TCommand& ACommand) { return ACommand.Name == AArgs[0]; });
        if (Command == std::end(Commands))
            throw EUsage("unknown command '" + AArgs[0] + "'");
        Command->Run(AArgs, In, Out);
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
