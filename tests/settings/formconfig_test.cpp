// SPDX-License-Identifier: GPL-3.0-or-later
#include "colorbutton.h"
#include "config.h"
#include "environment.h"
#include "formconfig.h"
#include "layoutcheck.h"
#include "messagelabel.h"
#include "qcolor.h"
#include "qttestmain.h"
#include "tempfolder.h"
#include "wordlistcounter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

// TColor keeps red in the low byte and blue in the high byte. Red is 0x000000FF, and QColor(0xAB,
// 0xCD, 0xEF) is stored as 0x00EFCDAB.
constexpr TColor Olive = 0x00008080;
constexpr TColor Navy = 0x00800000;
constexpr TColor Red = 0x000000FF;

template <typename T> T* Find(QWidget& AForm, const char* AName)
{
    // findChild searches the whole widget tree below AForm and returns nullptr when no child has
    // both the type and the object name.
    return AForm.findChild<T*>(QString::fromLatin1(AName));
}

// The controls a user touches, looked up by the names the window relies on.
struct TControls
{
    // A control that is not found, or has another type, stays nullptr. Tests call Complete()
    // before using any of these pointers.
    explicit TControls(QWidget& AForm)
        : Vowels(Find<TColorButton>(AForm, "btnColorVowels")),
          Consonants(Find<TColorButton>(AForm, "btnColorConsonants")),
          Excess(Find<TColorButton>(AForm, "btnColorExcess")),
          TabIncomplete(Find<TColorButton>(AForm, "btnColorTabIncomplete")),
          TabExact(Find<TColorButton>(AForm, "btnColorTabExact")),
          TabExcess(Find<TColorButton>(AForm, "btnColorTabExcess")),
          AllowExcess(Find<QCheckBox>(AForm, "chkAllowExcess")),
          FontSize(Find<QGroupBox>(AForm, "rgFontSize")),
          Language(Find<QComboBox>(AForm, "cmbLanguage")),
          WordList(Find<QLineEdit>(AForm, "edtWordList")),
          Browse(Find<QPushButton>(AForm, "btnWordList")),
          WordCount(Find<TMessageLabel>(AForm, "lblWordCount")),
          Ok(Find<QPushButton>(AForm, "btnOk")), Cancel(Find<QPushButton>(AForm, "btnCancel"))
    {}

    bool Complete() const
    {
        // Besides every control being present, the font-size group must hold exactly three radio
        // buttons: Piccoli, Medi and Grandi.
        return Vowels && Consonants && Excess && TabIncomplete && TabExact && TabExcess &&
               AllowExcess && FontSize && Language && WordList && Browse && WordCount && Ok &&
               Cancel && FontSize->findChildren<QRadioButton*>().size() == 3;
    }

    QRadioButton* Item(const QString& ACaption) const
    {
        // Returns the first radio button whose caption matches exactly, or nullptr when none does.
        for (QRadioButton* Item : FontSize->findChildren<QRadioButton*>())
            if (Item->text() == ACaption)
                return Item;
        return nullptr;
    }

    QString ChosenItem() const
    {
        // An empty string means no font-size item is checked.
        for (QRadioButton* Item : FontSize->findChildren<QRadioButton*>())
            if (Item->isChecked())
                return Item->text();
        return {};
    }

    TColorButton* Vowels;
    TColorButton* Consonants;
    TColorButton* Excess;
    TColorButton* TabIncomplete;
    TColorButton* TabExact;
    TColorButton* TabExcess;
    QCheckBox* AllowExcess;
    QGroupBox* FontSize;
    QComboBox* Language;
    QLineEdit* WordList;
    QPushButton* Browse;
    TMessageLabel* WordCount;
    QPushButton* Ok;
    QPushButton* Cancel;
};

// The count label shows this text while a list is being counted; CountedMessage waits for it to
// change.
const QString Reading = QStringLiteral("Lettura\u2026");
// The folder of fixture word lists, fixed at build time by VERBANTO_WORDS_DIR.
const std::string WordsDir = VERBANTO_WORDS_DIR;

// What the count line shows once the words are counted.
QString CountedMessage(TFormConfig& AForm)
{
    const TControls C(AForm);
    // Waits up to 10 seconds. On timeout it returns a fixed text, so the caller's comparison fails
    // with a readable value instead of hanging.
    if (!QTest::qWaitFor([&] { return C.WordCount->Message() != Reading; }, 10000))
        return QStringLiteral("still counting");
    return C.WordCount->Message();
}

// A list long enough that counting it outlasts anything the test does
// meanwhile: "parola" followed by letters standing for the number.
void WriteLongList(const std::string& APath)
{
    std::string Text;
    // The suffix is N in base 26, least significant digit first. N = 0 gives "parola", 1 gives
    // "parolab", 26 gives "parolaab" and 27 gives "parolabb". The top digit is never 'a', so all
    // 200000 lines are different words.
    for (int N = 0; N < 200000; ++N) {
        Text += "parola";
        for (int Rest = N; Rest > 0; Rest /= 26)
            Text += static_cast<char>('a' + Rest % 26);
        Text += '\n';
    }
    WriteBytes(APath, Text);
}

QAction* PaletteEntry(TColorButton& AButton, const QString& ACaption)
{
    // A button without a drop-down menu has no palette, so there is nothing to find.
    if (!AButton.menu())
        return nullptr;
    // The caption must match exactly, including any mnemonic ampersand, as in "&Altro...".
    for (QAction* Action : AButton.menu()->actions())
        if (Action->text() == ACaption)
            return Action;
    return nullptr;
}

// Clicks the button as a user does and picks the entry from the menu that
// drops down; returns whether the menu came and took the pick.
bool PickFromPalette(TColorButton& AButton, const QString& ACaption)
{
    bool Picked = false;
    // The zero-delay timer is queued before the click so that it runs once the menu has dropped
    // down. Picked is read only after mouseClick returns.
    QTimer::singleShot(0, [&] {
        auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!Menu)
            return;
        // Acts only when the open popup is this button's own menu and the entry exists.
        if (QAction* Entry = PaletteEntry(AButton, ACaption); Entry && Menu == AButton.menu()) {
            Menu->setActiveAction(Entry);
            QTest::keyClick(Menu, Qt::Key_Return);
            // Return on the active entry closes the menu only if the entry was taken, so a menu
            // still visible counts as not picked.
            Picked = !Menu->isVisible();
        }
        // Closing the menu in every case ends the click even when the entry is not found, so the
        // test carries on and fails on Picked.
        Menu->close();
    });
    QTest::mouseClick(&AButton, Qt::LeftButton);
    return Picked;
}

