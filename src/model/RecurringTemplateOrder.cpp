// The order of recurring templates in lists.
#include "model/RecurringTemplateOrder.h"

#include "model/Client.h"
#include "model/RecurringInvoice.h"

#include "store/StringFolding.h"

#include <QDate>

#include <algorithm>

namespace {

// The final tie-breaker of listOrder: templates that agree in everything else still get a fixed
// order as long as their ids differ.
QString idText(const RecurringInvoice& t)
{
    return t.id().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

namespace RecurringTemplateOrder {

bool effectiveIsActive(const RecurringInvoice& t)
{
    return t.companyID() ? t.activeInCompany() : t.isActive();
}

int effectiveLeadDays(const RecurringInvoice& t)
{
    return effectiveLeadDays(t.leadDays(), t.servicePeriodModeRaw(), t.intervalRaw());
}

int effectiveLeadDays(int leadDays, const QString& servicePeriodModeRaw, const QString& interval)
{
    if (servicePeriodModeRaw != QLatin1String("currentPeriod") || leadDays <= 0)
        return 0;
    // The default also serves any interval not named below. With "weekly", 10 lead days become 6;
    // with "quarterly" they stay 10, and 90 become 60.
    int cap = 27;
    if (interval == QLatin1String("weekly"))
        cap = 6;
    else if (interval == QLatin1String("quarterly") || interval == QLatin1String("yearly"))
        cap = 60;
    return std::min(leadDays, cap);
}

// A weekly template in the mode "currentPeriod" with 10 lead days and a period start of 15 March
// gives 9 March, since the lead is capped at 6.
Date creationDate(const RecurringInvoice& t, const Date& periodStart)
{
    const int lead = effectiveLeadDays(t);
    return lead == 0 ? periodStart : periodStart.addingDays(-lead);
}

bool hasUpcomingInvoice(const RecurringInvoice& t)
{
    if (!effectiveIsActive(t))
        return false;
    const Client* client = t.client();
    // The null test has to come first, as the other checks go through the pointer.
    if (!client || client->isDeleted() || !client->managedObjectContext() || !client->isValid())
        return false;
    const std::optional<Date> end = t.endDate();
    // Before the first moment of the day after the end: on the end's day or earlier. The days
    // are compared directly, without working out that moment through the time zone each time.
    return !end || t.nextGenerationDate().localDay() <= end->localDay();
}

bool listOrder(const RecurringInvoice& a, const RecurringInvoice& b)
{
    const bool aUpcoming = hasUpcomingInvoice(a);
    const bool bUpcoming = hasUpcomingInvoice(b);
    if (aUpcoming != bUpcoming)
        return aUpcoming;
    // Both sides agree at this point. If neither has an upcoming invoice, the dates are skipped
    // and the name decides.
    if (aUpcoming) {
        const QDate aDay = creationDate(a, a.nextGenerationDate()).localDay();
        const QDate bDay = creationDate(b, b.nextGenerationDate()).localDay();
        // Compared by calendar day, so two templates due at different hours of one day count as
        // equal here and go on to the name.
        if (aDay != bDay)
            return aDay < bDay;
    }
    const int names = StringFolding::compare(a.name(), b.name(), SortDescriptor::Comparison::Localized);
    if (names != 0)
        return names < 0;
    if (a.createdAt() != b.createdAt())
        return a.createdAt() < b.createdAt();
    return idText(a) < idText(b);
}

} // namespace RecurringTemplateOrder
