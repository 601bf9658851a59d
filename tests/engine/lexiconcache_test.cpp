// SPDX-License-Identifier: GPL-3.0-or-later
#include "childprocess.h"
#include "environment.h"
#include "files/checksum.h"
#include "files/utf8.h"
#include "letters/tally.h"
#include "search/anagramsearch.h"
#include "tempfolder.h"
#include "words/lexicon.h"
#include "words/lexiconcache.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The folder holding the fixture lists, given at build time.
const std::string WordsDir = VERBANTO_WORDS_DIR;

// Everything a lexicon answers about a few sentences, as one text: the
// words that fit in each order, the anagrams, whether remainders can be
// finished.
std::string AnswersOf(const std::shared_ptr<const TLexicon>& ALexicon)
{
    // The word count comes first, so a cache that dropped or added words differs even where no
    // sentence shows it.
    std::string Answers = std::to_string(ALexicon->WordCount()) + "\n";
    // Each word is appended as UTF-8 followed by a space, so word boundaries stay visible in the
    // compared text.
    const auto Add = [&Answers](std::u16string_view AWord) {
        Answers += Utf16ToUtf8(AWord);
        Answers += ' ';
    };
    for (const std::u16string_view Sentence :
         {u"Roma capitale dell'arte", u"La nave è vera, la sera", u"zucca e caos"}) {
        const TLetters Letters = TallyOf(Sentence);
        for (const TWordOrder Order :
             {TWordOrder::Useful, TWordOrder::ByLength, TWordOrder::Alphabetical}) {
            TWordQuery Query;
            Query.Remainder = Letters;
            Query.Order = Order;
            const TWordMatches Matches = ALexicon->Find(Query);
            // Count comes before the words, so a lost match shows up even if the listed words
            // agree.
            Answers += std::to_string(Matches.Count) + ":";
            for (const std::u16string& Word : Matches.Words)
                Add(Word);
            Answers += "\n";
        }
        // The anagram search reads the same lexicon, so its data in the cache is covered too. Each
        // result's words are followed by "| ".
        TAnagramSearch Search(ALexicon, Letters);
        TAnagramQuery Query;
        Query.Remainder = Letters;
        Query.Limit = 30;
        Search.Run(Query, [&](std::vector<TAnagramResult>&& ABatch) {
            for (const TAnagramResult& Result : ABatch) {
                for (const std::u16string& Word : Result.Words)
                    Add(Word);
                Answers += "| ";
            }
            return true;
        });
        // The finishable state is recorded as its integer value, so it can be compared as text.
        const TFinishability Finish = Search.Finishable(Letters, 0ms);
        Answers += "\nfinishable " + std::to_string(static_cast<int>(Finish.State)) + "\n";
    }
    return Answers;
}

struct stat StatOf(const std::string& APath)
{
    // The struct is value-initialized and the lstat result is ignored. A missing path therefore
    // yields zeros: mode 0, which is not S_ISREG, and inode 0.
    struct stat Stat
    {
    };
    ::lstat(APath.c_str(), &Stat);
    return Stat;
}

// A word list of its own, a personal list and a cache folder, in a
// temporary folder.
class LexiconCacheTest : public testing::Test
{
protected:
    LexiconCacheTest()
    {
        // The fixture files are copied into the temporary folder, so the stale-cache tests can
        // edit, replace or remove them without touching the shared fixtures.
        std::filesystem::copy_file(WordsDir + "/italiano-crlf.txt", List);
        std::filesystem::copy_file(WordsDir + "/personali.txt", Personal);
    }

    // This loads through the cache folder and may read or write the cache file.
    std::shared_ptr<const TLexicon> Load() const { return LoadLexicon(Sources, Cache); }
    // This builds straight from the sources without touching the cache. Its answers are the
    // reference every load is compared with.
    std::string Expected() const { return AnswersOf(BuildLexicon(Sources)); }
    // The file's name is derived from the sources and the folder, so tests can stat it without
    // loading.
    std::string CacheFile() const { return LexiconCachePath(Sources, Cache); }

    // Whether the cache file was made anew since AThen: a file written is
    // renamed into place, so it is another file.
    bool Rewritten(const struct stat& AThen) const
    {
        // A file rewritten in place would keep its inode and so would not count here. A missing
        // file gives inode 0, which counts as rewritten.
        return StatOf(CacheFile()).st_ino != AThen.st_ino;
    }

