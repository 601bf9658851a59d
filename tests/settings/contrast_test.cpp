// SPDX-License-Identifier: GPL-3.0-or-later
#include "contrast.h"
#include "qttestmain.h"

class TContrastTest : public QObject
{
    Q_OBJECT
private slots:
    void Ratio_data();
    void Ratio();
    void ReadableOn_data();
    void ReadableOn();
};

// ContrastRatio does not depend on which colour is text and which is background: black on white
// and white on black both give 21. Identical colours give 1, the lowest ratio.
void TContrastTest::Ratio_data()
{
    QTest::addColumn<QColor>("Text");
    QTest::addColumn<QColor>("Background");
    QTest::addColumn<double>("Ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("same colour") << QColor(0x80, 0x80, 0) << QColor(0x80, 0x80, 0) << 1.0;
    QTest::newRow("white on red") << QColor(Qt::white) << QColor(0xFF, 0, 0) << 4.0;
    QTest::newRow("grey on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
}

void TContrastTest::Ratio()
{
    QFETCH(QColor, Text);
    QFETCH(QColor, Background);
    QFETCH(double, Ratio);
    // The 0.01 tolerance lets expected values be written to two decimals, such as 4.54. The
    // failure message prints the computed ratio so a mismatch shows the actual value.
    QVERIFY2(qAbs(ContrastRatio(Text, Background) - Ratio) < 0.01,
             qPrintable(QString::number(ContrastRatio(Text, Background))));
}

// Unchanged is true only where the colour already reaches ReadableContrast on that background.
// Navy passes on white and lime passes on near-black. Every other pairing, including black on
// black, must be adjusted.
void TContrastTest::ReadableOn_data()
{
    QTest::addColumn<QColor>("Color");
    QTest::addColumn<QColor>("Background");
    QTest::addColumn<bool>("Unchanged");
    const QColor Olive(0x80, 0x80, 0), Navy(0, 0, 0x80), Red(0xFF, 0, 0), Lime(0, 0xFF, 0);
    const QColor Grey(0x80, 0x80, 0x80);
    const QColor White(Qt::white), Light(0xEF, 0xEF, 0xEF), Dark(0x1E, 0x1E, 0x1E);
    QTest::newRow("navy on white") << Navy << White << true;
    QTest::newRow("navy on near-black") << Navy << Dark << false;
    QTest::newRow("olive on near-black") << Olive << Dark << false;
    QTest::newRow("olive on light grey") << Olive << Light << false;
    QTest::newRow("red on light grey") << Red << Light << false;
    QTest::newRow("red on near-black") << Red << Dark << false;
    QTest::newRow("lime on white") << Lime << White << false;
    QTest::newRow("lime on near-black") << Lime << Dark << true;
    QTest::newRow("grey on white") << Grey << White << false;
    QTest::newRow("grey on near-black") << Grey << Dark << false;
    QTest::newRow("mid grey background") << Navy << QColor(0x77, 0x77, 0x77) << false;
    QTest::newRow("black on black") << QColor(Qt::black) << QColor(Qt::black) << false;
}

void TContrastTest::ReadableOn()
{
    QFETCH(QColor, Color);
    QFETCH(QColor, Background);
    QFETCH(bool, Unchanged);
    // The global ReadableOn is called with the scope operator because the test slot has the same
    // name.
    const QColor Shown = ::ReadableOn(Color, Background);
    QVERIFY2(ContrastRatio(Shown, Background) >= ReadableContrast,
             qPrintable(Shown.name() + QString::number(ContrastRatio(Shown, Background))));
    QCOMPARE(Shown == Color, Unchanged);
    // The same hue, a few degrees of rounding apart; greys stay grey.
    if (Color.hslHue() < 0) {
        QCOMPARE(Shown.red(), Shown.green());
        QCOMPARE(Shown.green(), Shown.blue());
    } else if (Shown != QColor(Qt::white) && Shown != QColor(Qt::black)) {
        QVERIFY2(qAbs(Shown.hslHue() - Color.hslHue()) <= 3, qPrintable(Shown.name()));
    }
    // No more change than needed: just past the line, not black or white.
    if (!Unchanged)
        QVERIFY2(ContrastRatio(Shown, Background) < ReadableContrast + 1, qPrintable(Shown.name()));
}

VERBANTO_QTEST_MAIN(TContrastTest)
#include "contrast_test.moc"
