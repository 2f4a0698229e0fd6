// The lock screen over a window's content.
#include "app/AppLockOverlay.h"

#include "app/logic/AppLockManager.h"
#include "app/AppLockScreenView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPushButton>
#include <QPropertyAnimation>
#include <QVBoxLayout>

// Keeps a lock screen as a child widget on top of the covered widget and switches it with the
// lock's state. The lock's signal drives update: locking shows the overlay at once, unlocking
// starts a fade whose end hides it. An event filter on the covered widget keeps the overlay at
// full size and in front. The opacity effect is enabled only for the fade.
AppLockOverlay* AppLockOverlay::attach(QWidget* covered, AppLockManager& lock)
{
    if (AppLockOverlay* existing = of(covered))
        return existing;
    return new AppLockOverlay(covered, lock);
}

AppLockOverlay* AppLockOverlay::of(const QWidget* covered)
{
    // Only direct children are searched, so an overlay attached to a nested widget is not taken
    // for this one's.
    return covered ? covered->findChild<AppLockOverlay*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

AppLockOverlay::AppLockOverlay(QWidget* covered, AppLockManager& lock)
    : QWidget(covered)
    , m_lock(lock)
{
    setObjectName(QStringLiteral("appLockOverlay"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_screen = new AppLockScreenView(AppLockScreenView::Mode::lockScreen, lock, this);
    column->addWidget(m_screen);
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    m_opacity->setEnabled(false);
    setGraphicsEffect(m_opacity);
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(200);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        m_opacity->setEnabled(false);
        // The lock may have closed again by the time the fade ends; the overlay then has to stay.
        if (!m_lock.isLocked())
            hide();
    });
    // The overlay is in no layout of the covered widget, so later size changes reach it only
    // through this filter.
    covered->installEventFilter(this);
    setGeometry(covered->rect());
    connect(&lock, &AppLockManager::lockedChanged, this, &AppLockOverlay::update);
    // An explicit hide keeps Qt from showing the overlay along with its parent. The signal reports
    // only later changes, so a lock already closed is applied here by hand.
    hide();
    if (lock.isLocked())
        update(true);
}

bool AppLockOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        // New children are stacked above their siblings, so one added while locked would lie over
        // the lock screen without the raise. Events are only observed and still reach the covered
        // widget.
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded && isVisible())
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void AppLockOverlay::update(bool locked)
{
    QWidget* covered = parentWidget();
    if (locked) {
        // Covering happens at once: the content must not show for the length of a fade.
        m_fade->stop();
        m_opacity->setEnabled(false);
        setGeometry(covered->rect());
        show();
        raise();
        // Keyboard input goes to the lock screen, not to a field hidden under it.
        if (m_screen->unlockButton())
            m_screen->unlockButton()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!isVisible())
        return;
    // The animated opacity has no effect on the drawing while the effect is disabled, so it is
    // enabled before the fade starts from full cover.
    m_opacity->setEnabled(true);
    m_fade->stop();
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    m_fade->start();
}
