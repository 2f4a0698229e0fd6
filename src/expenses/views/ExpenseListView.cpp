// The expense list screen.
#include "expenses/views/ExpenseListView.h"

#include "company/ExpenseCategory.h"
#include "expenses/ExpenseDisplay.h"
#include "expenses/ExpenseListController.h"
#include "expenses/ExpensePaymentToggle.h"
#include "expenses/ExpenseRowsModel.h"
#include "expenses/views/ExpenseReviewBanner.h"
#include "expenses/views/ExpenseRowDelegate.h"
#include "expenses/views/ExpenseSummaryCard.h"
#include "expenses/views/ReceiptCaptureMenuItems.h"
#include "lists/views/DocumentListEmptyState.h"
#include "lists/views/FilterChip.h"
#include "lists/views/FilterMenuChip.h"
#include "lists/views/PeriodChip.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/TrashedRecord.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "tax/CompanyCountry.h"
#include "ui/AppFontScale.h"
#include "ui/ChipFlowLayout.h"
#include "ui/views/CardListParts.h"
#include "ui/views/CardListView.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/MenuActionButton.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SavedToast.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/VisibilityWatch.h"

#include <QScrollArea>
#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

} // namespace

// Builds the expense list screen and keeps it in step with its controller. User input goes from
// the search field, chips and menus to the controller; its changed signal leads to refresh, which
// writes filter, counts, rows and summary back into the widgets. An outer stack holds the list
// page and a pushed detail, an inner one switches between rows, no-match state and invitation. The
// per-rate setting takes a detour through the user defaults, so that other windows see it too. The
// widgets must all exist before the first refresh, which ends the constructor.
ExpenseListView::ExpenseListView(ObjectContext& context, const CompanyScope& scope, std::function<CompanyProfile*()> profile,
    UserDefaults& defaults, const ExpenseListFilter& initialFilter, Handlers handlers, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_profile(std::move(profile))
    , m_defaults(defaults)
    , m_handlers(std::move(handlers))
    , m_controller(new ExpenseListController(context, scope, initialFilter, ExpenseDisplay::baseCurrencyCode(),
          defaults.boolValue(QString::fromLatin1(showsTaxByRateKey)), this))
    , m_rows(new ExpenseRowsModel(this))
    , m_delegate(new ExpenseRowDelegate(this))
{
    // The delegate gets the currency once, here; refresh passes the same controller value to the
    // summary card.
    m_delegate->setBaseCurrencyCode(m_controller->baseCurrencyCode());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The outer stack: the list page stays in it for good, and a detail is pushed over it and
    // popped again.
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);
    m_listPage = buildListPage();
    m_pages->addWidget(m_listPage);

    connect(m_controller, &ExpenseListController::changed, this, &ExpenseListView::refresh);
    // The cards and chips take the new text size at once.
    connect(&AppFontScale::shared(), &AppFontScale::factorChanged, this, [this] {
        // The chips sit in a wrapping layout, so a changed text size has to be announced for their
        // places and rows to be worked out again.
        m_categoryChip->updateGeometry();
        m_periodChip->updateGeometry();
        relayoutRows();
    });
    // The per-rate section is one setting for every window, kept across restarts.
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        // The signal reports changes by key, so other settings are passed over here.
        if (key == QLatin1String(showsTaxByRateKey))
            showsTaxByRateChanged();
    });
    // No changed signal has reached the view yet, so the initial filter and data are put on screen
    // by hand.
    refresh();
}

ExpenseListView::~ExpenseListView() = default;

QWidget* ExpenseListView::buildListPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The order is both the order on screen and a dependency: addContent connects the list to the
    // search field that addHeader creates.
    addHeader(column);
    addBanners(column);
    addFilterBar(column);
    addContent(column);
    return page;
}

