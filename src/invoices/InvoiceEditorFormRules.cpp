// The small rules the editor's cards apply while the user edits: period and day ranges kept in
// order, the next proposed service day, direct debit, the reverse-charge VAT-ID hint, the delivery
// address and the deposit ticks.
#include "invoices/InvoiceEditorViewModel.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "tax/CompanyCountry.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/Money.h"
#include "tax/TaxModeRules.h"

// Stores the new start first and then pulls the end up to it when the start lies later, so start
// and end stay in order. With 1 to 5 March stored, a start of 9 March gives 9 to 9 March; a start
// of 3 March leaves the end alone.
void InvoiceEditorViewModel::setServicePeriodStartInOrder(const Date& start)
{
    setServicePeriodStart(start);
    if (start > m_servicePeriodEnd)
        setServicePeriodEnd(start);
}

// The mirror of setServicePeriodStartInOrder: here the end wins and an overtaken start moves back
// to it.
void InvoiceEditorViewModel::setServicePeriodEndInOrder(const Date& end)
{
    setServicePeriodEnd(end);
    if (end < m_servicePeriodStart)
        setServicePeriodStart(end);
}

// Leaves one free day after the last range in the list: an end on 3 March proposes 5 March.
// Without ranges it proposes today, and when the later date has no valid local day it repeats the
// last end.
Date InvoiceEditorViewModel::proposedServiceDay() const
{
    const QList<ServiceDays::Entry> ranges = serviceDayRanges();
    if (ranges.isEmpty())
        return Date::now();
    const Date end = ranges.last().end;
    const Date next = end.addingDays(2);
    return next.localDay().isValid() ? next : end;
}

// A new row starts and ends on the proposed day even when it is a range; the user widens it
// afterwards through updateServiceDay.
void InvoiceEditorViewModel::addServiceDay(bool isRange)
{
    const Date day = proposedServiceDay();
    QList<ServiceDayDraft> rows = m_serviceDayDrafts;
    rows.append(ServiceDayDraft { QUuid::createUuid(), day, day, isRange });
    setServiceDayDrafts(rows);
}

void InvoiceEditorViewModel::removeServiceDay(const QUuid& id)
{
    QList<ServiceDayDraft> rows = m_serviceDayDrafts;
    rows.removeIf([&id](const ServiceDayDraft& row) { return row.id == id; });
    setServiceDayDrafts(rows);
}

// Replaces the row with the same id; an unknown id changes no row. In a range the side the user
// moved wins and the other follows: for 3 to 7 March, moving the start to 9 March gives 9 to 9
// March. A row that is no range is stored as given.
void InvoiceEditorViewModel::updateServiceDay(const ServiceDayDraft& row, bool startMoved)
{
    ServiceDayDraft kept = row;
    if (kept.isRange) {
        if (startMoved && kept.start > kept.end)
            kept.end = kept.start;
        else if (!startMoved && kept.end < kept.start)
            kept.start = kept.end;
    }
    QList<ServiceDayDraft> rows = m_serviceDayDrafts;
    for (ServiceDayDraft& existing : rows) {
        if (existing.id == kept.id)
            existing = kept;
    }
    setServiceDayDrafts(rows);
}

// The tick in m_useDirectDebit counts only while the company supports direct debit and the
// selected client uses it.
bool InvoiceEditorViewModel::directDebitInEffect() const
{
    return m_companySupportsSEPADirectDebit && m_selectedClient && m_selectedClient->usesDirectDebit()
        && m_useDirectDebit;
}

// Compares whole cents, so fractions in the doubles do not decide. An empty payment list never
// covers the amount, not even an amount due of zero.
bool InvoiceEditorViewModel::paymentsCoverAmountDue() const
{
    return !m_payments.isEmpty() && Money::wholeCents(paymentsTotal()) >= Money::wholeCents(amountDue());
}

// True when the selected client has no VAT ID, or only blanks, under reverse charge and is in a
// third country, or is a domestic client of a German company. Swiss companies never get the hint,
// and a missing company counts as German.
bool InvoiceEditorViewModel::lacksReverseChargeVATID(const CompanyProfile* company) const
{
    if (m_taxMode != TaxMode::reverseCharge || !m_selectedClient)
        return false;
    const CompanyCountry country
        = company ? CompanyCountry::fromStored(company->country()) : CompanyCountry(CompanyCountry::germany);
    if (country == CompanyCountry::switzerland)
        return false;
    const std::optional<QString> vatID = m_selectedClient->vatID();
    if (vatID && !vatID->trimmed().isEmpty())
        return false;
    const BuyerLocation location = TaxModeRules::buyerLocation(country, m_selectedClient->country(), vatID);
    return location == BuyerLocation::thirdCountry
        || (location == BuyerLocation::domestic && country == CompanyCountry::germany);
}

// Accepts a stored code in any case and with outer blanks, so " at " gives AT. A country outside
// the list, or one stored as a written-out name, gives DE.
QString InvoiceEditorViewModel::homeCountryCode(const CompanyProfile* company)
{
    if (!company)
        return QStringLiteral("DE");
    const QString code = company->country().trimmed().toUpper();
    static const QStringList known { QStringLiteral("DE"), QStringLiteral("AT"), QStringLiteral("CH"),
        QStringLiteral("FR"), QStringLiteral("LU"), QStringLiteral("NL") };
    return known.contains(code) ? code : QStringLiteral("DE");
}

// Proposes a country only while the address is empty, so that one already entered survives. The
// client's country is used as stored when it has no known ISO code.
void InvoiceEditorViewModel::addDeliveryAddress(const CompanyProfile* company)
{
    if (m_deliveryAddress.isEmpty()) {
        DeliveryAddress address = m_deliveryAddress;
        if (m_selectedClient)
            address.country = CountryNameNormalizer::isoCode(m_selectedClient->country()).value_or(m_selectedClient->country());
        else
            address.country = homeCountryCode(company);
        setDeliveryAddress(address);
    }
    setHasDeliveryAddress(true);
}

void InvoiceEditorViewModel::removeDeliveryAddress()
{
    setHasDeliveryAddress(false);
    setDeliveryAddress(DeliveryAddress {});
}

// Works on a copy and hands it to the setter, so the change of the selection passes through one
// place.
void InvoiceEditorViewModel::toggleDeposit(const QUuid& id)
{
    QSet<QUuid> ids = m_selectedDepositIDs;
    if (ids.contains(id))
        ids.remove(id);
    else
        ids.insert(id);
    setSelectedDepositIDs(ids);
}
