// The recurring template editor sheet of a window.
#include "app/RecurringEditorSheet.h"

#include "app/GuardedEditorSheet.h"
#include "company/ActiveCompany.h"
#include "model/RecurringInvoice.h"
#include "recurring/views/RecurringCaptureFlow.h"
#include "recurring/views/RecurringInvoiceEditorView.h"

#include <QVBoxLayout>

namespace RecurringEditorSheet {

void present(QWidget* anchor, ObjectContext& context, ActiveCompany& activeCompany, CompanyProfile* profile,
    UserDefaults& defaults, Request request)
{
    GuardedEditorSheet guarded(anchor, QSize(720, 560), QSize(1100, 800));
    SheetDialog* sheet = guarded.sheet();
    QVBoxLayout* layout = guarded.layout();
    RecurringInvoiceEditorView::Inputs inputs;
    inputs.existingItem = request.existingItem;
    inputs.prefilledClient = request.prefilledClient;
    inputs.onDismiss = guarded.dismiss();

    if (request.existingItem) {
        layout->addWidget(
            new RecurringInvoiceEditorView(context, activeCompany.scope(), profile, defaults, std::move(inputs)));
    } else {
        auto* flow = new RecurringCaptureFlow(context, activeCompany.scope(), profile, defaults, std::move(inputs));
        if (request.openInvoice) {
            // Only the saved template's detail opens invoices: the sheet gives way to the invoice.
            flow->setInvoiceHandler([sheet, open = request.openInvoice](Invoice* invoice) {
                sheet->accept();
                open(invoice);
            });
        }
        flow->setEditHandler(request.editTemplate);
        layout->addWidget(flow);
        QObject::connect(flow, &RecurringCaptureFlow::finished, sheet, &SheetDialog::accept);
    }
    sheet->present();
}

} // namespace RecurringEditorSheet
