// The sheet in which the expense editor chooses its supplier: search, the company's suppliers, the
// row that clears the choice, and a new supplier created on the spot.
#pragma once

#include "company/scope/CompanyScope.h"
#include "model/SupplierDraft.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class LegacySheetSearchField;
class ModernActionButton;
class ObjectContext;
#include <QDialog>
class QListView;
class QPushButton;
class QStackedWidget;
class Supplier;
class SupplierEditorView;
class SupplierPickerModel;
class SymbolButton;

class SupplierPickerView : public QWidget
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

    LegacySheetSearchField* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    QWidget* emptyState() const { return m_empty; }
    SymbolButton* newSupplierButton() const { return m_newSupplier; }
    ModernActionButton* emptyStateNewSupplierButton() const { return m_emptyNewSupplier; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The editor sheet while it is open.
    SupplierEditorView* editor() const { return m_editor; }
    QDialog* editorSheet() const { return m_editorSheet; }

    // Opens the supplier editor for a new supplier in a sheet of its own.
    void showNewSupplier();
    // Chooses the supplier of a row (or clears the choice on the clearing row) and closes.
    void activateRow(int row);
    // Closes without changing the choice.
    void cancel();

Q_SIGNALS:
    // The choice changed: a row, the clearing row or a newly created supplier.
    void selectionChanged(Supplier* supplier);
    // The picker is done; the caller's sheet closes.
    void finished();

private:
    void refresh();
    void editorClosed();
    void close(bool changed, Supplier* supplier);

    ObjectContext& m_context;
    CompanyScope m_scope;
    QString m_companyCountry;
    std::optional<SupplierDraft> m_newSupplierDraft;
    SupplierPickerModel* m_model;
    LegacySheetSearchField* m_search;
    SymbolButton* m_newSupplier;
    QPushButton* m_cancel;
    QStackedWidget* m_content;
    QListView* m_list;
    QWidget* m_empty;
    ModernActionButton* m_emptyNewSupplier;
    QPointer<QDialog> m_editorSheet;
    QPointer<SupplierEditorView> m_editor;
    Supplier* m_createdSupplier = nullptr;
};
