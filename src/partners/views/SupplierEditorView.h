// The form that creates or edits a supplier: name, address, contact, tax identifiers and bank, the
// defaults for new expenses and a note, with the missing-fields banner and the duplicate note.
#pragma once

#include "model/SupplierDraft.h"
#include "partners/SupplierEditorModel.h"
#include "partners/views/PartnerEditorFrame.h"

#include <functional>
#include <memory>
#include <optional>

class DuplicateSearchTimer;
class ModernMenuField;
class ModernTextArea;
class ModernTextField;
class ObjectContext;
class QComboBox;
class QLabel;
class QVBoxLayout;
class RoundedBox;
class Supplier;
class SymbolView;

class SupplierEditorView : public PartnerEditorFrame
{
    Q_OBJECT

public:
    struct Inputs
    {
        Supplier* existingSupplier = nullptr;
        std::optional<SupplierDraft> draft;
        // Runs instead of closing the form, after a successful save and on cancel.
        std::function<void()> onDismiss;
        // Receives the saved supplier.
        std::function<void(Supplier*)> onSaved;
    };

    // `companyCountry` is the company profile's country, empty without a profile.
    SupplierEditorView(ObjectContext& context, const CompanyScope& scope, const QString& companyCountry, Inputs inputs,
        std::unique_ptr<DuplicateSearchTimer> timer = nullptr, QWidget* parent = nullptr);

    SupplierEditorModel& model() { return *m_model; }
    bool hasChanges() const override { return m_model->hasChanges(); }

    RoundedBox* duplicateNote() const { return m_duplicateNote; }
    // The stored supplier deleted or changed in another window or process.
    StoredRecordWatch* storedRecordWatch() const override { return &m_model->storedRecord(); }
    QString storedRecordKind() const override { return QStringLiteral("supplier"); }
    void saveInputAsNew() override;
    void forgetInput() override { m_model->acceptInputAsLoaded(); }
    QLabel* duplicateText() const { return m_duplicateText; }
    ModernTextField* field(QString SupplierForm::*field) const { return m_fields.field(field); }
    QComboBox* categoryPicker() const { return m_category; }
    SymbolView* categorySymbol() const;

protected:
    bool isFormLoaded() const override { return m_model->isLoaded(); }
    void loadForm() override;
    void shownAgain() override;
    bool saveForm() override;
    QList<IdentifierChecks::Field> identifierFields() const override;
    void leaving() override;
    void hideEvent(QHideEvent* event) override;

private:
    // The construction steps: the note on a possible duplicate, then the cards of the two columns.
    void addDuplicateNote();
    void addLeftColumn(QVBoxLayout* left);
    void addRightColumn(QVBoxLayout* right);
    // A placeholder in the words of the company's country ("+41 …" for a Swiss company).
    QString placeholder(const QString& key) const;
    void showForm();
    void refresh();
    void showDuplicate();

    SupplierEditorModel* m_model;
    Inputs m_inputs;
    PartnerTextFields<SupplierForm, SupplierEditorModel> m_fields;
    RoundedBox* m_duplicateNote;
    QLabel* m_duplicateText;
    QComboBox* m_country = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_paymentMethod = nullptr;
    ModernTextArea* m_notes = nullptr;
    ModernMenuField* m_categoryField = nullptr;
};
