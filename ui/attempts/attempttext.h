// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

// An attempt's text as the engine keeps it, with line breaks as CR LF as
// documents always held them, and as the editors show it, with LF alone.
std::u16string EngineText(const QString& AText);
QString EditorText(const std::u16string& AText);

// AText without the spaces and control characters (up to U+0020) at
// either end: what is left of an attempt that counts as written.
QString TrimmedControls(const QString& AText);
