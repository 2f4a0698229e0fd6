// The report basis and its texts.
#include "reports/ReportDateBasis.h"

#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

ReportDateBasis ReportDateBasis::fromStored(const QString& raw)
{
    return raw == QLatin1String("document") ? document : payment;
}

QString ReportDateBasis::rawValue() const
{
    return m_value == document ? QStringLiteral("document") : QStringLiteral("payment");
}

QString ReportDateBasis::title() const
{
    return LocalizedStrings::text(QStringLiteral("report.basis.") + rawValue());
}

QString ReportDateBasis::explanation() const
{
    // In the active company's country's words: Swiss and Austrian law name the two bases otherwise.
    return CurrencyStore::companyCountry().localizedText(
        QStringLiteral("report.basis.") + rawValue() + QStringLiteral(".explanation"));
}
