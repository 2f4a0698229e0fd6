// The two-column layout of a main or additional window.
#include "app/SidebarView.h"
#include "receipts/ReceiptInbox.h"
#include "receipts/views/CounterStoreFullBanner.h"
#include "receipts/views/ReceiptImportSources.h"
#include "receipts/views/ReceiptIntakeHost.h"

#include "app/AppRouteHandler.h"
#include "app/AppState.h"
#include "app/DocumentListRoutes.h"
#include "app/QuoteEditorPage.h"
#include "app/ReportScreens.h"
#include "app/NewItemRequestHandler.h"
#include "app/SettingsView.h"
#include "app/SidebarRowDelegate.h"
#include "app/TrashView.h"
#include "app/WindowRoot.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "catalog/views/CatalogItemEditorView.h"
#include "catalog/views/CatalogListView.h"
#include "csv_import/views/CSVImportSheet.h"
#include "datev/views/DatevExportView.h"
#include "export/views/ExportService.h"
#include "pdf/render/PDFGenerator.h"
#include "quotes/views/QuoteDetailView.h"
#include "settings/views/PDFPreviewSheet.h"

#include "company/ActiveCompany.h"
#include "company/CurrentCompanyProfile.h"
#include "company/views/CompanySidebarHeader.h"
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
#include "expenses/views/ExpenseDetailView.h"
#include "expenses/views/ExpenseListView.h"
#include "partners/views/SupplierListView.h"
#include "recurring/views/RecurringInvoiceDetailView.h"
#include "recurring/views/RecurringInvoiceListView.h"
#include "Pellaro/views/PellaroView.h"
#include "Pellaro/views/StatusBadge.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/AppFontScale.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/TextSizePicker.h"

#include <QAbstractItemDelegate>
#include <QDialog>
#include <QHBoxLayout>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int tabRole = Qt::UserRole + 1;
constexpr int minimumColumnWidth = 180;

} // namespace

