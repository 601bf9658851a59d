// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/exportpages.h"

#include "attempts/anagramengine.h"
#include "attempts/exporttext.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QtMath>
#include <utility>

namespace {

// Rows of a page: the title, a blank one, the lines, the page number.
constexpr int RowsPerPage = TExportPages::LinesPerPage + 3;

// One font for every line, sized so the rows fill the page whatever its
// resolution; DejaVu Sans has every accented letter of the languages typed.
QFont PageFont(qreal ARowHeight)
{
    QFont Font(QStringLiteral("DejaVu Sans"));
    Font.setPixelSize(qMax(1, qRound(ARowHeight * 0.6)));
    return Font;
}

// The smallest the font is made for a line to fit, against the size that
// fills the rows; a line still wider is cut.
constexpr qreal SmallestScale = 0.6;

// AFont, made smaller when needed and possible for the widest of ALines to
// fit AWidth on ADevice.
QFont FittingFont(QFont AFont, const QStringList& ALines, qreal AWidth, QPaintDevice& ADevice)
{
    const QFontMetricsF Metrics(AFont, &ADevice);
    qreal Widest = 0;
    for (const QString& Line : ALines)
        Widest = qMax(Widest, Metrics.horizontalAdvance(Line));
    if (Widest > AWidth)
        AFont.setPixelSize(
            qMax(1, qFloor(AFont.pixelSize() * qMax(SmallestScale, AWidth / Widest))));
    return AFont;
}

} // namespace

TExportPages::TExportPages(const QString& ATitle, QStringList ALines)
    : FTitle(ATitle.simplified()), FLines(std::move(ALines))
{}

int TExportPages::PageCount() const
{
    return (static_cast<int>(FLines.size()) + LinesPerPage - 1) / LinesPerPage;
}

void TExportPages::Paint(QPagedPaintDevice& ADevice) const
{
    QPainter Painter(&ADevice);
    const qreal Width = ADevice.width();
    const qreal Row = static_cast<qreal>(ADevice.height()) / RowsPerPage;
    QFont TitleFont = PageFont(Row);
    TitleFont.setBold(true);
    const QFont Font = FittingFont(PageFont(Row), FLines, Width, ADevice);
    const QFontMetricsF Metrics(Font, &ADevice);
    const QFontMetricsF TitleMetrics(TitleFont, &ADevice);
    const qreal Baseline = (Row + Metrics.ascent() - Metrics.descent()) / 2;
    const QString Title = TitleMetrics.elidedText(FTitle, Qt::ElideRight, Width);
    const int Pages = PageCount();
    for (int Page = 0; Page < Pages; ++Page) {
        if (Page > 0)
            ADevice.newPage();
        Painter.setFont(TitleFont);
        Painter.drawText(QPointF(0, Baseline), Title);
        Painter.setFont(Font);
        const qsizetype First = qsizetype{Page} * LinesPerPage;
        const qsizetype Last = qMin(First + LinesPerPage, FLines.size());
        for (qsizetype I = First; I < Last; ++I)
            Painter.drawText(QPointF(0, static_cast<qreal>(I - First + 2) * Row + Baseline),
                             Metrics.elidedText(FLines.at(I), Qt::ElideRight, Width));
        const QString Number = QStringLiteral("Pagina %1 di %2").arg(Page + 1).arg(Pages);
        Painter.drawText(
            QPointF(Width - Metrics.horizontalAdvance(Number), (RowsPerPage - 1) * Row + Baseline),
            Number);
    }
}

TExportPages ExportPagesOf(const TAnagramEngine& AEngine, bool AbAll)
{
    const QString Text =
        QString::fromStdString(ExportText(AEngine, {AbAll, TExportFormat::efText}));
    return TExportPages(QString::fromStdU16String(AEngine.Sentence()),
                        Text.split(u'\n', Qt::SkipEmptyParts));
}

QByteArray PdfOf(const TExportPages& APages)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter Writer(&Buffer);
        Writer.setCreator(QStringLiteral("Verbanto"));
        Writer.setTitle(APages.Title());
        Writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 15, 20, 15), QPageLayout::Millimeter));
        APages.Paint(Writer);
    }
    return Bytes;
}
