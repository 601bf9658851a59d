// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/formoverview.h"
#include "formmainfixture.h"
#include "qttestmain.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <functional>

namespace {

using TChange = std::function<void()>;

enum TColumn
{
    colNumber,
    colText,
    colLength,
    colState,
    colResidue
};

QStringList Strings(std::initializer_list<const char16_t*> ATexts)
{
    QStringList List;
    for (const char16_t* Text : ATexts)
        List << QString::fromUtf16(Text);
    return List;
}

} // namespace

Q_DECLARE_METATYPE(TChange)

// The overview of attempts on the real window: what its rows say, how they
// follow the document, how they sort, what choosing one does, and the
// comparison of two.
class OverviewTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    void init() { Begin(); }
    void cleanup() { End(); }

    void ListsEveryAttemptWithItsState();
    void OpensOnTheCurrentAttempt();
    void FollowsTheDocument_data();
    void FollowsTheDocument();
    void SortsByTheColumnClicked_data();
    void SortsByTheColumnClicked();
    void ChoosingARowMakesItsAttemptCurrent_data();
    void ChoosingARowMakesItsAttemptCurrent();
    void ComparesTwoRowsLetterByLetter();

private:
    // The sentence "Roma" with an attempt of each state; the overview
    // opened by its key.
    void StartAndOpen()
    {
        StartWithAttempts(u"Roma", {u"amor", u"ram", u"ramoo", u"r\u00D2", u""});
        QTest::keyClick(FWindow.get(), Qt::Key_F11);
        FForm = FWindow->findChild<TFormOverview*>();
        QVERIFY(FForm && FForm->isVisible());
    }
    QTableView* Table() const { return FForm->Table(); }
    QString Cell(int ARow, int AColumn) const
    {
        return Table()->model()->index(ARow, AColumn).data().toString();
    }
    // One column of every row, top to bottom.
    QStringList Column(int AColumn) const
    {
        QStringList Cells;
        for (int Row = 0; Row < Table()->model()->rowCount(); ++Row)
            Cells << Cell(Row, AColumn);
        return Cells;
    }
    int RowNumbered(int ANumber) const
    {
        return static_cast<int>(Column(colNumber).indexOf(QString::number(ANumber)));
    }
    void ClickHeader(int AColumn) const
    {
        QHeaderView* Header = Table()->horizontalHeader();
        QTest::mouseClick(
            Header->viewport(), Qt::LeftButton, {},
            QPoint(Header->sectionViewportPosition(AColumn) + Header->sectionSize(AColumn) / 2,
                   Header->height() / 2));
    }
    void SelectNumbered(std::initializer_list<int> ANumbers) const
    {
        Table()->clearSelection();
        for (const int Number : ANumbers)
            Table()->selectionModel()->select(Table()->model()->index(RowNumbered(Number), 0),
                                              QItemSelectionModel::Select |
                                                  QItemSelectionModel::Rows);
    }
    QLabel* Comparison() const
    {
        return FForm->findChild<QLabel*>(QStringLiteral("lblComparison"));
    }
    QPushButton* Compare() const
    {
        return FForm->findChild<QPushButton*>(QStringLiteral("btnCompare"));
    }
    void TypeInto(int ATab, const QString& AText)
    {
        Tabs()->SetActiveIndex(ATab);
        Editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(Editor(), AText);
    }

    TFormOverview* FForm = nullptr;
};

// The composer sees where they are, sorted or not, and Enter takes them back.
void OverviewTest::OpensOnTheCurrentAttempt()
{
    StartAndOpen();
    ClickHeader(colState);
    FWindow->activateWindow();
    Tabs()->SetActiveIndex(3);
    QTest::keyClick(FWindow.get(), Qt::Key_F11);
    const QModelIndexList Selected = Table()->selectionModel()->selectedRows();
    QCOMPARE(Selected.size(), 1);
    QCOMPARE(Selected.constFirst().data().toString(), QStringLiteral("4"));
    QCOMPARE(Table()->currentIndex().row(), Selected.constFirst().row());
    Tabs()->SetActiveIndex(0);
    QTest::keyClick(Table(), Qt::Key_Return);
    QCOMPARE(Tabs()->ActiveIndex(), 3);
}

