// SPDX-License-Identifier: GPL-3.0-or-later
#include "attempts/colortabbar.h"

#include "attempts/tablook.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

// The scroll buttons start hidden, and only Relayout shows them, when the tabs overflow. Each
// click scrolls by one tab width, and auto-repeat keeps it scrolling while the button is held.
TColorTabBar::TColorTabBar(QWidget* AParent)
    : QWidget(AParent), FScrollLeft(new QToolButton(this)), FScrollRight(new QToolButton(this))
{
    // Focus comes by the Tab key only. Mouse tracking lets mouseMoveEvent follow the hovered close
    // button while no mouse button is down.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    FScrollLeft->setArrowType(Qt::LeftArrow);
    FScrollRight->setArrowType(Qt::RightArrow);
    for (QToolButton* Button : {FScrollLeft, FScrollRight}) {
        Button->setAutoRepeat(true);
        Button->setFocusPolicy(Qt::NoFocus);
        Button->hide();
    }
    // ScrollTo clamps, so a click at either end stops at offset 0 or at the largest offset.
    connect(FScrollLeft, &QToolButton::clicked, this, [this] { ScrollTo(FOffset - FTabWidth); });
    connect(FScrollRight, &QToolButton::clicked, this, [this] { ScrollTo(FOffset + FTabWidth); });
}

// Null for any index outside 0..count()-1, -1 included, so every getter returns an empty value for
// no tab.
const TColorTabBar::TTab* TColorTabBar::At(int AIndex) const
{
    return AIndex >= 0 && AIndex < count() ? &FTabs[static_cast<std::size_t>(AIndex)] : nullptr;
}

// Out-of-range indices and the current one are ignored, so no signal is sent without a change. Key
// steps past either end therefore do nothing.
void TColorTabBar::setCurrentIndex(int AIndex)
{
    if (!At(AIndex) || AIndex == FCurrent)
        return;
    FCurrent = AIndex;
    MakeVisible(AIndex);
    update();
    emit currentChanged(AIndex);
}

// The place follows from the index alone: with width 180 and offset 100, tab 2 spans x 260 to 440.
QRect TColorTabBar::tabRect(int AIndex) const
{
    if (!At(AIndex))
        return {};
    return QRect(AIndex * FTabWidth - FOffset, 0, FTabWidth, TabHeight());
}

// Points outside the strip, the scroll buttons included, hit no tab. Otherwise the tab is x plus
// the offset over the width: x 50 at offset 100 with width 180 gives tab 0. A point right of the
// last tab gives -1.
int TColorTabBar::tabAt(const QPoint& APos) const
{
    if (APos.x() < 0 || APos.x() >= StripWidth() || APos.y() < 0 || APos.y() >= TabHeight())
        return -1;
    const int Index = (APos.x() + FOffset) / FTabWidth;
    return Index < count() ? Index : -1;
}

// AIndex must lie in 0..count(). The current index moves up when the new tab goes at or before it,
// so the same tab stays current. With no tabs FCurrent stays -1, and the new tab does not become
// current.
void TColorTabBar::InsertTab(int AIndex)
{
    FTabs.insert(FTabs.begin() + AIndex, TTab());
    if (FCurrent >= AIndex)
        ++FCurrent;
    CancelDrag();
    Relayout();
}

// Both indices must be valid, and the rotate shifts the tabs between them by one place. Moving tab
// 1 to 3 turns A B C D into A C D B. A current index of 2 or 3 then drops by one, so it still
// names the same tab.
void TColorTabBar::MoveTab(int AFrom, int ATo)
{
    const auto Moved = FTabs.begin() + AFrom;
    const auto Target = FTabs.begin() + ATo;
    if (ATo < AFrom)
        std::rotate(Target, Moved, Moved + 1);
    else
        std::rotate(Moved, Moved + 1, Target + 1);
    if (FCurrent == AFrom)
        FCurrent = ATo;
    else if (AFrom < FCurrent && FCurrent <= ATo)
        --FCurrent;
    else if (ATo <= FCurrent && FCurrent < AFrom)
        ++FCurrent;
    CancelDrag();
    // No Relayout is needed, because the count, and with it the scroll range, is unchanged.
    if (FCurrent >= 0)
        MakeVisible(FCurrent);
    update();
}

