// The form of one catalog item: its type ("Position" or "Freitext"), name, description, article
// number, product group and labour-cost mark, unit chips, price and quantity, the VAT cards and a
// preview; saving and deleting go through the editor's form model.
#pragma once

#include "ui/views/GuardedEditor.h"
#include "ui/views/StoredRecordEditor.h"
#include "company/scope/CompanyScope.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

class ActiveCompany;
class CardContainer;
class CatalogItem;
class CatalogItemEditorModel;
class CompanyProfile;
class MissingFieldsBanner;
class FormNoticeBand;
class ModernActionButton;
class ModernCurrencyField;
class ModernTextArea;
class ModernTextField;
class ModernToggle;
class ObjectContext;
class QGridLayout;
class QLineEdit;
class QuantityField;
class QMessageBox;
class QPlainTextEdit;
class QToolButton;
class QuickPickChip;
class CancelToolbarButton;
class SaveToolbarButton;
class SelectionBinding;
class StyledLabel;
class UnitCreationSheet;

class CatalogItemEditorView : public QWidget, public GuardedEditor, public StoredRecordEditor
{
    Q_OBJECT

public:
    // `existingItem` is null for a new item; `profile` may be null; `activeCompany` (optional) lets
    // the form name its company while the store holds several. `onDismiss` closes the editor.
    CatalogItemEditorView(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
        CatalogItem* existingItem, ActiveCompany* activeCompany, std::function<void()> onDismiss,
        QWidget* parent = nullptr);

    CatalogItemEditorModel& model() const { return *m_model; }
    bool hasChanges() const override;
    // Leaves without saving: the editor is closed.
    void cancel() override;

    StyledLabel* titleLabel() const { return m_title; }
    MissingFieldsBanner* banner() const { return m_banner; }
    QuickPickChip* standardChip() const { return m_standardChip; }
    QuickPickChip* freeTextChip() const { return m_freeTextChip; }
    ModernTextField* nameField() const { return m_name; }
    QPlainTextEdit* freeTextEditor() const { return m_freeText; }
    ModernTextArea* descriptionField() const { return m_description; }
    ModernTextField* articleNumberField() const { return m_articleNumber; }
    QLineEdit* groupField() const { return m_group; }
    QToolButton* groupMenuButton() const { return m_groupMenu; }
    ModernToggle* laborCostToggle() const { return m_laborCost; }
    QList<QuickPickChip*> unitChips() const { return m_unitChips; }
    ModernActionButton* customUnitButton() const { return m_customUnit; }
    ModernCurrencyField* priceField() const { return m_price; }
    QuantityField* quantityField() const { return m_quantity; }
    StyledLabel* previewPriceLabel() const { return m_previewPrice; }
    CardContainer* priceCard() const { return m_priceCard; }
    CardContainer* vatCard() const { return m_vatCard; }
    CardContainer* previewCard() const { return m_previewCard; }
    QWidget* vatCards() const { return m_vatCards; }
    SaveToolbarButton* saveButton() const { return m_save; }
    // "Abbrechen", shown while the form holds unsaved input.
    CancelToolbarButton* cancelButton() const { return m_cancel; }
    ModernActionButton* deleteButton() const { return m_delete; }
    QMessageBox* deleteConfirmation() const { return m_deleteConfirmation; }
    UnitCreationSheet* unitCreation() const { return m_unitCreation; }

    void save();
    // The stored item deleted or changed in another window or process.
    StoredRecordWatch* storedRecordWatch() const override;
    QString storedRecordKind() const override { return QStringLiteral("catalogItem"); }
    FormNoticeBand* storedRecordBand() const override { return m_noticeBand; }
    void saveInput() override { save(); }
    void saveInputAsNew() override;
    void forgetInput() override;
    // Asks "Position löschen?" first.
    void requestDelete();
    void deleteItem();

Q_SIGNALS:
    void hasChangesChanged(bool hasChanges);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTypeCard();
    QWidget* buildItemCard();
    QWidget* buildFreeTextCard();
    QWidget* buildGroupField(QWidget* parent);
    QWidget* buildPriceCard();
    void rebuildUnitChips();
    void rebuildVATCards();
    void updateFromModel();
    void updatePreview();
    // Tells the host whether the editor holds input, when that answer changed.
    void announceChanges();

    CatalogItemEditorModel* m_model;
    std::function<void()> m_onDismiss;
    bool m_updating = false;
    bool m_lastHasChanges = false;

    StyledLabel* m_title;
    // What lies below the toolbar: the banner and the cards.
    QWidget* m_form;
    MissingFieldsBanner* m_banner;
    FormNoticeBand* m_noticeBand = nullptr;
    QuickPickChip* m_standardChip;
    QuickPickChip* m_freeTextChip;
    CardContainer* m_itemCard;
    CardContainer* m_freeTextCard;
    ModernTextField* m_name;
    QPlainTextEdit* m_freeText;
    ModernTextArea* m_description;
    ModernTextField* m_articleNumber;
    QLineEdit* m_group = nullptr;
    QToolButton* m_groupMenu = nullptr;
    QLineEdit* m_freeTextGroup = nullptr;
    QToolButton* m_freeTextGroupMenu = nullptr;
    QWidget* m_laborCostRow;
    ModernToggle* m_laborCost;
    QWidget* m_rightColumn;
    CardContainer* m_priceCard;
    QWidget* m_unitGrid;
    QGridLayout* m_unitGridLayout;
    QList<QuickPickChip*> m_unitChips;
    ModernActionButton* m_customUnit;
    ModernCurrencyField* m_price;
    QuantityField* m_quantity;
    StyledLabel* m_quantityUnit;
    CardContainer* m_vatCard;
    QWidget* m_vatCards;
    SelectionBinding* m_vatBinding;
    CardContainer* m_previewCard;
    StyledLabel* m_previewName;
    StyledLabel* m_previewDescription;
    StyledLabel* m_previewPrice;
    StyledLabel* m_previewUnit;
    CancelToolbarButton* m_cancel = nullptr;
    SaveToolbarButton* m_save;
    ModernActionButton* m_delete = nullptr;
    QPointer<QMessageBox> m_deleteConfirmation;
    UnitCreationSheet* m_unitCreation;
};
