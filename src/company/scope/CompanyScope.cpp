// The company a record or a window belongs to.
#include "company/scope/CompanyScope.h"



#include <QRegularExpression>

// Converts a company choice between its forms: an optional UUID, a stored text and a fetch
// condition. A stored text reads back as an equal scope, since storedValue writes "main" or a
// grouped UUID and fromStoredValue accepts both.
CompanyScope CompanyScope::fromCompanyID(const std::optional<QUuid>& companyID)
{
    return companyID ? additional(*companyID) : main();
}

std::optional<CompanyScope> CompanyScope::fromStoredValue(const QString& text)
{
    if (text == QLatin1String("main"))
        return main();
    // Only the canonical grouped form: QUuid alone would also take braces and other spellings.
    static const QRegularExpression grouped(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!grouped.match(text).hasMatch())
        return std::nullopt;
    return additional(QUuid::fromString(text));
}

QString CompanyScope::storedValue() const
{
    return m_companyID ? m_companyID->toString(QUuid::WithoutBraces).toUpper() : QStringLiteral("main");
}

Predicate CompanyScope::predicate(const QString& attribute, const std::optional<Predicate>& base) const
{
    // The main company has no identifier, so its side of the comparison is an invalid QVariant.
    const Predicate company = m_companyID ? Predicate::equal(attribute, QVariant::fromValue(*m_companyID))
                                          : Predicate::equal(attribute, QVariant());
    return base ? Predicate::all({ company, *base }) : company;
}

size_t qHash(const CompanyScope& scope, size_t seed)
{
    // The leading 1 or 0 records whether an identifier takes part in the hash, in step with the
    // equality of the optional.
    return scope.companyID() ? qHashMulti(seed, 1, *scope.companyID()) : qHashMulti(seed, 0);
}