// Clicks on the caption: a radio button only takes clicks there.
void ClickItem(QRadioButton* AItem)
{
    // Clicks 8 pixels from the left edge at half the height, for example at (8, 12) on a
    // 24-pixel-high item.
    QTest::mouseClick(AItem, Qt::LeftButton, {}, QPoint(8, AItem->height() / 2));
}

using TScript = std::function<void(TFormConfig& AForm)>;

// Calls ShowForm and runs AScript on the dialog once it is up. A script
// that fails has its dialog rejected, and a watchdog rejects whatever modal
// window is left, so no test can hang in a modal loop.
void ShowFormWith(TConfig& AConfig, const TScript& AScript)
{
    bool Ran = false;
    // The watchdog lives on this stack frame, so it is stopped and destroyed when ShowFormWith
    // returns and cannot fire into a later test.
    QTimer Watchdog;
    Watchdog.setSingleShot(true);
    QObject::connect(&Watchdog, &QTimer::timeout, [] {
        // Any open popup is closed first, such as a palette menu the script left open, so that the
        // dialog underneath can be rejected.
        if (QWidget* Popup = QApplication::activePopupWidget())
            Popup->close();
        if (auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            Dialog->reject();
    });
    Watchdog.start(10000);
    // The zero-delay timer runs once ShowForm has entered the dialog's modal loop, where the
    // dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* Form = qobject_cast<TFormConfig*>(QApplication::activeModalWidget());
        // A failing QVERIFY2 here returns only from this lambda: Ran stays false, the check after
        // ShowForm reports it, and the watchdog ends the dialog.
        QVERIFY2(Form, "ShowForm shows no modal options dialog");
        Ran = true;
        AScript(*Form);
        // A script that returned on a failed check leaves the dialog open, so it is rejected here.
        // If no failure was recorded, the script simply forgot to close it, which is a failure of
        // its own.
        if (Form->isVisible()) {
            Form->reject();
            QVERIFY2(QTest::currentTestFailed(), "the options dialog stayed open");
        }
    });
    ShowForm(AConfig);
    // Catches a ShowForm that returned without ever showing a modal TFormConfig to the script.
    QVERIFY2(Ran, "the options dialog was not driven");
}

QByteArray IniOnDisk(const QString& AFileName)
{
    // Reads the raw bytes, so comparisons check the exact file: key order, line ends and which
    // keys were written.
    return QByteArray::fromStdString(ReadBytes(AFileName.toStdString()));
}

} // namespace

class FormConfigTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void OpensWithStoredValues_data();
    void OpensWithStoredValues();
    void LaidOutReadably();
    void LaidOutAtALargeFont();
    void TabOrder();
    void AcceptWritesAllKeysOnce_data();
    void AcceptWritesAllKeysOnce();
    void ChangesAreStored();
    void OtherCloseChangesNothing_data();
    void OtherCloseChangesNothing();
    void OtherColourAsksTheColourDialog_data();
    void OtherColourAsksTheColourDialog();
    void FailingWriteThrowsAfterTheEvent();
    void WordCountText_data();
    void WordCountText();
    void CountsTheWordsOfTheChosenList_data();
    void CountsTheWordsOfTheChosenList();
    void CountsOffTheDialogsThreadAndShowsTheLatestListOnly();
    void ClosingWhileCountingIsSafe();
    void BrowseAsksForAListAndOkStoresIt_data();
    void BrowseAsksForAListAndOkStoresIt();
    void LongErrorFitsItsRoom();
    void ChosenLanguageIsStoredAndTheCountFollows();

private:
    void CountEvents(TConfig& AConfig)
    {
        // Replaces any earlier handler. It counts each change event and records which TConfig sent
        // it, so tests can require exactly one event from their own config.
        AConfig.OnConfigChanged = [this](TConfig& ASender) {
            ++FEvents;
            FSender = &ASender;
        };
    }

    // A fresh temporary folder for each test function, holding the settings file and the personal
    // list.
    std::unique_ptr<TTempFolder> FFolder;
    // The personal list is looked for here, never in the user's folder.
    std::unique_ptr<TEnvironment> FXdg;
    // The settings file inside FFolder. A test writes it only when it needs stored values;
    // otherwise TConfig starts with no file.
    QString FFileName;
    int FEvents = 0;
    TConfig* FSender = nullptr;
};

void FormConfigTest::init()
{
    FFolder = std::make_unique<TTempFolder>();
    // The folder must exist before XDG_CONFIG_HOME is pointed at it, so the environment override
    // is created second.
    FXdg = std::make_unique<TEnvironment>("XDG_CONFIG_HOME", FFolder->Path().c_str());
    FFileName = QString::fromStdString(FFolder->File("verbanto.ini"));
    FEvents = 0;
    FSender = nullptr;
}

void FormConfigTest::cleanup()
{
    // Every path out of ShowForm must free the dialog.
    for (QWidget* Widget : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<TFormConfig*>(Widget), "an options dialog outlived ShowForm");
    // Undoes in reverse order: the environment variable is restored before its folder is deleted.
    FXdg.reset();
    FFolder.reset();
}