void ExpenseListView::addHeader(QVBoxLayout* column)
{
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 4);
    header->setSpacing(10);
    header->addWidget(new StyledLabel(text(QStringLiteral("Ausgaben")), { TextStyle::Title2, QFont::Bold }, DesignTokens::primary()));
    header->addStretch(1);
    m_search = new LegacySheetSearchField(text(QStringLiteral("Ausgaben durchsuchen")));
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setMaximumWidth(280);
    header->addWidget(m_search, 1);
    // Typed text goes straight to the controller. When refresh runs afterwards, it finds the field
    // and the filter equal and leaves the field alone.
    connect(m_search, &LegacySheetSearchField::textChanged, this, [this](const QString& typed) { m_controller->setSearchText(typed); });

    // "Beleg erfassen": the receipt sources and the capture without a file.
    m_capture = new MenuActionButton(
        QStringLiteral("Beleg erfassen"), QStringLiteral("plus"), ModernActionButton::ActionStyle::Primary);
    m_capture->setObjectName(QStringLiteral("captureReceipt"));
    auto* menu = new QMenu(m_capture);
    MenuPickerBox::applyMenuStyle(menu);
    // Either callback may be empty, depending on the handlers at this moment. The menu is filled
    // once and not rebuilt later.
    ReceiptCaptureMenuItems::add(*menu, sourceChoice(), manualCapture());
    m_capture->setMenu(menu);
    // Nothing to capture with until the capture flow is handed in.
    m_capture->setVisible(!menu->isEmpty());
    header->addWidget(m_capture);
    column->addLayout(header);
}

void ExpenseListView::addBanners(QVBoxLayout* column)
{
    m_banners = new QWidget;
    auto* banners = new QVBoxLayout(m_banners);
    banners->setContentsMargins(16, 8, 16, 0);
    banners->setSpacing(10);
    // The handler itself may be unset and may also return null, so m_storageBanner stays null in
    // both cases and every later use checks it.
    if (m_handlers.storageBanner) {
        m_storageBanner = m_handlers.storageBanner(m_banners);
        if (m_storageBanner)
            banners->addWidget(m_storageBanner);
    }
    // Stays empty without a review handler, and the banner is then built with an empty callback.
    std::function<void()> review;
    if (m_handlers.startReview)
        review = [this] { m_handlers.startReview(m_controller->evaluation().reviewQueue); };
    m_reviewBanner = new ExpenseReviewBanner(std::move(review), m_banners);
    m_reviewBanner->setObjectName(QStringLiteral("reviewBanner"));
    banners->addWidget(m_reviewBanner);
    column->addWidget(m_banners);
    // The storage banner shows and hides itself while the list stands.
    if (m_storageBanner)
        new VisibilityWatch(m_storageBanner, [this] {
            // The test uses isHidden because isVisible is also false for a child of a hidden
            // parent: once the area was hidden, it could not come back. With no review banner and
            // a storage banner that has just shown itself, the second half is true and the area
            // appears.
            m_banners->setVisible(!m_reviewBanner->isHidden() || !m_storageBanner->isHidden());
        });
}

void ExpenseListView::addFilterBar(QVBoxLayout* column)
{
    // The chips that do not fit a narrow window go on to a further row.
    auto* bar = new QWidget;
    auto* chips = new CustomLayout(ChipFlowLayout(6), bar);
    chips->setContentsMargins(16, 8, 16, 12);
    // One chip is made for each status and stored under its raw value. The loop in refresh looks
    // the chips up by the same values and uses them without a null check, so both loops must cover
    // the same cases.
    for (const ExpenseStatusFilter status : ExpenseStatusFilter::allCases()) {
        auto* chip = new FilterChip(status.title());
        chip->setObjectName(QStringLiteral("chip.") + status.rawValue());
        chips->addWidget(chip);
        m_statusChips.insert(status.rawValue(), chip);
        // The status is captured by value, since the loop variable is gone by the time the chip is
        // clicked.
        connect(chip, &FilterChip::clicked, this, [this, status] { selectStatus(status); });
    }
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(22);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    chips->addWidget(divider);
    m_periodChip = new PeriodChip;
    m_periodChip->setObjectName(QStringLiteral("periodChip"));
    chips->addWidget(m_periodChip);
    connect(m_periodChip, &PeriodChip::periodChosen, this, [this](ExpensePeriod period) { m_controller->setPeriod(period); });
    // The chip gets a function instead of a finished menu, so the check mark can be set from the
    // filter at the time the menu is made.
    m_categoryChip = new FilterMenuChip(QStringLiteral("square.grid.2x2"), [this](QWidget* parent) { return makeCategoryMenu(parent); });
    m_categoryChip->setObjectName(QStringLiteral("categoryChip"));
    chips->addWidget(m_categoryChip);
    column->addWidget(bar);
}

