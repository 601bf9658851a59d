// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTranslator>

// The few texts of Qt's file dialog that its Italian translation lacks:
// the kinds of files and folders. Installed after that translation, it
// answers only for these and leaves the rest to it.
class TQtTextsAddendum : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char* AContext, const char* ASourceText,
                      const char* ADisambiguation = nullptr, int AN = -1) const override;
    bool isEmpty() const override { return false; }
};
