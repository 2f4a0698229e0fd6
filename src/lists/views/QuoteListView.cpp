// The quotes section of a window.
#include "lists/views/QuoteListView.h"

#include "export/MailComposer.h"
#include "lists/DocumentRowsModel.h"
#include "lists/QuoteListController.h"
#include "lists/QuoteRowMenu.h"
#include "lists/views/DocumentListEmptyState.h"
#include "lists/views/FilterBarScroll.h"
#include "lists/views/FilterChip.h"
#include "lists/views/PeriodChip.h"
#include "lists/views/QuoteRowDelegate.h"
#include "model/Client.h"
#include "model/Quote.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

} // namespace

QuoteListView::QuoteListView(ObjectContext &context, const CompanyScope &scope, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_scope(scope)
    , m_canMail(MailComposer::canComposeMail())
    , m_controller(new QuoteListController(context, scope, &Date::now, this))
    , m_rows(new DocumentRowsModel(this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget;
    outer->addWidget(m_pages);
    m_listPage = new QWidget;
    auto *column = new QVBoxLayout(m_listPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 16, 24, 10);
    header->setSpacing(10);
    header->addWidget(new StyledLabel(text("Angebote"), {TextStyle::Title2, QFont::Bold}, DesignTokens::primary()));
    header->addStretch(1);
    m_search = new LegacySheetSearchField(text("Angebote durchsuchen"));
    m_search->setMinimumWidth(180);
    m_search->setMaximumWidth(280);
    header->addWidget(m_search, 1);
    m_newQuote = new ModernActionButton(QStringLiteral("Neues Angebot"), QStringLiteral("plus"),
                                        ModernActionButton::ActionStyle::Primary);
    header->addWidget(m_newQuote);
    column->addLayout(header);

    auto *bar = new QWidget;
    auto *chips = new QHBoxLayout(bar);
    chips->setContentsMargins(24, 0, 24, 8);
    chips->setSpacing(6);
    m_allChip = new FilterChip(text("Alle"));
    m_allChip->setObjectName(QStringLiteral("chip.all"));
    chips->addWidget(m_allChip);
    connect(m_allChip, &FilterChip::clicked, this, [this] {
        if (m_controller->filter().status)
            m_controller->toggleStatus(*m_controller->filter().status);
    });
    for (QuoteStatus status : QuoteStatus::allCases()) {
        auto *chip = new FilterChip(status.label());
        chip->setObjectName(QStringLiteral("chip.") + status.rawValue());
        chips->addWidget(chip);
        m_statusChips.insert(status, chip);
        connect(chip, &FilterChip::clicked, this, [this, status] { m_controller->toggleStatus(status); });
    }
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(22);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(DesignTokens::border().name(QColor::HexArgb)));
    chips->addWidget(divider);
    m_periodChip = new PeriodChip;
    chips->addWidget(m_periodChip);
    connect(m_periodChip, &PeriodChip::periodChosen, m_controller, &QuoteListController::setPeriod);
    chips->addStretch(1);
    column->addWidget(new FilterBarScroll(bar));

    m_content = new QStackedWidget;
    auto *contentRow = new QHBoxLayout;
    contentRow->setContentsMargins(22, 0, 22, 0);
    contentRow->addWidget(m_content);
    column->addLayout(contentRow, 1);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("quoteRows"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(m_rows);
    m_delegate = new QuoteRowDelegate(m_list);
    m_list->setItemDelegate(m_delegate);
    m_list->setUniformItemSizes(true);
    // Cards always take the visible width, also after the vertical scroll bar appears.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->verticalScrollBar()->setSingleStep(24);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_content->addWidget(m_list);
    m_empty = new DocumentListEmptyState;
    m_content->addWidget(m_empty);
    m_pages->addWidget(m_listPage);

    connect(m_search, &LegacySheetSearchField::textChanged, m_controller, &QuoteListController::setSearchText);
    connect(m_newQuote, &ModernActionButton::clicked, this, [this] { startNewQuote(); });
    connect(m_empty, &DocumentListEmptyState::buttonClicked, this, [this] {
        if (m_controller->result().anyQuotes)
            resetFilters();
        else
            startNewQuote();
    });
    auto open = [this](const QModelIndex &index) {
        if (auto *quote = ManagedObject::as<Quote>(m_rows->objectAt(index.row())))
            openQuote(quote->id());
    };
    connect(m_list, &QListView::clicked, this, open);
    connect(m_list, &QListView::activated, this, open);
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint &point) {
        const QModelIndex index = m_list->indexAt(point);
        if (!index.isValid())
            return;
        QMenu *menu = contextMenu(index.row());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_list->viewport()->mapToGlobal(point));
    });
    connect(m_controller, &QuoteListController::changed, this, &QuoteListView::refresh);
    refresh();
}