const void* TColorTabBar::Item(int AIndex) const
{
    const TTab* Tab = At(AIndex);
    return Tab ? Tab->Item : nullptr;
}

// at() throws on an index out of range, unlike the getters, which return empty values.
void TColorTabBar::SetItem(int AIndex, const void* AItem)
{
    FTabs.at(static_cast<std::size_t>(AIndex)).Item = AItem;
}

// The caption's shortcut is released before the tab goes. Removing the current tab makes its right
// neighbour current, or its left one when it was last. Removing the only tab leaves -1.
void TColorTabBar::RemoveTab(int AIndex)
{
    ReleaseMnemonic(Caption(AIndex));
    FTabs.erase(FTabs.begin() + AIndex);
    if (FCurrent > AIndex || FCurrent >= count())
        --FCurrent;
    CancelDrag();
    Relayout();
}

QString TColorTabBar::Caption(int AIndex) const
{
    const TTab* Tab = At(AIndex);
    return Tab ? Tab->Caption : QString();
}

void TColorTabBar::SetCaption(int AIndex, const QString& ACaption)
{
    TTab& Tab = FTabs.at(static_cast<std::size_t>(AIndex));
    // The old mnemonic is released before the new one is grabbed, so setting the same caption
    // again leaves its use count as it was.
    ReleaseMnemonic(Tab.Caption);
    Tab.Caption = ACaption;
    GrabMnemonic(ACaption);
    update();
}

QString TColorTabBar::Hint(int AIndex) const
{
    const TTab* Tab = At(AIndex);
    return Tab ? Tab->Hint : QString();
}

void TColorTabBar::SetHint(int AIndex, const QString& AHint)
{
    FTabs.at(static_cast<std::size_t>(AIndex)).Hint = AHint;
}

QString TColorTabBar::Description(int AIndex) const
{
    const TTab* Tab = At(AIndex);
    return Tab ? Tab->Description : QString();
}

void TColorTabBar::SetDescription(int AIndex, const QString& ADescription)
{
    FTabs.at(static_cast<std::size_t>(AIndex)).Description = ADescription;
}

void TColorTabBar::SetTabWidth(int AWidth)
{
    // A width below 1 becomes 1, which keeps the divisions in tabAt from dividing by zero.
    FTabWidth = std::max(AWidth, 1);
    Relayout();
}

QColor TColorTabBar::TabColor(int AIndex) const
{
    const TTab* Tab = At(AIndex);
    return Tab ? Tab->Color : QColor();
}

void TColorTabBar::SetTabColor(int AIndex, const QColor& AColor)
{
    FTabs.at(static_cast<std::size_t>(AIndex)).Color = AColor;
    update();
}

QString TColorTabBar::Mark(int AIndex) const
{
    const TTab* Tab = At(AIndex);
    return Tab ? Tab->Mark : QString();
}

void TColorTabBar::SetMark(int AIndex, const QString& AMark)
{
    TTab& Tab = FTabs.at(static_cast<std::size_t>(AIndex));
    // An unchanged mark costs no repaint.
    if (Tab.Mark == AMark)
        return;
    Tab.Mark = AMark;
    update();
}

// Captions with the same accelerator share one grabbed shortcut. Uses counts them, and only the
// first one grabs it. A caption with no accelerator grabs nothing.
void TColorTabBar::GrabMnemonic(const QString& ACaption)
{
    const QKeySequence Key = QKeySequence::mnemonic(ACaption);
    if (Key.isEmpty())
        return;
    TMnemonic& Mnemonic = FMnemonics[Key];
    if (Mnemonic.Uses++ == 0)
        Mnemonic.Id = grabShortcut(Key);
}

// The shortcut is released only when its last user goes. Captions without an accelerator were
// never counted, so the find misses and nothing is released.
void TColorTabBar::ReleaseMnemonic(const QString& ACaption)
{
    const auto Found = FMnemonics.find(QKeySequence::mnemonic(ACaption));
    if (Found == FMnemonics.end() || --Found->Uses > 0)
        return;
    releaseShortcut(Found->Id);
    FMnemonics.erase(Found);
}

