// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/formcomplete.h"

#include "letters/casefold.h"
#include "words/anagramjobs.h"
#include "words/completionmodel.h"
#include "words/wordset.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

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
      FModel(new TCompletionModel(this))
{
    setObjectName(QStringLiteral("FormComplete"));
    setWindowTitle(QStringLiteral("Completa l'anagramma"));
    SetupList();
    FCount = new QLabel(this);
    FCount->setObjectName(QStringLiteral("lblCompletionCount"));
    FCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FMaxWords = SpinBox("spnMaxWords", 0, MostWords, this);
    FMaxWords->setSpecialValueText(QStringLiteral("nessun limite"));
    FMinLength = SpinBox("spnMinLength", 1, LongestWord, this);
    FContain = new QLineEdit(this);
    FContain->setObjectName(QStringLiteral("edtContain"));
    FContain->setClearButtonEnabled(true);
    FNames = new QCheckBox(QStringLiteral("Nomi &propri"), this);
    FNames->setObjectName(QStringLiteral("chkNames"));
    FNames->setChecked(true);
    auto* Buttons = new QDialogButtonBox(this);
    FInsert = Buttons->addButton(QStringLiteral("&Inserisci"), QDialogButtonBox::AcceptRole);
    FInsert->setObjectName(QStringLiteral("btnInsert"));
    FInsert->setDefault(true);
    Buttons->addButton(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    LayOut(Buttons);

    connect(FJobs, &TAnagramJobs::found, this, &TFormComplete::Found);
    connect(FJobs, &TAnagramJobs::searchEnded, this, &TFormComplete::Ended);
    connect(FMaxWords, &QSpinBox::valueChanged, this, &TFormComplete::Restart);
    connect(FMinLength, &QSpinBox::valueChanged, this, &TFormComplete::Restart);
    // Asked for when typed in full; emptied, at once.
    connect(FContain, &QLineEdit::editingFinished, this, &TFormComplete::edtContainChange);
    connect(FContain, &QLineEdit::textChanged, this, [this](const QString& AText) {
        if (AText.isEmpty())
            edtContainChange();
    });
    connect(FNames, &QCheckBox::toggled, this, &TFormComplete::Restart);
    connect(Buttons, &QDialogButtonBox::accepted, this, &TFormComplete::Choose);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&FWords, &TWordSet::lexiconChanged, this, &TFormComplete::SetLexicon);
    if (FWords.Lexicon())
        SetLexicon(FWords.Lexicon());
}

void TFormComplete::SetupList()
{
    FList = new QListView(this);
    FList->setObjectName(QStringLiteral("lstCompletions"));
    FList->setUniformItemSizes(true);
    FList->setModel(FModel);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    FExcludeWord = new QAction(QStringLiteral("&Escludi la parola"), FList);
    FExcludeWord->setObjectName(QStringLiteral("actExcludeWord"));
    FExcludeWord->setShortcut(QKeySequence::Delete);
    FExcludeWord->setShortcutContext(Qt::WidgetShortcut);
    FList->addAction(FExcludeWord);
    connect(FList, &QListView::doubleClicked, this, &TFormComplete::Choose);
    connect(FList, &QListView::customContextMenuRequested, this,
            &TFormComplete::lstCompletionsContextMenu);
    connect(FExcludeWord, &QAction::triggered, this, &TFormComplete::actExcludeWordTriggered);
}

void TFormComplete::LayOut(QDialogButtonBox* AButtons)
{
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
    Layout->addWidget(BuddyLabel(QStringLiteral("Con&tiene:"), FContain, this), 4, 0);
    Layout->addWidget(FContain, 4, 1, 1, 3);
    Layout->addWidget(FNames, 5, 0, 1, 4);
    Layout->addWidget(AButtons, 6, 0, 1, 4);
    Layout->setRowStretch(1, 1);
    Layout->setColumnStretch(1, 1);
    resize(480, 440);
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
    // Words required of other letters would rarely fit these.
    const QSignalBlocker Quiet(FContain);
    FContain->clear();
    // A field used last time would otherwise keep the keys: Down would
    // change its number, and Enter insert another row than the one chosen.
    FList->setFocus(Qt::OtherFocusReason);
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
    // Rows that words excluded here were taken out of are still true of
    // the new words: they stay while the new search begins.
    const bool bKeepRows = !FExcluded.empty() && FLexicon;
    FExcluded.clear();
    // A list closed asks nothing: its question is asked anew when it opens.
    if (!isVisible())
        return;
    if (bKeepRows)
        Search();
    else
        Restart();
}

