// The supplier picker sheet.
#include "partners/views/SupplierPickerView.h"

#include "store/LocalizedStrings.h"
#include "partners/SupplierPickerModel.h"
#include "partners/views/SupplierEditorView.h"
#include "partners/views/SupplierPickerRowDelegate.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/SymbolView.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The editor's sheet: Escape and the close button leave it only while nothing has been typed, so
// that input is never thrown away by a stray key; the editor's own Cancel still closes it.
class EditorSheet : public QDialog
{
public:
    using QDialog::QDialog;
    SupplierEditorView* editor = nullptr;

    void reject() override
    {
        if (editor && editor->hasChanges())
            return;
        QDialog::reject();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (editor && editor->hasChanges() && result() != QDialog::Accepted) {
            event->ignore();
            return;
        }
        QDialog::closeEvent(event);
    }
};

} // namespace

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

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 20, 14);
    header->setSpacing(12);
    header->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("Lieferant wählen")), {TextStyle::Headline},
        DesignTokens::primary()));
    header->addSpacing(12);
    header->addStretch(1);
    m_search = new LegacySheetSearchField(LocalizedStrings::text(QStringLiteral("Lieferanten suchen")));
    m_search->setMaximumWidth(220);
    header->addWidget(m_search);
    m_newSupplier = new SymbolButton(QStringLiteral("plus"), {TextStyle::Title3});
    m_newSupplier->setToolTip(LocalizedStrings::text(QStringLiteral("Neuer Lieferant")));
    m_newSupplier->setAccessibleName(LocalizedStrings::text(QStringLiteral("Neuer Lieferant")));
    header->addWidget(m_newSupplier);
    m_cancel = new QPushButton(LocalizedStrings::text(QStringLiteral("Abbrechen")));
    header->addWidget(m_cancel);
    outer->addLayout(header);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    outer->addWidget(divider);

    m_content = new QStackedWidget;
    outer->addWidget(m_content, 1);
    m_list = new QListView;
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SupplierPickerRowDelegate(m_list));
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_content->addWidget(m_list);

    m_empty = new QWidget;
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setSpacing(16);
    emptyColumn->addStretch(1);
    auto* symbol = new SymbolView(QStringLiteral("truck.box"), {TextStyle::LargeTitle}, DesignTokens::secondary());
    QFont symbolFont = symbol->font();
    symbolFont.setPointSizeF(ScaledFont::scaledMetric(48, TextStyle::Body));
    symbol->setFont(symbolFont);
    emptyColumn->addWidget(symbol, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("Noch keine Lieferanten")),
                               {TextStyle::Headline}, DesignTokens::primary()),
        0, Qt::AlignHCenter);
    emptyColumn->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("Legen Sie den Lieferanten dieses Belegs an.")),
                               {TextStyle::Subheadline}, DesignTokens::secondary()),
        0, Qt::AlignHCenter);
    m_emptyNewSupplier = new ModernActionButton(QStringLiteral("Neuen Lieferanten anlegen"), QStringLiteral("plus"),
        ModernActionButton::ActionStyle::Primary);
    emptyColumn->addWidget(m_emptyNewSupplier, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_content->addWidget(m_empty);

    connect(m_search, &LegacySheetSearchField::textChanged, this, [this](const QString& text) {
        m_model->setSearchText(text);
        m_list->scrollToTop();
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    connect(m_newSupplier, &SymbolButton::clicked, this, &SupplierPickerView::showNewSupplier);
    connect(m_emptyNewSupplier, &ModernActionButton::clicked, this, &SupplierPickerView::showNewSupplier);
    connect(m_cancel, &QPushButton::clicked, this, &SupplierPickerView::cancel);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &SupplierPickerView::cancel);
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
    auto* sheet = new EditorSheet(this);
    sheet->setWindowModality(Qt::WindowModal);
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
    sheet->editor = editor;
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