void FormConfigTest::OpensWithStoredValues_data()
{
    // Each row gives the settings file's content and the values every control must show when the
    // dialog opens.
    QTest::addColumn<QByteArray>("Ini");
    QTest::addColumn<int>("Vowels");
    QTest::addColumn<int>("Consonants");
    QTest::addColumn<int>("Excess");
    QTest::addColumn<bool>("AllowExcess");
    QTest::addColumn<QString>("Item");
    QTest::addColumn<QString>("WordList");
    QTest::addColumn<QString>("Language");
    QTest::addColumn<QList<int>>("TabColors");
    const QString Italian = QStringLiteral("Italiano");
    const QList<int> DefaultTabs{0x0000FFFF, 0x0000FF00, 0x000000FF};
    // With no settings file the dialog shows the defaults: olive, navy and red, medium font size,
    // an empty word-list field and Italian.
    QTest::newRow("no settings file")
        << QByteArray() << Olive << Navy << Red << false << QStringLiteral("Medi") << QString()
        << Italian << DefaultTabs;
    // FONTSIZE=5 lies above the three sizes and shows as the largest, Grandi. The unknown language
    // "fr" falls back to Italiano.
    QTest::newRow("font size above the range")
        << QByteArray("[MAIN]\nFONTSIZE=5\nLINGUA=fr\n") << Olive << Navy << Red << false
        << QStringLiteral("Grandi") << QString() << Italian << DefaultTabs;
    // The colours use three notations, all read the same way: a $ prefix, decimal (65280 is
    // 0x0000FF00) and a 0x prefix. The word-list path is stored as UTF-8 and must come back as the
    // same accented path.
    QTest::newRow("every option stored")
        << QByteArray("[MAIN]\nCOLORVOWELS=$00FF0000\nCOLORCONSONANTS=65280\n"
                      "COLOREXCESS=0x00123456\nALLOWEXCESS=1\nFONTSIZE=0\n"
                      "WORDLIST=/home/zo\xC3\xAB/parole.txt\nLINGUA=en\n"
                      "COLORTABINCOMPLETE=1\nCOLORTABEXACT=2\nCOLORTABEXCESS=3\n")
        << 0x00FF0000 << 0x0000FF00 << 0x00123456 << true << QStringLiteral("Piccoli")
        << QStringLiteral("/home/zo\u00EB/parole.txt") << QStringLiteral("Inglese")
        << QList<int>{1, 2, 3};
}

void FormConfigTest::OpensWithStoredValues()
{
    QFETCH(QByteArray, Ini);
    QFETCH(int, Vowels);
    QFETCH(int, Consonants);
    QFETCH(int, Excess);
    QFETCH(bool, AllowExcess);
    QFETCH(QString, Item);
    QFETCH(QString, WordList);
    QFETCH(QString, Language);
    QFETCH(QList<int>, TabColors);
    // An empty Ini leaves the file absent rather than writing an empty one.
    if (!Ini.isEmpty())
        WriteBytes(FFileName.toStdString(), Ini.toStdString());
    TConfig Config(FFileName);
    ShowFormWith(Config, [&](TFormConfig& AForm) {
        const TControls C(AForm);
        QVERIFY(C.Complete());
        QCOMPARE(C.Vowels->Color(), Vowels);
        QCOMPARE(C.Consonants->Color(), Consonants);
        QCOMPARE(C.Excess->Color(), Excess);
        QCOMPARE(C.AllowExcess->isChecked(), AllowExcess);
        QCOMPARE(C.ChosenItem(), Item);
        QCOMPARE(C.WordList->text(), WordList);
        QCOMPARE(C.Language->currentText(), Language);
        // The braced list is wrapped in parentheses because its commas would otherwise split the
        // QCOMPARE macro's arguments.
        QCOMPARE((QList<int>{C.TabIncomplete->Color(), C.TabExact->Color(), C.TabExcess->Color()}),
                 TabColors);
        // The colour must really show on the button's face.
        const QImage Face = C.Vowels->grab().toImage();
        // Samples the centre pixel of the rendered button. The stored colour must actually be
        // painted, not just held in Color().
        QCOMPARE(Face.pixelColor(Face.rect().center()), ToQColor(Vowels));
        // Rejecting stores nothing. Without it ShowFormWith would reject the dialog and fail the
        // test for leaving it open.
        AForm.reject();
    });
}

