// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QRect>
#include <QStyleOptionTab>

// How the tab strip places and colours its tabs, as plain arithmetic on
// indexes and rectangles: the strip asks the style for its measures and
// leaves the rest to these, which need no painting to be checked.

// The caption's colour on a tab's own background: black or white, which
// ever stands out more, so that pure green and pure red both take black.
QColor ReadableText(const QColor& ABackground);

// A caption as it reads: without the accelerator's "&", with "&&" as "&".
QString ShownCaption(const QString& ACaption);

// ACaption ("&N. text") as it fits in AWidth: the number whole, the text
// cut in its middle, so that tabs sharing a long beginning still differ by
// their ends. "&&" stays a shown "&" wherever the cut falls.
QString CutCaption(const QString& ACaption, const QFontMetrics& AMetrics, int AWidth);

// Where a tab stands in the row and beside the selected one, as the style
// draws its borders by them.
QStyleOptionTab::TabPosition TabPosition(int AIndex, int ACount);
QStyleOptionTab::SelectedPosition SelectedPosition(int AIndex, int ACurrent);

// The tabs at least partly in sight when the strip, AWidth wide, is
// scrolled by AOffset; Last < First when there are none.
struct TTabsInSight
{
    int First;
    int Last;
};
TTabsInSight TabsInSight(int AOffset, int AWidth, int ATabWidth, int ACount);

// A close button of ASize at the right end of ATab, centred in its height.
QRect CloseButtonPlace(const QRect& ATab, const QSize& ASize);
// The part of ATab its colour fills: inside the outline the style draws,
// and AShift lower on a tab that is not selected, as styles draw those.
QRect ColorPlace(const QRect& ATab, bool ASelected, int AShift);
// The mark showing where a dragged tab lands: at the drop tab's far edge
// when dragging right, at its near edge when dragging left.
QRect DropMarkPlace(const QRect& ADropTab, bool ARightward);
