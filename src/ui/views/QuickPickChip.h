// A capsule chip for a common value: accent-coloured when selected, a stronger fill under the pointer.
#pragma once

#include "ui/views/ChipButton.h"

class QuickPickChip : public ChipButton
{
    Q_OBJECT

public:
    // The title is shown as it stands.
    QuickPickChip(const QString& title, bool isSelected, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    Colors colors() const override;

protected:
    void nextCheckState() override { }
    void hoverChanged() override;

private:
    bool m_selected;
    AnimatedProgress m_hover;
};
