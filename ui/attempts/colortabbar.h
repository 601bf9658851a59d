// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QKeySequence>
#include <QMap>
#include <QPoint>
#include <QWidget>
#include <vector>

class QHelpEvent;
class QStylePainter;
class QToolButton;

// The strip of tabs of TColorTabControl: tabs of one width, each with its
// own background colour and close button; a caption too long for its tab
// loses its end, never its start, which holds the number. The tabs are
// drawn with the style's tab elements, but the strip is no QTabBar: that
// lays out all its tabs for every tab added, so that a document of many
// attempts opened in time the square of their number. Here a tab's place
// follows from its index, and only the tabs in sight are drawn.
//
// Tabs with the same accelerator share one shortcut, which goes to the next
// of them at each press. Dragging moves a tab only when it is dropped.
class TColorTabBar : public QWidget
{
    Q_OBJECT
public:
    explicit TColorTabBar(QWidget* AParent = nullptr);

    int count() const { return static_cast<int>(FTabs.size()); }
    // -1 when there are no tabs.
    int currentIndex() const { return FCurrent; }
    void setCurrentIndex(int AIndex);
    // Where the tab is drawn, scrolled; empty for no tab.
    QRect tabRect(int AIndex) const;
    int tabAt(const QPoint& APos) const;
    // A new tab with no caption and no colour.
    void InsertTab(int AIndex);
    void RemoveTab(int AIndex);
    // The tab keeps its contents and, if it is the current one, stays current.
    void MoveTab(int AFrom, int ATo);

    // What the tab stands for, as its owner knows it; the strip only keeps it.
    const void* Item(int AIndex) const;
    void SetItem(int AIndex, const void* AItem);

    QString Caption(int AIndex) const;
    void SetCaption(int AIndex, const QString& ACaption);
    QString Hint(int AIndex) const;
    void SetHint(int AIndex, const QString& AHint);
    // What a screen reader says of the tab after its caption.
    QString Description(int AIndex) const;
    void SetDescription(int AIndex, const QString& ADescription);
    void SetTabWidth(int AWidth);
    QColor TabColor(int AIndex) const;
    void SetTabColor(int AIndex, const QColor& AColor);
    // A sign drawn before the caption, saying what the colour says; the
    // caption itself stays as it was set.
    QString Mark(int AIndex) const;
    void SetMark(int AIndex, const QString& AMark);
    // Where a tab's close button is drawn.
    QRect CloseButtonRect(int AIndex) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int AIndex);
    void tabCloseRequested(int AIndex);
    // A press on a tab has been released: the tab's index after the drop.
    void dragEnded(int AIndex);

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void wheelEvent(QWheelEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    struct TTab
    {
        QString Caption;
        QString Hint;
        QString Description;
        QColor Color;
        QString Mark;
        const void* Item = nullptr;
    };
    struct TMnemonic
    {
        int Id = 0;
        int Uses = 0;
    };

    const TTab* At(int AIndex) const;
    int TabHeight() const;
    // The width the tabs may use: all but the scroll buttons, when shown.
    int StripWidth() const;
    void ScrollTo(int AOffset);
    void MakeVisible(int AIndex);
    void Relayout();
    void StartDrag(int AIndex, const QPoint& APos);
    void FinishDrag(const QPoint& APos);
    void CancelDrag();
    int DropIndex(const QPoint& APos) const;
    void PaintBase(QStylePainter& APainter) const;
    void PaintTab(QStylePainter& APainter, int AIndex) const;
    void PaintDropMark(QStylePainter& APainter) const;
    void PaintCloseButton(QStylePainter& APainter, int AIndex) const;
    int CloseButtonAt(const QPoint& APos) const;
    void GrabMnemonic(const QString& ACaption);
    void ReleaseMnemonic(const QString& ACaption);
    void ChooseByMnemonic(int AShortcutId);
    void ShowHint(const QHelpEvent& AEvent);

    std::vector<TTab> FTabs;
    QMap<QKeySequence, TMnemonic> FMnemonics;
    QToolButton* FScrollLeft;
    QToolButton* FScrollRight;
    int FCurrent = -1;
    int FOffset = 0;
    int FTabWidth = 180;
    mutable int FHintHeight = -1;
    int FHoveredClose = -1;
    int FPressedClose = -1;
    int FDragIndex = -1;
    int FDropIndex = -1;
    bool FDragging = false;
    QPoint FDragStart;
};
