// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/formpersonalwords.h"

#include "window/dialogs.h"
#include "words/personalwords.h"
#include "words/wordset.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <exception>
#include <vector>

namespace {

QListWidget* WordList(const char* AName, const QString& AAccessibleName, QWidget* AParent)
{
    auto* List = new QListWidget(AParent);
    List->setObjectName(QLatin1String(AName));
    List->setAccessibleName(AAccessibleName);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setContextMenuPolicy(Qt::ActionsContextMenu);
    return List;
}

QLabel* BuddyLabel(const QString& ACaption, QWidget* ABuddy, QWidget* AParent)
{
    auto* Label = new QLabel(ACaption, AParent);
    Label->setBuddy(ABuddy);
    return Label;
}

} // namespace

TFormPersonalWords::TFormPersonalWords(TWordSet& AWords, TDialogs& ADialogs, QWidget* AParent)
    : QDialog(AParent), FWords(AWords), FDialogs(ADialogs)
{
    setObjectName(QStringLiteral("FormPersonalWords"));
    setWindowTitle(QStringLiteral("Parole personali"));
    lstAdded = WordList("lstAdded", QStringLiteral("Parole aggiunte"), this);
    lstExcluded = WordList("lstExcluded", QStringLiteral("Parole escluse"), this);

    actRemove = new QAction(QStringLiteral("&Rimuovi"), this);
    actRemove->setObjectName(QStringLiteral("actRemove"));
    actRemove->setShortcut(QKeySequence::Delete);
    actRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRemove);
    lstAdded->addAction(actRemove);
    lstExcluded->addAction(actRemove);
    auto* Buttons = new QDialogButtonBox(this);
    btnRemove = Buttons->addButton(QStringLiteral("&Rimuovi"), QDialogButtonBox::ActionRole);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRemove->setToolTip(QStringLiteral("Annulla l'aggiunta o l'esclusione della parola scelta"));
    // Enter must not remove a word by accident.
    btnRemove->setAutoDefault(false);
    Buttons->addButton(QStringLiteral("&Chiudi"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnClose"));

    auto* Layout = new QGridLayout(this);
    Layout->addWidget(BuddyLabel(QStringLiteral("Parole &aggiunte:"), lstAdded, this), 0, 0);
    Layout->addWidget(BuddyLabel(QStringLiteral("Parole &escluse:"), lstExcluded, this), 0, 1);
    Layout->addWidget(lstAdded, 1, 0);
    Layout->addWidget(lstExcluded, 1, 1);
    Layout->addWidget(Buttons, 2, 0, 1, 2);
    Layout->setRowStretch(1, 1);
    resize(420, 360);

    lstAdded->installEventFilter(this);
    lstExcluded->installEventFilter(this);
    connect(actRemove, &QAction::triggered, this, &TFormPersonalWords::Remove);
    connect(btnRemove, &QPushButton::clicked, this, &TFormPersonalWords::Remove);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lstAdded, &QListWidget::itemSelectionChanged, this,
            [this] { ListSelectionChanged(lstAdded, lstExcluded); });
    connect(lstExcluded, &QListWidget::itemSelectionChanged, this,
            [this] { ListSelectionChanged(lstExcluded, lstAdded); });
    ListSelectionChanged(lstAdded, lstExcluded);
}

void TFormPersonalWords::Open()
{
    if (Refresh())
        open();
}

bool TFormPersonalWords::Refresh()
{
    std::vector<TPersonalLine> Lines;
    try {
        Lines = FWords.PersonalLines();
    } catch (...) {
        ReportError(FDialogs, isVisible() ? this : parentWidget(), std::current_exception());
        return false;
    }
    lstAdded->clear();
    lstExcluded->clear();
    for (const TPersonalLine& Line : Lines)
        (Line.bExcluded ? lstExcluded : lstAdded)->addItem(QString::fromStdU16String(Line.Word));
    return true;
}

// The next word takes the removed one's place, so that Del can go on.
void TFormPersonalWords::Remove()
{
    QListWidget* List = SelectedList();
    if (!List)
        return;
    const int Row = List->currentRow();
    const TPersonalLine Line{List->currentItem()->text().toStdU16String(), List == lstExcluded};
    if (!FWords.RemovePersonalLine(Line) || !Refresh())
        return;
    List->setCurrentRow(std::min(Row, List->count() - 1));
}

QListWidget* TFormPersonalWords::SelectedList() const
{
    for (QListWidget* List : {lstAdded, lstExcluded})
        if (List->currentItem() && List->currentItem()->isSelected())
            return List;
    return nullptr;
}

// The list the keyboard is in is the one whose word goes: a list entered
// by Tab shows its word selected, not only a focus frame.
bool TFormPersonalWords::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::FocusIn && (AWatched == lstAdded || AWatched == lstExcluded))
        SelectIn(static_cast<QListWidget*>(AWatched));
    return QDialog::eventFilter(AWatched, AEvent);
}

void TFormPersonalWords::SelectIn(QListWidget* AList)
{
    if (AList->count() == 0)
        return;
    if (!AList->currentItem())
        AList->setCurrentRow(0);
    AList->currentItem()->setSelected(true);
}

// One word at a time is selected, in either list: the one Rimuovi takes.
void TFormPersonalWords::ListSelectionChanged(QListWidget* AList, QListWidget* AOther)
{
    if (!AList->selectedItems().isEmpty())
        AOther->clearSelection();
    const bool bSelected = SelectedList() != nullptr;
    actRemove->setEnabled(bSelected);
    btnRemove->setEnabled(bSelected);
}
