// The supplier editor's texts: filling, checks, snapshot, writing back.
#include "partners/SupplierForm.h"

#include "model/IBANChecks.h"
#include "model/IdentifierChecks.h"
#include "model/Supplier.h"
#include "model/SupplierDraft.h"
#include "partners/PartnerTextForms.h"
#include "store/Date.h"
#include "store/LocalizedStrings.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/CurrencyStore.h"
#include "tax/TextTrimming.h"

#include <limits>

using PartnerTextForms::trimmedNonEmptyText;

namespace {

// Carries a supplier's fields as plain editable texts and converts them in both directions. A form
// is filled from a stored supplier or from a draft, with absent values becoming empty strings.
// While it is edited, refusals() names what blocks saving, the hint methods pass single fields to
// IdentifierChecks, and snapshot() serves to detect changes. applyTo() does the cleaning: it
// trims, changes case and turns empty texts back into absent values. The texts in the form itself
// stay as typed, so checks have to do their own trimming.
std::optional<QString> upperCased(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return text->toUpper();
}

using PartnerTextForms::unlessEmpty;

} // namespace

// The inverse of applyTo(), except that the spelling is kept as stored. Absent and empty values
// can't be told apart in the form; applyTo() writes both back as absent.
SupplierForm SupplierForm::fromSupplier(const Supplier& supplier)
{
    SupplierForm form;
    form.name = supplier.name();
    form.street = supplier.street().value_or(QString());
    form.addressLine2 = supplier.addressLine2().value_or(QString());
    form.postalCode = supplier.postalCode().value_or(QString());
    form.city = supplier.city().value_or(QString());
    form.countryCode = supplier.countryCode().value_or(QString());
    form.email = supplier.email().value_or(QString());
    form.phone = supplier.phone().value_or(QString());
    form.vatID = supplier.vatID().value_or(QString());
    form.taxNumber = supplier.taxNumber().value_or(QString());
    // The form holds the grouped display form, so whoever checks or stores the IBAN must compact
    // it first, as refusals() and applyTo() do.
    form.iban = PartnerTextForms::ibanDisplayForm(supplier.iban().value_or(QString()));
    form.bic = supplier.bic().value_or(QString());
    form.categoryKey = supplier.defaultCategoryKey().value_or(QString());
    form.paymentMethodRaw = supplier.defaultPaymentMethodRaw().value_or(QString());
    const int term = supplier.defaultPaymentTermDays();
    // Zero, the value for no term, appears as an empty field rather than as "0".
    form.paymentTermDays = term >= 1 ? QString::number(term) : QString();
    form.notes = supplier.notes().value_or(QString());
    return form;
}

// Without a draft a default one is used, which leaves the form empty but for the country.
// Category, payment method, payment term and notes are not taken from the draft and start empty.
SupplierForm SupplierForm::fromDraft(const std::optional<SupplierDraft>& draft, const QString& companyCountry)
{
    const SupplierDraft values = draft.value_or(SupplierDraft{});
    SupplierForm form;
    form.name = values.name;
    form.street = values.street.value_or(QString());
    form.addressLine2 = values.addressLine2.value_or(QString());
    form.postalCode = values.postalCode.value_or(QString());
    form.city = values.city.value_or(QString());
    // A country in the draft wins, even an empty one; only an absent one falls back to the
    // company's country and then to "DE".
    if (values.countryCode)
        form.countryCode = *values.countryCode;
    else
        form.countryCode = companyCountry.isEmpty() ? QStringLiteral("DE") : companyCountry;
    form.email = values.email.value_or(QString());
    form.phone = values.phone.value_or(QString());
    form.vatID = values.vatID.value_or(QString());
    form.taxNumber = values.taxNumber.value_or(QString());
    form.iban = PartnerTextForms::ibanDisplayForm(values.iban.value_or(QString()));
    form.bic = values.bic.value_or(QString());
    return form;
}

// The raw texts, untrimmed: an added trailing blank differs from the loaded state although
// applyTo() would drop it. A new form field needs an entry here, otherwise the editor doesn't
// notice changes to it.
QMap<QString, QString> SupplierForm::snapshot() const
{
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("street"), street},
        {QStringLiteral("addressLine2"), addressLine2},
        {QStringLiteral("postalCode"), postalCode},
        {QStringLiteral("city"), city},
        {QStringLiteral("countryCode"), countryCode},
        {QStringLiteral("email"), email},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("vatID"), vatID},
        {QStringLiteral("taxNumber"), taxNumber},
        {QStringLiteral("iban"), iban},
        {QStringLiteral("bic"), bic},
        {QStringLiteral("categoryKey"), categoryKey},
        {QStringLiteral("paymentMethodRaw"), paymentMethodRaw},
        {QStringLiteral("paymentTermDays"), paymentTermDays},
        {QStringLiteral("notes"), notes},
    };
}

