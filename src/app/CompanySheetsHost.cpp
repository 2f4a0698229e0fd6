// The company sheets of a window.
#include "app/CompanySheetsHost.h"

#include "app/SheetDialog.h"
#include "app/SystemBeep.h"
#include "app/UnsavedChangesGuard.h"
#include "app/UnsavedChangesRegistry.h"
#include "app/WindowRoot.h"
#include "company/ActiveCompany.h"
#include "company/views/CompanyProfileView.h"
#include "model/PersistenceController.h"

#include <QVBoxLayout>

CompanySheetsHost::CompanySheetsHost(WindowRoot* root)
    : QObject(root)
    , m_root(root)
{
    connect(&root->companySheets(), &CompanySheetPresenter::sheetChanged, this, &CompanySheetsHost::presenterChanged);
}

CompanySheetsHost::~CompanySheetsHost()
{
    if (m_sheet)
        m_sheet->deleteLater();
}

void CompanySheetsHost::presenterChanged()
{
    CompanySheetPresenter& presenter = m_root->companySheets();
    const std::optional<CompanySheet> wanted = presenter.sheet();
    // A new request replaces the sheet that is shown.
    if (m_sheet && wanted != CompanySheet::newCompanyProfile) {
        m_sheet->reject();
        m_sheet = nullptr;
    }
    if (!wanted)
        return;
    switch (*wanted) {
    case CompanySheet::newCompanyProfile:
        if (!m_sheet)
            showProfileSheet();
        break;
    case CompanySheet::add:
    case CompanySheet::manage:
        // Marked place: the onboarding wizard for a further company and the company management are
        // shown here once they exist; until then the request is refused.
        SystemBeep::shared().beep();
        presenter.dismiss();
        break;
    }
}

void CompanySheetsHost::showProfileSheet()
{
    auto* sheet = new SheetDialog(m_root->window());
    sheet->setObjectName(QStringLiteral("companyProfileSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->resize(980, 760);
    const auto close = [sheet] { sheet->accept(); };
    CompanyProfileView::Options options;
    options.scope = m_root->services().activeCompany.scope();
    options.showsCancelButton = true;
    options.onSaved = close;
    options.onCancel = close;
    auto* view = new CompanyProfileView(
        m_root->services().persistence.viewContext(), m_root->services().activeCompany, options, sheet);
    auto* guard = new UnsavedChangesGuard(view, close, true);
    view->addHeaderWidget(guard->cancelButton());
    connect(view, &CompanyProfileView::hasUnsavedChangesChanged, guard, &UnsavedChangesGuard::setHasChanges);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    connect(sheet, &QDialog::finished, this, [this] { m_root->companySheets().dismiss(); });
    m_sheet = sheet;
    m_profileView = view;
    sheet->present();
}
