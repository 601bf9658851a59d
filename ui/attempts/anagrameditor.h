// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>
#include <functional>

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;
class QPaintEvent;

// The box an anagram attempt is typed in. The window owning it decides
// which typed text may enter; pasted and dropped text always enters, as
// plain text in the document's default format (so the font comes from
// setFont, not from a character format).
class TAnagramEditor : public QTextEdit
{
    Q_OBJECT

public:
    explicit TAnagramEditor(QWidget* AParent = nullptr);

    // Asked before typed text enters, with the text about to be inserted:
    // one key's text, or a whole input-method commit. False drops it.
    // Unset, everything is accepted. Pasted text is never asked about.
    std::function<bool(const QString& AText)> OnKeyPress;

    // Puts AWord in place of the selection as typed text is put, asking
    // OnKeyPress first, with one blank between it and a letter or digit
    // right before or after it; one step to undo. False when refused.
    bool InsertWord(const QString& AWord);

    // Selects ALength characters from AStart, the caret at the end.
    void Select(int AStart, int ALength);
    // The words of the selection, parted by blanks and punctuation (an
    // apostrophe belongs to its word: "po'", "dell'arte"), in order and each
    // once without regard to case; a part without a letter is no word.
    QStringList SelectedWords() const;

    // Marks the characters at these positions (counted as QTextCursor
    // positions; a line break is one) white bold on red, without touching
    // the document, and collapses the caret to the selection start so the
    // selection does not hide the marks. Positions outside the text are
    // skipped; the marks follow their characters if the text changes.
    void HighlightPositions(const QList<int>& APositions);
    // Marks every character that holds ALetter ("è" holds E) in that way.
    void HighlightLetter(QChar ALetter);
    // Removes the marks only; the caller restores any selection it wants.
    void ClearHighlight();

    // Flashes the border red for a moment: many desktops mute the bell, so
    // a refused key needs a cue that can be seen.
    void FlashRefusal();
    bool Flashing() const { return FFlashTimer.isActive(); }

signals:
    // After OnKeyPress refused typed text.
    void keyRefused();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void inputMethodEvent(QInputMethodEvent* AEvent) override;
    bool canInsertFromMimeData(const QMimeData* ASource) const override;
    void insertFromMimeData(const QMimeData* ASource) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void scrollContentsBy(int ADx, int ADy) override;

private:
    void ApplyBold();
    bool Accepts(const QString& AText);
    void Refuse();

    QTimer FFlashTimer;
};
