// A stepper for a number of days with chips for common values.
#include "ui/views/DayCountPicker.h"

#include "ui/views/CustomLayout.h"
#include "ui/views/ModernStepper.h"
#include "ui/views/QuickPickChip.h"

#include "store/LocalizedStrings.h"
#include "ui/ChipFlowLayout.h"

#include <QVBoxLayout>

// Keeps one day count in step between a stepper and a row of chips. A stepper change and a chip
// click both end in setDays, which updates the two controls and then emits daysChanged. m_chips
// and m_chipDays are filled together, so one index gives a chip and its count.
DayCountPicker::DayCountPicker(
    const QString& titleKey, int days, int minimum, int maximum, const QList<int>& quickPicks, QWidget* parent)
    : QWidget(parent)
    , m_days(days)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_stepper = new ModernStepper(titleKey, days, minimum, maximum, QStringLiteral("Tage"));
    column->addWidget(m_stepper);
    auto* chipRow = new QWidget;
    auto* flow = new CustomLayout(ChipFlowLayout(6), chipRow);
    for (int count : quickPicks) {
        // With a range of 1 to 30 a quick pick of 60 gets no chip.
        if (count < minimum || count > maximum)
            continue;
        auto* chip = new QuickPickChip(LocalizedStrings::plural(QStringLiteral("%lld Tage"), count), count == days);
        connect(chip, &QuickPickChip::clicked, this, [this, count] { setDays(count); });
        flow->addWidget(chip);
        m_chips.append(chip);
        m_chipDays.append(count);
    }
    column->addWidget(chipRow);
    connect(m_stepper, &ModernStepper::valueChanged, this, &DayCountPicker::setDays);
}

void DayCountPicker::setDays(int days)
{
    if (days == m_days)
        return;
    m_days = days;
    // m_days is already stored, so a valueChanged for the same number returns at the check above.
    m_stepper->setValue(days);
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setSelected(m_chipDays.at(i) == days);
    Q_EMIT daysChanged(days);
}
