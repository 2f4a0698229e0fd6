// The numbers already in use in a company, and the check of the next number that the numbering
// settings let the user set.
#pragma once

#include "company/scope/CompanyScope.h"
#include "store/Date.h"
#include "store/Result.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class EntityDescription;
class ObjectContext;

struct TakenNumbers
{
    QSet<QString> invoices;
    QSet<QString> quotes;
    QSet<QString> customers;
    QSet<QString> articles;

    // The non-empty texts of the attribute among the entity's records of the company, as stored.
    // A failed fetch is an error, never an empty set.
    static Result<QSet<QString>> load(
        const QString& attribute, const EntityDescription& entity, const CompanyScope& scope, ObjectContext& context);
    // The four sets of the company.
    static Result<TakenNumbers> load(const CompanyScope& scope, ObjectContext& context);

    // Whether the number text is in use in the sequence base's set; never with `checksTaken` off
    // (sequences whose numbers differ per customer), never for order confirmations and delivery notes.
    bool contains(const QString& number, const QString& base, bool checksTaken) const;

    // The text of a number: the prefix and the pattern expanded with today's date; without pattern
    // (customer and article numbers) the prefix and the number with at least three digits.
    static QString numberText(
        qint64 number, const QString& prefix, const std::optional<QString>& pattern, const Date& today = Date::now());

    using TextOfNumber = std::function<QString(qint64)>;
    using IsTaken = std::function<bool(const QString&)>;
    // The first number from the larger of the requested one and the counter + 1 whose text is not
    // taken, trying 10000 numbers; none when every one of them is taken, so that no number is ever
    // proposed untested.
    static std::optional<qint64> nextFreeNumber(
        qint64 requested, std::optional<qint64> counter, const TextOfNumber& text, const IsTaken& taken);
    // Nothing when the requested number is the next free one; else why not, naming the free one
    // (or saying that none was found).
    static std::optional<QString> checkNextNumber(
        qint64 requested, std::optional<qint64> counter, const TextOfNumber& text, const IsTaken& taken);
};
