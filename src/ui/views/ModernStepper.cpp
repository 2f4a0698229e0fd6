// A title and a number with its unit, changed in steps of one.
#include "ui/views/ModernStepper.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include "store/LocalizedStrings.h"

#include <QHBoxLayout>

// Lays out a title on the left and a minus button, number and plus button in one tinted box on the
// right. Both buttons go through decrease() or increase(), which test the bounds and hand the new
// number to setValue(). From there refresh() brings the label and the enabled state of the buttons
// in line before the change is announced.
ModernStepper::ModernStepper(
    const QString& titleKey, int value, int minimum, int maximum, const QString& suffix, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_suffix(suffix)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        new StyledLabel(LocalizedStrings::text(titleKey), { TextStyle::Subheadline }, DesignTokens::primary()));
    row->addStretch(1);

    m_group = new RoundedBox(8);
    m_group->setFill(DesignTokens::withOpacity(DesignTokens::secondary(), 0.08));
    auto* controls = new QHBoxLayout(m_group);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(0);
    const FontSpec symbolFont { TextStyle::Caption, QFont::Bold };
    m_minus = new SymbolButton(QStringLiteral("minus"), symbolFont);
    m_minus->setFrameSize(QSize(buttonWidth, buttonHeight));
    m_minus->setAccessibleName(LocalizedStrings::text(QStringLiteral("stepper.decrease")));
    m_plus = new SymbolButton(QStringLiteral("plus"), symbolFont);
    m_plus->setFrameSize(QSize(buttonWidth, buttonHeight));
    m_plus->setAccessibleName(LocalizedStrings::text(QStringLiteral("stepper.increase")));
    m_number = new StyledLabel(QString(), { TextStyle::Subheadline, QFont::Medium, true }, DesignTokens::primary());
    m_number->setAlignment(Qt::AlignCenter);
    // Keeps the buttons in place while the text stays narrower than this, for example when 9
    // becomes 10.
    m_number->setMinimumWidth(minimumNumberWidth);
    controls->addWidget(m_minus);
    controls->addWidget(m_number);
    controls->addWidget(m_plus);
    row->addWidget(m_group);

    connect(m_minus, &SymbolButton::clicked, this, &ModernStepper::decrease);
    connect(m_plus, &SymbolButton::clicked, this, &ModernStepper::increase);
    // Fills the label, created empty above, and sets the buttons' first enabled state without
    // emitting a signal.
    refresh();
}

QString ModernStepper::numberText() const
{
    // The whole format is one string-table entry, so "%lld Tage" takes its plural form as one.
    return LocalizedStrings::plural(QStringLiteral("%lld ") + m_suffix, m_value);
}

void ModernStepper::setValue(int value)
{
    // An unchanged number emits nothing, so a listener that writes the value back does not start a
    // loop.
    if (value == m_value)
        return;
    m_value = value;
    // Runs before the signal, so listeners find the label and buttons already up to date.
    refresh();
    Q_EMIT valueChanged(m_value);
}

void ModernStepper::decrease()
{
    // Tested here as well as through the disabled button, since this method can be called
    // directly. With a minimum of 1, a call at 1 changes nothing.
    if (m_value > m_minimum)
        setValue(m_value - 1);
}

void ModernStepper::increase()
{
    if (m_value < m_maximum)
        setValue(m_value + 1);
}

void ModernStepper::refresh()
{
    m_number->setText(numberText());
    // At a bound only the button leading past it is disabled; if both bounds are equal, both are.
    m_minus->setEnabled(m_value > m_minimum);
    m_plus->setEnabled(m_value < m_maximum);
}
