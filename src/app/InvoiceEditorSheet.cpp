// The new-invoice sheet of a window.
#include "app/InvoiceEditorSheet.h"

#include "app/GuardedEditorSheet.h"
#include "app/InvoiceDetailParts.h"
#include "invoices/views/InvoiceCaptureFlow.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceEditorView.h"

#include <QVBoxLayout>

namespace InvoiceEditorSheet {

// Puts one of two views into a guarded sheet and wires its signals to that sheet. Inputs without
// an existing invoice lead to the capture flow, which can close the sheet or enlarge it for the
// detail; the others lead to the plain editor. In both cases the view joins the layout before the
// sheet is presented.
void present(QWidget* anchor, ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
    UserDefaults& defaults, InvoiceEditorView::Inputs inputs,
    std::function<void(QWidget* anchor, const CompanyScope& scope)> openProfile)
{
    GuardedEditorSheet guarded(anchor, QSize(720, 560), QSize(1100, 780));
    SheetDialog* sheet = guarded.sheet();
    // Has to be set before the inputs are moved into either view.
    inputs.onDismiss = guarded.dismiss();
    // A new document becomes its detail screen in the sheet once saved; an existing one just closes.
    if (!inputs.existingInvoice) {
        auto* flow = new InvoiceCaptureFlow(context, scope, profile, defaults, InvoiceDetailParts::services(), std::move(inputs));
        guarded.layout()->addWidget(flow);
        QObject::connect(flow, &InvoiceCaptureFlow::dismissRequested, sheet, &SheetDialog::accept);
        // From the moment the detail shows, the sheet cannot be made smaller than 900 by 640.
        QObject::connect(flow, &InvoiceCaptureFlow::detailShown, sheet, [sheet] { sheet->setMinimumSize(900, 640); });
        // Calling an empty std::function throws, so without a handler the signal stays
        // unconnected.
        if (openProfile)
            QObject::connect(flow, &InvoiceCaptureFlow::profileRequested, sheet,
                [sheet, openProfile](const CompanyScope& company) { openProfile(sheet, company); });
        sheet->present();
        return;
    }
    auto* editor = new InvoiceEditorView(context, scope, profile, defaults, std::move(inputs));
    if (openProfile)
        QObject::connect(editor, &InvoiceEditorView::profileRequested, sheet,
            [sheet, openProfile](const CompanyScope& company) { openProfile(sheet, company); });
    guarded.layout()->addWidget(editor);
    sheet->present();
}

} // namespace InvoiceEditorSheet