QuoteListView::~QuoteListView() = default;

void QuoteListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool compact = event->size().width() < compactWidth;
    if (compact != m_delegate->isCompact()) {
        m_delegate->setCompact(compact);
        m_list->doItemsLayout();
    }
}

void QuoteListView::refresh()
{
    const QuoteListResult &result = m_controller->result();
    const QuoteListFilter &filter = m_controller->filter();
    QList<ManagedObject *> rows;
    rows.reserve(result.rows.size());
    for (Quote *quote : result.rows)
        rows.append(quote);
    m_rows->setRows(rows);
    m_allChip->setCount(result.allCount);
    m_allChip->setSelected(!filter.status);
    for (auto chip = m_statusChips.cbegin(); chip != m_statusChips.cend(); ++chip) {
        const QuoteStatus status = chip.key();
        chip.value()->setVisible(result.visibleChips.contains(status));
        chip.value()->setCount(result.chipCounts.value(status, 0));
        chip.value()->setSelected(filter.status == status);
    }
    if (m_periodChip->period() != filter.period)
        m_periodChip->setPeriod(filter.period);
    if (m_search->text() != filter.searchText)
        m_search->setText(filter.searchText);
    if (!result.rows.isEmpty()) {
        m_content->setCurrentWidget(m_list);
        return;
    }
    if (!result.anyQuotes) {
        m_empty->show(QStringLiteral("doc.text.magnifyingglass"), text("Keine Angebote"), text("Erstellen Sie Ihr erstes Angebot"),
                      QStringLiteral("Neues Angebot"), QStringLiteral("plus"));
    } else {
        m_empty->show(QStringLiteral("line.3.horizontal.decrease.circle"), text("Keine passenden Angebote"),
                      text("Passen Sie die Filter oder die Suche an."), QStringLiteral("Filter zurücksetzen"),
                      QStringLiteral("arrow.counterclockwise"));
    }
    m_content->setCurrentWidget(m_empty);
}

QMenu *QuoteListView::contextMenu(int row)
{
    auto *menu = new QMenu(this);
    auto *quote = ManagedObject::as<Quote>(m_rows->objectAt(row));
    if (!quote)
        return menu;
    const QUuid id = quote->id();
    auto withQuote = [this, id](auto action) {
        return [this, id, action] {
            if (Quote *target = Quote::fetch(id, m_context); target && !target->isDeleted())
                action(*target);
        };
    };
    for (const QuoteRowMenuEntry &entry : QuoteRowMenu::entries(*quote, m_context, m_canMail)) {
        using Kind = QuoteRowMenuEntry::Kind;
        if (entry.kind == Kind::divider) {
            menu->addSeparator();
            continue;
        }
        const QColor color = entry.destructive ? DesignTokens::red() : DesignTokens::primary();
        QAction *action = menu->addAction(SymbolIcon::icon(entry.symbol, color), entry.title);
        switch (entry.kind) {
        case Kind::status: {
            const QuoteStatus target = *entry.target;
            action->setObjectName(QStringLiteral("status.") + target.rawValue());
            connect(action, &QAction::triggered, this, withQuote([target](Quote &q) { QuoteRowMenu::changeStatus(q, target); }));
            break;
        }
        case Kind::documentAction: {
            const DocumentMenuAction documentAction = *entry.action;
            action->setObjectName(QStringLiteral("action.%1").arg(int(documentAction)));
            connect(action, &QAction::triggered, this,
                    withQuote([this, documentAction](Quote &q) { openQuote(q.id(), documentAction); }));
            break;
        }
        case Kind::duplicate:
            action->setObjectName(QStringLiteral("duplicate"));
            connect(action, &QAction::triggered, this, withQuote([this](Quote &q) {
                        if (m_navigation.quoteEditor)
                            pushEditor(m_navigation.quoteEditor(nullptr, &q, [this](const QUuid &saved) {
                                QPointer<QuoteListView> self(this);
                                QMetaObject::invokeMethod(this, [self, saved] { if (self) self->openQuote(saved); },
                                                          Qt::QueuedConnection);
                            }));
                    }));
            break;
        case Kind::remove:
            action->setObjectName(QStringLiteral("delete"));
            connect(action, &QAction::triggered, this, withQuote([](Quote &q) { QuoteRowMenu::moveToTrash(q); }));
            break;
        case Kind::divider: break;
        }
    }
    return menu;
}

