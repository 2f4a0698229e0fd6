// The profile of a received e-invoice, told by its guideline identifier.
#pragma once

#include <QString>

#include <optional>

class EInvoiceProfile
{
public:
    enum class Kind { xrechnung, facturX, zugferd1, peppolBIS, en16931, unknown };

    EInvoiceProfile() = default;
    static EInvoiceProfile xrechnung(QString version) { return { Kind::xrechnung, std::move(version) }; }
    // Level "MINIMUM", "BASIC WL", "BASIC", "EN 16931" or "EXTENDED".
    static EInvoiceProfile facturX(QString level) { return { Kind::facturX, std::move(level) }; }
    static EInvoiceProfile zugferd1() { return { Kind::zugferd1, {} }; }
    static EInvoiceProfile peppolBIS() { return { Kind::peppolBIS, {} }; }
    static EInvoiceProfile en16931() { return { Kind::en16931, {} }; }
    static EInvoiceProfile unknown() { return { Kind::unknown, {} }; }

    static EInvoiceProfile detect(const std::optional<QString>& customizationID);

    Kind kind() const { return m_kind; }
    // The XRechnung version or the Factur-X level; empty for the other kinds.
    const QString& payload() const { return m_payload; }
    QString displayName() const;
    // Minimum and Basic WL carry no lines and are no complete invoice.
    bool isCompleteInvoice() const;

    bool operator==(const EInvoiceProfile&) const = default;

private:
    EInvoiceProfile(Kind kind, QString payload)
        : m_kind(kind)
        , m_payload(std::move(payload))
    { }

    Kind m_kind = Kind::unknown;
    QString m_payload;
};
