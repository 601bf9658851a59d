// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/dialogs.h"

#include "filedialogdates.h"
#include "files/fileerror.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace {

const QString DocumentFilter = QStringLiteral("File anagramma (*.vbf)");

QString ChosenFile(QFileDialog& ADialog)
{
    ShowDatesInProgramLanguage(ADialog);
    return ADialog.exec() == QDialog::Accepted && !ADialog.selectedFiles().isEmpty()
               ? ADialog.selectedFiles().constFirst()
               : QString();
}

} // namespace

void TQtDialogs::Beep()
{
    QApplication::beep();
}

void TQtDialogs::ShowMessage(QWidget* AParent, const QString& AMessage)
{
    QMessageBox::information(AParent, QStringLiteral("Verbanto"), AMessage);
}

QString TQtDialogs::Choose(QWidget* AParent, const QString& AQuestion, const QStringList& AItems)
{
    bool bChosen = false;
    const QString Item = QInputDialog::getItem(AParent, QStringLiteral("Verbanto"), AQuestion,
                                               AItems, 0, false, &bChosen);
    return bChosen ? Item : QString();
}

void TQtDialogs::ShowError(QWidget* AParent, const QString& AMessage)
{
    QMessageBox::critical(AParent, QStringLiteral("Verbanto"), AMessage);
}

bool TQtDialogs::Confirm(QWidget* AParent, const QString& AQuestion)
{
    return QMessageBox::question(AParent, QStringLiteral("Verbanto"), AQuestion,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QString TQtDialogs::OpenFileName(QWidget* AParent)
{
    QFileDialog Dialog(AParent, QString(), QString(), DocumentFilter);
    Dialog.setFileMode(QFileDialog::ExistingFile);
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return ChosenFile(Dialog);
}

QString TQtDialogs::SaveFileName(QWidget* AParent)
{
    QFileDialog Dialog(AParent, QString(), QString(), DocumentFilter);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setDefaultSuffix(QStringLiteral("vbf"));
    return ChosenFile(Dialog);
}

void ReportError(TDialogs& ADialogs, QWidget* AParent, const std::exception_ptr& AError)
{
    ADialogs.ShowError(AParent, QString::fromStdString(UserErrorMessage(AError)));
}

QString RestoredFileMessage(const QString& AFileName)
{
    return QStringLiteral("Il salvataggio di \"%1\" era stato interrotto: il file \u00E8 stato "
                          "ripristinato dalla copia di sicurezza.")
        .arg(QFileInfo(AFileName).absoluteFilePath());
}
