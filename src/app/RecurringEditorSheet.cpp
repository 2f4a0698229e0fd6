// The recurring template editor sheet of a window.
#include "app/RecurringEditorSheet.h"

#include "app/GuardedEditorSheet.h"
#include "app/UnsavedChangesRegistry.h"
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
    inputs.onCancelRequest = guarded.cancelRequest();

    RecurringInvoiceEditorView* editor = nullptr;
    if (request.existingItem) {
        editor = new RecurringInvoiceEditorView(context, activeCompany.scope(), profile, defaults, std::move(inputs));
        layout->addWidget(editor);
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
        editor = flow->editor();
        QObject::connect(flow, &RecurringCaptureFlow::detailShown, sheet, [guarded, sheet] {
            // The template is saved: nothing is left to lose.
            if (UnsavedChangesGuard* guard = guarded.guard())
                guard->setHasChanges(false);
            sheet->setInteractiveDismissDisabled(false);
        });
        QObject::connect(flow, &RecurringCaptureFlow::finished, sheet, &SheetDialog::accept);
    }
    guarded.guardEditor(editor);
    sheet->present();
}

} // namespace RecurringEditorSheet
