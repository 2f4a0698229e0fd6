// The identity of a number sequence: the company it belongs to and the name of the sequence, with
// the one text form that the counter rows store in their `type`.
#pragma once

#include "company/scope/CompanyScope.h"

#include <QHashFunctions>
#include <QString>

class CompanyProfile;

class SequenceKey
{
public:
    // The name of a sequence within its company; any text is accepted.
    class Base
    {
    public:
        explicit Base(QString rawValue)
            : m_rawValue(std::move(rawValue))
        { }
        const QString& rawValue() const { return m_rawValue; }
        bool operator==(const Base&) const = default;

        static Base invoice() { return Base(QStringLiteral("invoice")); }
        static Base quote() { return Base(QStringLiteral("quote")); }
        static Base cancellation() { return Base(QStringLiteral("cancellation")); }
        static Base creditNote() { return Base(QStringLiteral("creditNote")); }
        static Base deposit() { return Base(QStringLiteral("deposit")); }
        static Base correction() { return Base(QStringLiteral("correction")); }
        static Base orderConfirmation() { return Base(QStringLiteral("orderConfirmation")); }
        static Base deliveryNote() { return Base(QStringLiteral("deliveryNote")); }
        static Base customer() { return Base(QStringLiteral("customer")); }
        static Base article() { return Base(QStringLiteral("article")); }
        static Base expense() { return Base(QStringLiteral("expense")); }

    private:
        QString m_rawValue;
    };

    // The start of every per-customer invoice base.
    static constexpr char clientBasePrefix[] = "invoice-kd-";

    SequenceKey(CompanyScope scope, Base base)
        : m_scope(std::move(scope))
        , m_base(std::move(base))
    { }

    const CompanyScope& scope() const { return m_scope; }
    const Base& base() const { return m_base; }

    // The text form: the base for the main company; for an additional company "co", its UUID as 32
    // lower-case hexadecimal digits, "-" and the base.
    QString description() const;
    // The text form of a base for a company record: an additional company gives its own scope, any
    // other profile or no record the main company.
    static QString storageKey(const QString& base, const CompanyProfile* company);
    // Reads a text form back. Never fails: a text that is not in the additional-company form is a
    // main-company key whose base is the whole text.
    static SequenceKey fromStorageKey(const QString& text);
    // The base of the per-customer invoice sequence of a customer number: "invoice-kd-" and the
    // number trimmed, upper-cased and escaped; "invoice-kd-h" and its SHA-256 in hexadecimal when
    // the escaped number would be longer than 120 characters.
    static QString clientKey(const QString& customerNumber);
    // Whether the base is "invoice" or a per-customer invoice base.
    static bool isInvoiceBase(const QString& base);

    bool operator==(const SequenceKey&) const = default;

private:
    CompanyScope m_scope;
    Base m_base;
};

size_t qHash(const SequenceKey::Base& base, size_t seed = 0);
size_t qHash(const SequenceKey& key, size_t seed = 0);
