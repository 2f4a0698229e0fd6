// A chip that switches an option on and off in place: a plus sign when off, a check mark in the
// accent colour when on.
#pragma once

#include "ui/views/ChipButton.h"

class ToggleChip : public ChipButton
{
    Q_OBJECT
    Q_PROPERTY(bool isOn READ isOn WRITE setOn NOTIFY isOnChanged)

public:
    ToggleChip(const QString& titleKey, bool isOn, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    Colors colors() const override;

Q_SIGNALS:
    void isOnChanged(bool on);

private:
    bool m_on;
    AnimatedProgress m_progress;
};
