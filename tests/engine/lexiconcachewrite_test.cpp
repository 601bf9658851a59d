// SPDX-License-Identifier: GPL-3.0-or-later
#include "childprocess.h"
#include "tempfolder.h"
#include "words/lexiconcache.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr gid_t ForeignGid = 4242;

// Loads the word set of ASources as the ordinary user, which writes the
// cache when it is missing or stale; whether the child got that far.
bool LoadAsOrdinaryUser(const TLexiconSources& ASources, const std::string& ACache)
{
    return RunInChild([&] {
               if (!BecomeOrdinaryUser())
                   return 3;
               return LoadLexicon(ASources, ACache) ? 0 : 1;
           }).ExitStatus == 0;
}

// The bytes of APath as a mapping of it shows them, now and later.
class TMappedBytes
{
public:
    explicit TMappedBytes(const std::string& APath)
    {
        const int Fd = ::open(APath.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat Info;
        if (Fd >= 0 && ::fstat(Fd, &Info) == 0 && Info.st_size > 0) {
            FSize = static_cast<std::size_t>(Info.st_size);
            FData = ::mmap(nullptr, FSize, PROT_READ, MAP_SHARED, Fd, 0);
        }
        if (Fd >= 0)
            ::close(Fd);
    }
    ~TMappedBytes()
    {
        if (FData != MAP_FAILED)
            ::munmap(FData, FSize);
    }
    TMappedBytes(const TMappedBytes&) = delete;
    TMappedBytes& operator=(const TMappedBytes&) = delete;

    std::string Bytes() const
    {
        return FData == MAP_FAILED ? std::string()
                                   : std::string(static_cast<const char*>(FData), FSize);
    }

private:
    void* FData = MAP_FAILED;
    std::size_t FSize = 0;
};

// Another program has the cache mapped when a source changes and the word
// set is built again. The file's group is one the user cannot give, so the
// new file cannot stand in for the old one exactly; still the rebuild puts
// a new file in its place and never writes over the mapped one.
TEST(LexiconCacheWriteTest, ARebuildNeverWritesOverTheFileOthersHaveMapped)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another group's file needs root";
    TTempFolder Folder;
    ASSERT_EQ(::chown(Folder.Path().c_str(), OrdinaryUid, OrdinaryGid), 0);
    const std::string List = Folder.File("lista.txt");
    const std::string Personal = Folder.File("parole.txt");
    fs::copy_file(std::string(VERBANTO_WORDS_DIR) + "/italiano-crlf.txt", List);
    WriteBytes(Personal, "zucca\n");
    for (const std::string& Path : {List, Personal})
        ASSERT_EQ(::chown(Path.c_str(), OrdinaryUid, OrdinaryGid), 0);
    const std::string Cache = Folder.File("cache/verbanto");
    const TLexiconSources Sources =
        TLexiconSources::OwnWordSet(List, Personal, TLanguage::lgItalian);
    const std::string File = LexiconCachePath(Sources, Cache);

    ASSERT_TRUE(LoadAsOrdinaryUser(Sources, Cache));
    if (!fs::exists(File))
        GTEST_SKIP() << "the ordinary user cannot read the sources here";
    ASSERT_EQ(::chown(File.c_str(), OrdinaryUid, ForeignGid), 0);
    struct stat Before;
    ASSERT_EQ(::stat(File.c_str(), &Before), 0);
    const TMappedBytes Mapped(File);
    const std::string Old = Mapped.Bytes();
    ASSERT_FALSE(Old.empty());

    // A word that sorts first, so that the bytes change from the start.
    WriteBytes(Personal, "abaco\nzucca\n");
    ASSERT_TRUE(LoadAsOrdinaryUser(Sources, Cache));
    struct stat After;
    ASSERT_EQ(::stat(File.c_str(), &After), 0);
    EXPECT_NE(After.st_ino, Before.st_ino) << "the cache was written in place";
    EXPECT_TRUE(Mapped.Bytes() == Old) << "the mapped file changed under its reader";
    EXPECT_EQ(After.st_uid, OrdinaryUid);
    EXPECT_EQ(After.st_gid, OrdinaryGid);
    EXPECT_EQ(After.st_mode & 07777, 0600u);
    EXPECT_EQ(ListFolder(Cache), fs::path(File).filename().string());
}

} // namespace
