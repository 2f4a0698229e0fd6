// The client list screen.
#include "partners/views/ClientListView.h"

#include "catalog/views/SelectionDeleteBar.h"
#include "model/Client.h"
#include "model/RecurringInvoice.h"
#include "partners/ClientDeletionRequest.h"
#include "partners/ClientDetailModel.h"
#include "partners/ClientListModel.h"
#include "partners/views/ClientDeleteConfirmation.h"
#include "partners/views/ClientEditorView.h"
#include "partners/views/ClientRowCardDelegate.h"
#include "store/FetchRequest.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/Predicate.h"
#include "ui/views/CardListView.h"
#include "ui/views/CardListParts.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/PushedPage.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

using LocalizedStrings::text;

// What the list shows in place of cards: its symbol, title and message (none when empty).
struct EmptyFace
{
    const char* symbol;
    // German source text that doubles as the lookup key: refresh() passes it through text() before
    // showing it, while the symbol name goes to the icon untranslated.
    const char* title;
    // Must point to a string, not be null, because refresh() reads its first character to decide
    // whether there is a message.
    const char* message;
};

// Maps each state to its face. The states that break out of the switch share the final return, so
// a value is returned on every path.
EmptyFace emptyFace(ClientListModel::EmptyState state)
{
    using State = ClientListModel::EmptyState;
    switch (state) {
    case State::loading: return { "hourglass", "Kunden werden geladen …", "" };
    case State::preparingSearch: return { "magnifyingglass", "Suche wird vorbereitet …", "" };
    case State::noResults: return { "magnifyingglass", "Keine Kunden gefunden", "Versuchen Sie einen anderen Suchbegriff." };
    case State::none:
    case State::noClients: break;
    }
    // In practice this is the face for noClients: refresh() shows the cards for none and doesn't
    // call this function then.
    return { "person.2", "Keine Kunden", "Legen Sie Ihren ersten Kunden an" };
}

} // namespace

