// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/tablook.h"

#include "contrast.h"

#include <algorithm>

namespace {

// How far the colour stays inside the style's tab outline.
constexpr int ColorInset = 3;
// Below the shift, the outline of a lowered tab.
constexpr int LoweredOutline = 2;
// Width in pixels of the drop mark, which DropMarkPlace sets flush against one edge of the drop
// tab.
constexpr int DropMarkWidth = 3;
// Gap in pixels between the close button's right edge and the tab's right edge.
constexpr int CloseMargin = 6;

// The caption's number and the space after it: up to the first space.
qsizetype NumberLength(const QString& ACaption)
{
    const qsizetype Space = ACaption.indexOf(u' ');
    // For "&3. casa" the space is at index 3, so 4 is returned and the number keeps its trailing
    // space; a caption with no space counts wholly as number, leaving an empty text part.
    return Space < 0 ? ACaption.size() : Space + 1;
}

// The cut text is in shown form, so each "&" is doubled again before the raw number is put back in
// front of it; otherwise a letter could become an accelerator.
QString Escaped(QString AText)
{
    return AText.replace(u'&', QStringLiteral("&&"));
}

bool Fits(const QStringList& AHead, const QStringList& ATail, const QFontMetrics& AMetrics,
          int AWidth)
{
    // Measures the candidate exactly as CutInTheMiddle would return it, so true means that very
    // string fits AWidth.
    const QString Cut = AHead.join(u' ') + QStringLiteral(" \u2026 ") + ATail.join(u' ');
    return AMetrics.horizontalAdvance(Cut) <= AWidth;
}

// AText in AWidth with whole words from both ends, one at a time from each
// while they fit; where not even a word of each end fits, cut by letters.
QString CutInTheMiddle(const QString& AText, const QFontMetrics& AMetrics, int AWidth)
{
    QStringList Words = AText.split(u' ', Qt::SkipEmptyParts);
    QStringList Head;
    QStringList Tail;
    // Takes words alternately from the end and the start, the end first. It stops when the next
    // word does not fit, or when one word is left, so at least one word is always replaced by the
    // cut mark.
    for (bool bFromEnd = true; Words.size() > 1; bFromEnd = !bFromEnd) {
        // Works on copies, so a word that does not fit leaves Head and Tail as the last fitting
        // pair.
        QStringList TryHead = Head;
        QStringList TryTail = Tail;
        if (bFromEnd)
            TryTail.prepend(Words.last());
        else
            TryHead.append(Words.first());
        if (!Fits(TryHead, TryTail, AMetrics, AWidth))
            break;
        if (bFromEnd)
            Words.removeLast();
        else
            Words.removeFirst();
        Head = TryHead;
        Tail = TryTail;
    }
    // One side is empty when a single word was given, or when the first word tried on a side was
    // already too wide. Without words on both ends to frame the cut, Qt elides by letters in the
    // middle.
    if (Head.isEmpty() || Tail.isEmpty())
        return AMetrics.elidedText(AText, Qt::ElideMiddle, AWidth);
    return Head.join(u' ') + QStringLiteral(" \u2026 ") + Tail.join(u' ');
}

} // namespace

QString ShownCaption(const QString& ACaption)
{
    QString Text;
    Text.reserve(ACaption.size());
    // An "&" skips to the next character, so "&1. a&&b" reads "1. a&b". A lone "&" at the very end
    // is kept, since it has no next character.
    for (qsizetype I = 0; I < ACaption.size(); ++I) {
        if (ACaption[I] == u'&' && I + 1 < ACaption.size())
            ++I;
        Text += ACaption[I];
    }
    return Text;
}

QString CutCaption(const QString& ACaption, const QFontMetrics& AMetrics, int AWidth)
{
    // A caption that fits is returned raw, with its accelerator intact.
    if (AMetrics.horizontalAdvance(ShownCaption(ACaption)) <= AWidth)
        return ACaption;
    // The number is kept raw so its accelerator survives. The text is turned into shown form
    // before it is cut and escaped again afterwards.
    const QString Number = ACaption.left(NumberLength(ACaption));
    const QString Text = ShownCaption(ACaption.mid(Number.size()));
    // A pixel spare for the kerning between the two parts.
    const int Room = AWidth - AMetrics.horizontalAdvance(ShownCaption(Number)) - 1;
    // Room is clamped at zero when the number alone takes the whole width.
    return Number + Escaped(CutInTheMiddle(Text, AMetrics, std::max(0, Room)));
}

QColor ReadableText(const QColor& ABackground)
{
    const QColor Black(Qt::black);
    const QColor White(Qt::white);
    // On a tie black is chosen, because the comparison is >=.
    return ContrastRatio(Black, ABackground) >= ContrastRatio(White, ABackground) ? Black : White;
}

QStyleOptionTab::TabPosition TabPosition(int AIndex, int ACount)
{
    // A single tab is tested first so it never counts as Beginning. With three tabs, indexes 0, 1
    // and 2 give Beginning, Middle and End.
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
    // With tab 2 current, tab 1 gets NextIsSelected and tab 3 gets PreviousIsSelected. Tab 2
    // itself gets NotAdjacent.
    if (AIndex == ACurrent - 1)
        return QStyleOptionTab::NextIsSelected;
    if (AIndex == ACurrent + 1)
        return QStyleOptionTab::PreviousIsSelected;
    return QStyleOptionTab::NotAdjacent;
}

TTabsInSight TabsInSight(int AOffset, int AWidth, int ATabWidth, int ACount)
{
    // Integer division by ATabWidth, which must not be zero. Offset 250, width 300, tab width 100
    // and 4 tabs give First 2 and Last min(3, 5) = 3. With no tabs Last is -1.
    return {std::max(0, AOffset / ATabWidth), std::min(ACount - 1, (AOffset + AWidth) / ATabWidth)};
}

QRect CloseButtonPlace(const QRect& ATab, const QSize& ASize)
{
    // right() is the last pixel column, so right() + 1 - width puts the button's end CloseMargin
    // pixels inside the tab. For a tab 30 high from the top, center().y() is 14, so a button 16
    // high starts at y 6.
    return QRect(ATab.right() - CloseMargin - ASize.width() + 1,
                 ATab.center().y() - ASize.height() / 2, ASize.width(), ASize.height());
}

QRect ColorPlace(const QRect& ATab, bool ASelected, int AShift)
{
    // The bottom is inset one pixel less than the other sides.
    QRect Rect = ATab.adjusted(ColorInset, ColorInset, -ColorInset, -ColorInset + 1);
    if (!ASelected)
        Rect.setTop(Rect.top() + AShift + LoweredOutline);
    return Rect;
}

QRect DropMarkPlace(const QRect& ADropTab, bool ARightward)
{
    // A tab from x 100, 80 wide has right() 179, so X is 177 and the mark covers columns 177 to
    // 179.
    const int X = ARightward ? ADropTab.right() - DropMarkWidth + 1 : ADropTab.left();
    return QRect(X, ADropTab.top(), DropMarkWidth, ADropTab.height());
}
