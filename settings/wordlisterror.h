// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <string>

// What the window tells of AError, met while the word list at AListPath
// and the personal list were read: memory running out names the list and
// says what to do; another failure of the user's is its own message. Any
// other error is rethrown, as UserErrorMessage does.
QString WordListErrorText(const std::exception_ptr& AError, const std::string& AListPath);
