// SPDX-License-Identifier: GPL-3.0-or-later
// Keystroke latency and document opening of the real window, offscreen.
// Prints the median and the 99th percentile of each measurement.
#include "attempts/anagrameditor.h"
#include "benchtext.h"
#include "config.h"
#include "window/dialogs.h"
#include "window/formmain.h"
#include "words/formcomplete.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int Keys = 1000;

class TSilentDialogs : public TDialogs
{
public:
    void Beep() override {}
    bool Confirm(QWidget*, const QString&) override { return true; }
    void ShowMessage(QWidget*, const QString&) override {}
    QString Choose(QWidget*, const QString&, const QStringList&) override { return {}; }
    void ShowError(QWidget*, const QString& AMessage) override
    {
        std::fprintf(stderr, "error: %s\n", qPrintable(AMessage));
    }
    QString OpenFileName(QWidget*) override { return {}; }
    QString SaveFileName(QWidget*) override { return {}; }
    TExportChoice ExportFileName(QWidget*, bool) override { return {}; }
    void Print(QWidget*, const std::function<bool(QPagedPaintDevice&)>&) override {}
};

std::string Document(const QTemporaryDir& AFolder, int AAttempts)
{
    TAnagramEngine Engine;
    Engine.SetSentence(ItalianText());
    for (int I = 1; I < AAttempts; ++I)
        Engine.AddAnagram();
    for (int I = 0; I < AAttempts; ++I)
        Engine.GetAnagram(I).SetAnagram(MixedText());
    const std::string Path =
        AFolder.filePath(QStringLiteral("doc-%1.vbf").arg(AAttempts)).toStdString();
    Engine.Save(Path);
    return Path;
}

void Report(const char* AWhat, std::vector<double> AMillis)
{
    std::sort(AMillis.begin(), AMillis.end());
    const auto At = [&](double AFraction) {
        return AMillis[static_cast<std::size_t>(AFraction *
                                                static_cast<double>(AMillis.size() - 1))];
    };
    std::printf("%-52s n=%5zu  median %7.3f ms  p99 %7.3f ms\n", AWhat, AMillis.size(), At(0.5),
                At(0.99));
    std::fflush(stdout);
}

