// The card list's keyboard: its current row, its moves and its ring.
#include "ui/views/CardListView.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/FocusRing.h"
#include "ui/views/LegacySheetSearchField.h"
#include "store/LocalizedStrings.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

CardListView::CardListView(QWidget* parent)
    : QListView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    // A list of tens of thousands of rows is laid out a batch at a time between events: a search that
    // brings every row back costs the first batch at once, not the whole list, and the rest follows
    // while the window takes keys.
    setLayoutMode(QListView::Batched);
    setBatchSize(layoutBatchSize);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        m_firstHitPending = false;
        setCurrentIndex(index);
        if (m_opensOnClick)
            Q_EMIT rowOpened(index);
    });
    connect(this, &QListView::customContextMenuRequested, this, [this](const QPoint& point) {
        const QModelIndex index = indexAt(point);
        if (!index.isValid() || !m_rowMenu)
            return;
        if (QMenu* menu = m_rowMenu(index)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(viewport()->mapToGlobal(point));
        }
    });
}

void CardListView::setRowMenu(std::function<QMenu*(const QModelIndex&)> menuFor)
{
    m_rowMenu = std::move(menuFor);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

namespace {

constexpr const char* deletionProperty = "cardListDeletion";

} // namespace

void CardListView::markDeletion(QAction* action)
{
    action->setProperty(deletionProperty, true);
}

void CardListView::setDeletionRefusal(std::function<QString(const QModelIndex&)> reasonFor)
{
    m_deletionRefusal = std::move(reasonFor);
}

bool CardListView::openCurrentRowMenu()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !m_rowMenu)
        return false;
    if (m_keyboardMenu && m_keyboardMenu->isVisible())
        return true;
    QMenu* menu = m_rowMenu(index);
    if (!menu)
        return false;
    if (menu->isEmpty()) {
        delete menu;
        return false;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    scrollTo(index);
    const QRect card = visualRect(index).marginsRemoved(m_outlineMargins);
    // The first entry is highlighted: the arrows and Return work at once.
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled()) {
            menu->setActiveAction(action);
            break;
        }
    }
    m_keyboardMenu = menu;
    menu->popup(viewport()->mapToGlobal(QPoint(card.left() + 16, card.bottom())));
    return true;
}

bool CardListView::deleteCurrentRow()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return false;
    QAction* deletion = nullptr;
    QMenu* menu = m_rowMenu ? m_rowMenu(index) : nullptr;
    if (menu) {
        for (QAction* action : menu->actions()) {
            if (action->property(deletionProperty).toBool() && action->isEnabled())
                deletion = action;
        }
    }
    if (deletion) {
        // The menu's own entry, as a click on it would trigger it; the menu was never shown.
        deletion->trigger();
    } else {
        QString reason = m_deletionRefusal ? m_deletionRefusal(index) : QString();
        if (reason.isEmpty())
            reason = LocalizedStrings::text(QStringLiteral("cardList.deletion.refused"));
        const QRect card = visualRect(index).marginsRemoved(m_outlineMargins);
        QToolTip::showText(viewport()->mapToGlobal(QPoint(card.left() + 16, card.bottom())), reason, viewport(),
            QRect(), 6000);
    }
    if (menu)
        menu->deleteLater();
    return true;
}

void CardListView::setCardRows(std::function<bool(const QModelIndex&)> isCard)
{
    m_isCard = std::move(isCard);
}

void CardListView::setCardOutline(const QMargins& margins, double radius)
{
    m_outlineMargins = margins;
    m_outlineRadius = radius;
    viewport()->update();
}

void CardListView::followSearch(LegacySheetSearchField* search)
{
    // The rows may follow the search only later (an index still being read): the first hit is made
    // current now and again when the rows change, until the user moves on.
    connect(search, &LegacySheetSearchField::textChanged, this, [this] {
        m_firstHitPending = true;
        showFirstRow();
    });
}

void CardListView::showFirstRow()
{
    // The top of the list shows its first card. Scrolling to the card instead, as making it current
    // would, lays out every row of the list first: after each keystroke of a search over tens of
    // thousands of rows, the most of what the keystroke cost.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    setCurrentIndex(cardFrom(0, 1));
    setAutoScroll(scrolls);
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void CardListView::setModel(QAbstractItemModel* newModel)
{
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    QListView::setModel(newModel);
    if (!newModel)
        return;
    connect(
        newModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_rowBeforeReset = currentIndex().row(); });
    connect(newModel, &QAbstractItemModel::layoutAboutToBeChanged, this,
        [this] { m_rowBeforeReset = currentIndex().row(); });
    connect(newModel, &QAbstractItemModel::modelReset, this, &CardListView::rowsChanged);
    connect(newModel, &QAbstractItemModel::layoutChanged, this, &CardListView::rowsChanged);
    connect(newModel, &QAbstractItemModel::rowsInserted, this, &CardListView::rowsChanged);
    connect(newModel, &QAbstractItemModel::rowsRemoved, this, &CardListView::rowsChanged);
}

void CardListView::rowsChanged()
{
    if (m_firstHitPending) {
        showFirstRow();
        return;
    }
    const int count = model()->rowCount(rootIndex());
    if (currentIndex().isValid() && isCard(currentIndex().row()))
        return;
    // The rows were replaced: the current row stays where it was, or on the last card.
    if (m_rowBeforeReset >= 0 && count > 0) {
        QModelIndex kept = cardFrom(std::min(m_rowBeforeReset, count - 1), 1);
        if (!kept.isValid())
            kept = cardFrom(std::min(m_rowBeforeReset, count - 1), -1);
        if (kept.isValid())
            selectionModel()->setCurrentIndex(kept, QItemSelectionModel::NoUpdate);
    }
    m_rowBeforeReset = -1;
}

