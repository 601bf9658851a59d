// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/colortabcontrol.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// At least as wide as asked, and always as wide as its caption needs in its
// font: a minimum width set on the widget would let a layout squeeze it to that.
class TNewTabButton : public QToolButton
{
public:
    using QToolButton::QToolButton;
    void SetLeastWidth(int AWidth)
    {
        // The layout re-reads the hints only after updateGeometry.
        FLeastWidth = AWidth;
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        // A natural width of 40 with a least width of 60 gives 60; a natural width of 90 gives 90.
        const QSize Size = QToolButton::sizeHint();
        return {std::max(Size.width(), FLeastWidth), Size.height()};
    }
    // The minimum equals the hint, so the layout never squeezes the button below it.
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    // 0 leaves the natural width alone.
    int FLeastWidth = 0;
};

} // namespace

TColorTabControl::TColorTabControl(QWidget* AParent)
    : QWidget(AParent), FTabBar(new TColorTabBar(this)), FNewTab(new TNewTabButton(this)),
      FPage(new QWidget(this))
{
    FNewTab->setObjectName(QStringLiteral("btnNewTab"));
    FNewTab->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button is hidden until SetNewTabButton gives it a caption.
    FNewTab->hide();
    // The strip shrinks and scrolls before the button is pushed out of sight.
    auto* Row = new QHBoxLayout;
    Row->setSpacing(2);
    Row->addWidget(FTabBar);
    Row->addWidget(FNewTab, 0, Qt::AlignVCenter);
    // The stretch after the button keeps it beside the strip rather than at the far right.
    Row->addStretch(1);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(QMargins());
    Layout->setSpacing(0);
    Layout->addLayout(Row);
    // The page takes all the extra height.
    Layout->addWidget(FPage, 1);
    // Only the user gets here: every change made by this class blocks the bar's signals.
    connect(FTabBar, &TColorTabBar::currentChanged, this, &TColorTabControl::changed);
    connect(FTabBar, &TColorTabBar::tabCloseRequested, this, &TColorTabControl::CloseTab);
    connect(FNewTab, &QToolButton::clicked, this, &TColorTabControl::NewTabClicked);
    // dragEnded is forwarded with the tab's index after the drop.
    connect(FTabBar, &TColorTabBar::dragEnded, this, &TColorTabControl::tabEndDrag);
}

void TColorTabControl::Clear()
{
    // Tabs are removed from the last one down, so no index shifts. changed is sent once, and only
    // if there were tabs.
    const bool HadTabs = Count() > 0;
    {
        const QSignalBlocker Blocker(FTabBar);
        while (Count() > 0)
            FTabBar->RemoveTab(Count() - 1);
    }
    if (HadTabs)
        emit changed();
}

int TColorTabControl::AddTab(const QString& ACaption)
{
    // The first tab becomes active and sends changed; later tabs leave the active one as it is.
    const int Index = AppendTab(ACaption);
    if (Count() == 1)
        Activate(Index);
    return Index;
}

QString TColorTabControl::TabCaption(int AIndex) const
{
    return IsTab(AIndex) ? FTabBar->Caption(AIndex) : QString();
}

// A tab shows a few dozen characters; keeping thousands would make every
// layout and paint shape them all.
void TColorTabControl::SetTabCaption(int AIndex, const QString& ACaption)
{
    // left() keeps at most MaxCaptionLength UTF-16 code units.
    const QString Shown = ACaption.left(MaxCaptionLength);
    // Each caption change lays out all tabs, and most refreshes change nothing.
    if (IsTab(AIndex) && FTabBar->Caption(AIndex) != Shown)
        FTabBar->SetCaption(AIndex, Shown);
}

QString TColorTabControl::TabHint(int AIndex) const
{
    return IsTab(AIndex) ? FTabBar->Hint(AIndex) : QString();
}

void TColorTabControl::SetTabHint(int AIndex, const QString& AHint)
{
    if (IsTab(AIndex))
        FTabBar->SetHint(AIndex, AHint);
}

void TColorTabControl::SetTabDescription(int AIndex, const QString& ADescription)
{
    if (IsTab(AIndex))
        FTabBar->SetDescription(AIndex, ADescription);
}