// Sorts problems into missing and wrong fields. Only the name is required; the IBAN and the
// payment term are checked when filled in. The other fields don't block saving.
FieldRefusals SupplierForm::refusals() const
{
    FieldRefusals refusals;
    if (TextTrimming::trimmed(name).isEmpty())
        refusals.missing.append(QStringLiteral("Name"));
    // Checked in the same compact form that applyTo() stores, so the display grouping doesn't make
    // a valid IBAN fail.
    const QString compactIBAN = compactUppercased(iban);
    if (!compactIBAN.isEmpty() && !IdentifierChecks::isValidIBAN(compactIBAN))
        refusals.wrong.append(
            { QStringLiteral("IBAN"), LocalizedStrings::text(QStringLiteral("identifier.iban.invalid")) });
    // Blanks only means no term and passes. Otherwise the text must be a whole number from 0 to
    // the maximum, both included: "0" passes, "-1" and "abc" are refused.
    if (!TextTrimming::trimmedBlanks(paymentTermDays).isEmpty()) {
        const std::optional<qint64> days = PartnerTextForms::wholeNumber(paymentTermDays);
        if (!days || *days < 0 || *days > maximumPaymentTermDays)
            refusals.wrong.append({ QStringLiteral("Zahlungsziel in Tagen"),
                LocalizedStrings::format(
                    QStringLiteral("refusal.paymentTerm.days %lld"), { qint64(maximumPaymentTermDays) }) });
    }
    return refusals;
}

std::optional<QString> SupplierForm::vatIDHint() const
{
    return IdentifierChecks::vatIDHint(vatID);
}

std::optional<QString> SupplierForm::ibanHint() const
{
    return IdentifierChecks::ibanHint(iban);
}

std::optional<QString> SupplierForm::bicHint() const
{
    return IdentifierChecks::bicHint(bic);
}

std::optional<QString> SupplierForm::emailHint() const
{
    return IdentifierChecks::emailHint(email);
}

std::optional<QString> SupplierForm::phoneHint() const
{
    return IdentifierChecks::phoneHint(phone);
}

std::optional<QString> SupplierForm::postalCodeHint() const
{
    // The typed country is reduced to its ISO code when it is recognised; otherwise the text goes
    // on as typed, so the check still receives what the user entered.
    return IdentifierChecks::postalCodeHint(postalCode, CountryNameNormalizer::isoCode(countryCode).value_or(countryCode));
}

// Describes the checkable fields with kind, key, label and current text. The values are copies, so
// the list must be built again after an edit. The postal code alone also carries a country,
// resolved as in postalCodeHint().
QList<IdentifierChecks::Field> SupplierForm::identifierFields() const
{
    using IdentifierChecks::Kind;
    // The label text is itself the lookup key. IBAN and BIC bypass the lookup, and the VAT label
    // depends on the company's country.
    const auto label = [](const char* key) { return LocalizedStrings::text(QString::fromUtf8(key)); };
    return {
        { Kind::postalCode, QStringLiteral("postalCode"), label("PLZ"), postalCode,
            CountryNameNormalizer::isoCode(countryCode).value_or(countryCode) },
        { Kind::email, QStringLiteral("email"), label("E-Mail"), email },
        { Kind::phone, QStringLiteral("phone"), label("Telefon"), phone },
        { Kind::vatID, QStringLiteral("vatID"), CurrencyStore::companyCountry().vatIDLabel(), vatID },
        { Kind::iban, QStringLiteral("iban"), QStringLiteral("IBAN"), iban },
        { Kind::bic, QStringLiteral("bic"), QStringLiteral("BIC"), bic },
    };
}

// Unreadable text gives 0, the value for no term. The maximum is not applied here; refusals() does
// that.
int SupplierForm::paymentTermValue() const
{
    const std::optional<qint64> days = PartnerTextForms::wholeNumber(paymentTermDays);
    // Tested before narrowing from 64 bits, as the cast could otherwise yield an unrelated number:
    // 3000000000 exceeds a 32-bit int and becomes 0.
    if (!days || *days < std::numeric_limits<int>::min() || *days > std::numeric_limits<int>::max())
        return 0;
    return int(*days);
}

// Writes every field, so a text cleared by the user also clears the stored value. It neither
// validates nor saves; refusals() should be empty before the call.
void SupplierForm::applyTo(Supplier& supplier) const
{
    // The name is the one text stored as an empty string rather than as absent when nothing is
    // left after trimming.
    supplier.setName(TextTrimming::trimmed(name));
    supplier.setStreet(trimmedNonEmptyText(street));
    supplier.setAddressLine2(trimmedNonEmptyText(addressLine2));
    supplier.setPostalCode(trimmedNonEmptyText(postalCode));
    supplier.setCity(trimmedNonEmptyText(city));
    // A recognised country is stored as its ISO code. Anything else is kept rather than lost,
    // trimmed and in capitals: an unrecognised " xy " becomes "XY", and blanks only become absent.
    std::optional<QString> country = CountryNameNormalizer::isoCode(countryCode);
    if (!country)
        country = upperCased(trimmedNonEmptyText(countryCode));
    supplier.setCountryCode(country);
    supplier.setEmail(trimmedNonEmptyText(email));
    supplier.setPhone(trimmedNonEmptyText(phone));
    supplier.setVatID(upperCased(trimmedNonEmptyText(vatID)));
    supplier.setTaxNumber(trimmedNonEmptyText(taxNumber));
    // Undoes the display grouping set while filling, so stored IBANs don't depend on how they were
    // typed.
    supplier.setIban(unlessEmpty(compactUppercased(iban)));
    supplier.setBic(upperCased(trimmedNonEmptyText(bic)));
    // Category and payment method are keys, not typed prose: they are stored unchanged, and only
    // an empty one becomes absent.
    supplier.setDefaultCategoryKey(unlessEmpty(categoryKey));
    supplier.setDefaultPaymentMethodRaw(unlessEmpty(paymentMethodRaw));
    supplier.setDefaultPaymentTermDays(paymentTermValue());
    supplier.setNotes(trimmedNonEmptyText(notes));
    // Set on every call, even when no other field differs.
    supplier.setUpdatedAt(Date::now());
}
