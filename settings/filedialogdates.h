// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QFileDialog;

// Qt's file dialog writes the files' dates in the system's format whatever
// the program's language; this one writes them in the program's.
void ShowDatesInProgramLanguage(QFileDialog& ADialog);
