// A received e-invoice as the application keeps it: the read document with the results of its
// calculation checks and its early-payment discount tiers. What the readable e-invoice view and the
// expense editor show; the expense draft is drawn from it.
#pragma once

#include "einvoice_reading/CheckResult.h"
#include "einvoice_reading/EInvoiceDocument.h"
#include "einvoice_reading/SkontoParser.h"

#include "store/Date.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <variant>

struct EInvoiceReading
{
    EInvoiceDocument document;
    QList<CheckResult> checks;
    QList<SkontoParser::Tier> skonto;

    // Parses the bytes (XML, or a PDF with embedded XML); none when they hold no readable e-invoice,
    // the reason dropped. Any thread.
    static std::optional<EInvoiceReading> read(const QByteArray& data, const std::optional<QString>& fileName);
    // As read(), or the reader's own German text of why there is none.
    static std::variant<EInvoiceReading, QString> readOrReason(
        const QByteArray& data, const std::optional<QString>& fileName);
    // The document with its checks and tiers.
    static EInvoiceReading make(EInvoiceDocument document);

    // The checks of severity warning.
    int warningCount() const;

    // An e-invoice's day (a calendar day without a zone) as 12:00 of that day in the zone, so that no
    // offset moves it to a neighbouring day; none for an absent or invalid day.
    static std::optional<Date> localDay(
        const std::optional<QDate>& day, const QTimeZone& zone = QTimeZone::systemTimeZone());
};
