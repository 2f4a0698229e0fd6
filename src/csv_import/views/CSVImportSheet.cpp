// The import wizard's sheet.
#include "csv_import/views/CSVImportSheet.h"

#include "csv_import/views/CSVImportView.h"
#include "ui/views/SheetDialog.h"

#include <QVBoxLayout>

namespace CSVImportSheet {

CSVImportView* present(ImportKind kind, const CompanyProfile* profile, PersistentContainer& container, QWidget* anchor)
{
    auto* sheet = new SheetDialog(anchor->window());
    sheet->setObjectName(QStringLiteral("csvImportSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* wizard = new CSVImportView(kind, profile, container, sheet);
    layout->addWidget(wizard);
    sheet->resize(600, CSVImportView::preferredHeight(wizard->model().step()));
    // Closing the sheet deletes the wizard, whose model cancels a running commit.
    QObject::connect(wizard, &CSVImportView::dismissRequested, sheet, &SheetDialog::reject);
    sheet->present();
    return wizard;
}

} // namespace CSVImportSheet
