// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/formcomplete.h"

#include "words/anagramjobs.h"
#include "words/wordlistmodel.h"
#include "words/wordset.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Longer would be no word of any list.
constexpr int LongestWord = 30;
constexpr int MostWords = 20;

QLabel* BuddyLabel(const QString& ACaption, QWidget* ABuddy, QWidget* AParent)
{
    auto* Label = new QLabel(ACaption, AParent);
    Label->setBuddy(ABuddy);
    return Label;
}

QSpinBox* SpinBox(const char* AName, int AMinimum, int AMaximum, QWidget* AParent)
{
    auto* Box = new QSpinBox(AParent);
    Box->setObjectName(QLatin1String(AName));
    Box->setRange(AMinimum, AMaximum);
    // Typing "12" asks once, not for 1 and then 12.
    Box->setKeyboardTracking(false);
    return Box;
}

} // namespace

TFormComplete::TFormComplete(TWordSet& AWords, QWidget* AParent)
    : QDialog(AParent), FWords(AWords), FJobs(new TAnagramJobs(this)),
      FModel(new TWordListModel(this))
{
    setObjectName(QStringLiteral("FormComplete"));
    setWindowTitle(QStringLiteral("Completa l'anagramma"));
    FList = new QListView(this);
    FList->setObjectName(QStringLiteral("lstCompletions"));
    FList->setUniformItemSizes(true);
    FList->setModel(FModel);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FCount = new QLabel(this);
    FCount->setObjectName(QStringLiteral("lblCompletionCount"));
    FCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FMaxWords = SpinBox("spnMaxWords", 0, MostWords, this);
    FMaxWords->setSpecialValueText(QStringLiteral("nessun limite"));
    FMinLength = SpinBox("spnMinLength", 1, LongestWord, this);
    auto* Buttons = new QDialogButtonBox(this);
    FInsert = Buttons->addButton(QStringLiteral("&Inserisci"), QDialogButtonBox::AcceptRole);
    FInsert->setObjectName(QStringLiteral("btnInsert"));
    FInsert->setDefault(true);
    Buttons->addButton(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));

    auto* Layout = new QGridLayout(this);
    Layout->addWidget(BuddyLabel(QStringLiteral("&Completamenti:"), FList, this), 0, 0);
    Layout->addWidget(FCount, 0, 1, 1, 3);
    Layout->addWidget(FList, 1, 0, 1, 4);
    Layout->addWidget(BuddyLabel(QStringLiteral("&Numero massimo di parole:"), FMaxWords, this), 2,
                      0, 1, 3);
    Layout->addWidget(FMaxWords, 2, 3);
    Layout->addWidget(
        BuddyLabel(QStringLiteral("&Lunghezza minima delle parole:"), FMinLength, this), 3, 0, 1,
        3);
    Layout->addWidget(FMinLength, 3, 3);
    Layout->addWidget(Buttons, 4, 0, 1, 4);
    Layout->setRowStretch(1, 1);
    Layout->setColumnStretch(1, 1);
    resize(480, 400);

    connect(FJobs, &TAnagramJobs::found, this, &TFormComplete::Found);
    connect(FJobs, &TAnagramJobs::searchEnded, this, &TFormComplete::Ended);
    connect(FMaxWords, &QSpinBox::valueChanged, this, &TFormComplete::Restart);
    connect(FMinLength, &QSpinBox::valueChanged, this, &TFormComplete::Restart);
    connect(FList, &QListView::doubleClicked, this, &TFormComplete::Choose);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TFormComplete::Choose);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&FWords, &TWordSet::lexiconChanged, this, &TFormComplete::SetLexicon);
    if (FWords.Lexicon())
        SetLexicon(FWords.Lexicon());
}

QString TFormComplete::CountText(std::size_t ACount, bool bCut)
{
    const QString Number = QLocale(QLocale::Italian).toString(static_cast<qulonglong>(ACount));
    if (bCut)
        return Number + QStringLiteral(" e oltre");
    if (ACount == 0)
        return QStringLiteral("Nessun completamento");
    if (ACount == 1)
        return QStringLiteral("1 completamento");
    return Number + QStringLiteral(" completamenti");
}

void TFormComplete::Ask(const TLetters& ASentence, const TLetters& ARemainder)
{
    FWords.LoadOrRetry();
    FSentence = ASentence;
    FRemainder = ARemainder;
    Restart();
}

void TFormComplete::SetLexicon(const std::shared_ptr<const TLexicon>& ALexicon)
{
    // The same words again: the search under way stays, and what it learnt.
    if (bLexiconKnown && ALexicon == FLexicon)
        return;
    FLexicon = ALexicon;
    bLexiconKnown = true;
    FJobs->SetLexicon(FLexicon);
    // A list closed asks nothing: its question is asked anew when it opens.
    if (isVisible())
        Restart();
}

void TFormComplete::Restart()
{
    FJobs->Cancel();
    FModel->SetWords({});
    if (!bLexiconKnown) {
        FCount->setText(QStringLiteral("Caricamento delle parole\u2026"));
        return;
    }
    if (!FLexicon) {
        FCount->setText(QStringLiteral("Nessun elenco di parole"));
        return;
    }
    FCount->setText(QStringLiteral("Ricerca in corso\u2026"));
    TAnagramQuery Query;
    Query.Remainder = FRemainder;
    Query.MaxWords = static_cast<uint32_t>(FMaxWords->value());
    Query.MinLength = static_cast<uint32_t>(FMinLength->value());
    Query.Limit = Limit;
    FJobs->Search(FSentence, Query);
}

void TFormComplete::Found(const std::vector<TAnagramResult>& ABatch)
{
    std::vector<std::u16string> Lines;
    Lines.reserve(ABatch.size());
    for (const TAnagramResult& Result : ABatch) {
        std::u16string Line;
        for (const std::u16string& Word : Result.Words)
            Line += (Line.empty() ? u"" : u" ") + Word;
        Lines.push_back(std::move(Line));
    }
    const bool bFirst = FModel->rowCount() == 0;
    FModel->Append(std::move(Lines));
    if (bFirst && FModel->rowCount() > 0)
        FList->setCurrentIndex(FModel->index(0));
    FCount->setText(QStringLiteral("Ricerca in corso\u2026 ") +
                    QLocale(QLocale::Italian).toString(FModel->rowCount()));
}

void TFormComplete::Ended(const TSearchOutcome& AOutcome)
{
    FCount->setText(CountText(AOutcome.Count, AOutcome.End != TSearchEnd::Complete));
}

void TFormComplete::Choose()
{
    const QString Words = FModel->Word(FList->currentIndex().row());
    if (Words.isEmpty())
        return;
    accept();
    emit completionChosen(Words);
}

// However the list is closed, its search stops.
void TFormComplete::done(int AResult)
{
    FJobs->Cancel();
    QDialog::done(AResult);
}
