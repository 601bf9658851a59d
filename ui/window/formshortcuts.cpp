// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/formshortcuts.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString WithoutAccelerator(QString ACaption)
{
    ACaption.replace(QStringLiteral("&&"), QStringLiteral("\u0001"));
    ACaption.remove(u'&');
    ACaption.replace(QStringLiteral("\u0001"), QStringLiteral("&"));
    if (ACaption.endsWith(QStringLiteral("...")))
        ACaption.chop(3);
    return ACaption;
}

QString KeysText(const QList<QKeySequence>& AKeys)
{
    QStringList Texts;
    for (const QKeySequence& Key : AKeys)
        Texts << Key.toString(QKeySequence::NativeText);
    return Texts.join(QStringLiteral(" o "));
}

// Names of keys as Qt gives them, in the language of its other texts.
QString Key(QKeyCombination AKey)
{
    return QKeySequence(AKey).toString(QKeySequence::NativeText);
}

void AddMenu(const QMenu& AMenu, const QString& APath, QList<TShortcutRow>& ARows)
{
    for (const QAction* Action : AMenu.actions()) {
        if (Action->menu())
            AddMenu(*Action->menu(),
                    APath + WithoutAccelerator(Action->text()) + QStringLiteral(" > "), ARows);
        else if (!Action->shortcuts().isEmpty())
            ARows.append(
                {KeysText(Action->shortcuts()), APath + WithoutAccelerator(Action->text())});
    }
}

} // namespace

QList<TShortcutRow> ShortcutRows(const QMenuBar& AMenus)
{
    QList<TShortcutRow> Rows;
    for (const QAction* Menu : AMenus.actions())
        if (Menu->menu())
            AddMenu(*Menu->menu(), WithoutAccelerator(Menu->text()) + QStringLiteral(" > "), Rows);
    // Keys the window answers beside its menus.
    for (const QAction* Action : AMenus.window()->actions())
        if (!Action->shortcuts().isEmpty())
            Rows.append({KeysText(Action->shortcuts()), WithoutAccelerator(Action->text())});
    // Keys the controls handle themselves, with no menu item to read them from.
    const auto Add = [&Rows](const QStringList& AKeys, const char* ACommand) {
        Rows.append({AKeys.join(QStringLiteral(", ")), QString::fromUtf8(ACommand)});
    };
    Add({Key(Qt::ALT | Qt::Key_1) + QStringLiteral(" \u2026 ") + Key(Qt::ALT | Qt::Key_9)},
        "Va alla scheda con quel numero");
    Add({Key(Qt::Key_Left), Key(Qt::Key_Right), Key(Qt::Key_Home), Key(Qt::Key_End)},
        "Sulle schede: va alla scheda accanto, alla prima, all'ultima");
    Add({Key(Qt::Key_Return)}, "Nell'elenco delle parole: inserisce la parola nell'anagramma");
    Add({Key(Qt::Key_Delete)}, "In Completa l'anagramma: esclude la parola scelta");
    Add({Key(Qt::Key_Delete)}, "In Parole personali: rimuove la parola scelta");
    Add({Key(Qt::Key_Tab), Key(Qt::SHIFT | Qt::Key_Tab)},
        "Passa al controllo seguente, al precedente");
    return Rows;
}

TFormShortcuts::TFormShortcuts(const QMenuBar& AMenus, QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("FormShortcuts"));
    setWindowTitle(QStringLiteral("Scorciatoie da tastiera"));
    const QList<TShortcutRow> Rows = ShortcutRows(AMenus);
    auto* Table = new QTableWidget(static_cast<int>(Rows.size()), 2, this);
    Table->setObjectName(QStringLiteral("tblShortcuts"));
    Table->setAccessibleName(QStringLiteral("Scorciatoie da tastiera"));
    Table->setHorizontalHeaderLabels({QStringLiteral("Tasti"), QStringLiteral("Comando")});
    Table->verticalHeader()->hide();
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setWordWrap(false);
    for (int Row = 0; Row < Rows.size(); ++Row) {
        Table->setItem(Row, 0, new QTableWidgetItem(Rows[Row].Keys));
        Table->setItem(Row, 1, new QTableWidgetItem(Rows[Row].Command));
    }
    Table->resizeColumnsToContents();
    Table->horizontalHeader()->setStretchLastSection(true);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Table, 1);
    Layout->addWidget(Buttons);
    const int Width = Table->horizontalHeader()->length() + 2 * Table->frameWidth() +
                      Layout->contentsMargins().left() + Layout->contentsMargins().right() + 24;
    resize(std::min(Width, 760), 440);
}
