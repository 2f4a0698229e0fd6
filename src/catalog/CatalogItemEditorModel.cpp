// The catalog item editor's form and its save.
#include "catalog/CatalogItemEditorModel.h"

#include "catalog/CatalogItemRules.h"
#include "catalog/CustomUnitList.h"
#include "catalog/UnitVocabulary.h"
#include "model/CatalogItem.h"
#include "model/CompanyProfile.h"
#include "numbering/DocumentNumbering.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "store/StoredRecordWatch.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CompanyCountry.h"
#include "tax/TextTrimming.h"

#include <cmath>

// Carries the input for one catalog item between the editor and the store. prepareForm fills
// m_form once, from the stored item or from the company's defaults, and keeps a snapshot in
// m_loaded that hasChanges compares against. The setters change m_form and emit formChanged. save
// writes m_form into the existing or a newly inserted item and rolls the context back when storing
// fails. m_existingItem decides between editing and creating, and the record watch follows the
// same item, so the two have to change together.
CatalogItemEditorModel::CatalogItemEditorModel(ObjectContext& context, const CompanyScope& scope,
    CompanyProfile* profile, CatalogItem* existingItem, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_scope(scope)
    , m_profile(profile)
    , m_existingItem(existingItem)
    , m_storedRecord(new StoredRecordWatch(this))
{
    m_storedRecord->watch(existingItem);
    m_form.unit = LocalizedStrings::text(QStringLiteral("Stück"));
}

// Setting an equal value emits nothing, so a view that writes back what it was just shown does not
// start another round of updates.
template <typename T> void CatalogItemEditorModel::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT formChanged();
}

void CatalogItemEditorModel::setName(const QString& value) { assign(m_form.name, value); }
void CatalogItemEditorModel::setItemDescription(const QString& value) { assign(m_form.itemDescription, value); }
void CatalogItemEditorModel::setUnit(const QString& value) { assign(m_form.unit, value); }
void CatalogItemEditorModel::setDefaultQuantity(double value) { assign(m_form.defaultQuantity, value); }
void CatalogItemEditorModel::setArticleNumber(const QString& value) { assign(m_form.articleNumber, value); }
void CatalogItemEditorModel::setGroupName(const QString& value) { assign(m_form.groupName, value); }
void CatalogItemEditorModel::setItemType(const QString& value) { assign(m_form.itemType, value); }
void CatalogItemEditorModel::setIsLaborCost(bool value) { assign(m_form.isLaborCost, value); }

void CatalogItemEditorModel::setUnitPrice(std::optional<double> value)
{
    // No value, infinity and NaN leave the last valid price standing, so unreadable input does not
    // turn the price into 0.
    if (value && std::isfinite(*value))
        assign(m_form.unitPrice, *value);
}

void CatalogItemEditorModel::chooseVAT(const VATChoice& choice)
{
    // Picking the rate that is already preselected still counts while it is unconfirmed: the
    // choice stays equal, but the confirmation flips and the signal goes out.
    if (m_form.vatChoice == choice && m_form.vatChoiceConfirmed)
        return;
    m_form.vatChoice = choice;
    m_form.vatChoiceConfirmed = true;
    Q_EMIT formChanged();
}

void CatalogItemEditorModel::prepareForm()
{
    // A second call must not reload, as it would overwrite what the user has typed since the
    // first.
    if (m_loaded)
        return;
    if (m_existingItem) {
        loadFromItem();
    } else if (m_profile) {
        m_form.vatChoice = m_profile->defaultVAT();
        // A default rate of 0 without a category cannot be told apart from one that was never set,
        // so it stays unconfirmed; 0 with a category, or a rate such as 19, counts as chosen.
        m_form.vatChoiceConfirmed = m_profile->defaultVATRate() != 0 || m_profile->defaultVATCategoryRaw().has_value();
    }
    if (!m_existingItem && m_form.articleNumber.isEmpty())
        m_form.articleNumber = proposedArticleNumber().value_or(QString());
    // The snapshot comes after the proposed article number is filled in, so an untouched new form
    // reports no changes.
    m_loaded = changeSnapshot();
    Q_EMIT formChanged();
}

void CatalogItemEditorModel::loadFromItem()
{
    const CatalogItem& item = *m_existingItem;
    m_form.name = item.name();
    m_form.itemDescription = item.itemDescription().value_or(QString());
    m_form.unit = item.unit();
    m_form.defaultQuantity = item.defaultQuantity();
    m_form.unitPrice = item.unitPrice();
    m_form.vatChoice = CatalogItemRules::vatChoice(item);
    // The same rule as for the company default, except that free text is always confirmed and so
    // never waits for a rate.
    m_form.vatChoiceConfirmed
        = CatalogItemRules::isFreeText(item) || item.vatRate() != 0 || item.vatCategoryRaw().has_value();
    m_form.articleNumber = item.articleNumber().value_or(QString());
    m_form.groupName = item.groupName().value_or(QString());
    m_form.itemType = item.itemType();
    m_form.isLaborCost = item.isLaborCost();
}

