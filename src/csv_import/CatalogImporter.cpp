// The import of catalog items.
#include "csv_import/CatalogImporter.h"

#include "csv_import/ImportParsing.h"
#include "model/CatalogItem.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CurrencyStore.h"

#include <cmath>

namespace {

// Turns the mapped cells of one row into a new or updated catalog item. The key strings declared
// in fields() are the ones that checking, preview, duplicate search and apply() look up, so a key
// has to change in all of these places together. Rows and stored items are compared through
// catalogKeys(), which both duplicateKeys() overloads share. validate() and warnings() change
// nothing; apply() reports nothing and passes over a price, rate or quantity it cannot read, so
// such cells come to light through validate().
QString tr(const char* key) { return LocalizedStrings::text(QString::fromUtf8(key)); }

// The prefixes keep an article number from matching an equal name: "A-1" and "Stuhl" give
// "art:a-1" and "name:stuhl". An empty part gives no key, or else all items without a number would
// count as duplicates of each other.
QStringList catalogKeys(const QString& articleNumber, const QString& name)
{
    QStringList keys;
    if (!articleNumber.isEmpty())
        keys.append(QStringLiteral("art:") + articleNumber.toLower());
    if (!name.isEmpty())
        keys.append(QStringLiteral("name:") + name.toLower());
    return keys;
}

// Every item of the company, inactive ones and this import's unsaved ones included.
QList<CatalogItem*> companyItems(ObjectContext& context, const CompanyScope& scope)
{
    // A failed fetch gives an empty list, the same as a company without items.
    const Result<QList<CatalogItem*>> items = context.fetch<CatalogItem>(CatalogItem::fetchRequest().where(scope.predicate()));
    return items ? items.value() : QList<CatalogItem*>();
}

} // namespace

// The name is the one field flagged true, and the one whose absence validate() reports.
QList<ImportFieldSpec> CatalogImporter::fields() const
{
    auto list = [](std::initializer_list<const char*> words) {
        QStringList result;
        for (const char* word : words)
            result.append(QString::fromUtf8(word));
        return result;
    };
    // Whether the company keeps gross or net prices decides both the label and the specific
    // aliases. A "nettopreis" column is therefore no alias in a gross catalog, while neutral words
    // such as "preis" are accepted in either.
    const bool gross = info().catalogPricesIncludeVat;
    QStringList priceAliases = gross ? list({ "einzelpreisbrutto", "bruttopreis" }) : list({ "einzelpreisnetto", "nettopreis" });
    priceAliases += list({ "einzelpreis", "preis", "unitprice", "price", "prix", "prixunitaire" });
    return {
        { QStringLiteral("name"), tr("Bezeichnung"), true,
            list({ "bezeichnung", "name", "artikel", "leistung", "position", "titel", "description", "désignation",
                "designation", "libellé", "libelle" }) },
        { QStringLiteral("articleNumber"), tr("Artikelnummer"), false,
            list({ "artikelnummer", "artikelnr", "articlenumber", "articleno", "sku", "référence", "reference", "ref" }) },
        { QStringLiteral("itemDescription"), tr("Beschreibung"), false,
            list({ "beschreibung", "itemdescription", "details", "langtext", "notiz", "note" }) },
        { QStringLiteral("unit"), tr("Einheit"), false, list({ "einheit", "unit", "me", "mengeneinheit", "unité", "unite" }) },
        { QStringLiteral("unitPrice"), gross ? tr("Einzelpreis (brutto)") : tr("Einzelpreis (netto)"), false, priceAliases },
        { QStringLiteral("vatRate"), tr("MwSt."), false,
            list({ "mwst", "mwstsatz", "ust", "ustsatz", "steuersatz", "vat", "vatrate", "tax", "tva", "taux" }) },
        { QStringLiteral("defaultQuantity"), tr("Standardmenge"), false,
            list({ "standardmenge", "menge", "quantity", "qty", "anzahl", "quantité", "quantite" }) },
        { QStringLiteral("groupName"), tr("Produktgruppe"), false,
            list({ "produktgruppe", "gruppe", "warengruppe", "kategorie", "category", "group", "groupname", "groupe",
                "catégorie", "categorie", "grupa", "kategoria" }) },
        { QStringLiteral("itemType"), tr("Typ"), false, list({ "typ", "type", "positionstyp", "itemtype" }) },
        { QStringLiteral("isLaborCost"), tr("Arbeitskosten (§ 35a EStG)"), false,
            list({ "arbeitskosten", "arbeitskosten35aestg", "35a", "laborcost", "labourcost" }) },
    };
}

