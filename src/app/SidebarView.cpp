// The two-column layout of a main or additional window.
#include "app/SidebarView.h"

#include "app/AppRouteHandler.h"
#include "app/AppState.h"
#include "app/DocumentListRoutes.h"
#include "app/InvoiceEditorSheet.h"
#include "app/QuoteEditorPage.h"
#include "app/NewItemRequestHandler.h"
#include "app/RecurringEditorSheet.h"
#include "app/SettingsView.h"
#include "app/TrashView.h"
#include "app/WindowRoot.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "catalog/views/CatalogItemEditorView.h"
#include "catalog/views/CatalogListView.h"
#include "export/views/ExportService.h"
#include "pdf/render/PDFGenerator.h"
#include "quotes/views/QuoteCaptureFlow.h"
#include "quotes/views/QuoteDetailView.h"
#include "settings/views/PDFPreviewSheet.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "company/CompanyOwned.h"
#include "company/CurrentCompanyProfile.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/PersistenceController.h"
#include "model/Quote.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "invoices/views/InvoiceDetailView.h"
#include "lists/views/InvoiceListView.h"
#include "lists/views/QuoteListView.h"
#include "partners/views/ClientEditorView.h"
#include "partners/views/ClientListView.h"
#include "partners/views/SupplierListView.h"
#include "recurring/views/RecurringInvoiceDetailView.h"
#include "recurring/views/RecurringInvoiceListView.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/AppFontScale.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/TextSizePicker.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int tabRole = Qt::UserRole + 1;

// An invoice made on or listed by a quote's detail opens over it in its own detail screen; leaving
// it for the trash brings the quote back.
void installQuoteDetailInvoiceScreen(const AppServices& services)
{
    QuoteDetailView::setInvoiceScreen([services](ObjectContext& context, Invoice& invoice, CompanyProfile* windowProfile,
                                          std::function<void()> close) -> QWidget* {
        auto* detail = new InvoiceDetailView(context, invoice, windowProfile, services.defaults, std::nullopt, std::nullopt);
        QObject::connect(detail, &InvoiceDetailView::dismissRequested, detail, std::move(close));
        return detail;
    });
}

} // namespace

