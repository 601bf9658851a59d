// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/accessibility.h"

#include "attempts/anagram.h"
#include "attempts/attemptstatus.h"
#include "attempts/colortabbar.h"
#include "attempts/letterboard.h"
#include "attempts/tablook.h"
#include "words/elidedlabel.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QSplitterHandle>
#include <QStringList>
#include <QWidget>
#include <map>
#include <utility>

namespace {

// Joins a count to the noun with the right number: 1 gives "1 lettera", 3 gives "3 lettere".
QString Letters(int ACount)
{
    return ACount == 1 ? QStringLiteral("1 lettera") : QStringLiteral("%1 lettere").arg(ACount);
}

// Declared ahead because each part holds a reference to its strip's interface and asks it for the
// strip and for sibling parts. Those member bodies follow that class.
class TTabBarAccessible;

// A tab of the strip, or its close button: the strip draws both, so
// neither has a widget of its own. It reads the strip at each question, so
// it stays right while the tabs change; a tab gone makes it invalid.
class TTabPartAccessible : public QAccessibleInterface
{
public:
    // A part keeps only the tab's place, not the tab itself. If the tabs shift, it describes
    // whichever tab now sits at that place.
    TTabPartAccessible(TTabBarAccessible& ABar, int AIndex, bool bClose)
        : FBar(ABar), FIndex(AIndex), bClose(bClose)
    {}

    // Valid while the place is still below the strip's count. Part() never makes a part with a
    // negative index, so only the upper bound is checked.
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int AIndex) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* AChild) const override;
    QString text(QAccessible::Text AText) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        return bClose ? QAccessible::Button : QAccessible::PageTab;
    }
    QAccessible::State state() const override;

private:
    TColorTabBar* Bar() const;

    TTabBarAccessible& FBar;
    int FIndex;
    bool bClose;
};

// The strip with a child for each tab; each tab has its close button.
class TTabBarAccessible : public QAccessibleWidget
{
public:
    explicit TTabBarAccessible(TColorTabBar* ABar)
        : QAccessibleWidget(ABar, QAccessible::PageTabList)
    {}
    // Every part the strip made is deleted with it, so no part is left holding a reference to a
    // strip interface that is gone.
    ~TTabBarAccessible() override
    {
        for (const auto& [Key, Id] : FParts)
            QAccessible::deleteAccessibleInterface(Id);
    }

    TColorTabBar* Bar() const { return static_cast<TColorTabBar*>(widget()); }

    // One interface per tab place and part, made when first asked for.
    QAccessibleInterface* Part(int AIndex, bool bClose) const
    {
        if (AIndex < 0 || AIndex >= Bar()->count())
            return nullptr;
        const auto Key = std::make_pair(AIndex, bClose);
        auto Found = FParts.find(Key);
        if (Found == FParts.end()) {
            auto* Part =
                new TTabPartAccessible(const_cast<TTabBarAccessible&>(*this), AIndex, bClose);
            // Registering hands the part to Qt's registry and returns the Id that is kept. The
            // part is then fetched by that Id, not held as a raw pointer.
            Found = FParts.emplace(Key, QAccessible::registerAccessibleInterface(Part)).first;
        }
        return QAccessible::accessibleInterface(Found->second);
    }

