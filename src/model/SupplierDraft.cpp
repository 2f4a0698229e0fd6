// A supplier that does not exist yet, and the supplier made from it.
#include "model/SupplierDraft.h"

#include "model/IBANChecks.h"
#include "model/Supplier.h"

#include "store/ObjectContext.h"
#include "tax/TextTrimming.h"

namespace {

std::optional<QString> uppercased(const std::optional<QString>& text)
{
    return text ? std::optional<QString>(text->toUpper()) : std::nullopt;
}

} // namespace

Supplier* SupplierDraft::makeSupplier(const std::optional<QUuid>& companyID, ObjectContext& context) const
{
    using TextTrimming::nonEmptyTrimmed;
    auto* supplier = context.insert<Supplier>();
    supplier->setCompanyID(companyID);
    supplier->setName(TextTrimming::trimmed(name));
    supplier->setStreet(nonEmptyTrimmed(street));
    supplier->setAddressLine2(nonEmptyTrimmed(addressLine2));
    supplier->setPostalCode(nonEmptyTrimmed(postalCode));
    supplier->setCity(nonEmptyTrimmed(city));
    supplier->setEmail(nonEmptyTrimmed(email));
    supplier->setPhone(nonEmptyTrimmed(phone));
    supplier->setTaxNumber(nonEmptyTrimmed(taxNumber));
    supplier->setCountryCode(uppercased(nonEmptyTrimmed(countryCode)));
    supplier->setVatID(uppercased(nonEmptyTrimmed(vatID)));
    // A mistyped account is dropped together with its BIC rather than stored for payments.
    const QString account = compactUppercased(iban.value_or(QString()));
    if (isValidIBANWithChecksum(account)) {
        supplier->setIban(account);
        supplier->setBic(uppercased(nonEmptyTrimmed(bic)));
    }
    return supplier;
}