// Builds the menu from the current filter. An absent key stands for all categories, while expenses
// without a category have a key of their own, so the two entries can be told apart.
QMenu* ExpenseListView::makeCategoryMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    MenuPickerBox::applyMenuStyle(menu);
    // An action group is exclusive by default, so one entry at a time carries the check mark. As a
    // child of the menu it is deleted along with it.
    auto* group = new QActionGroup(menu);
    const std::optional<QString> current = m_controller->filter().categoryKey;
    const auto addChoice = [&](const std::optional<QString>& key, const QString& title, const QString& symbol) {
        QAction* action = symbol.isEmpty() ? menu->addAction(title)
                                           : menu->addAction(SymbolIcon::icon(symbol, DesignTokens::primary()), title);
        action->setObjectName(key.value_or(QStringLiteral("all")));
        action->setCheckable(true);
        // Two empty optionals compare equal, so without a category filter "Alle Kategorien" is the
        // checked entry.
        action->setChecked(current == key);
        group->addAction(action);
        // The entry with the check mark changes nothing; a category is cleared only by "all".
        connect(action, &QAction::triggered, this, [this, key] {
            // The filter is read again at the click and not taken from the value the menu was
            // built with, as it may have changed while the menu was open.
            if (m_controller->filter().categoryKey != key)
                m_controller->setCategoryKey(key);
        });
    };
    addChoice(std::nullopt, text(QStringLiteral("Alle Kategorien")), {});
    addChoice(QString::fromLatin1(ExpenseListFilter::noCategoryKey), text(QStringLiteral("Ohne Kategorie")), {});
    menu->addSeparator();
    for (const ExpenseCategory& category : ExpenseCategory::allCases())
        addChoice(category.rawValue(), category.localizedName(), category.symbolName());
    return menu;
}

