// A stepper for a number of days with a row of chips for common values below it.
#pragma once

#include <QList>
#include <QWidget>

class ModernStepper;
class QuickPickChip;

class DayCountPicker : public QWidget
{
    Q_OBJECT

public:
    DayCountPicker(const QString& titleKey, int days, int minimum, int maximum, const QList<int>& quickPicks,
        QWidget* parent = nullptr);

    int days() const { return m_days; }
    void setDays(int days);

    ModernStepper* stepper() const { return m_stepper; }
    // One chip per offered day count within the range, in the order given.
    const QList<QuickPickChip*>& chips() const { return m_chips; }

Q_SIGNALS:
    void daysChanged(int days);

private:
    int m_days;
    ModernStepper* m_stepper;
    QList<QuickPickChip*> m_chips;
    QList<int> m_chipDays;
};