// The search starts at the tab after the current one and wraps round, so repeated presses cycle
// through the tabs with that key. Take tabs 0..4, current 3, with the key on tabs 1 and 4: the
// first press picks 4, the next one 1. With no current tab the search starts at 0.
void TColorTabBar::ChooseByMnemonic(int AShortcutId)
{
    const auto Found = std::find_if(FMnemonics.cbegin(), FMnemonics.cend(),
                                    [&](const TMnemonic& M) { return M.Id == AShortcutId; });
    if (Found == FMnemonics.cend())
        return;
    const int Count = count();
    for (int Step = 1; Step <= Count; ++Step) {
        const int Index = (currentIndex() + Step) % Count;
        if (QKeySequence::mnemonic(Caption(Index)) == Found.key()) {
            setCurrentIndex(Index);
            return;
        }
    }
}

// One line of text and the close button, the same for all tabs.
int TColorTabBar::TabHeight() const
{
    // The height is cached in the mutable FHintHeight. event() resets it to -1 on font and style
    // changes.
    if (FHintHeight < 0) {
        QStyleOptionTab Option;
        Option.initFrom(this);
        Option.shape = QTabBar::RoundedNorth;
        const int Button = style()->pixelMetric(QStyle::PM_TabCloseIndicatorHeight, &Option, this);
        // The taller of a text line and the close button, plus the style's vertical tab spacing,
        // is grown by the style into a whole tab.
        const int Contents = qMax(fontMetrics().height(), Button) +
                             style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &Option, this);
        FHintHeight =
            style()
                ->sizeFromContents(QStyle::CT_TabBarTab, &Option, QSize(FTabWidth, Contents), this)
                .height();
    }
    return FHintHeight;
}

int TColorTabBar::StripWidth() const
{
    // When the buttons are shown, the left one's x is where the tabs' room ends.
    return FScrollLeft->isVisible() ? FScrollLeft->x() : width();
}

QSize TColorTabBar::sizeHint() const
{
    // Asks for room for every tab. The layout may give less, and Relayout then shows the scroll
    // buttons.
    return {count() * FTabWidth, TabHeight()};
}

QSize TColorTabBar::minimumSizeHint() const
{
    // Half a tab plus both scroll buttons.
    return {FTabWidth / 2 + 2 * FScrollLeft->sizeHint().width(), TabHeight()};
}

void TColorTabBar::Relayout()
{
    // Five tabs of 180 in 800 pixels make 900 > 800, so both buttons show. Without overflow they
    // get zero width at the right edge.
    const bool Scrolls = count() * FTabWidth > width();
    const int Button = Scrolls ? FScrollLeft->sizeHint().width() : 0;
    FScrollLeft->setGeometry(width() - 2 * Button, 0, Button, TabHeight());
    FScrollRight->setGeometry(width() - Button, 0, Button, TabHeight());
    // While the widget is hidden the buttons stay hidden, and the Show event runs Relayout again.
    FScrollLeft->setVisible(Scrolls && isVisible());
    FScrollRight->setVisible(Scrolls && isVisible());
    // Re-clamps the offset to the new range, which may have shrunk after a resize or a removal.
    ScrollTo(FOffset);
    updateGeometry();
    update();
}

void TColorTabBar::ScrollTo(int AOffset)
{
    // The largest offset brings the last tab's right edge to the strip's end: five tabs of 180 in
    // a strip of 750 give 900 - 750 = 150. Each button is disabled at its own end.
    const int Most = std::max(0, count() * FTabWidth - StripWidth());
    FOffset = std::clamp(AOffset, 0, Most);
    FScrollLeft->setEnabled(FOffset > 0);
    FScrollRight->setEnabled(FOffset < Most);
    update();
}

// Scrolls only as far as needed. A tab left of the view is aligned to the left edge, and one past
// the right edge to the right edge. A tab already in sight leaves the offset alone.
void TColorTabBar::MakeVisible(int AIndex)
{
    const int Left = AIndex * FTabWidth;
    if (Left < FOffset)
        ScrollTo(Left);
    else if (Left + FTabWidth > FOffset + StripWidth())
        ScrollTo(Left + FTabWidth - StripWidth());
}

void TColorTabBar::resizeEvent(QResizeEvent*)
{
    Relayout();
    if (FCurrent >= 0)
        MakeVisible(FCurrent);
}

