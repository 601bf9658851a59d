// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/wordset.h"

#include "config.h"
#include "files/fileerror.h"
#include "letters/tally.h"
#include "settings/settingsfile.h"
#include "settings/settingsfolder.h"
#include "wordlisterror.h"
#include "words/language.h"
#include "words/lexicon.h"
#include "words/lexiconcache.h"
#include "words/personalwords.h"

#include <exception>

TWordSet::TWordSet(const TConfig& AConfig, std::string ASystemList, QObject* AParent)
    : QObject(AParent), FConfig(AConfig), FSystemList(std::move(ASystemList))
{
    connect(&FConfig, &TConfig::WordListChanged, this, &TWordSet::Reload);
}

// A load under way is finished first: reading a list cannot be cut short.
TWordSet::~TWordSet() = default;

void TWordSet::Load()
{
    if (FStale)
        Start();
}

void TWordSet::LoadOrRetry()
{
    if (FStale || FState == TState::Failed)
        Start();
}

bool TWordSet::AddPersonalWord(const std::u16string& AWord)
{
    return ChangePersonalList([&](const std::string& APath) { ::AddPersonalWord(APath, AWord); });
}

void TWordSet::ExcludePersonalWord(const std::u16string& AWord)
{
    ChangePersonalList([&](const std::string& APath) { ::ExcludePersonalWord(APath, AWord); });
}

std::vector<TPersonalLine> TWordSet::PersonalLines() const
{
    return ::PersonalLines(PersonalWordListPath());
}

bool TWordSet::RemovePersonalLine(const TPersonalLine& ALine)
{
    return ChangePersonalList(
        [&](const std::string& APath) { ::RemovePersonalLine(APath, ALine); });
}

template <typename TChange> bool TWordSet::ChangePersonalList(TChange&& AChange)
{
    try {
        AChange(PersonalWordListPath());
    } catch (...) {
        emit failed(QString::fromStdString(UserErrorMessage(std::current_exception())));
        return false;
    }
    Reload();
    return true;
}

// Words nobody asked for yet are read fresh when they are.
void TWordSet::Reload()
{
    FStale = true;
    if (FState != TState::Unread)
        Start();
}

void TWordSet::Start()
{
    FStale = false;
    const QString WordList = FConfig.WordList();
    const TLanguage Language = FConfig.Language();
    const std::string ListPath = WordList.isEmpty() && !FSystemList.empty()
                                     ? FSystemList
                                     : WordListPath(WordList.toStdU16String(), Language);
    const std::string PersonalPath = PersonalWordListPath();
    // A set already there stays until the new one is.
    if (FState != TState::Ready) {
        FState = TState::Loading;
        emit loading();
    }
    FLoads.Ask([this, ListPath, PersonalPath, Language](const TQuestion& AQuestion) {
        try {
            // Read from the cache, or built and cached, here: never on the
            // window's thread. The words go to the window before a set just
            // built is written.
            LoadLexicon(TLexiconSources::OwnWordSet(ListPath, PersonalPath, Language),
                        DefaultLexiconCacheFolder(),
                        [this, &AQuestion](const std::shared_ptr<const TLexicon>& ALexicon) {
                            const int Average = VowelPercent(ALexicon->LetterTotals());
                            AQuestion.Answer([this, ALexicon, Average] { Loaded(ALexicon, Average); });
                        });
        } catch (...) {
            // Judged on the window's thread, where an error that is not the
            // user's ends the program.
            AQuestion.Answer([this, Error = std::current_exception(), ListPath] {
                LoadFailed(WordListErrorText(Error, ListPath));
            });
        }
    });
}

void TWordSet::Loaded(std::shared_ptr<const TLexicon> ALexicon, int AAverageVowels)
{
    FState = TState::Ready;
    FLexicon = std::move(ALexicon);
    FAverageVowels = AAverageVowels;
    emit lexiconChanged(FLexicon);
}

void TWordSet::LoadFailed(const QString& AMessage)
{
    FState = TState::Failed;
    FLexicon.reset();
    FAverageVowels = -1;
    emit lexiconChanged(FLexicon);
    emit failed(AMessage);
}
