// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/anagramengine.h"
#include "attempts/colortabbar.h"
#include "attempts/tablook.h"
#include "contrast.h"
#include "darkpalette.h"
#include "formmainfixture.h"
#include "qcolor.h"
#include "qttestmain.h"
#include "words/wordpanel.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPalette>

namespace {

// The best contrast any pixel of AArea reaches against ABackground: a
// glyph's solid core is drawn in the text's own colour, its antialiased
// rim only comes nearer the background.
double PaintedContrast(const QImage& AImage, const QRect& AArea, const QColor& ABackground)
{
    double Best = 1;
    for (int Y = AArea.top(); Y <= AArea.bottom(); ++Y)
        for (int X = AArea.left(); X <= AArea.right(); ++X)
            Best = std::max(Best, ContrastRatio(AImage.pixelColor(X, Y), ABackground));
    return Best;
}

} // namespace

class TReadabilityTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void PaintedTextReads_data();
    void PaintedTextReads();
    void FontStepReachesPanelAndTabs();
    void ChosenTabColoursArePainted_data();
    void ChosenTabColoursArePainted();

private:
    QPalette FOriginal;
};

void TReadabilityTest::init()
{
    FOriginal = QApplication::palette();
    Begin();
}

void TReadabilityTest::cleanup()
{
    End();
    QApplication::setPalette(FOriginal);
}

void TReadabilityTest::PaintedTextReads_data()
{
    QTest::addColumn<bool>("Dark");
    QTest::newRow("light desktop") << false;
    QTest::newRow("dark desktop") << true;
}

// Every coloured text of the board and of the tabs, as painted: free
// vowels and consonants, used-up and excess letters, the residual lines,
// and the captions on yellow, green and red tabs.
void TReadabilityTest::PaintedTextReads()
{
    QFETCH(bool, Dark);
    if (Dark)
        QApplication::setPalette(DarkPalette());
    Start();
    Child<QCheckBox>("chkAllowExcess")->setChecked(true);
    QTest::keyClicks(Sentence(), QStringLiteral("Casa rossa"));
    QTest::keyClicks(Editor(), QStringLiteral("casa"));
    ClickNewTab();
    QTest::keyClicks(Editor(), QStringLiteral("casa rossa"));
    ClickNewTab();
    QTest::keyClicks(Editor(), QStringLiteral("casa rossaz"));
    QCOMPARE(Tabs()->Count(), 3);

    const QColor Background = Board()->palette().color(QPalette::Window);
    QCOMPARE(Background.lightness() < 128, Dark);
    std::vector<QLabel*> Labels{Board()->VowelsLabel(), Board()->ConsonantsLabel()};
    for (int Column = 0; Column < 26; ++Column) {
        Labels.push_back(Board()->CountLabel(Column));
        Labels.push_back(Board()->LetterLabel(Column));
    }
    for (QLabel* Label : Labels) {
        const QImage Image = Label->grab().toImage();
        const double Contrast = PaintedContrast(Image, Image.rect(), Background);
        QVERIFY2(Contrast >= ReadableContrast,
                 qPrintable(Label->objectName() + u' ' + Label->text() + u' ' +
                            QString::number(Contrast)));
    }

    TColorTabBar* Bar = Tabs()->TabBar();
    const QImage Strip = Bar->grab().toImage();
    for (int Index = 0; Index < Bar->count(); ++Index) {
        const QColor Color = Bar->TabColor(Index);
        QVERIFY(Color.isValid());
        // The caption only, left of the close button.
        const QRect Tab = Bar->tabRect(Index);
        const QRect Caption = Tab.adjusted(0, 0, -Tab.width() / 3, 0);
        const double Contrast = PaintedContrast(Strip, Caption, Color);
        QVERIFY2(Contrast >= ReadableContrast,
                 qPrintable(Bar->Caption(Index) + u' ' + QString::number(Contrast)));
    }
}

