// SPDX-License-Identifier: GPL-3.0-or-later
#include "formconfig.h"

#include "colorbutton.h"
#include "filedialogdates.h"
#include "fontstep.h"
#include "messagelabel.h"
#include "wordlistcounter.h"
#include "words/language.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The designed sizes, kept as the smallest the dialog and its parts take.
// The frames added since stand in a second column, so the dialog stays
// within a small screen at twice the pixels and the largest font step.
constexpr int ClientWidth = 310;
constexpr int ClientHeight = 440;
constexpr int ColumnSpacing = 20;
constexpr int BottomHeight = 81;
// An error names the file in full and says what is wrong.
constexpr int WordCountLines = 4;

template <typename T> T* Named(T* AWidget, const QString& AName)
{
    AWidget->setObjectName(AName);
    return AWidget;
}

QFrame* NewPanel(QWidget* AParent, const QString& AName)
{
    auto* Panel = Named(new QFrame(AParent), AName);
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return Panel;
}

// The rows of a colours' frame, captions left and buttons right.
QGridLayout* NewColorRows(QGroupBox* AFrame)
{
    auto* Rows = new QGridLayout(AFrame);
    Rows->setContentsMargins(16, 8, 16, 16);
    Rows->setVerticalSpacing(16);
    Rows->setHorizontalSpacing(12);
    Rows->setColumnStretch(0, 1);
    return Rows;
}

// One row of the colours' frame: the caption level with its button.
TColorButton* AddColorRow(QGridLayout* ARows, const QString& AName, QLabel* ALabel)
{
    QWidget* Frame = ARows->parentWidget();
    auto* Button = Named(new TColorButton(Frame), AName);
    Button->setFixedSize(121, 32);
    const int Row = ARows->rowCount();
    ARows->addWidget(ALabel, Row, 0, Qt::AlignVCenter);
    ARows->addWidget(Button, Row, 1, Qt::AlignRight | Qt::AlignVCenter);
    return Button;
}

QPushButton* NewDialogButton(QWidget* AParent, const QString& AName, const QString& ACaption,
                             const QString& AIconName, QStyle::StandardPixmap AFallback)
{
    auto* Button = Named(new QPushButton(ACaption, AParent), AName);
    Button->setMinimumSize(113, 49);
    Button->setIcon(QIcon::fromTheme(AIconName, AParent->style()->standardIcon(AFallback)));
    Button->setIconSize(QSize(16, 16));
    return Button;
}

} // namespace

