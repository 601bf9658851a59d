// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/tablook.h"

#include "contrast.h"

#include <algorithm>

namespace {

// How far the colour stays inside the style's tab outline.
constexpr int ColorInset = 3;
// Below the shift, the outline of a lowered tab.
constexpr int LoweredOutline = 2;
constexpr int DropMarkWidth = 3;
constexpr int CloseMargin = 6;

} // namespace

QColor ReadableText(const QColor& ABackground)
{
    const QColor Black(Qt::black);
    const QColor White(Qt::white);
    return ContrastRatio(Black, ABackground) >= ContrastRatio(White, ABackground) ? Black : White;
}

QStyleOptionTab::TabPosition TabPosition(int AIndex, int ACount)
{
    if (ACount == 1)
        return QStyleOptionTab::OnlyOneTab;
    if (AIndex == 0)
        return QStyleOptionTab::Beginning;
    if (AIndex == ACount - 1)
        return QStyleOptionTab::End;
    return QStyleOptionTab::Middle;
}

QStyleOptionTab::SelectedPosition SelectedPosition(int AIndex, int ACurrent)
{
    if (AIndex == ACurrent - 1)
        return QStyleOptionTab::NextIsSelected;
    if (AIndex == ACurrent + 1)
        return QStyleOptionTab::PreviousIsSelected;
    return QStyleOptionTab::NotAdjacent;
}

TTabsInSight TabsInSight(int AOffset, int AWidth, int ATabWidth, int ACount)
{
    return {std::max(0, AOffset / ATabWidth), std::min(ACount - 1, (AOffset + AWidth) / ATabWidth)};
}

QRect CloseButtonPlace(const QRect& ATab, const QSize& ASize)
{
    return QRect(ATab.right() - CloseMargin - ASize.width() + 1,
                 ATab.center().y() - ASize.height() / 2, ASize.width(), ASize.height());
}

QRect ColorPlace(const QRect& ATab, bool ASelected, int AShift)
{
    QRect Rect = ATab.adjusted(ColorInset, ColorInset, -ColorInset, -ColorInset + 1);
    if (!ASelected)
        Rect.setTop(Rect.top() + AShift + LoweredOutline);
    return Rect;
}

QRect DropMarkPlace(const QRect& ADropTab, bool ARightward)
{
    const int X = ARightward ? ADropTab.right() - DropMarkWidth + 1 : ADropTab.left();
    return QRect(X, ADropTab.top(), DropMarkWidth, ADropTab.height());
}
