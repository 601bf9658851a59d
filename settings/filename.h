// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

// A file name on Linux is bytes, and not always UTF-8: one written on
// another system, or in another locale, opens only by its very bytes, which
// Qt's own conversions lose. The window keeps such a name as a QString that
// carries the odd bytes (FileNameToUtf16) and reaches the file system only
// through these functions.

// The name of the file whose path is ABytes.
QString FileNameText(const std::string& ABytes);
// The path of the file AFileName names, byte for byte.
std::string FileNameBytes(const QString& AFileName);
// AFileName for the user to read, U+FFFD standing for each odd byte.
QString FileNameShown(const QString& AFileName);
bool FileNameExists(const QString& AFileName);
// The one path of the file however it was reached: links resolved, or the
// absolute path when the file is not there.
QString CanonicalFileName(const QString& AFileName);
