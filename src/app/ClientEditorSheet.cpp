// The new-client sheet of a window.
#include "app/ClientEditorSheet.h"

#include "app/SheetDialog.h"
#include "app/UnsavedChangesGuard.h"
#include "app/UnsavedChangesRegistry.h"
#include "company/ActiveCompany.h"
#include "partners/views/ClientEditorView.h"

#include <QPointer>
#include <QVBoxLayout>

namespace ClientEditorSheet {

// Builds the new-client sheet around an editor view and an unsaved-changes guard, then returns
// while the sheet stays open. A finished edit accepts the sheet; a cancel request goes through the
// guard, which rejects the sheet by its callback.
void presentNewClient(QWidget* anchor, ObjectContext& context, ActiveCompany& activeCompany, const CompanyProfile* profile)
{
    auto* sheet = new SheetDialog(anchor->window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(450, 500);
    sheet->resize(960, 760);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);

    // The view needs its cancel callback before the guard exists, because the guard is built on
    // the view. This shared holder is filled afterwards; while it is null, cancelling rejects the
    // sheet directly.
    auto guard = std::make_shared<QPointer<UnsavedChangesGuard>>();
    ClientEditorView::Inputs inputs;
    inputs.activeCompany = &activeCompany;
    inputs.onDismiss = [sheet] { sheet->accept(); };
    inputs.onCancelRequest = [guard, sheet] {
        if (*guard)
            (*guard)->cancel();
        else
            sheet->reject();
    };
    auto* editor = new ClientEditorView(context, activeCompany.scope(), profile, std::move(inputs));
    layout->addWidget(editor);
    *guard = new UnsavedChangesGuard(editor, [sheet] { sheet->reject(); });
    QObject::connect(editor, &ClientEditorView::hasChangesChanged, *guard, &UnsavedChangesGuard::setHasChanges);
    // The same signal also tells the sheet, so closing it interactively is blocked while there are
    // changes.
    QObject::connect(editor, &ClientEditorView::hasChangesChanged, sheet, &SheetDialog::setInteractiveDismissDisabled);
    sheet->present();
}

} // namespace ClientEditorSheet
