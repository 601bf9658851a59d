// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/wordpanel.h"

#include "words/anagramjobs.h"
#include "words/elidedlabel.h"
#include "words/lexicon.h"
#include "letters/tally.h"
#include "words/wordlistmodel.h"
#include "words/wordsearch.h"
#include "words/wordset.h"
#include "contrast.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <algorithm>

namespace {

QLabel* NamedLabel(const QString& AName, const QString& ACaption, QWidget* AParent)
{
    auto* Label = new QLabel(ACaption, AParent);
    Label->setObjectName(AName);
    return Label;
}

bool IsEmpty(const TLetters& ALetters)
{
    return ALetters == TLetters();
}

bool HasExcess(const TLetters& ATally)
{
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        if (ATally[L] < 0)
            return true;
    return false;
}

QString LoadingText()
{
    return QStringLiteral("Caricamento delle parole\u2026");
}

QString NoListText()
{
    return QStringLiteral("Nessun elenco di parole");
}

// So that a longer text never widens the panel, nor the window with it.
int WidestText(const QWidget* AWidget, std::initializer_list<QString> ATexts)
{
    const QFontMetrics Metrics(AWidget->font());
    int Widest = 0;
    for (const QString& Text : ATexts)
        Widest = std::max(Widest, Metrics.horizontalAdvance(Text));
    return Widest;
}

// Said beside the verdict, so that it reads on its own.
QString DeadEndText(const TFinishability& AAnswer)
{
    const QString Letter = QString(QChar(AAnswer.Letter));
    switch (AAnswer.Why) {
    case TDeadEnd::QWithoutU:
        return QStringLiteral(": resta una Q senza U");
    case TDeadEnd::OnlyConsonants:
        return QStringLiteral(": restano solo consonanti");
    case TDeadEnd::UnusedLetter:
        return QStringLiteral(": nessuna parola usa la %1 rimasta").arg(Letter);
    case TDeadEnd::Unexplained:
        break;
    }
    return {};
}

} // namespace

TWordPanel::TWordPanel(TWordSet& AWords, QWidget* AParent)
    : QWidget(AParent), FWords(AWords), FSearch(new TWordSearch(this)),
      FJobs(new TAnagramJobs(this)), FModel(new TWordListModel(this))
{
    setObjectName(QStringLiteral("panWords"));
    SetupList();
    FCaption = NamedLabel(QStringLiteral("lblWords"), QStringLiteral("&Parole"), this);
    FCaption->setBuddy(FList);
    FCount = NamedLabel(QStringLiteral("lblWordCount"), LoadingText(), this);
    FCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FCount->setMinimumWidth(
        WidestText(FCount, {LoadingText(), NoListText(), CountText(999999999)}));
    FFilter = new QLineEdit(this);
    FFilter->setObjectName(QStringLiteral("edtWordFilter"));
    FFilter->setToolTip(QStringLiteral("Solo le parole che contengono queste lettere;\n"
                                       "ca*, *mente, ??a??: schema con * e ?;\n"
                                       "\"è\": grafia esatta"));
    QLabel* FilterCaption =
        NamedLabel(QStringLiteral("lblWordFilter"), QStringLiteral("Fi&ltro:"), this);
    FilterCaption->setBuddy(FFilter);
    FVowels = NamedLabel(QStringLiteral("lblVowelShare"), VowelText({}, -1), this);
    FVowels->setToolTip(
        QStringLiteral("La quota di vocali tra le lettere che restano; tra parentesi la media "
                       "delle parole dell'elenco. Molto lontano dalla media, l'anagramma "
                       "difficilmente si chiude."));
    FVowels->setMinimumWidth(WidestText(FVowels, {QStringLiteral("Vocali: 100% (media 100%)")}));
    FFinishable = new TElidedLabel(this);
    FFinishable->setObjectName(QStringLiteral("lblFinishable"));
    SetupOrder();
    QLabel* OrderCaption =
        NamedLabel(QStringLiteral("lblWordOrder"), QStringLiteral("Or&dine:"), this);
    OrderCaption->setBuddy(FOrder);

    auto* Layout = new QGridLayout(this);
    // In line with the editor's caption and box beside it.
    Layout->setContentsMargins(4, 9, 5, 4);
    // Compact, so that the panel never asks for more height than the
    // editor beside it and the letter board above keep their room.
    Layout->setVerticalSpacing(4);
    Layout->addWidget(FCaption, 0, 0);
    Layout->addWidget(FCount, 0, 1, Qt::AlignRight);
    Layout->addWidget(FList, 1, 0, 1, 2);
    Layout->addWidget(FilterCaption, 2, 0);
    Layout->addWidget(FFilter, 2, 1);
    Layout->addWidget(FVowels, 3, 0, 1, 2);
    Layout->addWidget(FFinishable, 4, 0, 1, 2);
    Layout->addWidget(OrderCaption, 5, 0);
    Layout->addWidget(FOrder, 5, 1);
    Layout->setRowStretch(1, 1);
    setTabOrder(FList, FFilter);
    setTabOrder(FFilter, FOrder);

    connect(FFilter, &QLineEdit::textChanged, this, &TWordPanel::PostSearch);
    connect(FOrder, &QComboBox::currentIndexChanged, this, &TWordPanel::PostSearch);
    connect(&FWords, &TWordSet::loading, this, &TWordPanel::Loading);
    connect(&FWords, &TWordSet::lexiconChanged, this, &TWordPanel::TakeLexicon);
    connect(FSearch, &TWordSearch::found, this, &TWordPanel::Found);
    connect(FJobs, &TAnagramJobs::finishable, this, &TWordPanel::ShowFinishable);
}

