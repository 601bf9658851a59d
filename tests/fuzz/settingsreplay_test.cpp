// SPDX-License-Identifier: GPL-3.0-or-later
// Every seed and every input that once crashed the fuzzers of the INI writer
// and of the settings file reader keeps their promises.
#include "fuzzinputs.h"
#include "iniwritecheck.h"
#include "settingsreadcheck.h"
#include "tempfolder.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class IniWriteReplayTest : public testing::TestWithParam<std::string>
{
};

TEST_P(IniWriteReplayTest, KeepsWhatTheWriterPromises)
{
    EXPECT_EQ(IniWriteCheck::Problem(ReadBytes(FuzzInputPath(GetParam()))), "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, IniWriteReplayTest, testing::ValuesIn(FuzzInputs("iniwrite")),
                         FuzzTestName);

class SettingsReadReplayTest : public testing::TestWithParam<std::string>
{
};

TEST_P(SettingsReadReplayTest, KeepsWhatTheReaderPromises)
{
    const std::string Path = FuzzInputPath(GetParam());
    EXPECT_EQ(SettingsReadCheck::Problem(Path, ReadBytes(Path)), "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, SettingsReadReplayTest, testing::ValuesIn(FuzzInputs("settings")),
                         FuzzTestName);

} // namespace
