// One finding about an invoice's e-invoice data, shown to the user beside the form field it concerns.
#pragma once

#include <QString>
#include <QUuid>

struct EInvoiceValidationIssue
{
    QUuid id = QUuid::createUuid();
    // Already localised.
    QString message;
    // The dotted key of the form field, such as "client.vatID" or "invoice.debtorIBAN".
    QString field;
};
