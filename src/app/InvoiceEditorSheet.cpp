// The new-invoice sheet of a window.
#include "app/InvoiceEditorSheet.h"

#include "app/SheetDialog.h"
#include "app/UnsavedChangesGuard.h"
#include "app/UnsavedChangesRegistry.h"
#include "company/ActiveCompany.h"
#include "invoices/views/InvoiceCaptureFlow.h"
#include "invoices/views/InvoiceEditorView.h"

#include <QPointer>
#include <QVBoxLayout>

namespace InvoiceEditorSheet {

void present(QWidget* anchor, ObjectContext& context, ActiveCompany& activeCompany, CompanyProfile* profile,
    UserDefaults& defaults, InvoiceEditorView::Inputs inputs)
{
    auto* sheet = new SheetDialog(anchor->window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(720, 560);
    sheet->resize(1100, 780);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);

    auto guard = std::make_shared<QPointer<UnsavedChangesGuard>>();
    inputs.onDismiss = [sheet] { sheet->accept(); };
    inputs.onCancelRequest = [guard, sheet] {
        if (*guard)
            (*guard)->cancel();
        else
            sheet->reject();
    };
    // A new document becomes its detail screen in the sheet once saved; an existing one just closes.
    if (!inputs.existingInvoice) {
        auto* flow = new InvoiceCaptureFlow(context, activeCompany.scope(), profile, defaults, std::move(inputs));
        layout->addWidget(flow);
        QObject::connect(flow, &InvoiceCaptureFlow::dismissRequested, sheet, &SheetDialog::accept);
        InvoiceEditorView* editor = flow->editor();
        *guard = new UnsavedChangesGuard(editor, [sheet] { sheet->reject(); });
        QObject::connect(editor, &InvoiceEditorView::hasChangesChanged, *guard, &UnsavedChangesGuard::setHasChanges);
        QObject::connect(editor, &InvoiceEditorView::hasChangesChanged, sheet, &SheetDialog::setInteractiveDismissDisabled);
        QObject::connect(flow, &InvoiceCaptureFlow::detailShown, sheet, [sheet] {
            sheet->setInteractiveDismissDisabled(false);
            sheet->setMinimumSize(900, 640);
        });
        sheet->present();
        return;
    }
    auto* editor = new InvoiceEditorView(context, activeCompany.scope(), profile, defaults, std::move(inputs));
    layout->addWidget(editor);
    *guard = new UnsavedChangesGuard(editor, [sheet] { sheet->reject(); });
    QObject::connect(editor, &InvoiceEditorView::hasChangesChanged, *guard, &UnsavedChangesGuard::setHasChanges);
    QObject::connect(editor, &InvoiceEditorView::hasChangesChanged, sheet, &SheetDialog::setInteractiveDismissDisabled);
    sheet->present();
}

} // namespace InvoiceEditorSheet
