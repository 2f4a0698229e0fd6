// The exemption a tax-exempt document or line names.
#include "tax/VATExemption.h"

#include "tax/TextTrimming.h"

// Converts an exemption between its stored text and a variant holding either a statutory reason or
// a free text. fromStoredValue tries the trimmed text as a key first, so " de.4.16 " becomes the
// preset, and storedValue writes back the key or the text. The accessors ask the variant which
// form it holds and return an empty result for the other one.
std::optional<VATExemption> VATExemption::fromStoredValue(const std::optional<QString>& text)
{
    const std::optional<QString> trimmed = TextTrimming::nonEmptyTrimmed(text);
    if (!trimmed)
        return std::nullopt;
    if (const std::optional<VATExemptionReason> reason = VATExemptionReason::fromRawValue(*trimmed))
        return preset(*reason);
    // Keeps the trimmed text, so storedValue does not give back the outer white space.
    return custom(*trimmed);
}

QString VATExemption::storedValue() const
{
    if (const auto* reason = std::get_if<VATExemptionReason>(&m_value))
        return reason->rawValue();
    // With the reason ruled out above, the variant holds the text.
    return std::get<QString>(m_value);
}

std::optional<VATExemptionReason> VATExemption::reason() const
{
    if (const auto* reason = std::get_if<VATExemptionReason>(&m_value))
        return *reason;
    return std::nullopt;
}

QString VATExemption::customText() const
{
    if (const auto* text = std::get_if<QString>(&m_value))
        return *text;
    return {};
}

std::optional<QString> VATExemption::vatexCode() const
{
    if (const auto* reason = std::get_if<VATExemptionReason>(&m_value))
        return reason->vatexCode();
    return std::nullopt;
}

size_t qHash(const VATExemption& exemption, size_t seed)
{
    // The form (0 preset, 1 free text) keeps a free text equal to a key apart from the preset.
    return qHashMulti(seed, exemption.isPreset() ? 0 : 1, exemption.storedValue());
}
