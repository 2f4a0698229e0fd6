// The new-invoice sheet of a window.
#include "app/InvoiceEditorSheet.h"

#include "app/SheetDialog.h"
#include "app/UnsavedChangesGuard.h"
#include "app/UnsavedChangesRegistry.h"
#include "company/ActiveCompany.h"
#include "invoices/views/InvoiceEditorView.h"

#include <QPointer>
#include <QVBoxLayout>

namespace InvoiceEditorSheet {

void present(QWidget* anchor, ObjectContext& context, ActiveCompany& activeCompany, CompanyProfile* profile,
    UserDefaults& defaults, InvoiceEditorView::Inputs inputs)
{
    present(anchor, context, activeCompany.scope(), profile, defaults, std::move(inputs));
}

void present(QWidget* anchor, ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile,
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
    // Marked place: a saved invoice opens its detail screen here once the invoice detail exists.
    auto* editor = new InvoiceEditorView(context, scope, profile, defaults, std::move(inputs));
    layout->addWidget(editor);
    *guard = new UnsavedChangesGuard(editor, [sheet] { sheet->reject(); });
    QObject::connect(editor, &InvoiceEditorView::hasChangesChanged, *guard, &UnsavedChangesGuard::setHasChanges);
    QObject::connect(editor, &InvoiceEditorView::hasChangesChanged, sheet, &SheetDialog::setInteractiveDismissDisabled);
    sheet->present();
}

} // namespace InvoiceEditorSheet
