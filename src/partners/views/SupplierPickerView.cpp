// The supplier picker sheet.
#include "partners/views/SupplierPickerView.h"

#include "store/LocalizedStrings.h"
#include "partners/SupplierPickerModel.h"
#include "partners/views/SupplierEditorView.h"
#include "ui/views/SheetDialog.h"
#include "partners/views/PartnerFormControls.h"
#include "partners/views/PartnerPickerParts.h"
#include "partners/views/PartnerPickerRowDelegate.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/SymbolView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

SupplierPickerView::SupplierPickerView(ObjectContext& context, const CompanyScope& scope, const QString& companyCountry,
    Supplier* selection, std::optional<SupplierDraft> newSupplierDraft, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_scope(scope)
    , m_companyCountry(companyCountry)
    , m_newSupplierDraft(std::move(newSupplierDraft))
    , m_model(new SupplierPickerModel(context, scope, this))
{
    m_model->setSelection(selection);
    setMinimumSize(minimumSheetSize);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const PartnerPickerParts::Header header = PartnerPickerParts::header(
        QStringLiteral("Lieferant wählen"), QStringLiteral("Lieferanten suchen"), QStringLiteral("Neuer Lieferant"));
    m_search = header.search;
    m_newSupplier = header.newRecord;
    m_cancel = header.cancel;
    outer->addLayout(header.row);
    outer->addWidget(PartnerFormControls::divider());

    m_content = new QStackedWidget;
    outer->addWidget(m_content, 1);
    m_list = PartnerPickerParts::list(m_model, PartnerPickerRowDelegate::Detail::whenNotEmpty);
    m_content->addWidget(m_list);

    const PartnerPickerParts::EmptyState empty = PartnerPickerParts::emptyState(QStringLiteral("truck.box"),
        QStringLiteral("Noch keine Lieferanten"), QStringLiteral("Legen Sie den Lieferanten dieses Belegs an."),
        QStringLiteral("Neuen Lieferanten anlegen"));
    m_empty = empty.widget;
    m_emptyNewSupplier = empty.button;
    m_content->addWidget(m_empty);

    connect(m_search, &LegacySheetSearchField::textChanged, this, [this](const QString& text) {
        m_model->setSearchText(text);
        m_list->scrollToTop();
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    PartnerPickerParts::enableKeyboard(header, m_list, [this](int row) { activateRow(row); });
    connect(m_newSupplier, &SymbolButton::clicked, this, &SupplierPickerView::showNewSupplier);
    connect(m_emptyNewSupplier, &ModernActionButton::clicked, this, &SupplierPickerView::showNewSupplier);
    connect(m_cancel, &QPushButton::clicked, this, &SupplierPickerView::cancel);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // Escape inside the editor's sheet belongs to that sheet, never to the picker behind it.
        if (!m_editorSheet)
            cancel();
    });
    connect(m_model, &SupplierPickerModel::contentChanged, this, &SupplierPickerView::refresh);
    refresh();
}

Supplier* SupplierPickerView::selection() const
{
    return m_model->selection();
}

void SupplierPickerView::refresh()
{
    const bool list = m_model->showsList();
    m_search->setVisible(list);
    m_content->setCurrentWidget(list ? static_cast<QWidget*>(m_list) : m_empty);
}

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

void SupplierPickerView::cancel()
{
    close(false, nullptr);
}

void SupplierPickerView::showNewSupplier()
{
    if (m_editorSheet)
        return;
    auto* sheet = new SheetDialog(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(editorSheetMinimumSize);
    sheet->resize(860, 700);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    SupplierEditorView::Inputs inputs;
    inputs.draft = m_model->newSupplierDraft(m_newSupplierDraft);
    inputs.onSaved = [this](Supplier* supplier) { m_createdSupplier = supplier; };
    auto* editor = new SupplierEditorView(m_context, m_scope, m_companyCountry, std::move(inputs));
    layout->addWidget(editor);
    m_editor = editor;
    m_editorSheet = sheet;
    connect(sheet, &QDialog::finished, this, &SupplierPickerView::editorClosed);
    sheet->open();
}

void SupplierPickerView::editorClosed()
{
    // The editor reports its supplier before its sheet closes; the choice is taken only now.
    Supplier* created = m_createdSupplier;
    m_createdSupplier = nullptr;
    if (created)
        close(true, created);
}

void SupplierPickerView::close(bool changed, Supplier* supplier)
{
    if (changed) {
        m_model->setSelection(supplier);
        Q_EMIT selectionChanged(supplier);
    }
    Q_EMIT finished();
    if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && dialog != m_editorSheet)
        changed ? dialog->accept() : dialog->reject();
}
