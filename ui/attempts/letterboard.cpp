// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/letterboard.h"

#include "attempts/anagramengine.h"
#include "attempts/attemptstatus.h"
#include "attempts/colors.h"
#include "attempts/residuallines.h"
#include "attempts/sizetable.h"
#include "contrast.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <climits>

namespace {

constexpr int Columns = 26;
// Kept free on either side of a count, so neighbouring counts never touch.
constexpr int CellPadding = 2;
const QColor UsedUpColor(0x80, 0x80, 0x80);

QFont FixedFont(bool ABold)
{
    static const QFont Fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFont Font = Fixed;
    Font.setBold(ABold);
    return Font;
}

void SetColor(QLabel* ALabel, const QColor& AColor)
{
    if (ALabel->palette().color(QPalette::WindowText) == AColor)
        return;
    QPalette Palette = ALabel->palette();
    Palette.setColor(QPalette::WindowText, AColor);
    ALabel->setPalette(Palette);
}

QFont LookFont(const TLetterLook& ALook, qreal AScale)
{
    QFont Font = FixedFont(ALook.Bold);
    Font.setPointSizeF(ALook.PointSize * AScale);
    return Font;
}

// Exactly bold or exactly regular: a refresh also drops the hover underline.
// Every keystroke refreshes all labels, so unchanged fonts are left alone
// rather than making each label lay itself out again.
void SetFont(QLabel* ALabel, const QFont& AFont)
{
    if (ALabel->font() != AFont)
        ALabel->setFont(AFont);
}

QSizeF TextSize(const QFont& AFont, const QString& AText)
{
    const QFontMetricsF Metrics(AFont);
    return {std::max(Metrics.horizontalAdvance(AText), Metrics.boundingRect(AText).width()),
            Metrics.height()};
}

// The widest count the smallest board size must show in full at the
// window's minimum width.
int MinimumColumnWidth()
{
    const QFont Smallest = LookFont({UsedUpColor, SizeTable[0].BoardZeroSize, true}, 1);
    return qCeil(TextSize(Smallest, QStringLiteral("-99")).width()) + 2 * CellPadding;
}

} // namespace

qreal FitScale(const QSizeF& ACell, const QSizeF& AText)
{
    return std::min({qreal(1), ACell.width() / AText.width(), ACell.height() / AText.height()});
}

TLetterLook LetterLook(char16_t ALetter, int32_t ACount, const TConfigOptions& AOptions)
{
    const TSizeRow& Sizes = SizeTable[static_cast<std::size_t>(AOptions.FontSize)];
    if (ACount == 0)
        return {UsedUpColor, Sizes.BoardZeroSize, false};
    const TColor Color = ACount < 0         ? AOptions.ColorExcess
                         : IsVowel(ALetter) ? AOptions.ColorVowels
                                            : AOptions.ColorConsonants;
    return {ToQColor(Color), Sizes.BoardSize, true};
}

