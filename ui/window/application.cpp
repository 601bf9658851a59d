// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/application.h"

#include "files/fileerror.h"
#include "window/dialogs.h"
#include "window/qttextsaddendum.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

[[noreturn]] void EndOnBrokenContract(const std::exception_ptr& AError)
{
    std::string What = "an exception of unknown type";
    try {
        std::rethrow_exception(AError);
    } catch (const std::exception& Error) {
        What = Error.what();
    } catch (...) {
    }
    std::fprintf(stderr, "verbanto: internal error: %s\n", What.c_str());
    std::abort();
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("verbanto"));
    setDesktopFileName(QStringLiteral("verbanto"));
    LoadQtTranslations();
}

// The program's own texts are Italian whatever the system's language, so
// Qt's buttons, menus and dialogs are too, and so are the dates and numbers
// they show: one language on the screen.
void TApplication::LoadQtTranslations()
{
    const QLocale Italian(QLocale::Italian, QLocale::Italy);
    QLocale::setDefault(Italian);
    auto* Translator = new QTranslator(this);
    if (Translator->load(Italian, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(Translator);
    // Installed last, so asked first; it answers only what the above lacks.
    installTranslator(new TQtTextsAddendum(this));
}

bool TApplication::notify(QObject* AReceiver, QEvent* AEvent)
{
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (...) {
        const std::exception_ptr Error = std::current_exception();
        if (!IsUserError(Error))
            EndOnBrokenContract(Error);
        if (FDialogs)
            ReportError(*FDialogs, activeWindow(), Error);
        return false;
    }
}
