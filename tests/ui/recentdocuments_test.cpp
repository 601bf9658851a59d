// SPDX-License-Identifier: GPL-3.0-or-later
#include "filename.h"
#include "formmainfixture.h"
#include "qttestmain.h"

#include <QFile>
#include <QMenu>
#include <string>

namespace {

const QString DiscardQuestion =
    QStringLiteral("Modifiche non ancora salvate! Sei sicuro di voler abbandonare?");

} // namespace

class RecentDocumentsTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    void init() { Begin(); }
    void cleanup() { End(); }

    void OpensAndSavesPutTheDocumentOnTop();
    void TheListKeepsTheEightLatest();
    void TheListSurvivesARestartAndOpensItsItems();
    void AMissingDocumentIsGreyedAndCanBeRemoved();
    void AnsweringNoKeepsTheCurrentDocument();
    void AFailedOpenIsNotListed();
    void TwoWindowsKeepEachOthersDocuments();
    void ANameThatIsNotUtf8OpensThatVeryFile();
    void AHandWrittenPercentInTheListIsKept();

private:
    QString MakeDocument(const QString& AName, const char16_t* ASentence = u"Roma amor");
    void OpenWithDialog(const QString& APath);
    // The submenu as it shows, filled afresh.
    QMenu* Recent() const;
    QStringList Captions() const;
};

QString RecentDocumentsTest::MakeDocument(const QString& AName, const char16_t* ASentence)
{
    TAnagramEngine Maker;
    Maker.SetSentence(ASentence);
    const QString Path = File(AName.toUtf8().constData());
    Maker.Save(Path.toStdString());
    return Path;
}

void RecentDocumentsTest::OpenWithDialog(const QString& APath)
{
    FDialogs->Files.push_back(APath);
    Action("mnuOpen")->trigger();
}

QMenu* RecentDocumentsTest::Recent() const
{
    auto* Menu = Child<QMenu>("mnuRecent");
    emit Menu->aboutToShow();
    return Menu;
}

QStringList RecentDocumentsTest::Captions() const
{
    QStringList Texts;
    for (const QAction* Item : Recent()->actions())
        if (!Item->isSeparator())
            Texts.append(Item->text());
    return Texts;
}

void RecentDocumentsTest::OpensAndSavesPutTheDocumentOnTop()
{
    const QString A = MakeDocument(QStringLiteral("a.vbf"));
    const QString B = MakeDocument(QStringLiteral("b & c.vbf"));
    const QString Saved = File("salvato.vbf");
    const QString Folder = QString::fromStdString(FFolder->Path());
    Start();
    QCOMPARE(Captions(), QStringList{QStringLiteral("(nessun documento)")});
    QVERIFY(!Recent()->actions().first()->isEnabled());

    OpenWithDialog(A);
    OpenWithDialog(B);
    FDialogs->Files.push_back(Saved);
    Action("mnuSaveas")->trigger();
    // The same file by another spelling of its path moves up, not in again.
    OpenWithDialog(Folder + QStringLiteral("/./a.vbf"));

    QVERIFY(FDialogs->Errors.isEmpty());
    QCOMPARE(FConfig->RecentDocuments(), (QStringList{A, Saved, B}));
    QCOMPARE(Captions(), (QStringList{QStringLiteral("&1 a.vbf — ") + Folder,
                                      QStringLiteral("&2 salvato.vbf — ") + Folder,
                                      QStringLiteral("&3 b && c.vbf — ") + Folder}));
}

void RecentDocumentsTest::TheListKeepsTheEightLatest()
{
    Start();
    QStringList Opened;
    for (int I = 1; I <= 10; ++I) {
        Opened.prepend(MakeDocument(QStringLiteral("d%1.vbf").arg(I)));
        OpenWithDialog(Opened.first());
    }
    QCOMPARE(FConfig->RecentDocuments(), Opened.mid(0, 8));
    QCOMPARE(Captions().size(), 8);
    QVERIFY(Captions().last().startsWith(QStringLiteral("&8 d3.vbf")));
}

void RecentDocumentsTest::TheListSurvivesARestartAndOpensItsItems()
{
    const QString A = MakeDocument(QStringLiteral("a.vbf"), u"Roma amor");
    const QString B = MakeDocument(QStringLiteral("b.vbf"), u"Sole");
    Start();
    OpenWithDialog(A);
    OpenWithDialog(B);
    const QStringList Before = Captions();

    Start();
    QCOMPARE(Captions(), Before);
    Recent()->actions().at(1)->trigger();
    QCOMPARE(FileName(), A);
    QCOMPARE(Sentence()->toPlainText(), QStringLiteral("Roma amor"));
    QCOMPARE(FDialogs->OpenDialogs, 2);
    QCOMPARE(FConfig->RecentDocuments(), (QStringList{A, B}));
}

void RecentDocumentsTest::AMissingDocumentIsGreyedAndCanBeRemoved()
{
    const QString A = MakeDocument(QStringLiteral("a.vbf"));
    const QString B = MakeDocument(QStringLiteral("b.vbf"));
    Start();
    OpenWithDialog(A);
    OpenWithDialog(B);
    QVERIFY(QFile::remove(A));

    const QList<QAction*> Items = Recent()->actions();
    QCOMPARE(Items.size(), 4);
    QVERIFY(Items[0]->isEnabled());
    QVERIFY(!Items[1]->isEnabled());
    QVERIFY(Items[2]->isSeparator());
    QCOMPARE(Items[3]->text(), QStringLiteral("Rimuovi i documenti mancanti"));
    Items[3]->trigger();

    QCOMPARE(FConfig->RecentDocuments(), QStringList{B});
    QCOMPARE(Captions().size(), 1);
    Start();
    QCOMPARE(FConfig->RecentDocuments(), QStringList{B});
}

