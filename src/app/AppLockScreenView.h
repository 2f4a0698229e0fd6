// What a locked application shows in place of its content: the lock badge, the product name and, on
// the lock screen, a line of explanation and the unlock button.
#pragma once

#include <QWidget>

class AppLockManager;
class QPushButton;

class AppLockScreenView : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { curtain, lockScreen };

    AppLockScreenView(Mode mode, AppLockManager& lock, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    // None in the curtain mode.
    QPushButton* unlockButton() const { return m_unlock; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Mode m_mode;
    AppLockManager& m_lock;
    QWidget* m_badge;
    QPushButton* m_unlock = nullptr;
};