void FormConfigTest::LaidOutReadably()
{
    TFormConfig Form;
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    QCOMPARE(Form.windowTitle(), QStringLiteral("Opzioni"));
    // Fixed, never below the designed 310 x 440; the colours on the left
    // and the frames added later on the right keep it low enough for a
    // small screen.
    QCOMPARE(Form.minimumSize(), Form.maximumSize());
    QVERIFY(Form.width() >= 310 && Form.height() >= 440);
    QVERIFY(Form.height() <= 500);
    // The tab-colour group sits below the colour group and left of the word-list group. The
    // remaining comparisons check this arrangement.
    QVERIFY(Find<QGroupBox>(Form, "gbTabColors")->geometry().top() >
            Find<QGroupBox>(Form, "gbColors")->geometry().bottom());
    QVERIFY(Find<QGroupBox>(Form, "gbTabColors")->geometry().right() <
            Find<QGroupBox>(Form, "gbWordList")->geometry().left());
    QVERIFY(!(Form.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));

    const TControls C(Form);
    QVERIFY(C.Complete());
    const std::pair<const char*, QString> Captions[] = {
        {"gbColors", QStringLiteral("Colori")},
        {"Label1", QStringLiteral("Vocali")},
        {"Label2", QStringLiteral("Consonanti")},
        {"Label3", QStringLiteral("Lettere in eccesso")},
        {"gbTabColors", QStringLiteral("Colori delle schede")},
        {"lblTabIncomplete", QStringLiteral("Incompleto")},
        {"lblTabExact", QStringLiteral("Esatto")},
        {"lblTabExcess", QStringLiteral("In eccesso")},
        {"chkAllowExcess", QStringLiteral("Consenti lettere in eccesso per default")},
        {"rgFontSize", QStringLiteral("Dimensione dei caratteri")},
        {"gbWordList", QStringLiteral("Elenco di parole")},
        {"lblLanguage", QStringLiteral("Lingua delle parole")},
        {"btnWordList", QStringLiteral("Sfoglia...")},
        {"btnOk", QStringLiteral("Ok")},
        {"btnCancel", QStringLiteral("Annulla")},
    };
    for (const auto& [Name, Caption] : Captions) {
        QWidget* Widget = Find<QWidget>(Form, Name);
        QVERIFY2(Widget, Name);
        // Labels, check boxes and buttons carry their caption in "text"; group boxes have no such
        // property and use "title".
        QCOMPARE(Widget->property("text").isValid() ? Widget->property("text").toString()
                                                    : Widget->property("title").toString(),
                 Caption);
    }
    for (const QString& Item :
         {QStringLiteral("Piccoli"), QStringLiteral("Medi"), QStringLiteral("Grandi")})
        QVERIFY2(C.Item(Item), qPrintable(Item));
    QCOMPARE(C.Language->count(), 2);
    QCOMPARE(C.Language->itemText(0), QStringLiteral("Italiano"));
    QCOMPARE(C.Language->itemText(1), QStringLiteral("Inglese"));
    // The buddy makes the label's mnemonic move focus to the language combo box.
    QCOMPARE(Find<QLabel>(Form, "lblLanguage")->buddy(), C.Language);

    // No caption may be cut off, and each label names the button beside it.
    QList<QWidget*> Captioned{Find<QLabel>(Form, "Label1"),
                              Find<QLabel>(Form, "Label2"),
                              Find<QLabel>(Form, "Label3"),
                              Find<QLabel>(Form, "lblTabIncomplete"),
                              Find<QLabel>(Form, "lblTabExact"),
                              Find<QLabel>(Form, "lblTabExcess"),
                              C.AllowExcess,
                              C.Browse,
                              Find<QLabel>(Form, "lblLanguage"),
                              C.Language};
    for (QRadioButton* Item : C.FontSize->findChildren<QRadioButton*>())
        Captioned.append(Item);
    for (QWidget* Widget : Captioned) {
        // A widget narrower than its size hint would cut its caption. A geometry that leaves the
        // parent's rect would be clipped.
        QVERIFY2(Widget->width() >= Widget->sizeHint().width(), qPrintable(Widget->objectName()));
        QVERIFY2(Widget->parentWidget()->rect().contains(Widget->geometry()),
                 qPrintable(Widget->objectName()));
    }
    const std::pair<const char*, TColorButton*> Rows[] = {
        {"Label1", C.Vowels},        {"Label2", C.Consonants},
        {"Label3", C.Excess},        {"lblTabIncomplete", C.TabIncomplete},
        {"lblTabExact", C.TabExact}, {"lblTabExcess", C.TabExcess}};
    for (const auto& [Name, Button] : Rows) {
        const QRect Label = Find<QLabel>(Form, Name)->geometry();
        // Each label is centred on its colour button within one pixel and ends before the button
        // starts.
        QVERIFY2(qAbs(Label.center().y() - Button->geometry().center().y()) <= 1, Name);
        QVERIFY2(Label.right() < Button->geometry().left(), Name);
        QCOMPARE(Button->size(), QSize(121, 32));
    }

    // An empty field means the system's list, and says so in full.
    QCOMPARE(C.WordList->placeholderText(),
             QStringLiteral("/usr/share/dict/italian (predefinito)"));
    const QMargins Margins = C.WordList->textMargins();
    // The placeholder must fit inside the field's text area after both margins, with 4 pixels to
    // spare, so it is never cut off.
    QVERIFY(C.WordList->fontMetrics().horizontalAdvance(C.WordList->placeholderText()) <
            C.WordList->contentsRect().width() - Margins.left() - Margins.right() - 4);
    QVERIFY(Find<QGroupBox>(Form, "gbWordList")->geometry().top() >
            C.FontSize->geometry().bottom());
    // LayoutFault returns an empty string when it finds no fault; otherwise its text is the
    // failure message.
    const QString Fault = LayoutFault(Form);
    QVERIFY2(Fault.isEmpty(), qPrintable(Fault));

    // Ok being the default button is what makes Enter accept the dialog, as
    // AcceptWritesAllKeysOnce relies on.
    QVERIFY(C.Ok->isDefault());
    QVERIFY(!C.Cancel->isDefault());
    for (QPushButton* Button : {C.Ok, C.Cancel}) {
        QVERIFY(!Button->icon().isNull());
        QCOMPARE(Button->iconSize(), QSize(16, 16));
    }
}

// Another font or language must not cut or cover anything: the dialog
// grows instead, and stays fixed at the size it needs.
void FormConfigTest::LaidOutAtALargeFont()
{
    TFormConfig Form;
    QFont Large = Form.font();
    // A 20-pixel font is larger than the designed layout. The dialog must still reach at least the
    // designed size, stay fixed and pass LayoutFault.
    Large.setPixelSize(20);
    Form.setFont(Large);
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    QCOMPARE(Form.minimumSize(), Form.maximumSize());
    QVERIFY(Form.width() >= 310 && Form.height() >= 440);
    const QString Fault = LayoutFault(Form);
    QVERIFY2(Fault.isEmpty(), qPrintable(Fault));
}

void FormConfigTest::TabOrder()
{
    TFormConfig Form;
    // Only the checked radio button of an exclusive group takes Tab focus. Checking Medi makes it
    // the one entry for the font-size group in the chain.
    Form.SetFontSizeIndex(1);
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    const TControls C(Form);
    QVERIFY(C.Complete());
    C.Vowels->setFocus();
    const QList<QWidget*> Expected{C.Consonants,
                                   C.Excess,
                                   C.TabIncomplete,
                                   C.TabExact,
                                   C.TabExcess,
                                   C.AllowExcess,
                                   C.Item(QStringLiteral("Medi")),
                                   C.Language,
                                   C.WordList,
                                   C.Browse,
                                   C.Ok,
                                   C.Cancel,
                                   C.Vowels};
    // Each Tab must land on the next expected widget. The last entry, Vowels again, shows that
    // focus wraps around from Cancel.
    for (QWidget* Next : Expected) {
        QTest::keyClick(Form.focusWidget(), Qt::Key_Tab);
        QCOMPARE(Form.focusWidget(), Next);
    }
    C.Item(QStringLiteral("Medi"))->setFocus();
    // The arrow key moves both focus and the check to Grandi, which makes the index 2. Tab from
    // Grandi then reaches Language just as it did from Medi.
    QTest::keyClick(Form.focusWidget(), Qt::Key_Down);
    QCOMPARE(Form.focusWidget(), C.Item(QStringLiteral("Grandi")));
    QCOMPARE(Form.FontSizeIndex(), 2);
    QTest::keyClick(Form.focusWidget(), Qt::Key_Tab);
    QCOMPARE(Form.focusWidget(), C.Language);
}

