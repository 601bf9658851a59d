// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "newestquestion.h"
#include "words/personalwords.h"
#include "words/wordlist.h"

#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class TConfig;
class TLexicon;

// The words the window works with: the list that the settings name (the
// system's list of their language when they name none), the one-letter
// words of Italian and the personal list. It reads them on a thread of its
// own, only once someone needs them, and again when a source changes;
// whoever shows words subscribes to lexiconChanged. The lexicon handed out
// never changes: it is shared read-only with the threads that search it.
class TWordSet : public QObject
{
    Q_OBJECT
public:
    // ASystemList, when given, is the list read while the settings name
    // none, whatever their language.
    explicit TWordSet(const TConfig& AConfig, std::string ASystemList = {},
                      QObject* AParent = nullptr);
    ~TWordSet() override;

    // Reads the words unless they are read, or on their way, from the
    // sources as they are now.
    void Load();
    // The same, and a set that could not be read is tried again: the list
    // may be there now.
    void LoadOrRetry();
    // Appends "word" or "-word" to the personal list, then reads the words
    // again; a failure is reported through failed. True once written.
    bool AddPersonalWord(const std::u16string& AWord);
    void ExcludePersonalWord(const std::u16string& AWord);
    // What the personal list adds and excludes. Throws EFOpenError naming it.
    std::vector<TPersonalLine> PersonalLines() const;
    // Takes the lines that say ALine out of the personal list, then reads
    // the words again; a failure is reported through failed. True once done.
    bool RemovePersonalLine(const TPersonalLine& ALine);

    // The words read; null until they are, or when they could not be.
    const std::shared_ptr<const TLexicon>& Lexicon() const { return FLexicon; }
    // The share of vowels among all the letters of the words, in percent;
    // -1 while there are none.
    int AverageVowels() const { return FAverageVowels; }

signals:
    // A load began while no words are there to show.
    void loading();
    // Words read anew; null when they could not be.
    void lexiconChanged(const std::shared_ptr<const TLexicon>& ALexicon);
    // A list could not be read, or the personal list written: once for each
    // failure, in words for the user.
    void failed(const QString& AMessage);

private:
    enum class TState
    {
        Unread,
        Loading,
        Ready,
        Failed,
    };

    void Reload();
    void Start();
    void Loaded(std::shared_ptr<const TLexicon> ALexicon, int AAverageVowels);
    void LoadFailed(const QString& AMessage);
    template <typename TChange> bool ChangePersonalList(TChange&& AChange);

    const TConfig& FConfig;
    const std::string FSystemList;
    TState FState = TState::Unread;
    // The sources changed since the words were last asked for.
    bool FStale = true;
    std::shared_ptr<const TLexicon> FLexicon;
    int FAverageVowels = -1;
    TNewestQuestion FLoads{*this, QStringLiteral("word list")};
};