// Creates the three pages of the inner stack: rows with summary, no match, and invitation. Which
// one is shown is left to refresh.
void ExpenseListView::addContent(QVBoxLayout* column)
{
    m_content = new QStackedWidget;
    column->addWidget(m_content, 1);

    m_rowsPage = new QWidget;
    auto* rowsColumn = new QVBoxLayout(m_rowsPage);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    m_summary = new ExpenseSummaryCard;
    m_summary->setObjectName(QStringLiteral("summaryCard"));
    auto* summaryRow = new QHBoxLayout;
    summaryRow->setContentsMargins(16, 0, 16, 12);
    summaryRow->addWidget(m_summary);
    rowsColumn->addLayout(summaryRow);
    connect(m_summary, &ExpenseSummaryCard::rateToggleClicked, this, &ExpenseListView::flipTaxByRate);

    // The rows are painted by the delegate: only the visible cards cost anything.
    m_list = CardListParts::cardList(m_rows, m_delegate);
    m_list->setObjectName(QStringLiteral("expenseRows"));
    // The view then measures one card and uses that size for the rest, which keeps long lists
    // quick. In return, whatever changes the card height must go through relayoutRows.
    m_list->setUniformItemSizes(true);
    // Lays the cards out again when the view is resized, so they follow the window width.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->verticalScrollBar()->setSingleStep(24);
    auto* listRow = new QHBoxLayout;
    listRow->setContentsMargins(14, 0, 14, 0);
    listRow->addWidget(m_list);
    rowsColumn->addLayout(listRow, 1);
    m_content->addWidget(m_rowsPage);
    const auto open = [this](const QModelIndex& index) { openRow(index.row()); };
    connect(m_list, &CardListView::rowOpened, this, open);
    // Needs m_search, which addHeader has already created.
    m_list->followSearch(m_search);
    // The menu is built per request, so its entries match the state of the expense at that time.
    m_list->setRowMenu([this](const QModelIndex& index) { return contextMenu(index.row()); });

    // Filters hide every expense.
    m_noMatch = new DocumentListEmptyState;
    m_noMatch->setObjectName(QStringLiteral("noMatch"));
    m_noMatch->show(QStringLiteral("line.3.horizontal.decrease.circle"), QStringLiteral("Keine passenden Ausgaben"),
        QStringLiteral("Passen Sie die Filter oder die Suche an."), QStringLiteral("Filter zurücksetzen"),
        QStringLiteral("arrow.counterclockwise"));
    connect(m_noMatch, &DocumentListEmptyState::buttonClicked, this, &ExpenseListView::resetFilter);
    m_content->addWidget(m_noMatch);

    // No expense at all.
    m_empty = new ExpenseEmptyState(sourceChoice(), manualCapture());
    m_empty->setObjectName(QStringLiteral("emptyState"));
    // In a short window the invitation scrolls rather than squeezing its buttons.
    m_emptyScroll = new QScrollArea;
    m_emptyScroll->setObjectName(QStringLiteral("emptyStateScroll"));
    m_emptyScroll->setWidgetResizable(true);
    m_emptyScroll->setFrameShape(QFrame::NoFrame);
    m_emptyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the invitation. The stack therefore holds the scroll
    // area, not m_empty, and shownContent translates between them.
    m_emptyScroll->setWidget(m_empty);
    m_content->addWidget(m_emptyScroll);
}

const ExpenseListFilter& ExpenseListView::filter() const
{
    return m_controller->filter();
}

void ExpenseListView::resetFilter()
{
    // The search field empties with the filter.
    m_controller->resetFilter();
}

void ExpenseListView::selectStatus(ExpenseStatusFilter status)
{
    m_controller->selectStatus(status);
}

// Empty where the host wires no receipt sources or no capture: the menu and the invitation then
// leave those entries out.
std::function<void(ExpenseEmptyState::Source)> ExpenseListView::sourceChoice()
{
    if (!m_handlers.importReceipts)
        return {};
    return [this](ExpenseEmptyState::Source source) { chooseSource(source); };
}

std::function<void()> ExpenseListView::manualCapture()
{
    if (!m_handlers.captureManually)
        return {};
    return [this] { m_handlers.captureManually(); };
}

void ExpenseListView::chooseSource(ExpenseEmptyState::Source source)
{
    // Calling an empty std::function throws, so the handler is tested here as well as in
    // sourceChoice.
    if (m_handlers.importReceipts)
        m_handlers.importReceipts(source);
}

