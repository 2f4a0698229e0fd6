// A supplier that does not exist yet, and the supplier made from it.
#include "model/SupplierDraft.h"

#include "model/IBANChecks.h"
#include "model/Supplier.h"

#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CurrencyStore.h"
#include "tax/TextTrimming.h"

#include <QSet>

namespace {

// Turns a draft into a supplier in two steps. The draft's identifiers are first listed with
// trimmed texts for the shared checks; the names of the fields with findings are then collected,
// and the new supplier is filled without those values. The field names link the two steps: the
// name in the list and the name asked for when the value is set must be the same string, or a
// value with a finding would be stored.
std::optional<QString> uppercased(const std::optional<QString>& text)
{
    return text ? std::optional<QString>(text->toUpper()) : std::nullopt;
}

} // namespace

QList<IdentifierChecks::Field> SupplierDraft::identifierFields() const
{
    using IdentifierChecks::Kind;
    // An absent value reaches the checks as an empty text, so each identifier is listed whether or
    // not the draft has it.
    const auto text
        = [](const std::optional<QString>& value) { return TextTrimming::trimmed(value.value_or(QString())); };
    return {
        { Kind::postalCode, QStringLiteral("postalCode"), LocalizedStrings::text(QStringLiteral("PLZ")),
            text(postalCode), text(countryCode).toUpper() },
        { Kind::email, QStringLiteral("email"), LocalizedStrings::text(QStringLiteral("E-Mail")), text(email) },
        { Kind::phone, QStringLiteral("phone"), LocalizedStrings::text(QStringLiteral("Telefon")), text(phone) },
        { Kind::vatID, QStringLiteral("vatID"), CurrencyStore::companyCountry().vatIDLabel(), text(vatID) },
        { Kind::iban, QStringLiteral("iban"), QStringLiteral("IBAN"), text(iban) },
        { Kind::bic, QStringLiteral("bic"), QStringLiteral("BIC"), text(bic) },
    };
}

Supplier* SupplierDraft::makeSupplier(const std::optional<QUuid>& companyID, ObjectContext& context) const
{
    using TextTrimming::nonEmptyTrimmed;
    // Several findings on one field leave a single entry; for this purpose it only matters that
    // there is one.
    QSet<QString> faulty;
    for (const IdentifierChecks::Finding& finding : IdentifierChecks::findings(identifierFields()))
        faulty.insert(finding.name);
    const auto unlessFaulty = [&faulty](const QString& name, const std::optional<QString>& value) {
        return faulty.contains(name) ? std::nullopt : nonEmptyTrimmed(value);
    };
    auto* supplier = context.insert<Supplier>();
    supplier->setCompanyID(companyID);
    supplier->setName(TextTrimming::trimmed(name));
    supplier->setStreet(nonEmptyTrimmed(street));
    supplier->setAddressLine2(nonEmptyTrimmed(addressLine2));
    supplier->setPostalCode(unlessFaulty(QStringLiteral("postalCode"), postalCode));
    supplier->setCity(nonEmptyTrimmed(city));
    supplier->setEmail(unlessFaulty(QStringLiteral("email"), email));
    supplier->setPhone(unlessFaulty(QStringLiteral("phone"), phone));
    supplier->setTaxNumber(nonEmptyTrimmed(taxNumber));
    // The country code is not a field of its own in the checks, only the context of the postal
    // code, so no finding can leave it out.
    supplier->setCountryCode(uppercased(nonEmptyTrimmed(countryCode)));
    supplier->setVatID(uppercased(unlessFaulty(QStringLiteral("vatID"), vatID)));
    // A mistyped account is dropped together with its BIC rather than stored for payments.
    const QString account = compactUppercased(iban.value_or(QString()));
    // Without any IBAN neither setter runs, so a BIC that passed its own check is still left out.
    if (!account.isEmpty() && !faulty.contains(QStringLiteral("iban"))) {
        supplier->setIban(account);
        supplier->setBic(uppercased(unlessFaulty(QStringLiteral("bic"), bic)));
    }
    return supplier;
}