TLetterBoard::TLetterBoard(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("panData"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    FVowels = MakeLabel(QStringLiteral("lblVowels"), QStringLiteral("--"), this);
    FConsonants = MakeLabel(QStringLiteral("lblConsonants"), QStringLiteral("--"), this);
    FVowels->setToolTip(QStringLiteral("Le vocali ancora da usare; \"--\" quando non ne resta nessuna"));
    FConsonants->setToolTip(
        QStringLiteral("Le consonanti ancora da usare; \"--\" quando non ne resta nessuna"));
    for (QLabel* Line : {FVowels, FConsonants}) {
        // In line with the captions and text boxes above and below.
        Line->setContentsMargins(4, 0, 5, 0);
        Line->setWordWrap(true);
        // A long run of one letter cannot wrap; it is cut at the board's
        // edge rather than widen the window.
        Line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        Line->setFont(FixedFont(true));
        LimitRows(Line);
    }
    // The state sits at the end of the first line, where it takes no row
    // of its own from the editor below.
    FStatus = MakeLabel(QStringLiteral("lblStatus"), QString(), this);
    FStatus->setContentsMargins(4, 0, 5, 0);
    FStatus->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // As wide as the usual texts whatever is shown, so that the line
    // beside it does not wrap anew at every key.
    FStatus->setMinimumWidth(FStatus->fontMetrics().horizontalAdvance(
                                 QStringLiteral("Mancano 000 lettere")) +
                             9);
    auto* FirstLine = new QHBoxLayout;
    FirstLine->setSpacing(0);
    FirstLine->addWidget(FVowels, 1);
    FirstLine->addWidget(FStatus, 0);
    Layout->addLayout(FirstLine);
    Layout->addWidget(FConsonants);
    FRefusalShown = new QTimer(this);
    FRefusalShown->setSingleShot(true);
    FRefusalShown->setInterval(RefusalShownMs);
    connect(FRefusalShown, &QTimer::timeout, this, &TLetterBoard::ShowStatus);

    FGrid = new QWidget(this);
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->setToolTip(
        QStringLiteral("Quante volte ogni lettera resta da usare; un numero negativo conta le "
                       "lettere in eccesso. Tieni premuta una lettera per vederla "
                       "nell'anagramma."));
    auto* Cells = new QGridLayout(FGrid);
    Cells->setContentsMargins(0, 0, 0, 0);
    Cells->setSpacing(0);
    for (int Column = 0; Column < Columns; ++Column) {
        const QString Letter(QChar(u'A' + Column));
        FCounts[Column] =
            MakeLabel(QStringLiteral("Label%1").arg(Column + 1), QStringLiteral("0"), FGrid);
        FLetters[Column] = MakeLabel(QStringLiteral("Label%1").arg(Column + 27), Letter, FGrid);
        FLetters[Column]->setCursor(Qt::PointingHandCursor);
        FLetters[Column]->installEventFilter(this);
        // Each label fills its cell whatever its text, so the columns stay
        // equal; the fonts shrink instead when a text would not fit.
        for (QLabel* Label : {FCounts[Column], FLetters[Column]}) {
            Label->setAlignment(Qt::AlignCenter);
            Label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        }
        Cells->addWidget(FCounts[Column], 0, Column);
        Cells->addWidget(FLetters[Column], 1, Column);
        Cells->setColumnStretch(Column, 1);
    }
    Cells->setRowStretch(0, 1);
    Cells->setRowStretch(1, 1);
    FLooks.fill({UsedUpColor, SizeTable[0].BoardZeroSize, false});
    FGrid->setMinimumWidth(Columns * MinimumColumnWidth());
    FGrid->installEventFilter(this);
    Layout->addWidget(FGrid);
}

QLabel* TLetterBoard::MakeLabel(const QString& AName, const QString& ACaption, QWidget* AParent)
{
    auto* Label = new QLabel(ACaption, AParent);
    Label->setObjectName(AName);
    Label->setTextFormat(Qt::PlainText);
    return Label;
}

void TLetterBoard::ApplySettings(const TConfigOptions& AOptions)
{
    const TSizeRow& Sizes = SizeTable[static_cast<std::size_t>(AOptions.FontSize)];
    FLineColors = {ToQColor(AOptions.ColorVowels), ToQColor(AOptions.ColorConsonants)};
    ApplyColors();
    for (QLabel* Line : {FVowels, FConsonants}) {
        QFont Font = Line->font();
        Font.setPointSize(Sizes.TextSize);
        Line->setFont(Font);
        LimitRows(Line);
    }
    ShowLines();
    FGrid->setFixedHeight(Sizes.BoardHeight);
}

void TLetterBoard::UpdateLetters(const TAnagramEngine& AEngine, const TConfigOptions& AOptions)
{
    for (char16_t P = u'A'; P <= u'Z'; ++P) {
        const char16_t L = AEngine.GetLetterAtPosition(P);
        const int32_t N = AEngine.GetLetters(L);
        const TLetterLook Look = LetterLook(L, N, AOptions);
        const int Column = L - u'A';
        FLooks[Column] = Look;
        FCounts[Column]->setText(QString::number(N));
        SetColor(FCounts[Column], Shown(Look.Color));
        SetColor(FLetters[Column], Shown(Look.Color));
    }
    FitFonts();
    const TResidualLines Lines = BuildResidualLines(AEngine);
    FVowelsLine = QString::fromStdU16String(Lines.Vowels);
    FConsonantsLine = QString::fromStdU16String(Lines.Consonants);
    ShowLines();
    TLetters Free;
    for (char16_t L = u'A'; L <= u'Z'; ++L)
        Free[L] = AEngine.GetLetters(L);
    // The editor reports a refused key as a change too: a refusal shown
    // stays until the letters really change.
    const QString Text = StatusInWords(AEngine.CurrentAnagram().Status(), Free);
    if (Free == FFree && Text == FStatusText && FRefusalShown->isActive())
        return;
    FFree = Free;
    FStatusText = Text;
    ShowStatus();
}

void TLetterBoard::ShowRefusal(const QString& AMessage)
{
    FStatus->setText(AMessage);
    FRefusalShown->start();
}

void TLetterBoard::ShowStatus()
{
    FRefusalShown->stop();
    if (FStatus->text() != FStatusText)
        FStatus->setText(FStatusText);
}

// The stored colour stays as chosen; the board draws it in a shade that
// reads on the desktop's own background. A keystroke recolours 52 labels
// in a handful of colours, so each is worked out once per background.
QColor TLetterBoard::Shown(const QColor& AColor)
{
    const auto Known = FShown.constFind(AColor.rgba());
    if (Known != FShown.constEnd())
        return *Known;
    const QColor Color = ReadableOn(AColor, palette().color(backgroundRole()));
    FShown.insert(AColor.rgba(), Color);
    return Color;
}

void TLetterBoard::ApplyColors()
{
    FShown.clear();
    SetColor(FVowels, Shown(FLineColors[0]));
    SetColor(FConsonants, Shown(FLineColors[1]));
    for (int Column = 0; Column < Columns; ++Column) {
        SetColor(FCounts[Column], Shown(FLooks[Column].Color));
        SetColor(FLetters[Column], Shown(FLooks[Column].Color));
    }
}

// A desktop switching to a dark scheme changes the background every
// colour is measured against.
void TLetterBoard::changeEvent(QEvent* AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::PaletteChange)
        ApplyColors();
}