// Each attempt's number, its text on one line, its length in letters, its
// state and its letters left; and rows painted, not a blank table.
void OverviewTest::ListsEveryAttemptWithItsState()
{
    StartAndOpen();
    QCOMPARE(Column(colNumber), Strings({u"1", u"2", u"3", u"4", u"5"}));
    QCOMPARE(Column(colText), Strings({u"amor", u"ram", u"ramoo", u"r\u00D2", u""}));
    QCOMPARE(Column(colLength), Strings({u"4", u"3", u"5", u"2", u"0"}));
    QCOMPARE(Column(colState), Strings({u"esatto", u"manca 1 lettera", u"1 lettera in eccesso",
                                        u"mancano 2 lettere", u"vuoto"}));
    QCOMPARE(Column(colResidue),
             Strings({u"", u"libere: O", u"in eccesso: O", u"libere: A M", u"libere: A M O R"}));

    const QImage Painted = Table()->viewport()->grab().toImage();
    const QRect FirstRow = Table()->visualRect(Table()->model()->index(0, colText));
    const QImage Row = Painted.copy(QRect(FirstRow.topLeft() * Painted.devicePixelRatio(),
                                          FirstRow.size() * Painted.devicePixelRatio()));
    const QRgb Background = Row.pixel(Row.width() - 3, Row.height() / 2);
    bool bInk = false;
    for (int Y = 0; Y < Row.height() && !bInk; ++Y)
        for (int X = 0; X < Row.width() && !bInk; ++X)
            bInk = Row.pixel(X, Y) != Background;
    QVERIFY2(bInk, "the first row paints no text");
}

void OverviewTest::FollowsTheDocument_data()
{
    QTest::addColumn<TChange>("Change");
    QTest::addColumn<QStringList>("Texts");
    QTest::addColumn<QStringList>("States");
    const QStringList Texts = Strings({u"amor", u"ram", u"ramoo", u"r\u00D2", u""});
    QTest::newRow("typed") << TChange([this] { TypeInto(1, QStringLiteral("o")); })
                           << Strings({u"amor", u"ramo", u"ramoo", u"r\u00D2", u""})
                           << Strings({u"esatto", u"esatto", u"1 lettera in eccesso",
                                       u"mancano 2 lettere", u"vuoto"});
    QTest::newRow("added") << TChange([this] { ClickNewTab(); }) << (Texts + Strings({u""}))
                           << Strings({u"esatto", u"manca 1 lettera", u"1 lettera in eccesso",
                                       u"mancano 2 lettere", u"vuoto", u"vuoto"});
    QTest::newRow("closed") << TChange([this] {
        FDialogs->Answers.push_back(true);
        Tabs()->SetActiveIndex(1);
        Action("mnuCloseTab")->trigger();
    }) << Strings({u"amor", u"ramoo", u"r\u00D2", u""})
                            << Strings({u"esatto", u"1 lettera in eccesso", u"mancano 2 lettere",
                                        u"vuoto"});
    QTest::newRow("moved") << TChange([this] { Action("actMoveTabRight")->trigger(); })
                           << Strings({u"ram", u"amor", u"ramoo", u"r\u00D2", u""})
                           << Strings({u"manca 1 lettera", u"esatto", u"1 lettera in eccesso",
                                       u"mancano 2 lettere", u"vuoto"});
    QTest::newRow("loaded") << TChange([this] {
        TAnagramEngine Maker;
        Maker.SetSentence(u"Lago");
        Maker.GetAnagram(0).SetAnagram(u"gola");
        Maker.AddAnagram();
        Maker.GetAnagram(1).SetAnagram(u"la");
        Maker.Save(File("other.vbf").toStdString());
        Child<TDocumentCommands>("documentCommands")->OpenDocument(File("other.vbf"));
    }) << Strings({u"gola", u"la"})
                            << Strings({u"esatto", u"mancano 2 lettere"});
}

