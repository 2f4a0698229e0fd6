// The supplier picker sheet.
#include "partners/views/SupplierPickerView.h"

#include "partners/SupplierPickerModel.h"
#include "partners/views/SupplierEditorView.h"

#include <QDialog>

// Lets the user choose, clear or create a supplier and reports the choice once through a signal.
// The caller's selection goes into the model before the frame is built around it. Chosen rows and
// newly created suppliers both end in close(), which updates the model, emits the signal and
// finishes the sheet.
SupplierPickerView::SupplierPickerView(ObjectContext& context, const CompanyScope& scope, const QString& companyCountry,
    Supplier* selection, std::optional<SupplierDraft> newSupplierDraft, QWidget* parent)
    : PartnerPickerFrame(parent)
    , m_context(context)
    , m_scope(scope)
    , m_companyCountry(companyCountry)
    , m_newSupplierDraft(std::move(newSupplierDraft))
    , m_model(new SupplierPickerModel(context, scope, this))
{
    m_model->setSelection(selection);
    setMinimumSize(minimumSheetSize);
    build(m_model, PartnerPickerRowDelegate::Detail::whenNotEmpty,
        {QStringLiteral("Lieferant wählen"), QStringLiteral("Lieferanten suchen"), QStringLiteral("Neuer Lieferant"),
            QStringLiteral("truck.box"), QStringLiteral("Noch keine Lieferanten"),
            QStringLiteral("Legen Sie den Lieferanten dieses Belegs an."), QStringLiteral("Neuen Lieferanten anlegen")});
}

Supplier* SupplierPickerView::selection() const
{
    return m_model->selection();
}

// The clearing row passes null as a real change, so listeners receive a null supplier. The
// no-result row does nothing and leaves the sheet open.
void SupplierPickerView::activateRow(int row)
{
    switch (m_model->kindAt(row)) {
    case SupplierPickerModel::RowKind::clearing:
        close(true, nullptr);
        break;
    case SupplierPickerModel::RowKind::supplier:
        close(true, m_model->supplierAt(row));
        break;
    case SupplierPickerModel::RowKind::noResults:
        break;
    }
}

void SupplierPickerView::showNewRecord()
{
    // A second request while an editor sheet exists is ignored.
    if (editorSheet())
        return;
    SupplierEditorView::Inputs inputs;
    inputs.draft = m_model->newSupplierDraft(m_newSupplierDraft);
    inputs.onSaved = [this](Supplier* supplier) { m_createdSupplier = supplier; };
    auto* editor = new SupplierEditorView(m_context, m_scope, m_companyCountry, std::move(inputs));
    QDialog* sheet = openEditorSheet(editor, editorSheetMinimumSize, QSize(860, 700));
    m_editor = editor;
    // QDialog emits finished on acceptance and rejection alike, so editorClosed also runs after a
    // cancelled editor and finds no supplier then.
    connect(sheet, &QDialog::finished, this, &SupplierPickerView::editorClosed);
    sheet->open();
}

void SupplierPickerView::editorClosed()
{
    // The editor reports its supplier before its sheet closes; the choice is taken only now.
    Supplier* created = m_createdSupplier;
    // Reset before closing, so that a supplier is taken over only once.
    m_createdSupplier = nullptr;
    if (created)
        close(true, created);
}

void SupplierPickerView::close(bool changed, Supplier* supplier)
{
    if (changed) {
        // The model changes before the signal, so a slot that calls selection() already reads the
        // new supplier.
        m_model->setSelection(supplier);
        Q_EMIT selectionChanged(supplier);
    }
    finish(changed);
}
