// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "attempts/colortabbar.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

class QToolButton;

// The tabs of the attempts above a page the window fills with the controls
// all tabs share. The new-tab button stands at the end of the row, outside
// the strip, so that it stays in sight however many tabs scroll.
//
// changed() is raised whenever another tab becomes the active one: by the
// user, and also synchronously from inside the writing calls (Clear, AddTab
// or InsertTab on an empty control, SetActiveIndex to another index,
// RemoveTab of the active tab). Some moves keep the same tab active and
// raise nothing: dropping a dragged tab, MoveTab, and deleting a tab other
// than the active one.
class TColorTabControl : public QWidget
{
    Q_OBJECT
public:
    // Captions are kept up to this length; no tab is wide enough for more.
    static constexpr int MaxCaptionLength = 256;

    explicit TColorTabControl(QWidget* AParent = nullptr);

    QWidget* Page() const { return FPage; }
    TColorTabBar* TabBar() const { return FTabBar; }

    int Count() const { return FTabBar->count(); }
    void Clear();
    // Appends a tab and returns its index; the first tab becomes active.
    int AddTab(const QString& ACaption);
    QString TabCaption(int AIndex) const;
    void SetTabCaption(int AIndex, const QString& ACaption);
    // An invalid colour gives the style's normal tab.
    QColor TabColor(int AIndex) const;
    void SetTabColor(int AIndex, const QColor& AColor);
    // A sign drawn before the caption; empty for none.
    QString TabMark(int AIndex) const;
    void SetTabMark(int AIndex, const QString& AMark);
    // Plain text shown when the pointer rests on the tab.
    QString TabHint(int AIndex) const;
    void SetTabHint(int AIndex, const QString& AHint);
    // What a screen reader says of the tab after its caption.
    void SetTabDescription(int AIndex, const QString& ADescription);
    // -1 when there are no tabs. Out-of-range indexes are ignored.
    int ActiveIndex() const;
    void SetActiveIndex(int AIndex);

    // A tab standing for AItem at AIndex, with no caption yet; the first tab
    // becomes active.
    void InsertTab(int AIndex, const void* AItem);
    // What the tab stands for; null for a tab added by caption alone.
    const void* TabItem(int AIndex) const;
    // Deletes the tab. When it was the active one, the tab now at its place,
    // or the new last one, becomes active and changed() is raised.
    void RemoveTab(int AIndex);
    // Moves a tab; the active tab stays the active one, and nothing is raised.
    void MoveTab(int AFrom, int ATo);

    // Shows the new-tab button after the last tab, or renames it; it is
    // AWidth wide at least, and wider when its caption needs it.
    void SetNewTabButton(const QString& ACaption, int AWidth);
    QToolButton* NewTabButton() const { return FNewTab; }
    // Moves to the next or previous tab, round from the last to the first.
    void Step(int ADelta);
    void SetTabWidth(int AWidth) { FTabBar->SetTabWidth(AWidth); }

    // Asked before a close button deletes its tab; unset lets it go. A
    // handler that removes the tab itself (RemoveTab) answers false.
    std::function<bool(int AIndex)> OnCanClose;
    // The new-tab button was clicked; true means the handler dealt with it.
    // Unset or false: an empty tab is appended and made active.
    std::function<bool()> OnNewTabButtonClick;

    // Asks OnCanClose about the tab, then deletes it (RemoveTab).
    void CloseTab(int AIndex);
    // What a click on the new-tab button does.
    void NewTabClicked();

signals:
    void changed();
    void tabEndDrag(int AIndex);

private:
    bool IsTab(int AIndex) const { return AIndex >= 0 && AIndex < Count(); }
    int AppendTab(const QString& ACaption);
    void Activate(int AIndex);

    TColorTabBar* FTabBar;
    QToolButton* FNewTab;
    QWidget* FPage;
};
