// Building the feedback list from the store and the answer tracker.
#include "Pellaro/views/FeedbackListView.h"

#include "Pellaro/FeedbackResponseTracker.h"
#include "Pellaro/FeedbackStore.h"
#include "Pellaro/PellaroStrings.h"
#include "Pellaro/views/FeedbackDetailView.h"
#include "Pellaro/views/PellaroControls.h"
#include "Pellaro/views/StatusBadge.h"
#include "Pellaro/views/VoteButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A row that opens its entry on a click anywhere outside its own buttons.
class ClickableRow : public QWidget
{
public:
    // The open callback runs from the row's own event handlers and may lead to a rebuild of the
    // list that contains this row. The row therefore must not be deleted directly while the
    // callback runs; rebuild() uses deleteLater() for that reason. Tab focus makes the row
    // reachable by keyboard, while a click does not move the focus to it.
    ClickableRow(std::function<void()> open, QWidget* parent)
        : QWidget(parent)
        , m_open(std::move(open))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that was pressed, even when the pointer has left it.
        // The position check lets the user cancel a click by dragging off the row.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_open();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            m_open();
        else
            QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_open;
};

// The size is relative to the label's default font, so the list follows the system's font setting.
// Secondary text borrows the palette's placeholder colour and so fits light and dark themes.
QLabel* styledLabel(const QString& text, QWidget* parent, double scale, int weight, bool secondary = false)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    label->setWordWrap(true);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
    }
    return label;
}

// Builds a page whose texts are filled in later by rebuild(), through the labels it hands back. A
// null hint means the page has no second line. The column starts with a stretch but does not end
// with one: the caller adds its own widgets, such as the retry button, and then the closing
// stretch that centres everything.
QWidget* placeholderPage(QWidget* parent, QLabel*& title, QLabel** hint)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    title = styledLabel({}, page, 1.25, QFont::DemiBold);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    if (hint) {
        *hint = styledLabel({}, page, 1.0, QFont::Normal, true);
        (*hint)->setAlignment(Qt::AlignCenter);
        column->addWidget(*hint);
    }
    return page;
}

} // namespace