void TFormComplete::Restart()
{
    FModel->Clear();
    Search();
}

void TFormComplete::Search()
{
    FJobs->Cancel();
    bReplaceRows = FModel->rowCount() > 0;
    if (!bLexiconKnown) {
        FCount->setText(QStringLiteral("Caricamento delle parole\u2026"));
        return;
    }
    if (!FLexicon) {
        FCount->setText(QStringLiteral("Nessun elenco di parole"));
        return;
    }
    FCount->setText(QStringLiteral("Ricerca in corso\u2026"));
    FContainAsked = FContain->text();
    const QString Contain = FContainAsked.simplified();
    FContainCount = static_cast<std::size_t>(Contain.split(u' ', Qt::SkipEmptyParts).size());
    TAnagramQuery Query;
    Query.Remainder = FRemainder;
    Query.Contain = Contain.toStdU16String();
    Query.MaxWords = static_cast<uint32_t>(FMaxWords->value());
    Query.MinLength = static_cast<uint32_t>(FMinLength->value());
    Query.Limit = Limit;
    Query.bNames = FNames->isChecked();
    FJobs->Search(FSentence, Query);
}

void TFormComplete::Found(const std::vector<TAnagramResult>& ABatch)
{
    std::vector<TAnagramResult> Results = ABatch;
    for (const std::u16string& Word : FExcluded)
        std::erase_if(Results, [&](TAnagramResult& AResult) {
            return !TCompletionModel::TakeOut(AResult, Word, FContainCount);
        });
    // Rows replaced keep the place of the current one.
    const int Row = bReplaceRows ? std::max(FList->currentIndex().row(), 0) : 0;
    const bool bFirst = bReplaceRows || FModel->rowCount() == 0;
    if (bReplaceRows) {
        FModel->Clear();
        bReplaceRows = false;
    }
    FModel->Append(std::move(Results));
    if (bFirst && FModel->rowCount() > 0)
        FList->setCurrentIndex(FModel->index(std::min(Row, FModel->rowCount() - 1)));
    FCount->setText(QStringLiteral("Ricerca in corso\u2026 ") +
                    QLocale(QLocale::Italian).toString(FModel->rowCount()));
}

void TFormComplete::Ended(const TSearchOutcome& AOutcome)
{
    if (bReplaceRows) {
        FModel->Clear();
        bReplaceRows = false;
    }
    if (AOutcome.End == TSearchEnd::TooLong)
        FCount->setText(TAnagramJobs::TooLongText());
    else
        FCount->setText(CountText(AOutcome.Count, AOutcome.End != TSearchEnd::Complete));
}

void TFormComplete::Choose()
{
    Insert(FModel->Line(FList->currentIndex().row()));
}

void TFormComplete::Insert(const QString& AWords)
{
    if (AWords.isEmpty())
        return;
    accept();
    emit completionChosen(AWords);
}

void TFormComplete::edtContainChange()
{
    if (FContain->text() != FContainAsked)
        Restart();
}

