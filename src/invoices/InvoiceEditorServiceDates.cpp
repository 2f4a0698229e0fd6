// The service dates of the invoice editor: the four entry modes, the month period, the day ranges
// and the day that decides the VAT rates.
#include "invoices/InvoiceEditorViewModel.h"

#include <QDate>

namespace {

Date startOfDay(const QDate& day)
{
    return Date::fromDateTime(day.startOfDay());
}

} // namespace

DeliveryEntryMode InvoiceEditorViewModel::deliveryEntryMode() const
{
    if (m_deliveryIsDays)
        return DeliveryEntryMode::days;
    if (m_deliveryIsPeriod)
        return m_deliveryIsMonth ? DeliveryEntryMode::month : DeliveryEntryMode::period;
    return DeliveryEntryMode::date;
}

void InvoiceEditorViewModel::setDeliveryEntryMode(DeliveryEntryMode mode)
{
    setDeliveryIsDays(mode == DeliveryEntryMode::days);
    switch (mode) {
    case DeliveryEntryMode::period:
        setDeliveryIsPeriod(true);
        setDeliveryIsMonth(false);
        break;
    case DeliveryEntryMode::month: {
        setDeliveryIsPeriod(true);
        setDeliveryIsMonth(true);
        QDate day = m_servicePeriodStart.localDay();
        if (!day.isValid())
            day = QDate::currentDate();
        applyServiceMonth(day.year(), day.month());
        break;
    }
    case DeliveryEntryMode::date:
        setDeliveryIsPeriod(false);
        break;
    case DeliveryEntryMode::days:
        setDeliveryIsPeriod(false);
        if (m_serviceDayDrafts.isEmpty()) {
            const Date now = Date::now();
            setServiceDayDrafts({ ServiceDayDraft { QUuid::createUuid(), now, now, false } });
        }
        break;
    }
}

void InvoiceEditorViewModel::applyServiceMonth(int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    const QDate last(year, month, first.daysInMonth());
    if (!last.isValid())
        return;
    setServicePeriodStart(startOfDay(first));
    setServicePeriodEnd(startOfDay(last));
}

QList<ServiceDays::Entry> InvoiceEditorViewModel::serviceDayRanges() const
{
    QList<ServiceDays::Entry> ranges;
    ranges.reserve(m_serviceDayDrafts.size());
    for (const ServiceDayDraft& draft : m_serviceDayDrafts)
        ranges.append({ draft.start, draft.isRange ? draft.end : draft.start });
    return ServiceDays::normalized(ranges);
}

bool InvoiceEditorViewModel::isWholeMonth(const Date& start, const Date& end)
{
    const QDate first = start.localDay();
    if (!first.isValid() || first.day() != 1)
        return false;
    return end.localDay() == QDate(first.year(), first.month(), first.daysInMonth());
}

Date InvoiceEditorViewModel::taxReferenceDate() const
{
    if (!m_hasDeliveryDate)
        return m_invoiceDate;
    if (m_deliveryIsDays) {
        const QList<ServiceDays::Entry> ranges = serviceDayRanges();
        return ranges.isEmpty() ? m_invoiceDate : ranges.last().end;
    }
    if (m_deliveryIsPeriod)
        return std::max(m_servicePeriodStart, m_servicePeriodEnd);
    return m_deliveryDate;
}