SidebarView::SidebarView(const AppServices& services, AppState& appState, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_appState(appState)
    , m_profile(new CurrentCompanyProfile(this))
    , m_screens(
          services, [profile = QPointer<CurrentCompanyProfile>(m_profile)] { return profile ? profile->profile() : nullptr; },
          [self = QPointer<SidebarView>(this)] { return self ? ReceiptIntakeHost::receiverID(self) : std::nullopt; })
    , m_list(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    layout->addWidget(split);

    auto* sidebar = new QWidget(split);
    m_column = sidebar;
    // The column stands apart from the screen beside it by its own tint and a hairline at its edge.
    sidebar->setObjectName(QStringLiteral("sidebarColumn"));
    sidebar->setAttribute(Qt::WA_StyledBackground);
    sidebar->setStyleSheet(QStringLiteral("#sidebarColumn { background: %1; border-right: 1px solid %2; }")
                               .arg(DesignTokens::withOpacity(DesignTokens::primary(), 0.035).name(QColor::HexArgb),
                                   DesignTokens::border().name(QColor::HexArgb)));
    auto* sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    sidebarLayout->setSpacing(0);
    // The company header shows itself while the active company list holds at least two companies.
    m_companyHeader = new CompanySidebarHeader(services.persistence.viewContext(), services.activeCompany,
        companySheets(), sidebar);
    sidebarLayout->addWidget(m_companyHeader);
    m_list->setObjectName(QStringLiteral("sidebarSections"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setItemDelegate(new SidebarRowDelegate(tabRole, m_list));
    m_list->setMouseTracking(true);
    m_list->viewport()->setAttribute(Qt::WA_Hover);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    sidebar->setMinimumWidth(minimumColumnWidth);
    split->addWidget(sidebar);

    auto* detail = new QWidget(split);
    m_detailLayout = new QVBoxLayout(detail);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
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
    updateDatevRow();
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
        header->setData(SidebarRowDelegate::groupGapRole, SidebarRowDelegate::groupGap);
        m_headers.append(header);
    };
    const auto addRow = [this](AppTab tab) {
        auto* item = new QListWidgetItem(SymbolIcon::icon(tab.symbol(), DesignTokens::accent()), tab.title(), m_list);
        item->setData(tabRole, int(AppTab::Value(tab)));
        // The first row keeps a little room under the column's top; the last group, which has no
        // header, as much as a header would take.
        if (tab == AppTab::dashboard)
            item->setData(SidebarRowDelegate::groupGapRole, 6);
        else if (tab == AppTab::feedback)
            item->setData(SidebarRowDelegate::groupGapRole, SidebarRowDelegate::groupGap);
        if (tab == AppTab::feedback) {
            // The feedback row carries the package's unread counter at its trailing edge; clicks go
            // through to the row.
            auto* trailing = new QWidget(m_list);
            trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* line = new QHBoxLayout(trailing);
            line->setContentsMargins(0, SidebarRowDelegate::groupGap, SidebarRowDelegate::outerInset + SidebarRowDelegate::innerInset, 0);
            line->addStretch(1);
            auto* badge = new PellaroBadge(trailing);
            badge->setObjectName(QStringLiteral("feedbackUnreadBadge"));
            line->addWidget(badge, 0, Qt::AlignVCenter);
            m_list->setItemWidget(item, trailing);
        }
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
    fitColumnToRows();
}

void SidebarView::fitColumnToRows()
{
    if (!m_column)
        return;
    // Measured in the row font of the new text size: the list's own font may follow only later.
    QStyleOptionViewItem option;
    option.font = ScaledFont::font(FontSpec(TextStyle::Body));
    option.decorationSize = m_list->iconSize();
    int widest = 0;
    for (int row = 0; row < m_list->count(); ++row)
        widest = std::max(widest, m_list->itemDelegate()->sizeHint(option, m_list->model()->index(row, 0)).width());
    // Room for the scroll bar too, which a short window shows at a large text size.
    const int needed = widest + 2 * m_list->frameWidth() + m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    m_column->setMinimumWidth(std::max(minimumColumnWidth, needed));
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
    // The list shows the selected section, also while a change waits for the decision. A click
    // selects its row after this signal: the selection is put back once the click is done too.
    syncSelection();
    QTimer::singleShot(0, this, &SidebarView::syncSelection);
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

void SidebarView::focusScreenOnceShown()
{
    QTimer::singleShot(0, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        if (!m_screen || !m_screen->isVisible() || (focus && m_screen->isAncestorOf(focus)))
            return;
        ReadingOrder::focusFirst(m_screen, Qt::TabFocusReason);
    });
}

void SidebarView::showSectionAlert()
{
    if (!m_appState.pendingTab() || m_sectionAlert)
        return;
    m_sectionAlert = UnsavedChangesGuard::confirmDiscard(window(), [this] { confirmPendingSection(); });
    // Closing the alert in any way ends the wait; "Weiter bearbeiten" leaves the list on the section
    // still shown.
    connect(m_sectionAlert, &QMessageBox::finished, this, [this] {
        m_appState.setPendingTab(std::nullopt);
        syncSelection();
    });
}

void SidebarView::rebuildScreen()
{
    const AppTab tab = m_appState.selectedTab().value_or(AppTab::dashboard);
    if (m_screen) {
        // Hidden at once: until its deletion is processed it would still show beneath the new screen.
        m_detailLayout->removeWidget(m_screen);
        m_screen->hide();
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

QWidget* SidebarView::makeScreen(AppTab tab, QWidget* parent)
{
    using Builder = QWidget* (SidebarView::*)(QWidget*);
    static const std::pair<AppTab::Value, Builder> builders[] = {
        { AppTab::dashboard, &SidebarView::makeDashboard },
        { AppTab::report, &SidebarView::makeReport },
        { AppTab::suppliers, &SidebarView::makeSupplierList },
        { AppTab::clients, &SidebarView::makeClientList },
        { AppTab::trash, &SidebarView::makeTrash },
        { AppTab::feedback, &SidebarView::makeFeedback },
        { AppTab::settings, &SidebarView::makeSettings },
        { AppTab::invoices, &SidebarView::makeInvoiceList },
        { AppTab::quotes, &SidebarView::makeQuoteList },
        { AppTab::catalog, &SidebarView::makeCatalogList },
        { AppTab::recurring, &SidebarView::makeRecurringScreen },
        { AppTab::expenses, &SidebarView::makeExpenseList },
        { AppTab::datevExport, &SidebarView::makeDatevExport },
    };
    QWidget* screen = nullptr;
    for (const auto& [section, build] : builders) {
        if (tab == section)
            screen = (this->*build)(parent);
    }
    if (!screen)
        screen = makePlaceholder(tab, parent);
    screen->setObjectName(tab.rawValue());
    return screen;
}

void SidebarView::rebuildOnCompanyChange(QObject* screen)
{
    // A screen works in one company; another company gets a screen of its own.
    connect(&m_services.activeCompany, &ActiveCompany::scopeChanged, screen, [this] { rebuildScreen(); });
}

QWidget* SidebarView::makeDashboard(QWidget* parent)
{
    return ReportScreens::dashboard(
        m_services, m_screens, [this](AppTab section) { requestSection(section); },
        [this](const ExpenseListFilter& filter) {
            m_nextExpenseFilter = filter;
            requestSection(AppTab::expenses);
        },
        parent);
}

QWidget* SidebarView::makeReport(QWidget* parent)
{
    return ReportScreens::report(m_services, m_screens, ReportGranularity::year, parent);
}

QWidget* SidebarView::makeSupplierList(QWidget* parent)
{
    auto* suppliers = new SupplierListView(m_services.persistence.viewContext(), m_services.activeCompany.scope(),
        m_profile->profile(), parent);
    // A supplier's expenses open their detail over the supplier, wired as everywhere else.
    suppliers->setExpenseScreen([this](Expense& expense, std::function<void()> close) -> QWidget* {
        return m_screens.expenseDetail(expense, std::move(close));
    });
    // "Ausgabe erfassen" on a supplier: the capture flow in a sheet with that supplier preset.
    suppliers->setNewExpenseHandler([this](QWidget* anchor, Supplier& supplier) {
        ExpenseCaptureFlow::Inputs inputs;
        inputs.prefilledSupplier = &supplier;
        m_screens.presentExpenseCapture(anchor, std::move(inputs));
    });
    rebuildOnCompanyChange(suppliers);
    return suppliers;
}

QWidget* SidebarView::makeClientList(QWidget* parent)
{
    ObjectContext& context = m_services.persistence.viewContext();
    auto* clients = new ClientListView(context, m_services.activeCompany.scope(), m_profile->profile(),
        m_services.defaults, &m_services.activeCompany, parent);
    connectClientDocuments(clients);
    // The client import opens in a sheet over the list, for the list's company.
    clients->setImportHandler([this, clients] {
        CSVImportSheet::present(ImportKind::clients, m_profile->profile(), m_services.persistence.container(), clients);
    });
    new NewItemRequestHandler(clients, NewItem::client, [clients] { clients->showNewClient(); });
    new AppRouteHandler(clients, { AppRoute::Kind::client }, [clients](const AppRoute& route) {
        return route.recordID() ? clients->openRoutedClient(*route.recordID()) : true;
    });
    rebuildOnCompanyChange(clients);
    return clients;
}

void SidebarView::connectClientDocuments(ClientListView* clients)
{
    ClientDocumentHandlers handlers;
    // The client's documents and templates open over its detail; closing one goes back to it.
    QPointer<ClientListView> clientList(clients);
    const std::function<void()> popLater = [clientList] {
        if (clientList)
            QMetaObject::invokeMethod(clientList, &ClientListView::popOverDetail, Qt::QueuedConnection);
    };
    // Every screen reached from a client is the one its own section shows, wired alike.
    handlers.invoiceDetail = [this, popLater](Invoice& invoice) -> QWidget* {
        return m_screens.invoiceDetail(invoice, std::nullopt, popLater);
    };
    // A saved copy of a quote opens over the client's detail in place of its source, and can be
    // copied again from there.
    auto showQuote = std::make_shared<std::function<void(const QUuid&)>>();
    *showQuote = [this, clientList, again = std::weak_ptr(showQuote)](const QUuid& id) {
        Quote* saved = Quote::fetch(id, m_services.persistence.viewContext());
        const std::shared_ptr<std::function<void(const QUuid&)>> next = again.lock();
        if (!clientList || !saved || !next)
            return;
        ClientListView* list = clientList;
        clientList->pushOverDetail(m_screens.quoteDetail(*saved, std::nullopt, [held = QPointer(list)] {
            if (held)
                QMetaObject::invokeMethod(held, &ClientListView::popOverDetail, Qt::QueuedConnection);
        }, *next));
    };
    handlers.quoteDetail = [this, popLater, showQuote](Quote& quote) -> QWidget* {
        return m_screens.quoteDetail(quote, std::nullopt, popLater, *showQuote);
    };
    handlers.recurringDetail
        = [this, popLater](RecurringInvoice& recurring) -> QWidget* { return m_screens.recurringDetail(recurring, popLater); };
    // New documents for the client are written in the client's own company; a new quote over its
    // detail (once saved the editor becomes the document's detail) as in their own sections,
    // templates in sheets.
    handlers.newQuote = [this, popLater](Client& client) -> QWidget* { return m_screens.newQuoteForClient(client, popLater); };
    handlers.newInvoice = [this, popLater](Client& client) -> QWidget* {
        InvoiceEditorView::Inputs inputs;
        inputs.newDocumentType = DocumentType::standard;
        inputs.prefilledClient = &client;
        return m_screens.invoiceCapture(std::move(inputs), popLater);
    };
    handlers.newRecurring = [this, clients, clientList, popLater](Client& client) -> QWidget* {
        // The new template's generated invoices open over the client's detail once the sheet closed.
        m_screens.presentRecurringEditor(clients, nullptr, &client, [this, clientList, popLater](Invoice* invoice) {
            if (clientList && invoice)
                clientList->pushOverDetail(m_screens.invoiceDetail(*invoice, std::nullopt, popLater));
        });
        return nullptr;
    };
    clients->setDocumentHandlers(std::move(handlers));
}

QWidget* SidebarView::makeTrash(QWidget* parent)
{
    return new TrashView(m_services.persistence.viewContext(), m_services.activeCompany, parent);
}

QWidget* SidebarView::makeFeedback(QWidget* parent)
{
    return new PellaroView(parent);
}

QWidget* SidebarView::makeSettings(QWidget* parent)
{
    return new SettingsView(m_services, companySheets(), parent);
}

QWidget* SidebarView::makeInvoiceList(QWidget* parent)
{
    auto* invoices = new InvoiceListView(m_services.persistence.viewContext(), m_services.activeCompany.scope(),
        [this] { return m_profile->profile(); }, m_services.defaults, parent);
    // New documents, documents for a client and duplicates are written in the editor pushed over
    // the list, which becomes the saved invoice's detail there, as a row's detail opens.
    // Cancellations from the list claim their numbers from the counter store the application
    // attached, the one in use now: attaching, detaching or reading its password replaces it.
    invoices->setNumberAuthority(AttachedNumberAuthority::currentNumberAuthority());
    if (AttachedNumberAuthority* attached = AttachedNumberAuthority::shared())
        connect(attached, &AttachedNumberAuthority::changed, invoices,
            [invoices] { invoices->setNumberAuthority(AttachedNumberAuthority::currentNumberAuthority()); });
    InvoiceListNavigation navigation;
    QPointer<InvoiceListView> invoiceList(invoices);
    navigation.invoiceDetail = [this, invoiceList](Invoice& invoice, std::optional<DocumentMenuAction> action) -> QWidget* {
        // Closing (trash, a deleted invoice) goes back to the list.
        return m_screens.invoiceDetail(invoice, action, [invoiceList] {
            if (invoiceList)
                invoiceList->popToList();
        });
    };
    navigation.captureFlow = [this, invoiceList](std::optional<DocumentType> type, Client* client, Invoice* duplicateSource) -> QWidget* {
        InvoiceEditorView::Inputs inputs;
        if (duplicateSource)
            inputs.duplicateSource = duplicateSource;
        else
            inputs.newDocumentType = type.value_or(DocumentType::standard);
        inputs.prefilledClient = client;
        return m_screens.invoiceCapture(std::move(inputs), [invoiceList] {
            if (invoiceList)
                invoiceList->popToList();
        });
    };
    // The DATEV export opens as a sheet over the list's window, wired as the sidebar's screen.
    navigation.datevExport = [this](QWidget* window) { DatevExportView::presentSheet(datevExportServices(), window); };
    invoices->setNavigation(std::move(navigation));
    new NewItemRequestHandler(invoices, NewItem::invoice, [invoices] { invoices->startNewDocument(DocumentType::standard); });
    new AppRouteHandler(invoices, { AppRoute::Kind::invoice, AppRoute::Kind::newInvoice },
        [invoices](const AppRoute& route) { return DocumentListRoutes::handle(*invoices, route); });
    rebuildOnCompanyChange(invoices);
    return invoices;
}

QWidget* SidebarView::makeQuoteList(QWidget* parent)
{
    auto* quotes = new QuoteListView(m_services.persistence.viewContext(), m_services.activeCompany.scope(), parent);
    // New quotes and copies are written in the editor pushed over the list; a saved quote shows
    // its detail screen, in the list and in place of the new-quote flow's editor.
    QuoteListNavigation navigation;
    QPointer<QuoteListView> list(quotes);
    const auto popToList = [list] {
        if (list)
            list->popToList();
    };
    // A copy saved from a detail opens in the list.
    const auto showQuote = [list](const QUuid& saved) {
        if (list)
            list->openQuote(saved);
    };
    navigation.quoteDetail = [this, popToList, showQuote](Quote& quote, std::optional<DocumentMenuAction> action) -> QWidget* {
        return m_screens.quoteDetail(quote, action, popToList, showQuote);
    };
    navigation.quoteEditor = [this, popToList, showQuote](Client* client, Quote* duplicateSource,
                                 std::function<void(const QUuid&)> saved) -> QWidget* {
        return QuoteEditorPage::make(m_services, m_profile->profile(), client, duplicateSource, std::move(saved),
            popToList, [this, popToList, showQuote](Quote& quote) -> QWidget* {
                return m_screens.quoteDetail(quote, std::nullopt, popToList, showQuote);
            });
    };
    quotes->setNavigation(std::move(navigation));
    new NewItemRequestHandler(quotes, NewItem::quote, [quotes] { quotes->startNewQuote(); });
    new AppRouteHandler(quotes, { AppRoute::Kind::newQuote },
        [quotes](const AppRoute& route) { return DocumentListRoutes::handle(*quotes, route); });
    rebuildOnCompanyChange(quotes);
    return quotes;
}

QWidget* SidebarView::makeCatalogList(QWidget* parent)
{
    auto* catalog = new CatalogListView(m_services.persistence.viewContext(), m_services.activeCompany.scope(),
        m_profile->profile(), &m_services.activeCompany, parent);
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
    // The catalog import opens in a sheet over the list, for the list's company.
    catalog->setImportHandler([this, catalog] {
        CSVImportSheet::present(ImportKind::catalog, m_profile->profile(), m_services.persistence.container(), catalog);
    });
    rebuildOnCompanyChange(catalog);
    return catalog;
}

QWidget* SidebarView::makeRecurringScreen(QWidget* parent)
{
    // The recurring screen and, pushed over it, the detail of a generated invoice.
    auto* recurringPages = new QStackedWidget(parent);
    auto* recurring = new RecurringInvoiceListView(m_services.persistence.viewContext(), m_services.activeCompany.scope(),
        &Date::now, recurringPages);
    recurringPages->addWidget(recurring);
    // A generated invoice (from a template's detail, its early generation or a new template's
    // sheet) opens its detail over the recurring screen; going back shows the screen as it was.
    auto openGeneratedInvoice = m_screens.invoiceOpener(recurringPages, recurring,
        LocalizedStrings::text(QStringLiteral("Wiederkehrend")));
    recurring->setInvoiceHandler(openGeneratedInvoice);
    // A new template and "Bearbeiten" open the template editor as a sheet; a new one shows its
    // detail there once saved.
    recurring->setEditorHandler([this, recurring, openGeneratedInvoice](RecurringInvoice* existing) {
        m_screens.presentRecurringEditor(recurring, existing, nullptr, openGeneratedInvoice);
    });
    rebuildOnCompanyChange(recurring);
    return recurringPages;
}

QWidget* SidebarView::makeExpenseList(QWidget* parent)
{
    ExpenseListView::Handlers handlers;
    // A row's detail opens over the list, wired as everywhere else; leaving it returns to the list.
    handlers.expenseDetail = [this](Expense& expense, std::function<void()> close) -> QWidget* {
        return m_screens.expenseDetail(expense, std::move(close));
    };
    // A new expense typed by hand and a copy of one open the capture flow in a sheet over the list,
    // as from a supplier and from an expense's detail.
    auto list = std::make_shared<QPointer<QWidget>>();
    handlers.captureManually = [this, list] {
        if (*list)
            m_screens.presentExpenseCapture(*list, {});
    };
    handlers.duplicate = [this, list](Expense& source) {
        if (!*list)
            return;
        ExpenseCaptureFlow::Inputs inputs;
        inputs.duplicateSource = &source;
        m_screens.presentExpenseCapture(*list, std::move(inputs));
    };
    // Picked files and photos go to this window's intake, which brings them back here as a delivery;
    // the review of waiting expenses opens in the intake's review sheet.
    handlers.importReceipts = [list](ExpenseEmptyState::Source source) {
        if (!*list)
            return;
        const ReceiptImportSource chosen
            = source == ExpenseEmptyState::Source::photos ? ReceiptImportSource::photos : ReceiptImportSource::files;
        ReceiptImportSources::open(chosen, *list,
            ReceiptImportTarget { ReceiptImportTarget::Inbox { ReceiptIntakeHost::receiverID(*list) } },
            ReceiptInbox::shared());
    };
    handlers.startReview = [list](const QList<Expense*>& expenses) { ReceiptIntakeHost::requestReview(*list, expenses); };
    // The warning that the number server's storage is full; it hides itself otherwise.
    handlers.storageBanner = [](QWidget* parent) { return static_cast<QWidget*>(new CounterStoreFullBanner(parent)); };
    ExpenseListFilter filter = std::exchange(m_nextExpenseFilter, ExpenseListFilter());
    auto* expenses = new ExpenseListView(m_services.persistence.viewContext(), m_services.activeCompany.scope(),
        [this] { return m_profile->profile(); }, m_services.defaults, filter, std::move(handlers), parent);
    *list = expenses;
    rebuildOnCompanyChange(expenses);
    return expenses;
}

DatevExportView::Services SidebarView::datevExportServices() const
{
    DatevExportView::Services services;
    services.context = &m_services.persistence.viewContext();
    services.activeCompany = &m_services.activeCompany;
    services.defaults = &m_services.defaults;
    return services;
}

QWidget* SidebarView::makeDatevExport(QWidget* parent)
{
    auto* screen = new DatevExportView(datevExportServices(), false, parent);
    rebuildOnCompanyChange(screen);
    return screen;
}

QWidget* SidebarView::makePlaceholder(AppTab tab, QWidget* parent)
{
    // Marked place: each section's own screen (dashboard, report by year, invoice, quote, expense,
    // client, catalog and recurring lists, DATEV export, feedback) replaces this placeholder once its
    // subsystem exists; a screen that shows routed records attaches an AppRouteHandler.
    auto* placeholder = new QLabel(tab.title(), parent);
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
