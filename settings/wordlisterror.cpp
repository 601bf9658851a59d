// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlisterror.h"

#include "files/fileerror.h"

#include <new>

namespace {

QString OutOfMemoryText(const std::string& APath)
{
    return QStringLiteral("Memoria insufficiente per leggere la lista di parole \"%1\": "
                          "sceglierne una più piccola nelle opzioni, o chiudere altri "
                          "programmi e riprovare.")
        .arg(QString::fromStdString(APath));
}

} // namespace

QString WordListErrorText(const std::exception_ptr& AError, const std::string& AListPath)
{
    try {
        std::rethrow_exception(AError);
    } catch (const EListMemoryError& Error) {
        return OutOfMemoryText(Error.Path());
    } catch (const std::bad_alloc&) {
        // Words already read are the list's size too.
        return OutOfMemoryText(FullPath(AListPath));
    } catch (...) {
        return QString::fromStdString(UserErrorMessage(std::current_exception()));
    }
}
