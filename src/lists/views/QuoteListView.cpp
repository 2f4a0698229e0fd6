// The quotes section of a window.
#include "lists/views/QuoteListView.h"

#include "export/MailComposer.h"
#include "lists/DocumentRowsModel.h"
#include "lists/QuoteListController.h"
#include "lists/QuoteRowMenu.h"
#include "lists/views/DocumentListEmptyState.h"
#include "lists/views/FilterChip.h"
#include "lists/views/PeriodChip.h"
#include "lists/views/QuoteRowDelegate.h"
#include "model/Client.h"
#include "model/Quote.h"
#include "model/TrashedRecord.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/views/CardListView.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/PushedPage.h"
#include "ui/views/SavedToast.h"
#include "ui/views/StyledLabel.h"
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

// The controller is made in the initialiser list because the filter bar and the first refresh both
// read from it. The explicit refresh at the end fills the list once; after that each changed
// signal of the controller does it, so the filter bar and rows have to exist before that point.
QuoteListView::QuoteListView(ObjectContext &context, const CompanyScope &scope, QWidget *parent)
    : DocumentListFrame(context, scope, text("Angebote"), parent)
    , m_controller(new QuoteListController(context, scope, &Date::now, this))
{
    QHBoxLayout *header = addHeader(text("Angebote durchsuchen"));
    m_newQuote = new ModernActionButton(QStringLiteral("Neues Angebot"), QStringLiteral("plus"),
                                        ModernActionButton::ActionStyle::Primary);
    header->addWidget(m_newQuote);
    connect(m_newQuote, &ModernActionButton::clicked, this, [this] { startNewQuote(); });
    addFilterBar(*m_controller, 8, [](QuoteStatus status) { return status.label(); });
    m_delegate = new QuoteRowDelegate;
    addRows(QStringLiteral("quoteRows"), m_delegate);
    connect(m_controller, &QuoteListController::changed, this, &QuoteListView::refresh);
    refresh();
}

QuoteListView::~QuoteListView() = default;

bool QuoteListView::hasAnyDocuments() const
{
    return m_controller->result().anyQuotes;
}

void QuoteListView::openRow(int row)
{
    // A row whose object is missing or is not a quote opens nothing.
    if (auto *quote = ManagedObject::as<Quote>(rows().objectAt(row)))
        openQuote(quote->id());
}

void QuoteListView::refresh()
{
    const QuoteListResult &result = m_controller->result();
    showFilter(*m_controller);
    // anyQuotes goes along with the row test so that a list emptied by its filters can be told
    // from a company without quotes: the last text is worded for the former, the ones before it
    // for the latter.
    showRowsOrEmpty(!result.rows.isEmpty(), result.anyQuotes,
                    {QStringLiteral("doc.text.magnifyingglass"), text("Keine Angebote"), text("Erstellen Sie Ihr erstes Angebot"),
                     QStringLiteral("Neues Angebot"), text("Keine passenden Angebote")});
}

