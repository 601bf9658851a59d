// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label for a message of any length, such as an error that names a file:
// it takes the width its layout gives it and wraps there, after a '/' of a
// long path too, within room kept for a fixed number of lines. The dialog
// around it keeps its size whatever the message.
class TMessageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TMessageLabel(int ALines, QWidget* AParent = nullptr);

    void SetMessage(const QString& AText);
    QString Message() const { return FMessage; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* AEvent) override;

private:
    void KeepRoom();

    int FLines;
    QString FMessage;
};
