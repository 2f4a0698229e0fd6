// The entry screen of all settings.
#include "app/SettingsView.h"

#include "receipts/views/ExpenseSettingsView.h"

#include "app/logic/AppLockManager.h"
#include "app/AppLockSettingsCard.h"
#include "app/logic/LegalPages.h"
#include "app/logic/SystemInfo.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include "backup/AutomaticBackup.h"
#include "backup/views/BackupSettingsView.h"
#include "catalog/views/UnitSettingsView.h"
#include "company/ActiveCompany.h"
#include "company/views/CompanyAddRow.h"
#include "company/views/CompanyProfileView.h"
#include "company/views/CompanySettingsCard.h"
#include "company/views/SettingsActionRow.h"
#include "company/views/SettingsCard.h"
#include "csv_import/views/DataImportHubView.h"
#include "datev/views/DatevSettingsView.h"
#include "einvoice/settings/views/EInvoiceSettingsView.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "numbering/authority/views/CounterAuthoritySettingsView.h"
#include "settings/views/PDFTemplateSettingsView.h"
#include "model/PersistenceController.h"
#include "settings/defaults/views/InvoiceDefaultsView.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Shared by the dividers of the rows card and the about card, so their lines start at the same
// place, near the text column, which begins at 16 + 32 + 14 = 62 in the rows built here.
constexpr int dividerInset = 60;

// A row of the about card that opens a page of the web site.
class LegalLinkRow : public QPushButton
{
public:
    // Lays out icon, title and arrow inside a button that has no text of its own. The title key
    // doubles as object name, so the row can be found independently of the language shown.
    LegalLinkRow(const QString& symbol, const QString& titleKey, const QUrl& url, QWidget* parent = nullptr)
        : QPushButton(parent)
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setObjectName(titleKey);
        setToolTip(url.toString());
        // An invalid address, which includes an empty one, leaves the row visible but disabled, so
        // a click cannot try to open it.
        setEnabled(url.isValid());
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(14);
        auto* icon = new SymbolView(symbol, FontSpec(TextStyle::Body), DesignTokens::secondary());
        icon->setFixedWidth(32);
        row->addWidget(icon);
        auto* title = new QLabel(LocalizedStrings::text(titleKey));
        AppScaledFontModifier::apply(title, FontSpec(TextStyle::Subheadline));
        row->addWidget(title);
        row->addStretch(1);
        row->addWidget(new SymbolView(QStringLiteral("arrow.up.right"), FontSpec(TextStyle::Subheadline, QFont::DemiBold),
            DesignTokens::quaternary()));
        // QPushButton computes its size hint from its own text and icon, not from a layout set on
        // it. Without this minimum the row could be squeezed below the height of its labels.
        setMinimumHeight(row->sizeHint().height());
        connect(this, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
    }
};

} // namespace

