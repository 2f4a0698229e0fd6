// A received e-invoice as the screens keep it: the read document, its plausibility checks and the
// early-payment discount tiers of its payment terms.
#pragma once

#include "einvoice_reading/CheckResult.h"
#include "einvoice_reading/EInvoiceDocument.h"
#include "einvoice_reading/SkontoParser.h"
#include "store/Date.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

struct EInvoiceReading
{
    EInvoiceDocument document;
    // As the checker produced them: unsorted here, unfiltered.
    QList<CheckResult> checks;
    QList<SkontoParser::Tier> skonto;

    // The checks and tiers of a read document.
    static EInvoiceReading make(EInvoiceDocument document);
    // Parses the bytes (bare XML or a hybrid PDF); none when they hold no readable e-invoice, the
    // parser's reason dropped. Pure: any thread, several at once.
    static std::optional<EInvoiceReading> read(const QByteArray& bytes, const std::optional<QString>& fileName);

    // Warnings only; passed results and hints do not count.
    int warningCount() const;
    // The calendar day of the e-invoice at noon in the current time zone, so that no offset moves
    // it to a neighbouring day; none for none.
    static std::optional<Date> localDay(const std::optional<QDate>& day);
};
