// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class TAnagramEngine;

// The exported lines laid out as pages, the same on paper and in a PDF: the
// sentence as the title at the top of every page, a fixed number of lines
// below it, and the page's number at the foot. Lines are never wrapped, so
// every page holds the same number of them: a font made smaller for all
// lines lets the widest fit, down to a size still read with ease; a line
// wider than that is cut with an ellipsis.
class TExportPages
{
public:
    static constexpr int LinesPerPage = 40;

    TExportPages(const QString& ATitle, QStringList ALines);

    const QString& Title() const { return FTitle; }
    bool Empty() const { return FLines.isEmpty(); }
    int PageCount() const;
    // Paints every page onto ADevice, which is at its first page.
    void Paint(QPagedPaintDevice& ADevice) const;

private:
    QString FTitle;
    QStringList FLines;
};

// The lines of the text export of AEngine, under its sentence.
TExportPages ExportPagesOf(const TAnagramEngine& AEngine, bool AbAll);

// The pages as an A4 PDF document.
QByteArray PdfOf(const TExportPages& APages);
