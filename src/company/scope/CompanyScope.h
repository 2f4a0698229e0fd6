// The company a record or a window belongs to: the main company or one additional company.
#pragma once

#include "store/Predicate.h"

#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <optional>

class CompanyScope
{
public:
    // The main company.
    CompanyScope() = default;
    static CompanyScope main() { return CompanyScope(); }
    static CompanyScope additional(const QUuid& companyID) { return CompanyScope(companyID); }

    // The company of a record's `companyID`: absent is the main company.
    static CompanyScope fromCompanyID(const std::optional<QUuid>& companyID);
    // "main" exactly, or a UUID in its grouped form with digits of either case; anything else is none.
    static std::optional<CompanyScope> fromStoredValue(const QString& text);

    // "main", or the UUID in upper case: the remembered choice and the form in diagnostic texts.
    QString storedValue() const;
    bool isMain() const { return !m_companyID.has_value(); }
    // The identifier of an additional company; none for the main company.
    const std::optional<QUuid>& companyID() const { return m_companyID; }

    // The condition that restricts a fetch to this company, first in an AND with the base condition.
    Predicate predicate(const QString& attribute = QStringLiteral("companyID"),
        const std::optional<Predicate>& base = std::nullopt) const;

    bool operator==(const CompanyScope& other) const = default;

private:
    explicit CompanyScope(const QUuid& companyID)
        : m_companyID(companyID)
    { }

    // None for the main company.
    std::optional<QUuid> m_companyID;
};

size_t qHash(const CompanyScope& scope, size_t seed = 0);

Q_DECLARE_METATYPE(CompanyScope)