// One key through the window, with the layout and painting it causes.
double TimeKey(QWidget* AWidget, int AKey, const QString& AText)
{
    QElapsedTimer Timer;
    Timer.start();
    QKeyEvent Press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(AWidget, &Press);
    QKeyEvent Release(QEvent::KeyRelease, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(AWidget, &Release);
    QApplication::processEvents();
    return static_cast<double>(Timer.nsecsElapsed()) / 1e6;
}

// Types a letter and takes it back again, so the text keeps its length.
std::vector<double> TypeAndErase(QWidget* AWidget)
{
    std::vector<double> Millis;
    for (int I = 0; I < Keys; ++I) {
        Millis.push_back(TimeKey(AWidget, Qt::Key_A, QStringLiteral("a")));
        Millis.push_back(TimeKey(AWidget, Qt::Key_Backspace, QString()));
    }
    return Millis;
}

// The word panel shown reads the system's word list first, as at start-up,
// and then answers every key on its thread.
void ShowWindow(TFormMain& AWindow, bool AWordPanel)
{
    AWindow.show();
    QApplication::processEvents();
    if (AWordPanel) {
        const auto* Count = AWindow.findChild<QLabel*>(QStringLiteral("lblWordCount"));
        const QString Loading = Count->text();
        if (!QTest::qWaitFor([&] { return Count->text() != Loading; }, 30000))
            std::fprintf(stderr, "the word list was not read\n");
    }
}

void Keystrokes(const QTemporaryDir& AFolder, TConfig& AConfig, TDialogs& ADialogs, int AAttempts,
                const char* AEditor, bool AWordPanel, const char* AWhat)
{
    AConfig.SetWordPanel(AWordPanel);
    TFormMain Window(AConfig, ADialogs, QString::fromStdString(Document(AFolder, AAttempts)));
    ShowWindow(Window, AWordPanel);
    Window.findChild<QCheckBox*>(QStringLiteral("chkAllowExcess"))->setChecked(true);
    auto* Editor = Window.findChild<QWidget*>(QLatin1String(AEditor));
    Editor->setFocus();
    // At the start, so that every key changes what the tab shows.
    if (auto* Text = qobject_cast<QTextEdit*>(Editor))
        Text->moveCursor(QTextCursor::Start);
    if (auto* Text = qobject_cast<QPlainTextEdit*>(Editor))
        Text->moveCursor(QTextCursor::Start);
    Report(AWhat, TypeAndErase(Editor));
}

// Composing by hand: a 50-letter sentence typed as its own anagram, key by
// key, ten times; with the panel on, every key also asks whether the rest
// can still be finished.
void Composing(const QTemporaryDir& AFolder, TConfig& AConfig, TDialogs& ADialogs,
               bool AWordPanel, const char* AWhat)
{
    const QString Sentence =
        QStringLiteral("nel mezzo del cammin di nostra vita mi ritrovai per una selva");
    TAnagramEngine Engine;
    Engine.SetSentence(Sentence.toStdU16String());
    const std::string Path = AFolder.filePath(QStringLiteral("composing.vbf")).toStdString();
    Engine.Save(Path);
    AConfig.SetWordPanel(AWordPanel);
    TFormMain Window(AConfig, ADialogs, QString::fromStdString(Path));
    ShowWindow(Window, AWordPanel);
    auto* Editor = Window.findChild<TAnagramEditor*>(QStringLiteral("edtAnagram"));
    Editor->setFocus();
    std::vector<double> Millis;
    for (int Round = 0; Round < 10; ++Round) {
        for (const QChar C : Sentence)
            Millis.push_back(TimeKey(Editor, Qt::Key_unknown, QString(C)));
        Editor->clear();
        QApplication::processEvents();
    }
    Report(AWhat, Millis);
}

// Ctrl+K on the 50-letter sentence with a few of its words typed, until the
// first completion is listed; Esc closes the list before the next.
void FirstCompletion(const QTemporaryDir& AFolder, TConfig& AConfig, TDialogs& ADialogs)
{
    TAnagramEngine Engine;
    Engine.SetSentence(u"nel mezzo del cammin di nostra vita mi ritrovai per una selva");
    const std::string Path = AFolder.filePath(QStringLiteral("completing.vbf")).toStdString();
    Engine.Save(Path);
    AConfig.SetWordPanel(true);
    TFormMain Window(AConfig, ADialogs, QString::fromStdString(Path));
    ShowWindow(Window, true);
    auto* Editor = Window.findChild<TAnagramEditor*>(QStringLiteral("edtAnagram"));
    auto* Complete = Window.findChild<QAction*>(QStringLiteral("mnuComplete"));
    std::vector<double> Millis;
    for (const QString& Typed :
         {QString(), QStringLiteral("nel"), QStringLiteral("mezzo"), QStringLiteral("vita"),
          QStringLiteral("selva"), QStringLiteral("cammino"), QStringLiteral("strada"),
          QStringLiteral("mai"), QStringLiteral("terra"), QStringLiteral("ritorno")}) {
        Editor->clear();
        Editor->setFocus();
        QTest::keyClicks(Editor, Typed);
        QApplication::processEvents();
        QElapsedTimer Timer;
        Timer.start();
        Complete->trigger();
        auto* Box = Window.findChild<TFormComplete*>();
        if (!QTest::qWaitFor([&] { return Box && Box->List()->model()->rowCount() > 0; }, 30000))
            std::fprintf(stderr, "no completion of \"%s\"\n", qPrintable(Typed));
        Millis.push_back(static_cast<double>(Timer.nsecsElapsed()) / 1e6);
        Box->reject();
        QApplication::processEvents();
    }
    Report("Ctrl+K to the first completion, 50-letter sentence", Millis);
}

void Opening(const QTemporaryDir& AFolder, TConfig& AConfig, TDialogs& ADialogs, int AAttempts,
             int ARuns)
{
    const QString Path = QString::fromStdString(Document(AFolder, AAttempts));
    std::vector<double> Millis;
    for (int I = 0; I < ARuns; ++I) {
        QElapsedTimer Timer;
        Timer.start();
        TFormMain Window(AConfig, ADialogs, Path);
        Window.show();
        QApplication::processEvents();
        Millis.push_back(static_cast<double>(Timer.nsecsElapsed()) / 1e6);
    }
    const QByteArray What =
        QStringLiteral("opening %L1 attempts (window created and shown)").arg(AAttempts).toUtf8();
    Report(What.constData(), Millis);
}

// From the window shown to the word panel's first words, the set read from
// the cache left by the run before (the first run builds it) or, with
// bCold, built from the list into an empty cache folder every time.
void PanelFirstWords(const QTemporaryDir& AFolder, TConfig& AConfig, TDialogs& ADialogs,
                     bool bCold, int ARuns, const char* AWhat)
{
    AConfig.SetWordPanel(true);
    const QString Path = QString::fromStdString(Document(AFolder, 1));
    std::vector<double> Millis;
    for (int I = 0; I <= ARuns; ++I) {
        const QString Cache = AFolder.filePath(
            bCold ? QStringLiteral("cache-cold-%1").arg(I) : QStringLiteral("cache-warm"));
        qputenv("XDG_CACHE_HOME", Cache.toLocal8Bit());
        TFormMain Window(AConfig, ADialogs, Path);
        QElapsedTimer Timer;
        Timer.start();
        Window.show();
        const auto* List = Window.findChild<QListView*>(QStringLiteral("lstWords"));
        if (!QTest::qWaitFor([&] { return List->model()->rowCount() > 0; }, 30000))
            std::fprintf(stderr, "the panel showed no words\n");
        // The first run only fills the cache the others read.
        if (I > 0 || bCold)
            Millis.push_back(static_cast<double>(Timer.nsecsElapsed()) / 1e6);
    }
    Report(AWhat, Millis);
}

// The window created and shown with each of the documents named, once, and
// the memory the process took at its peak: documents made elsewhere, of any
// size (bench/documentsize_bench.sh).
void OpeningEach(const QStringList& APaths, TConfig& AConfig, TDialogs& ADialogs)
{
    for (const QString& Path : APaths) {
        QElapsedTimer Timer;
        Timer.start();
        TFormMain Window(AConfig, ADialogs, Path);
        Window.show();
        QApplication::processEvents();
        const double Millis = static_cast<double>(Timer.nsecsElapsed()) / 1e6;
        rusage Usage{};
        getrusage(RUSAGE_SELF, &Usage);
        std::printf("opening %s: %.0f ms, peak %ld KiB\n", qPrintable(Path), Millis,
                    Usage.ru_maxrss);
    }
}

} // namespace