// Leave clears the hovered close button, since no move event comes once the mouse is gone.
// Shortcut and ToolTip events are consumed here and not passed on to QWidget.
bool TColorTabBar::event(QEvent* AEvent)
{
    switch (AEvent->type()) {
    case QEvent::Leave:
        FHoveredClose = -1;
        update();
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        FHintHeight = -1;
        Relayout();
        break;
    case QEvent::Show:
        Relayout();
        break;
    case QEvent::Shortcut:
        ChooseByMnemonic(static_cast<QShortcutEvent*>(AEvent)->shortcutId());
        return true;
    case QEvent::ToolTip:
        ShowHint(*static_cast<QHelpEvent*>(AEvent));
        return true;
    default:
        break;
    }
    return QWidget::event(AEvent);
}

// The hint is the attempt's own text: "<b>" in it is no markup.
void TColorTabBar::ShowHint(const QHelpEvent& AEvent)
{
    // Off every tab, the index is -1 and Hint is empty, which hides the tooltip. The tab's rect
    // bounds the tip, so the tip goes when the mouse leaves that tab.
    const int Index = tabAt(AEvent.pos());
    const QString Text = Hint(Index);
    if (Text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(AEvent.globalPos(), Qt::convertFromPlainText(Text, Qt::WhiteSpaceNormal),
                           this, tabRect(Index));
}

void TColorTabBar::keyPressEvent(QKeyEvent* AEvent)
{
    // Left on the first tab asks for -1, which setCurrentIndex ignores; with no tabs, End asks for
    // -1 too. The key is accepted even when nothing changes.
    int Target = -1;
    switch (AEvent->key()) {
    case Qt::Key_Left:
        Target = FCurrent - 1;
        break;
    case Qt::Key_Right:
        Target = FCurrent + 1;
        break;
    case Qt::Key_Home:
        Target = 0;
        break;
    case Qt::Key_End:
        Target = count() - 1;
        break;
    default:
        QWidget::keyPressEvent(AEvent);
        return;
    }
    setCurrentIndex(Target);
    AEvent->accept();
}

void TColorTabBar::wheelEvent(QWheelEvent* AEvent)
{
    // Both axes are summed, so any wheel steps one tab per event, up or left to the previous tab.
    // At either end the step is ignored.
    const int Delta = AEvent->angleDelta().y() + AEvent->angleDelta().x();
    if (Delta != 0)
        setCurrentIndex(FCurrent + (Delta > 0 ? -1 : 1));
    AEvent->accept();
}

void TColorTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter Painter(this);
    // The clip keeps tabs from being drawn under the scroll buttons.
    Painter.setClipRect(QRect(0, 0, StripWidth(), height()));
    PaintBase(Painter);
    const TTabsInSight InSight = TabsInSight(FOffset, StripWidth(), FTabWidth, count());
    for (int Index = InSight.First; Index <= InSight.Last; ++Index) {
        if (Index != FCurrent)
            PaintTab(Painter, Index);
    }
    // The selected tab overlaps its neighbours, so it goes last.
    if (FCurrent >= InSight.First && FCurrent <= InSight.Last)
        PaintTab(Painter, FCurrent);
    // A drag still over its own place draws no mark.
    if (FDragging && FDropIndex != FDragIndex)
        PaintDropMark(Painter);
}

void TColorTabBar::PaintBase(QStylePainter& APainter) const
{
    QStyleOptionTabBarBase Option;
    Option.initFrom(this);
    Option.shape = QTabBar::RoundedNorth;
    // The base frame is given the whole row of tabs, shifted by the offset, and is drawn as a band
    // Overlap pixels high along the bottom.
    Option.tabBarRect = QRect(-FOffset, 0, count() * FTabWidth, TabHeight());
    Option.selectedTabRect = tabRect(FCurrent);
    const int Overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, &Option, this);
    Option.rect = QRect(0, height() - Overlap, width(), Overlap);
    APainter.drawPrimitive(QStyle::PE_FrameTabBarBase, Option);
}