    int childCount() const override { return Bar()->count(); }
    QAccessibleInterface* child(int AIndex) const override { return Part(AIndex, false); }
    // Only tab parts are the strip's children. A close button's interface is a child of its tab,
    // so here it yields -1.
    int indexOfChild(const QAccessibleInterface* AChild) const override
    {
        for (int I = 0; I < childCount(); ++I)
            if (Part(I, false) == AChild)
                return I;
        return -1;
    }
    // Qt passes screen coordinates. tabAt() gives -1 away from any tab, and Part() turns that into
    // nullptr.
    QAccessibleInterface* childAt(int AX, int AY) const override
    {
        const int Index = Bar()->tabAt(Bar()->mapFromGlobal(QPoint(AX, AY)));
        return Part(Index, false);
    }
    QAccessibleInterface* focusChild() const override
    {
        // A current index of -1, with no tab current, also ends in nullptr through Part().
        return Bar()->hasFocus() ? Part(Bar()->currentIndex(), false) : nullptr;
    }
    QString text(QAccessible::Text AText) const override
    {
        // These defaults apply only when the widget has no accessible name or description of its
        // own.
        if (AText == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Schede dei tentativi");
        if (AText == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return CurrentTab();
        return QAccessibleWidget::text(AText);
    }

private:
    // With the second of three tabs current this gives "Scheda 2 di 3: " followed by that tab's
    // description. With no current tab it gives an empty string.
    QString CurrentTab() const
    {
        const int Current = Bar()->currentIndex();
        if (Current < 0)
            return QString();
        return QStringLiteral("Scheda %1 di %2: %3")
            .arg(Current + 1)
            .arg(Bar()->count())
            .arg(Bar()->Description(Current));
    }

    // Mutable because Part() is const yet makes parts lazily. Keys are (place, is close button).
    mutable std::map<std::pair<int, bool>, QAccessible::Id> FParts;
};

TColorTabBar* TTabPartAccessible::Bar() const
{
    return FBar.Bar();
}

bool TTabPartAccessible::isValid() const
{
    return FIndex < Bar()->count();
}

QWindow* TTabPartAccessible::window() const
{
    return FBar.window();
}

QAccessibleInterface* TTabPartAccessible::parent() const
{
    // A close button hangs under its own tab part, and a tab part under the strip.
    return bClose ? FBar.Part(FIndex, false) : &FBar;
}

int TTabPartAccessible::childCount() const
{
    // A tab has its close button as a child only when the strip gives that button a non-empty
    // rectangle.
    return !bClose && !Bar()->CloseButtonRect(FIndex).isEmpty() ? 1 : 0;
}

QAccessibleInterface* TTabPartAccessible::child(int AIndex) const
{
    return AIndex == 0 && childCount() == 1 ? FBar.Part(FIndex, true) : nullptr;
}

int TTabPartAccessible::indexOfChild(const QAccessibleInterface* AChild) const
{
    // The null check keeps a null argument from matching the nullptr that child(0) returns when
    // there is no close button.
    return AChild && AChild == child(0) ? 0 : -1;
}

QString TTabPartAccessible::text(QAccessible::Text AText) const
{
    if (!isValid())
        return QString();
    switch (AText) {
    case QAccessible::Name:
        // The close button names the tab by its 1-based place: FIndex 2 reads "Chiudi la scheda
        // 3".
        return bClose ? QStringLiteral("Chiudi la scheda %1").arg(FIndex + 1)
                      : ShownCaption(Bar()->Caption(FIndex)).trimmed();
    case QAccessible::Description:
        return bClose ? QString() : Bar()->Description(FIndex);
    case QAccessible::Help:
        return bClose ? QString() : Bar()->Hint(FIndex);
    default:
        return QString();
    }
}

QRect TTabPartAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect Place = bClose ? Bar()->CloseButtonRect(FIndex) : Bar()->tabRect(FIndex);
    // Accessible rectangles are in screen coordinates, so the strip-local place is mapped to
    // global.
    return {Bar()->mapToGlobal(Place.topLeft()), Place.size()};
}

QAccessible::State TTabPartAccessible::state() const
{
    QAccessible::State State;
    // A part whose tab is gone reports only the invalid flag.
    if (!isValid()) {
        State.invalid = true;
        return State;
    }
    const bool bCurrent = FIndex == Bar()->currentIndex();
    // A close button gets only this flag; selection and focus belong to the tab itself.
    State.invisible = rect().isEmpty() || !Bar()->isVisible();
    if (!bClose) {
        State.selectable = true;
        State.selected = bCurrent;
        State.focusable = true;
        State.focused = bCurrent && Bar()->hasFocus();
    }
    return State;
}

// The board as one item, its description the whole tally, with the two
// residual lines as its only children: the 52 labels of the grid are not
// announced one by one.
class TBoardAccessible : public QAccessibleWidget
{
public:
    explicit TBoardAccessible(TLetterBoard* ABoard)
        : QAccessibleWidget(ABoard, QAccessible::Grouping)
    {}

    TLetterBoard* Board() const { return static_cast<TLetterBoard*>(widget()); }

