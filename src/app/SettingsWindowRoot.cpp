// The root of the settings window.
#include "app/SettingsWindowRoot.h"

#include "app/AppLockManager.h"
#include "app/AppLockSettingsCard.h"
#include "app/CompanySheetsHost.h"
#include "app/UnsavedChangesGuard.h"
#include "catalog/views/UnitSettingsView.h"
#include "company/ActiveCompany.h"
#include "company/views/CompanyProfileView.h"
#include "company/views/CompanySettingsCard.h"
#include "einvoice/settings/views/EInvoiceSettingsView.h"
#include "model/PersistenceController.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "numbering/authority/views/CounterAuthoritySettingsView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/SymbolIcon.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

SettingsWindowRoot::SettingsWindowRoot(const AppServices& services, QWidget* parent)
    : WindowRoot(services, parent)
{
    connect(&services.activeCompany, &ActiveCompany::companiesChanged, this, &SettingsWindowRoot::subtitleChanged);
    connect(&services.activeCompany, &ActiveCompany::scopeChanged, this, &SettingsWindowRoot::subtitleChanged);
    UnsavedChangesRegistry::publish(this, &m_unsavedChanges);
    new CompanySheetsHost(this);
    evaluate();
}

SettingsWindowRoot::~SettingsWindowRoot() = default;

QString SettingsWindowRoot::subtitle() const
{
    const ActiveCompany& company = services().activeCompany;
    if (company.companies().size() < 2)
        return {};
    const std::optional<CompanyEntry> entry = company.activeEntry();
    return entry ? entry->name : QString();
}

QWidget* SettingsWindowRoot::makeContent()
{
    // Marked place: the settings root screen (with the company sheets) takes this place once the
    // settings subsystem exists; its editors register in this root's own registry. Until then the
    // window lists the settings screens that exist, each opening beside the list.
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* list = new QListWidget;
    list->setFixedWidth(200);
    list->setFrameShape(QFrame::NoFrame);
    auto* screens = new QStackedWidget;
    row->addWidget(list);
    row->addWidget(screens, 1);

    auto* company = new QListWidgetItem(SymbolIcon::icon(QStringLiteral("building.2"), QColor(0x00, 0x7a, 0xff)),
        LocalizedStrings::text(QStringLiteral("Firma")));
    list->addItem(company);
    auto* profile = new CompanyProfileView(services().persistence.viewContext(), services().activeCompany, {});
    // Embedded, the form has no cancel button; leaving the window with unsaved input asks first.
    auto* guard = new UnsavedChangesGuard(profile, [profile] { profile->cancelEditing(); }, false);
    profile->addHeaderWidget(guard->cancelButton());
    connect(profile, &CompanyProfileView::hasUnsavedChangesChanged, guard, &UnsavedChangesGuard::setHasChanges);
    screens->addWidget(profile);

    auto* units = new QListWidgetItem(SymbolIcon::icon(QStringLiteral("ruler"), QColor(0x30, 0xb0, 0xc7)),
        LocalizedStrings::text(QStringLiteral("Einheiten")));
    units->setToolTip(LocalizedStrings::text(QStringLiteral("Eigene Einheiten für Positionen und Katalog")));
    list->addItem(units);
    screens->addWidget(new UnitSettingsView(services().persistence.viewContext(), services().activeCompany));
    list->addItem(new QListWidgetItem(SymbolIcon::icon(QStringLiteral("doc.badge.gearshape"), QColor(0x34, 0xc7, 0x59)),
        LocalizedStrings::text(QStringLiteral("eRechnung"))));
    screens->addWidget(new EInvoiceSettingsView(
        services().defaults, services().activeCompany, services().persistence.viewContext()));

    // The companies: shown while the user keeps more than one company or has archived one.
    auto* companies = new QListWidgetItem(SymbolIcon::icon(QStringLiteral("briefcase"), QColor(0xff, 0x95, 0x00)),
        LocalizedStrings::text(QStringLiteral("Firmen")));
    list->addItem(companies);
    auto* companiesPage = new QScrollArea;
    companiesPage->setObjectName(QStringLiteral("settingsCompanies"));
    companiesPage->setFrameShape(QFrame::NoFrame);
    companiesPage->setWidgetResizable(true);
    auto* companiesContent = new QWidget;
    auto* companiesColumn = new QVBoxLayout(companiesContent);
    companiesColumn->setContentsMargins(24, 24, 24, 24);
    auto* card = new CompanySettingsCard(
        services().persistence.viewContext(), services().activeCompany, &companySheets());
    card->setMaximumWidth(600);
    companiesColumn->addWidget(card);
    companiesColumn->addStretch(1);
    companiesPage->setWidget(companiesContent);
    screens->addWidget(companiesPage);
    const auto updateCompanies = [this, list, companies] {
        const bool wanted = CompanySettingsCard::isWanted(services().activeCompany);
        if (!wanted && list->currentItem() == companies)
            list->setCurrentRow(0);
        companies->setHidden(!wanted);
    };
    connect(&services().activeCompany, &ActiveCompany::companiesChanged, content, updateCompanies);
    connect(&services().activeCompany, &ActiveCompany::archivedCompaniesChanged, content, updateCompanies);
    updateCompanies();

    // The application lock.
    auto* lockItem = new QListWidgetItem(SymbolIcon::icon(QStringLiteral("lock.fill"), QColor(0xff, 0x3b, 0x30)),
        LocalizedStrings::text(QStringLiteral("appLock.title")));
    list->addItem(lockItem);
    auto* lockPage = new QWidget;
    lockPage->setObjectName(QStringLiteral("settingsAppLock"));
    auto* lockColumn = new QVBoxLayout(lockPage);
    lockColumn->setContentsMargins(24, 24, 24, 24);
    auto* lockCard = new AppLockSettingsCard(AppLockManager::shared());
    lockCard->setMaximumWidth(600);
    lockColumn->addWidget(lockCard);
    lockColumn->addStretch(1);
    screens->addWidget(lockPage);

    // The shared counter database, for numbers unique across several computers.
    if (AttachedNumberAuthority* counters = AttachedNumberAuthority::shared()) {
        auto* countersItem = new QListWidgetItem(SymbolIcon::icon(QStringLiteral("number.square"), QColor(0x58, 0x56, 0xd6)),
            LocalizedStrings::text(QStringLiteral("Gemeinsame Nummern")));
        list->addItem(countersItem);
        screens->addWidget(new CounterAuthoritySettingsView(*counters));
    }

    connect(list, &QListWidget::currentRowChanged, screens, &QStackedWidget::setCurrentIndex);
    list->setCurrentRow(0);
    return content;
}
