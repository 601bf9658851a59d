// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable, or removes it when AValue is null, for the
// object's lifetime.
class TEnvironment
{
public:
    TEnvironment(const char* AName, const char* AValue) : FName(AName)
    {
        if (const char* Old = std::getenv(AName))
            FOld = Old;
        AValue ? setenv(AName, AValue, 1) : unsetenv(AName);
    }
    ~TEnvironment() { FOld ? setenv(FName, FOld->c_str(), 1) : unsetenv(FName); }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    const char* FName;
    std::optional<std::string> FOld;
};