// The build order matters: the page comes first because header, sort row and cards are added to
// its column, the signals need all those widgets, and refresh() also touches the selection bar and
// the delegate.
ClientListView::ClientListView(ObjectContext& context, const CompanyScope& scope, CompanyProfile* currentProfile,
    UserDefaults& defaults, ActiveCompany* activeCompany, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_scope(scope)
    , m_currentProfile(currentProfile)
    , m_activeCompany(activeCompany)
    , m_model(new ClientListModel(context, scope, defaults, this))
{
    m_page = CardListParts::page(this);
    addHeader();
    addSortRow();
    addCards();
    // The bar ends selection through setSelecting(), so the header buttons and the cards change
    // back together with the model.
    m_selectionBar = SelectionDeleteBar::over(context, m_model, m_page.column, [this] { setSelecting(false); });
    m_page.pages->addWidget(m_page.listPage);

    connectSignals();
    refresh();
}

void ClientListView::addHeader()
{
    QHBoxLayout* header = CardListParts::header(text("Kunden"), 8, 10);
    m_search = CardListParts::addSearch(header, text("Kunden durchsuchen"));

    m_selectButton = SelectionDeleteBar::selectButton();
    header->addWidget(m_selectButton);

    m_importButton = new QToolButton;
    m_importButton->setObjectName(QStringLiteral("import"));
    m_importButton->setText(text("Import"));
    m_importButton->setIcon(SymbolIcon::icon(QStringLiteral("tablecells"), DesignTokens::accent()));
    m_importButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_importButton->setToolTip(text("Kunden importieren"));
    m_importButton->setAutoRaise(true);
    // Shown once a CSV import for clients is installed with setImportHandler.
    m_importButton->setEnabled(false);
    m_importButton->setVisible(false);
    header->addWidget(m_importButton);

    m_newClient = new ModernActionButton(QStringLiteral("Neuer Kunde"), QStringLiteral("plus"),
        ModernActionButton::ActionStyle::Primary);
    m_newClient->setObjectName(QStringLiteral("newClient"));
    header->addWidget(m_newClient);
    m_page.column->addLayout(header);
}

void ClientListView::addSortRow()
{
    auto* sortRow = new QHBoxLayout;
    sortRow->setContentsMargins(24, 4, 24, 4);
    m_sortButton = new QToolButton;
    m_sortButton->setObjectName(QStringLiteral("sort"));
    m_sortButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_sortButton->setIcon(SymbolIcon::icon(QStringLiteral("arrow.up.arrow.down"), DesignTokens::secondary()));
    m_sortButton->setToolTip(text("Sortierung"));
    m_sortButton->setAccessibleName(text("Sortierung"));
    m_sortButton->setAutoRaise(true);
    m_sortButton->setPopupMode(QToolButton::InstantPopup);
    // The menu starts empty. sortMenu() fills it each time it is about to open, so the check mark
    // matches the order in force at that moment.
    m_sortButton->setMenu(new QMenu(m_sortButton));
    MenuPickerBox::applyMenuStyle(m_sortButton->menu());
    connect(m_sortButton->menu(), &QMenu::aboutToShow, this, &ClientListView::sortMenu);
    sortRow->addWidget(m_sortButton);
    sortRow->addStretch(1);
    m_page.column->addLayout(sortRow);
}

void ClientListView::addCards()
{
    // This stack holds two widgets, the card list and the empty state, and refresh() picks which
    // of them is on top.
    m_content = CardListParts::contentStack(m_page.column, 14, 20);
    m_delegate = new ClientRowCardDelegate;
    m_delegate->setSortedByNumber(m_model->sortOrder() == ClientSortOrder::customerNumber);
    m_list = CardListParts::cardList(m_model, m_delegate);
    m_list->setObjectName(QStringLiteral("clientCards"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows of one height: the view lays out thousands of clients without asking each card.
    m_list->setUniformItemSizes(true);
    m_content->addWidget(m_list);
    // The cards about to be drawn read their figures together, before the first of them asks.
    m_list->viewport()->installEventFilter(this);

    // Symbol and title are only starting values, since refresh() overwrites them with the face of
    // the current state.
    m_empty
        = CardListParts::emptyState(QStringLiteral("person.2"), QStringLiteral("Neuer Kunde"), QStringLiteral("plus"));
    m_empty.action->setObjectName(QStringLiteral("emptyAction"));
    m_content->addWidget(m_empty.widget);
}

void ClientListView::connectSignals()
{
    connect(m_search, &LegacySheetSearchField::textChanged, m_model, &ClientListModel::setSearchText);
    connect(m_newClient, &ModernActionButton::clicked, this, &ClientListView::showNewClient);
    connect(m_empty.action, &ModernActionButton::clicked, this, &ClientListView::showNewClient);
    connect(m_importButton, &QToolButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so a click without an installed handler does
        // nothing.
        if (m_import)
            m_import();
    });
    connect(m_selectButton, &QPushButton::clicked, this, [this] { setSelecting(!m_model->isSelecting()); });
    connect(m_list, &CardListView::rowOpened, this, &ClientListView::rowClicked);
    m_list->followSearch(m_search);
    m_list->setRowMenu([this](const QModelIndex& index) -> QMenu* {
        // No deletion menu while selecting, where a click on a card means ticking it, nor for a
        // row that no longer has a client.
        if (m_model->isSelecting() || !m_model->clientAt(index.row()))
            return nullptr;
        return contextMenu(index.row());
    });
    connect(m_model, &ClientListModel::contentChanged, this, &ClientListView::refresh);
    // Ticking a card only affects the bar, so the rest of the screen isn't refreshed for it.
    connect(m_model, &ClientListModel::selectionChanged, this, [this] { m_selectionBar->follow(*m_model); });
}

// An open detail page received its handlers when it was built, so it is replaced by a fresh one
// for the same client. The new handlers have to be stored first because openClient() reads them
// from m_handlers. A page nested over the detail is closed along the way.
void ClientListView::setDocumentHandlers(ClientDocumentHandlers handlers)
{
    m_handlers = std::move(handlers);
    if (m_detail)
        openClient(m_detail->model().client());
}

ClientEditorView* ClientListView::editor() const
{
    return m_editor;
}

void ClientListView::setImportHandler(std::function<void()> handler)
{
    m_import = std::move(handler);
    // Reads m_import because handler has just been moved from. Passing an empty function disables
    // the button again.
    m_importButton->setEnabled(bool(m_import));
    m_importButton->setVisible(bool(m_import));
}

void ClientListView::rowClicked(const QModelIndex& index)
{
    Client* client = index.isValid() ? m_model->clientAt(index.row()) : nullptr;
    if (!client)
        return;
    // The same click has two meanings: it ticks or unticks the card in selection mode and opens
    // the client otherwise.
    if (m_model->isSelecting())
        m_model->toggleSelection(*client);
    else
        openClient(client);
}

QMenu* ClientListView::contextMenu(int row)
{
    auto* menu = new QMenu(this);
    QAction* remove = menu->addAction(SymbolIcon::icon(QStringLiteral("trash"), DesignTokens::red()), text("Löschen"));
    remove->setObjectName(QStringLiteral("delete"));
    CardListView::markDeletion(remove);
    // The action remembers the client and not the row, because rows can shift while the menu is
    // open. If the client was in row 5 and a card above it disappears, rowOf() gives 4 and the
    // right client is still the one asked about. A negative row means it left the list, and
    // nothing happens.
    Client* client = m_model->clientAt(row);
    connect(remove, &QAction::triggered, this, [this, client] {
        const int current = m_model->rowOf(client);
        if (current >= 0)
            requestDeletion(current);
    });
    return menu;
}

QMenu* ClientListView::sortMenu()
{
    QMenu* menu = m_sortButton->menu();
    // Removes the entries of the previous opening, which would otherwise pile up.
    menu->clear();
    auto* group = new QActionGroup(menu);
    for (const ClientSortOrder order : ClientSortOrder::allCases()) {
        QAction* action = menu->addAction(order.title());
        action->setObjectName(order.rawValue());
        action->setCheckable(true);
        action->setChecked(order == m_model->sortOrder());
        // An action group is exclusive by default, so one order at most carries the check mark.
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, order] { m_model->setSortOrder(order); });
    }
    return menu;
}

