// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main window with a sample document and its word panel, the same window on a dark
// desktop, the list of completions, the overview of the attempts with two of them compared, the
// options dialog and the about box into PNG files, for the README and the user guide. Usage: verbanto-screenshot OUTPUT_FOLDER
#include "window/application.h"
#include "attempts/colortabcontrol.h"
#include "config.h"
#include "darkpalette.h"
#include "window/dialogs.h"
#include "words/elidedlabel.h"
#include "attempts/formoverview.h"
#include "window/formabout.h"
#include "words/formcomplete.h"
#include "formconfig.h"
#include "messagelabel.h"
#include "window/formmain.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest/QTest>
#include <cstdio>

namespace {

std::string SampleDocument(const QTemporaryDir& AFolder)
{
    TAnagramEngine Engine;
    Engine.SetSentence(u"La vita \u00E8 bella");
    // Begun, so that the word panel has words for the letters left.
    Engine.SetCurrentAnagramString(u"Vita ");
    Engine.AddAnagram();
    Engine.GetAnagram(1).SetAnagram(u"Alibi tav\u00E8 al");
    Engine.AddAnagram();
    Engine.GetAnagram(2).SetAnagram(u"Vale, abitale");
    Engine.AddAnagram();
    Engine.GetAnagram(3).SetAnagram(u"Bella \u00E8 la vita");
    const std::string Path = AFolder.filePath(QStringLiteral("esempio.vbf")).toStdString();
    Engine.Save(Path);
    return Path;
}

// A dark desktop: Fusion with a near-black palette.
void MakeDesktopDark()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
}

// The two rows selected and compared, as a composer weighing an exchange of words would.
void CompareRows(TFormOverview& AOverview, int AFirst, int ASecond)
{
    QTableView* Table = AOverview.Table();
    Table->selectRow(AFirst);
    Table->selectionModel()->select(Table->model()->index(ASecond, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    AOverview.findChild<QPushButton*>(QStringLiteral("btnCompare"))->click();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VERBANTO_SCREEN_CONFIG);
    TApplication App(argc, argv);
    if (argc != 2) {
        std::fputs("usage: verbanto-screenshot OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    QTemporaryDir Work;
    TConfig Settings(Work.filePath(QStringLiteral("verbanto.ini")));
    TQtDialogs Dialogs;
    TFormMain Window(Settings, Dialogs, QString::fromStdString(SampleDocument(Work)));
    Window.show();
    QTest::qWait(100);
    // The panel reads the system's word list on its own thread.
    const auto* Count = Window.findChild<QLabel*>(QStringLiteral("lblWordCount"));
    // A warm cache may have them there already.
    if (!QTest::qWaitFor([&] { return !Count->text().endsWith(u'\u2026'); }, 10000))
        std::fputs("verbanto-screenshot: the word list was not read\n", stderr);
    const auto* Finishable = Window.findChild<TElidedLabel*>(QStringLiteral("lblFinishable"));
    if (!QTest::qWaitFor([&] { return !Finishable->FullText().isEmpty(); }, 10000))
        std::fputs("verbanto-screenshot: whether the attempt can be finished is not known\n",
                   stderr);
    Window.findChild<QAction*>(QStringLiteral("mnuComplete"))->trigger();
    auto* Complete = Window.findChild<TFormComplete*>();
    const auto* Completions = Complete->findChild<QLabel*>(QStringLiteral("lblCompletionCount"));
    if (!QTest::qWaitFor([&] { return !Completions->text().contains(u'\u2026'); }, 10000))
        std::fputs("verbanto-screenshot: the completions took too long\n", stderr);
    Window.findChild<QAction*>(QStringLiteral("mnuOverview"))->trigger();
    auto* Overview = Window.findChild<TFormOverview*>();
    CompareRows(*Overview, 1, 3);
    TFormConfig Options(&Window);
    Options.SetOptions(Settings.Options());
    // The dialog counts the list's words on its own thread, "Lettura…" until then.
    const auto* WordCount = Options.findChild<TMessageLabel*>(QStringLiteral("lblWordCount"));
    const QString Reading = WordCount->Message();
    if (!QTest::qWaitFor([&] { return WordCount->Message() != Reading; }, 10000)) {
        std::fputs("verbanto-screenshot: the word list took too long to read\n", stderr);
        return 1;
    }
    TFormAbout About(&Window);
    const QDir Output(QString::fromLocal8Bit(argv[1]));
    const std::pair<QWidget*, const char*> Shots[] = {
        {&Window, "verbanto.png"},
        {Complete, "complete.png"},
        {Overview, "overview.png"},
        {&Options, "options.png"},
        {&About, "about.png"}};
    for (const auto& [Widget, Name] : Shots) {
        const QString File = Output.filePath(QLatin1String(Name));
        if (!Widget->grab().save(File)) {
            std::fprintf(stderr, "verbanto-screenshot: cannot write %s\n", qPrintable(File));
            return 1;
        }
        std::printf("%s\n", qPrintable(File));
    }
    // The exact attempt, its tab marked, on a dark desktop.
    Complete->close();
    Overview->close();
    MakeDesktopDark();
    Window.findChild<TColorTabControl*>()->SetActiveIndex(3);
    QTest::qWait(200);
    const QString Dark = Output.filePath(QStringLiteral("verbanto-dark.png"));
    if (!Window.grab().save(Dark)) {
        std::fprintf(stderr, "verbanto-screenshot: cannot write %s\n", qPrintable(Dark));
        return 1;
    }
    std::printf("%s\n", qPrintable(Dark));
    return 0;
}