// Apart from the name, a missing cell is no error; price, rate and quantity are checked when the
// row gives them. Several errors can be collected for one row.
QStringList CatalogImporter::validate(const ImportValues& values) const
{
    QStringList errors;
    if (!value(values, QStringLiteral("name")))
        errors.append(tr("Bezeichnung fehlt"));
    if (const auto price = value(values, QStringLiteral("unitPrice")); price && !ImportParsing::decimal(price))
        errors.append(tr("Einzelpreis ungültig"));
    if (const auto rate = value(values, QStringLiteral("vatRate")); rate && !ImportParsing::vatRate(rate))
        errors.append(tr("MwSt-Satz ungültig"));
    if (const auto quantity = value(values, QStringLiteral("defaultQuantity")); quantity && !ImportParsing::decimal(quantity))
        errors.append(tr("Menge ungültig"));
    return errors;
}

QStringList CatalogImporter::warnings(const ImportValues& values) const
{
    // A missing or exempt rate has nothing to compare, and an unreadable one is already an error
    // in validate(), so all three end without a warning.
    const auto reading = ImportParsing::vatRate(value(values, QStringLiteral("vatRate")));
    if (!reading || !std::holds_alternative<double>(*reading))
        return {};
    const double rate = std::get<double>(*reading);
    for (const double available : info().availableRates) {
        // Rates are doubles, so a difference up to 0.001 counts as equal. With 19 and 7 available,
        // 19 passes and 16 warns.
        if (std::abs(available - rate) <= 0.001)
            return {};
    }
    return { tr("MwSt-Satz passt nicht zur Steuerregion") };
}

QString CatalogImporter::previewTitle(const ImportValues& values) const
{
    QString title = value(values, QStringLiteral("name")).value_or(QString());
    if (const auto price = ImportParsing::decimal(value(values, QStringLiteral("unitPrice"))))
        title += QStringLiteral(" · ") + CurrencyStore::format(*price);
    return title;
}

// Missing cells become empty texts here, which catalogKeys() leaves out.
QStringList CatalogImporter::duplicateKeys(const ImportValues& values) const
{
    return catalogKeys(value(values, QStringLiteral("articleNumber")).value_or(QString()),
        value(values, QStringLiteral("name")).value_or(QString()));
}

// Has to build its keys the same way as the overload for rows, or imported rows would no longer
// find their stored items. A record of another type has no keys.
QStringList CatalogImporter::duplicateKeys(const ManagedObject& record) const
{
    const auto* item = dynamic_cast<const CatalogItem*>(&record);
    if (!item)
        return {};
    return catalogKeys(item->articleNumber().value_or(QString()), item->name());
}

QHash<QString, ManagedObject*> CatalogImporter::existingItemsByKey(ObjectContext& context) const
{
    QHash<QString, ManagedObject*> byKey;
    for (CatalogItem* item : companyItems(context, scope())) {
        // The first item to bring a key keeps it: value() returns the entry already there, and the
        // new item only when there is none. Of two items named "Stuhl", the earlier one in the
        // fetched list is found.
        for (const QString& key : duplicateKeys(*item))
            byKey.insert(key, byKey.value(key, item));
    }
    return byKey;
}

