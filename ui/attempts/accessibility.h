// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TAnagram;
class TLetterBoard;

// What a screen reader is told of the attempts. The tab strip and the
// letter board are drawn or built in ways no screen reader can follow: the
// strip paints its tabs, and the board is 52 small labels. Both get an
// interface of their own that reads what they show when asked, so that
// typing costs nothing more. Labels whose tooltip repeats their text say it
// once, and splitter handles read as separators.

// The attempt's status in words: "vuoto", "esatto", "mancano N lettere",
// "N lettere in eccesso" (both of these when both hold).
QString AttemptStatusWords(const TAnagram& AAttempt);

// The board in one sentence: the free letters with their counts, then the
// letters in excess.
QString BoardDescription(const TLetterBoard& ABoard);

// Makes the tab strips and letter boards speak through the interfaces
// above; once is enough, and more calls do nothing.
void InstallAccessibleInterfaces();
