// One finding of the plausibility checks on a received e-invoice.
#pragma once

#include "einvoice_reading/Decimal.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

// The checks tab names a finding from its topic, severity, rule and values, so the topic carries
// exactly what it is about. Topics compare decimals by value (19 == 19.00).
struct CheckResult
{
    enum class Severity { passed, warning, info };

    enum class TotalField { lineTotal, netTotal, grossTotal, amountDue, vatBreakdown };
    enum class CoreField { number, issueDate, currency, sellerName, buyerName };

    struct LineMismatch
    {
        // The line's identifier, or its position from 1 when it has none.
        QString line;
        Decimal expected;
        Decimal actual;
        bool operator==(const LineMismatch&) const = default;
    };

    // The topics, one type each, in the order of their cases.
    struct VATAmount
    {
        // 1-based entry of the breakdown; absent when it has a single entry.
        std::optional<int> position;
        Decimal basis;
        Decimal rate;
        bool operator==(const VATAmount&) const = default;
    };
    struct CategoryBasis
    {
        std::optional<QString> categoryCode;
        Decimal rate;
        bool operator==(const CategoryBasis&) const = default;
    };
    struct LineAmounts
    {
        QList<LineMismatch> mismatches;
        bool operator==(const LineAmounts&) const = default;
    };
    struct CoreData
    {
        QList<CoreField> missing;
        bool operator==(const CoreData&) const = default;
    };
    struct UnknownSpecification
    {
        QString customizationID;
        bool operator==(const UnknownSpecification&) const = default;
    };
    struct TotalsMissing
    {
        QList<TotalField> fields;
        bool operator==(const TotalsMissing&) const = default;
    };
    // Topics without values: the sum rules BR-CO-10 to BR-CO-16 and two core-data hints.
    template <int Case> struct Plain
    {
        bool operator==(const Plain&) const = default;
    };
    using LineTotal = Plain<0>;
    using AllowanceTotal = Plain<1>;
    using ChargeTotal = Plain<2>;
    using NetTotal = Plain<3>;
    using VATTotal = Plain<4>;
    using GrossTotal = Plain<5>;
    using AmountDue = Plain<6>;
    using SellerTaxIdentifier = Plain<7>;
    using PaymentTerms = Plain<8>;

    using Topic
        = std::variant<VATAmount, CategoryBasis, LineAmounts, CoreData, UnknownSpecification, TotalsMissing, LineTotal,
            AllowanceTotal, ChargeTotal, NetTotal, VATTotal, GrossTotal, AmountDue, SellerTaxIdentifier, PaymentTerms>;

    QUuid id = QUuid::createUuid();
    Severity severity = Severity::passed;
    // "BR-CO-10" … "BR-CO-17", "BR-CO-25"; absent for the system's own tests.
    std::optional<QString> rule;
    QString title;
    // Absent for every passed result.
    std::optional<QString> detail;
    Topic topic;
    // The value the test computed and the one the document states.
    std::optional<Decimal> expected;
    std::optional<Decimal> actual;

    // The case names, as the raw values of the two field lists.
    static QString name(TotalField field);
    static QString name(CoreField field);
};
