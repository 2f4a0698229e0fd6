// Lays the lock screen over a window's content while the application is locked, so that no window
// (opened before or while locked) shows its content then.
#pragma once

#include <QWidget>

class AppLockManager;
class AppLockScreenView;
class QGraphicsOpacityEffect;
class QPropertyAnimation;

class AppLockOverlay : public QWidget
{
    Q_OBJECT

public:
    // Covers `covered` (a window or a window's root) whenever `lock` is locked; the overlay is a child
    // of it and follows its size. Attaching twice keeps the first overlay.
    static AppLockOverlay* attach(QWidget* covered, AppLockManager& lock);
    static AppLockOverlay* of(const QWidget* covered);

    AppLockScreenView* screen() const { return m_screen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppLockOverlay(QWidget* covered, AppLockManager& lock);
    void update(bool locked);

    AppLockManager& m_lock;
    AppLockScreenView* m_screen;
    QGraphicsOpacityEffect* m_opacity;
    QPropertyAnimation* m_fade;
};
