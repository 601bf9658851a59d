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
#include <QTextLayout>
#include <QtMath>
#include <vector>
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
// fills the rows; a line still wider runs on over the next rows.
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

// AText as rows of AWidth, broken between words (inside a word only when it
// is wider than a row); the rows after the first are AIndent narrower.
QStringList RowsOf(const QString& AText, const QFont& AFont, qreal AWidth, qreal AIndent,
                   QPaintDevice& ADevice)
{
    if (QFontMetricsF(AFont, &ADevice).horizontalAdvance(AText) <= AWidth)
        return {AText};
    QTextLayout Layout(AText, AFont, &ADevice);
    QTextOption Option;
    Option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Layout.setTextOption(Option);
    QStringList Rows;
    Layout.beginLayout();
    for (QTextLine Line = Layout.createLine(); Line.isValid(); Line = Layout.createLine()) {
        Line.setLineWidth(Rows.isEmpty() ? AWidth : AWidth - AIndent);
        Rows.append(AText.mid(Line.textStart(), Line.textLength()).trimmed());
    }
    Layout.endLayout();
    return Rows;
}

} // namespace

struct TExportPages::TLayout
{
    struct TRow
    {
        QString Text;
        // Runs on from the row before, so it is indented.
        bool bRunOn = false;
    };

    QFont TitleFont;
    QFont Font;
    qreal Row = 0;
    qreal Baseline = 0;
    qreal Indent = 0;
    qreal Width = 0;
    // The title whole on the first page, its start on the others.
    QStringList FirstTitle;
    QString Title;
    std::vector<std::vector<TRow>> Pages;
};

TExportPages::TExportPages(const QString& ATitle, QStringList ALines)
    : FTitle(ATitle.simplified()), FLines(std::move(ALines))
{}

// Each page holds up to LinesPerPage lines, as many as its rows allow; a
// line longer than a whole page goes on over the next.
TExportPages::TLayout TExportPages::LayOut(QPaintDevice& ADevice) const
{
    TLayout Layout;
    Layout.Width = ADevice.width();
    Layout.Row = static_cast<qreal>(ADevice.height()) / RowsPerPage;
    Layout.TitleFont = PageFont(Layout.Row);
    Layout.TitleFont.setBold(true);
    Layout.Font = FittingFont(PageFont(Layout.Row), FLines, Layout.Width, ADevice);
    const QFontMetricsF Metrics(Layout.Font, &ADevice);
    Layout.Baseline = (Layout.Row + Metrics.ascent() - Metrics.descent()) / 2;
    Layout.Indent = Metrics.horizontalAdvance(QStringLiteral("MM"));
    Layout.Title = QFontMetricsF(Layout.TitleFont, &ADevice)
                       .elidedText(FTitle, Qt::ElideRight, Layout.Width);
    Layout.FirstTitle =
        RowsOf(FTitle, Layout.TitleFont, Layout.Width, Layout.Indent, ADevice)
            // A title of more than half a page would crowd out the lines,
            // which hold the whole sentence anyway.
            .mid(0, RowsPerPage / 2);
    std::vector<TLayout::TRow> Page;
    int Lines = 0;
    const auto Room = [&] {
        const auto TitleRows = Layout.Pages.empty() ? Layout.FirstTitle.size() : 1;
        return static_cast<std::size_t>(RowsPerPage - 2 - TitleRows);
    };
    const auto NextPage = [&] {
        Layout.Pages.push_back(std::move(Page));
        Page.clear();
        Lines = 0;
    };
    for (const QString& Line : FLines) {
        const QStringList Rows = RowsOf(Line, Layout.Font, Layout.Width, Layout.Indent, ADevice);
        if (Lines == LinesPerPage ||
            (!Page.empty() && Page.size() + static_cast<std::size_t>(Rows.size()) > Room()))
            NextPage();
        for (qsizetype I = 0; I < Rows.size(); ++I) {
            if (Page.size() == Room())
                NextPage();
            Page.push_back({Rows.at(I), I > 0});
        }
        ++Lines;
    }
    if (!Page.empty())
        NextPage();
    return Layout;
}

int TExportPages::PageCount(QPagedPaintDevice& ADevice) const
{
    return static_cast<int>(LayOut(ADevice).Pages.size());
}

bool TExportPages::Paint(QPagedPaintDevice& ADevice) const
{
    const TLayout Layout = LayOut(ADevice);
    QPainter Painter;
    if (!Painter.begin(&ADevice))
        return false;
    const auto Draw = [&](int ARow, const QString& AText, bool bIndented) {
        Painter.drawText(QPointF(bIndented ? Layout.Indent : 0, ARow * Layout.Row + Layout.Baseline),
                         AText);
    };
    const auto Pages = static_cast<int>(Layout.Pages.size());
    for (int Page = 0; Page < Pages; ++Page) {
        if (Page > 0)
            ADevice.newPage();
        Painter.setFont(Layout.TitleFont);
        const QStringList Title = Page == 0 ? Layout.FirstTitle : QStringList{Layout.Title};
        int Row = 0;
        for (const QString& Text : Title) {
            Draw(Row, Text, Row > 0);
            ++Row;
        }
        ++Row;
        Painter.setFont(Layout.Font);
        for (const TLayout::TRow& Line : Layout.Pages[Page])
            Draw(Row++, Line.Text, Line.bRunOn);
        const QString Number = QStringLiteral("Pagina %1 di %2").arg(Page + 1).arg(Pages);
        Painter.drawText(QPointF(Layout.Width - QFontMetricsF(Layout.Font, &ADevice)
                                                    .horizontalAdvance(Number),
                                 (RowsPerPage - 1) * Layout.Row + Layout.Baseline),
                         Number);
    }
    return Painter.end();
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
