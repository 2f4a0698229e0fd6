// The seller snapshot of an invoice archive.
#include "einvoice/archive/ArchivedSeller.h"

#include "catalog/CustomUnit.h"
#include "model/CompanyProfile.h"
#include "store/PropertyList.h"
#include "tax/TextTrimming.h"

#include <QJsonObject>

namespace {

// Pairs each text key of the stored dictionary with its member. Writing and reading both go
// through this table, so they cannot drift apart. Renaming a key would leave that text unread in
// archives already stored, since unknown keys are ignored.
const PropertyList::TextField<ArchivedSeller> textFields[] = {
    { "country", &ArchivedSeller::country },
    { "companyCountry", &ArchivedSeller::companyCountry },
    { "currency", &ArchivedSeller::currency },
    { "displayName", &ArchivedSeller::displayName },
    { "ownerFullName", &ArchivedSeller::ownerFullName },
    { "street", &ArchivedSeller::street },
    { "postalCode", &ArchivedSeller::postalCode },
    { "city", &ArchivedSeller::city },
    { "vatID", &ArchivedSeller::vatID },
    { "taxNumber", &ArchivedSeller::taxNumber },
    { "email", &ArchivedSeller::email },
    { "phone", &ArchivedSeller::phone },
    { "siret", &ArchivedSeller::siret },
    { "iban", &ArchivedSeller::iban },
    { "bic", &ArchivedSeller::bic },
    { "accountHolder", &ArchivedSeller::accountHolder },
    { "defaultOperationNature", &ArchivedSeller::defaultOperationNature },
};

// The legal details hold texts and one flag; as a property-list dictionary they keep the keys of
// their stored JSON form.
plist_t legalDetailsNode(const SellerLegalDetails& details)
{
    // The caller takes over this node and sets it into the seller dictionary, which then frees it.
    plist_t dictionary = plist_new_dict();
    const QJsonObject object = details.toJson();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QByteArray key = it.key().toUtf8();
        // A flag stays a boolean node. Every other value goes through toString, which gives an
        // empty text for a JSON null, so a null comes back as an empty text.
        if (it.value().isBool())
            plist_dict_set_item(dictionary, key.constData(), plist_new_bool(it.value().toBool()));
        else
            plist_dict_set_item(dictionary, key.constData(), PropertyList::newString(it.value().toString()));
    }
    return dictionary;
}

// The way back from legalDetailsNode: rebuilds the JSON object key by key and leaves its
// interpretation to fromJson.
std::optional<SellerLegalDetails> legalDetailsFrom(plist_t node)
{
    if (!PropertyList::isDictionary(node))
        return std::nullopt;
    QJsonObject object;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iterator, &key, &value);
        // libplist marks the end of the dictionary by leaving the key null.
        if (!key)
            break;
        const QString name = QString::fromUtf8(key);
        // The key was allocated for the caller and is freed once copied; the value still belongs
        // to the node and must not be freed.
        free(key);
        // A value that is neither text nor flag, such as a number, becomes a JSON null, so the key
        // stays visible to fromJson.
        if (const std::optional<QString> text = PropertyList::string(value))
            object.insert(name, *text);
        else if (const std::optional<bool> flag = PropertyList::boolean(value))
            object.insert(name, *flag);
        else
            object.insert(name, QJsonValue(QJsonValue::Null));
    }
    // The iterator belongs to the caller, unlike the items it passed over.
    free(iterator);
    return SellerLegalDetails::fromJson(object);
}

// The archived text when it holds more than white space, else the live one.
QString textOr(const std::optional<QString>& archived, const QString& live)
{
    // Trimming only decides, it does not change the result: an archived "  " gives the live text,
    // while " Bern " is returned with its spaces.
    return archived && !TextTrimming::trimmed(*archived).isEmpty() ? *archived : live;
}

// The same choice where the live value may be absent as well, so the result can be none.
std::optional<QString> textOr(const std::optional<QString>& archived, const std::optional<QString>& live)
{
    return archived && !TextTrimming::trimmed(*archived).isEmpty() ? archived : live;
}

} // namespace

// Copies texts even when they are empty; values() later treats a blank one like an absent one.
ArchivedSeller ArchivedSeller::fromCompany(const CompanyProfile& company)
{
    ArchivedSeller seller;
    const CompanyCountry country = CompanyCountry::fromStored(company.country());
    // The country is kept twice: as the company stores it, and below as the code recognised from
    // it.
    seller.country = company.country();
    seller.companyCountry = country.rawValue();
    // The currency follows from the recognised country: CHF for Switzerland, EUR for every other
    // one.
    seller.currency = country == CompanyCountry::switzerland ? QStringLiteral("CHF") : QStringLiteral("EUR");
    seller.displayName = company.displayName();
    seller.ownerFullName = company.ownerName(true);
    seller.street = company.street();
    seller.postalCode = company.postalCode();
    seller.city = company.city();
    seller.vatID = company.vatID();
    seller.taxNumber = company.taxNumber();
    seller.email = company.email();
    seller.phone = company.phone();
    seller.siret = company.siret();
    seller.iban = company.iban();
    seller.bic = company.bic();
    seller.accountHolder = company.accountHolder();
    const QList<CustomUnit> units = CustomUnit::decodeList(company.customUnitsData());
    // Without units the field stays absent, and values() then keeps the units of the live company.
    if (!units.isEmpty())
        seller.customUnits = CustomUnit::encodeList(units);
    seller.cashAccounting = company.cashAccounting();
    seller.defaultOperationNature = company.defaultOperationNature().rawValue();
    seller.legalDetails = SellerLegalDetails::of(company);
    return seller;
}