SidebarView::SidebarView(const AppServices& services, AppState& appState, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_appState(appState)
    , m_profile(new CurrentCompanyProfile(this))
    , m_list(new QListWidget(this))
    , m_subtitle(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    layout->addWidget(split);

    auto* sidebar = new QWidget(split);
    auto* sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    sidebarLayout->setSpacing(0);
    // Marked place: the company header of the company subsystem, shown above the sections while the
    // active company list holds at least two companies.
    m_list->setObjectName(QStringLiteral("sidebarSections"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setAccessibleName(QStringLiteral("Quorvel"));
    AppScaledFontModifier::apply(m_list, FontSpec(TextStyle::Body));
    sidebarLayout->addWidget(m_list, 1);
    auto* textSize = new QWidget(sidebar);
    auto* textSizeLayout = new QVBoxLayout(textSize);
    textSizeLayout->setContentsMargins(12, 8, 12, 10);
    auto* picker = new TextSizePicker(services.defaults, textSize);
    picker->setObjectName(QStringLiteral("sidebarTextSizePicker"));
    textSizeLayout->addWidget(picker);
    sidebarLayout->addWidget(textSize);
    sidebar->setMinimumWidth(180);
    split->addWidget(sidebar);

    auto* detail = new QWidget(split);
    m_detailLayout = new QVBoxLayout(detail);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    m_subtitle->setObjectName(QStringLiteral("detailSubtitle"));
    m_subtitle->setContentsMargins(12, 6, 12, 6);
    AppScaledFontModifier::apply(m_subtitle, FontSpec(TextStyle::Subheadline));
    m_detailLayout->addWidget(m_subtitle);
    split->addWidget(detail);
    split->setStretchFactor(1, 1);
    split->setSizes({ 220, 880 });

    buildRows();
    syncSelection();
    rebuildScreen();

    connect(m_list, &QListWidget::currentRowChanged, this, &SidebarView::listRowChanged);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Choosing the shown section again still asks while editors hold input.
        const QVariant tab = item->data(tabRole);
        if (tab.isValid() && !m_appState.unsavedChanges().editorIDs().isEmpty())
            requestSection(AppTab(AppTab::Value(tab.toInt())));
    });
    connect(&m_appState, &AppState::selectedTabChanged, this, &SidebarView::syncSelection);
    connect(&m_appState, &AppState::navigationResetIDChanged, this, &SidebarView::rebuildScreen);
    connect(&m_appState, &AppState::pendingTabChanged, this, &SidebarView::showSectionAlert);
    connect(&AppFontScale::shared(), &AppFontScale::factorChanged, this, &SidebarView::updateHeaderFonts);

    ObjectContext& view = services.persistence.viewContext();
    m_profile->followActiveCompany(services.activeCompany, view);
    connect(m_profile, &CurrentCompanyProfile::profileChanged, this, &SidebarView::updateDatevRow);
    connect(&view, &ObjectContext::objectsDidChange, this, &SidebarView::updateDatevRow);
    connect(&services.activeCompany, &ActiveCompany::companiesChanged, this, &SidebarView::updateSubtitle);
    connect(&services.activeCompany, &ActiveCompany::scopeChanged, this, &SidebarView::updateSubtitle);
    updateDatevRow();
    updateSubtitle();
}

SidebarView::~SidebarView()
{
    // A decision left open goes with the layout.
    m_appState.setPendingTab(std::nullopt);
}

void SidebarView::buildRows()
{
    const auto addHeader = [this](const QString& title) {
        auto* header = new QListWidgetItem(LocalizedStrings::text(title), m_list);
        header->setFlags(Qt::NoItemFlags);
        m_headers.append(header);
    };
    const auto addRow = [this](AppTab tab) {
        auto* item
            = new QListWidgetItem(SymbolIcon::icon(tab.symbol(), palette().color(QPalette::Text),
                                      palette().color(QPalette::HighlightedText)),
                tab.title(), m_list);
        item->setData(tabRole, int(AppTab::Value(tab)));
        // Marked place: the feedback row carries the feedback package's unread badge.
    };
    addRow(AppTab::dashboard);
    addRow(AppTab::report);
    addHeader(QStringLiteral("Dokumente"));
    for (const AppTab tab :
        { AppTab::invoices, AppTab::quotes, AppTab::expenses, AppTab::recurring, AppTab::datevExport, AppTab::trash })
        addRow(tab);
    addHeader(QStringLiteral("Stammdaten"));
    for (const AppTab tab : { AppTab::clients, AppTab::suppliers, AppTab::catalog })
        addRow(tab);
    addRow(AppTab::feedback);
    addRow(AppTab::settings);
    updateHeaderFonts();
}

void SidebarView::updateHeaderFonts()
{
    const QFont font = ScaledFont::font(FontSpec(TextStyle::Subheadline, QFont::DemiBold));
    for (QListWidgetItem* header : std::as_const(m_headers))
        header->setFont(font);
    // The symbols keep the size of the row text at every text size.
    const int edge = SymbolIcon::edge(ScaledFont::font(FontSpec(TextStyle::Body)));
    m_list->setIconSize(QSize(edge, edge));
}

QListWidgetItem* SidebarView::row(AppTab tab) const
{
    for (int index = 0; index < m_list->count(); ++index) {
        QListWidgetItem* item = m_list->item(index);
        if (item->data(tabRole).isValid() && item->data(tabRole).toInt() == int(AppTab::Value(tab)))
            return item;
    }
    return nullptr;
}

void SidebarView::syncSelection()
{
    m_syncing = true;
    m_list->setCurrentItem(row(m_appState.selectedTab().value_or(AppTab::dashboard)));
    m_syncing = false;
}

void SidebarView::listRowChanged(int index)
{
    if (m_syncing)
        return;
    QListWidgetItem* item = m_list->item(index);
    // A cleared selection shows the dashboard.
    const AppTab tab = item && item->data(tabRole).isValid() ? AppTab(AppTab::Value(item->data(tabRole).toInt()))
                                                             : AppTab(AppTab::dashboard);
    requestSection(tab);
    // The list shows the selected section, also while a change waits for the decision.
    syncSelection();
}

void SidebarView::requestSection(AppTab tab)
{
    if (!m_appState.unsavedChanges().editorIDs().isEmpty()) {
        m_appState.setPendingTab(tab);
        return;
    }
    m_appState.select(tab);
}

void SidebarView::confirmPendingSection()
{
    const std::optional<AppTab> pending = m_appState.pendingTab();
    if (!pending)
        return;
    m_appState.setPendingTab(std::nullopt);
    m_appState.select(*pending);
}

void SidebarView::showSectionAlert()
{
    if (!m_appState.pendingTab() || m_sectionAlert)
        return;
    m_sectionAlert = UnsavedChangesGuard::confirmDiscard(window(), [this] { confirmPendingSection(); });
    // Closing the alert in any way ends the wait.
    connect(m_sectionAlert, &QMessageBox::finished, this, [this] { m_appState.setPendingTab(std::nullopt); });
}

void SidebarView::rebuildScreen()
{
    const AppTab tab = m_appState.selectedTab().value_or(AppTab::dashboard);
    if (m_screen) {
        m_detailLayout->removeWidget(m_screen);
        m_screen->deleteLater();
    }
    m_screen = makeScreen(tab, this);
    m_detailLayout->addWidget(m_screen, 1);
}

CompanySheetPresenter* SidebarView::companySheets() const
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* root = qobject_cast<WindowRoot*>(widget))
            return &root->companySheets();
    }
    return nullptr;
}