// The largest step enlarges the word panel, its list and the tabs, as it
// does the editors; the dialogs the window opens later take its font.
void TReadabilityTest::FontStepReachesPanelAndTabs()
{
    Start();
    auto* Panel = Child<TWordPanel>("panWords");
    const auto Size = [](const QWidget* AWidget) {
        return QFontInfo(AWidget->font()).pointSizeF();
    };
    const qreal Panel1 = Size(Panel), List1 = Size(Panel->List()), Tabs1 = Size(Tabs()->TabBar());

    FConfig->StoreOptions({0x00008080, 0x00800000, 0x000000FF, false, 2});

    QVERIFY(Size(Panel) > Panel1);
    QVERIFY(Size(Panel->List()) > List1);
    QVERIFY(Size(Tabs()->TabBar()) > Tabs1);
    QCOMPARE(Size(Panel), Size(FWindow.get()));

    FConfig->StoreOptions({0x00008080, 0x00800000, 0x000000FF, false, 1});
    QCOMPARE(Size(Panel), Panel1);
    QCOMPARE(Size(Tabs()->TabBar()), Tabs1);
}

void TReadabilityTest::ChosenTabColoursArePainted_data()
{
    QTest::addColumn<QColor>("Incomplete");
    QTest::addColumn<QColor>("Exact");
    QTest::addColumn<QColor>("Excess");
    QTest::newRow("pale") << QColor(0xC0, 0xC0, 0xC0) << QColor(0, 0xFF, 0xFF)
                          << QColor(0xFF, 0, 0xFF);
    QTest::newRow("dark") << QColor(0, 0, 0x80) << QColor(0, 0x80, 0) << QColor(0x80, 0, 0);
    QTest::newRow("mid grey") << QColor(0x77, 0x77, 0x77) << QColor(0x80, 0x80, 0)
                              << QColor(0x80, 0, 0x80);
}

// Colours chosen in the options reach the tabs already shown at once, as
// painted, stay when the attempts report again, and the captions on them
// stay readable however dark or pale they are.
void TReadabilityTest::ChosenTabColoursArePainted()
{
    QFETCH(QColor, Incomplete);
    QFETCH(QColor, Exact);
    QFETCH(QColor, Excess);
    StartWithAttempts(u"uno due tre", {u"uno", u"tre due uno", u"uno due tre tre"});
    QCOMPARE(Tabs()->Count(), 3);

    TConfigOptions Options = FConfig->Options();
    Options.TabColors = {FromQColor(Incomplete), FromQColor(Exact), FromQColor(Excess)};
    FConfig->StoreOptions(Options);
    const QColor Chosen[] = {Incomplete, Exact, Excess};
    for (bool Reported : {false, true}) {
        if (Reported)
            Sentence()->setPlainText(QStringLiteral("uno due tre "));
        TColorTabBar* Bar = Tabs()->TabBar();
        QCoreApplication::processEvents();
        const QImage Strip = Bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int Index = 0; Index < 3; ++Index) {
            const QColor& Color = Chosen[Index];
            QCOMPARE(Bar->TabColor(Index), Color);
            const QRect Tab = Bar->tabRect(Index);
            int Filled = 0;
            for (int Y = Tab.top(); Y <= Tab.bottom(); ++Y)
                for (int X = Tab.left(); X <= Tab.right(); ++X)
                    Filled += Strip.pixelColor(X, Y) == Color;
            QVERIFY2(Filled * 2 > Tab.width() * Tab.height(),
                     qPrintable(Color.name() + u' ' + QString::number(Filled)));
            const QRect Caption = Tab.adjusted(0, 0, -Tab.width() / 3, 0);
            const double Contrast = PaintedContrast(Strip, Caption, Color);
            QVERIFY2(Contrast >= ReadableContrast,
                     qPrintable(Color.name() + u' ' + QString::number(Contrast)));
        }
    }
}

VERBANTO_QTEST_MAIN(TReadabilityTest)
#include "readability_test.moc"