// Starts from the live company and lays the archive over it, so whatever the archive lacks keeps
// its live value. Texts must hold more than white space to count, codes must be recognised, and
// for the other fields presence is enough.
EInvoiceSellerValues ArchivedSeller::values(const CompanyProfile& live) const
{
    EInvoiceSellerValues values = EInvoiceSellerValues::fromCompany(live);
    values.country = textOr(country, values.country);
    values.displayName = textOr(displayName, values.displayName);
    values.ownerFullName = textOr(ownerFullName, values.ownerFullName);
    values.street = textOr(street, values.street);
    values.postalCode = textOr(postalCode, values.postalCode);
    values.city = textOr(city, values.city);
    values.vatID = textOr(vatID, values.vatID);
    values.taxNumber = textOr(taxNumber, values.taxNumber);
    values.email = textOr(email, values.email);
    values.phone = textOr(phone, values.phone);
    values.siret = textOr(siret, values.siret);
    values.iban = textOr(iban, values.iban);
    values.bic = textOr(bic, values.bic);
    values.accountHolder = textOr(accountHolder, values.accountHolder);
    // Exact codes only: "de" is not recognised here.
    if (const std::optional<CompanyCountry> code
        = companyCountry ? CompanyCountry::fromRawValue(*companyCountry) : std::nullopt)
        values.companyCountry = *code;
    // Any other text, or none, keeps the live currency.
    if (currency == QLatin1String("EUR"))
        values.currency = Currency::eur;
    else if (currency == QLatin1String("CHF"))
        values.currency = Currency::chf;
    // Presence decides here, not content: an archived list replaces the live units as a whole and
    // is not merged with them.
    if (customUnits)
        values.customUnits = CustomUnit::decodeList(customUnits);
    if (cashAccounting)
        values.cashAccounting = *cashAccounting;
    // An unknown nature is treated like an absent one and keeps the live value.
    if (const std::optional<OperationNature> nature
        = defaultOperationNature ? OperationNature::fromRawValue(*defaultOperationNature) : std::nullopt)
        values.defaultOperationNature = *nature;
    // Both values are taken together and without the blank check of textOr, so an empty archived
    // number replaces a live one and the two never come from different sources.
    if (legalDetails) {
        values.kvkNumber = legalDetails->kvkNumber;
        values.legalInformation = legalDetails->legalFormLine();
    }
    return values;
}

plist_t ArchivedSeller::toPropertyList() const
{
    plist_t dictionary = plist_new_dict();
    PropertyList::setTextFields(dictionary, *this, textFields);
    if (customUnits)
        plist_dict_set_item(dictionary, "customUnits",
            plist_new_data(customUnits->constData(), uint64_t(customUnits->size())));
    // Absent and false must stay distinct: a stored false overrides the live company in values(),
    // a missing key does not.
    if (cashAccounting)
        plist_dict_set_item(dictionary, "cashAccounting", plist_new_bool(*cashAccounting));
    if (legalDetails)
        plist_dict_set_item(dictionary, "legalDetails", legalDetailsNode(*legalDetails));
    return dictionary;
}

std::optional<ArchivedSeller> ArchivedSeller::fromPropertyList(plist_t node)
{
    if (!PropertyList::isDictionary(node))
        return std::nullopt;
    ArchivedSeller seller;
    if (!PropertyList::readTextFields(node, seller, textFields))
        return std::nullopt;
    // A missing key gives a null item and leaves the field absent. An item that is present but
    // unreadable rejects the whole seller, and with it the invoice archive that holds it.
    if (plist_t item = plist_dict_get_item(node, "customUnits")) {
        seller.customUnits = PropertyList::data(item);
        if (!seller.customUnits)
            return std::nullopt;
    }
    if (plist_t item = plist_dict_get_item(node, "cashAccounting")) {
        seller.cashAccounting = PropertyList::boolean(item);
        if (!seller.cashAccounting)
            return std::nullopt;
    }
    if (plist_t item = plist_dict_get_item(node, "legalDetails")) {
        // Only the node's type is checked on this side; the texts and flags inside it may be
        // incomplete.
        seller.legalDetails = legalDetailsFrom(item);
        if (!seller.legalDetails)
            return std::nullopt;
    }
    return seller;
}
