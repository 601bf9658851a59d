// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QPagedPaintDevice;
class TAnagramEngine;

// The exported lines laid out as pages, the same on paper and in a PDF: the
// sentence as the title at the top of every page, at most a fixed number of
// lines below it, and the page's number at the foot. A font made smaller
// for all lines lets the widest fit on one row, down to a size still read
// with ease; a line wider than that runs on over the next rows, indented,
// and so does the title on the first page (the others repeat its start).
// Nothing is ever cut.
class TExportPages
{
public:
    static constexpr int LinesPerPage = 40;

    TExportPages(const QString& ATitle, QStringList ALines);

    const QString& Title() const { return FTitle; }
    bool Empty() const { return FLines.isEmpty(); }
    // How many pages the lines take on ADevice, as Paint lays them out.
    int PageCount(QPagedPaintDevice& ADevice) const;
    // Paints every page onto ADevice, which is at its first page; false
    // when the device could not be painted on (a printer that failed).
    bool Paint(QPagedPaintDevice& ADevice) const;

private:
    struct TLayout;
    TLayout LayOut(QPaintDevice& ADevice) const;

    QString FTitle;
    QStringList FLines;
};

// The lines of the text export of AEngine, under its sentence.
TExportPages ExportPagesOf(const TAnagramEngine& AEngine, bool AbAll);

// The pages as an A4 PDF document.
QByteArray PdfOf(const TExportPages& APages);