void TWordPanel::SetupList()
{
    FList = new QListView(this);
    FList->setObjectName(QStringLiteral("lstWords"));
    FList->setAccessibleName(QStringLiteral("Parole che entrano"));
    // Every row the same height: thousands of words lay out at once.
    FList->setUniformItemSizes(true);
    FList->setModel(FModel);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    FList->setMinimumHeight(2 * FList->fontMetrics().height() + 2 * FList->frameWidth());
    FList->installEventFilter(this);
    FExclude = new QAction(QStringLiteral("Escludi dalle parole"), this);
    FExclude->setObjectName(QStringLiteral("mnuExcludeWord"));
    FExclude->setEnabled(false);

    connect(FList, &QListView::doubleClicked, this,
            [this](const QModelIndex& AIndex) { ChooseWord(FModel->Word(AIndex.row())); });
    connect(FList, &QListView::customContextMenuRequested, this, &TWordPanel::ShowContextMenu);
    connect(FList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TWordPanel::UpdateActions);
    connect(FExclude, &QAction::triggered, this, [this] {
        if (const QString Word = CurrentWord(); !Word.isEmpty())
            emit excludeRequested(Word);
    });
}

// Each item carries its order; the first, the useful order, is the default.
void TWordPanel::SetupOrder()
{
    FOrder = new QComboBox(this);
    FOrder->setObjectName(QStringLiteral("cbWordOrder"));
    FOrder->setAccessibleName(QStringLiteral("Ordine delle parole"));
    FOrder->addItem(QStringLiteral("Pi\u00F9 utili"), static_cast<int>(TWordOrder::Useful));
    FOrder->addItem(QStringLiteral("Per lunghezza"), static_cast<int>(TWordOrder::ByLength));
    FOrder->addItem(QStringLiteral("Ordine alfabetico"),
                    static_cast<int>(TWordOrder::Alphabetical));
}

QString TWordPanel::CountText(std::size_t ACount)
{
    if (ACount == 1)
        return QStringLiteral("1 parola");
    return QLocale(QLocale::Italian).toString(static_cast<qulonglong>(ACount)) +
           QStringLiteral(" parole");
}

QString TWordPanel::VowelText(const TLetters& ARemainder, int AAverage)
{
    const QString Share = IsEmpty(ARemainder) ? QStringLiteral("\u2013")
                                              : QStringLiteral("%1%").arg(VowelPercent(ARemainder));
    if (AAverage < 0)
        return QStringLiteral("Vocali: ") + Share;
    return QStringLiteral("Vocali: %1 (media %2%)").arg(Share).arg(AAverage);
}

QString TWordPanel::FinishableText(const TFinishability& AAnswer, bool bChecking)
{
    switch (AAnswer.State) {
    case TFinishable::Yes: {
        QStringList Words;
        for (const std::u16string& Word : AAnswer.Example)
            Words.append(QString::fromStdU16String(Word));
        return QStringLiteral("Completabile: ") + Words.join(u' ');
    }
    case TFinishable::No:
        return QStringLiteral("Non completabile") + DeadEndText(AAnswer);
    case TFinishable::TooLong:
        return TAnagramJobs::TooLongText();
    case TFinishable::Unknown:
        break;
    }
    return bChecking ? QStringLiteral("Verifica in corso\u2026") : QStringLiteral("Non verificato");
}

std::u16string TWordPanel::TypedWord(const QString& AText, int ACursor)
{
    if (ACursor != AText.size())
        return {};
    qsizetype Start = AText.size();
    while (Start > 0 && !AText.at(Start - 1).isSpace())
        --Start;
    return AText.mid(Start).toStdU16String();
}

void TWordPanel::ShowLetters(const std::u16string& ASentence, const TLetters& ATally,
                             const std::u16string& ATyped)
{
    FTyped = ATyped;
    if (ASentence != FSentence) {
        FSentence = ASentence;
        FSentenceLetters = TallyOf(FSentence);
    }
    FTally = ATally;
    FRemainder = RemainderOf(ATally);
    FVowels->setText(VowelText(FRemainder, FWords.AverageVowels()));
    if (isVisible()) {
        PostSearch();
        AskFinishable();
    }
}

void TWordPanel::SetExcessColor(const QColor& AColor)
{
    FExcessColor = AColor;
    ColorFinishable();
}

void TWordPanel::SetPreferredWidth(int AWidth)
{
    FPreferredWidth = AWidth > 0 ? AWidth : DefaultWidth;
    updateGeometry();
}

