// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// One line of text that never widens its layout: what does not fit is cut
// with "…" at the right, and the whole text is the tooltip.
class TElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget* AParent = nullptr);

    void SetFullText(const QString& AText);
    QString FullText() const { return FFullText; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    void Elide();

    QString FFullText;
};
