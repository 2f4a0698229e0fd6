// The recurring template editor sheet of a window.
#include "app/RecurringEditorSheet.h"

#include "app/GuardedEditorSheet.h"
#include "company/scope/CompanyScope.h"
#include "model/RecurringInvoice.h"
#include "recurring/views/RecurringCaptureFlow.h"
#include "recurring/views/RecurringInvoiceEditorView.h"

#include <QVBoxLayout>

namespace RecurringEditorSheet {

// Opens a template editor in a guarded sheet, choosing the view by whether the request names an
// existing template. An existing one gets the bare editor, which receives the guard's dismiss
// function; a new one gets the capture flow, whose finished signal accepts the sheet. Both share
// the inputs and the profile wiring set up first, and the sheet is presented last.
void present(QWidget* anchor, ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
    UserDefaults& defaults, Request request)
{
    GuardedEditorSheet guarded(anchor, QSize(720, 560), QSize(1100, 800));
    SheetDialog* sheet = guarded.sheet();
    QVBoxLayout* layout = guarded.layout();
    RecurringInvoiceEditorView::Inputs inputs;
    inputs.existingItem = request.existingItem;
    inputs.prefilledClient = request.prefilledClient;
    inputs.onDismiss = guarded.dismiss();
    inputs.activeCompany = request.activeCompany;

    // Accepts a null editor and a request without a profile handler; in both cases nothing is
    // connected. The handler is copied into the connection, so it outlives this call's request.
    const auto connectProfile = [sheet, openProfile = request.openProfile](RecurringInvoiceEditorView* editor) {
        if (editor && openProfile)
            QObject::connect(editor, &RecurringInvoiceEditorView::profileRequested, sheet,
                [sheet, openProfile](const CompanyScope& company) { openProfile(sheet, company); });
    };
    if (request.existingItem) {
        auto* editor = new RecurringInvoiceEditorView(context, scope, profile, defaults, std::move(inputs));
        connectProfile(editor);
        layout->addWidget(editor);
    } else {
        auto* flow = new RecurringCaptureFlow(context, scope, profile, defaults, std::move(inputs));
        connectProfile(flow->editor());
        if (request.openInvoice) {
            // Only the saved template's detail opens invoices: the sheet gives way to the invoice.
            flow->setInvoiceHandler([sheet, open = request.openInvoice](Invoice* invoice) {
                // The sheet is accepted before the invoice opens; the captured handler is given
                // the same pointer the flow passed in.
                sheet->accept();
                open(invoice);
            });
        }
        // Passed on even when empty, unlike the invoice handler above.
        flow->setEditHandler(request.editTemplate);
        layout->addWidget(flow);
        QObject::connect(flow, &RecurringCaptureFlow::finished, sheet, &SheetDialog::accept);
        // The larger minimum applies only once the detail shows, not while the new template is
        // being entered.
        QObject::connect(flow, &RecurringCaptureFlow::detailShown, sheet, [sheet] { sheet->setMinimumSize(900, 640); });
    }
    sheet->present();
}

} // namespace RecurringEditorSheet
