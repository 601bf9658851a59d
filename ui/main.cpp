// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/application.h"
#include "config.h"
#include "filename.h"
#include "window/dialogs.h"
#include "window/formmain.h"

int main(int argc, char** argv)
{
    TApplication App(argc, argv);
    TConfig& Settings = Config();
    TQtDialogs Dialogs;
    App.SetDialogs(&Dialogs);
    // The document's name as its bytes: Qt's own arguments() would turn a
    // name that is not UTF-8 into another one. The application took its
    // own options out of argv already.
    TFormMain Window(Settings, Dialogs, argc > 1 ? FileNameText(argv[1]) : QString());
    Window.show();
    return TApplication::exec();
}