// Builds the root page once and keeps it at the bottom of the stack; screens of single settings
// are pushed over it. The services are used by the row closures later, so they must outlive the
// view.
SettingsView::SettingsView(const AppServices& services, CompanySheetPresenter* companySheets, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_companySheets(companySheets)
    , m_stack(new QStackedWidget(this))
    , m_root(new QScrollArea)
    , m_rowsCard(new SettingsCard)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    m_root->setObjectName(QStringLiteral("settingsRoot"));
    m_root->setFrameShape(QFrame::NoFrame);
    m_root->setWidgetResizable(true);
    m_root->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* page = new QWidget;
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* columnWidget = new QWidget;
    columnWidget->setMaximumWidth(600);
    m_column = new QVBoxLayout(columnWidget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(24);
    outer->addStretch(1);
    // The large stretch lets the column take the width first, up to its maximum of 600, and the
    // two side stretches share the rest. With 1000 available the column gets 600 and about 200
    // stay free on each side.
    outer->addWidget(columnWidget, 100);
    outer->addStretch(1);

    auto* title = new QLabel(LocalizedStrings::text(QStringLiteral("Einstellungen")));
    title->setObjectName(QStringLiteral("settingsTitle"));
    AppScaledFontModifier::apply(title, FontSpec(TextStyle::Title2, QFont::Bold));
    m_column->addWidget(title);

    m_companyCard = new CompanySettingsCard(services.persistence.viewContext(), services.activeCompany, companySheets);
    m_column->addWidget(m_companyCard);
    m_rowsCard->setObjectName(QStringLiteral("settingsRowsCard"));
    m_column->addWidget(m_rowsCard);
    m_column->addWidget(new AppLockSettingsCard(AppLockManager::shared()));
    m_aboutCard = buildAboutCard();
    m_column->addWidget(m_aboutCard);
    m_column->addStretch(1);
    m_root->setWidget(page);
    m_stack->addWidget(m_root);

    // Both signals lead to the same full update, because the number of companies decides about the
    // company card and also about the row for adding one.
    connect(&services.activeCompany, &ActiveCompany::companiesChanged, this, &SettingsView::updateCompanyCard);
    connect(&services.activeCompany, &ActiveCompany::archivedCompaniesChanged, this, &SettingsView::updateCompanyCard);
    // Fills the rows for the first time; until this call the rows card is empty. It needs both
    // cards to exist, so it comes last.
    updateCompanyCard();
}

SettingsView::~SettingsView() = default;

// Passes the question on to the company card, so the card's visibility and the add row in
// rebuildRows() follow one test and are not shown together.
bool SettingsView::managesSeveralCompanies(const ActiveCompany& activeCompany)
{
    return CompanySettingsCard::isWanted(activeCompany);
}

// Describes the rows in display order. Each destination is a closure that builds its screen when
// the row is clicked, so no settings screen exists before it is asked for. The name becomes the
// row's object name and the key for row(), so it has to be unique.
QList<SettingsView::Row> SettingsView::rowTable()
{
    // The closures below capture these references and run after this method has returned. They
    // refer to the service objects themselves, not to locals, and stay valid as long as the
    // services do.
    ObjectContext& context = m_services.persistence.viewContext();
    ActiveCompany& company = m_services.activeCompany;
    UserDefaults& defaults = m_services.defaults;
    return {
        { QStringLiteral("companyProfile"), QStringLiteral("building.2"), DesignTokens::blue(), QStringLiteral("Unternehmensprofil"),
            QStringLiteral("Name, Adresse, Logo und Kontaktdaten"),
            [&context, &company] {
                auto* profile = new CompanyProfileView(context, company, {});
                // Embedded, the form has no cancel button of its own; leaving it with input asks first.
                auto* guard = new UnsavedChangesGuard(profile, [profile] { profile->cancelEditing(); }, false);
                profile->addHeaderWidget(guard->cancelButton());
                // The guard hears of edits through this connection. Its discard step calls
                // cancelEditing() on the form and does not leave the page; leaving is up to the
                // back button and popToRoot().
                connect(profile, &CompanyProfileView::hasUnsavedChangesChanged, guard, &UnsavedChangesGuard::setHasChanges);
                return static_cast<QWidget*>(profile);
            } },
        // The document defaults of the window's company: terms, VAT, number sequences, texts and
        // the numbering reset (at the shared counter database too while one is attached).
        { QStringLiteral("invoiceDefaults"), QStringLiteral("doc.text"), DesignTokens::brightGreen(), QStringLiteral("Rechnungseinstellungen"),
            CurrencyStore::companyCountry().localizedText(QStringLiteral("settings.invoiceDefaults.subtitle")),
            [this, &context, &company] {
                // The address of the function is passed, not its result, so the screen can ask for
                // the number authority when it needs one and notices if it was attached or
                // detached meanwhile.
                auto* screen = new InvoiceDefaultsView(
                    { context, company, &AttachedNumberAuthority::currentNumberAuthority });
                connect(screen, &InvoiceDefaultsView::leaveRequested, this, &SettingsView::popToRoot);
                return static_cast<QWidget*>(screen);
            } },
        { QStringLiteral("units"), QStringLiteral("ruler"), DesignTokens::teal(), QStringLiteral("Einheiten"),
            QStringLiteral("Eigene Einheiten für Positionen und Katalog"),
            [&context, &company] { return static_cast<QWidget*>(new UnitSettingsView(context, company)); } },
        { QStringLiteral("design"), QStringLiteral("doc.richtext"), DesignTokens::purple(), QStringLiteral("design.title"),
            QStringLiteral("design.settingsSubtitle"),
            [this, &context, &company] {
                auto* design = new PDFTemplateSettingsView(context, company);
                // Leaving with unsaved input was confirmed by the screen's guard.
                connect(design, &PDFTemplateSettingsView::dismissRequested, this, &SettingsView::popToRoot);
                return static_cast<QWidget*>(design);
            } },
        { QStringLiteral("eInvoice"), QStringLiteral("doc.badge.gearshape"), DesignTokens::orange(), QStringLiteral("eRechnung"),
            QStringLiteral("ZUGFeRD und XRechnung Einstellungen"),
            [&defaults, &company, &context] {
                return static_cast<QWidget*>(new EInvoiceSettingsView(defaults, company, context));
            } },
        // The shared counter database, for numbers unique across several computers.
        { QStringLiteral("sharedNumbers"), QStringLiteral("number.square"), DesignTokens::indigo(), QStringLiteral("Gemeinsame Nummern"),
            QStringLiteral("Nummern über mehrere Computer eindeutig vergeben"),
            AttachedNumberAuthority::shared()
                ? std::function<QWidget*()>([] { return static_cast<QWidget*>(new CounterAuthoritySettingsView(*AttachedNumberAuthority::shared())); })
                : std::function<QWidget*()>() },
        // Receipt recognition, the stored originals, the number server's storage and the retention rules.
        { QStringLiteral("expenses"), QStringLiteral("tray.and.arrow.down"), DesignTokens::brown(), QStringLiteral("Ausgaben und Belege"),
            QStringLiteral("expense.settings.subtitle"),
            [&context, &company, &defaults] {
                return static_cast<QWidget*>(new ExpenseSettingsView({ context, company, defaults }));
            } },
        // The CSV import hub: each entry opens a fresh wizard for the window's company.
        { QStringLiteral("dataImport"), QStringLiteral("square.and.arrow.down"), DesignTokens::teal(), QStringLiteral("Datenimport"),
            QStringLiteral("Kunden und Positionen aus CSV importieren"),
            [this, &company] {
                // The profile is handed over as a question to the active company, so a wizard
                // started after the company has changed works with the current profile.
                return static_cast<QWidget*>(new DataImportHubView(m_services.persistence.container(), company,
                    [&company] { return company.profile(); }));
            } },
        // The DATEV settings of the window's company; leaving them after "Abbrechen" goes back.
        { QStringLiteral("datev"), QStringLiteral("tablecells"), DesignTokens::indigo(), QStringLiteral("DATEV-Export"),
            QStringLiteral("Buchungsstapel (EXTF) für den Steuerberater"),
            [this, &context, &company] {
                auto* datev = new DatevSettingsView({ &context, &company });
                // The screen does not know the stack it sits in. It asks to be left by a signal,
                // and popToRoot() does the rest, including the question about unsaved input.
                connect(datev, &DatevSettingsView::dismissRequested, this, &SettingsView::popToRoot);
                return static_cast<QWidget*>(datev);
            } },
        { QStringLiteral("backup"), QStringLiteral("externaldrive"), DesignTokens::cyan(), QStringLiteral("Datensicherung"),
            QStringLiteral("Sicherungen anlegen und wiederherstellen"),
            [&context, &defaults, &company] {
                AutomaticBackup& automatic = AutomaticBackup::of(defaults);
                // The automatic backup is given the store of the view context before the view
                // receives it, so both work on the same store.
                automatic.setStore(context.store());
                BackupSettingsView::Services services;
                services.store = context.store();
                services.automatic = &automatic;
                services.activeCompany = &company;
                // The lock state is asked at the time of use, since the app can be locked while
                // the backup screen is open.
                services.isLocked = [] { return AppLockManager::shared().isLocked(); };
                return static_cast<QWidget*>(new BackupSettingsView(services));
            } },
    };
}

// Replaces all rows instead of changing single ones, because company changes can add or remove the
// add row and alter subtitles. A page pushed over the root is not touched.
void SettingsView::rebuildRows()
{
    m_rowsCard->clear();
    // The list holds plain pointers to the rows of the card, so it is emptied together with the
    // card; otherwise row() could compare names on rows that are gone.
    m_rows.clear();
    bool first = true;
    // Puts a divider before each row except the first, so three rows get two dividers. Drawing it
    // before the row, not after, avoids a line at the end when the last entries are skipped.
    const auto divide = [this, &first] {
        if (!first)
            m_rowsCard->addDivider(dividerInset);
        first = false;
    };
    for (const Row& entry : rowTable()) {
        // An entry with an empty destination is left out. This is how the shared numbers row
        // disappears when there is no AttachedNumberAuthority::shared(). The test precedes
        // divide(), so a skipped entry leaves no stray line.
        if (!entry.destination)
            continue;
        divide();
        auto* row = new SettingsActionRow(entry.icon, entry.iconColor, entry.title, entry.subtitle);
        row->setObjectName(entry.name);
        // Closure and title are copied, since the table they come from is a temporary that is gone
        // when the loop ends. The title is translated at the click.
        connect(row, &SettingsActionRow::clicked, this, [this, make = entry.destination, title = entry.title] {
            push(make(), LocalizedStrings::text(title));
        });
        m_rowsCard->addRow(row);
        m_rows.append(row);
        // Adding a company sits under the profile while the user keeps only one.
        if (entry.name == QLatin1String("companyProfile") && !managesSeveralCompanies(m_services.activeCompany)) {
            divide();
            // This row has no destination in the table; it works through the sheet presenter given
            // to the constructor, and its click does not go through push().
            auto* add = new CompanyAddRow(m_companySheets);
            add->setObjectName(QStringLiteral("companyAdd"));
            m_rowsCard->addRow(add);
            m_rows.append(add);
        }
    }
}

// Looks a row up by the name given in rowTable(), or "companyAdd". The result is null for an
// unknown name and for a row not shown at present, and it is valid until the next rebuildRows().
SettingsActionRow* SettingsView::row(const QString& name) const
{
    for (SettingsActionRow* row : m_rows) {
        if (row->objectName() == name)
            return row;
    }
    return nullptr;
}

// Brings both places that depend on the number of companies up to date together: the company card
// is shown or hidden, and the rows are rebuilt with or without the add row.
void SettingsView::updateCompanyCard()
{
    m_companyCard->setVisible(managesSeveralCompanies(m_services.activeCompany));
    rebuildRows();
}

QString SettingsView::versionText()
{
    QString version = QApplication::applicationVersion();
    if (version.isEmpty())
        version = QStringLiteral("1.0");
    // The build comes from a dynamic property of the application object. A property that was not
    // set converts to an empty string, the same result as having no application object.
    const QString build = qApp ? qApp->property("applicationBuild").toString() : QString();
    QString text = LocalizedStrings::text(QStringLiteral("Version")) + QLatin1Char(' ') + version;
    if (!build.isEmpty())
        text += QStringLiteral(" (%1)").arg(build);
    return text;
}

// Builds the card and, on the way, sets `m_version` and `m_system`. A second call would point both
// members at the labels of the new card.
SettingsCard* SettingsView::buildAboutCard()
{
    auto* card = new SettingsCard;
    card->setObjectName(QStringLiteral("settingsAboutCard"));
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    auto* icon = new SymbolView(QStringLiteral("info.circle"), FontSpec(TextStyle::Title3), DesignTokens::secondary());
    icon->setFixedWidth(32);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(LocalizedStrings::text(QStringLiteral("Quorvel")));
    AppScaledFontModifier::apply(name, FontSpec(TextStyle::Subheadline, QFont::Medium));
    texts->addWidget(name);
    m_version = new QLabel(versionText());
    m_version->setObjectName(QStringLiteral("aboutVersion"));
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AppScaledFontModifier::apply(m_version, FontSpec(TextStyle::Caption));
    // The colour is written with its alpha part, because the plain form of QColor::name() would
    // drop it and a translucent grey would turn opaque.
    m_version->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::secondary().name(QColor::HexArgb)));
    texts->addWidget(m_version);
    m_system = new QLabel(SystemInfo::description());
    m_system->setObjectName(QStringLiteral("aboutSystem"));
    m_system->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_system->setWordWrap(true);
    AppScaledFontModifier::apply(m_system, FontSpec(TextStyle::Caption));
    // Takes over the colour of the version label, so that label must have been styled before this
    // line.
    m_system->setStyleSheet(m_version->styleSheet());
    texts->addWidget(m_system);
    row->addLayout(texts, 1);
    card->addRow(header);

    // The addresses are read once while the card is built; rows already built do not follow a
    // later change of the defaults.
    const LegalPages pages = LegalPages::current(m_services.defaults);
    card->addDivider(dividerInset);
    card->addRow(new LegalLinkRow(QStringLiteral("hand.raised"), QStringLiteral("settings.privacy"), pages.privacy));
    card->addDivider(dividerInset);
    card->addRow(new LegalLinkRow(QStringLiteral("building.columns"), QStringLiteral("settings.imprint"), pages.imprint));
    return card;
}

