// The client picker sheet.
#include "partners/views/ClientPickerView.h"

#include "partners/ClientPickerModel.h"
#include "partners/views/ClientEditorView.h"
#include "ui/views/SheetDialog.h"
#include "partners/views/PartnerFormControls.h"
#include "partners/views/PartnerPickerParts.h"
#include "partners/views/PartnerPickerRowDelegate.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SymbolButton.h"

#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

ClientPickerView::ClientPickerView(ObjectContext& context, const CompanyScope& scope, const CompanyProfile* profile,
    UserDefaults& defaults, Client* selection, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_scope(scope)
    , m_profile(profile)
    , m_model(new ClientPickerModel(context, scope, defaults, this))
{
    m_model->setSelection(selection);
    setMinimumSize(minimumSheetSize);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const PartnerPickerParts::Header header = PartnerPickerParts::header(
        QStringLiteral("Kunde wählen"), QStringLiteral("Kunden suchen"), QStringLiteral("Neuer Kunde"));
    m_search = header.search;
    m_newClient = header.newRecord;
    m_cancel = header.cancel;
    outer->addLayout(header.row);
    outer->addWidget(PartnerFormControls::divider());

    m_content = new QStackedWidget;
    outer->addWidget(m_content, 1);
    m_list = PartnerPickerParts::list(m_model, PartnerPickerRowDelegate::Detail::always);
    m_content->addWidget(m_list);

    const PartnerPickerParts::EmptyState empty = PartnerPickerParts::emptyState(QStringLiteral("person.2"),
        QStringLiteral("Noch keine Kunden"), QStringLiteral("Legen Sie zuerst einen Kunden an."),
        QStringLiteral("Neuen Kunden anlegen"));
    m_empty = empty.widget;
    m_emptyNewClient = empty.button;
    m_content->addWidget(m_empty);

    connect(m_search, &LegacySheetSearchField::textChanged, this, [this](const QString& text) {
        m_model->setSearchText(text);
        // A new search starts the list afresh at the top.
        m_list->scrollToTop();
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    PartnerPickerParts::enableKeyboard(header, m_list, [this](int row) { activateRow(row); });
    connect(m_newClient, &SymbolButton::clicked, this, &ClientPickerView::showNewClient);
    connect(m_emptyNewClient, &ModernActionButton::clicked, this, &ClientPickerView::showNewClient);
    connect(m_cancel, &QPushButton::clicked, this, &ClientPickerView::cancel);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // Escape inside the editor's sheet belongs to that sheet, never to the picker behind it.
        if (!m_editorSheet)
            cancel();
    });
    connect(m_model, &ClientPickerModel::contentChanged, this, &ClientPickerView::refresh);
    refresh();
}

Client* ClientPickerView::selection() const
{
    return m_model->selection();
}

void ClientPickerView::refresh()
{
    const bool list = m_model->showsList();
    m_search->setVisible(list);
    m_content->setCurrentWidget(list ? static_cast<QWidget*>(m_list) : m_empty);
}

void ClientPickerView::activateRow(int row)
{
    if (Client* client = m_model->clientAt(row))
        close(true, client);
}

void ClientPickerView::cancel()
{
    close(false, nullptr);
}

void ClientPickerView::showNewClient()
{
    if (m_editorSheet)
        return;
    auto* sheet = new SheetDialog(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(editorSheetMinimumSize);
    sheet->resize(960, 760);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    ClientEditorView::Inputs inputs;
    inputs.activeCompany = m_activeCompany;
    // The new client reaches the list through the live fetch; it is not chosen and the picker stays.
    auto* editor = new ClientEditorView(m_context, m_scope, m_profile, std::move(inputs));
    layout->addWidget(editor);
    m_editor = editor;
    m_editorSheet = sheet;
    sheet->open();
}

void ClientPickerView::close(bool changed, Client* client)
{
    if (changed) {
        m_model->setSelection(client);
        Q_EMIT selectionChanged(client);
    }
    Q_EMIT finished();
    if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && dialog != m_editorSheet)
        changed ? dialog->accept() : dialog->reject();
}