// Whatever changes the document, the rows say it at once, in the tabs'
// order and numbering.
void OverviewTest::FollowsTheDocument()
{
    QFETCH(TChange, Change);
    QFETCH(QStringList, Texts);
    QFETCH(QStringList, States);
    StartAndOpen();
    Change();
    QCOMPARE(Column(colText), Texts);
    QCOMPARE(Column(colState), States);
    QStringList Numbers;
    for (int I = 1; I <= Texts.size(); ++I)
        Numbers << QString::number(I);
    QCOMPARE(Column(colNumber), Numbers);
}

void OverviewTest::SortsByTheColumnClicked_data()
{
    QTest::addColumn<int>("Clicked");
    QTest::addColumn<QStringList>("Numbers");
    // Exact first, then short of letters, fewest first, then over, blank last.
    QTest::newRow("state") << int(colState) << Strings({u"1", u"2", u"4", u"3", u"5"});
    QTest::newRow("length") << int(colLength) << Strings({u"5", u"4", u"2", u"1", u"3"});
    QTest::newRow("number") << int(colNumber) << Strings({u"1", u"2", u"3", u"4", u"5"});
}

// Sorted by state, an edit moves its row at once: the blank attempt given
// one letter goes among those that lack letters.
void OverviewTest::SortsByTheColumnClicked()
{
    QFETCH(int, Clicked);
    QFETCH(QStringList, Numbers);
    StartAndOpen();
    if (Clicked == colNumber)
        ClickHeader(colState);
    ClickHeader(Clicked);
    QCOMPARE(Column(colNumber), Numbers);
    if (Clicked != colState)
        return;
    TypeInto(4, QStringLiteral("r"));
    QCOMPARE(Column(colNumber), Strings({u"1", u"2", u"4", u"5", u"3"}));
}

void OverviewTest::ChoosingARowMakesItsAttemptCurrent_data()
{
    QTest::addColumn<bool>("bDoubleClick");
    QTest::newRow("enter") << false;
    QTest::newRow("double-click") << true;
}

// Sorted by length, the second row is attempt 4: the main window shows it.
void OverviewTest::ChoosingARowMakesItsAttemptCurrent()
{
    QFETCH(bool, bDoubleClick);
    StartAndOpen();
    ClickHeader(colLength);
    const QModelIndex Row = Table()->model()->index(1, colText);
    QCOMPARE(Row.data().toString(), QStringLiteral("r\u00D2"));
    if (bDoubleClick) {
        const QPoint Place = Table()->visualRect(Row).center();
        // A double-click follows a click, as the user's does.
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, Place);
        QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, Place);
    } else {
        Table()->setCurrentIndex(Row);
        QTest::keyClick(Table(), Qt::Key_Return);
    }
    QCOMPARE(Tabs()->ActiveIndex(), 3);
    QCOMPARE(Engine().CurrentIndex(), 3);
    QCOMPARE(Editor()->toPlainText(), QStringLiteral("r\u00D2"));
    QVERIFY(FForm->isVisible());
}

// With two rows selected, the letters each uses that the other does not,
// the lower number first; the comparison follows its two attempts when
// one moves or is edited, and goes with another selection.
void OverviewTest::ComparesTwoRowsLetterByLetter()
{
    StartAndOpen();
    SelectNumbered({4});
    QVERIFY(!Compare()->isEnabled());
    SelectNumbered({4, 1});
    QVERIFY(Compare()->isEnabled());
    QTest::mouseClick(Compare(), Qt::LeftButton);
    QCOMPARE(Comparison()->text(),
             QStringLiteral("in 1 ma non in 4: A M; in 4 ma non in 1: nessuna"));
    QVERIFY(Comparison()->textInteractionFlags() & Qt::TextSelectableByKeyboard);

    Action("actMoveTabRight")->trigger();
    QCOMPARE(Comparison()->text(),
             QStringLiteral("in 2 ma non in 4: A M; in 4 ma non in 2: nessuna"));
    TypeInto(3, QStringLiteral("am"));
    QCOMPARE(Comparison()->text(), QStringLiteral("2 e 4 usano le stesse lettere"));

    SelectNumbered({1, 2, 3});
    QVERIFY(!Compare()->isEnabled());
    QVERIFY(Comparison()->text().isEmpty());
}

VERBANTO_QTEST_MAIN(OverviewTest)
#include "overview_test.moc"