// Without an existing catalog item a new one is inserted and given the company; an update leaves
// the company as it is. Name and type are written first because the type decides which of the two
// branches below runs. The item is returned without a save in this method.
ManagedObject* CatalogImporter::apply(const ImportValues& values, ManagedObject* existing, ObjectContext& context) const
{
    auto* item = dynamic_cast<CatalogItem*>(existing);
    const bool isNew = !item;
    if (isNew) {
        item = context.insert<CatalogItem>();
        item->setCompanyID(scope().companyID());
    }
    auto field = [&](const char* key) { return value(values, QString::fromUtf8(key)); };
    const Date now = Date::now();
    if (const auto name = field("name"))
        item->setName(*name);
    if (const auto type = ImportParsing::itemType(field("itemType")))
        item->setItemType(*type);

    // Asks the item, not the row: an update without a type cell keeps the stored type, so a stored
    // free-text line takes this branch too. The early return keeps price, unit or number cells of
    // the row from being written after the reset.
    if (item->itemType() == u"text") {
        item->setItemDescription(std::nullopt);
        item->setUnit(tr("Stück"));
        item->setDefaultQuantity(1);
        item->setUnitPrice(0);
        item->setVatRate(0);
        item->setVatCategoryRaw(std::nullopt);
        item->setArticleNumber(std::nullopt);
        item->setIsLaborCost(false);
        // The group survives the reset: an update without a group cell keeps the stored one.
        if (const auto group = field("groupName"))
            item->setGroupName(*group);
        else if (isNew)
            item->setGroupName(std::nullopt);
        if (isNew)
            item->setIsActive(true);
        item->setUpdatedAt(now);
        return item;
    }

    // The pattern for the fields below: a given value is written, a new item without one gets a
    // default, and an update without one stays as it was.
    if (const auto description = field("itemDescription"))
        item->setItemDescription(*description);
    else if (isNew)
        item->setItemDescription(std::nullopt);
    if (const auto unit = field("unit"))
        item->setUnit(*unit);
    else if (isNew)
        item->setUnit(tr("Stück"));
    // No default here: a new item that ends up without a number is one that wantsNumber() picks
    // out.
    if (const auto number = field("articleNumber"))
        item->setArticleNumber(*number);
    if (const auto group = field("groupName"))
        item->setGroupName(*group);
    else if (isNew)
        item->setGroupName(std::nullopt);
    // An unreadable price counts as none, so an update keeps its old price and a new item gets 0.
    if (const auto price = ImportParsing::decimal(field("unitPrice")))
        item->setUnitPrice(*price);
    else if (isNew)
        item->setUnitPrice(0);
    if (const auto reading = ImportParsing::vatRate(field("vatRate"))) {
        // Exempt is stored as two values together, rate 0 and category "E"; the export tells it
        // from a plain 0 by the category.
        if (std::holds_alternative<ImportParsing::Exempt>(*reading)) {
            item->setVatRate(0);
            item->setVatCategoryRaw(QStringLiteral("E"));
        } else {
            const double rate = std::get<double>(*reading);
            item->setVatRate(rate);
            // A positive rate cannot stand beside a category for untaxed items, and a numeric 0
            // ends an exemption. A stored category other than "E" stays when the row gives 0. For
            // example, "E" with rate 0 and a row of 19 becomes 19 without a category.
            if (rate > 0 || item->vatCategoryRaw() == QStringLiteral("E"))
                item->setVatCategoryRaw(std::nullopt);
        }
    } else if (isNew) {
        item->setVatRate(info().defaultVATRate);
    }
    if (const auto quantity = ImportParsing::decimal(field("defaultQuantity")))
        item->setDefaultQuantity(*quantity);
    else if (isNew)
        item->setDefaultQuantity(1);
    if (const auto labor = ImportParsing::boolean(field("isLaborCost")))
        item->setIsLaborCost(*labor);
    if (isNew)
        item->setIsActive(true);
    // Set on every update, even when the row changed no value.
    item->setUpdatedAt(now);
    return item;
}

const EntityDescription& CatalogImporter::entity() const { return CatalogItem::entityDescription(); }

// Must name the attribute that wantsNumber() reads and setNumber() writes.
QString CatalogImporter::numberAttribute() const { return QStringLiteral("articleNumber"); }

QString CatalogImporter::numberBase() const { return QStringLiteral("article"); }

QString CatalogImporter::numberPrefix(const CompanyProfile& profile) const { return profile.articleNumberPrefix(); }

// Free-text lines never get a number.
bool CatalogImporter::wantsNumber(const ManagedObject& record) const
{
    // A number made of blanks counts as missing. A record of another type wants none.
    const auto* item = ManagedObject::as<CatalogItem>(&record);
    return item && item->itemType() != u"text" && item->articleNumber().value_or(QString()).trimmed().isEmpty();
}

bool CatalogImporter::numbersEveryNumberless() const { return false; }

void CatalogImporter::setNumber(ManagedObject& record, const std::optional<QString>& number) const
{
    // An empty optional takes the number away; a record of another type is left alone.
    if (auto* item = ManagedObject::as<CatalogItem>(&record))
        item->setArticleNumber(number);
}