QSize TWordPanel::sizeHint() const
{
    return {std::max(FPreferredWidth, minimumSizeHint().width()), QWidget::sizeHint().height()};
}

QString TWordPanel::CurrentWord() const
{
    return FModel->Word(FList->currentIndex().row());
}

void TWordPanel::showEvent(QShowEvent* AEvent)
{
    QWidget::showEvent(AEvent);
    // Reading a list takes a core for a while: not before the window is on
    // the screen.
    QMetaObject::invokeMethod(&FWords, &TWordSet::Load, Qt::QueuedConnection);
    // What changed while hidden was not asked for.
    PostSearch();
    AskFinishable();
}

// A check nobody sees would keep a core busy for nothing; showing the
// panel asks again.
void TWordPanel::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    FJobs->Cancel();
}

void TWordPanel::PostSearch()
{
    FAskedRemainder = FRemainder;
    FSearch->Search(FSentence, FRemainder, FFilter->text().toStdU16String(),
                    static_cast<TWordOrder>(FOrder->currentData().toInt()));
}

// A complete attempt needs no more words, and one in excess cannot be
// finished by adding any: nothing to say of either.
void TWordPanel::AskFinishable()
{
    if (!FLexicon || IsEmpty(FRemainder) || HasExcess(FTally)) {
        FJobs->Cancel();
        bNotFinishable = false;
        FFinishable->SetFullText(QString());
        return;
    }
    FJobs->AskFinishable(FSentenceLetters, FRemainder, FTyped);
}

void TWordPanel::ShowFinishable(const TFinishability& AAnswer, bool bChecking)
{
    bNotFinishable = AAnswer.State == TFinishable::No;
    ColorFinishable();
    FFinishable->SetFullText(FinishableText(AAnswer, bChecking));
}

// A dead end is shown in the colour of the letters used in excess.
void TWordPanel::ColorFinishable()
{
    QPalette Palette = palette();
    if (bNotFinishable)
        Palette.setColor(QPalette::WindowText,
                         ReadableOn(FExcessColor, Palette.color(FFinishable->backgroundRole())));
    FFinishable->setPalette(Palette);
}

// The dead end's colour is measured against the background it is drawn
// on, which a dark desktop scheme changes.
void TWordPanel::changeEvent(QEvent* AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::PaletteChange)
        ColorFinishable();
}

void TWordPanel::Loading()
{
    FCount->setText(LoadingText());
}

void TWordPanel::TakeLexicon(const std::shared_ptr<const TLexicon>& ALexicon)
{
    FLexicon = ALexicon;
    FSearch->SetLexicon(FLexicon);
    FJobs->SetLexicon(FLexicon);
    FVowels->setText(VowelText(FRemainder, FWords.AverageVowels()));
    if (FLexicon) {
        PostSearch();
    } else {
        FModel->SetWords({});
        FCount->setText(NoListText());
        UpdateActions();
    }
    AskFinishable();
}

void TWordPanel::Found(const TWordMatches& AMatches)
{
    // Answers given before the set was there, or by none.
    if (!FLexicon)
        return;
    const int Row = FList->hasFocus() ? FList->currentIndex().row() : -1;
    FModel->SetWords(std::vector<std::u16string>(AMatches.Words));
    FCount->setText(CountText(AMatches.Count));
    // Someone going through the list keeps their place in it; someone
    // typing sees the best words of the letters now left.
    if (Row >= 0 && FModel->rowCount() > 0)
        FList->setCurrentIndex(FModel->index(std::min(Row, FModel->rowCount() - 1)));
    else if (FAskedRemainder != FShownRemainder)
        FList->scrollToTop();
    FShownRemainder = FAskedRemainder;
    UpdateActions();
}

// The word the filter found is in: the filter would now hide the words of
// the letters left, most often all of them.
void TWordPanel::ChooseWord(const QString& AWord)
{
    emit wordChosen(AWord);
    FFilter->clear();
}

bool TWordPanel::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched != FList)
        return QWidget::eventFilter(AWatched, AEvent);
    if (AEvent->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(AEvent)->key();
        if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && FList->currentIndex().isValid()) {
            ChooseWord(CurrentWord());
            return true;
        }
    } else if (AEvent->type() == QEvent::FocusIn &&
               static_cast<QFocusEvent*>(AEvent)->reason() == Qt::ShortcutFocusReason &&
               FModel->rowCount() > 0) {
        // Alt+P means the best word, wherever the list was left.
        FList->setCurrentIndex(FModel->index(0));
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TWordPanel::ShowContextMenu(const QPoint& APosition)
{
    const QModelIndex Index = FList->indexAt(APosition);
    if (Index.isValid())
        FList->setCurrentIndex(Index);
    QMenu Menu(this);
    Menu.addAction(FExclude);
    Menu.exec(FList->viewport()->mapToGlobal(APosition));
}

void TWordPanel::UpdateActions()
{
    FExclude->setEnabled(FList->currentIndex().isValid());
}