    // Always exactly two children: the vowel line first, then the consonant line.
    int childCount() const override { return 2; }
    QAccessibleInterface* child(int AIndex) const override
    {
        if (AIndex == 0)
            return QAccessible::queryAccessibleInterface(Board()->VowelsLabel());
        if (AIndex == 1)
            return QAccessible::queryAccessibleInterface(Board()->ConsonantsLabel());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* AChild) const override
    {
        for (int I = 0; I < childCount(); ++I)
            if (child(I) == AChild)
                return I;
        return -1;
    }
    QAccessibleInterface* childAt(int AX, int AY) const override
    {
        // Both the children's rectangles and the point are in screen coordinates, so they compare
        // directly.
        for (int I = 0; I < childCount(); ++I)
            if (child(I)->rect().contains(AX, AY))
                return child(I);
        return nullptr;
    }
    QString text(QAccessible::Text AText) const override
    {
        if (AText == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Lettere libere");
        if (AText == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return BoardDescription(*Board());
        return QAccessibleWidget::text(AText);
    }
};

// A residual line, read in full even when the label shows it cut short.
// Labels are asked for as soon as they are made, before the board knows
// which line is which: the line is found out at each question.
class TResidualLineAccessible : public QAccessibleWidget
{
public:
    explicit TResidualLineAccessible(QLabel* ALabel)
        : QAccessibleWidget(ALabel, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text AText) const override
    {
        // Safe as a cast only because MakeInterface() makes this interface just for labels whose
        // parent is a TLetterBoard.
        const auto* Board = static_cast<const TLetterBoard*>(widget()->parentWidget());
        const bool bVowels = widget() == Board->VowelsLabel();
        if (AText == QAccessible::Name)
            return bVowels ? QStringLiteral("Vocali residue")
                           : QStringLiteral("Consonanti residue");
        if (AText == QAccessible::Description || AText == QAccessible::Value) {
            const QString Line = bVowels ? Board->VowelsLine() : Board->ConsonantsLine();
            // The board shows "--" for an empty line, which would be read out as dashes, so it is
            // said as "nessuna" instead.
            return Line == QStringLiteral("--") ? QStringLiteral("nessuna") : Line;
        }
        return QAccessibleWidget::text(AText);
    }
};

// The whole text, which the label may show cut short.
class TElidedLabelAccessible : public QAccessibleWidget
{
public:
    explicit TElidedLabelAccessible(TElidedLabel* ALabel)
        : QAccessibleWidget(ALabel, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text AText) const override
    {
        // With no accessible name set, the label's full text is used, not its cut-short display.
        if (AText == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<TElidedLabel*>(widget())->FullText();
        // The tooltip is the same whole text: read as the description
        // too, it would be said twice.
        if (AText == QAccessible::Description)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(AText);
    }
};

// A splitter's handle is a grip to the eye, but a bridge that has no word
// for a grip reports an item of unknown kind that readers stop on. As a
// separator it is passed over.
class TSplitterHandleAccessible : public QAccessibleWidget
{
public:
    explicit TSplitterHandleAccessible(QSplitterHandle* AHandle)
        : QAccessibleWidget(AHandle, QAccessible::Separator)
    {}
};

// Qt asks this factory for each object needing an interface. The first matching type wins, and
// nullptr leaves the object to Qt's own interfaces.
QAccessibleInterface* MakeInterface(const QString&, QObject* AObject)
{
    if (auto* Bar = qobject_cast<TColorTabBar*>(AObject))
        return new TTabBarAccessible(Bar);
    if (auto* Board = qobject_cast<TLetterBoard*>(AObject))
        return new TBoardAccessible(Board);
    if (auto* Label = qobject_cast<TElidedLabel*>(AObject))
        return new TElidedLabelAccessible(Label);
    if (auto* Handle = qobject_cast<QSplitterHandle*>(AObject))
        return new TSplitterHandleAccessible(Handle);
    // The board's own labels are its two lines; the grid's have the grid
    // as their parent.
    auto* Label = qobject_cast<QLabel*>(AObject);
    // Only labels whose direct parent is the board are its residual lines. The grid's labels have
    // the grid as their parent and fall through to nullptr.
    if (Label && qobject_cast<TLetterBoard*>(Label->parentWidget()))
        return new TResidualLineAccessible(Label);
    return nullptr;
}

} // namespace

QString AttemptStatusWords(const TAnagram& AAttempt)
{
    // An empty attempt is reported before any balance is worked out.
    if (AAttempt.Anagram().empty())
        return QStringLiteral("vuoto");
    // With 1 letter missing and 3 in excess, the result is "manca 1 lettera, 3 lettere in
    // eccesso". Only when both are zero does it give "esatto".
    const auto [Missing, Excess] =
        BalanceOf([&](char16_t L) { return AAttempt.GetLetters(L); });
    QStringList Parts;
    if (Missing > 0)
        Parts << (Missing == 1 ? QStringLiteral("manca 1 lettera")
                               : QStringLiteral("mancano %1 lettere").arg(Missing));
    if (Excess > 0)
        Parts << Letters(Excess) + QStringLiteral(" in eccesso");
    return Parts.isEmpty() ? QStringLiteral("esatto") : Parts.join(QStringLiteral(", "));
}

QString BoardDescription(const TLetterBoard& ABoard)
{
    QStringList Free;
    QStringList Excess;
    // The tally is read back from the labels' text, so it matches what the board shows. A count
    // label whose text is not a number parses as 0, and that letter is left out.
    for (int Column = 0; Column < 26; ++Column) {
        const int N = ABoard.CountLabel(Column)->text().toInt();
        const QString Letter = ABoard.LetterLabel(Column)->text();
        // A count of 2 under A and -1 under E yields "libere: A 2; in eccesso: E 1".
        if (N > 0)
            Free << QStringLiteral("%1 %2").arg(Letter).arg(N);
        else if (N < 0)
            Excess << QStringLiteral("%1 %2").arg(Letter).arg(-N);
    }
    QString Text = QStringLiteral("libere: ") +
                   (Free.isEmpty() ? QStringLiteral("nessuna") : Free.join(QStringLiteral(", ")));
    if (!Excess.isEmpty())
        Text += QStringLiteral("; in eccesso: ") + Excess.join(QStringLiteral(", "));
    return Text;
}

void InstallAccessibleInterfaces()
{
    // The static's initializer runs only on the first call, and C++ makes that one-time run
    // thread-safe. Later calls install nothing.
    static const bool Installed = [] {
        QAccessible::installFactory(MakeInterface);
        return true;
    }();
    // Q_UNUSED only keeps the compiler from warning that the flag is never read.
    Q_UNUSED(Installed);
}