std::function<void(Invoice*)> SidebarView::generatedInvoiceOpener(QStackedWidget* stack, QWidget* base, const QString& backTitle)
{
    auto invoicePage = std::make_shared<QWidget*>(nullptr);
    QPointer<QStackedWidget> pages(stack);
    QPointer<QWidget> under(base);
    auto back = [pages, under, invoicePage] {
        if (pages && under)
            PushedPage::pop(*pages, under, *invoicePage);
    };
    return [this, pages, back, invoicePage, backTitle](Invoice* invoice) {
        if (!pages || !invoice || !invoice->isValid() || invoice->isDeleted())
            return;
        back();
        auto* detail = new InvoiceDetailView(m_services.persistence.viewContext(), *invoice, m_profile->profile(),
            m_services.defaults, std::nullopt, std::nullopt);
        // Closing (trash, a deleted invoice) goes back once the detail's call returned.
        connect(detail, &InvoiceDetailView::dismissRequested, pages, [pages, back] { QTimer::singleShot(0, pages, back); });
        *invoicePage = PushedPage::push(*pages, detail, backTitle, back, 12);
    };
}

QWidget* SidebarView::makeScreen(AppTab tab, QWidget* parent)
{
    if (tab == AppTab::suppliers) {
        auto* suppliers = new SupplierListView(m_services.persistence.viewContext(), m_services.activeCompany.scope(),
            m_profile->profile(), parent);
        suppliers->setObjectName(tab.rawValue());
        // The list works in one company; another company gets a list of its own.
        connect(&m_services.activeCompany, &ActiveCompany::scopeChanged, suppliers, [this] { rebuildScreen(); });
        return suppliers;
    }
    if (tab == AppTab::clients) {
        // The client's quotes open their detail here, and quotes made for the client too.
        installQuoteDetailInvoiceScreen(m_services);
        ObjectContext& context = m_services.persistence.viewContext();
        auto* clients = new ClientListView(context, m_services.activeCompany.scope(), m_profile->profile(),
            m_services.defaults, &m_services.activeCompany, parent);
        clients->setObjectName(tab.rawValue());
        ClientDocumentHandlers handlers;
        // A new invoice for the client opens the editor sheet in the client's own company.
        handlers.newInvoice = [this, &context](Client& client) -> QWidget* {
            InvoiceEditorView::Inputs inputs;
            inputs.newDocumentType = DocumentType::standard;
            inputs.prefilledClient = &client;
            InvoiceEditorSheet::present(this, context, CompanyOwned::companyScope(client),
                CompanyDirectory::profile(client, m_profile->profile(), context), m_services.defaults, std::move(inputs));
            return nullptr;
        };
        // A new template for the client opens the template editor sheet.
        handlers.newRecurring = [this, &context](Client& client) -> QWidget* {
            RecurringEditorSheet::Request request;
            request.prefilledClient = &client;
            RecurringEditorSheet::present(this, context, m_services.activeCompany, m_profile->profile(),
                m_services.defaults, std::move(request));
            return nullptr;
        };
        // The client's documents and templates open over its detail; closing one goes back to it.
        QPointer<ClientListView> clientList(clients);
        const auto popLater = [clientList] {
            if (clientList)
                QMetaObject::invokeMethod(clientList, &ClientListView::popOverDetail, Qt::QueuedConnection);
        };
        handlers.invoiceDetail = [this, &context, popLater](Invoice& invoice) -> QWidget* {
            auto* detail = new InvoiceDetailView(context, invoice, m_profile->profile(), m_services.defaults,
                std::nullopt, std::nullopt);
            connect(detail, &InvoiceDetailView::dismissRequested, detail, popLater);
            return detail;
        };
        handlers.quoteDetail = [this, &context, popLater](Quote& quote) -> QWidget* {
            auto* detail = new QuoteDetailView(context, quote, m_profile->profile(), std::nullopt);
            connect(detail, &QuoteDetailView::dismissRequested, detail, popLater);
            return detail;
        };
        handlers.recurringDetail = [this, &context, popLater](RecurringInvoice& recurring) -> QWidget* {
            // The template's generated invoices open over it, within the client's screens.
            auto* pages = new QStackedWidget;
            auto* detail = new RecurringInvoiceDetailView(context, recurring, &Date::now, pages);
            pages->addWidget(detail);
            detail->setInvoiceHandler(generatedInvoiceOpener(pages, detail, recurring.name()));
            connect(detail, &RecurringInvoiceDetailView::closeRequested, pages, popLater);
            return pages;
        };
        // A new quote for the client is written over its detail, in the client's own company; once
        // saved the editor becomes the quote's detail, which goes back to the client when closing.
        handlers.newQuote = [this, &context, popLater](Client& client) -> QWidget* {
            CompanyProfile* profile = CompanyDirectory::profile(client, m_profile->profile(), context);
            return QuoteEditorPage::makeForClient(m_services, client, profile,
                [this, &context, popLater](Quote& quote) -> QWidget* {
                    auto* detail = new QuoteDetailView(context, quote,
                        CompanyDirectory::profile(quote, m_profile->profile(), context), std::nullopt);
                    connect(detail, &QuoteDetailView::dismissRequested, detail, popLater);
                    return detail;
                },
                popLater);
        };
        clients->setDocumentHandlers(std::move(handlers));
        // Marked place: the CSV import of clients (setImportHandler) is installed here.
        new NewItemRequestHandler(clients, NewItem::client, [clients] { clients->showNewClient(); });
        new AppRouteHandler(clients, { AppRoute::Kind::client }, [clients](const AppRoute& route) {
            return route.recordID() ? clients->openRoutedClient(*route.recordID()) : true;
        });
        connect(&m_services.activeCompany, &ActiveCompany::scopeChanged, clients, [this] { rebuildScreen(); });
        return clients;
    }
    if (tab == AppTab::trash) {
        auto* trash = new TrashView(m_services.persistence.viewContext(), m_services.activeCompany, parent);
        trash->setObjectName(tab.rawValue());
        return trash;
    }
    if (tab == AppTab::settings) {
        auto* settings = new SettingsView(m_services, companySheets(), parent);
        settings->setObjectName(tab.rawValue());
        return settings;
    }
    if (tab == AppTab::invoices) {
        auto* invoices = new InvoiceListView(m_services.persistence.viewContext(), m_services.activeCompany.scope(),
            [this] { return m_profile->profile(); }, m_services.defaults, parent);
        invoices->setObjectName(tab.rawValue());
        // New documents, documents for a client and duplicates open the editor as a sheet.
        // Marked place: the DATEV export sheet joins the navigation here.
        // Cancellations from the list claim their numbers from the counter store the application
        // attached, the one in use now: attaching, detaching or reading its password replaces it.
        invoices->setNumberAuthority(AttachedNumberAuthority::currentNumberAuthority());
        if (AttachedNumberAuthority* attached = AttachedNumberAuthority::shared())
            connect(attached, &AttachedNumberAuthority::changed, invoices,
                [invoices] { invoices->setNumberAuthority(AttachedNumberAuthority::currentNumberAuthority()); });
        InvoiceListNavigation navigation;
        navigation.invoiceDetail = [this, invoices](Invoice& invoice, std::optional<DocumentMenuAction> action) -> QWidget* {
            auto* detail = new InvoiceDetailView(m_services.persistence.viewContext(), invoice, m_profile->profile(),
                m_services.defaults, std::nullopt, action);
            // Closing (trash, a deleted invoice) goes back to the list once the detail's call returned.
            connect(detail, &InvoiceDetailView::dismissRequested, invoices,
                [invoices] { QMetaObject::invokeMethod(invoices, &InvoiceListView::popToList, Qt::QueuedConnection); });
            return detail;
        };
        navigation.captureFlow = [this](std::optional<DocumentType> type, Client* client, Invoice* duplicateSource) -> QWidget* {
            InvoiceEditorView::Inputs inputs;
            if (duplicateSource)
                inputs.duplicateSource = duplicateSource;
            else
                inputs.newDocumentType = type.value_or(DocumentType::standard);
            inputs.prefilledClient = client;
            InvoiceEditorSheet::present(this, m_services.persistence.viewContext(), m_services.activeCompany,
                m_profile->profile(), m_services.defaults, std::move(inputs));
            return nullptr;
        };
        invoices->setNavigation(std::move(navigation));
        new NewItemRequestHandler(invoices, NewItem::invoice, [invoices] { invoices->startNewDocument(DocumentType::standard); });
        new AppRouteHandler(invoices, { AppRoute::Kind::invoice, AppRoute::Kind::newInvoice },
            [invoices](const AppRoute& route) { return DocumentListRoutes::handle(*invoices, route); });
        connect(&m_services.activeCompany, &ActiveCompany::scopeChanged, invoices, [this] { rebuildScreen(); });
        return invoices;
    }
    if (tab == AppTab::quotes) {
        installQuoteDetailInvoiceScreen(m_services);
        auto* quotes = new QuoteListView(m_services.persistence.viewContext(), m_services.activeCompany.scope(), parent);
        quotes->setObjectName(tab.rawValue());
        // New quotes and copies are written in the editor pushed over the list; a saved quote shows
        // its detail screen, in the list and in place of the new-quote flow's editor.
        QuoteListNavigation navigation;
        QPointer<QuoteListView> list(quotes);
        auto makeDetail = [this, list](Quote& quote, std::optional<DocumentMenuAction> action) -> QuoteDetailView* {
            auto* detail = new QuoteDetailView(m_services.persistence.viewContext(), quote, m_profile->profile(), action);
            QObject::connect(detail, &QuoteDetailView::duplicateRequested, detail, [this, list, detail](Quote& source) {
                // The copy is written in a window-modal sheet; the saved copy then opens in the list.
                auto* sheet = new SheetDialog(detail->window());
                sheet->setAttribute(Qt::WA_DeleteOnClose);
                sheet->setWindowTitle(QStringLiteral("Angebot duplizieren"));
                sheet->resize(900, 760);
                QPointer<QDialog> held(sheet);
                auto* layout = new QVBoxLayout(sheet);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->addWidget(QuoteEditorPage::make(m_services, m_profile->profile(), nullptr, &source,
                    [list, held](const QUuid& saved) {
                        // Saved: nothing is left to lose, the sheet closes without asking.
                        if (held)
                            held->accept();
                        if (list)
                            QTimer::singleShot(0, list, [list, saved] {
                                if (list)
                                    list->openQuote(saved);
                            });
                    },
                    [held] {
                        if (held)
                            held->close();
                    }));
                sheet->open();
            });
            return detail;
        };
        navigation.quoteDetail = [makeDetail, list](Quote& quote, std::optional<DocumentMenuAction> action) -> QWidget* {
            QuoteDetailView* detail = makeDetail(quote, action);
            QObject::connect(detail, &QuoteDetailView::dismissRequested, detail, [list] {
                if (list)
                    QTimer::singleShot(0, list, [list] {
                        if (list)
                            list->popToList();
                    });
            });
            return detail;
        };
        // Both factories serve every window and outlive this one: they hold no pointer into it that
        // could dangle once it closes.
        QPointer<SidebarView> self(this);
        QuoteDetailView::setEditorFactory([services = m_services, self](Quote& quote, std::function<void()> done) -> QWidget* {
            QuoteEditorView::Inputs inputs;
            inputs.existingQuote = &quote;
            inputs.activeCompany = &services.activeCompany;
            inputs.onSave = [done](const QUuid&) { done(); };
            inputs.onDismiss = done;
            ObjectContext& context = services.persistence.viewContext();
            CompanyProfile* profile = CompanyDirectory::profile(quote, self ? self->m_profile->profile() : nullptr, context);
            return new QuoteEditorView(context, services.activeCompany.scope(), profile, services.defaults, std::move(inputs));
        });
        QuoteCaptureFlow::setDetailScreen([self, makeDetail](Quote& quote) -> QWidget* {
            return self ? makeDetail(quote, std::nullopt) : nullptr;
        });
        navigation.quoteEditor = [this, list](Client* client, Quote* duplicateSource,
                                     std::function<void(const QUuid&)> saved) -> QWidget* {
            return QuoteEditorPage::make(m_services, m_profile->profile(), client, duplicateSource, std::move(saved),
                [list] {
                    if (list)
                        list->popToList();
                });
        };
        quotes->setNavigation(std::move(navigation));
        new NewItemRequestHandler(quotes, NewItem::quote, [quotes] { quotes->startNewQuote(); });
        new AppRouteHandler(quotes, { AppRoute::Kind::newQuote },
            [quotes](const AppRoute& route) { return DocumentListRoutes::handle(*quotes, route); });
        connect(&m_services.activeCompany, &ActiveCompany::scopeChanged, quotes, [this] { rebuildScreen(); });
        return quotes;
    }
    if (tab == AppTab::catalog) {
        auto* catalog = new CatalogListView(m_services.persistence.viewContext(), m_services.activeCompany.scope(),
            m_profile->profile(), &m_services.activeCompany, parent);
        catalog->setObjectName(tab.rawValue());
        // The price list is drawn with the company's design and shown in the PDF preview.
        catalog->setPriceListDrawer([](const CompanyProfile& profile, const QList<CatalogItem*>& items, Date day) {
            Result<QByteArray> pdf = PDFGenerator::forCompany(profile).makeCatalogPDF(items, day);
            return pdf.ok() ? pdf.value() : QByteArray();
        });
        catalog->setPreviewPresenter([catalog](const CatalogExport::PreviewItem& price) {
            PDFPreviewItem item;
            item.id = price.id;
            if (!price.data.isEmpty())
                item.data = price.data;
            item.title = price.title;
            item.fileName = price.fileName;
            item.email = [mail = price.mail, catalog = QPointer<QWidget>(catalog)] { ExportService::mail(mail, catalog); };
            PDFPreviewSheet::present(std::move(item), catalog);
        });
        // Marked place: the catalog CSV import (setImportHandler) is installed here.
        connect(&m_services.activeCompany, &ActiveCompany::scopeChanged, catalog, [this] { rebuildScreen(); });
        return catalog;
    }
    if (tab == AppTab::recurring) {
        // The recurring screen and, pushed over it, the detail of a generated invoice.
        auto* recurringPages = new QStackedWidget(parent);
        recurringPages->setObjectName(tab.rawValue());
        auto* recurring = new RecurringInvoiceListView(m_services.persistence.viewContext(), m_services.activeCompany.scope(),
            &Date::now, recurringPages);
        recurringPages->addWidget(recurring);
        // A generated invoice (from a template's detail, its early generation or a new template's
        // sheet) opens its detail over the recurring screen; going back shows the screen as it was.
        auto openGeneratedInvoice = generatedInvoiceOpener(recurringPages, recurring,
            LocalizedStrings::text(QStringLiteral("Wiederkehrend")));
        recurring->setInvoiceHandler(openGeneratedInvoice);
        // A new template and "Bearbeiten" open the template editor as a sheet; a new one shows its
        // detail there once saved.
        recurring->setEditorHandler([this, recurring, openGeneratedInvoice](RecurringInvoice* existing) {
            RecurringEditorSheet::Request request;
            request.existingItem = existing;
            request.openInvoice = openGeneratedInvoice;
            request.editTemplate = [this, recurring](RecurringInvoice* edited) {
                RecurringEditorSheet::Request again;
                again.existingItem = edited;
                RecurringEditorSheet::present(recurring, m_services.persistence.viewContext(), m_services.activeCompany,
                    m_profile->profile(), m_services.defaults, std::move(again));
            };
            RecurringEditorSheet::present(recurring, m_services.persistence.viewContext(), m_services.activeCompany,
                m_profile->profile(), m_services.defaults, std::move(request));
        });
        connect(&m_services.activeCompany, &ActiveCompany::scopeChanged, recurring, [this] { rebuildScreen(); });
        return recurringPages;
    }
    // Marked place: each section's own screen (dashboard, report by year, invoice, quote, expense,
    // client, catalog and recurring lists, DATEV export, feedback) replaces this placeholder once its
    // subsystem exists; a screen that shows routed records attaches an AppRouteHandler.
    auto* placeholder = new QLabel(tab.title(), parent);
    placeholder->setObjectName(tab.rawValue());
    placeholder->setAlignment(Qt::AlignCenter);
    AppScaledFontModifier::apply(placeholder, FontSpec(TextStyle::Title3, QFont::DemiBold));
    return placeholder;
}

void SidebarView::updateDatevRow()
{
    CompanyProfile* profile = m_profile->profile();
    if (QListWidgetItem* datev = row(AppTab::datevExport))
        datev->setHidden(!profile || !profile->datevEnabled());
}

QString SidebarView::subtitle() const
{
    const ActiveCompany& company = m_services.activeCompany;
    if (company.companies().size() < 2)
        return {};
    const std::optional<CompanyEntry> entry = company.activeEntry();
    return entry ? entry->name : QString();
}

void SidebarView::updateSubtitle()
{
    m_subtitle->setText(subtitle());
    m_subtitle->setVisible(!m_subtitle->text().isEmpty());
}