    // A cache file that loading reads as it is and leaves alone.
    void ExpectSoundCache() const
    {
        const struct stat Before = StatOf(CacheFile());
        // The file must be a regular file, not a link, fifo or folder, readable and writable only
        // by its owner, and owned by the effective user.
        ASSERT_TRUE(S_ISREG(Before.st_mode));
        EXPECT_EQ(Before.st_mode & 07777, 0600u);
        EXPECT_EQ(Before.st_uid, ::geteuid());
        // The answers from loading must match a fresh build, and the inode must be unchanged,
        // which shows the file was read rather than replaced.
        EXPECT_EQ(AnswersOf(Load()), Expected());
        EXPECT_FALSE(Rewritten(Before)) << "a sound cache was built again";
    }

    TTempFolder Folder;
    const std::string List = Folder.File("lista.txt");
    const std::string Personal = Folder.File("parole.txt");
    // The nested folder does not exist until the first load creates it.
    const std::string Cache = Folder.File("cache/verbanto");
    // Both a list and a personal list are given, so the changes to either can be tested.
    TLexiconSources Sources = TLexiconSources::OwnWordSet(List, Personal, TLanguage::lgItalian);
};

TEST_F(LexiconCacheTest, IsWrittenOnceThenReadInAPrivateFolder)
{
    // The first load finds no cache and writes one. ExpectSoundCache then loads a second time and
    // must read it unchanged.
    const std::string Built = AnswersOf(Load());
    EXPECT_EQ(Built, Expected());
    // The cache folder the load created must be private to its owner: mode 0700.
    EXPECT_EQ(StatOf(Cache).st_mode & 07777, 0700u);
    ExpectSoundCache();
}

// Whoever waits for the words has them once, before a set just built is
// written, and the same set the call returns; from a warm cache too.
TEST_F(LexiconCacheTest, WordsAreReadyBeforeTheCacheIsWritten)
{
    // The first pass starts cold and writes the cache. The second finds it written, which is why
    // the callback's check on the file's existence follows bWarm.
    for (const bool bWarm : {false, true}) {
        int Calls = 0;
        std::shared_ptr<const TLexicon> Given;
        const auto Returned =
            LoadLexicon(Sources, Cache, [&](const std::shared_ptr<const TLexicon>& ALexicon) {
                ++Calls;
                Given = ALexicon;
                // On a cold start the callback runs before the file exists, so the words are
                // handed out before the cache is written.
                EXPECT_EQ(std::filesystem::exists(CacheFile()), bWarm);
            });
        EXPECT_EQ(Calls, 1);
        // The callback must receive the very lexicon that is returned, not a copy built
        // separately.
        EXPECT_EQ(Given, Returned);
        EXPECT_TRUE(std::filesystem::exists(CacheFile()));
        EXPECT_EQ(AnswersOf(Returned), Expected());
    }
}

// A word list, named or the program's own set, answers the same from its
// cache as built from its files.
struct TSourcesCase
{
    const char* Name;
    std::vector<std::string> Lists;
    bool bOwnWordSet;
    std::string Personal;

    friend void PrintTo(const TSourcesCase& C, std::ostream* Os) { *Os << C.Name; }
};

class LexiconCacheAnswersTest : public testing::TestWithParam<TSourcesCase>
{
};