void FormConfigTest::AcceptWritesAllKeysOnce_data()
{
    QTest::addColumn<bool>("ByEnter");
    QTest::newRow("Ok button") << false;
    QTest::newRow("Enter key") << true;
}

void FormConfigTest::AcceptWritesAllKeysOnce()
{
    QFETCH(bool, ByEnter);
    TConfig Config(FFileName);
    CountEvents(Config);
    ShowFormWith(Config, [&](TFormConfig& AForm) {
        const TControls C(AForm);
        QVERIFY(C.Complete());
        // Return on the check box is not handled by the check box itself; it reaches the default
        // Ok button.
        if (ByEnter)
            QTest::keyClick(C.AllowExcess, Qt::Key_Return);
        else
            QTest::mouseClick(C.Ok, Qt::LeftButton);
    });
    QCOMPARE(FEvents, 1);
    QCOMPARE(FSender, &Config);
    // Accepting an unchanged dialog writes the defaults once, in this order. 32896 is 0x8080
    // (olive), 8388608 is 0x800000 (navy) and 255 is red. No other keys appear because the
    // remaining options stay at their defaults.
    QCOMPARE(IniOnDisk(FFileName),
             QByteArray("[MAIN]\nCOLORVOWELS=32896\nCOLORCONSONANTS=8388608\nCOLOREXCESS=255\n"
                        "ALLOWEXCESS=0\nFONTSIZE=1\n"));
}

void FormConfigTest::ChangesAreStored()
{
    TConfig Config(FFileName);
    CountEvents(Config);
    QColor AskedWith;
    QWidget* AskedOver = nullptr;
    TFormConfig* Shown = nullptr;
    ShowFormWith(Config, [&](TFormConfig& AForm) {
        Shown = &AForm;
        const TControls C(AForm);
        QVERIFY(C.Complete());
        ClickItem(C.Item(QStringLiteral("Piccoli")));
        QTest::mouseClick(C.AllowExcess, Qt::LeftButton);
        QVERIFY(PickFromPalette(*C.Consonants, QStringLiteral("Lime")));
        QVERIFY(PickFromPalette(*C.TabExact, QStringLiteral("Blu")));
        // Stands in for the system colour dialog. It records the colour and parent it was asked
        // with and answers 0x12, 0x34, 0x56.
        C.Excess->ColorDialog = [&](const QColor& AInitial, QWidget* AParent) {
            AskedWith = AInitial;
            AskedOver = AParent;
            return QColor(0x12, 0x34, 0x56);
        };
        QVERIFY(PickFromPalette(*C.Excess, QStringLiteral("&Altro...")));
        QTest::mouseClick(C.Ok, Qt::LeftButton);
    });
    // "Other" opens the dialog with the button's current colour, red, and parents it on the
    // options dialog.
    QCOMPARE(AskedWith, ToQColor(Red));
    QCOMPARE(AskedOver, Shown);

    const TConfigOptions Stored = Config.Options();
    QCOMPARE(Stored.ColorVowels, Olive);
    QCOMPARE(Stored.ColorConsonants, 0x0000FF00);
    // QColor(0x12, 0x34, 0x56) is stored with red in the low byte as 0x00563412, which is 5649426
    // in the file.
    QCOMPARE(Stored.ColorExcess, 0x00563412);
    QVERIFY(Stored.AllowExcess);
    QCOMPARE(Stored.FontSize, 0);
    QCOMPARE(Stored.TabColors, (TTabColors{0x0000FFFF, 0x00FF0000, 0x000000FF}));
    QCOMPARE(FEvents, 1);

    // Of the tab colours only the changed one, COLORTABEXACT = 16711680 (0xFF0000, blue), is
    // written; the unchanged ones stay out of the file.
    QCOMPARE(IniOnDisk(FFileName),
             QByteArray("[MAIN]\nCOLORVOWELS=32896\nCOLORCONSONANTS=65280\nCOLOREXCESS=5649426\n"
                        "ALLOWEXCESS=1\nFONTSIZE=0\nCOLORTABEXACT=16711680\n"));
    // A fresh read sees the same values.
    QCOMPARE(TConfig(FFileName).Options().ColorExcess, 0x00563412);
    QCOMPARE(TConfig(FFileName).TabColors().Exact, 0x00FF0000);
}

void FormConfigTest::OtherCloseChangesNothing_data()
{
    QTest::addColumn<int>("Way");
    QTest::newRow("Annulla button") << 0;
    QTest::newRow("Esc key") << 1;
    QTest::newRow("close box") << 2;
}

void FormConfigTest::OtherCloseChangesNothing()
{
    QFETCH(int, Way);
    // FORMWIDTH is not one of the dialog's keys. Closing without accepting must leave the whole
    // file, this key included, byte for byte as it was.
    const std::string Before = "[MAIN]\nCOLORVOWELS=255\nFORMWIDTH=500\n";
    WriteBytes(FFileName.toStdString(), Before);
    TConfig Config(FFileName);
    CountEvents(Config);
    const TConfigOptions Old = Config.Options();
    ShowFormWith(Config, [&](TFormConfig& AForm) {
        const TControls C(AForm);
        QVERIFY(C.Complete());
        ClickItem(C.Item(QStringLiteral("Grandi")));
        QTest::mouseClick(C.AllowExcess, Qt::LeftButton);
        // Triggering the palette action directly changes the colour without opening the menu.
        QAction* White = PaletteEntry(*C.Vowels, QStringLiteral("Bianco"));
        QVERIFY(White);
        White->trigger();
        // Otherwise the test would pass on a dialog that ignores the user.
        QCOMPARE(AForm.Options().ColorVowels, 0x00FFFFFF);
        QCOMPARE(AForm.FontSizeIndex(), 2);
        switch (Way) {
        case 0:
            QTest::mouseClick(C.Cancel, Qt::LeftButton);
            break;
        case 1:
            // Escape goes to the focused widget, or to the dialog itself when nothing has focus.
            QTest::keyClick(AForm.focusWidget() ? AForm.focusWidget() : &AForm, Qt::Key_Escape);
            break;
        default:
            AForm.close();
        }
    });
    QCOMPARE(FEvents, 0);
    QCOMPARE(ReadBytes(FFileName.toStdString()), Before);
    const TConfigOptions Now = Config.Options();
    QCOMPARE(Now.ColorVowels, Old.ColorVowels);
    QCOMPARE(Now.AllowExcess, Old.AllowExcess);
    QCOMPARE(Now.FontSize, Old.FontSize);
}