void TFormComplete::lstCompletionsContextMenu(const QPoint& APos)
{
    const QModelIndex Clicked = FList->indexAt(APos);
    if (Clicked.isValid())
        FList->setCurrentIndex(Clicked);
    const TAnagramResult* Row = FModel->Result(FList->currentIndex().row());
    if (!Row)
        return;
    auto* Menu = new QMenu(this);
    Menu->setObjectName(QStringLiteral("mnuCompletion"));
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    QMenu* Spellings = Menu->addMenu(QStringLiteral("Altre &grafie"));
    Spellings->setObjectName(QStringLiteral("mnuSpellings"));
    for (const TAnagramWords& Other : Row->Also) {
        const QString Line = TCompletionModel::LineOf(Other);
        Spellings->addAction(Line, this, [this, Line] { Insert(Line); });
    }
    Spellings->setEnabled(!Row->Also.empty());
    const std::vector<std::u16string> Words = RowWords();
    if (Words.size() == 1)
        Menu->addAction(FExcludeWord);
    else
        AddWordChoice(Menu, FExcludeWord->text(), Words, &TFormComplete::ExcludeWord);
    AddWordChoice(Menu, QStringLiteral("&Richiedi la parola"), Words, &TFormComplete::RequireWord);
    const QPoint At = Clicked.isValid() ? APos : FList->visualRect(FList->currentIndex()).center();
    Menu->popup(FList->viewport()->mapToGlobal(At));
}

// With one word, it goes at once; with several, which one is asked in a
// menu at the row.
void TFormComplete::actExcludeWordTriggered()
{
    const std::vector<std::u16string> Words = RowWords();
    if (Words.size() == 1) {
        ExcludeWord(Words.front());
        return;
    }
    if (Words.empty())
        return;
    QMenu* Menu = WordMenu(this, Words, &TFormComplete::ExcludeWord);
    Menu->setObjectName(QStringLiteral("mnuExcludeWord"));
    Menu->setAttribute(Qt::WA_DeleteOnClose);
    Menu->popup(
        FList->viewport()->mapToGlobal(FList->visualRect(FList->currentIndex()).bottomLeft()));
}

std::vector<std::u16string> TFormComplete::RowWords() const
{
    std::vector<std::u16string> Words;
    const TAnagramResult* Row = FModel->Result(FList->currentIndex().row());
    if (!Row)
        return Words;
    for (std::size_t I = std::min(FContainCount, Row->Words.size()); I < Row->Words.size(); ++I)
        if (std::find(Words.begin(), Words.end(), Row->Words[I]) == Words.end())
            Words.push_back(Row->Words[I]);
    return Words;
}

void TFormComplete::AddWordChoice(QMenu* AMenu, const QString& ATitle,
                                  const std::vector<std::u16string>& AWords, TWordStep AStep)
{
    if (AWords.size() == 1) {
        AMenu->addAction(ATitle, this,
                         [this, AStep, Word = AWords.front()] { (this->*AStep)(Word); });
        return;
    }
    QMenu* Choice = WordMenu(AMenu, AWords, AStep);
    Choice->setTitle(ATitle);
    AMenu->addMenu(Choice)->setEnabled(!AWords.empty());
}

QMenu* TFormComplete::WordMenu(QWidget* AParent, const std::vector<std::u16string>& AWords,
                               TWordStep AStep)
{
    auto* Menu = new QMenu(AParent);
    for (const std::u16string& Word : AWords)
        Menu->addAction(QString::fromStdU16String(Word), this,
                        [this, AStep, Word] { (this->*AStep)(Word); });
    return Menu;
}

// The word leaves the rows at once; the words are read anew without it,
// kept so in the personal list, and the search starts again on them.
void TFormComplete::ExcludeWord(const std::u16string& AWord)
{
    FExcluded.push_back(FoldCase(AWord));
    FModel->Exclude(FExcluded.back(), FContainCount);
    FWords.ExcludePersonalWord(AWord);
}

void TFormComplete::RequireWord(const std::u16string& AWord)
{
    const QString Contain = FContain->text().simplified();
    const QString Word = QString::fromStdU16String(AWord);
    FContain->setText(Contain.isEmpty() ? Word : Contain + u' ' + Word);
    Restart();
}

// However the list is closed, its search stops.
void TFormComplete::done(int AResult)
{
    FJobs->Cancel();
    QDialog::done(AResult);
}
