// What each generated invoice states as its time of supply: its creation day, the period that
// starts at its occurrence (billed in advance) or the period that ended the day before (in arrears).
#pragma once

#include <QList>
#include <QString>

class RecurringInvoice;

class RecurringServicePeriodMode
{
public:
    enum Value { generationDay, currentPeriod, previousPeriod };

    constexpr RecurringServicePeriodMode(Value value = generationDay) : m_value(value) {}

    // "currentPeriod" and "previousPeriod"; any other or no text is the generation day.
    static RecurringServicePeriodMode fromRawValue(const QString& raw);
    static RecurringServicePeriodMode of(const RecurringInvoice& recurring);
    static QList<RecurringServicePeriodMode> allCases();

    Value value() const { return m_value; }
    QString rawValue() const;
    // "Erstellungstag", "Laufende Periode", "Abgelaufene Periode".
    QString title() const;
    // "Leistungsdatum: Erstellungstag", …
    QString summary() const;
    QString explanation() const;
    // The current period billed with lead days has its own explanation.
    QString explanation(int leadDays) const;

    bool operator==(const RecurringServicePeriodMode&) const = default;

private:
    Value m_value;
};