void FormConfigTest::OtherColourAsksTheColourDialog_data()
{
    QTest::addColumn<QColor>("Answer");
    QTest::addColumn<int>("Expected");
    // Red 0xAB, green 0xCD, blue 0xEF is stored as 0x00EFCDAB.
    QTest::newRow("colour picked") << QColor(0xAB, 0xCD, 0xEF) << 0x00EFCDAB;
    // An invalid QColor is the stubbed dialog's way of cancelling: the button keeps navy.
    QTest::newRow("dialog cancelled") << QColor() << Navy;
}

void FormConfigTest::OtherColourAsksTheColourDialog()
{
    QFETCH(QColor, Answer);
    QFETCH(int, Expected);
    TColorButton Button;
    // The button comes with a working ColorDialog before the test replaces it with a stub.
    QVERIFY(Button.ColorDialog);
    Button.SetColor(Navy);
    int Asked = 0;
    QColor AskedWith;
    Button.ColorDialog = [&](const QColor& AInitial, QWidget*) {
        ++Asked;
        AskedWith = AInitial;
        return Answer;
    };
    QAction* Other = PaletteEntry(Button, QStringLiteral("&Altro..."));
    QVERIFY(Other);
    // The extra entry closes the palette.
    QCOMPARE(Button.menu()->actions().constLast(), Other);
    Other->trigger();
    QCOMPARE(Asked, 1);
    QCOMPARE(AskedWith, ToQColor(Navy));
    QCOMPARE(Button.Color(), Expected);
}

// The window still takes the new options, which the fields hold already.
void FormConfigTest::FailingWriteThrowsAfterTheEvent()
{
    TConfig Config(FFileName);
    CountEvents(Config);
    // TImmutableFolder makes the folder refuse writes. The test is skipped where that cannot be
    // done.
    TImmutableFolder Lock(FFolder->Path());
    if (!Lock.Active())
        QSKIP("the folder cannot be made immutable here");
    QString Message;
    // The write error escapes through ShowForm and ShowFormWith. Its final Ran check is skipped,
    // and the script has already run by then.
    try {
        ShowFormWith(Config, [&](TFormConfig& AForm) {
            const TControls C(AForm);
            QVERIFY(C.Complete());
            ClickItem(C.Item(QStringLiteral("Grandi")));
            QTest::mouseClick(C.Ok, Qt::LeftButton);
        });
    } catch (const EConfigWriteError& E) {
        Message = QString::fromStdString(E.what());
    }
    QCOMPARE(Message,
             QStringLiteral("Unable to write to ") + QFileInfo(FFileName).absoluteFilePath());
    // The change event fired and the in-memory font size is 2, yet the file was never created.
    QCOMPARE(FEvents, 1);
    QCOMPARE(Config.FontSize(), 2);
    QVERIFY(!QFileInfo::exists(FFileName));
}

void FormConfigTest::WordCountText_data()
{
    QTest::addColumn<qulonglong>("Words");
    QTest::addColumn<qulonglong>("Dropped");
    QTest::addColumn<QString>("Expected");
    // Thousands are grouped with '.'. A count of one takes the singular "parola letta", and
    // dropped lines are added after "; ", also in singular or plural.
    QTest::newRow("none") << 0ull << 0ull << QStringLiteral("0 parole lette");
    QTest::newRow("one") << 1ull << 0ull << QStringLiteral("1 parola letta");
    QTest::newRow("below a thousand") << 999ull << 0ull << QStringLiteral("999 parole lette");
    QTest::newRow("thousands") << 1234ull << 0ull << QStringLiteral("1.234 parole lette");
    QTest::newRow("Italian list") << 116756ull << 0ull << QStringLiteral("116.756 parole lette");
    QTest::newRow("millions") << 1234567ull << 0ull << QStringLiteral("1.234.567 parole lette");
    QTest::newRow("one line dropped")
        << 2ull << 1ull
        << QStringLiteral("2 parole lette; 1 riga scartata perché contiene caratteri di controllo");
    QTest::newRow("thousands dropped")
        << 0ull << 1234ull
        << QStringLiteral(
               "0 parole lette; 1.234 righe scartate perché contengono caratteri di controllo");
}

void FormConfigTest::WordCountText()
{
    QFETCH(qulonglong, Words);
    QFETCH(qulonglong, Dropped);
    QFETCH(QString, Expected);
    QCOMPARE(
        ::WordCountText({static_cast<std::size_t>(Words), {}, static_cast<std::size_t>(Dropped)}),
        Expected);
    const QString Error = QStringLiteral("Cannot open file \"/x\". No such file or directory");
    // With no count the error text is shown unchanged.
    QCOMPARE(::WordCountText({std::nullopt, Error}), Error);
}

// The count is of the word set the program builds: the list, the one-letter
// words, then the personal list with its removals. The fixture list holds
// 33 words, e and è among them; the personal one adds two and removes three.
// An error ending in a blank leaves the system's description open.
void FormConfigTest::CountsTheWordsOfTheChosenList_data()
{
    QTest::addColumn<QString>("List");     // a fixture, or "missing", "empty", "folder"
    QTest::addColumn<QString>("Personal"); // the same
    QTest::addColumn<QString>("Expected"); // %1 is the list's path, %2 the personal one's
    const QString Fixture = QStringLiteral("italiano-crlf.txt");
    const QString Missing = QStringLiteral("missing");
    // 33 fixture words plus the five one-letter words, minus e and è which the list already has,
    // gives 36. The personal list then adds two and removes three: 36 + 2 - 3 = 35.
    QTest::newRow("list") << Fixture << Missing << QStringLiteral("36 parole lette");
    QTest::newRow("Windows-1252 list")
        << QStringLiteral("italiano-cp1252.txt") << Missing << QStringLiteral("12 parole lette");
    QTest::newRow("with a personal list")
        << Fixture << QStringLiteral("personali.txt") << QStringLiteral("35 parole lette");
    QTest::newRow("UTF-16BE list with control characters and CR line ends")
        << QStringLiteral("controllo-utf16be.txt") << Missing
        << QStringLiteral("8 parole lette; 2 righe scartate perché contengono caratteri di "
                          "controllo");
    // An empty list still counts the five one-letter words.
    QTest::newRow("empty list") << QStringLiteral("empty") << Missing
                                << QStringLiteral("5 parole lette");
    QTest::newRow("missing list") << Missing << Missing
                                  << QStringLiteral(
                                         "Cannot open file \"%1\". No such file or directory");
    QTest::newRow("folder as list")
        << QStringLiteral("folder") << Missing << QStringLiteral("Cannot open file \"%1\". ");
    QTest::newRow("folder as personal list")
        << Fixture << QStringLiteral("folder") << QStringLiteral("Cannot open file \"%2\". ");
}

