// The service-period modes of recurring templates.
#include "recurring/RecurringServicePeriodMode.h"

#include "model/RecurringInvoice.h"
#include "store/LocalizedStrings.h"

// Converts a template's service-period mode between its stored text and the enum, and supplies the
// German texts that describe it. A template's mode is read through of, which hands the stored text
// to fromRawValue; rawValue gives the text back. The generation day is the fallback in both
// directions.
RecurringServicePeriodMode RecurringServicePeriodMode::fromRawValue(const QString& raw)
{
    // The comparison is exact, including case, and must use the same strings as rawValue;
    // otherwise a stored mode would read back as the generation day.
    if (raw == QLatin1String("currentPeriod"))
        return currentPeriod;
    if (raw == QLatin1String("previousPeriod"))
        return previousPeriod;
    return generationDay;
}

RecurringServicePeriodMode RecurringServicePeriodMode::of(const RecurringInvoice& recurring)
{
    // Read from the template on each call, so a changed mode takes effect at once.
    return fromRawValue(recurring.servicePeriodModeRaw());
}

QList<RecurringServicePeriodMode> RecurringServicePeriodMode::allCases()
{
    return { generationDay, currentPeriod, previousPeriod };
}

QString RecurringServicePeriodMode::rawValue() const
{
    switch (m_value) {
    case currentPeriod:
        return QStringLiteral("currentPeriod");
    case previousPeriod:
        return QStringLiteral("previousPeriod");
    // The default mode leaves the switch and shares the return below, so the function returns a
    // text on every path.
    case generationDay:
        break;
    }
    return QStringLiteral("generationDay");
}

QString RecurringServicePeriodMode::title() const
{
    // The German text is itself what LocalizedStrings is asked for, so rewording it here also
    // changes the lookup.
    switch (m_value) {
    case currentPeriod:
        return LocalizedStrings::text(QStringLiteral("Laufende Periode"));
    case previousPeriod:
        return LocalizedStrings::text(QStringLiteral("Abgelaufene Periode"));
    case generationDay:
        break;
    }
    return LocalizedStrings::text(QStringLiteral("Erstellungstag"));
}

// The generation day is worded as a date and the other two as a period, matching serviceDates,
// which fills either the delivery date or the period's start and end.
QString RecurringServicePeriodMode::summary() const
{
    switch (m_value) {
    case currentPeriod:
        return LocalizedStrings::text(QStringLiteral("Leistungszeitraum: laufende Periode"));
    case previousPeriod:
        return LocalizedStrings::text(QStringLiteral("Leistungszeitraum: abgelaufene Periode"));
    case generationDay:
        break;
    }
    return LocalizedStrings::text(QStringLiteral("Leistungsdatum: Erstellungstag"));
}

// The wording follows the dates serviceDates sets: both periods end on the day before an
// occurrence, the next one or the current one.
QString RecurringServicePeriodMode::explanation() const
{
    switch (m_value) {
    case currentPeriod:
        return LocalizedStrings::text(QStringLiteral(
            "Jede Rechnung weist den Zeitraum vom Erstellungstag bis zum Tag vor der nächsten Rechnung aus – "
            "für Leistungen, die im Voraus berechnet werden."));
    case previousPeriod:
        return LocalizedStrings::text(QStringLiteral(
            "Jede Rechnung weist den zurückliegenden Zeitraum bis zum Tag vor dem Erstellungstag aus – "
            "für Leistungen, die nachträglich berechnet werden."));
    case generationDay:
        break;
    }
    return LocalizedStrings::text(QStringLiteral("Jede Rechnung trägt ihren Erstellungstag als Leistungsdatum."));
}

QString RecurringServicePeriodMode::explanation(int leadDays) const
{
    // The general text lets the period begin on the creation day. With 1 or more lead days the
    // invoice is created before its period starts, so that sentence would not hold; with 0 the two
    // days are the same.
    if (m_value == currentPeriod && leadDays >= 1)
        return LocalizedStrings::text(QStringLiteral("recurring.servicePeriod.currentWithLead"));
    return explanation();
}
