// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

class TDialogs;

// The program's application object: Qt's own texts in Italian like the
// rest of the interface, and a failure the user can act on that escapes a
// handler shown in the standard error box instead of ending the program.
// Any other error that escapes is a broken contract of the program: it is
// written to standard error and the program ends at once, before it can do
// harm to the user's documents or settings.
class TApplication : public QApplication
{
public:
    TApplication(int& argc, char** argv);

    void SetDialogs(TDialogs* ADialogs) { FDialogs = ADialogs; }
    bool notify(QObject* AReceiver, QEvent* AEvent) override;

private:
    void LoadQtTranslations();

    TDialogs* FDialogs = nullptr;
};
