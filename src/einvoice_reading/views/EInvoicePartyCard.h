// The card of one party of a received e-invoice: name, trading name, address, tax and registration
// identifiers, electronic address and contact. It has no actions; every value can be selected.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"
#include "ui/views/CardContainer.h"

#include <QStringList>

class EInvoicePartyCard : public CardContainer
{
    Q_OBJECT

public:
    // The title is a key of the string tables ("Verkäufer", "Käufer").
    EInvoicePartyCard(
        const QString& title, const QString& icon, const EInvoiceDocument::Party& party, QWidget* parent = nullptr);

    // The address as display lines: the lines as written, postal code and city, then the country's
    // name in the interface language with the subdivision. Possibly empty.
    static QStringList addressLines(const EInvoiceDocument::Address& address);
};
