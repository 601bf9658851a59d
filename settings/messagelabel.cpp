// SPDX-License-Identifier: GPL-3.0-or-later
#include "messagelabel.h"

#include <QEvent>

namespace {

// Room for a few words; the layout gives the label the rest of the width.
constexpr int NarrowestInCharacters = 12;

} // namespace

TMessageLabel::TMessageLabel(int ALines, QWidget* AParent) : QLabel(AParent), FLines(ALines)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    KeepRoom();
}

void TMessageLabel::SetMessage(const QString& AText)
{
    FMessage = AText;
    // A zero-width space lets a line break after each folder of a path.
    QString Shown = AText;
    Shown.replace(u'/', QStringLiteral("/\u200B"));
    setText(Shown);
    setToolTip(AText);
}

QSize TMessageLabel::sizeHint() const
{
    return minimumSizeHint();
}

QSize TMessageLabel::minimumSizeHint() const
{
    const QMargins Margins = contentsMargins();
    return {fontMetrics().averageCharWidth() * NarrowestInCharacters + Margins.left() +
                Margins.right(),
            fontMetrics().lineSpacing() * FLines + Margins.top() + Margins.bottom()};
}

void TMessageLabel::changeEvent(QEvent* AEvent)
{
    QLabel::changeEvent(AEvent);
    if (AEvent->type() == QEvent::FontChange)
        KeepRoom();
}

void TMessageLabel::KeepRoom()
{
    setFixedHeight(minimumSizeHint().height());
}
