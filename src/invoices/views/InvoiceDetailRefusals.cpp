// The invoice detail's refusals of an e-invoice export, and the ways they lead: the client's master
// data and the company profile, where the refusal names their fields.
#include "invoices/views/InvoiceDetailView.h"

#include "company/CompanyDirectory.h"
#include "invoices/DocumentSaveWrites.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/InvoiceExportChecks.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "partners/ClientEditorModel.h"
#include "partners/ClientForm.h"
#include "partners/views/ClientEditorView.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/SheetDialog.h"

#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

void InvoiceDetailView::showEInvoiceWarning(const QString& message)
{
    const QString title = LocalizedStrings::text(QStringLiteral("E-Rechnung nicht möglich"));
    auto* box = new HouseAlert(QMessageBox::Warning, title, title, QMessageBox::Ok, this);
    box->setInformativeText(message);
    box->setObjectName(QStringLiteral("eInvoiceWarning"));
    CompanyProfile* company = CompanyDirectory::profile(*m_invoice, m_currentProfile, m_context);
    const InvoiceExportChecks::RefusalPlaces places = InvoiceExportChecks::placesNamedIn(message, *m_invoice, company);
    // The way to each field the refusal names. A draft takes its client's data afresh once they are
    // saved; an issued invoice keeps the data it was issued with, so the client is offered only for a
    // draft.
    if (places.client && m_invoice->client() && !m_invoice->isIssued()) {
        QPushButton* client = box->addButton(LocalizedStrings::text(QStringLiteral("Kunde bearbeiten")), QMessageBox::ActionRole);
        client->setObjectName(QStringLiteral("editClient"));
        connect(client, &QAbstractButton::clicked, this, [this, field = places.clientField] { editClientForExport(field); },
            Qt::QueuedConnection);
    }
    if (places.document && !m_invoice->isIssued()) {
        QPushButton* edit = box->addButton(LocalizedStrings::text(QStringLiteral("Bearbeiten")), QMessageBox::ActionRole);
        edit->setObjectName(QStringLiteral("editInvoice"));
        connect(edit, &QAbstractButton::clicked, this, &InvoiceDetailView::requestEdit, Qt::QueuedConnection);
    }
    if (places.company) {
        QPushButton* profile
            = box->addButton(LocalizedStrings::text(QStringLiteral("Unternehmensprofil öffnen")), QMessageBox::ActionRole);
        profile->setObjectName(QStringLiteral("openProfile"));
        const CompanyScope scope = CompanyScope::fromCompanyID(m_invoice->companyID());
        connect(profile, &QAbstractButton::clicked, this, [this, scope] { Q_EMIT profileRequested(scope); }, Qt::QueuedConnection);
    }
    presentAlert(box);
}

namespace {

// The client editor's field of a field key the e-invoice rules name.
QString ClientForm::* clientFormField(const QString& key)
{
    static const QHash<QString, QString ClientForm::*> fields {
        { QStringLiteral("client.leitwegID"), &ClientForm::leitwegID },
        { QStringLiteral("client.email"), &ClientForm::email },
        { QStringLiteral("client.vatID"), &ClientForm::vatID },
        { QStringLiteral("client.siret"), &ClientForm::siret },
    };
    return fields.value(key, nullptr);
}

} // namespace

void InvoiceDetailView::editClientForExport(const QString& field)
{
    Client* client = m_invoice->client();
    if (!client)
        return;
    SheetDialog* sheet = SheetDialog::forScreen(window(), QStringLiteral("clientEditorSheet"), QSize(720, 560), QSize(960, 760));
    ClientEditorView::Inputs inputs;
    inputs.existingClient = client;
    inputs.onDismiss = sheet->acceptor();
    const CompanyScope scope = CompanyScope::fromCompanyID(m_invoice->companyID());
    auto* editor = new ClientEditorView(m_context, scope, m_currentProfile, std::move(inputs), sheet);
    sheet->layout()->addWidget(editor);
    QPointer<InvoiceDetailView> self(this);
    connect(&editor->model(), &ClientEditorModel::saved, this, [self](Client* saved) {
        if (self)
            self->takeClientData(saved);
    });
    presentSheet(sheet, {});
    // The way leads to the field itself: the caret stands in it, scrolled into view.
    if (QString ClientForm::* member = clientFormField(field)) {
        QPointer<ClientEditorView> shown(editor);
        QTimer::singleShot(0, editor, [shown, member] {
            if (ModernTextField* box = shown ? shown->field(member) : nullptr)
                ReadingOrder::focusRevealing(box->lineEdit(), nullptr, Qt::TabFocusReason);
        });
    }
}

void InvoiceDetailView::takeClientData(Client* client)
{
    // A draft's client data are those it will be issued with: they follow the client just saved.
    if (!client || m_invoice->client() != client || m_invoice->isIssued())
        return;
    CompanyProfile* company = CompanyDirectory::profile(*m_invoice, m_currentProfile, m_context);
    DocumentSaveWrites::writeClientSnapshots(*m_invoice, client, InvoiceEditorViewModel::homeCountryCode(company));
    m_invoice->setClientLeitwegIDSnapshot(client->leitwegID());
    m_invoice->setClientSiretSnapshot(client->siret());
    (void)m_context.saveIfChanged();
    redraw();
}
