// The recurring template editor sheet of a window.
#include "app/RecurringEditorSheet.h"

#include "app/SheetDialog.h"
#include "app/UnsavedChangesGuard.h"
#include "app/UnsavedChangesRegistry.h"
#include "company/ActiveCompany.h"
#include "model/RecurringInvoice.h"
#include "recurring/views/RecurringCaptureFlow.h"
#include "recurring/views/RecurringInvoiceEditorView.h"

#include <QPointer>
#include <QVBoxLayout>

namespace RecurringEditorSheet {

void present(QWidget* anchor, ObjectContext& context, ActiveCompany& activeCompany, CompanyProfile* profile,
    UserDefaults& defaults, Request request)
{
    auto* sheet = new SheetDialog(anchor->window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(720, 560);
    sheet->resize(1100, 800);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);

    auto guard = std::make_shared<QPointer<UnsavedChangesGuard>>();
    RecurringInvoiceEditorView::Inputs inputs;
    inputs.existingItem = request.existingItem;
    inputs.prefilledClient = request.prefilledClient;
    inputs.onDismiss = [sheet] { sheet->accept(); };
    inputs.onCancelRequest = [guard, sheet] {
        if (*guard)
            (*guard)->cancel();
        else
            sheet->reject();
    };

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
        QObject::connect(flow, &RecurringCaptureFlow::detailShown, sheet, [guard, sheet] {
            // The template is saved: nothing is left to lose.
            if (*guard)
                (*guard)->setHasChanges(false);
            sheet->setInteractiveDismissDisabled(false);
        });
        QObject::connect(flow, &RecurringCaptureFlow::finished, sheet, &SheetDialog::accept);
    }
    *guard = new UnsavedChangesGuard(editor, [sheet] { sheet->reject(); });
    QObject::connect(editor, &RecurringInvoiceEditorView::hasChangesChanged, *guard, &UnsavedChangesGuard::setHasChanges);
    QObject::connect(editor, &RecurringInvoiceEditorView::hasChangesChanged, sheet, &SheetDialog::setInteractiveDismissDisabled);
    sheet->present();
}

} // namespace RecurringEditorSheet