void TColorTabBar::PaintTab(QStylePainter& APainter, int AIndex) const
{
    QStyleOptionTab Option;
    Option.initFrom(this);
    // initFrom takes focus and hover from the widget as a whole. Both are cleared here and then
    // set again only for the tab they belong to.
    Option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    Option.rect = tabRect(AIndex);
    Option.shape = QTabBar::RoundedNorth;
    Option.tabIndex = AIndex;
    Option.row = 0;
    // The close button's size is reserved, so the text rect from SE_TabBarTabText leaves room for
    // it.
    Option.rightButtonSize = CloseButtonRect(AIndex).size();
    if (AIndex == FCurrent) {
        Option.state |= QStyle::State_Selected;
        if (hasFocus())
            Option.state |= QStyle::State_HasFocus;
    }
    if (underMouse() && Option.rect.contains(mapFromGlobal(QCursor::pos())))
        Option.state |= QStyle::State_MouseOver;
    Option.position = TabPosition(AIndex, count());
    Option.selectedPosition = SelectedPosition(AIndex, FCurrent);
    const QColor Color = TabColor(AIndex);
    // An invalid colour leaves the palette's text colour, and no fill is drawn.
    if (Color.isValid())
        Option.palette.setColor(foregroundRole(), ReadableText(Color));
    // The mark stands before the caption in a place of its own, where no
    // cut reaches it and the caption keeps its own place.
    const QString Mark = this->Mark(AIndex);
    if (!Mark.isEmpty())
        Option.leftButtonSize = QSize(Option.fontMetrics.horizontalAdvance(Mark + u' '),
                                      Option.fontMetrics.height());
    // Cut for the room the close button leaves; where the caption overflows,
    // the style centres it and cuts it at both ends, number and all.
    const QRect Text = style()->subElementRect(QStyle::SE_TabBarTabText, &Option, this);
    Option.text = CutCaption(Caption(AIndex), Option.fontMetrics, Text.width());
    // The order is the shape, then the colour fill over it, then the label and mark, so the colour
    // lies between the frame and the text.
    APainter.drawControl(QStyle::CE_TabBarTabShape, Option);
    if (Color.isValid())
        APainter.fillRect(
            ColorPlace(Option.rect, AIndex == FCurrent,
                       style()->pixelMetric(QStyle::PM_TabBarTabShiftVertical, &Option, this)),
            Color);
    APainter.drawControl(QStyle::CE_TabBarTabLabel, Option);
    if (!Mark.isEmpty()) {
        APainter.setPen(Option.palette.color(foregroundRole()));
        APainter.drawText(style()->subElementRect(QStyle::SE_TabBarTabLeftButton, &Option, this),
                          Qt::AlignLeft | Qt::AlignVCenter, Mark);
    }
    // The close button is drawn last, above the colour fill.
    PaintCloseButton(APainter, AIndex);
}

void TColorTabBar::PaintCloseButton(QStylePainter& APainter, int AIndex) const
{
    QStyleOption Option;
    Option.initFrom(this);
    Option.rect = CloseButtonRect(AIndex);
    Option.state |= QStyle::State_AutoRaise;
    // The button is sunken only while pressed and still hovered; moving off it while pressed shows
    // it raised no more.
    if (AIndex == FHoveredClose) {
        Option.state |= QStyle::State_Raised | QStyle::State_MouseOver;
        if (AIndex == FPressedClose)
            Option.state |= QStyle::State_Sunken;
    }
    if (AIndex == currentIndex())
        Option.state |= QStyle::State_Selected;
    APainter.drawPrimitive(QStyle::PE_IndicatorTabClose, Option);
}

QRect TColorTabBar::CloseButtonRect(int AIndex) const
{
    if (AIndex < 0 || AIndex >= count())
        return {};
    QStyleOption Option;
    Option.initFrom(this);
    return CloseButtonPlace(
        tabRect(AIndex),
        QSize(style()->pixelMetric(QStyle::PM_TabCloseIndicatorWidth, &Option, this),
              style()->pixelMetric(QStyle::PM_TabCloseIndicatorHeight, &Option, this)));
}

int TColorTabBar::CloseButtonAt(const QPoint& APos) const
{
    const int Index = tabAt(APos);
    // Off every tab, tabAt gives -1, CloseButtonRect is empty, and the result is -1.
    return CloseButtonRect(Index).contains(APos) ? Index : -1;
}

void TColorTabBar::PaintDropMark(QStylePainter& APainter) const
{
    // The side flag puts the mark on the far side of the target when moving right, where the tab
    // will land after it.
    APainter.fillRect(DropMarkPlace(tabRect(FDropIndex), FDropIndex > FDragIndex),
                      palette().color(QPalette::Highlight));
}

