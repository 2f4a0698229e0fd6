// The capture flow of a new invoice.
#include "invoices/views/InvoiceCaptureFlow.h"

#include "invoices/views/InvoiceDetailView.h"
#include "model/Invoice.h"

#include <QStackedLayout>
#include <QTimer>

InvoiceCaptureFlow::InvoiceCaptureFlow(ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
    UserDefaults& defaults, InvoiceDetailView::Services services, InvoiceEditorView::Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_profile(profile)
    , m_defaults(defaults)
    , m_services(std::move(services))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("invoiceCaptureFlow"));
    inputs.existingInvoice = nullptr;
    inputs.onSave = [this](const QUuid& id) { editorSaved(id); };
    // The editor leaves after a save too; only a leave without a saved invoice closes the flow.
    inputs.onDismiss = [this] {
        if (!m_detail)
            Q_EMIT dismissRequested();
    };
    m_editor = new InvoiceEditorView(context, scope, profile, defaults, std::move(inputs));
    connect(m_editor, &InvoiceEditorView::profileRequested, this, &InvoiceCaptureFlow::profileRequested);
    m_stack->addWidget(m_editor);
}

void InvoiceCaptureFlow::editorSaved(const QUuid& id)
{
    Invoice* invoice = Invoice::fetch(id, m_context);
    if (!invoice || m_detail)
        return;
    m_detail = new InvoiceDetailView(m_context, *invoice, m_profile, m_defaults, m_services);
    connect(m_detail, &InvoiceDetailView::dismissRequested, this, &InvoiceCaptureFlow::dismissRequested);
    connect(m_detail, &InvoiceDetailView::profileRequested, this, &InvoiceCaptureFlow::profileRequested);
    m_stack->addWidget(m_detail);
    m_stack->setCurrentWidget(m_detail);
    // The editor is still inside its save call: it goes once that has returned.
    InvoiceEditorView* editor = std::exchange(m_editor, nullptr);
    m_stack->removeWidget(editor);
    editor->hide();
    editor->deleteLater();
    Q_EMIT detailShown(m_detail);
}
