// SPDX-License-Identifier: GPL-3.0-or-later
#include "formmainfixture.h"
#include "layoutcheck.h"

#include <QAbstractButton>
#include <QDialog>
#include <QScreen>
#include <QTimer>
#include <functional>

namespace {

// The smallest screen the dialogs are made for: a small laptop's, in
// logical pixels, at twice the pixels to the inch.
const QSize SmallScreen(800, 500);

// What is wrong with ADialog on the small screen, or an empty text.
QString FitFault(QDialog& ADialog)
{
    const QRect Screen(QPoint(), SmallScreen);
    const std::pair<const char*, QSize> Sizes[] = {{"size hint", ADialog.sizeHint()},
                                                   {"least size", ADialog.minimumSize()},
                                                   {"size", ADialog.size()}};
    for (const auto& [What, Size] : Sizes)
        if (!Screen.contains(QRect(QPoint(), Size)))
            return QStringLiteral("%1 %2 x %3")
                .arg(QLatin1String(What))
                .arg(Size.width())
                .arg(Size.height());
    for (QAbstractButton* Button : ADialog.findChildren<QAbstractButton*>()) {
        if (!Button->isVisibleTo(&ADialog))
            continue;
        const QRect Place(Button->mapTo(&ADialog, QPoint()), Button->size());
        if (!ADialog.rect().contains(Place))
            return Button->text() + QStringLiteral(" lies outside");
    }
    return LayoutFault(ADialog);
}

} // namespace

class DialogFitTest : public QObject, private TFormMainFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup() { End(); }

    void FitsTheSmallScreenAtTheLargestStep_data();
    void FitsTheSmallScreenAtTheLargestStep();
};

void DialogFitTest::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
}

void DialogFitTest::init()
{
    Begin();
    QSettings(SettingsFile(), QSettings::IniFormat).setValue(QStringLiteral("MAIN/FONTSIZE"), 2);
}

void DialogFitTest::FitsTheSmallScreenAtTheLargestStep_data()
{
    QTest::addColumn<QString>("Action");
    QTest::addColumn<QString>("Dialog"); // its class
    QTest::newRow("options") << QStringLiteral("mnuOptions") << QStringLiteral("TFormConfig");
    QTest::newRow("about") << QStringLiteral("mnuInfo") << QStringLiteral("TFormAbout");
    QTest::newRow("personal words")
        << QStringLiteral("mnuPersonalWords") << QStringLiteral("TFormPersonalWords");
    QTest::newRow("completion") << QStringLiteral("mnuComplete") << QStringLiteral("TFormComplete");
    QTest::newRow("overview") << QStringLiteral("mnuOverview") << QStringLiteral("TFormOverview");
    QTest::newRow("shortcuts") << QStringLiteral("mnuShortcuts")
                               << QStringLiteral("TFormShortcuts");
}

// Each dialog as the window's menu opens it, with the largest texts on a
// small screen at scale 2: it fits, with every button on it and nothing cut.
// A modal one is measured from inside its loop and closed there.
void DialogFitTest::FitsTheSmallScreenAtTheLargestStep()
{
    QFETCH(QString, Action);
    QFETCH(QString, Dialog);
    Start();
    QTest::keyClicks(Sentence(), QStringLiteral("Casa rossa"));
    QTest::keyClicks(Editor(), QStringLiteral("casa"));
    QString Fault = QStringLiteral("not opened");
    const auto Measure = [&] {
        QDialog* Form = nullptr;
        for (QDialog* Shown : FWindow->findChildren<QDialog*>())
            if (Shown->isVisible() && QLatin1String(Shown->metaObject()->className()) == Dialog)
                Form = Shown;
        if (!Form)
            return;
        if (!QTest::qWaitForWindowExposed(Form))
            return;
        Fault = FitFault(*Form);
        qInfo("%s: %d x %d, at least %d x %d", qPrintable(Dialog), Form->width(), Form->height(),
              Form->minimumSizeHint().width(), Form->minimumSizeHint().height());
        Form->reject();
    };
    QTimer::singleShot(0, this, Measure);
    QTimer::singleShot(5000, this, [] {
        if (auto* Stuck = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            Stuck->reject();
    });
    this->Action(qPrintable(Action))->trigger();
    QTRY_VERIFY(Fault != QStringLiteral("not opened"));
    QVERIFY2(Fault.isEmpty(), qPrintable(Dialog + u' ' + Fault));
}

// Twice the pixels before the application exists, as a high-density screen
// gives them; offscreen unless the caller chose a platform.
int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", VERBANTO_TEST_PLATFORM);
    QApplication App(argc, argv);
    DialogFitTest Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "dialogfit_test.moc"
