// SPDX-License-Identifier: GPL-3.0-or-later
#include "fontstep.h"

#include <QWidget>
#include <algorithm>
#include <array>

qreal FontStepScale(int AStep)
{
    static constexpr std::array<qreal, 3> Scales{1.0, 1.0, 1.2};
    return Scales[static_cast<std::size_t>(std::clamp(AStep, 0, 2))];
}

QFont StepFont(const QFont& ADesigned, int AStep)
{
    QFont Font = ADesigned;
    const qreal Scale = FontStepScale(AStep);
    if (Font.pixelSize() > 0)
        Font.setPixelSize(qRound(Font.pixelSize() * Scale));
    else
        Font.setPointSizeF(Font.pointSizeF() * Scale);
    return Font;
}

void ApplyFontStep(QWidget* ADialog, int AStep)
{
    // Children that chose a font of their own keep its proportion to the
    // dialog's; the others inherit the dialog's.
    for (QWidget* Child : ADialog->findChildren<QWidget*>())
        if (Child->testAttribute(Qt::WA_SetFont))
            Child->setFont(StepFont(Child->font(), AStep));
    ADialog->setFont(StepFont(ADialog->font(), AStep));
}