// Creates the pages once and then only switches between them; rebuild() fills them from the store.
// The view keeps a reference to the store and does not own it, so the store has to outlive it.
// Nothing is loaded here: the first rebuild() shows whatever state the store has at that moment.
FeedbackListView::FeedbackListView(FeedbackKind kind, FeedbackStore& store, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_store(store)
{
    setObjectName(QStringLiteral("feedbackList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(12, 8, 12, 8);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("feedbackSearch"));
    PellaroLook::setRoundedField(m_search);
    m_search->setPlaceholderText(PellaroStrings::text("fw.search"));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(PellaroStrings::text("fw.search"));
    m_search->setStyleSheet(PellaroLook::fieldStyleSheet(PellaroLook::accent(store.configuration().accentColor, this), this));
    bar->addWidget(m_search, 1);
    m_refresh = new QPushButton(PellaroStrings::text("fw.refresh"), this);
    m_refresh->setObjectName(QStringLiteral("feedbackRefresh"));
    PellaroLook::setSecondary(m_refresh);
    bar->addWidget(m_refresh);
    column->addLayout(bar);

    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack, 1);

    auto* loading = new QWidget(m_stack);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    auto* spinner = new QProgressBar(loading);
    // A range from 0 to 0 makes the bar run without showing a percentage.
    spinner->setRange(0, 0);
    spinner->setFixedWidth(200);
    PellaroLook::setProgressBar(spinner, PellaroLook::accent(store.configuration().accentColor, this));
    loadingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* loadingText = styledLabel(PellaroStrings::text("fw.loading"), loading, 1.0, QFont::Normal, true);
    loadingText->setAlignment(Qt::AlignCenter);
    loadingColumn->addWidget(loadingText);
    loadingColumn->addStretch(1);
    m_pages.insert(Content::loading, loading);

    QWidget* empty = placeholderPage(m_stack, m_emptyTitle, &m_emptyHint);
    // The cast is valid because placeholderPage() gives its pages a QVBoxLayout.
    static_cast<QVBoxLayout*>(empty->layout())->addStretch(1);
    m_pages.insert(Content::empty, empty);

    QWidget* error = placeholderPage(m_stack, m_errorTitle, nullptr);
    auto* retryButton = new QPushButton(PellaroStrings::text("fw.retry"), error);
    retryButton->setObjectName(QStringLiteral("feedbackRetry"));
    PellaroLook::setSecondary(retryButton);
    static_cast<QVBoxLayout*>(error->layout())->addWidget(retryButton, 0, Qt::AlignHCenter);
    static_cast<QVBoxLayout*>(error->layout())->addStretch(1);
    connect(retryButton, &QPushButton::clicked, this, &FeedbackListView::retry);
    m_pages.insert(Content::error, error);

    QWidget* noResults = placeholderPage(m_stack, m_noResults, nullptr);
    m_noResults->setObjectName(QStringLiteral("noResults"));
    static_cast<QVBoxLayout*>(noResults->layout())->addStretch(1);
    m_pages.insert(Content::noResults, noResults);

    auto* scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rows = new QWidget(scroll);
    m_rows->setObjectName(QStringLiteral("feedbackRows"));
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    scroll->setWidget(m_rows);
    m_pages.insert(Content::list, scroll);

    // The order in the stack does not matter, because rebuild() selects a page by its widget and
    // not by its index. Each Content value needs a page in m_pages, though, or there is nothing to
    // switch to.
    for (Content page : { Content::loading, Content::empty, Content::error, Content::noResults, Content::list })
        m_stack->addWidget(m_pages.value(page));

    connect(m_search, &QLineEdit::textChanged, this, &FeedbackListView::setSearchTerm);
    connect(m_refresh, &QPushButton::clicked, this, &FeedbackListView::refresh);
    connect(&m_store, &FeedbackStore::changed, this, [this](FeedbackKind changed) {
        if (changed == m_kind)
            rebuild();
    });
    // The tracker's signal rebuilds whatever kind is shown, because the unread rows and dots
    // depend on it.
    connect(&m_store.responses(), &FeedbackResponseTracker::changed, this, &FeedbackListView::rebuild);
    // Has to come last: it uses the labels, the row layout and the pages made above.
    rebuild();
}

// Search term and opened sections are kept across the switch. No loading is started, so the view
// shows what the store already holds for the new kind.
void FeedbackListView::setKind(FeedbackKind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    rebuild();
}

// Reduces a text to a form for comparing, so that accents and case make no difference: "Wünsche"
// becomes "wunsche". Both sides of a comparison have to go through it. The result is not meant for
// display.
QString FeedbackListView::folded(const QString& text)
{
    // Decomposed, the umlauts' marks stand apart and can be dropped.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        if (character.category() != QChar::Mark_NonSpacing)
            result.append(character);
    }
    return result.toCaseFolded();
}

// The term is looked for as one piece, in the title and the description separately. " WUNSCH " is
// trimmed and folded to "wunsch" and finds "Wünsche"; two words match only if they stand next to
// each other in that order.
bool FeedbackListView::matches(const FeedbackItem& item, const QString& term)
{
    const QString trimmed = term.trimmed();
    if (trimmed.isEmpty())
        return true;
    const QString needle = folded(trimmed);
    return folded(item.title).contains(needle) || folded(item.description).contains(needle);
}

bool FeedbackListView::isSearching() const
{
    // Trims just as matches() does, so a term made only of spaces neither filters nor counts as a
    // search.
    return !m_searchTerm.trimmed().isEmpty();
}

QList<FeedbackSection> FeedbackListView::visibleSections() const
{
    // Filtering comes before grouping, so the sections and their counts cover only the entries
    // that match. Entries with an unread answer are not taken out, so they can appear here as well
    // as under the new answers.
    QList<FeedbackItem> passing;
    for (const FeedbackItem& item : m_store.items(m_kind)) {
        if (matches(item, m_searchTerm))
            passing.append(item);
    }
    return FeedbackSection::sections(passing, m_kind);
}

QList<FeedbackItem> FeedbackListView::newResponses() const
{
    // During a search the block of new answers disappears, so that it does not show entries that
    // do not match the term.
    if (isSearching())
        return {};
    QList<FeedbackItem> unread;
    for (const FeedbackItem& item : m_store.items(m_kind)) {
        if (m_store.responses().hasUnreadResponse(item))
            unread.append(item);
    }
    return unread;
}

// A search comes first and opens everything, so that no hit hides in a closed section. Next comes
// the user's own choice, and last the section's default. The choices are not changed by searching
// and apply again once the search field is empty.
bool FeedbackListView::isExpanded(const FeedbackSection& section) const
{
    if (isSearching())
        return true;
    const auto found = m_expansionOverrides.constFind(section.id);
    if (found != m_expansionOverrides.constEnd())
        return *found;
    return !section.startsCollapsed;
}

QString FeedbackListView::responseReason(const FeedbackItem& item)
{
    // An answer to the user's own entry is named by its kind. For any other entry the text says
    // that the user voted for it.
    if (item.isMine)
        return PellaroStrings::text(item.kind == FeedbackKind::bug ? "fw.response.reason.bug" : "fw.response.reason.wish");
    return PellaroStrings::text("fw.response.reason.voted");
}

void FeedbackListView::setSearchTerm(const QString& term)
{
    // setText() makes the field emit textChanged, which calls this method again. That inner call
    // stores the term and rebuilds; the outer one then finds the term unchanged and returns, so
    // the list is built once.
    if (m_search->text() != term)
        m_search->setText(term);
    if (m_searchTerm == term)
        return;
    m_searchTerm = term;
    rebuild();
}

void FeedbackListView::toggleExpansion(const QString& sectionId)
{
    // The section itself is needed, not just its id, because its default state decides what the
    // opposite is: the first click on a section that starts collapsed stores true, the next one
    // false. An id that is not visible stores nothing.
    for (const FeedbackSection& section : visibleSections()) {
        if (section.id == sectionId)
            m_expansionOverrides.insert(sectionId, !isExpanded(section));
    }
    rebuild();
}

void FeedbackListView::openDetail(const FeedbackItem& item)
{
    // Marking the entry as seen can make the tracker signal a change and rebuild the list while
    // the clicked row is still calling. The item is that row's own copy, and it stays valid
    // because the row is deleted later, from the event loop.
    m_store.responses().markSeen(item);
    // Only one sheet is open at a time. The earlier one deletes itself on closing through the
    // attribute set below.
    if (m_detail)
        m_detail->close();
    m_detail = new FeedbackDetailView(item, m_store.configuration().accentColor, this);
    m_detail->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, whereas exec() would run a nested event loop inside the row's click.
    m_detail->open();
}

void FeedbackListView::refresh()
{
    m_refresh->setEnabled(false);
    // The load may end after this view is gone, so the callback holds a guarded pointer and not
    // this. Until then the button stays disabled, which prevents a second refresh by clicking
    // again.
    m_store.load(m_kind, false, [self = QPointer<FeedbackListView>(this)] {
        if (self)
            self->m_refresh->setEnabled(true);
    });
}

void FeedbackListView::retry()
{
    m_store.load(m_kind, true);
}

// Derives everything visible from the store, the tracker, the search term and the opened sections,
// and can be called at any time. It chooses the page, sets the texts, clears the old rows, adds
// new ones if the list is shown, and switches the page at the end.
void FeedbackListView::rebuild()
{
    const FeedbackStore::LoadState state = m_store.state(m_kind);
    const QList<FeedbackItem>& items = m_store.items(m_kind);
    const QList<FeedbackSection> sections = visibleSections();
    const QList<FeedbackItem> unread = newResponses();
    // A failure wins even if entries are held. The loading page appears only while there are none,
    // so refreshing a filled list leaves it on screen. "No results" means that entries exist but
    // the search left nothing to show.
    if (state.kind == FeedbackStore::LoadState::Kind::failed)
        m_content = Content::error;
    else if (items.isEmpty())
        m_content = state.kind == FeedbackStore::LoadState::Kind::loading ? Content::loading : Content::empty;
    else
        m_content = sections.isEmpty() && unread.isEmpty() ? Content::noResults : Content::list;

    const bool bug = m_kind == FeedbackKind::bug;
    m_emptyTitle->setText(PellaroStrings::text(bug ? "fw.empty.bugs" : "fw.empty.wishes"));
    m_emptyHint->setText(PellaroStrings::text(bug ? "fw.empty.bugs.hint" : "fw.empty.wishes.hint"));
    m_errorTitle->setText(state.message);
    // The term as the filter used it: spaces typed around it found nothing and are not repeated.
    m_noResults->setText(PellaroStrings::text("fw.search.none").arg(m_searchTerm.trimmed()));

    // The rows are rebuilt whole: the lists hold tens of entries, not thousands.
    while (QLayoutItem* old = m_rowsLayout->takeAt(0)) {
        // A row may be rebuilt away from inside its own vote button's click: it leaves the list now
        // and is deleted once that click has returned.
        if (QWidget* widget = old->widget()) {
            // Hidden first, because a widget without a parent counts as a window of its own.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // Deletes only the layout's item, not the widget, which is why the widget is handled
        // separately. The stretch at the end has no widget and is removed here too.
        delete old;
    }
    if (m_content == Content::list) {
        if (!unread.isEmpty()) {
            auto* header = styledLabel(PellaroStrings::text("fw.section.new_responses"), m_rows, 0.95, QFont::DemiBold, true);
            header->setObjectName(QStringLiteral("section-new_responses"));
            header->setContentsMargins(20, 14, 20, 4);
            m_rowsLayout->addWidget(header);
            for (const FeedbackItem& item : unread)
                m_rowsLayout->addWidget(newResponseRow(item, m_rows));
        }
        for (const FeedbackSection& section : sections) {
            m_rowsLayout->addWidget(sectionHeader(section, m_rows));
            // A closed section keeps its header, which is what opens it again.
            if (!isExpanded(section))
                continue;
            for (const FeedbackItem& item : section.items)
                m_rowsLayout->addWidget(entryRow(item, m_rows));
        }
        // Takes the spare height, so that a short list stays at the top and its rows are not
        // pulled apart.
        m_rowsLayout->addStretch(1);
    }
    // The page is switched after it has been filled, so old rows are not shown on it.
    m_stack->setCurrentWidget(m_pages.value(m_content));
}

QWidget* FeedbackListView::sectionHeader(const FeedbackSection& section, QWidget* parent)
{
    // Only a section that starts collapsed can be folded by the user. During a search it gets a
    // plain header too, since everything is open then and a click would have no visible effect.
    if (!section.startsCollapsed || isSearching()) {
        auto* header = styledLabel(section.title, parent, 0.95, QFont::DemiBold, true);
        header->setObjectName(QStringLiteral("section-") + section.id);
        header->setContentsMargins(20, 14, 20, 4);
        return header;
    }
    auto* toggle = new QToolButton(parent);
    toggle->setObjectName(QStringLiteral("section-") + section.id);
    toggle->setAutoRaise(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setCursor(Qt::PointingHandCursor);
    const bool expanded = isExpanded(section);
    toggle->setIcon(PellaroLook::disclosureIcon(expanded, toggle->palette().color(QPalette::PlaceholderText)));
    toggle->setIconSize(QSize(12, 12));
    // The count tells how much a closed section contains: four entries add "  (4)" to the title.
    toggle->setText(section.title + QStringLiteral("  (") + QString::number(section.items.size()) + QLatin1Char(')'));
    QFont font = toggle->font();
    font.setWeight(QFont::DemiBold);
    toggle->setFont(font);
    toggle->setContentsMargins(14, 10, 20, 4);
    // The id is copied because the section belongs to a list that is gone when the click comes.
    const QString id = section.id;
    connect(toggle, &QToolButton::clicked, this, [this, id] { toggleExpansion(id); });
    // The holder keeps the button at its natural width on the left. Adding the button to the
    // holder's layout makes it the holder's child, so rebuild() removes both by removing the
    // holder.
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(14, 8, 20, 0);
    row->addWidget(toggle);
    row->addStretch(1);
    holder->setObjectName(QStringLiteral("sectionHolder-") + section.id);
    return holder;
}

QWidget* FeedbackListView::entryRow(const FeedbackItem& item, QWidget* parent)
{
    // The entry is captured by value, since the row lives longer than the list it was built from.
    // It therefore opens the state of the last rebuild.
    auto* row = new ClickableRow([this, item] { openDetail(item); }, parent);
    row->setObjectName(QStringLiteral("row-") + item.id);
    row->setAccessibleName(item.title);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(20, 8, 20, 8);
    line->setSpacing(12);
    if (m_kind == FeedbackKind::wish) {
        auto* vote = new VoteButton(item, m_store.configuration().accentColor, row);
        vote->setObjectName(QStringLiteral("vote-") + item.id);
        // The button handles its own clicks, so voting does not open the entry as well.
        connect(vote, &VoteButton::clicked, this, [this, item] { m_store.vote(item); });
        line->addWidget(vote);
    }
    auto* title = styledLabel(item.title, row, 1.0, QFont::Medium);
    // Limits the title to two lines: with a line spacing of 18 pixels the height is at most 38.
    // Longer titles are cut off, but the accessible name above carries the full text.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    line->addWidget(title, 1);
    line->addWidget(new Pellaro::StatusBadge(item.status, item.kind, row));
    // The dot takes precedence over the arrow. Once the answer has been seen, the next rebuild
    // shows the arrow instead.
    if (m_store.responses().hasUnreadResponse(item)) {
        line->addWidget(new UnreadDot(row));
    } else if (item.hasAnswerText()) {
        auto* answered = new QLabel(QStringLiteral("↩"), row);
        answered->setObjectName(QStringLiteral("answered-") + item.id);
        answered->setAccessibleName(PellaroStrings::text("fw.answer.title"));
        QPalette palette = answered->palette();
        palette.setColor(QPalette::WindowText, PellaroLook::accent(m_store.configuration().accentColor, this));
        answered->setPalette(palette);
        line->addWidget(answered);
    }
    return row;
}

// Shows why the answer concerns the user in place of the vote button and status. Its object name
// has a prefix of its own, because the same entry can also have a normal row in a section below.
QWidget* FeedbackListView::newResponseRow(const FeedbackItem& item, QWidget* parent)
{
    auto* row = new ClickableRow([this, item] { openDetail(item); }, parent);
    row->setObjectName(QStringLiteral("new-response-") + item.id);
    row->setAccessibleName(item.title);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(20, 8, 20, 8);
    line->setSpacing(12);
    line->addWidget(new UnreadDot(row));
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(styledLabel(item.title, row, 1.0, QFont::Medium));
    texts->addWidget(styledLabel(responseReason(item), row, 0.9, QFont::Normal, true));
    line->addLayout(texts, 1);
    return row;
}