std::optional<QString> CatalogItemEditorModel::proposedArticleNumber() const
{
    if (!m_profile)
        return std::nullopt;
    // This only asks for the next number and does not claim it; save asks again and claims it if
    // the form still holds that number.
    const Result<QString> proposal = DocumentNumbering(m_context).nextArticleNumber(*m_profile);
    return proposal ? std::optional<QString>(proposal.value()) : std::nullopt;
}

QStringList CatalogItemEditorModel::missingFields() const
{
    if (!m_form.name.isEmpty())
        return {};
    return { LocalizedStrings::text(isFreeText() ? QStringLiteral("Text") : QStringLiteral("Bezeichnung")) };
}

// A form field left out of this map could be edited without hasChanges noticing.
QVariantMap CatalogItemEditorModel::changeSnapshot() const
{
    return {
        { QStringLiteral("name"), m_form.name },
        { QStringLiteral("itemDescription"), m_form.itemDescription },
        { QStringLiteral("unit"), m_form.unit },
        { QStringLiteral("defaultQuantity"), m_form.defaultQuantity },
        { QStringLiteral("unitPrice"), m_form.unitPrice },
        { QStringLiteral("vatChoice"), QVariantList{ m_form.vatChoice.rate, m_form.vatChoice.isExempt } },
        { QStringLiteral("vatChoiceConfirmed"), m_form.vatChoiceConfirmed },
        { QStringLiteral("articleNumber"), m_form.articleNumber },
        { QStringLiteral("groupName"), m_form.groupName },
        { QStringLiteral("itemType"), m_form.itemType },
        { QStringLiteral("isLaborCost"), m_form.isLaborCost },
    };
}

bool CatalogItemEditorModel::hasChanges() const
{
    // Before prepareForm has run there is nothing to compare with, and the form counts as
    // unchanged.
    return m_loaded && *m_loaded != changeSnapshot();
}

QStringList CatalogItemEditorModel::unitOptions() const
{
    QStringList options = UnitVocabulary::fixedUnits();
    if (m_profile)
        options += CustomUnitList::of(*m_profile).names();
    // A unit that is in neither list, such as one from an older item, goes to the front so that
    // the current value can still be selected.
    if (!m_form.unit.isEmpty() && !options.contains(m_form.unit))
        options.prepend(m_form.unit);
    // A custom unit that repeats a fixed one is dropped here, because the first occurrence stays.
    options.removeDuplicates();
    return options;
}

QList<VATRate> CatalogItemEditorModel::vatRates() const
{
    const DocumentLanguage language = DocumentLanguage::interfaceLanguage();
    if (!m_profile)
        return TaxRegion(TaxRegion::germany).presetRates(language);
    QList<VATRate> rates = m_profile->vatRateOptions();
    if (!m_profile->flatRateScheme())
        return rates;
    QList<VATRate> flat;
    for (const AgriculturalFlatRates::RateText& text : AgriculturalFlatRates::rateTexts(Date::now(), language)) {
        // Rates are compared within a tolerance because they are floating-point numbers; a flat
        // rate the company already offers is not listed twice.
        const bool offered = std::any_of(rates.cbegin(), rates.cend(),
            [&text](const VATRate& rate) { return std::abs(rate.rate - text.rate) < VATRate::matchTolerance; });
        if (!offered)
            flat.append({ text.rate, text.text });
    }
    return flat + rates;
}

std::optional<VATChoice> CatalogItemEditorModel::vatSelection() const
{
    if (!m_form.vatChoiceConfirmed)
        return std::nullopt;
    return m_form.vatChoice;
}

QStringList CatalogItemEditorModel::groupNames() const
{
    const Result<QList<CatalogItem*>> items = m_context.fetch<CatalogItem>(
        FetchRequest(CatalogItem::entityDescription()).where(m_scope.predicate()));
    // A failed fetch gives an empty list, so the editor merely has no group names to suggest.
    return items ? CatalogItemRules::groupNames(items.value()) : QStringList();
}

bool CatalogItemEditorModel::showsLaborCost() const
{
    if (!m_profile)
        return true;
    const std::optional<CompanyCountry> country = CompanyCountry::fromRawValue(m_profile->country().toUpper());
    // A country code that is not recognised is treated like Germany and keeps the labour cost
    // field.
    return !country || *country == CompanyCountry::germany;
}

QString CatalogItemEditorModel::priceLabel() const
{
    return LocalizedStrings::text(m_profile && m_profile->entersGrossPrices() ? QStringLiteral("Einzelpreis (brutto)")
                                                                              : QStringLiteral("Einzelpreis (netto)"));
}

QString CatalogItemEditorModel::vatCardTitle() const
{
    if (!m_profile)
        return LocalizedStrings::text(QStringLiteral("MwSt."));
    return LocalizedStrings::format(QStringLiteral("%@-Satz"),
        { m_profile->taxRegion().taxWord(DocumentLanguage::interfaceLanguage()) });
}