void QuoteListView::pushEditor(QWidget *editor)
{
    if (editor)
        push(editor);
}

void QuoteListView::startNewQuote()
{
    if (!m_navigation.quoteEditor)
        return;
    QPointer<QuoteListView> self(this);
    pushEditor(m_navigation.quoteEditor(nullptr, nullptr, [self](const QUuid &saved) {
        if (self)
            QMetaObject::invokeMethod(self, [self, saved] { if (self) self->openQuote(saved); }, Qt::QueuedConnection);
    }));
}

void QuoteListView::resetFilters()
{
    m_controller->resetFilters();
}

void QuoteListView::openQuote(const QUuid &id, std::optional<DocumentMenuAction> action)
{
    Quote *quote = Quote::fetch(id, m_context);
    if (!quote) {
        auto *placeholder = new QWidget;
        placeholder->setObjectName(QStringLiteral("quoteNotFound"));
        auto *column = new QVBoxLayout(placeholder);
        column->addStretch(1);
        column->addWidget(new SymbolView(QStringLiteral("doc.text.magnifyingglass"), {TextStyle::LargeTitle},
                                         DesignTokens::secondary()),
                          0, Qt::AlignHCenter);
        column->addWidget(new StyledLabel(text("Angebot nicht gefunden"), {TextStyle::Title3, QFont::DemiBold},
                                          DesignTokens::primary()),
                          0, Qt::AlignHCenter);
        column->addStretch(2);
        push(placeholder);
        return;
    }
    if (m_navigation.quoteDetail) {
        if (QWidget *detail = m_navigation.quoteDetail(*quote, action))
            push(detail);
    }
}

void QuoteListView::startNewQuote(const std::optional<QUuid> &clientID)
{
    Client *client = nullptr;
    if (clientID) {
        FetchRequest request = Client::fetchRequest();
        request.where(m_scope.predicate(QStringLiteral("companyID"), Predicate::equal(QStringLiteral("id"), *clientID)));
        client = m_context.fetchFirst<Client>(request);
    }
    if (!client) {
        startNewQuote();
        return;
    }
    if (m_navigation.quoteEditor) {
        QPointer<QuoteListView> self(this);
        pushEditor(m_navigation.quoteEditor(client, nullptr, [self](const QUuid &saved) {
            if (self)
                QMetaObject::invokeMethod(self, [self, saved] { if (self) self->openQuote(saved); }, Qt::QueuedConnection);
        }));
    }
}

void QuoteListView::push(QWidget *screen)
{
    popToList();
    m_pushedPage = PushedPage::push(*m_pages, screen, text("Angebote"), [this] { popToList(); });
    m_pushedScreen = screen;
}

void QuoteListView::popToList()
{
    PushedPage::pop(*m_pages, m_listPage, m_pushedPage);
    m_pushedScreen = nullptr;
}
