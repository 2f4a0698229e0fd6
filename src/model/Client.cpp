// The entity Client.
#include "model/Client.h"

#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/RecurringInvoice.h"

#include <QDateTime>

#define TW_CLASS Client
TALLWICK_DEFINE_ENTITY(Client, TALLWICK_CLIENT_PROPERTIES,
    .index({QStringLiteral("companyID")}))
#undef TW_CLASS

void Client::awakeFromInsert()
{
    setIsCompany(false);
    setUsesDirectDebit(false);
    setStreet(QString());
    setPostalCode(QString());
    setCity(QString());
    setCountry(QStringLiteral("DE"));
    setCreatedAt(Date::now());
    setUpdatedAt(Date::now());
}