void TColorTabBar::mousePressEvent(QMouseEvent* AEvent)
{
    const QPoint Pos = AEvent->position().toPoint();
    const int Index = tabAt(Pos);
    // A press on a close button only arms it, and the tab closes on release over that same button.
    // Elsewhere on a tab the press selects the tab and may begin a drag.
    if (AEvent->button() != Qt::LeftButton || Index < 0) {
        QWidget::mousePressEvent(AEvent);
        return;
    }
    FPressedClose = CloseButtonAt(Pos);
    if (FPressedClose >= 0) {
        update();
        AEvent->accept();
        return;
    }
    StartDrag(Index, Pos);
    AEvent->accept();
}

void TColorTabBar::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    // A quick second click, on a close button too, counts as a click.
    mousePressEvent(AEvent);
}

void TColorTabBar::mouseMoveEvent(QMouseEvent* AEvent)
{
    // Hover is followed on every move, with or without buttons down, because mouse tracking is on.
    const int Hovered = CloseButtonAt(AEvent->position().toPoint());
    if (Hovered != FHoveredClose) {
        FHoveredClose = Hovered;
        update();
    }
    // The release went elsewhere, e.g. to a dialog opened on the press.
    if (!(AEvent->buttons() & Qt::LeftButton))
        CancelDrag();
    if (FDragIndex < 0) {
        QWidget::mouseMoveEvent(AEvent);
        return;
    }
    const QPoint Pos = AEvent->position().toPoint();
    // Moves shorter than the platform's drag distance stay a click.
    if (!FDragging && (Pos - FDragStart).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!FDragging) {
        FDragging = true;
        setCursor(Qt::DragMoveCursor);
    }
    const int Drop = DropIndex(Pos);
    if (Drop != FDropIndex) {
        FDropIndex = Drop;
        update();
    }
}

void TColorTabBar::mouseReleaseEvent(QMouseEvent* AEvent)
{
    const QPoint Pos = AEvent->position().toPoint();
    if (AEvent->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(AEvent);
    } else if (FPressedClose >= 0) {
        const int Pressed = FPressedClose;
        // The pressed state is cleared before the signal, so a handler that removes the tab finds
        // no stale index. A release off the pressed button closes nothing.
        FPressedClose = -1;
        update();
        if (CloseButtonAt(Pos) == Pressed)
            emit tabCloseRequested(Pressed);
    } else if (FDragIndex >= 0) {
        // The drag state is always set here, except when the press was on a close button.
        FinishDrag(Pos);
    } else {
        QWidget::mouseReleaseEvent(AEvent);
    }
}

void TColorTabBar::StartDrag(int AIndex, const QPoint& APos)
{
    FDragIndex = AIndex;
    FDropIndex = AIndex;
    FDragStart = APos;
    // FDragging stays false until the mouse passes the drag distance.
    FDragging = false;
    // Selected before any drag starts, so the dragged tab is the current one.
    // A handler that rebuilds the tabs here cancels the drag.
    setCurrentIndex(AIndex);
}

void TColorTabBar::FinishDrag(const QPoint& APos)
{
    const int From = FDragIndex;
    // A press released without a drag gives To equal to From: nothing moves, but dragEnded still
    // reports the index.
    const int To = FDragging ? DropIndex(APos) : From;
    // Cleared first, so the cursor is restored and a handler of dragEnded sees no drag in
    // progress.
    CancelDrag();
    // The dragged tab is the current one and stays so: no change of tab to report.
    if (To != From)
        MoveTab(From, To);
    emit dragEnded(To);
}

void TColorTabBar::CancelDrag()
{
    // Only a started drag changed the cursor or drew a drop mark.
    if (FDragging) {
        unsetCursor();
        update();
    }
    FDragIndex = -1;
    FDropIndex = -1;
    FDragging = false;
}

int TColorTabBar::DropIndex(const QPoint& APos) const
{
    // Dropped off the strip: refused, the tab stays where it was.
    if (!rect().contains(APos))
        return FDragIndex;
    const int Last = count() - 1;
    const int Index = tabAt(APos);
    if (Index >= 0)
        return std::min(Index, Last);
    return APos.x() < tabRect(0).left() ? 0 : Last;
}
