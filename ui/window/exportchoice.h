// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

enum class TExportKind
{
    ekText,
    ekMarkdown,
    ekPdf,
};

// Where and how the user asked the document to be exported; an empty
// FileName is a cancel.
struct TExportChoice
{
    QString FileName;
    TExportKind Kind = TExportKind::ekText;
    // The inexact attempts too, each with what it lacks or has over.
    bool bAll = false;
};