// With "--open FILE...", only the opening of those documents.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    QTemporaryDir Folder;
    TConfig Settings(Folder.filePath(QStringLiteral("verbanto.ini")));
    TSilentDialogs Dialogs;
    if (const QStringList Args = App.arguments();
        Args.size() > 2 && Args.at(1) == QLatin1String("--open")) {
        OpeningEach(Args.mid(2), Settings, Dialogs);
        return 0;
    }
    Keystrokes(Folder, Settings, Dialogs, 20, "edtAnagram", false,
               "anagram key, 1,000-char sentence, 20 attempts");
    Keystrokes(Folder, Settings, Dialogs, 20, "edtAnagram", true,
               "  the same, word panel on the Italian list");
    Keystrokes(Folder, Settings, Dialogs, 100, "edtSentence", false,
               "sentence key, 1,000-char sentence, 100 attempts");
    Keystrokes(Folder, Settings, Dialogs, 100, "edtSentence", true,
               "  the same, word panel on the Italian list");
    Composing(Folder, Settings, Dialogs, false, "anagram key, composing a 50-letter sentence");
    Composing(Folder, Settings, Dialogs, true,
              "  the same, panel on, can it be finished");
    FirstCompletion(Folder, Settings, Dialogs);
    PanelFirstWords(Folder, Settings, Dialogs, false, 9,
                    "window shown to the panel's first words, warm cache");
    PanelFirstWords(Folder, Settings, Dialogs, true, 5,
                    "  the same, the word set built and cached");
    Opening(Folder, Settings, Dialogs, 1000, 10);
    Opening(Folder, Settings, Dialogs, 10000, 3);
    Opening(Folder, Settings, Dialogs, 30000, 3);
    return 0;
}
