// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config.h"
#include "letters/letters.h"

#include <QColor>
#include <QHash>
#include <QSizeF>
#include <QWidget>
#include <array>

class QLabel;
class QTimer;
class TAnagramEngine;

// How one letter's two board labels look for its count.
struct TLetterLook
{
    QColor Color;
    int PointSize;
    bool Bold;

    bool operator==(const TLetterLook&) const = default;
};

TLetterLook LetterLook(char16_t ALetter, int32_t ACount, const TConfigOptions& AOptions);

// How far a text of size AText must shrink to fit ACell; never above 1.
qreal FitScale(const QSizeF& ACell, const QSizeF& AText);

// The live picture of the current attempt's tally: the residual vowels and
// consonants on two lines, the attempt's state in words beside them, then a
// count and a letter label for each of A to Z. Pressing a letter label asks
// for its occurrences to be marked.
class TLetterBoard : public QWidget
{
    Q_OBJECT
public:
    explicit TLetterBoard(QWidget* AParent = nullptr);

    void UpdateLetters(const TAnagramEngine& AEngine, const TConfigOptions& AOptions);
    // Colours and sizes of the residual lines and the grid's height.
    void ApplySettings(const TConfigOptions& AOptions);
    // Says, in place of the state, why a key was refused, for a moment or
    // until the letters change.
    void ShowRefusal(const QString& AMessage);

    QLabel* CountLabel(int AColumn) const { return FCounts[AColumn]; }
    QLabel* LetterLabel(int AColumn) const { return FLetters[AColumn]; }
    QLabel* VowelsLabel() const { return FVowels; }
    QLabel* ConsonantsLabel() const { return FConsonants; }
    QLabel* StatusLabel() const { return FStatus; }
    QWidget* Grid() const { return FGrid; }
    // The residual lines in full, however much of them the labels show.
    QString VowelsLine() const { return FVowelsLine; }
    QString ConsonantsLine() const { return FConsonantsLine; }

    QSize minimumSizeHint() const override;

signals:
    void letterPressed(QChar ALetter);
    void letterReleased();

protected:
    void changeEvent(QEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    // Below this the board would be unreadable anyway; stop shrinking.
    static constexpr qreal MinimumScale = 0.05;
    // The most rows a residual line wraps into; a longer one ends in an
    // ellipsis, so that thousands of letters never push the grid, the
    // editor and the word panel off the screen.
    static constexpr int MaxLineRows = 3;
    // Long enough to be read after a refused key, short enough not to linger.
    static constexpr int RefusalShownMs = 2500;

    QLabel* MakeLabel(const QString& AName, const QString& ACaption, QWidget* AParent);
    void FitFonts();
    // Draws the stored colours, each readable on the current background.
    void ApplyColors();
    QColor Shown(const QColor& AColor);
    // Shows as many of ALine's letter groups as MaxLineRows rows hold.
    void ShowLine(QLabel* ALabel, const QString& ALine);
    void ShowLines();
    void ShowStatus();
    static void LimitRows(QLabel* ALabel);
    bool Fits(const QSizeF& ACell, qreal AScale) const;
    static void SetUnderline(QLabel* ALabel, bool AOn);

    QLabel* FVowels;
    QLabel* FConsonants;
    QLabel* FStatus;
    QTimer* FRefusalShown;
    QString FStatusText;
    TLetters FFree;
    QWidget* FGrid;
    std::array<QLabel*, 26> FCounts{};
    std::array<QLabel*, 26> FLetters{};
    // The residual lines in full; the labels may show less.
    QString FVowelsLine = QStringLiteral("--");
    QString FConsonantsLine = QStringLiteral("--");
    // Each column's look at full size, before the board is fitted.
    std::array<TLetterLook, 26> FLooks{};
    // The residual lines' stored colours, vowels then consonants.
    std::array<QColor, 2> FLineColors{QColor(0x80, 0x80, 0x00), QColor(0x00, 0x00, 0x80)};
    // Stored colour to drawn colour on the current background.
    QHash<QRgb, QColor> FShown;
};
