// A row with a title, an optional subtitle and symbol, and a switch, for a yes/no setting; the
// whole row is the click target.
#pragma once

#include "ui/views/AnimatedProgress.h"
#include "ui/views/ChoiceRowContent.h"
#include "ui/views/WrappingButton.h"

#include <memory>

class StyledLabel;
class SymbolView;

class ModernToggle : public WrappingButton
{
    Q_OBJECT
    Q_PROPERTY(bool isOn READ isOn WRITE setOn NOTIFY isOnChanged)

public:
    static constexpr int trackWidth = 38;
    static constexpr int trackHeight = 22;
    static constexpr int knobSize = 18;
    static constexpr int knobInset = 2;
    static constexpr int iconColumnWidth = 22;

    ModernToggle(
        const QString& titleKey, const QString& subtitleKey, const QString& icon, bool isOn, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);

    SymbolView* icon() const { return m_content->icon; }
    StyledLabel* title() const { return m_content->title; }
    StyledLabel* subtitle() const { return m_content->subtitle; }
    QRect trackRect() const;
    // The knob where it is drawn now (it moves animated).
    QRectF knobRect() const;

Q_SIGNALS:
    void isOnChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_on;
    std::unique_ptr<ChoiceRowContent> m_content;
    AnimatedProgress m_progress;
};