void FormConfigTest::CountsTheWordsOfTheChosenList()
{
    QFETCH(QString, List);
    QFETCH(QString, Personal);
    QFETCH(QString, Expected);
    // "empty" writes a zero-byte file, "folder" creates a directory at the path, "missing" creates
    // nothing, and any other name copies that fixture from WordsDir.
    const auto Make = [&](const QString& AKind, const std::string& APath) {
        if (AKind == QStringLiteral("empty"))
            WriteBytes(APath, "");
        else if (AKind == QStringLiteral("folder"))
            std::filesystem::create_directories(APath);
        else if (AKind != QStringLiteral("missing"))
            WriteBytes(APath, ReadBytes(WordsDir + '/' + AKind.toStdString()));
    };
    // The path contains a space and an accented letter, so both must reach the counter intact.
    const std::string ListPath = FFolder->File("la mia città.txt");
    // The personal list lives under .verbanto in the temporary folder that XDG_CONFIG_HOME points
    // at. The directory is created first so WriteBytes can write into it.
    const std::string PersonalPath = FFolder->File(".verbanto/parole.txt");
    std::filesystem::create_directory(FFolder->Path() / ".verbanto");
    Make(List, ListPath);
    Make(Personal, PersonalPath);

    TFormConfig Form;
    // Setting a word-list path starts a count without the dialog being shown.
    Form.SetOptions({Olive, Navy, Red, false, 1, QString::fromStdString(ListPath)});
    const QString Shown = CountedMessage(Form);
    // The placeholders are replaced with the real paths so the expected text names the same file
    // the error does.
    const QString Wanted = Expected.replace(QStringLiteral("%1"), QString::fromStdString(ListPath))
                               .replace(QStringLiteral("%2"), QString::fromStdString(PersonalPath));
    QVERIFY2(Shown.startsWith(Wanted), qPrintable(Shown));
    // An expected text ending in a blank is only a prefix, since the system's description follows
    // it; any other text must match in full.
    QVERIFY(Wanted.endsWith(u' ') || Shown == Wanted);
}

// A list takes longer to read than a keystroke: the dialog answers at once,
// and only the list last chosen has its count shown.
void FormConfigTest::CountsOffTheDialogsThreadAndShowsTheLatestListOnly()
{
    const std::string Long = FFolder->File("lunga.txt");
    WriteLongList(Long);
    TFormConfig Form;
    const TControls C(Form);
    QVERIFY(C.Complete());
    auto* Counter = Form.findChild<TWordListCounter*>();
    QVERIFY(Counter);
    // The spy counts Counted signals, to show that results for superseded lists never arrive.
    QSignalSpy Counted(Counter, &TWordListCounter::Counted);
    C.WordList->setText(QString::fromStdString(Long));
    // The message switches to the reading text at once, while the count itself is still running.
    QCOMPARE(C.WordCount->Message(), Reading);
    // The long list is being read; however soon it is done, its result
    // reaches the dialog only through the event loop.
    QCoreApplication::processEvents();
    const QString Missing = QString::fromStdString(FFolder->File("nessuna.txt"));
    // Two quick changes, one to a path with a trailing blank and then to a file that does not
    // exist: only the error for the last one may be shown.
    C.WordList->setText(QString::fromStdString(Long) + QStringLiteral(" "));
    C.WordList->setText(Missing);
    QCOMPARE(C.WordCount->Message(), Reading);
    QCOMPARE(CountedMessage(Form), QStringLiteral("Cannot open file \"") + Missing +
                                       QStringLiteral("\". No such file or directory"));
    // By the time that error shows, Counted has fired once, so neither earlier list's result was
    // delivered.
    QCOMPARE(Counted.size(), 1);

    // Back to the long list: its own count, with the one-letter words.
    C.WordList->setText(QString::fromStdString(Long));
    // The 200000 distinct words of the long list plus the five one-letter words.
    QCOMPARE(CountedMessage(Form), QStringLiteral("200.005 parole lette"));
}

void FormConfigTest::ClosingWhileCountingIsSafe()
{
    const std::string Long = FFolder->File("lunga.txt");
    WriteLongList(Long);
    {
        TFormConfig Form;
        Form.SetOptions({Olive, Navy, Red, false, 1, QString::fromStdString(Long)});
        // Processing events lets the count start, so the dialog is destroyed while its message
        // still shows the reading text.
        QCoreApplication::processEvents();
        QCOMPARE(TControls(Form).WordCount->Message(), Reading);
    }
    // Whatever the worker hands back now must find nothing to touch.
    QTest::qWait(300);
}

void FormConfigTest::BrowseAsksForAListAndOkStoresIt_data()
{
    QTest::addColumn<QString>("Stored");
    QTest::addColumn<QString>("Answer");
    QTest::addColumn<QString>("AskedIn");
    QTest::addColumn<QString>("Kept");
    const QString Mine = QString::fromStdString(WordsDir + "/italiano-crlf.txt");
    // With no stored list the file dialog opens in the system's list folder; with a stored list,
    // in that list's folder.
    QTest::newRow("from the system's list")
        << QString() << Mine << QStringLiteral("/usr/share/dict") << Mine;
    QTest::newRow("from a chosen list") << QStringLiteral("/home/a/liste/mie.txt") << Mine
                                        << QStringLiteral("/home/a/liste") << Mine;
    // The stubbed file dialog answers an empty string when cancelled, and the field keeps the
    // stored path.
    QTest::newRow("file dialog cancelled")
        << QStringLiteral("/home/a/liste/mie.txt") << QString() << QStringLiteral("/home/a/liste")
        << QStringLiteral("/home/a/liste/mie.txt");
}