// Writes the whole screen from the controller's filter and evaluation. It keeps no state of its
// own, so it can run after any change, however small.
void ExpenseListView::refresh()
{
    const ExpenseListFilter& filter = m_controller->filter();
    const auto& evaluation = m_controller->evaluation();

    // Banners: the storage banner decides itself; the review banner counts every expense to review.
    const int queued = int(evaluation.reviewQueue.size());
    m_reviewBanner->setVisible(queued > 0);
    // A hidden banner keeps its last count; zero is not passed to it.
    if (queued > 0)
        m_reviewBanner->setCount(queued);
    // The area with its margins disappears when neither banner has anything to show. This is the
    // same rule the visibility watch applies when the storage banner changes between two
    // refreshes.
    m_banners->setVisible(queued > 0 || (m_storageBanner && !m_storageBanner->isHidden()));

    for (const ExpenseStatusFilter status : ExpenseStatusFilter::allCases()) {
        FilterChip* chip = statusChip(status);
        chip->setVisible(m_controller->showsStatusChip(status));
        chip->setCount(m_controller->statusCount(status));
        chip->setSelected(filter.status == status);
    }
    // Period and search text are written only if they differ, so a change that came from the
    // widget itself is not written back into it.
    if (m_periodChip->period() != filter.period)
        m_periodChip->setPeriod(filter.period);
    m_categoryChip->setTitle(ExpenseListController::categoryTitle(filter.categoryKey));
    m_categoryChip->setActive(filter.categoryKey.has_value());
    if (m_search->text() != filter.searchText)
        m_search->setText(filter.searchText);

    // Set before the page is chosen and also when empty, so no rows of an earlier filter remain
    // behind the other pages.
    m_rows->setRows(evaluation.shown);
    // The page follows from two questions. With 12 expenses of which the filter keeps 3, the rows
    // show; if it keeps none, the no-match state does; with no expense at all, the invitation
    // does.
    if (!evaluation.shown.isEmpty()) {
        m_summary->setSummary(evaluation.summary, m_controller->baseCurrencyCode(), m_controller->splitsByRate());
        m_content->setCurrentWidget(m_rowsPage);
    } else if (m_controller->hasAnyExpense()) {
        m_content->setCurrentWidget(m_noMatch);
    } else {
        // The profile is asked for each time the invitation is about to show, so a changed country
        // is picked up. Both a missing function and a null answer reach countryOf as null.
        CompanyProfile* profile = m_profile ? m_profile() : nullptr;
        m_empty->setCountry(CompanyProfile::countryOf(profile));
        m_content->setCurrentWidget(m_emptyScroll);
    }
}

// Callers get the invitation itself, not the scroll area wrapped around it.
QWidget* ExpenseListView::shownContent() const
{
    QWidget* shown = m_content->currentWidget();
    return shown == m_emptyScroll ? m_empty : shown;
}

void ExpenseListView::showsTaxByRateChanged()
{
    // The stored value is read instead of flipping the current one, so repeated signals for the
    // same change do no harm.
    m_controller->setSplitByRate(m_defaults.boolValue(QString::fromLatin1(showsTaxByRateKey)));
}

void ExpenseListView::flipTaxByRate()
{
    // Every window follows through the setting's change signal.
    m_defaults.setValue(QString::fromLatin1(showsTaxByRateKey), !m_controller->splitsByRate());
}

