// The exemption a tax-exempt document or line names: a statutory reason or a free text.
#pragma once

#include "tax/VATExemptionReason.h"

#include <QHashFunctions>
#include <QString>

#include <optional>
#include <variant>

class VATExemption
{
public:
    static VATExemption preset(VATExemptionReason reason) { return VATExemption(reason); }
    static VATExemption custom(QString text) { return VATExemption(std::move(text)); }

    // A stored `vatExemptionRaw`: nothing when absent or blank; a stored key (trimmed) is its reason;
    // any other text is a free text, trimmed.
    static std::optional<VATExemption> fromStoredValue(const std::optional<QString>& text);
    // The reason's stored key, or the free text.
    QString storedValue() const;

    bool isPreset() const { return std::holds_alternative<VATExemptionReason>(m_value); }
    std::optional<VATExemptionReason> reason() const;
    // The free text of a custom exemption; empty for a preset.
    QString customText() const;

    // The VATEX code of a preset reason; none for a free text.
    std::optional<QString> vatexCode() const;

    bool operator==(const VATExemption& other) const { return m_value == other.m_value; }

private:
    explicit VATExemption(VATExemptionReason reason)
        : m_value(reason)
    { }
    explicit VATExemption(QString text)
        : m_value(std::move(text))
    { }

    std::variant<VATExemptionReason, QString> m_value;
};

size_t qHash(const VATExemption& exemption, size_t seed = 0);
