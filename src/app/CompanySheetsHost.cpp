// The company sheets of a window.
#include "app/CompanySheetsHost.h"

#include "ui/views/SheetDialog.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/UnsavedChangesRegistry.h"
#include "app/WindowRoot.h"
#include "company/ActiveCompany.h"
#include "company/views/CompanyManagementView.h"
#include "company/views/CompanyProfileView.h"
#include "company/views/CompanySwitchPrompt.h"
#include "company/views/OnboardingView.h"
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
    if (m_sheet && wanted != m_shownSheet) {
        SheetDialog* replaced = m_sheet;
        m_sheet = nullptr;
        replaced->reject();
    }
    if (!wanted || m_sheet)
        return;
    m_shownSheet = wanted;
    switch (*wanted) {
    case CompanySheet::newCompanyProfile:
        showProfileSheet();
        break;
    case CompanySheet::add:
        showAddSheet();
        break;
    case CompanySheet::manage:
        showManageSheet();
        break;
    }
}

SheetDialog* CompanySheetsHost::makeSheet(const QString& name, QSize minimum)
{
    auto* sheet = new SheetDialog(m_root->window());
    sheet->setObjectName(name);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(minimum);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // However the sheet closes, the presenter hears of it; a sheet replaced by the next one does not
    // clear the presenter's new request.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (m_sheet == sheet)
            m_root->companySheets().dismiss();
    });
    m_sheet = sheet;
    return sheet;
}

void CompanySheetsHost::showAddSheet()
{
    SheetDialog* sheet = makeSheet(QStringLiteral("companyAddSheet"), QSize(600, 560));
    // Only the wizard's own buttons close it.
    sheet->setInteractiveDismissDisabled(true);
    sheet->resize(680, 640);
    const AppServices& services = m_root->services();
    OnboardingView::Options options;
    options.storeIsShared = services.persistence.isUsingCounterStore();
    options.defaults = &services.defaults;
    options.onCompanyCreated = [this](const CompanyScope& scope) { companyCreated(scope); };
    options.onCancel = [this] { m_root->companySheets().dismiss(); };
    m_wizard = new OnboardingView(OnboardingWizard::Purpose::additionalCompany, services.persistence.viewContext(),
        services.activeCompany, std::move(options), sheet);
    sheet->layout()->addWidget(m_wizard);
    sheet->present();
}

void CompanySheetsHost::companyCreated(const CompanyScope& scope)
{
    // The company exists now: while the switch waits for an answer the wizard takes no second finish.
    if (m_wizard)
        m_wizard->setEnabled(false);
    ActiveCompany& activeCompany = m_root->services().activeCompany;
    // The new company is in the lists at once, whether or not the user switches to it now.
    activeCompany.refresh(m_root->services().persistence.viewContext());
    auto* prompt = new CompanySwitchPrompt(m_root, m_root->services().persistence.viewContext(), activeCompany);
    m_switchPrompt = prompt;
    const auto done = [this, prompt](bool switched) {
        prompt->deleteLater();
        // Without the switch the profile form would show the company that stays active: the wizard
        // only closes, and the new company waits in the company menu.
        if (switched)
            m_root->companySheets().present(CompanySheet::newCompanyProfile);
        else
            m_root->companySheets().dismiss();
    };
    // With unsaved input in any editor the user first chooses whether to discard it.
    if (prompt->requestSwitch(scope) == CompanySwitch::Outcome::needsConfirmation) {
        connect(prompt, &CompanySwitchPrompt::answered, this, done);
        return;
    }
    done(true);
}

void CompanySheetsHost::showManageSheet()
{
    SheetDialog* sheet = makeSheet(QStringLiteral("companyManageSheet"), QSize(560, 480));
    sheet->resize(640, 600);
    CompanyManagementView::Options options;
    options.onClose = [this] { m_root->companySheets().dismiss(); };
    options.onProfileOpened = [](CompanyProfileView* form, std::function<void()> leave) {
        // The form counts as an editor of the window: leaving it with unsaved input asks first.
        auto* guard = new UnsavedChangesGuard(form, std::move(leave), true);
        form->addHeaderWidget(guard->cancelButton());
        QObject::connect(form, &CompanyProfileView::hasUnsavedChangesChanged, guard, &UnsavedChangesGuard::setHasChanges);
    };
    const AppServices& services = m_root->services();
    m_management = new CompanyManagementView(services.persistence.viewContext(), services.activeCompany,
        &m_root->companySheets(), std::move(options), sheet);
    sheet->layout()->addWidget(m_management);
    sheet->present();
}

void CompanySheetsHost::showProfileSheet()
{
    SheetDialog* sheet = makeSheet(QStringLiteral("companyProfileSheet"), QSize(760, 600));
    sheet->resize(980, 760);
    const auto close = [sheet] { sheet->accept(); };
    CompanyProfileView::Options options {};
    options.scope = m_root->services().activeCompany.scope();
    options.showsCancelButton = true;
    options.onSaved = close;
    options.onCancel = close;
    auto* view = new CompanyProfileView(
        m_root->services().persistence.viewContext(), m_root->services().activeCompany, options, sheet);
    auto* guard = new UnsavedChangesGuard(view, close, true);
    view->addHeaderWidget(guard->cancelButton());
    connect(view, &CompanyProfileView::hasUnsavedChangesChanged, guard, &UnsavedChangesGuard::setHasChanges);
    sheet->layout()->addWidget(view);
    m_profileView = view;
    sheet->present();
}
