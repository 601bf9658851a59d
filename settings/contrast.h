// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// Text must stay readable on whatever palette the desktop brings: a dark
// scheme turns navy letters on near-black into a blur. Contrast is the
// ratio of relative luminances as the accessibility guidelines define it.

// The least contrast a coloured text is drawn with.
inline constexpr double ReadableContrast = 4.5;

// 0 for black, 1 for white, by how bright each primary looks.
double RelativeLuminance(const QColor& AColor);
// From 1 (the same brightness) to 21 (black on white); symmetric.
double ContrastRatio(const QColor& AColor, const QColor& ABackground);
// AColor as it is drawn on ABackground: unchanged when it is readable
// there, else the nearest lighter or darker shade of its hue that is, with
// a little to spare for thin strokes.
QColor ReadableOn(const QColor& AColor, const QColor& ABackground);
