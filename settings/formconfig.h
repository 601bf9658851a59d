// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TColorButton;
class TMessageLabel;
class TWordListCounter;
struct TWordCount;

// The options dialog: the three letter colours, the three colours of the
// attempt tabs, the default for excess letters, the font-size step, the
// words' language and the word list, with how many words the program would
// read. It only holds values; ShowForm fills it and takes the values back
// after OK.
class TFormConfig : public QDialog
{
    Q_OBJECT
public:
    explicit TFormConfig(QWidget* AParent = nullptr);

    TConfigOptions Options() const;
    void SetOptions(const TConfigOptions& AOptions);

    // 0 "Piccoli", 1 "Medi", 2 "Grandi", -1 when none is chosen.
    int FontSizeIndex() const;
    void SetFontSizeIndex(int AIndex);

    // Asks for a word list, starting in the given folder; an empty result
    // means the user gave up. QFileDialog unless replaced.
    std::function<QString(QWidget* AParent, const QString& AFolder)> WordListDialog;

private:
    TLanguage ChosenLanguage() const;
    void BrowseWordList();
    void LanguageChosen();
    void WordListEdited();
    void WordsCounted(const TWordCount& ACount);

    QFrame* panMain;
    QGroupBox* gbColors;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    TColorButton* btnColorVowels;
    TColorButton* btnColorConsonants;
    TColorButton* btnColorExcess;
    QGroupBox* gbTabColors;
    QLabel* lblTabIncomplete;
    QLabel* lblTabExact;
    QLabel* lblTabExcess;
    TColorButton* btnColorTabIncomplete;
    TColorButton* btnColorTabExact;
    TColorButton* btnColorTabExcess;
    QCheckBox* chkAllowExcess;
    QGroupBox* rgFontSize;
    QButtonGroup* FFontSizeItems;
    QGroupBox* gbWordList;
    QLabel* lblLanguage;
    QComboBox* cmbLanguage;
    QLineEdit* edtWordList;
    QPushButton* btnWordList;
    TMessageLabel* lblWordCount;
    TWordListCounter* FWordCounter;
    QFrame* panBottom;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};

// The one entry into the options dialog: shows it modally over AParent and,
// when the user confirms, stores its values in AConfig, which writes them and
// tells its listeners; any other close leaves everything as it was.
void ShowForm(TConfig& AConfig, QWidget* AParent = nullptr);
