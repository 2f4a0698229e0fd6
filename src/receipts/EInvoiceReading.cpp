// Received e-invoices with their checks and discount tiers.
#include "receipts/EInvoiceReading.h"

#include "einvoice_reading/CalculationChecker.h"
#include "einvoice_reading/EInvoiceParser.h"

#include <algorithm>

std::optional<EInvoiceReading> EInvoiceReading::read(const QByteArray& data, const std::optional<QString>& fileName)
{
    // Both functions share one parse, so they agree on the same bytes; the reason, held as the
    // variant's string, ends here.
    std::variant<EInvoiceReading, QString> read = readOrReason(data, fileName);
    if (EInvoiceReading* reading = std::get_if<EInvoiceReading>(&read))
        return std::move(*reading);
    return std::nullopt;
}

std::variant<EInvoiceReading, QString> EInvoiceReading::readOrReason(
    const QByteArray& data, const std::optional<QString>& fileName)
{
    EInvoiceParser::Result parsed = EInvoiceParser::parse(data, fileName);
    if (EInvoiceDocument* document = std::get_if<EInvoiceDocument>(&parsed))
        return make(std::move(*document));
    // With no document in the result, the parse error must be the alternative held; std::get would
    // throw on a third one.
    return std::get<EInvoiceParseError>(parsed).errorDescription();
}

EInvoiceReading EInvoiceReading::make(EInvoiceDocument document)
{
    EInvoiceReading reading;
    // Checks and tiers are worked out before the document is moved into the reading, because its
    // contents can't be relied on afterwards.
    reading.checks = CalculationChecker::check(document);
    reading.skonto = SkontoParser::parse(document);
    reading.document = std::move(document);
    return reading;
}

int EInvoiceReading::warningCount() const
{
    return int(std::count_if(checks.cbegin(), checks.cend(),
        [](const CheckResult& check) { return check.severity == CheckResult::Severity::warning; }));
}

std::optional<Date> EInvoiceReading::localDay(const std::optional<QDate>& day, const QTimeZone& zone)
{
    if (!day || !day->isValid())
        return std::nullopt;
    // An invalid zone is replaced by the system's, since a QDateTime built with it would be
    // invalid and the day would be lost.
    const QDateTime noon(*day, QTime(12, 0), zone.isValid() ? zone : QTimeZone::systemTimeZone());
    if (!noon.isValid())
        return std::nullopt;
    return Date::fromDateTime(noon);
}