void ClientListView::requestDeletion(int row)
{
    Client* client = m_model->clientAt(row);
    if (!client)
        return;
    // A confirmation still open for another client is closed first, so two questions don't stand
    // side by side.
    if (m_alert)
        m_alert->close();
    // The card disappears by itself when the fetch drops the deleted client.
    m_alert = ClientDeleteConfirmation::present(this, m_context, ClientDeletionRequest::of(*client), {});
}

// Brings the whole screen in line with the model. It runs at the end of construction, whenever the
// model reports changed content and after selection mode is switched, and keeps no state of its
// own, so an extra call does no harm.
void ClientListView::refresh()
{
    const bool selecting = m_model->isSelecting();
    SelectionDeleteBar::showSelecting(
        m_selectButton, selecting, !m_model->liveClients().isEmpty(), text("Mehrere Kunden auswählen"));
    m_importButton->setVisible(!selecting);
    m_newClient->setVisible(!selecting);
    m_sortButton->setVisible(m_model->showsSortMenu());
    m_sortButton->setText(m_model->sortOrder().title());
    m_sortButton->setAccessibleDescription(m_model->sortOrder().title());
    const bool byNumber = m_model->sortOrder() == ClientSortOrder::customerNumber;
    m_delegate->setSortedByNumber(byNumber);

    const ClientListModel::EmptyState state = m_model->emptyState();
    if (state == ClientListModel::EmptyState::none) {
        m_content->setCurrentWidget(m_list);
    } else {
        const EmptyFace face = emptyFace(state);
        m_empty.symbol->setSymbol(QString::fromLatin1(face.symbol));
        m_empty.title->setText(text(face.title));
        // Loading, for example, has no message: the label is emptied and hidden, and no empty key
        // is looked up. With noResults the hint about another search term appears.
        m_empty.message->setText(*face.message ? text(face.message) : QString());
        m_empty.message->setVisible(*face.message);
        // Creating a client is offered only when there are none, not while loading or when a
        // search finds nothing.
        m_empty.action->setVisible(state == ClientListModel::EmptyState::noClients);
        m_content->setCurrentWidget(m_empty.widget);
    }
    m_selectionBar->follow(*m_model);
}

void ClientListView::setSelecting(bool selecting)
{
    // The model has to change first, since refresh() reads the mode back from it. The repaint
    // afterwards redraws the visible cards for the new mode.
    m_model->setSelecting(selecting);
    refresh();
    m_list->viewport()->update();
}

void ClientListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A width of exactly compactWidth still counts as wide.
    const bool compact = event->size().width() < compactWidth;
    // The layout is redone only when the width crosses the limit, not on every step of a resize.
    // It is needed then because the view keeps the positions it worked out for the former card
    // form.
    if (compact != m_delegate->isCompact()) {
        m_delegate->setCompact(compact);
        m_list->doItemsLayout();
    }
}

bool ClientListView::eventFilter(QObject* watched, QEvent* event)
{
    // An event filter runs before the viewport handles the event, so the figures are read ahead of
    // the drawing. The event is then passed on as usual and the cards still paint.
    if (watched == m_list->viewport() && event->type() == QEvent::Paint)
        readFiguresInView();
    return QWidget::eventFilter(watched, event);
}

