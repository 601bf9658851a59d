// SPDX-License-Identifier: GPL-3.0-or-later
#include "formmainfixture.h"
#include "layoutcheck.h"
#include "qttestmain.h"
#include "words/formpersonalwords.h"
#include "words/wordpanel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

// The personal words in the real window: adding one word of a selection,
// and the list that shows what was added and excluded, where removing a
// line undoes it.
class PersonalWordsTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void AddsOneWordOfTheSelection_data();
    void AddsOneWordOfTheSelection();
    void RemovingALineUndoesIt_data();
    void RemovingALineUndoesIt();
    void AnUnreadableListIsReported();
    void AFailedRemovalIsReported();
    void FitsAtItsMinimumSize();

private:
    QString PersonalList() const { return File(".verbanto/parole.txt"); }
    QString PersonalBytes() const;
    void WritePersonalList(const QByteArray& ABytes) const;
    // Starts the window with the panel showing the words of "caro".
    void StartOnCaro();
    QStringList PanelWords() const;
    TFormPersonalWords* OpenPersonalWords();
    static QStringList Texts(const QListWidget* AList);
};

void PersonalWordsTest::init()
{
    Begin();
}

void PersonalWordsTest::cleanup()
{
    End();
}

QString PersonalWordsTest::PersonalBytes() const
{
    QFile List(PersonalList());
    return List.open(QIODevice::ReadOnly) ? QString::fromUtf8(List.readAll()) : QString();
}

void PersonalWordsTest::WritePersonalList(const QByteArray& ABytes) const
{
    QVERIFY(QDir().mkpath(File(".verbanto")));
    QFile List(PersonalList());
    QVERIFY(List.open(QIODevice::WriteOnly));
    List.write(ABytes);
}

void PersonalWordsTest::StartOnCaro()
{
    Start();
    Type(Sentence(), QStringLiteral("caro"));
    QTRY_VERIFY(PanelWords().contains(QStringLiteral("arco")));
}

QStringList PersonalWordsTest::PanelWords() const
{
    QStringList Result;
    const QAbstractItemModel* Model = Child<TWordPanel>("panWords")->List()->model();
    for (int Row = 0; Row < Model->rowCount(); ++Row)
        Result.append(Model->index(Row, 0).data().toString());
    return Result;
}

// Opened as the menu opens it, which does not wait for the dialog to close;
// activated by hand, as the offscreen platform has no window manager to.
TFormPersonalWords* PersonalWordsTest::OpenPersonalWords()
{
    Action("mnuPersonalWords")->trigger();
    auto* Dialog = FWindow->findChild<TFormPersonalWords*>(QStringLiteral("FormPersonalWords"));
    if (!Dialog || !Dialog->isVisible())
        return nullptr;
    Dialog->activateWindow();
    QApplication::setActiveWindow(Dialog);
    return QTest::qWaitFor([Dialog] { return QApplication::activeWindow() == Dialog; }) ? Dialog
                                                                                        : nullptr;
}

QStringList PersonalWordsTest::Texts(const QListWidget* AList)
{
    QStringList Result;
    for (int Row = 0; Row < AList->count(); ++Row)
        Result.append(AList->item(Row)->text());
    return Result;
}

void PersonalWordsTest::AddsOneWordOfTheSelection_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Choice");
    QTest::addColumn<QStringList>("Offered");
    QTest::addColumn<QString>("Added");
    QTest::newRow("one word, no question")
        << QStringLiteral(" Cora, ") << QString() << QStringList() << QStringLiteral("Cora");
    QTest::newRow("several, one chosen")
        << QStringLiteral("nostra vita del cam") << QStringLiteral("vita")
        << QStringList{QStringLiteral("nostra"), QStringLiteral("vita"), QStringLiteral("del"),
                       QStringLiteral("cam")}
        << QStringLiteral("vita");
    QTest::newRow("punctuation parts, apostrophes belong, each once")
        << QStringLiteral("casa,Casa; dell'arte po' 42") << QStringLiteral("po'")
        << QStringList{QStringLiteral("casa"), QStringLiteral("dell'arte"), QStringLiteral("po'")}
        << QStringLiteral("po'");
    QTest::newRow("several, cancelled")
        << QStringLiteral("nostra vita") << QString()
        << QStringList{QStringLiteral("nostra"), QStringLiteral("vita")} << QString();
}

void PersonalWordsTest::AddsOneWordOfTheSelection()
{
    QFETCH(QString, Text);
    QFETCH(QString, Choice);
    QFETCH(QStringList, Offered);
    QFETCH(QString, Added);
    Start();
    FDialogs->Choices.push_back(Choice);
    Editor()->setPlainText(Text);
    Editor()->selectAll();
    QVERIFY(Action("mnuAddPersonalWord")->isEnabled());
    Action("mnuAddPersonalWord")->trigger();

    // A single word is added without a question.
    QList<QStringList> Asked;
    if (!Offered.isEmpty())
        Asked.append(Offered);
    QCOMPARE(FDialogs->Offered, Asked);
    QCOMPARE(PersonalBytes(), Added.isEmpty() ? QString() : Added + u'\n');
    QCOMPARE(FDialogs->Messages, Added.isEmpty()
                                     ? QStringList()
                                     : QStringList{u'\u00AB' + Added +
                                                   QStringLiteral("\u00BB aggiunta alle parole "
                                                                  "personali")});
    QVERIFY(FDialogs->Errors.isEmpty());
}

