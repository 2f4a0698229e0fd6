// The sheet in which the expense editor chooses its supplier: search, the company's suppliers, the
// row that clears the choice, and a new supplier created on the spot.
#pragma once

#include "company/scope/CompanyScope.h"
#include "model/SupplierDraft.h"
#include "partners/views/PartnerPickerFrame.h"

#include <QDialog>

#include <optional>

class ObjectContext;
class Supplier;
class SupplierEditorView;
class SupplierPickerModel;

class SupplierPickerView : public PartnerPickerFrame
{
    Q_OBJECT

public:
    static constexpr QSize minimumSheetSize{400, 350};
    static constexpr QSize editorSheetMinimumSize{520, 560};

    // `selection` is the caller's current supplier; `companyCountry` the company profile's country.
    SupplierPickerView(ObjectContext& context, const CompanyScope& scope, const QString& companyCountry,
        Supplier* selection, std::optional<SupplierDraft> newSupplierDraft, QWidget* parent = nullptr);

    Supplier* selection() const;
    SupplierPickerModel& model() const { return *m_model; }

    SymbolButton* newSupplierButton() const { return newRecordButton(); }
    ModernActionButton* emptyStateNewSupplierButton() const { return emptyStateNewRecordButton(); }
    // The editor sheet while it is open.
    SupplierEditorView* editor() const { return m_editor; }

    // Opens the supplier editor for a new supplier in a sheet of its own.
    void showNewSupplier() { showNewRecord(); }
    // Chooses the supplier of a row (or clears the choice on the clearing row) and closes.
    void activateRow(int row) override;

Q_SIGNALS:
    // The choice changed: a row, the clearing row or a newly created supplier.
    void selectionChanged(Supplier* supplier);

protected:
    void showNewRecord() override;

private:
    void editorClosed();
    void close(bool changed, Supplier* supplier);

    ObjectContext& m_context;
    CompanyScope m_scope;
    QString m_companyCountry;
    std::optional<SupplierDraft> m_newSupplierDraft;
    SupplierPickerModel* m_model;
    QPointer<SupplierEditorView> m_editor;
    Supplier* m_createdSupplier = nullptr;
};
