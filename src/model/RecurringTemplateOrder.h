// The order of recurring templates in lists, and the facts about a template that it rests on.
#pragma once

#include "store/Date.h"

#include <QString>

class RecurringInvoice;

namespace RecurringTemplateOrder {

// `isActive` for a template of the main company, `activeInCompany` for one of an additional company.
bool effectiveIsActive(const RecurringInvoice& t);
// The days an invoice of the current period is created ahead: only in the mode "currentPeriod", at most
// 6 (weekly), 27 (monthly, also for a missing or unknown interval) or 60 (quarterly, yearly).
int effectiveLeadDays(const RecurringInvoice& t);
// The same rule over the raw values (an archived template).
int effectiveLeadDays(int leadDays, const QString& servicePeriodModeRaw, const QString& intervalRaw);
// The day the invoice of a period is created: the period start less the effective lead days.
Date creationDate(const RecurringInvoice& t, const Date& periodStart);
// Effectively active, with a client that is not deleted, and its next invoice on or before its end day.
bool hasUpcomingInvoice(const RecurringInvoice& t);
// True when `a` comes before `b`: templates with an upcoming invoice first, among them the earlier
// creation day of the next invoice; then the name in the locale's order with numbers by value; then
// the earlier creation; then the upper-case text of the id.
bool listOrder(const RecurringInvoice& a, const RecurringInvoice& b);

} // namespace RecurringTemplateOrder
