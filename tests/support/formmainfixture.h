// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempts/anagrameditor.h"
#include "attempts/attempttabs.h"
#include "attempts/colortabcontrol.h"
#include "config.h"
#include "window/documentcommands.h"
#include "window/formmain.h"
#include "attempts/letterboard.h"
#include "tempfolder.h"
#include "testdialogs.h"

#include <QAction>
#include <initializer_list>
#include <utility>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>

// The real window on settings in a fresh temporary folder, answered through
// the test seam, reading a small word list where the program reads the
// system's: a window then starts in no time. Tests call Begin() in init()
// and End() in cleanup().
class TFormMainFixture
{
protected:
    void Begin()
    {
        FFolder = std::make_unique<TTempFolder>();
        qputenv("XDG_CONFIG_HOME", FFolder->Path().c_str());
        FDialogs = std::make_unique<TTestDialogs>();
        FSystemWordList = VERBANTO_WORDS_DIR "/italiano-crlf.txt";
    }

    void End()
    {
        FWindow.reset();
        FConfig.reset();
        FFolder.reset();
    }

    void Start(const QString& AFileName = {})
    {
        FWindow.reset();
        FConfig = std::make_unique<TConfig>(SettingsFile());
        FWindow =
            std::make_unique<TFormMain>(*FConfig, *FDialogs, AFileName, nullptr, FSystemWordList);
        FWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(FWindow.get()));
    }

    // Starts on a saved document, so unchanged: ASentence and one attempt
    // per text, the first current.
    void StartWithAttempts(const char16_t* ASentence,
                           std::initializer_list<const char16_t*> ATexts)
    {
        TAnagramEngine Maker;
        Maker.SetSentence(ASentence);
        bool bFirst = true;
        for (const char16_t* Text : ATexts) {
            if (!std::exchange(bFirst, false))
                Maker.AddAnagram();
            Maker.GetAnagram(Maker.AnagramsCount() - 1).SetAnagram(Text);
        }
        Maker.Save(File("attempts.vbf").toStdString());
        Start(File("attempts.vbf"));
    }

    // Starts with the settings' WORDLIST naming AList.
    void StartOnWordList(const QString& AList)
    {
        QSettings(SettingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("MAIN/WORDLIST"), AList);
        Start();
    }

    QString SettingsFile() const { return QString::fromStdString(FFolder->File("verbanto.ini")); }
    QString File(const char* AName) const { return QString::fromStdString(FFolder->File(AName)); }

    template <typename T> T* Child(const char* AName) const
    {
        T* Found = FWindow->findChild<T*>(QLatin1String(AName));
        if (!Found)
            qFatal("no child %s", AName);
        return Found;
    }
    QPlainTextEdit* Sentence() const { return Child<QPlainTextEdit>("edtSentence"); }
    TAnagramEditor* Editor() const { return Child<TAnagramEditor>("edtAnagram"); }
    TLetterBoard* Board() const { return Child<TLetterBoard>("panData"); }
    TColorTabControl* Tabs() const { return Child<TColorTabControl>("tabCtrl"); }
    QAction* Action(const char* AName) const { return Child<QAction>(AName); }
    // The window's document as its tabs show it, and its name.
    TAnagramEngine& Engine() const { return Child<TAttemptTabs>("attemptTabs")->Engine(); }
    QString FileName() const { return Child<TDocumentCommands>("documentCommands")->FileName(); }
    void ClickNewTab() const { QTest::mouseClick(Tabs()->NewTabButton(), Qt::LeftButton); }

    // Types any text, accented letters included, one key event per character.
    static void Type(QWidget* AWidget, const QString& AText)
    {
        for (QChar C : AText) {
            QKeyEvent Press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(C));
            QApplication::sendEvent(AWidget, &Press);
            QKeyEvent Release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(C));
            QApplication::sendEvent(AWidget, &Release);
        }
    }

    // Tests about the system's list set SystemWordListPath before Start().
    std::string FSystemWordList;
    std::unique_ptr<TTempFolder> FFolder;
    std::unique_ptr<TConfig> FConfig;
    std::unique_ptr<TTestDialogs> FDialogs;
    std::unique_ptr<TFormMain> FWindow;
};