void ClientListView::readFiguresInView()
{
    QWidget* viewport = m_list->viewport();
    // Looks for the card at the middle of the top edge. With no card at that point, as in an empty
    // list, nothing is read ahead.
    const QModelIndex top = m_list->indexAt(QPoint(viewport->width() / 2, 0));
    if (!top.isValid())
        return;
    // With cards 100 high, a viewport of 600 and row 7 scrolled 30 past the edge, row 13 starts at
    // 570 and still counts, while row 14 at 670 ends the loop. Rows 7 to 13 are read.
    int last = top.row();
    // Rows have one height: the cards in view follow the top one until the bottom edge.
    while (last + 1 < m_model->rowCount() && m_list->visualRect(m_model->index(last + 1)).top() < viewport->height())
        ++last;
    // Both bounds are inclusive, and a card cut off at the top or bottom is part of the range.
    m_model->readFigures(top.row(), last);
}

// Clears whatever lies over the list before adding the screen, so pages opened from the list
// replace each other and don't stack up. Without a back action of its own, the screen returns to
// the list.
void ClientListView::push(QWidget* screen, std::function<void()> back)
{
    popToList();
    if (!back)
        back = [this] { popToList(); };
    m_pushedPage = PushedPage::push(*m_page.pages, screen, text("Kunden"), std::move(back));
}

// Adds a second level over the pushed page, replacing an earlier one. Its way back is labelled
// with the client's title and removes this level only, so the detail page below stays open.
void ClientListView::pushOverDetail(QWidget* screen)
{
    popOverDetail();
    const QString back = m_detail ? m_detail->model().title() : text("Kunden");
    m_nestedPage = PushedPage::push(*m_page.pages, screen, back, [this] { popOverDetail(); });
}

void ClientListView::popOverDetail()
{
    if (!m_nestedPage)
        return;
    // The page to reveal is the pushed one if there is one, otherwise the list.
    QWidget* below = m_pushedPage ? m_pushedPage : m_page.listPage;
    PushedPage::pop(*m_page.pages, below, m_nestedPage);
}

void ClientListView::popToList()
{
    // The nested page goes first, because it lies over the pushed page that is removed next.
    popOverDetail();
    PushedPage::pop(*m_page.pages, m_page.listPage, m_pushedPage);
}

void ClientListView::openClient(Client* client)
{
    // A client may have been deleted or detached from its context since the caller got the
    // pointer, and a detail page can't be built on it. The current page then stays as it is.
    if (!client || client->isDeleted() || !client->managedObjectContext())
        return;
    auto* detail = new ClientDetailView(m_context, *client, m_currentProfile);
    // Set before the page is pushed, so its document actions are in place when it appears.
    detail->setDocumentHandlers(m_handlers);
    connect(detail, &ClientDetailView::pushRequested, this, &ClientListView::pushOverDetail);
    connect(detail, &ClientDetailView::closeRequested, this, &ClientListView::popToList);
    push(detail);
    // Kept so that pushOverDetail() can label its way back and setDocumentHandlers() can rebuild
    // the page.
    m_detail = detail;
}

// Opens the client with this id on top of the list. The answer is true in every case, so it
// doesn't tell whether a client was found: after a failed fetch or an unknown id the screen just
// stays unchanged.
bool ClientListView::openRoutedClient(const QUuid& clientID)
{
    FetchRequest request(Client::entityDescription());
    request.predicate = Predicate::equal(QStringLiteral("id"), clientID);
    request.fetchLimit = 1;
    const Result<QList<ManagedObject*>> found = m_context.fetch(request);
    // The result is tested before value() is read, as a failed fetch has no list to look into.
    if (found && !found.value().isEmpty()) {
        if (auto* client = ManagedObject::as<Client>(found.value().constFirst()))
            openClient(client);
    }
    return true;
}

// Leaves existingClient null, so the form starts a new client and doesn't change a stored one.
void ClientListView::showNewClient()
{
    ClientEditorView::Inputs inputs;
    // The form runs this after a successful save and on cancel in place of closing itself, which
    // takes the user back to the list either way.
    inputs.onDismiss = [this] { popToList(); };
    inputs.activeCompany = m_activeCompany;
    auto* editor = new ClientEditorView(m_context, m_scope, m_currentProfile, std::move(inputs));
    m_editor = editor;
    push(editor);
}
