// The writes the invoice and quote saves share: a value only when it differs, so that an unchanged
// row leaves its stored item untouched, the client snapshots, the stored line items matched to the
// editor's rows by id, and the row values both documents keep in the same form.
#pragma once

#include "invoices/LineItemFormData.h"
#include "model/Client.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/ObjectContext.h"
#include "store/Predicate.h"
#include "tax/TaxMode.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>

namespace DocumentSaveWrites {

template <typename Object, typename T, typename Getter, typename Setter>
void assignIfChanged(Object& object, Getter getter, Setter setter, const T& value)
{
    if (!((object.*getter)() == value))
        (object.*setter)(value);
}

// NaN differs from everything, itself included: it is always written.
template <typename Object, typename Getter, typename Setter>
void assignNumberIfChanged(Object& object, Getter getter, Setter setter, double value)
{
    const double stored = (object.*getter)();
    if (stored != value || std::isnan(stored) || std::isnan(value))
        (object.*setter)(value);
}

// The text as it stands; none when it is empty.
inline std::optional<QString> noneWhenEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The client's name, address lines (without the home country), VAT ID and language code as the
// document keeps them; all empty without a client.
template <typename Document>
void writeClientSnapshots(Document& document, const Client* client, const QString& homeCountryCode)
{
    if (client != nullptr) {
        const std::optional<DocumentLanguage> language
            = client->languageCode() ? DocumentLanguage::fromRawValue(*client->languageCode()) : std::nullopt;
        document.setClientNameSnapshot(client->displayName());
        document.setClientAddressSnapshot(client->addressLines(homeCountryCode, language));
        document.setClientVATIDSnapshot(client->vatID());
        document.setLanguageCodeSnapshot(client->languageCode());
    } else {
        document.setClientNameSnapshot(QString());
        document.setClientAddressSnapshot(QString());
        document.setClientVATIDSnapshot(std::nullopt);
        document.setLanguageCodeSnapshot(std::nullopt);
    }
}

// The stored items of `document` by id: those of its relationship (`items`) and those a fetch finds
// through `relationship`, by position; deleted items skipped. A repeated id matches no row: it is
// kept under a fresh key of its own and goes with the dropped items when the editor knew that id.
template <typename Item, typename Document>
QHash<QUuid, Item*> storedLineItemsByID(
    Document& document, QList<Item*> items, const QString& relationship, ObjectContext& context)
{
    const Result<QList<Item*>> fetched = context.fetch<Item>(
        Item::fetchRequest().where(Predicate::equal(relationship, QVariant::fromValue<ManagedObject*>(&document))));
    if (fetched) {
        for (Item* item : fetched.value()) {
            if (!items.contains(item))
                items.append(item);
        }
    }
    std::stable_sort(
        items.begin(), items.end(), [](const Item* a, const Item* b) { return a->position() < b->position(); });
    QHash<QUuid, Item*> byID;
    for (Item* item : items) {
        if (item->isDeleted())
            continue;
        if (byID.contains(item->id()))
            byID.insert(QUuid::createUuid(), item);
        else
            byID.insert(item->id(), item);
    }
    return byID;
}

// The row's values as invoices and quotes store them: no VAT rate outside regular taxation or on an
// exempt row, the purchase price only on a standard row under the margin scheme. `quantity` is the
// row's quantity as the document stores it (negative on a credit document).
template <typename Item>
void writeLineItem(Item& item, const LineItemFormData& row, double quantity, const TaxMode& taxMode)
{
    assignIfChanged(item, &Item::position, &Item::setPosition, qint32(row.position));
    assignIfChanged(item, &Item::name, &Item::setName, row.name);
    assignIfChanged(item, &Item::unit, &Item::setUnit, row.unit);
    assignNumberIfChanged(item, &Item::quantity, &Item::setQuantity, quantity);
    assignNumberIfChanged(item, &Item::unitPrice, &Item::setUnitPrice, row.unitPrice);
    assignNumberIfChanged(
        item, &Item::vatRate, &Item::setVatRate, taxMode != TaxMode::regular || row.isExempt() ? 0.0 : row.vatRate);
    assignIfChanged(item, &Item::vatCategoryRaw, &Item::setVatCategoryRaw, row.zeroRateCategory());
    assignIfChanged(item, &Item::itemDescription, &Item::setItemDescription, noneWhenEmpty(row.itemDescription));
    assignIfChanged(item, &Item::catalogItemID, &Item::setCatalogItemID, row.catalogItemID);
    assignIfChanged(item, &Item::itemType, &Item::setItemType, row.itemType);
    assignNumberIfChanged(item, &Item::discountValue, &Item::setDiscountValue, row.discountValue);
    assignIfChanged(item, &Item::discountIsPercentage, &Item::setDiscountIsPercentage, row.discountIsPercentage);
    assignIfChanged(item, &Item::isLaborCost, &Item::setIsLaborCost, row.isLaborCost);
    assignIfChanged(item, &Item::purchasePriceValue, &Item::setPurchasePriceValue,
        row.isStandard() && taxMode.isMarginScheme() ? row.purchasePrice : std::nullopt);
}

// The stored items no row took: those the editor loaded or saved go, one another window added stays.
template <typename Item>
void deleteDroppedLineItems(const QHash<QUuid, Item*>& left, const QSet<QUuid>& known, ObjectContext& context)
{
    for (auto it = left.cbegin(); it != left.cend(); ++it) {
        if (known.contains(it.value()->id()))
            context.deleteObject(it.value());
    }
}

} // namespace DocumentSaveWrites
