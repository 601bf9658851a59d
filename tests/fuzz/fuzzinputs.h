// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The seeds and the inputs that once crashed one fuzzer, named from the fuzz
// folder: the document reader's lie in corpus/ and crashes/ themselves
// (ATarget empty), every other target's in a subfolder of its own name.
inline std::vector<std::string> FuzzInputs(const std::string& ATarget = "")
{
    namespace fs = std::filesystem;
    std::vector<std::string> Files;
    for (const char* Folder : {"corpus", "crashes"})
        for (const auto& Entry :
             fs::directory_iterator(fs::path(VERBANTO_FUZZ_DIR) / Folder / ATarget))
            if (Entry.is_regular_file() && Entry.path().filename() != ".keep")
                Files.push_back((fs::path(Folder) / ATarget / Entry.path().filename()).string());
    std::sort(Files.begin(), Files.end());
    return Files;
}

// Where an input named as FuzzInputs names it lies.
inline std::string FuzzInputPath(const std::string& AInput)
{
    return (std::filesystem::path(VERBANTO_FUZZ_DIR) / AInput).string();
}

// A test's name from its input's, in the letters and digits a name allows.
inline std::string FuzzTestName(const testing::TestParamInfo<std::string>& AInfo)
{
    std::string Name = AInfo.param;
    std::replace_if(
        Name.begin(), Name.end(),
        [](char C) { return !std::isalnum(static_cast<unsigned char>(C)); }, '_');
    return Name;
}