bool CardListView::isCard(int row) const
{
    const QModelIndex index = model() ? model()->index(row, modelColumn(), rootIndex()) : QModelIndex();
    if (!index.isValid() || isRowHidden(row))
        return false;
    return !m_isCard || m_isCard(index);
}

void CardListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // A row the batches have not reached yet has no place: the rows up to the last are laid out first.
    if (index.isValid() && !isRowHidden(index.row()) && !rectForIndex(index).isValid()) {
        setLayoutMode(QListView::SinglePass);
        doItemsLayout();
        setLayoutMode(QListView::Batched);
    }
    QListView::scrollTo(index, hint);
}

QModelIndex CardListView::cardFrom(int row, int step) const
{
    if (!model())
        return {};
    const int count = model()->rowCount(rootIndex());
    for (int candidate = row; candidate >= 0 && candidate < count; candidate += step) {
        if (isCard(candidate))
            return model()->index(candidate, modelColumn(), rootIndex());
    }
    return {};
}

QModelIndex CardListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!model())
        return {};
    const int count = model()->rowCount(rootIndex());
    if (!current.isValid())
        return action == MoveEnd ? cardFrom(count - 1, -1) : cardFrom(0, 1);
    const int row = current.row();
    auto orStay = [&current](const QModelIndex& index) { return index.isValid() ? index : current; };
    switch (action) {
    case MoveUp:
    case MovePrevious:
    case MoveLeft:
        return orStay(cardFrom(row - 1, -1));
    case MoveDown:
    case MoveNext:
    case MoveRight:
        return orStay(cardFrom(row + 1, 1));
    case MoveHome:
        return orStay(cardFrom(0, 1));
    case MoveEnd:
        return orStay(cardFrom(count - 1, -1));
    case MovePageUp:
    case MovePageDown: {
        // The row a page further on, by the rows' own heights, then the nearest card that way.
        const int step = action == MovePageDown ? 1 : -1;
        const QModelIndex paged = QListView::moveCursor(action, modifiers);
        const int target = paged.isValid() ? paged.row() : (step > 0 ? count - 1 : 0);
        QModelIndex card = cardFrom(target, step);
        if (!card.isValid())
            card = cardFrom(target, -step);
        return orStay(card);
    }
    }
    return current;
}

void CardListView::setRowButton(std::function<QRect(const QRect&)> rectFor, std::function<void(const QModelIndex&)> press)
{
    m_rowButtonRect = std::move(rectFor);
    m_pressRowButton = std::move(press);
}

bool CardListView::focusNextPrevChild(bool next)
{
    // Tab walks the current card, then its button, then on out of the list.
    const bool onCard = hasFocus() && m_rowButtonRect && currentIndex().isValid() && isCard(currentIndex().row());
    if (onCard && next != m_onRowButton) {
        m_onRowButton = next;
        viewport()->update();
        return true;
    }
    m_onRowButton = false;
    return QListView::focusNextPrevChild(next);
}

void CardListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    m_onRowButton = false;
}

void CardListView::keyPressEvent(QKeyEvent* event)
{
    if (m_onRowButton && currentIndex().isValid()
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        if (m_pressRowButton)
            m_pressRowButton(currentIndex());
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken here: Return opens the row and presses no default button of the window as well.
        if (currentIndex().isValid())
            Q_EMIT rowOpened(currentIndex());
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
        m_firstHitPending = false;
        const QModelIndex next = moveCursor(event->key() == Qt::Key_Up ? MoveUp
                : event->key() == Qt::Key_Down                         ? MoveDown
                : event->key() == Qt::Key_PageUp                       ? MovePageUp
                : event->key() == Qt::Key_PageDown                     ? MovePageDown
                : event->key() == Qt::Key_Home                         ? MoveHome
                                                                       : MoveEnd,
            event->modifiers());
        if (next.isValid()) {
            selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
            scrollTo(next);
        }
        event->accept();
        return;
    }
    case Qt::Key_Delete:
        if (event->modifiers() == Qt::NoModifier && deleteCurrentRow()) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Menu:
        if (openCurrentRowMenu()) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_F10:
        if (event->modifiers() == Qt::ShiftModifier && openCurrentRowMenu()) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

bool CardListView::event(QEvent* event)
{
    // The menu key's context menu belongs to the current row, not to the row under the pointer.
    if (event->type() == QEvent::ContextMenu
        && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        openCurrentRowMenu();
        event->accept();
        return true;
    }
    return QListView::event(event);
}

void CardListView::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // Shift+Tab from what follows the list comes back onto the current card's button.
    m_onRowButton = m_rowButtonRect && event->reason() == Qt::BacktabFocusReason;
    if (!currentIndex().isValid() || !isCard(currentIndex().row())) {
        const QModelIndex first = cardFrom(0, 1);
        if (first.isValid())
            selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
    if (currentIndex().isValid())
        scrollTo(currentIndex());
    viewport()->update();
}

void CardListView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid() || !isCard(current.row()))
        return;
    const QRect card = visualRect(current).marginsRemoved(m_outlineMargins);
    if (!card.intersects(viewport()->rect()))
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const double half = FocusRing::width / 2.0;
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::accent(), 0.85), FocusRing::width));
    painter.setBrush(Qt::NoBrush);
    if (m_onRowButton && m_rowButtonRect) {
        // The ring goes round the button the keyboard is on, just outside it.
        const QRectF button = QRectF(m_rowButtonRect(visualRect(current))).adjusted(-half - 1, -half - 1, half + 1, half + 1);
        painter.drawEllipse(button);
        return;
    }
    painter.drawRoundedRect(
        QRectF(card).adjusted(half, half, -half, -half), m_outlineRadius - half, m_outlineRadius - half);
}
