// The VAT exemption note of invoices and quotes.
#include "model/DocumentExemptionNote.h"

#include "tax/VATExemption.h"

// Decodes the stored exemption and picks its text: a preset reason is localised in the given
// language, otherwise the custom text is returned untranslated. An undecodable value gives none.
std::optional<QString> storedExemptionNote(
    const std::optional<QString>& vatExemptionRaw, std::optional<DocumentLanguage> language)
{
    const std::optional<VATExemption> exemption = VATExemption::fromStoredValue(vatExemptionRaw);
    if (!exemption)
        return std::nullopt;
    if (const std::optional<VATExemptionReason> reason = exemption->reason())
        return DocumentLanguage::localizedString(reason->legalText(), language);
    return exemption->customText();
}
