// A chip that switches an option on and off in place.
#include "ui/views/ToggleChip.h"

#include "ui/views/DesignTokens.h"

#include "store/LocalizedStrings.h"

// Keeps an on/off state and shows it through the chip's symbol and colours. A click and a direct
// call both go through setOn(), which swaps the symbol, runs the colour progress and reports the
// change. The progress starts at the initial state, so a new chip appears without animation.
ToggleChip::ToggleChip(const QString& titleKey, bool isOn, QWidget* parent)
    : ChipButton(LocalizedStrings::text(titleKey), isOn ? QStringLiteral("checkmark") : QStringLiteral("plus"),
        { TextStyle::Subheadline }, QSize(12, 6), parent)
    , m_on(isOn)
    , m_progress(isOn, this)
{
    connect(&m_progress, &AnimatedProgress::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &ChipButton::clicked, this, [this] { setOn(!m_on); });
}

void ToggleChip::setOn(bool on)
{
    // Setting the same state again neither animates nor emits, which stops two bound controls from
    // signalling each other endlessly.
    if (on == m_on)
        return;
    m_on = on;
    setSymbol(on ? QStringLiteral("checkmark") : QStringLiteral("plus"));
    m_progress.animateTo(on, SpringAnimation::standardSpring());
    Q_EMIT isOnChanged(on);
}

ChipButton::Colors ToggleChip::colors() const
{
    // 0 is off and 1 is on; halfway, each colour is an even mix of both.
    const double t = m_progress.value();
    return { DesignTokens::blend(DesignTokens::primary(), DesignTokens::accent(), t),
        DesignTokens::blend(DesignTokens::withOpacity(DesignTokens::secondary(), 0.06),
            DesignTokens::withOpacity(DesignTokens::accent(), 0.12), t),
        DesignTokens::blend(DesignTokens::border(), DesignTokens::withOpacity(DesignTokens::accent(), 0.35), t) };
}