TFormConfig::TFormConfig(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("FormConfig"));
    setWindowTitle(QStringLiteral("Opzioni"));
    // A fixed dialog frame whose title bar only offers closing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont FormFont = font();
    FormFont.setPixelSize(11);
    setFont(FormFont);

    // Created in tab order, so the focus chain needs no further setup.
    panMain = NewPanel(this, QStringLiteral("panMain"));
    panMain->setMinimumSize(ClientWidth, ClientHeight - BottomHeight);
    auto* Columns = new QHBoxLayout(panMain);
    // Inside the panel's one-pixel frame, so the frames sit where designed.
    Columns->setContentsMargins(15, 18, 20, 12);
    Columns->setSpacing(ColumnSpacing);
    // The colours on the left, what the program reads and shows on the right.
    auto* Main = new QVBoxLayout;
    Main->setSpacing(12);
    Columns->addLayout(Main, 1);
    auto* Side = new QVBoxLayout;
    Side->setSpacing(12);
    Columns->addLayout(Side, 1);

    gbColors = Named(new QGroupBox(QStringLiteral("Colori"), panMain), QStringLiteral("gbColors"));
    QGridLayout* Rows = NewColorRows(gbColors);
    Label1 = Named(new QLabel(QStringLiteral("Vocali"), gbColors), QStringLiteral("Label1"));
    Label2 = Named(new QLabel(QStringLiteral("Consonanti"), gbColors), QStringLiteral("Label2"));
    Label3 =
        Named(new QLabel(QStringLiteral("Lettere in eccesso"), gbColors), QStringLiteral("Label3"));
    btnColorVowels = AddColorRow(Rows, QStringLiteral("btnColorVowels"), Label1);
    btnColorConsonants = AddColorRow(Rows, QStringLiteral("btnColorConsonants"), Label2);
    btnColorExcess = AddColorRow(Rows, QStringLiteral("btnColorExcess"), Label3);
    Main->addWidget(gbColors);

    gbTabColors = Named(new QGroupBox(QStringLiteral("Colori delle schede"), panMain),
                        QStringLiteral("gbTabColors"));
    QGridLayout* TabRows = NewColorRows(gbTabColors);
    lblTabIncomplete = Named(new QLabel(QStringLiteral("Incompleto"), gbTabColors),
                             QStringLiteral("lblTabIncomplete"));
    lblTabExact =
        Named(new QLabel(QStringLiteral("Esatto"), gbTabColors), QStringLiteral("lblTabExact"));
    lblTabExcess = Named(new QLabel(QStringLiteral("In eccesso"), gbTabColors),
                         QStringLiteral("lblTabExcess"));
    btnColorTabIncomplete =
        AddColorRow(TabRows, QStringLiteral("btnColorTabIncomplete"), lblTabIncomplete);
    btnColorTabExact = AddColorRow(TabRows, QStringLiteral("btnColorTabExact"), lblTabExact);
    btnColorTabExcess = AddColorRow(TabRows, QStringLiteral("btnColorTabExcess"), lblTabExcess);
    Main->addWidget(gbTabColors);
    Main->addStretch(1);

    chkAllowExcess =
        Named(new QCheckBox(QStringLiteral("Consenti lettere in eccesso per default"), panMain),
              QStringLiteral("chkAllowExcess"));
    auto* Indented = new QHBoxLayout;
    Indented->addSpacing(16);
    Indented->addWidget(chkAllowExcess, 1);
    Side->addLayout(Indented);

    rgFontSize = Named(new QGroupBox(QStringLiteral("Dimensione dei caratteri"), panMain),
                       QStringLiteral("rgFontSize"));
    FFontSizeItems = new QButtonGroup(this);
    auto* Items = new QVBoxLayout(rgFontSize);
    const QString Captions[] = {QStringLiteral("Piccoli"), QStringLiteral("Medi"),
                                QStringLiteral("Grandi")};
    for (int Index = 0; Index < 3; ++Index) {
        auto* Item = new QRadioButton(Captions[Index], rgFontSize);
        Item->setFocusPolicy(Qt::ClickFocus);
        FFontSizeItems->addButton(Item, Index);
        Items->addWidget(Item);
        // Tab stops at the chosen item only; the arrow keys move between them.
        connect(Item, &QRadioButton::toggled, Item, [Item](bool AChecked) {
            Item->setFocusPolicy(AChecked ? Qt::StrongFocus : Qt::ClickFocus);
        });
    }
    Side->addWidget(rgFontSize);

    gbWordList = Named(new QGroupBox(QStringLiteral("Elenco di parole"), panMain),
                       QStringLiteral("gbWordList"));
    auto* WordList = new QGridLayout(gbWordList);
    WordList->setContentsMargins(16, 8, 16, 8);
    WordList->setColumnStretch(0, 1);
    lblLanguage = Named(new QLabel(QStringLiteral("Lingua delle parole"), gbWordList),
                        QStringLiteral("lblLanguage"));
    cmbLanguage = Named(new QComboBox(gbWordList), QStringLiteral("cmbLanguage"));
    // In the order of TLanguage, so an item's index is its language.
    cmbLanguage->addItems({QStringLiteral("Italiano"), QStringLiteral("Inglese")});
    lblLanguage->setBuddy(cmbLanguage);
    edtWordList = Named(new QLineEdit(gbWordList), QStringLiteral("edtWordList"));
    btnWordList = Named(new QPushButton(QStringLiteral("Sfoglia..."), gbWordList),
                        QStringLiteral("btnWordList"));
    lblWordCount =
        Named(new TMessageLabel(WordCountLines, gbWordList), QStringLiteral("lblWordCount"));
    // The path and the message take the whole width: they are the longest
    // texts of the dialog.
    WordList->addWidget(lblLanguage, 0, 0);
    WordList->addWidget(cmbLanguage, 0, 1);
    WordList->addWidget(edtWordList, 1, 0, 1, 2);
    WordList->addWidget(btnWordList, 2, 1);
    WordList->addWidget(lblWordCount, 3, 0, 1, 2);
    Side->addWidget(gbWordList);
    Side->addStretch(1);

    panBottom = NewPanel(this, QStringLiteral("panBottom"));
    panBottom->setMinimumSize(ClientWidth, BottomHeight);
    QFont BottomFont = FormFont;
    BottomFont.setPixelSize(16);
    panBottom->setFont(BottomFont);
    btnOk = NewDialogButton(panBottom, QStringLiteral("btnOk"), QStringLiteral("Ok"),
                            QStringLiteral("dialog-ok"), QStyle::SP_DialogOkButton);
    btnOk->setDefault(true);
    btnCancel = NewDialogButton(panBottom, QStringLiteral("btnCancel"), QStringLiteral("Annulla"),
                                QStringLiteral("dialog-cancel"), QStyle::SP_DialogCancelButton);
    auto* Buttons = new QHBoxLayout(panBottom);
    Buttons->setContentsMargins(15, 15, 20, 15);
    Buttons->addWidget(btnOk);
    Buttons->addStretch(1);
    Buttons->addWidget(btnCancel);

    auto* Form = new QVBoxLayout(this);
    Form->setContentsMargins(0, 0, 0, 0);
    Form->setSpacing(0);
    Form->addWidget(panMain, 1);
    Form->addWidget(panBottom);
    // Fixed at the size the contents need, and never below the designed one.
    Form->setSizeConstraint(QLayout::SetFixedSize);

    // Esc already rejects a QDialog, just as the Cancel button does.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Listed as the open command lists documents, dates in Italian too.
    WordListDialog = [](QWidget* ADialogParent, const QString& AFolder) {
        QFileDialog Picker(ADialogParent, QStringLiteral("Scegli l'elenco di parole"), AFolder);
        Picker.setFileMode(QFileDialog::ExistingFile);
        Picker.setAcceptMode(QFileDialog::AcceptOpen);
        ShowDatesInProgramLanguage(Picker);
        return Picker.exec() == QDialog::Accepted && !Picker.selectedFiles().isEmpty()
                   ? Picker.selectedFiles().constFirst()
                   : QString();
    };
    FWordCounter = new TWordListCounter(this);
    connect(FWordCounter, &TWordListCounter::Counted, this, &TFormConfig::WordsCounted);
    connect(btnWordList, &QPushButton::clicked, this, &TFormConfig::BrowseWordList);
    connect(edtWordList, &QLineEdit::textChanged, this, &TFormConfig::WordListEdited);
    connect(cmbLanguage, &QComboBox::currentIndexChanged, this, &TFormConfig::LanguageChosen);
    // Italian's system list unless SetOptions names another.
    LanguageChosen();
}