// While a setting is open this is the page made by push(), with its bar and back button, and not
// the screen inside it. Otherwise it is the root.
QWidget* SettingsView::currentScreen() const
{
    return m_stack->currentWidget();
}

// Wraps `screen` in a page with a back bar and shows it over the root. The stack holds at most one
// such page, so popToRoot() runs first and nothing is pushed while another page stays current.
void SettingsView::push(QWidget* screen, const QString& title)
{
    popToRoot();
    if (m_stack->currentWidget() != m_root)
        return;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("settingsPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 4);
    auto* back = new QPushButton(SymbolIcon::icon(QStringLiteral("chevron.left"), DesignTokens::accent()),
        LocalizedStrings::text(QStringLiteral("Einstellungen")));
    back->setObjectName(QStringLiteral("settingsBack"));
    back->setFlat(true);
    back->setCursor(Qt::PointingHandCursor);
    bar->addWidget(back);
    auto* heading = new QLabel(title);
    AppScaledFontModifier::apply(heading, FontSpec(TextStyle::Headline));
    bar->addStretch(1);
    bar->addWidget(heading);
    bar->addStretch(1);
    // Balances the back button on the left, so the heading between the two equal stretches sits in
    // the middle of the bar. A button 130 wide is matched by 130 of free space on the right.
    bar->addSpacing(back->sizeHint().width());
    column->addLayout(bar);
    // Adding the screen to the layout makes it a child of the page, so it is deleted with the page
    // in popToRoot().
    column->addWidget(screen, 1);
    m_stack->addWidget(page);
    // QStackedWidget keeps its current widget when another is added, so the page has to be
    // selected explicitly.
    m_stack->setCurrentWidget(page);
    connect(back, &QPushButton::clicked, this, &SettingsView::popToRoot);
}

// Returns to the root page, asking first if editors hold unsaved input. It does nothing at the
// root, so both push() and the screens' own leave signals can call it freely.
void SettingsView::popToRoot()
{
    QWidget* page = m_stack->currentWidget();
    if (page == m_root)
        return;
    // The root is selected before the page is removed, so the stack does not pick a current page
    // itself. Removing does not delete the page, and deletion is deferred because the call often
    // comes from the page's own back button or screen.
    const auto leave = [this, page] {
        m_stack->setCurrentWidget(m_root);
        m_stack->removeWidget(page);
        page->deleteLater();
    };
    // Editors of the pushed screen keep their input unless the user lets it go.
    UnsavedChangesRegistry* registry = UnsavedChangesRegistry::forWidget(this);
    // With no registry, or one without entries, there is nothing to lose and the page closes
    // without a question.
    if (registry && !registry->isEmpty()) {
        UnsavedChangesGuard::confirmDiscard(window(), [registry, leave] {
            // The entries are dropped before the page goes. If they stayed, the next popToRoot()
            // would ask about input whose editors have already been closed.
            registry->removeAll();
            leave();
        });
        // Closing is now up to the confirmation's callback; if the user keeps the input, the page
        // stays current.
        return;
    }
    leave();
}
