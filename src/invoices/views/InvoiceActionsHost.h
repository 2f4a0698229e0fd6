// What the actions column of an invoice's detail asks of the screen that shows it: the invoice,
// its context and company, and the screen's own steps (the payment booking after the sheet closed,
// the issue confirmation, the error alert, the follow-up editors, opening another invoice, exports,
// mails and previews, and steps delayed within the screen's life). Each step has a working default
// so that the column runs on its own; the detail screen overrides the steps it owns.
#pragma once

#include "invoices/views/InvoiceActionsReceiptSection.h"
#include "invoices/views/InvoiceEditorView.h"

#include "export/MailDraft.h"
#include "payments/PaymentEntryState.h"
#include "settings/PDFPreviewItem.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

class CompanyProfile;
class Invoice;
class ObjectContext;
class QWidget;

class InvoiceActionsHost
{
public:
    // `profile`: the company of the invoice (the screen's current one reused), may be null.
    // `anchor`: the widget over whose window sheets and alerts open.
    InvoiceActionsHost(Invoice& invoice, ObjectContext& context, CompanyProfile* profile, QWidget* anchor);
    virtual ~InvoiceActionsHost();

    Invoice& invoice() const { return m_invoice; }
    ObjectContext& context() const { return m_context; }
    CompanyProfile* companyProfile() const { return m_profile; }
    QWidget* anchor() const { return m_anchor; }
    // The receipt service of the "Quittung" card; none (or an incomplete one) leaves the card away.
    const InvoiceActionsReceiptSection::Service* receiptService() const { return m_receipts ? &*m_receipts : nullptr; }
    void setReceiptService(std::optional<InvoiceActionsReceiptSection::Service> service);

    // ---- The screen's steps -----------------------------------------------------------------------
    // Presents the payment sheet with the values and books the payment once after it closed with
    // its confirm action: a failed save rolls back and alerts, a refused booking says why.
    virtual void recordPayment(const PaymentEntryState& state);
    // The screen's error alert titled "Fehler".
    virtual void showError(const QString& message);
    // The screen's issue confirmation; after issuing, the action runs.
    virtual void confirmIssue(std::function<void()> afterIssuing);
    // A follow-up editor (credit note, correction, duplicate) as a sheet; `inputs.onSave` is set.
    virtual void presentEditor(InvoiceEditorView::Inputs inputs);
    // The screen's confirmation and issuing of a cancellation invoice.
    virtual void confirmCancellation();
    // The screen's final-invoice sheet.
    virtual void presentFinalInvoiceSheet();
    // Shows another invoice (or goes back when it is the one the screen was opened from).
    virtual void openInvoice(const QUuid& id);
    // Redraws the screen after its data changed.
    virtual void refresh();
    // Hands a PDF to the save step under the file name.
    virtual void exportPDF(const QByteArray& pdf, const QString& fileName);
    // Hands a mail to the desktop's mail program.
    virtual void composeMail(const MailDraft& mail);
    virtual bool canComposeMail() const;
    virtual void previewPDF(PDFPreviewItem item);
    // The reminder sheet for the invoice; its export or message follows once it has closed.
    virtual void presentReminderSheet();
    // Runs the step after the delay, unless the screen is gone by then.
    virtual void runLater(int milliseconds, std::function<void()> step);

    // The content of the "Dokumente" card (the export menu) and the delivery-notes card; none
    // leaves the card out or empty.
    virtual QWidget* makeDocumentsContent();
    virtual QWidget* makeDeliveryNotesCard();

    // Sees a save through the one path of the screen's actions: snapshot, change, save; a failed
    // save rolls back to the snapshot and shows "Speichern fehlgeschlagen". True when saved.
    bool saveChange(const std::function<void()>& change);
    static bool saveChange(ObjectContext& context, const std::function<void()>& change);

private:
    Invoice& m_invoice;
    ObjectContext& m_context;
    CompanyProfile* m_profile;
    QPointer<QWidget> m_anchor;
    std::optional<InvoiceActionsReceiptSection::Service> m_receipts;
};