// For a row without a usable expense the menu comes back empty, not null. Otherwise it offers the
// payment toggle, then duplicating if a handler is set, then the trash if the expense is not
// locked.
QMenu* ExpenseListView::contextMenu(int row)
{
    auto* menu = new QMenu(this);
    Expense* expense = m_rows->expense(row);
    if (!expense || expense->isDeleted() || !expense->isValid())
        return menu;
    // Remembered for the label and for togglePaid, which compares it with the state at the click.
    const bool wasPaid = expense->paymentStatusRaw() == QLatin1String("paid");
    QAction* toggle = wasPaid
        ? menu->addAction(SymbolIcon::icon(QStringLiteral("arrow.uturn.backward.circle"), DesignTokens::primary()),
              text(QStringLiteral("Als offen markieren")))
        : menu->addAction(SymbolIcon::icon(QStringLiteral("checkmark.circle"), DesignTokens::primary()),
              text(QStringLiteral("Als bezahlt markieren")));
    toggle->setObjectName(QStringLiteral("togglePaid"));
    connect(toggle, &QAction::triggered, this, [expense, wasPaid] { togglePaid(expense, wasPaid); });
    if (m_handlers.duplicate) {
        QAction* duplicate = menu->addAction(SymbolIcon::icon(QStringLiteral("plus.square.on.square"), DesignTokens::primary()),
            text(QStringLiteral("Duplizieren")));
        duplicate->setObjectName(QStringLiteral("duplicate"));
        connect(duplicate, &QAction::triggered, this, [this, expense] {
            // Checked again because the expense can be deleted while the menu is open.
            if (expense->isValid() && !expense->isDeleted())
                m_handlers.duplicate(*expense);
        });
    }
    // Locked expenses get no trash entry.
    if (!expense->isLocked()) {
        QAction* trash = menu->addAction(SymbolIcon::icon(QStringLiteral("trash"), DesignTokens::red()),
            text(QStringLiteral("In den Papierkorb")));
        trash->setObjectName(QStringLiteral("trash"));
        CardListView::markDeletion(trash);
        connect(trash, &QAction::triggered, this, [this, expense] {
            // Title, context and id are taken before the move, so the message and the way back do
            // not depend on reading the expense afterwards.
            const QString name = ExpenseDisplay::displayTitle(*expense);
            ObjectContext* context = expense->managedObjectContext();
            const ObjectID id = expense->objectID();
            // Without a context, or if the move is refused, no message appears, as there would be
            // nothing to take back.
            if (!context || !m_controller->moveToTrash(expense))
                return;
            // The message can outlast the context, hence the guarded pointer. The expense is found
            // again by its id, and the time is taken when the user takes it back.
            SavedToast::tellTrashed(m_list, name, [context = QPointer<ObjectContext>(context), id] {
                if (context)
                    TrashedRecord::takeBack<Expense>(*context, id, Date::now());
            });
        });
    }
    return menu;
}

void ExpenseListView::togglePaid(Expense* expense, bool wasPaid)
{
    if (!expense || !expense->isValid() || expense->isDeleted() || !expense->managedObjectContext())
        return;
    // The state changed after the menu was built: nothing happens.
    if ((expense->paymentStatusRaw() == QLatin1String("paid")) != wasPaid)
        return;
    ExpensePaymentToggle::toggleAndSavePaymentStatus(expense);
}

// Asks the handler for the detail first and changes the pages only once there is a screen, so a
// null answer leaves everything as it was.
void ExpenseListView::openRow(int row)
{
    Expense* expense = m_rows->expense(row);
    if (!expense || !m_handlers.expenseDetail || expense->isDeleted() || !expense->isValid())
        return;
    // The detail may call close after the list is gone, so the callback holds a guarded pointer.
    QWidget* screen = m_handlers.expenseDetail(*expense, [list = QPointer(this)] {
        if (list)
            list->popToList();
    });
    if (!screen)
        return;
    // An earlier detail is removed first, so at most one page lies over the list and m_pushedPage
    // refers to it.
    popToList();
    // push returns the page placed in the stack, while m_pushedScreen keeps the handler's own
    // widget.
    m_pushedPage = PushedPage::push(*m_pages, screen, text(QStringLiteral("Ausgaben")), [this] { popToList(); });
    m_pushedScreen = screen;
}

// Also runs from openRow when nothing is pushed, with m_pushedPage still null.
void ExpenseListView::popToList()
{
    PushedPage::pop(*m_pages, m_listPage, m_pushedPage);
    m_pushedScreen = nullptr;
}

void ExpenseListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The limit itself counts as wide: 599 is compact, 600 is not. Rows are laid out again only
    // when the limit is crossed, not on each step of a resize.
    const bool compact = event->size().width() < compactWidth;
    if (compact != m_delegate->isCompact()) {
        m_delegate->setCompact(compact);
        relayoutRows();
    }
}

// Needed after a change of text size or of the compact form, since neither changes the model and
// the view would keep the old card size.
void ExpenseListView::relayoutRows()
{
    // The view keeps the size of one card for all of them; a reset makes it ask the delegate again.
    m_list->reset();
    m_list->doItemsLayout();
    m_list->viewport()->update();
}