// Returns a menu in every case: for a row without a quote it is empty rather than null. The menu
// is a child of the view, and a new one is made at each call.
QMenu *QuoteListView::contextMenu(int row)
{
    auto *menu = new QMenu(this);
    auto *quote = ManagedObject::as<Quote>(rows().objectAt(row));
    if (!quote)
        return menu;
    const QUuid id = quote->id();
    // Wraps an action so that it looks up its quote when triggered. The menu may stay open while
    // the quote goes away, so the slot keeps the id instead of the pointer and does nothing if the
    // quote is gone or deleted by then.
    auto withQuote = [this, id](auto action) {
        return [this, id, action] {
            if (Quote *target = Quote::fetch(id, m_context); target && !target->isDeleted())
                action(*target);
        };
    };
    // Holds withQuote by reference, so it may run only while this method does; the slots it
    // connects own copies of what they need and can outlive it.
    const auto wire = [this, &withQuote](const QuoteRowMenuEntry &entry, QAction *action) {
        using Kind = QuoteRowMenuEntry::Kind;
        switch (entry.kind) {
        case Kind::status: {
            // A status entry must carry a target, as a document entry must carry its action: both
            // are read without a test.
            const QuoteStatus target = *entry.target;
            action->setObjectName(QStringLiteral("status.") + target.rawValue());
            connect(action, &QAction::triggered, this, withQuote([target](Quote &q) { QuoteRowMenu::changeStatus(q, target); }));
            break;
        }
        case Kind::documentAction: {
            const DocumentMenuAction documentAction = *entry.action;
            // The name holds the enum's number, for instance "action.2" for the value 2, so
            // reordering DocumentMenuAction changes these object names.
            action->setObjectName(QStringLiteral("action.%1").arg(int(documentAction)));
            connect(action, &QAction::triggered, this,
                    withQuote([this, documentAction](Quote &q) { openQuote(q.id(), documentAction); }));
            break;
        }
        case Kind::duplicate:
            action->setObjectName(QStringLiteral("duplicate"));
            // The editor route takes a client and a source quote. Here the client is null and the
            // source is this quote; a plain new quote passes null for both.
            connect(action, &QAction::triggered, this, withQuote([this](Quote &q) {
                        if (m_navigation.quoteEditor)
                            pushEditor(m_navigation.quoteEditor(nullptr, &q, openWhenSaved()));
                    }));
            break;
        case Kind::remove:
            action->setObjectName(QStringLiteral("delete"));
            CardListView::markDeletion(action);
            connect(action, &QAction::triggered, this, withQuote([this](Quote& q) {
                // If the move did not happen, no toast may offer to take it back.
                if (!QuoteRowMenu::moveToTrash(q))
                    return;
                // A quote without a number is named in the toast by the draft wording, as its
                // number would be blank.
                const QString name = q.quoteNumber().isEmpty()
                    ? LocalizedStrings::format(QStringLiteral("trash.draftName %@"), { text("Angebot") })
                    : q.displayNumber();
                // The take-back runs later, when this reference may no longer hold, so it keeps
                // the id and fetches the quote again.
                SavedToast::tellTrashed(list(), name, [this, id = q.id()] {
                    if (Quote* trashed = Quote::fetch(id, m_context))
                        TrashedRecord::takeBack(*trashed, Date::now());
                });
            }));
            break;
        case Kind::divider: break;
        }
    };
    addMenuEntries(menu, QuoteRowMenu::entries(*quote, m_context, m_canMail), wire);
    return menu;
}

// A route may return no editor, in which case the current page stays.
void QuoteListView::pushEditor(QWidget *editor)
{
    if (editor)
        push(editor);
}

void QuoteListView::startNewQuote()
{
    if (!m_navigation.quoteEditor)
        return;
    pushEditor(m_navigation.quoteEditor(nullptr, nullptr, openWhenSaved()));
}

std::function<void(const QUuid &)> QuoteListView::openWhenSaved()
{
    // The editor may report after the view has been destroyed, so the callback holds a guarded
    // pointer. The opening is queued, so it runs from the event loop and not inside the editor's
    // own call.
    QPointer<QuoteListView> self(this);
    return [self](const QUuid &saved) {
        if (self)
            QMetaObject::invokeMethod(self, [self, saved] { if (self) self->openQuote(saved); }, Qt::QueuedConnection);
    };
}

void QuoteListView::resetFilters()
{
    m_controller->resetFilters();
}

// The action is not carried out here but handed to the detail route with the quote. An id that
// finds no quote leads to a page saying so, while a missing detail route leaves the list as it is.
void QuoteListView::openQuote(const QUuid &id, std::optional<DocumentMenuAction> action)
{
    Quote *quote = Quote::fetch(id, m_context);
    if (!quote) {
        pushNotFound(QStringLiteral("quoteNotFound"), QStringLiteral("doc.text.magnifyingglass"), text("Angebot nicht gefunden"));
        return;
    }
    if (m_navigation.quoteDetail) {
        if (QWidget *detail = m_navigation.quoteDetail(*quote, action))
            push(detail);
    }
}

// Without a client from companyClient this falls back to the overload that takes no client, so the
// user still gets an editor.
void QuoteListView::startNewQuote(const std::optional<QUuid> &clientID)
{
    Client *client = companyClient(clientID);
    if (!client) {
        startNewQuote();
        return;
    }
    if (m_navigation.quoteEditor)
        pushEditor(m_navigation.quoteEditor(client, nullptr, openWhenSaved()));
}