void FormConfigTest::BrowseAsksForAListAndOkStoresIt()
{
    QFETCH(QString, Stored);
    QFETCH(QString, Answer);
    QFETCH(QString, AskedIn);
    QFETCH(QString, Kept);
    if (!Stored.isEmpty())
        WriteBytes(FFileName.toStdString(), "[MAIN]\nWORDLIST=" + Stored.toStdString() + "\n");
    TConfig Config(FFileName);
    CountEvents(Config);
    int Asked = 0;
    QString AskedFolder;
    QWidget* AskedOver = nullptr;
    TFormConfig* Shown = nullptr;
    ShowFormWith(Config, [&](TFormConfig& AForm) {
        Shown = &AForm;
        const TControls C(AForm);
        QVERIFY(C.Complete());
        QVERIFY(AForm.WordListDialog);
        // Stands in for the file dialog, recording its parent and starting folder and returning
        // the row's answer.
        AForm.WordListDialog = [&](QWidget* AParent, const QString& AFolder) {
            ++Asked;
            AskedOver = AParent;
            AskedFolder = AFolder;
            return Answer;
        };
        QTest::mouseClick(C.Browse, Qt::LeftButton);
        QCOMPARE(C.WordList->text(), Kept);
        // Only a newly chosen list is counted here; the fixture gives 36 words.
        if (!Answer.isEmpty())
            QCOMPARE(CountedMessage(AForm), QStringLiteral("36 parole lette"));
        QTest::mouseClick(C.Ok, Qt::LeftButton);
    });
    QCOMPARE(Asked, 1);
    QCOMPARE(AskedOver, Shown);
    QCOMPARE(AskedFolder, AskedIn);
    QCOMPARE(FEvents, 1);
    QCOMPARE(Config.WordList(), Kept);
    QCOMPARE(TConfig(FFileName).WordList(), Kept);
    // The chosen path is written as its own WORDLIST line in UTF-8.
    QVERIFY(IniOnDisk(FFileName).contains("\nWORDLIST=" + Kept.toUtf8() + "\n"));
}

// An error names the file in full: it must fit the room the dialog keeps,
// without the dialog changing its size.
void FormConfigTest::LongErrorFitsItsRoom()
{
    TFormConfig Form;
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    const QSize Size = Form.size();
    const TControls C(Form);
    QVERIFY(C.Complete());
    const QString Path = QStringLiteral("/home/utente/Documenti/elenchi di parole/"
                                        "vocabolario-della-lingua-italiana.txt");
    C.WordList->setText(Path);
    QCOMPARE(CountedMessage(Form), QStringLiteral("Cannot open file \"") + Path +
                                       QStringLiteral("\". No such file or directory"));
    // The tooltip repeats the whole message, including the file name.
    QCOMPARE(C.WordCount->toolTip(), C.WordCount->Message());
    QCoreApplication::processEvents();
    // After the long error text is laid out, the fixed dialog has kept its size.
    QCOMPARE(Form.size(), Size);
    // The height the label needs at its current width must not exceed the height it has, so no
    // line of the error is cut off.
    QVERIFY2(C.WordCount->heightForWidth(C.WordCount->width()) <= C.WordCount->height(),
             qPrintable(QString::number(C.WordCount->heightForWidth(C.WordCount->width()))));
    const QString Fault = LayoutFault(Form);
    QVERIFY2(Fault.isEmpty(), qPrintable(Fault));
}

// The language picks the system's list, which the empty field names, and
// the one-letter words added to any list: the count follows it at once. A
// list of names and acronyms: 6 words kept, and Italian adds a, e, è, o ("i"
// is the list's "I").
void FormConfigTest::ChosenLanguageIsStoredAndTheCountFollows()
{
    const QString List = QString::fromStdString(WordsDir + "/sigle.txt");
    TConfig Config(FFileName);
    CountEvents(Config);
    QSignalSpy WordListChanged(&Config, &TConfig::WordListChanged);
    ShowFormWith(Config, [&](TFormConfig& AForm) {
        const TControls C(AForm);
        QVERIFY(C.Complete());
        QCOMPARE(C.Language->currentText(), QStringLiteral("Italiano"));
        QCOMPARE(C.WordList->placeholderText(),
                 QStringLiteral("/usr/share/dict/italian (predefinito)"));
        C.WordList->setText(List);
        // The six kept words plus the four one-letter words Italian adds give 10.
        QCOMPARE(CountedMessage(AForm), QStringLiteral("10 parole lette"));
        C.Language->setFocus();
        // The down arrow switches the combo box to Inglese. The count restarts at once and shows 6
        // for English.
        QTest::keyClick(C.Language, Qt::Key_Down);
        QCOMPARE(C.Language->currentText(), QStringLiteral("Inglese"));
        QCOMPARE(C.WordCount->Message(), Reading);
        QCOMPARE(CountedMessage(AForm), QStringLiteral("6 parole lette"));
        QCOMPARE(C.WordList->placeholderText(),
                 QString::fromStdString(SystemWordListFor(TLanguage::lgEnglish)) +
                     QStringLiteral(" (predefinito)"));
        QTest::mouseClick(C.Ok, Qt::LeftButton);
    });
    QCOMPARE(FEvents, 1);
    // The language change, stored on Ok, is reported as a single word-list change together with a
    // single change event.
    QCOMPARE(WordListChanged.size(), 1);
    QCOMPARE(Config.Language(), TLanguage::lgEnglish);
    QCOMPARE(TConfig(FFileName).Language(), TLanguage::lgEnglish);
    // The language is written as the code "en" in the file's last line.
    QVERIFY(IniOnDisk(FFileName).endsWith("\nLINGUA=en\n"));
}

VERBANTO_QTEST_MAIN(FormConfigTest)
#include "formconfig_test.moc"
