// SPDX-License-Identifier: GPL-3.0-or-later
// Every seed and every input that once crashed the fuzzers of the INI writer
// and of the settings file reader keeps their promises.
#include "iniwritecheck.h"
#include "settingsreadcheck.h"
#include "tempfolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The inputs of one fuzzer, named from the fuzz folder.
std::vector<std::string> FuzzInputs(const std::string& ATarget)
{
    std::vector<std::string> Files;
    for (const std::string Folder : {"corpus", "crashes"})
        for (const auto& Entry :
             fs::directory_iterator(fs::path(VERBANTO_FUZZ_DIR) / Folder / ATarget))
            if (Entry.is_regular_file() && Entry.path().filename() != ".keep")
                Files.push_back((fs::path(Folder) / ATarget / Entry.path().filename()).string());
    std::sort(Files.begin(), Files.end());
    return Files;
}

std::string InputPath(const std::string& AName)
{
    return (fs::path(VERBANTO_FUZZ_DIR) / AName).string();
}

std::string TestName(const testing::TestParamInfo<std::string>& AInfo)
{
    std::string Name = AInfo.param;
    std::replace_if(
        Name.begin(), Name.end(),
        [](char C) { return !std::isalnum(static_cast<unsigned char>(C)); }, '_');
    return Name;
}

class IniWriteReplayTest : public testing::TestWithParam<std::string>
{
};

TEST_P(IniWriteReplayTest, KeepsWhatTheWriterPromises)
{
    EXPECT_EQ(IniWriteCheck::Problem(ReadBytes(InputPath(GetParam()))), "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, IniWriteReplayTest, testing::ValuesIn(FuzzInputs("iniwrite")),
                         TestName);

class SettingsReadReplayTest : public testing::TestWithParam<std::string>
{
};

TEST_P(SettingsReadReplayTest, KeepsWhatTheReaderPromises)
{
    const std::string Path = InputPath(GetParam());
    EXPECT_EQ(SettingsReadCheck::Problem(Path, ReadBytes(Path)), "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, SettingsReadReplayTest, testing::ValuesIn(FuzzInputs("settings")),
                         TestName);

} // namespace
