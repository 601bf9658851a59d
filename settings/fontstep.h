// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

class QWidget;

// The options' font step reaches every text of the window, not only the
// editors and the board: the word panel, the tabs and the dialogs grow with
// it. The two smaller steps keep the desktop's own size, which is as small
// as those texts should go; the largest enlarges them by a fifth.
qreal FontStepScale(int AStep);
// ADesigned at step AStep, in points or in pixels as it was given.
QFont StepFont(const QFont& ADesigned, int AStep);
// A dialog just built, and every font set inside it, at step AStep.
void ApplyFontStep(QWidget* ADialog, int AStep);