QString CatalogItemEditorModel::vatLongLabel() const
{
    return m_form.vatChoice.longLabel(vatRates());
}

// Free text keeps only its name and group from the form; the other fields get neutral values, so
// input left from another item type is not stored.
void CatalogItemEditorModel::writeItem(CatalogItem& item)
{
    const bool freeText = isFreeText();
    item.setName(m_form.name);
    item.setItemType(freeText ? QStringLiteral("text") : m_form.itemType);
    item.setItemDescription(freeText || m_form.itemDescription.isEmpty() ? std::nullopt
                                                                         : std::optional<QString>(m_form.itemDescription));
    item.setUnit(freeText ? LocalizedStrings::text(QStringLiteral("Stück")) : m_form.unit);
    item.setDefaultQuantity(freeText ? 1 : m_form.defaultQuantity);
    item.setUnitPrice(freeText ? 0 : m_form.unitPrice);
    item.setVatRate(freeText ? 0 : m_form.vatChoice.rate);
    // An unconfirmed choice leaves the stored category alone. Otherwise exemption is tested first:
    // an exempt choice at rate 0 gets "E", a plain rate of 0 gets "Z", and a rate of 19 clears the
    // category.
    if (m_form.vatChoiceConfirmed) {
        std::optional<QString> category;
        if (!freeText && m_form.vatChoice.isExempt)
            category = QStringLiteral("E");
        else if (!freeText && m_form.vatChoice.rate == 0)
            category = QStringLiteral("Z");
        item.setVatCategoryRaw(category);
    }
    item.setArticleNumber(freeText || m_form.articleNumber.isEmpty() ? std::nullopt
                                                                     : std::optional<QString>(m_form.articleNumber));
    item.setGroupName(TextTrimming::nonEmptyTrimmed(m_form.groupName));
    item.setIsLaborCost(freeText ? false : m_form.isLaborCost);
    item.setUpdatedAt(Date::now());
}

// Input and m_loaded stay as they are; with no existing item, the next save inserts a new one from
// the current form.
void CatalogItemEditorModel::detachFromStoredItem()
{
    if (!m_existingItem)
        return;
    m_existingItem = nullptr;
    m_storedRecord->watch(nullptr);
    Q_EMIT formChanged();
}

void CatalogItemEditorModel::acceptInputAsLoaded()
{
    // Before prepareForm has run, m_loaded has to stay empty, or prepareForm would take the form
    // for loaded and skip filling it.
    if (m_loaded)
        m_loaded = changeSnapshot();
    Q_EMIT formChanged();
}

bool CatalogItemEditorModel::save()
{
    if (m_existingItem && m_storedRecord->isDeletedElsewhere()) {
        // Writing into an item deleted elsewhere would write nothing; the input waits for the user's word.
        reportSaveFailure(Error::rule(LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.catalogItem"))),
            QStringLiteral("Aktion"), AfterSaveFailure::InputKept);
        return false;
    }
    // Taken before the number is claimed and the item inserted, so a rollback goes back behind
    // both.
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    // The proposed number is claimed only when it was kept as proposed: the counter then moves on.
    // It is compared before the new item carries it, as the item would make it count as taken.
    if (!m_existingItem && !isFreeText() && !m_form.articleNumber.isEmpty() && m_profile) {
        DocumentNumbering numbering(m_context);
        const Result<QString> proposal = numbering.nextArticleNumber(*m_profile);
        if (proposal && proposal.value() == m_form.articleNumber)
            (void)numbering.claimArticleNumber(*m_profile);
    }
    CatalogItem* item = m_existingItem;
    if (!item) {
        item = m_context.insert<CatalogItem>();
        item->setCompanyID(m_scope.companyID());
    }
    writeItem(*item);
    // This has to be a named object: it lives until save returns and so spans the store call,
    // while a temporary would be gone before it.
    const StoredRecordWatch::OwnSave own(*m_storedRecord);
    const Status status = m_context.saveIfChanged();
    if (status.ok()) {
        // After the first successful save the editor goes on with the stored item, so saving again
        // updates it instead of inserting a second one or claiming another number.
        if (!m_existingItem) {
            m_existingItem = item;
            m_storedRecord->watch(item);
        }
        m_loaded = changeSnapshot();
        return true;
    }
    // m_existingItem is still null after a failed first save, so a retry inserts a fresh item and
    // does not touch the one rolled back.
    m_context.rollBack(snapshot);
    reportSaveFailure(status.error(), QStringLiteral("Aktion"), AfterSaveFailure::InputKept);
    return false;
}

bool CatalogItemEditorModel::deleteItem()
{
    // An item that was never stored needs no deletion, which counts as success.
    if (!m_existingItem)
        return true;
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    m_context.deleteObject(m_existingItem);
    return saveOrRollBack(m_context, snapshot, QStringLiteral("Aktion"));
}
