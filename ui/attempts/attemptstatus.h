// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempts/anagram.h"
#include "attempts/statuswords.h"
#include "letters/letters.h"

#include <QString>
#include <cstdint>
#include <string_view>

// What the tab's colour says, in words, so that no one has to tell yellow
// from green: from the attempt's status and the tally of its free letters
// (positive: still to use; negative: in excess). Empty for an empty attempt
// of no sentence, where there is nothing to say.
QString StatusInWords(TAnagramStatus AStatus, const TLetters& AFree);

// The sign a tab carries beside its caption for the status, so that colour
// is never the only signal: a tick for exact, "!" for excess, else none.
QString StatusMark(TAnagramStatus AStatus);

// Why a key was refused: the first letter of AText that the free letters,
// with those of ASelection given back, cannot supply ("Nessuna C libera").
// Empty when every letter fits.
QString RefusalInWords(const TLetters& AFree, std::u16string_view AText,
                       std::u16string_view ASelection);

// Why the attempt is not copied as a finished pair ("Non copiato: mancano
// 3 lettere"); empty when it is exact and so copied.
QString CopyRefusalInWords(const TAnagram& AAttempt);
