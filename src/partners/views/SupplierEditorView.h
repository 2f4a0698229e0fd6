// The form that creates or edits a supplier: name, address, contact, tax identifiers and bank, the
// defaults for new expenses and a note, with the missing-fields banner and the duplicate note.
#pragma once

#include "ui/views/GuardedEditor.h"
#include "model/SupplierDraft.h"
#include "partners/SupplierEditorModel.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DuplicateSearchTimer;
class MissingFieldsBanner;
class ModernMenuField;
class ModernTextArea;
class ModernTextField;
class ObjectContext;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RoundedBox;
class SaveToolbarButton;
class Supplier;
class SymbolView;

class SupplierEditorView : public QWidget, public GuardedEditor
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

    // Cancel: runs onDismiss when given, otherwise closes the form's window.
    void cancel() override;
    void save();

    MissingFieldsBanner* banner() const { return m_banner; }
    SaveToolbarButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    RoundedBox* duplicateNote() const { return m_duplicateNote; }
    QLabel* duplicateText() const { return m_duplicateText; }
    ModernTextField* field(QString SupplierForm::*field) const;
    QComboBox* categoryPicker() const { return m_category; }
    SymbolView* categorySymbol() const;

Q_SIGNALS:
    void hasChangesChanged(bool hasChanges);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The construction steps: the note on a possible duplicate, then the cards of the two columns.
    void addDuplicateNote(QVBoxLayout* column);
    void addLeftColumn(QVBoxLayout* left);
    void addRightColumn(QVBoxLayout* right);
    ModernTextField* addTextField(QString SupplierForm::*field, const QString& label, const QString& placeholder,
        const QString& icon);
    void showForm();
    void refresh();
    void showDuplicate();
    void dismiss();

    SupplierEditorModel* m_model;
    Inputs m_inputs;
    QList<QPair<QString SupplierForm::*, ModernTextField*>> m_fields;
    MissingFieldsBanner* m_banner;
    RoundedBox* m_duplicateNote;
    QLabel* m_duplicateText;
    SaveToolbarButton* m_save;
    QPushButton* m_cancel;
    QComboBox* m_country = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_paymentMethod = nullptr;
    ModernTextArea* m_notes = nullptr;
    ModernMenuField* m_categoryField = nullptr;
    bool m_hadChanges = false;
    bool m_filling = false;
};
