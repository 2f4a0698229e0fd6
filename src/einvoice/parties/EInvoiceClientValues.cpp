// The client values of the e-invoice writers.
#include "einvoice/parties/EInvoiceClientValues.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "tax/CountryNameNormalizer.h"

EInvoiceClientValues EInvoiceClientValues::fromClient(const Client& client)
{
    EInvoiceClientValues values;
    values.clientSalutation = ClientSalutation::fromRawValue(client.salutation().value_or(QString()));
    values.academicTitle = client.academicTitle();
    values.firstName = client.firstName();
    values.lastName = client.lastName();
    values.companyName = client.companyName();
    values.displayName = client.displayName();
    values.countryCode = CountryNameNormalizer::isoCode(client.country());
    values.outputCountry = values.countryCode.value_or(client.country());
    values.email = client.email();
    values.phone = client.phone();
    return values;
}

std::optional<EInvoiceClientValues> EInvoiceClientValues::of(const Invoice& invoice)
{
    if (const Client* client = invoice.client())
        return fromClient(*client);
    return std::nullopt;
}

QString EInvoiceClientValues::outputCountryOf(const Invoice& invoice)
{
    const std::optional<EInvoiceClientValues> values = of(invoice);
    return values ? values->outputCountry : QStringLiteral("DE");
}
