// A UN/ECE Recommendation 20 unit code that a company's own unit can stand for in e-invoices, with
// the key of its label.
#pragma once

#include <QHashFunctions>
#include <QList>
#include <QMetaType>
#include <QString>

struct EInvoiceUnitCode
{
    QString code;
    QString labelKey;

    bool operator==(const EInvoiceUnitCode&) const = default;

    // The twenty codes offered for own units, in menu order; labels under "unitCode.<code>".
    static const QList<EInvoiceUnitCode>& all();
    // The entry of the list with that code; an entry whose code and label key are both the code when
    // the list has none (a stored code outside the list survives editing).
    static EInvoiceUnitCode entry(const QString& code);
    // The label in the interface language; a code outside the list comes back as it is.
    static QString label(const QString& code);
    // For pickers and hints: "Stunde (HUR)", or the bare code when it has no label of its own.
    static QString displayText(const QString& code);
};

size_t qHash(const EInvoiceUnitCode& code, size_t seed = 0);

Q_DECLARE_METATYPE(EInvoiceUnitCode)
