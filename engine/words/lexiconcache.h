// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "words/language.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TFileContent;
class TLexicon;

// What a lexicon is built from: word lists, ranked with the frequencies of
// a language.
struct TLexiconSources
{
    // The list files, read in this order.
    std::vector<std::string> Lists;
    // Whether the words are the program's own word set (DefaultWordList):
    // the one list, the language's one-letter words, then the personal
    // list at PersonalList when there is one.
    bool bOwnWordSet = false;
    std::string PersonalList;
    TLanguage Language = DefaultLanguage;

    static TLexiconSources OwnWordSet(std::string AList, std::string APersonalList,
                                      TLanguage ALanguage);
    static TLexiconSources NamedLists(std::vector<std::string> ALists, TLanguage ALanguage);
};

// How LoadLexicon reads its files; tests replace it to change a file at a
// chosen moment.
class TLexiconFileReader
{
public:
    virtual ~TLexiconFileReader() = default;
    // The content of a source file open as AFd. Throws EFOpenError naming
    // APath.
    virtual std::string ReadSource(int AFd, const std::string& APath);
    // The content of the cache file open as AFd. Throws as ReadSource.
    virtual std::shared_ptr<const TFileContent> ReadCache(int AFd, const std::string& APath);

    static TLexiconFileReader& System();
};

// Reads, ranks and indexes the words of ASources. Throws EFOpenError as the
// readers do.
std::shared_ptr<const TLexicon> BuildLexicon(const TLexiconSources& ASources);

// Where indexed word sets are cached: $XDG_CACHE_HOME/verbanto, else
// ~/.cache/verbanto; empty when neither variable names a place.
std::string DefaultLexiconCacheFolder();

// The lexicon of ASources, read from its cache file in ACacheFolder when
// one is there for exactly those sources as they are now and for this
// build of the program; else built, and cached there for the next time.
// A cache file that is damaged, of another layout, not safely the user's
// own, or changed while it is read is never used; one that cannot be
// written is done without: the words are then only slower to come, with
// nothing said. An empty ACacheFolder reads and writes no cache. Throws as
// BuildLexicon.
//
// The cache file is read whole into memory of the lexicon's own, never
// mapped: whatever becomes of the file afterwards (cut, rewritten in place,
// replaced), the lexicon handed out answers as it did.
//
// Each source file is read once: the key is made of the bytes the words
// are built from. The cache is keyed by each source file's path, size, time
// of change and content, by the language, the program's version, the identity of the
// code that builds lexicons, and the file layout. Each set of sources has
// a file of its own, named after a hash of their paths and language, so
// that another list or language does not push it out.
//
// AOnReady, when given, has the lexicon as soon as it is there: before one
// just built is written, so that a window waiting for words does not also
// wait for the disk.
using TLexiconReady = std::function<void(const std::shared_ptr<const TLexicon>&)>;
std::shared_ptr<const TLexicon>
LoadLexicon(const TLexiconSources& ASources, const std::string& ACacheFolder,
            const TLexiconReady& AOnReady = {},
            TLexiconFileReader& AReader = TLexiconFileReader::System());

// The file that caches the lexicon of ASources in ACacheFolder.
std::string LexiconCachePath(const TLexiconSources& ASources, const std::string& ACacheFolder);