void RecentDocumentsTest::AnsweringNoKeepsTheCurrentDocument()
{
    const QString A = MakeDocument(QStringLiteral("a.vbf"), u"Roma amor");
    const QString B = MakeDocument(QStringLiteral("b.vbf"), u"Sole");
    Start();
    OpenWithDialog(A);
    OpenWithDialog(B);
    Type(Sentence(), QStringLiteral("x"));
    QVERIFY(Engine().Changed());

    Recent()->actions().at(1)->trigger();

    QCOMPARE(FDialogs->Questions, QStringList{DiscardQuestion});
    QCOMPARE(FileName(), B);
    QVERIFY(Engine().Changed());
    QCOMPARE(FConfig->RecentDocuments(), (QStringList{B, A}));
}

void RecentDocumentsTest::AFailedOpenIsNotListed()
{
    const QString A = MakeDocument(QStringLiteral("a.vbf"));
    const QString Broken = File("rotto.vbf");
    WriteBytes(Broken.toStdString(), std::string("\x13J\xFF\xFF\xFF\xFF", 6));
    Start();
    OpenWithDialog(A);
    OpenWithDialog(Broken);
    OpenWithDialog(File("manca.vbf"));

    QCOMPARE(FDialogs->Errors.size(), 2);
    QCOMPARE(FConfig->RecentDocuments(), QStringList{A});
}

// Two windows of two running copies, each with the settings it read at
// start: what each opens ends up in the file, the later one on top.
void RecentDocumentsTest::TwoWindowsKeepEachOthersDocuments()
{
    const QString A = MakeDocument(QStringLiteral("a.vbf"));
    const QString B = MakeDocument(QStringLiteral("b.vbf"));
    const QString C = MakeDocument(QStringLiteral("c.vbf"));
    Start();
    OpenWithDialog(C);
    TConfig OtherConfig(SettingsFile());
    TTestDialogs OtherDialogs;
    TFormMain Other(OtherConfig, OtherDialogs, {}, nullptr, FSystemWordList);

    OpenWithDialog(A);
    OtherDialogs.Files.push_back(B);
    Other.findChild<QAction*>(QStringLiteral("mnuOpen"))->trigger();

    QVERIFY(OtherDialogs.Errors.isEmpty());
    QCOMPARE(TConfig(SettingsFile()).RecentDocuments(), (QStringList{B, A, C}));
    QCOMPARE(OtherConfig.RecentDocuments(), (QStringList{B, A, C}));
    // The first window's menu shows what it stored, and the other's once
    // it stores again.
    QCOMPARE(FConfig->RecentDocuments(), (QStringList{A, C}));
    OpenWithDialog(C);
    QCOMPARE(FConfig->RecentDocuments(), (QStringList{C, B, A}));
}

// "caff\xE8.vbf" beside "caff\uFFFD.vbf", which a name read as UTF-8 with
// U+FFFD in place of the odd byte would reach instead.
void RecentDocumentsTest::ANameThatIsNotUtf8OpensThatVeryFile()
{
    const std::string Odd = FFolder->File("caff\xE8.vbf");
    const std::string Lookalike = FFolder->File("caff\xEF\xBF\xBD.vbf");
    for (const auto& [Path, Sentence] : {std::pair{Odd, u"Roma amor"}, {Lookalike, u"Sole"}}) {
        TAnagramEngine Maker;
        Maker.SetSentence(Sentence);
        Maker.Save(Path);
    }
    Start(FileNameText(Odd));
    QVERIFY(FDialogs->Errors.isEmpty());
    QCOMPARE(Sentence()->toPlainText(), QStringLiteral("Roma amor"));
    QCOMPARE(FWindow->windowTitle(),
             QStringLiteral("Verbanto - ") + QString::fromStdString(Lookalike));
    Type(Sentence(), QStringLiteral("x"));
    Action("mnuSave")->trigger();
    QVERIFY(ReadBytes(Odd).size() > 0);
    TAnagramEngine Saved;
    Saved.Load(Odd);
    QCOMPARE(Saved.Sentence(), std::u16string(u"xRoma amor"));

    Start();
    const QString Folder = QString::fromStdString(FFolder->Path());
    QCOMPARE(Captions(), QStringList{QStringLiteral("&1 caff\uFFFD.vbf — ") + Folder});
    QVERIFY(Recent()->actions().first()->isEnabled());
    Recent()->actions().first()->trigger();
    QVERIFY(FDialogs->Errors.isEmpty());
    QCOMPARE(Sentence()->toPlainText(), QStringLiteral("xRoma amor"));
    QCOMPARE(FileNameBytes(FileName()), Odd);
}

// An older release or a hand edit left a '%' unencoded; the file of that
// very name exists, the one its decoding would name does not.
void RecentDocumentsTest::AHandWrittenPercentInTheListIsKept()
{
    const QString Percent = MakeDocument(QStringLiteral("caff%E8 100%.vbf"));
    const QString B = MakeDocument(QStringLiteral("b.vbf"));
    WriteBytes(SettingsFile().toStdString(),
               "[MAIN]\nRECENTI=" + Percent.toStdString() + "|" + B.toStdString() + "\n");
    Start();
    QCOMPARE(FConfig->RecentDocuments(), (QStringList{Percent, B}));
    Recent()->actions().first()->trigger();
    QVERIFY(FDialogs->Errors.isEmpty());
    QCOMPARE(FileName(), Percent);
    OpenWithDialog(B);
    QCOMPARE(TConfig(SettingsFile()).RecentDocuments(), (QStringList{B, Percent}));
}

VERBANTO_QTEST_MAIN(RecentDocumentsTest)
#include "recentdocuments_test.moc"