void TLetterBoard::ShowLines()
{
    ShowLine(FVowels, FVowelsLine);
    ShowLine(FConsonants, FConsonantsLine);
}

// Word-wrapped plain text is laid out by the font's metrics alone, so they
// tell how many rows the label would take. A line cut short keeps whole
// letter groups, as many as fit with the ellipsis; there are at most 26.
void TLetterBoard::ShowLine(QLabel* ALabel, const QString& ALine)
{
    const int Width = ALabel->contentsRect().width();
    const QFontMetrics Metrics(ALabel->font());
    const auto Fits = [&](const QString& AText) {
        const int Height =
            Metrics.boundingRect(QRect(0, 0, Width, INT_MAX / 2), Qt::TextWordWrap, AText).height();
        return Height <= MaxLineRows * Metrics.lineSpacing();
    };
    QString Shown = ALine;
    if (Width > 0 && !Fits(ALine)) {
        const QString Ellipsis = QStringLiteral(" \u2026");
        qsizetype Kept = ALine.indexOf(u' ');
        for (qsizetype Next = ALine.indexOf(u' ', Kept + 1);
             Next > 0 && Fits(ALine.left(Next) + Ellipsis); Next = ALine.indexOf(u' ', Next + 1))
            Kept = Next;
        Shown = Kept > 0 ? ALine.left(Kept) + Ellipsis : ALine;
    }
    if (ALabel->text() != Shown)
        ALabel->setText(Shown);
}

// Whatever the text, the label never asks for more than MaxLineRows rows.
void TLetterBoard::LimitRows(QLabel* ALabel)
{
    const QMargins Margins = ALabel->contentsMargins();
    ALabel->setMaximumHeight(MaxLineRows * QFontMetrics(ALabel->font()).lineSpacing() +
                             Margins.top() + Margins.bottom());
}

// The wrapped lines need more height the narrower the board is; the window
// must not be made shorter than that, or the grid would be pushed out.
QSize TLetterBoard::minimumSizeHint() const
{
    QSize Hint = QWidget::minimumSizeHint();
    if (layout()->hasHeightForWidth())
        Hint.setHeight(std::max(Hint.height(), layout()->totalHeightForWidth(width())));
    return Hint;
}

void TLetterBoard::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    if (AEvent->size().width() == AEvent->oldSize().width())
        return;
    ShowLines();
    // The splitter between here and the window does not pass a child's new
    // minimum on by itself, so every widget up to the window hears of it.
    for (QWidget* Widget = this; Widget && !Widget->isWindow(); Widget = Widget->parentWidget())
        Widget->updateGeometry();
}

// One scale for the whole board, so sizes still tell free letters from
// used-up ones when the window is narrow.
void TLetterBoard::FitFonts()
{
    const QSizeF Cell(FGrid->width() / qreal(Columns) - 2 * CellPadding, FGrid->height() / 2.0);
    if (Cell.isEmpty())
        return;
    qreal Scale = 1;
    for (int Column = 0; Column < Columns; ++Column)
        for (const QLabel* Label : {FCounts[Column], FLetters[Column]})
            Scale = std::min(Scale,
                             FitScale(Cell, TextSize(LookFont(FLooks[Column], 1), Label->text())));
    // Hinted glyphs do not shrink quite in proportion; at full size the
    // pass above has measured them already.
    while (Scale < 1 && Scale > MinimumScale && !Fits(Cell, Scale))
        Scale *= 0.95;
    for (int Column = 0; Column < Columns; ++Column) {
        const QFont Font = LookFont(FLooks[Column], Scale);
        SetFont(FCounts[Column], Font);
        SetFont(FLetters[Column], Font);
    }
}

bool TLetterBoard::Fits(const QSizeF& ACell, qreal AScale) const
{
    for (int Column = 0; Column < Columns; ++Column)
        for (const QLabel* Label : {FCounts[Column], FLetters[Column]})
            if (FitScale(ACell, TextSize(LookFont(FLooks[Column], AScale), Label->text())) < 1)
                return false;
    return true;
}

bool TLetterBoard::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FGrid) {
        if (AEvent->type() == QEvent::Resize)
            FitFonts();
        return false;
    }
    auto* Label = qobject_cast<QLabel*>(AWatched);
    if (!Label)
        return false;
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
        emit letterPressed(Label->text().at(0));
        return true;
    case QEvent::MouseButtonRelease:
        emit letterReleased();
        return true;
    case QEvent::Enter:
        SetUnderline(Label, true);
        break;
    case QEvent::Leave:
        SetUnderline(Label, false);
        break;
    default:
        break;
    }
    return false;
}

void TLetterBoard::SetUnderline(QLabel* ALabel, bool AOn)
{
    QFont Font = ALabel->font();
    Font.setUnderline(AOn);
    ALabel->setFont(Font);
}