TEST_P(LexiconCacheAnswersTest, AreTheSameAsBuilt)
{
    const TSourcesCase& Case = GetParam();
    TTempFolder Folder;
    TLexiconSources Sources;
    for (const std::string& List : Case.Lists)
        Sources.Lists.push_back(WordsDir + "/" + List);
    Sources.bOwnWordSet = Case.bOwnWordSet;
    // An empty name leaves no personal list in the sources.
    Sources.PersonalList = Case.Personal.empty() ? "" : WordsDir + "/" + Case.Personal;
    const std::string Built = AnswersOf(BuildLexicon(Sources));
    EXPECT_EQ(AnswersOf(LoadLexicon(Sources, Folder.File("cache"))), Built);
    // The inode of the cache written by the first load.
    const struct stat Written = StatOf(LexiconCachePath(Sources, Folder.File("cache")));
    EXPECT_EQ(AnswersOf(LoadLexicon(Sources, Folder.File("cache"))), Built);
    // An unchanged inode after the second load shows it read the file rather than writing a new
    // one.
    EXPECT_EQ(StatOf(LexiconCachePath(Sources, Folder.File("cache"))).st_ino, Written.st_ino)
        << "the second load did not read the cache";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LexiconCacheAnswersTest,
    testing::Values(TSourcesCase{"crlf", {"italiano-crlf.txt"}, false, ""},
                    TSourcesCase{"cp1252", {"italiano-cp1252.txt"}, false, ""},
                    TSourcesCase{"two", {"grafie.txt", "italiano-crlf.txt"}, false, ""},
                    TSourcesCase{"own", {"italiano-crlf.txt"}, true, "personali.txt"},
                    TSourcesCase{"ownNoPersonal", {"grafie.txt"}, true, "nessuna.txt"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Ways a cache file goes wrong; false when this one cannot be made here.
struct TDamageCase
{
    const char* Name;
    std::function<bool(const std::string& AFile)> Damage;

    friend void PrintTo(const TDamageCase& C, std::ostream* Os) { *Os << C.Name; }
};

void CutTo(const std::string& AFile, std::function<off_t(off_t ASize)> AAt)
{
    // The file is cut to the size AAt computes from its current size, for example half of it.
    ASSERT_EQ(::truncate(AFile.c_str(), AAt(StatOf(AFile).st_size)), 0);
}

void FlipByte(const std::string& AFile, std::function<std::size_t(std::size_t ASize)> AAt)
{
    std::string Bytes = ReadBytes(AFile);
    // XOR with 0x10 changes one bit of the byte at the chosen position, so the size stays the
    // same.
    Bytes[AAt(Bytes.size())] ^= 0x10;
    WriteBytes(AFile, Bytes);
}

// The file edited by AEdit, its checksum made to match: only what was
// changed can make it refused.
void EditKeepingChecksum(const std::string& AFile, const std::function<void(std::string&)>& AEdit)
{
    std::string Bytes = ReadBytes(AFile);
    AEdit(Bytes);
    // The checksum covers every byte except the last eight, and it is stored in those eight bytes
    // in host order. After the edit the file's checksum is valid again, so only the edited field
    // can cause the file to be refused.
    const uint64_t Checksum = ChecksumBytes(Bytes.data(), Bytes.size() - sizeof Checksum);
    std::memcpy(Bytes.data() + Bytes.size() - sizeof Checksum, &Checksum, sizeof Checksum);
    WriteBytes(AFile, Bytes);
}

void SetHeaderField(const std::string& AFile, std::size_t AOffset, uint32_t AValue)
{
    EditKeepingChecksum(AFile, [&](std::string& ABytes) {
        // The 32-bit value is written at AOffset in host byte order.
        std::memcpy(ABytes.data() + AOffset, &AValue, sizeof AValue);
    });
}

// A sound cache that spells "sacca" "socca": one that reads it answers
// otherwise, so that a file that must not be read shows whether it was.
void ForgeWord(const std::string& AFile)
{
    EditKeepingChecksum(AFile, [](std::string& ABytes) {
        const std::u16string_view Word = u"sacca";
        // The UTF-16 bytes of "sacca" are searched in host byte order, as the cache stores them.
        const std::size_t At = ABytes.find(
            std::string_view(reinterpret_cast<const char*>(Word.data()), Word.size() * 2));
        ASSERT_NE(At, std::string::npos);
        // Byte At+2 is the first byte of the second code unit. With the low byte first, setting it
        // to 'o' turns "sacca" into "socca" while the file size stays the same.
        ABytes[At + 2] = 'o';
    });
}

// Sets the 32-bit field AField of the first item of the array whose place
// the header gives at AOffsetField: a file that passes every check but the
// soundness of what it holds.
void SetItemField(const std::string& AFile, std::size_t AOffsetField, std::size_t AField,
                  uint32_t AValue)
{
    EditKeepingChecksum(AFile, [&](std::string& ABytes) {
        uint64_t Offset;
        // The header holds a 64-bit offset to the array, and the field is written at that offset
        // plus AField. This reaches only the array's first item.
        std::memcpy(&Offset, ABytes.data() + AOffsetField, sizeof Offset);
        std::memcpy(ABytes.data() + Offset + AField, &AValue, sizeof AValue);
    });
}

class DamagedLexiconCacheTest : public LexiconCacheTest,
                                public testing::WithParamInterface<TDamageCase>
{
};

TEST_P(DamagedLexiconCacheTest, IsIgnoredAndBuiltAgain)
{
    // This writes a sound cache first, which each damage then spoils.
    Load();
    if (!GetParam().Damage(CacheFile()))
        GTEST_SKIP() << "needs root";
    // Where the damage leaves a folder at the path, there are no bytes to read, so "" stands for
    // its content.
    const std::string Damaged = S_ISREG(StatOf(CacheFile()).st_mode) ? ReadBytes(CacheFile()) : "";
    EXPECT_EQ(AnswersOf(Load()), Expected());
    // Different bytes afterwards show the damaged file was replaced, not kept beside a rebuilt
    // lexicon.
    EXPECT_NE(ReadBytes(CacheFile()), Damaged) << "the file was kept";
    ExpectSoundCache();
}

// These are byte offsets into the cache file that the damage cases write to: two 32-bit header
// fields.
constexpr std::size_t ByteOrderField = 8;
constexpr std::size_t LayoutField = 12;
// Where the header gives the entries and the words, and fields of each.
constexpr std::size_t EntriesField = 56;
// These header fields hold 64-bit offsets of the entry and word arrays. The three constants after
// them are offsets of 32-bit fields within an entry or a word.
constexpr std::size_t WordsField = 72;
constexpr std::size_t EntryLengthField = 36;
constexpr std::size_t EntryWordCountField = 44;
constexpr std::size_t WordLengthField = 4;

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedLexiconCacheTest,
    testing::Values(TDamageCase{"Empty",
                                [](const std::string& F) {
                                    CutTo(F, [](off_t) { return 0; });
                                    return true;
                                }},
                    TDamageCase{"CutInTheHeader",
                                [](const std::string& F) {
                                    CutTo(F, [](off_t) { return 20; });
                                    return true;
                                }},
                    TDamageCase{"CutInTheBody",
                                [](const std::string& F) {
                                    CutTo(F, [](off_t S) { return S / 2; });
                                    return true;
                                }},
                    TDamageCase{"OneByteShort",
                                [](const std::string& F) {
                                    CutTo(F, [](off_t S) { return S - 1; });
                                    return true;
                                }},
                    TDamageCase{"FlippedInTheHeader",
                                [](const std::string& F) {
                                    FlipByte(F, [](std::size_t) { return 70; });
                                    return true;
                                }},
                    TDamageCase{"FlippedInTheBody",
                                [](const std::string& F) {
                                    FlipByte(F, [](std::size_t S) { return S * 3 / 4; });
                                    return true;
                                }},
                    TDamageCase{"FlippedInTheChecksum",
                                [](const std::string& F) {
                                    FlipByte(F, [](std::size_t S) { return S - 1; });
                                    return true;
                                }},
                    TDamageCase{"OtherLayout",
                                [](const std::string& F) {
                                    SetHeaderField(F, LayoutField, 999);
                                    return true;
                                }},
                    TDamageCase{"OtherByteOrder",
                                [](const std::string& F) {
                                    SetHeaderField(F, ByteOrderField, 0x04030201);
                                    return true;
                                }},
                    TDamageCase{"EntryLongerThanItsLetters",
                                [](const std::string& F) {
                                    SetItemField(F, EntriesField, EntryLengthField, 99);
                                    return true;
                                }},
                    TDamageCase{"EntryWithWordsBeyondTheEnd",
                                [](const std::string& F) {
                                    SetItemField(F, EntriesField, EntryWordCountField, 1'000'000);
                                    return true;
                                }},
                    TDamageCase{"WordBeyondTheText",
                                [](const std::string& F) {
                                    SetItemField(F, WordsField, WordLengthField, 1'000'000);
                                    return true;
                                }},
                    TDamageCase{"SomeoneElses",
                                [](const std::string& F) {
                                    ForgeWord(F);
                                    // Only root can give the file to another user. Otherwise the
                                    // case is skipped.
                                    return ::geteuid() == 0 &&
                                           ::chown(F.c_str(), OrdinaryUid, OrdinaryGid) == 0;
                                }},
                    TDamageCase{"GroupWritable",
                                [](const std::string& F) {
                                    ForgeWord(F);
                                    // Mode 0620 keeps the owner's rights and adds group write.
                                    return ::chmod(F.c_str(), 0620) == 0;
                                }},
                    TDamageCase{"OthersWritable",
                                [](const std::string& F) {
                                    ForgeWord(F);
                                    return ::chmod(F.c_str(), 0602) == 0;
                                }},

                    TDamageCase{"Symlink",
                                [](const std::string& F) {
                                    // A sound cache, but reached through a link.
                                    ForgeWord(F);
                                    // The real file is moved aside and a symlink put in its place,
                                    // so lstat on the cache path sees a link.
                                    std::filesystem::rename(F, F + ".elsewhere");
                                    std::filesystem::create_symlink(F + ".elsewhere", F);
                                    return true;
                                }},
                    TDamageCase{"HardLinked",
                                [](const std::string& F) {
                                    ForgeWord(F);
                                    // A second hard link raises the file's link count while lstat
                                    // still reports a regular file of the right owner and mode.
                                    std::filesystem::create_hard_link(F, F + ".link");
                                    return true;
                                }},
                    TDamageCase{"EmptyFolderInItsPlace",
                                [](const std::string& F) {
                                    // Once the file is gone a folder takes its name, so no file
                                    // can be read there and one must be written in its place.
                                    std::filesystem::remove(F);
                                    std::filesystem::create_directory(F);
                                    return true;
                                }}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// What makes the cases above fail when an unsafe file is read after all.
TEST_F(LexiconCacheTest, AForgedFileThatIsSafeIsReadAsItIs)
{
    // This checks that ForgeWord alone changes the answers. Without it, the damage and folder
    // cases could pass even if the forged file were read.
    Load();
    ForgeWord(CacheFile());
    EXPECT_NE(AnswersOf(Load()), Expected());
}

TEST_F(LexiconCacheTest, ANonRegularFileInItsPlaceIsReplaced)
{
    Load();
    std::filesystem::remove(CacheFile());
    // A fifo at the path is not a regular file. Opening one for reading can wait for a writer,
    // which the load must not do.
    ASSERT_EQ(::mkfifo(CacheFile().c_str(), 0600), 0);
    EXPECT_EQ(AnswersOf(Load()), Expected()) << "a pipe in its place must not block";
    ExpectSoundCache();
}

// Ways the cache folder is not safely the user's own; false when this one
// cannot be made here.
struct TUnsafeFolderCase
{
    const char* Name;
    std::function<bool(const std::string& AFolder)> Spoil;

    friend void PrintTo(const TUnsafeFolderCase& C, std::ostream* Os) { *Os << C.Name; }
};

class UnsafeLexiconCacheFolderTest : public LexiconCacheTest,
                                     public testing::WithParamInterface<TUnsafeFolderCase>
{
};

// A sound file there that reads otherwise shows whether it was read.
TEST_P(UnsafeLexiconCacheFolderTest, IsNeitherReadNorWritten)
{
    // A forged but sound cache is left in place, so reading it would change the answers.
    Load();
    ForgeWord(CacheFile());
    const struct stat Before = StatOf(CacheFile());
    // The folder is spoiled only after the cache was written into it.
    if (!GetParam().Spoil(Cache))
        GTEST_SKIP() << "needs root";
    // Correct answers show the forged file was not read, and an unchanged inode shows nothing was
    // written in its place.
    EXPECT_EQ(AnswersOf(Load()), Expected());
    EXPECT_FALSE(Rewritten(Before));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnsafeLexiconCacheFolderTest,
    testing::Values(
        TUnsafeFolderCase{"GroupWritable",
                          [](const std::string& F) { return ::chmod(F.c_str(), 0770) == 0; }},
        TUnsafeFolderCase{"OthersWritable",
                          [](const std::string& F) { return ::chmod(F.c_str(), 0707) == 0; }},
        TUnsafeFolderCase{"SomeoneElses",
                          [](const std::string& F) {
                              // Only root can give the folder to another user, so otherwise the
                              // case is skipped.
                              return ::geteuid() == 0 &&
                                     ::chown(F.c_str(), OrdinaryUid, OrdinaryGid) == 0;
                          }},
        TUnsafeFolderCase{"Symlink",
                          [](const std::string& F) {
                              // Its files stay where they are: the link's
                              // target is the folder as it was.
                              std::filesystem::rename(F, F + ".real");
                              // The cache path now reaches the real folder through a link.
                              std::filesystem::create_directory_symlink(F + ".real", F);
                              return true;
                          }}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Changes to the sources after the cache was written.
struct TChangeCase
{
    const char* Name;
    std::function<void(const std::string& AList, const std::string& APersonal)> Change;

    friend void PrintTo(const TChangeCase& C, std::ostream* Os) { *Os << C.Name; }
};

class StaleLexiconCacheTest : public LexiconCacheTest,
                              public testing::WithParamInterface<TChangeCase>
{
};

TEST_P(StaleLexiconCacheTest, IsBuiltAgainFromTheSources)
{
    // The first load writes the cache for the unchanged sources.
    const std::string Before = AnswersOf(Load());
    const struct stat Written = StatOf(CacheFile());
    GetParam().Change(List, Personal);
    const std::string After = Expected();
    // This guards the case itself. A change that leaves the answers unchanged could not show
    // whether the cache was rebuilt.
    ASSERT_NE(After, Before) << "the change changes nothing";
    EXPECT_EQ(AnswersOf(Load()), After);
    EXPECT_TRUE(Rewritten(Written));
    ExpectSoundCache();
}

// The content replaced by as much other content, the time set back.
void ReplaceKeepingSizeAndTime(const std::string& AFile, std::string_view AFrom,
                               std::string_view ATo)
{
    // The stat is taken before the edit, so the old size and times can be checked and restored.
    const struct stat Stat = StatOf(AFile);
    std::string Bytes = ReadBytes(AFile);
    // The replacement must be the same length as what it replaces, as "sacca"/"socca" and
    // "zucca"/"zuppa" are. A cache that checks only size and modification time would then miss the
    // change.
    Bytes.replace(Bytes.find(AFrom), AFrom.size(), ATo);
    WriteBytes(AFile, Bytes);
    // Index 0 is the access time and index 1 the modification time, as utimensat expects. Both are
    // set back to what they were before the write.
    const struct timespec Times[2] = {Stat.st_atim, Stat.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, AFile.c_str(), Times, 0), 0);
    ASSERT_EQ(StatOf(AFile).st_size, Stat.st_size);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaleLexiconCacheTest,
    testing::Values(TChangeCase{"WordAdded",
                                [](const std::string& AList, const std::string&) {
                                    // Appending a word changes both size and time: the plain case.
                                    WriteBytes(AList, ReadBytes(AList) + "zucchero\n");
                                }},
                    TChangeCase{"SameSizeAndTime",
                                [](const std::string& AList, const std::string&) {
                                    ReplaceKeepingSizeAndTime(AList, "sacca", "socca");
                                }},
                    TChangeCase{"PersonalSameSizeAndTime",
                                [](const std::string&, const std::string& APersonal) {
                                    ReplaceKeepingSizeAndTime(APersonal, "zucca", "zuppa");
                                }},
                    TChangeCase{"PersonalRemoved",
                                [](const std::string&, const std::string& APersonal) {
                                    std::filesystem::remove(APersonal);
                                }},
                    TChangeCase{"PersonalWordExcluded",
                                [](const std::string&, const std::string& APersonal) {
                                    // A line starting with '-' added to the personal list must
                                    // change the answers and cause a rebuild.
                                    WriteBytes(APersonal, ReadBytes(APersonal) + "-arco\n");
                                }}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(LexiconCacheTest, APersonalListThatAppearsIsRead)
{
    // The first load runs without a personal list. The second must notice the list that appeared,
    // even though a cache for the sources already exists.
    std::filesystem::remove(Personal);
    const std::string Before = AnswersOf(Load());
    WriteBytes(Personal, "zuppa\n");
    EXPECT_NE(Expected(), Before);
    EXPECT_EQ(AnswersOf(Load()), Expected());
    ExpectSoundCache();
}

// Swaps a file for another right after its first read, keeping it aside
// to be put back: as a list being replaced while the words are read.
class TSwappingReader : public TLexiconFileReader
{
public:
    // FFile is swapped once, on its first read, for a copy of FOther. The bytes returned are still
    // the original ones. PutBack renames the original back, with its old modification time.
    TSwappingReader(std::string AFile, std::string AOther)
        : FFile(std::move(AFile)), FOther(std::move(AOther))
    {}

    std::string ReadSource(int AFd, const std::string& APath) override
    {
        std::string Bytes = TLexiconFileReader::ReadSource(AFd, APath);
        // std::exchange returns the old flag and sets it. The swap therefore happens on the first
        // read of FFile only, and later reads of it see the substituted file.
        if (APath == FFile && !std::exchange(FSwapped, true)) {
            std::filesystem::rename(FFile, FFile + ".aside");
            std::filesystem::copy_file(FOther, FFile);
        }
        return Bytes;
    }

    // The file as it was, its time of change too.
    void PutBack() const { std::filesystem::rename(FFile + ".aside", FFile); }

private:
    const std::string FFile;
    const std::string FOther;
    bool FSwapped = false;
};

class SwappedLexiconSourceTest : public LexiconCacheTest,
                                 public testing::WithParamInterface<bool>
{
};

// The key and the words come from one read of each file: the cache never
// holds the words of one content under the key of another.
TEST_P(SwappedLexiconSourceTest, IsCachedAsItWasRead)
{
    // The right answers come from the unswapped sources, which are still in place at this point.
    const std::string Right = Expected();
    TSwappingReader Reader(GetParam() ? Personal : List, WordsDir + "/grafie.txt");
    // The words must come from the bytes read. If a key from the swapped file had been stored with
    // them, the load after PutBack would answer wrongly or fail the soundness check.
    EXPECT_EQ(AnswersOf(LoadLexicon(Sources, Cache, {}, Reader)), Right);
    Reader.PutBack();
    // After the original is put back, a plain load must answer the same and the cache must pass as
    // sound.
    EXPECT_EQ(AnswersOf(Load()), Right);
    ExpectSoundCache();
}

// The true parameter swaps the personal list and false swaps the word list.
INSTANTIATE_TEST_SUITE_P(Files, SwappedLexiconSourceTest, testing::Bool(),
                         [](const auto& AInfo) {
                             return std::string(AInfo.param ? "PersonalList" : "List");
                         });

// Changes the cache file once, just before its content is read: as
// another process writing it while this one reads it.
class TChangingCacheReader : public TLexiconFileReader
{
public:
    explicit TChangingCacheReader(std::function<void(const std::string&)> AChange)
        : FChange(std::move(AChange))
    {}

    // The change runs once, after the cache file has been opened as AFd but before its content is
    // read.
    std::shared_ptr<const TFileContent> ReadCache(int AFd, const std::string& APath) override
    {
        if (!std::exchange(FChanged, true))
            FChange(APath);
        return TLexiconFileReader::ReadCache(AFd, APath);
    }

private:
    const std::function<void(const std::string&)> FChange;
    bool FChanged = false;
};

struct TWhileReadCase
{
    const char* Name;
    std::function<void(const std::string& AFile)> Change;

    friend void PrintTo(const TWhileReadCase& C, std::ostream* Os) { *Os << C.Name; }
};

class LexiconCacheChangedWhileReadTest : public LexiconCacheTest,
                                         public testing::WithParamInterface<TWhileReadCase>
{
};

// Another file at its name, or other bytes in it, since it was opened: what
// was read is not taken for the cache, which is built and written again.
TEST_P(LexiconCacheChangedWhileReadTest, IsRefusedAndBuiltAgain)
{
    // The first load writes the cache that the reader then changes.
    Load();
    TChangingCacheReader Reader(GetParam().Change);
    // The answers must equal a fresh build, so neither the forged bytes nor the replaced file may
    // be used.
    EXPECT_EQ(AnswersOf(LoadLexicon(Sources, Cache, {}, Reader)), Expected());
    ExpectSoundCache();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LexiconCacheChangedWhileReadTest,
    testing::Values(TWhileReadCase{"RewrittenInPlace",
                                   [](const std::string& F) {
                                       // The file keeps its inode but its bytes are forged, with a
                                       // valid checksum.
                                       ForgeWord(F);
                                       // Written a moment later than the
                                       // original, whatever the clock's grain.
                                       struct stat Stat = StatOf(F);
                                       // The modification time is moved one second later, so it
                                       // differs even where the clock's grain would otherwise hide
                                       // the rewrite.
                                       Stat.st_mtim.tv_sec += 1;
                                       const struct timespec Times[2] = {Stat.st_atim,
                                                                         Stat.st_mtim};
                                       ASSERT_EQ(::utimensat(AT_FDCWD, F.c_str(), Times, 0), 0);
                                   }},
                    TWhileReadCase{"Replaced",
                                   [](const std::string& F) {
                                       // The forged copy is renamed over the path. The descriptor
                                       // already open still refers to the old file, while the name
                                       // now points to another one.
                                       std::filesystem::copy_file(F, F + ".new");
                                       ForgeWord(F + ".new");
                                       std::filesystem::rename(F + ".new", F);
                                   }}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(LexiconCacheTest, ProcessesBuildingAtOnceLeaveASoundCache)
{
    const std::string Right = Expected();
    // Six processes load at once from a cold cache. Each exits 0 only if its answers are right,
    // and RunAtOnce must report all of them as succeeding.
    EXPECT_TRUE(RunAtOnce(6, [&](int) { return AnswersOf(Load()) == Right ? 0 : 1; }));
    ExpectSoundCache();
}

TEST_F(LexiconCacheTest, ThreadsBuildingAtOnceLeaveASoundCache)
{
    const std::string Right = Expected();
    std::vector<std::string> Answers(4);
    {
        // Each jthread joins when the block ends, so every answer is written before the checks
        // below.
        std::vector<std::jthread> Builders;
        for (std::string& Answer : Answers)
            Builders.emplace_back([&] { Answer = AnswersOf(Load()); });
    }
    for (const std::string& Answer : Answers)
        EXPECT_EQ(Answer, Right);
    ExpectSoundCache();
}

// Where no cache can be kept the words are built all the same, and
// nothing is said.
struct TNoFolderCase
{
    const char* Name;
    // The cache folder to use, made impossible under ARoot.
    std::function<std::string(const std::filesystem::path& ARoot)> Folder;

    friend void PrintTo(const TNoFolderCase& C, std::ostream* Os) { *Os << C.Name; }
};

class NoLexiconCacheFolderTest : public LexiconCacheTest,
                                 public testing::WithParamInterface<TNoFolderCase>
{
};

TEST_P(NoLexiconCacheFolderTest, BuildsTheWordsAllTheSame)
{
    // The impossible folder is made inside the test's temporary folder. "None" gives an empty path
    // instead.
    const std::string Folder = GetParam().Folder(this->Folder.Path());
    EXPECT_EQ(AnswersOf(LoadLexicon(Sources, Folder)), Expected());
    // A second load must still build correctly and say nothing, since there was no cache to find.
    EXPECT_EQ(AnswersOf(LoadLexicon(Sources, Folder)), Expected());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, NoLexiconCacheFolderTest,
    testing::Values(TNoFolderCase{"None", [](const std::filesystem::path&) { return ""; }},
                    TNoFolderCase{"AFileInItsPlace",
                                  [](const std::filesystem::path& ARoot) {
                                      WriteBytes((ARoot / "file").string(), "x");
                                      // A regular file takes the folder's name, so it can be
                                      // neither used nor created.
                                      return (ARoot / "file").string();
                                  }},
                    TNoFolderCase{"UnderAFile",
                                  [](const std::filesystem::path& ARoot) {
                                      WriteBytes((ARoot / "file").string(), "x");
                                      // The folder's parent is a file, so the folder cannot be
                                      // created.
                                      return (ARoot / "file/verbanto").string();
                                  }}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(LexiconCacheTest, AnUnwritableFolderKeepsNoCache)
{
    std::filesystem::create_directories(Cache);
    // The folder exists but cannot be changed while Locked is in scope. Active tells whether that
    // could be arranged here.
    const TImmutableFolder Locked(Cache);
    if (!Locked.Active())
        GTEST_SKIP() << "cannot make a folder immutable here";
    EXPECT_EQ(AnswersOf(Load()), Expected());
    // Loading must work without leaving a cache file behind.
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
}

struct TFolderCase
{
    const char* Name;
    const char* CacheHome;
    const char* Home;
    const char* Expected;

    friend void PrintTo(const TFolderCase& C, std::ostream* Os) { *Os << C.Name; }
};

class LexiconCacheFolderTest : public testing::TestWithParam<TFolderCase>
{
};

TEST_P(LexiconCacheFolderTest, FollowsTheEnvironment)
{
    // Each TEnvironment sets its variable for the test's scope. The nullptr cases leave a variable
    // unset.
    const TEnvironment CacheHome("XDG_CACHE_HOME", GetParam().CacheHome);
    const TEnvironment Home("HOME", GetParam().Home);
    EXPECT_EQ(DefaultLexiconCacheFolder(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, LexiconCacheFolderTest,
    testing::Values(TFolderCase{"CacheHome", "/x/cache", "/home/u", "/x/cache/verbanto"},
                    TFolderCase{"Home", nullptr, "/home/u", "/home/u/.cache/verbanto"},
                    TFolderCase{"RelativeCacheHome", "cache", "/home/u", "/home/u/.cache/verbanto"},
                    TFolderCase{"Neither", nullptr, nullptr, ""},
                    TFolderCase{"RelativeHome", nullptr, "home", ""}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

} // namespace