QColor TColorTabControl::TabColor(int AIndex) const
{
    return IsTab(AIndex) ? FTabBar->TabColor(AIndex) : QColor();
}

void TColorTabControl::SetTabColor(int AIndex, const QColor& AColor)
{
    if (IsTab(AIndex) && FTabBar->TabColor(AIndex) != AColor)
        FTabBar->SetTabColor(AIndex, AColor);
}

QString TColorTabControl::TabMark(int AIndex) const
{
    return IsTab(AIndex) ? FTabBar->Mark(AIndex) : QString();
}

void TColorTabControl::SetTabMark(int AIndex, const QString& AMark)
{
    if (IsTab(AIndex))
        FTabBar->SetMark(AIndex, AMark);
}

int TColorTabControl::ActiveIndex() const
{
    const int Index = FTabBar->currentIndex();
    return IsTab(Index) ? Index : -1;
}

void TColorTabControl::SetActiveIndex(int AIndex)
{
    if (IsTab(AIndex) && AIndex != ActiveIndex())
        Activate(AIndex);
}

void TColorTabControl::SetNewTabButton(const QString& ACaption, int AWidth)
{
    FNewTab->setText(ACaption);
    static_cast<TNewTabButton*>(FNewTab)->SetLeastWidth(AWidth);
    FNewTab->show();
}

void TColorTabControl::Step(int ADelta)
{
    // Wraps both ways: with 4 tabs, active 0 and ADelta -1, ((0 - 1) % 4 + 4) % 4 = 3. With one
    // tab or none it does nothing.
    if (Count() > 1)
        SetActiveIndex(((ActiveIndex() + ADelta) % Count() + Count()) % Count());
}

// The new tab has no caption. Only when it is the sole tab does it become active.
void TColorTabControl::InsertTab(int AIndex, const void* AItem)
{
    {
        const QSignalBlocker Blocker(FTabBar);
        FTabBar->InsertTab(AIndex);
        FTabBar->SetItem(AIndex, AItem);
    }
    if (Count() == 1)
        Activate(AIndex);
}

const void* TColorTabControl::TabItem(int AIndex) const
{
    // Needs no IsTab check, since the bar returns null for an index out of range.
    return FTabBar->Item(AIndex);
}

void TColorTabControl::RemoveTab(int AIndex)
{
    // AIndex must be a valid tab. changed is sent only when the active tab goes, since the bar
    // then makes a neighbour current, or -1.
    const bool WasActive = AIndex == ActiveIndex();
    {
        const QSignalBlocker Blocker(FTabBar);
        FTabBar->RemoveTab(AIndex);
    }
    if (WasActive)
        emit changed();
}

void TColorTabControl::MoveTab(int AFrom, int ATo)
{
    // Invalid or equal indices are ignored. No changed is sent, because the active tab stays the
    // same tab.
    if (!IsTab(AFrom) || !IsTab(ATo) || AFrom == ATo)
        return;
    const QSignalBlocker Blocker(FTabBar);
    FTabBar->MoveTab(AFrom, ATo);
}

int TColorTabControl::AppendTab(const QString& ACaption)
{
    // Blocked, so the bar emits no signals while the tab is added. The caller decides whether the
    // new tab becomes active.
    const QSignalBlocker Blocker(FTabBar);
    const int Index = Count();
    FTabBar->InsertTab(Index);
    FTabBar->SetCaption(Index, ACaption.left(MaxCaptionLength));
    return Index;
}

void TColorTabControl::Activate(int AIndex)
{
    {
        // The bar's own currentChanged is blocked, and changed is sent once below.
        const QSignalBlocker Blocker(FTabBar);
        FTabBar->setCurrentIndex(AIndex);
    }
    emit changed();
}

void TColorTabControl::CloseTab(int AIndex)
{
    // Without an OnCanClose handler every close request is granted.
    if (!IsTab(AIndex) || (OnCanClose && !OnCanClose(AIndex)))
        return;
    RemoveTab(AIndex);
}

void TColorTabControl::NewTabClicked()
{
    // A handler returning true has dealt with the click itself. Otherwise an empty tab is appended
    // and made active.
    if (OnNewTabButtonClick && OnNewTabButtonClick())
        return;
    Activate(AppendTab(QString()));
}
