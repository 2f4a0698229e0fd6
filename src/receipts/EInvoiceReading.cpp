// Reading a received e-invoice with its checks and discount tiers.
#include "receipts/EInvoiceReading.h"

#include "einvoice_reading/CalculationChecker.h"
#include "einvoice_reading/EInvoiceParser.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>

EInvoiceReading EInvoiceReading::make(EInvoiceDocument document)
{
    EInvoiceReading reading;
    reading.checks = CalculationChecker::check(document);
    reading.skonto = SkontoParser::parse(document);
    reading.document = std::move(document);
    return reading;
}

std::optional<EInvoiceReading> EInvoiceReading::read(const QByteArray& bytes, const std::optional<QString>& fileName)
{
    EInvoiceParser::Result parsed = EInvoiceParser::parse(bytes, fileName);
    auto* document = std::get_if<EInvoiceDocument>(&parsed);
    if (!document)
        return std::nullopt;
    return make(std::move(*document));
}

int EInvoiceReading::warningCount() const
{
    return int(std::count_if(checks.begin(), checks.end(),
        [](const CheckResult& result) { return result.severity == CheckResult::Severity::warning; }));
}

std::optional<Date> EInvoiceReading::localDay(const std::optional<QDate>& day)
{
    if (!day || !day->isValid())
        return std::nullopt;
    const QDateTime noon(*day, QTime(12, 0), Qt::LocalTime);
    if (!noon.isValid())
        return std::nullopt;
    return Date::fromDateTime(noon);
}