TConfigOptions TFormConfig::Options() const
{
    TConfigOptions Result{btnColorVowels->Color(), btnColorConsonants->Color(),
                          btnColorExcess->Color(), chkAllowExcess->isChecked(), FontSizeIndex()};
    Result.WordList = edtWordList->text().trimmed();
    Result.Language = ChosenLanguage();
    Result.TabColors = {btnColorTabIncomplete->Color(), btnColorTabExact->Color(),
                        btnColorTabExcess->Color()};
    return Result;
}

void TFormConfig::SetOptions(const TConfigOptions& AOptions)
{
    btnColorVowels->SetColor(AOptions.ColorVowels);
    btnColorConsonants->SetColor(AOptions.ColorConsonants);
    btnColorExcess->SetColor(AOptions.ColorExcess);
    btnColorTabIncomplete->SetColor(AOptions.TabColors.Incomplete);
    btnColorTabExact->SetColor(AOptions.TabColors.Exact);
    btnColorTabExcess->SetColor(AOptions.TabColors.Excess);
    chkAllowExcess->setChecked(AOptions.AllowExcess);
    SetFontSizeIndex(AOptions.FontSize);
    edtWordList->setText(AOptions.WordList);
    cmbLanguage->setCurrentIndex(static_cast<int>(AOptions.Language));
}

TLanguage TFormConfig::ChosenLanguage() const
{
    return static_cast<TLanguage>(cmbLanguage->currentIndex());
}

int TFormConfig::FontSizeIndex() const
{
    return FFontSizeItems->checkedId();
}

void TFormConfig::SetFontSizeIndex(int AIndex)
{
    if (QAbstractButton* Item = FFontSizeItems->button(AIndex)) {
        Item->setChecked(true);
        return;
    }
    // An exclusive group never lets the last choice go by itself.
    FFontSizeItems->setExclusive(false);
    for (QAbstractButton* Item : FFontSizeItems->buttons())
        Item->setChecked(false);
    FFontSizeItems->setExclusive(true);
}

void TFormConfig::BrowseWordList()
{
    if (!WordListDialog)
        return;
    const QString Current = edtWordList->text().trimmed();
    const QString Folder =
        QFileInfo(Current.isEmpty() ? QString::fromStdString(SystemWordListFor(ChosenLanguage()))
                                    : Current)
            .absolutePath();
    const QString Chosen = WordListDialog(this, Folder);
    if (!Chosen.isEmpty())
        edtWordList->setText(Chosen);
}

// An empty field stands for the language's system list, and says which.
void TFormConfig::LanguageChosen()
{
    edtWordList->setPlaceholderText(QString::fromStdString(SystemWordListFor(ChosenLanguage())) +
                                    QStringLiteral(" (predefinito)"));
    WordListEdited();
}

void TFormConfig::WordListEdited()
{
    lblWordCount->SetMessage(QStringLiteral("Lettura\u2026"));
    FWordCounter->Count(edtWordList->text().trimmed(), ChosenLanguage());
}

void TFormConfig::WordsCounted(const TWordCount& ACount)
{
    lblWordCount->SetMessage(WordCountText(ACount));
}

void ShowForm(TConfig& AConfig, QWidget* AParent)
{
    // On the stack, so the dialog goes on every path, a failing write too.
    TFormConfig Form(AParent);
    ApplyFontStep(&Form, AConfig.FontSize());
    Form.SetOptions(AConfig.Options());
    if (Form.exec() == QDialog::Accepted)
        AConfig.StoreOptions(Form.Options());
}
