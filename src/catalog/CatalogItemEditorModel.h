// The catalog item editor's form: filled once from the item or the company's defaults, with the
// proposed article number, the unit chips, the VAT choices, the change snapshot, and the save and
// delete actions that roll back and report a failed save.
#pragma once

#include "company/scope/CompanyScope.h"
#include "tax/VATChoice.h"
#include "tax/VATRate.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class CatalogItem;
class StoredRecordWatch;
class CompanyProfile;
class ObjectContext;

class CatalogItemEditorModel : public QObject
{
    Q_OBJECT

public:
    // The form's values; what the change snapshot compares.
    struct Form
    {
        QString name;
        QString itemDescription;
        QString unit;
        double defaultQuantity = 1;
        double unitPrice = 0;
        VATChoice vatChoice{ 0.19, false };
        // While false no VAT card is selected and a save leaves the stored category alone.
        bool vatChoiceConfirmed = true;
        QString articleNumber;
        QString groupName;
        QString itemType = QStringLiteral("standard");
        bool isLaborCost = false;

        bool operator==(const Form&) const = default;
    };

    // `existingItem` is null for a new item; `profile` is the company's profile, null while none exists.
    CatalogItemEditorModel(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
        CatalogItem* existingItem, QObject* parent = nullptr);

    bool isNew() const { return !m_existingItem; }
    CatalogItem* existingItem() const { return m_existingItem; }
    CompanyProfile* profile() const { return m_profile; }

    // Fills the form on first appearance; later calls change nothing.
    void prepareForm();
    bool isPrepared() const { return m_loaded.has_value(); }

    const Form& form() const { return m_form; }
    // Every setter announces a change only when the value differs.
    void setName(const QString& value);
    void setItemDescription(const QString& value);
    void setUnit(const QString& value);
    void setDefaultQuantity(double value);
    // None (a cleared field) keeps the last price.
    void setUnitPrice(std::optional<double> value);
    // Choosing a card confirms the choice.
    void chooseVAT(const VATChoice& choice);
    void setArticleNumber(const QString& value);
    void setGroupName(const QString& value);
    void setItemType(const QString& value);
    void setIsLaborCost(bool value);

    bool isFreeText() const { return m_form.itemType == QStringLiteral("text"); }
    // "Text" or "Bezeichnung" while the name is empty (blanks count as content).
    QStringList missingFields() const;
    // The eleven compared values under their fixed keys.
    QVariantMap changeSnapshot() const;
    bool hasChanges() const;

    // ---- What the form offers ------------------------------------------------------------------
    // The twelve fixed units, the company's own units, a unit that is neither first; no repeats.
    QStringList unitOptions() const;
    // The company's rates (today's flat rates first for a flat-rate farmer), or Germany's presets.
    QList<VATRate> vatRates() const;
    QList<VATChoice> vatChoices() const { return VATChoice::choices(vatRates()); }
    // The selected card: none while the choice is not confirmed.
    std::optional<VATChoice> vatSelection() const;
    QStringList groupNames() const;
    // Shown unless the company is in AT, CH, FR, LU or NL.
    bool showsLaborCost() const;
    // "Einzelpreis (brutto)" or "Einzelpreis (netto)".
    QString priceLabel() const;
    // "MwSt.-Satz", "USt.-Satz", …; "MwSt." without a profile.
    QString vatCardTitle() const;
    // The long label of the current choice over the offered rates.
    QString vatLongLabel() const;

    // ---- The stored item -----------------------------------------------------------------------
    // Whether the edited item was changed or deleted in another window or process meanwhile.
    StoredRecordWatch& storedRecord() const { return *m_storedRecord; }
    // The input becomes a new item on the next save; the stored one is left as it is.
    void detachFromStoredItem();
    // The input counts as unchanged from now on: the user chose to discard it.
    void acceptInputAsLoaded();

    // ---- Actions --------------------------------------------------------------------------------
    // Writes the item and saves; on failure rolls back (the claimed article number too), reports
    // with the input kept and returns false. An item deleted elsewhere is not written: the save is
    // refused with the input kept.
    bool save();
    // Deletes the existing item and saves; on failure the item is back and the change reported.
    bool deleteItem();

Q_SIGNALS:
    void formChanged();

private:
    template <typename T> void assign(T& field, const T& value);
    void loadFromItem();
    void writeItem(CatalogItem& item);
    std::optional<QString> proposedArticleNumber() const;

    ObjectContext& m_context;
    CompanyScope m_scope;
    CompanyProfile* m_profile;
    CatalogItem* m_existingItem;
    StoredRecordWatch* m_storedRecord;
    Form m_form;
    std::optional<QVariantMap> m_loaded;
};
