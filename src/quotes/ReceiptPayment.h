// The payment a receipt confirms: the amount received, its day or days and how it was paid, as the
// receipt is made from an invoice's payment ledger.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/Date.h"

#include <QList>
#include <QString>

#include <optional>

struct ReceiptPayment
{
    enum class Method { bankTransfer, cash, paypal, creditCard, other, directDebit };

    double amount = 0;
    Date date;
    std::optional<Method> method;
    // The payment days covered, at most one per calendar day.
    QList<Date> dates;

    // One date: the payment's date in the language's numeric style; several: each of `dates`, joined
    // with ", ".
    QString datesText(std::optional<DocumentLanguage> language) const;
    // The printed word of the method in the document language; empty without a method.
    static QString methodText(std::optional<Method> method, std::optional<DocumentLanguage> language);
};