void PersonalWordsTest::RemovingALineUndoesIt_data()
{
    QTest::addColumn<QByteArray>("List");
    QTest::addColumn<bool>("bExcluded");
    QTest::addColumn<bool>("bByKey");
    QTest::addColumn<QString>("Word");
    QTest::addColumn<QByteArray>("Left");
    QTest::addColumn<bool>("bShownAfter");
    // "orca" is in the window's list, "Cora" is not.
    QTest::newRow("an excluded word comes back, Del")
        << QByteArray("Cora\r\n-orca\r\n") << true << true << QStringLiteral("orca")
        << QByteArray("Cora\r\n") << true;
    QTest::newRow("an added word goes, Rimuovi")
        << QByteArray("Cora\r\n-orca\r\ncora\r\n") << false << false << QStringLiteral("Cora")
        << QByteArray("-orca\r\n") << false;
}

void PersonalWordsTest::RemovingALineUndoesIt()
{
    QFETCH(QByteArray, List);
    QFETCH(bool, bExcluded);
    QFETCH(bool, bByKey);
    QFETCH(QString, Word);
    QFETCH(QByteArray, Left);
    QFETCH(bool, bShownAfter);
    WritePersonalList(List);
    StartOnCaro();
    QCOMPARE(PanelWords().contains(Word), !bShownAfter);

    TFormPersonalWords* Dialog = OpenPersonalWords();
    QVERIFY(Dialog);
    QCOMPARE(Dialog->AddedList()->accessibleName(), QStringLiteral("Parole aggiunte"));
    QCOMPARE(Dialog->ExcludedList()->accessibleName(), QStringLiteral("Parole escluse"));
    QCOMPARE(Texts(Dialog->AddedList()), QStringList{QStringLiteral("Cora")});
    QCOMPARE(Texts(Dialog->ExcludedList()), QStringList{QStringLiteral("orca")});
    auto* Remove = Dialog->findChild<QPushButton*>(QStringLiteral("btnRemove"));
    QCOMPARE(Remove->text(), QStringLiteral("&Rimuovi"));
    QCOMPARE(Dialog->findChild<QPushButton*>(QStringLiteral("btnClose"))->text(),
             QStringLiteral("&Chiudi"));
    QCOMPARE(LayoutFault(*Dialog), QString());

    // Entering a list selects its word, and only that one is taken.
    QListWidget* Words = bExcluded ? Dialog->ExcludedList() : Dialog->AddedList();
    QListWidget* Other = bExcluded ? Dialog->AddedList() : Dialog->ExcludedList();
    Other->setFocus();
    Words->setFocus();
    QCOMPARE(Words->selectedItems().size(), 1);
    QVERIFY(Other->selectedItems().isEmpty());
    QVERIFY(Remove->isEnabled());
    if (bByKey)
        QTest::keyClick(Words, Qt::Key_Delete);
    else
        QTest::mouseClick(Remove, Qt::LeftButton);
    QCOMPARE(Texts(Words), QStringList());
    QCOMPARE(Texts(Other).size(), 1);
    QVERIFY(!Remove->isEnabled());
    QCOMPARE(PersonalBytes().toUtf8(), Left);
    // The helpers follow without anything else being done.
    QTRY_COMPARE(PanelWords().contains(Word), bShownAfter);
    QVERIFY(Dialog->isVisible());
    QVERIFY(FDialogs->Errors.isEmpty());
}

void PersonalWordsTest::AnUnreadableListIsReported()
{
    StartOnCaro();
    QVERIFY(QDir().mkpath(PersonalList()));
    Action("mnuPersonalWords")->trigger();
    QCOMPARE(FDialogs->Errors.size(), 1);
    QVERIFY2(FDialogs->Errors.at(0).contains(PersonalList()), qPrintable(FDialogs->Errors.at(0)));
    auto* Dialog = FWindow->findChild<TFormPersonalWords*>();
    QVERIFY(Dialog && !Dialog->isVisible());
}

void PersonalWordsTest::AFailedRemovalIsReported()
{
    WritePersonalList("-orca\n");
    StartOnCaro();
    TFormPersonalWords* Dialog = OpenPersonalWords();
    QVERIFY(Dialog);
    TImmutableFolder LockedFile(PersonalList().toStdString());
    TImmutableFolder Locked(File(".verbanto").toStdString());
    if (!LockedFile.Active() || !Locked.Active())
        QSKIP("chattr +i is not available here");
    Dialog->ExcludedList()->setCurrentRow(0);
    QTest::mouseClick(Dialog->findChild<QPushButton*>(QStringLiteral("btnRemove")), Qt::LeftButton);
    QCOMPARE(FDialogs->Errors.size(), 1);
    QVERIFY2(FDialogs->Errors.at(0).contains(PersonalList()), qPrintable(FDialogs->Errors.at(0)));
    QCOMPARE(Texts(Dialog->ExcludedList()), QStringList{QStringLiteral("orca")});
    QCOMPARE(PersonalBytes(), QStringLiteral("-orca\n"));
}

void PersonalWordsTest::FitsAtItsMinimumSize()
{
    WritePersonalList("Cora\n-orca\n");
    Start();
    TFormPersonalWords* Dialog = OpenPersonalWords();
    QVERIFY(Dialog);
    Dialog->resize(1, 1);
    QTRY_COMPARE(Dialog->size(), Dialog->minimumSizeHint());
    QCOMPARE(LayoutFault(*Dialog), QString());
    QVERIFY(Dialog->AddedList()->height() >= 2 * Dialog->AddedList()->sizeHintForRow(0));
}

VERBANTO_QTEST_MAIN(PersonalWordsTest)
#include "personalwords_test.moc"
