// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/elidedlabel.h"

#include <QFontMetrics>

TElidedLabel::TElidedLabel(QWidget* AParent) : QLabel(AParent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TElidedLabel::SetFullText(const QString& AText)
{
    FFullText = AText;
    setToolTip(AText);
    Elide();
}

// As high as a line even while empty, so that the layout does not move
// when a text comes.
QSize TElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height() + contentsMargins().top() + contentsMargins().bottom()};
}

QSize TElidedLabel::sizeHint() const
{
    return minimumSizeHint();
}

void TElidedLabel::resizeEvent(QResizeEvent* AEvent)
{
    QLabel::resizeEvent(AEvent);
    Elide();
}

void TElidedLabel::Elide()
{
    const int Room = contentsRect().width();
    setText(fontMetrics().elidedText(FFullText, Qt::ElideRight, Room));
}
