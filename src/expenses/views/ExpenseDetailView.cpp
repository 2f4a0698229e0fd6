// The expense detail screen.
#include "expenses/views/ExpenseDetailView.h"

#include "expenses/ExpenseChangeFormatter.h"
#include "expenses/ExpenseDetailContent.h"
#include "expenses/ExpenseDisplay.h"
#include "expenses/ExpenseNoticeTexts.h"
#include "expenses/ExpenseOriginalSource.h"
#include "expenses/ExpensePaymentToggle.h"
#include "expenses/views/ExpenseBadgeLabel.h"
#include "expenses/views/ExpenseColors.h"
#include "expenses/views/ExpenseHintText.h"
#include "expenses/views/ExpenseNoticeCard.h"
#include "expenses/views/ExpenseOriginalBadge.h"
#include "expenses/views/ExpenseOriginalPreview.h"
#include "expenses/views/ExpenseOriginalViewer.h"
#include "expenses/views/ExpensePaymentChip.h"

#include "company/ExpenseDocumentKind.h"
#include "export/ExportFile.h"
#include "export/views/ExportService.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "receipts/FileTypes.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FocusReturn.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/Motion.h"
#include "ui/views/PaintedGround.h"
#include "ui/views/PushedPage.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>

using LocalizedStrings::text;
namespace Content = ExpenseDetailContent;

namespace {

// The number of days after which the trash purge deletes what lies in it.
constexpr int trashRetentionDays = 30;

// The one-pixel line between sections. It has no parent yet: the layout that receives it takes it
// over. The colour is written with its alpha (HexArgb), so a translucent border colour stays
// translucent in the style sheet.
QFrame* detailDivider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(DesignTokens::border().name(QColor::HexArgb)));
    return line;
}

// The header's rounded ground: a faint accent fill and outline.
void paintHeaderCard(QPainter& painter, const QWidget& card)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::accent(), 0.1), 1));
    painter.setBrush(DesignTokens::withOpacity(DesignTokens::accent(), 0.03));
    // Moved in by half a pixel so that the one-pixel outline falls on whole pixels and is not cut
    // off at the widget's edge.
    painter.drawRoundedRect(QRectF(card.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// The pane's faint ground.
void paintPaneGround(QPainter& painter, const QWidget& pane)
{
    painter.fillRect(pane.rect(), DesignTokens::withOpacity(DesignTokens::secondary(), 0.03));
}

// Turns the rows that ExpenseDetailContent computed into widgets, in the given order. The
// document, amount and payment cards share it, so a new row kind needs its case here to appear in
// them.
void addRows(QVBoxLayout* column, const QList<Content::Row>& rows)
{
    for (const Content::Row& row : rows) {
        switch (row.kind) {
        case Content::Row::Kind::info: {
            auto* info = new ModernInfoRow(row.label, row.value, row.isMono);
            column->addWidget(info);
            break;
        }
        case Content::Row::Kind::rate: {
            // The label stands at the left and the amounts at the right edge, pushed apart by the
            // stretch.
            auto* line = new QWidget;
            auto* layout = new QHBoxLayout(line);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(new StyledLabel(row.label, FontSpec(TextStyle::Subheadline), DesignTokens::secondary()));
            layout->addStretch(1);
            auto* amounts = new StyledLabel(
                row.value, FontSpec(TextStyle::Subheadline, std::nullopt, true), DesignTokens::primary());
            layout->addWidget(amounts);
            line->setObjectName(QStringLiteral("rateRow"));
            column->addWidget(line);
            break;
        }
        case Content::Row::Kind::hint:
            column->addWidget(new ExpenseHintText(row.label, row.symbol, ExpenseColors::color(row.color)));
            break;
        case Content::Row::Kind::divider:
            column->addWidget(detailDivider());
            break;
        }
    }
}

} // namespace

// Builds the parts that stay for the life of the screen: the page stack, the bar with title, menu
// and edit button, and the main page. Everything below the bar belongs to m_body, which rebuild()
// replaces as a whole after a change in the context. The expense is kept as a plain pointer, so
// methods that can run later ask isGone() before they use it.
ExpenseDetailView::ExpenseDetailView(ObjectContext& context, Expense& expense, Services services, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_expense(&expense)
    , m_services(std::move(services))
{
    m_pages = PushedPage::fill(*this);
    const PushedPage::Page main = PushedPage::page(m_pages);
    m_main = main.widget;
    QVBoxLayout* mainColumn = main.column;

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(20, 10, 20, 10);
    bar->setSpacing(10);
    m_title = new StyledLabel(QString(), FontSpec(TextStyle::Headline), DesignTokens::primary(), m_main);
    bar->addWidget(m_title, 1);
    m_menuButton = new QToolButton(m_main);
    m_menuButton->setObjectName(QStringLiteral("moreActions"));
    m_menuButton->setIcon(SymbolIcon::icon(QStringLiteral("ellipsis.circle"), DesignTokens::secondary()));
    m_menuButton->setToolTip(text("Weitere Aktionen"));
    m_menuButton->setAccessibleName(text("Weitere Aktionen"));
    // The menu opens on a plain click; by default a tool button shows it only after the button has
    // been held down.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setAutoRaise(true);
    // The symbol says it opens a menu; the style's own arrow beneath it would only crowd it.
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // setMenu() does not take ownership, so the menu is made a child of the button. rebuildMenu()
    // refills this same menu later.
    m_menu = new QMenu(m_menuButton);
    m_menuButton->setMenu(m_menu);
    bar->addWidget(m_menuButton);
    m_edit = new ModernActionButton(
        QStringLiteral("Bearbeiten"), QStringLiteral("pencil"), ModernActionButton::ActionStyle::Primary, m_main);
    m_edit->setObjectName(QStringLiteral("edit"));
    connect(m_edit, &ModernActionButton::clicked, this, &ExpenseDetailView::showEditor);
    bar->addWidget(m_edit);
    mainColumn->addLayout(bar);
    mainColumn->addWidget(detailDivider());
    m_pages->addWidget(m_main);

    // Each change in the context leads here, including those this screen saves itself. That is why
    // the actions below do not refresh the cards themselves.
    connect(&m_context, &ObjectContext::objectsDidChange, this, &ExpenseDetailView::contextChanged);
    rebuild();
}

ExpenseDetailView::~ExpenseDetailView() = default;

// 45 % of the width, kept between 300 and 560: a width of 1000 gives 450, 600 gives 300 instead of
// 270, and 1400 gives 560 instead of 630.
int ExpenseDetailView::originalPaneWidth(int availableWidth)
{
    return std::min(560, std::max(300, int(0.45 * availableWidth)));
}

// Null once the expense is deleted, trashed or without a context, so callers never get an object
// that this screen already counts as gone.
Expense* ExpenseDetailView::expense() const
{
    return isGone() ? nullptr : m_expense;
}

bool ExpenseDetailView::isGone() const
{
    // A locked expense never counts as trashed and stays.
    return !m_expense->isValid() || m_expense->isDeleted() || !m_expense->managedObjectContext()
        || m_expense->isTrashed();
}

void ExpenseDetailView::close()
{
    // The editor of an expense gone elsewhere keeps its input and says so; leaving it asks here again.
    if (m_closing || (m_pushed && UnsavedChangesGuard::holdsInput(m_pushed)))
        return;
    // Set before the signal is queued: further notifications and a second close() then do nothing,
    // and closeRequested is emitted only once.
    m_closing = true;
    // After the change notification that asked for it has returned: the host deletes this screen.
    QTimer::singleShot(0, this, [this] { Q_EMIT closeRequested(); });
}

void ExpenseDetailView::contextChanged()
{
    // The host has already been asked to remove the screen, so nothing needs to be drawn any more.
    if (m_closing)
        return;
    // Checked at once and not in the deferred rebuild, so that the screen leaves even if a rebuild
    // is already pending.
    if (isGone()) {
        close();
        return;
    }
    // Several notifications of one action come together: one rebuild after them.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before rebuilding, so that a change arriving during the rebuild can request
        // another one.
        m_rebuildPending = false;
        // Asked again because the expense can be trashed or deleted between the notification and
        // this turn of the event loop.
        if (!m_closing && !isGone())
            rebuild();
    });
}

// ---- Layout -------------------------------------------------------------------------------------------

bool ExpenseDetailView::showsSplitLayout() const
{
    return m_pane != nullptr;
}

// Replaces everything below the bar with fresh widgets built from the current state of the
// expense. Title, menu and edit button are updated in place. With a stored original the body is a
// pane beside the data column; without one the data column stands alone and carries an "Original"
// card instead.
void ExpenseDetailView::rebuild()
{
    if (isGone()) {
        close();
        return;
    }
    m_title->setText(ExpenseDisplay::displayTitle(*m_expense));
    rebuildMenu();
    // Without an editor service there is nothing to open, so the button is hidden.
    m_edit->setVisible(bool(m_services.editor));

    ExpenseDocument* original = m_expense->originalDocument();
    // The cast requires the main page's layout to be a vertical box; changing that page's layout
    // type means changing this line too.
    auto* mainColumn = static_cast<QVBoxLayout*>(m_main->layout());
    // The preview keeps its loaded original across rebuilds; it reloads only for another one.
    ExpenseOriginalPreview* keptPreview = original && m_preview ? m_preview : nullptr;
    // Detached first, because the preview is a child of the old body and would be deleted together
    // with it.
    if (keptPreview)
        keptPreview->setParent(nullptr);
    if (m_body) {
        // The old body lives until the event loop runs again. Taken out of the layout now, it does
        // not share the space with the new one.
        mainColumn->removeWidget(m_body);
        // Deleted later and not at once, because a rebuild can be started by a button inside this
        // body, such as the one that shows all changes.
        m_body->deleteLater();
    }
    // These point into the old body and must not outlive it. m_pane also decides
    // showsSplitLayout(), so it has to stay null when there is no original.
    m_pane = nullptr;
    m_preview = nullptr;
    m_retention = nullptr;
    m_cards.clear();

    m_body = new QWidget(m_main);
    auto* row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    if (original) {
        // Handed over before buildOriginalPane(), which reuses a preview it finds here and creates
        // one only when there is none.
        m_preview = keptPreview;
        m_pane = buildOriginalPane();
        row->addWidget(m_pane);
        auto* line = new QFrame(m_body);
        line->setFrameShape(QFrame::VLine);
        line->setFixedWidth(1);
        line->setStyleSheet(
            QStringLiteral("background: %1; border: none;").arg(DesignTokens::border().name(QColor::HexArgb)));
        row->addWidget(line);
        // The pane already shows the original, so the data column leaves out its "Original" card.
        scroll->setWidget(buildDataColumn(false));
    } else {
        delete keptPreview;
        scroll->setWidget(buildDataColumn(true));
    }
    row->addWidget(scroll, 1);
    mainColumn->addWidget(m_body, 1);
    // The new pane has no width of its own yet; without this call it would get one only at the
    // next resize.
    updatePaneWidth();
}

// Measured from the whole screen and not from the body, which has not been laid out yet when
// rebuild() calls this.
void ExpenseDetailView::updatePaneWidth()
{
    if (m_pane)
        m_pane->setFixedWidth(originalPaneWidth(width()));
}

void ExpenseDetailView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updatePaneWidth();
    // Crossing the compact width changes the paddings of the header and the cards.
    const bool compact = width() < compactWidth;
    // True only when the resize crosses the limit, not for each step of a drag. A first resize has
    // no valid old size, which counts as wide. The rebuild goes through contextChanged(), so it
    // runs after the resize event and several crossings in a row share one.
    if (compact != (event->oldSize().width() > 0 && event->oldSize().width() < compactWidth) && !m_closing && !isGone())
        contextChanged();
}

// Content::menuEntries() decides which entries appear and in which order; this method only gives
// each one its symbol, title and slot. It runs with each rebuild, because the payment title and
// the entries offered depend on the state of the expense.
void ExpenseDetailView::rebuildMenu()
{
    // Deletes the old actions together with their connections, so no entry can trigger twice. The
    // menu itself stays attached to its button.
    m_menu->clear();
    Expense& expense = *m_expense;
    for (const Content::MenuEntry entry : Content::menuEntries(expense)) {
        QAction* action = nullptr;
        switch (entry) {
        case Content::MenuEntry::togglePayment:
            action = m_menu->addAction(SymbolIcon::icon(Content::paymentToggleSymbol(expense), DesignTokens::primary()),
                Content::paymentToggleTitle(expense), this, &ExpenseDetailView::togglePayment);
            break;
        case Content::MenuEntry::duplicate:
            action
                = m_menu->addAction(SymbolIcon::icon(QStringLiteral("plus.square.on.square"), DesignTokens::primary()),
                    text("Duplizieren"), this, &ExpenseDetailView::requestDuplicate);
            // Stays visible but greyed out when the host offers no way to present a duplicate.
            action->setEnabled(bool(m_services.presentDuplicate));
            break;
        case Content::MenuEntry::saveOriginal:
            action = m_menu->addAction(SymbolIcon::icon(QStringLiteral("arrow.down.doc"), DesignTokens::primary()),
                text("Original sichern …"), this, &ExpenseDetailView::saveOriginal);
            break;
        case Content::MenuEntry::divider:
            m_menu->addSeparator();
            break;
        case Content::MenuEntry::lock:
            action = m_menu->addAction(SymbolIcon::icon(QStringLiteral("lock"), DesignTokens::primary()),
                text("Festschreiben …"), this, &ExpenseDetailView::requestLock);
            break;
        case Content::MenuEntry::trash:
            action = m_menu->addAction(SymbolIcon::icon(QStringLiteral("trash"), DesignTokens::red()),
                text("In den Papierkorb"), this, &ExpenseDetailView::requestTrash);
            break;
        }
    }
}

// Builds the left side of the split layout: a head line with badge, caption and expand button,
// then the preview, then the retention note. It reads the original without a check, so it may be
// called only when the expense has one, as rebuild() ensures.
QWidget* ExpenseDetailView::buildOriginalPane()
{
    Expense& expense = *m_expense;
    ExpenseDocument* original = expense.originalDocument();
    const ExpenseOriginalSource source = ExpenseOriginalSource::stored(*original);
    auto* pane = new PaintedGround(paintPaneGround, m_body);
    pane->setObjectName(QStringLiteral("originalPane"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(14, 10, 14, 10);
    head->setSpacing(8);
    head->addWidget(new ExpenseOriginalBadge(expense.isLocked(), pane));
    auto* caption = new StyledLabel(QString(), FontSpec(TextStyle::Caption), DesignTokens::secondary(), pane);
    caption->setObjectName(QStringLiteral("originalCaption"));
    // An explicit minimum replaces the one the text would ask for. In the narrowest pane of 300
    // the margins leave 272 for badge, caption, button and two gaps of 8, so a caption of up to
    // 300 pixels has to be able to give way.
    caption->setMinimumWidth(40);
    const QString captionText = source.caption();
    // The tooltip keeps the full text, since the label may show a shortened one.
    caption->setToolTip(captionText);
    // Shortened in the middle, so that the size at the end stays visible.
    caption->setText(caption->fontMetrics().elidedText(captionText, Qt::ElideMiddle, 300));
    head->addWidget(caption, 1);
    auto* expand = new QToolButton(pane);
    expand->setObjectName(QStringLiteral("expandOriginal"));
    expand->setAutoRaise(true);
    expand->setIcon(SymbolIcon::icon(QStringLiteral("arrow.up.left.and.arrow.down.right"), DesignTokens::accent()));
    expand->setToolTip(text("Original groß anzeigen"));
    expand->setAccessibleName(text("Original groß anzeigen"));
    connect(expand, &QToolButton::clicked, this, &ExpenseDetailView::showOriginal);
    head->addWidget(expand);
    column->addLayout(head);
    column->addWidget(detailDivider());
    if (m_preview) {
        // A preview kept by rebuild() moves into the new pane and is told the current source.
        m_preview->setParent(pane);
        m_preview->setSource(source);
    } else {
        m_preview = new ExpenseOriginalPreview(source, std::nullopt, m_services.eInvoice, pane);
    }
    column->addWidget(m_preview, 1);
    column->addWidget(detailDivider());
    m_retention = new StyledLabel(ExpenseCompanyRules::retentionNote(expense, m_services.currentProfile, m_context),
        FontSpec(TextStyle::Caption), DesignTokens::secondary(), pane);
    m_retention->setObjectName(QStringLiteral("retentionNote"));
    m_retention->setContentsMargins(14, 8, 14, 8);
    m_retention->setWordWrap(true);
    column->addWidget(m_retention);
    return pane;
}

// Builds the tinted card at the top: title and number at the left, amounts at the right, chips
// below and an optional state line. The payment state is computed once and passed on, so that
// texts, chip and colour cannot disagree when the clock passes a due moment in between.
QWidget* ExpenseDetailView::buildHeader()
{
    Expense& expense = *m_expense;
    const QString base = ExpenseCompanyRules::baseCurrency(expense, m_services.currentProfile, m_context);
    const ExpensePaymentState state = ExpenseDisplay::paymentState(expense, Date::now());
    const Content::Header content = Content::header(expense, state, base);
    // Chosen when the card is built, which is why resizeEvent() asks for a rebuild when the limit
    // is crossed. A width of zero counts as wide.
    const bool compact = width() > 0 && width() < compactWidth;
    auto* card = new PaintedGround(paintHeaderCard);
    card->setObjectName(QStringLiteral("header"));
    auto* column = new QVBoxLayout(card);
    const int padding = compact ? 16 : 20;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(10);

    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(12);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    auto* title = new StyledLabel(content.title, FontSpec(TextStyle::Title2, QFont::Bold), DesignTokens::primary());
    title->setObjectName(QStringLiteral("headerTitle"));
    title->setWordWrap(true);
    // At most two lines.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    left->addWidget(title);
    // Number, base amount and state line are optional; a missing one gets no label, so no empty
    // line is left in the card.
    if (content.number) {
        auto* number = new StyledLabel(
            *content.number, FontSpec(TextStyle::Subheadline, std::nullopt, true), DesignTokens::secondary());
        number->setObjectName(QStringLiteral("headerNumber"));
        left->addWidget(number);
    }
    titleLine->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    auto* amount
        = new StyledLabel(content.amount, FontSpec(TextStyle::Title2, QFont::Bold, true), DesignTokens::primary());
    amount->setObjectName(QStringLiteral("headerAmount"));
    right->addWidget(amount, 0, Qt::AlignRight);
    if (content.baseAmount) {
        auto* baseAmount = new StyledLabel(
            *content.baseAmount, FontSpec(TextStyle::Subheadline, std::nullopt, true), DesignTokens::secondary());
        baseAmount->setObjectName(QStringLiteral("headerBaseAmount"));
        right->addWidget(baseAmount, 0, Qt::AlignRight);
    }
    // Keeps the amounts at the top when the title at the left wraps to a second line.
    right->addStretch(1);
    titleLine->addLayout(right);
    column->addLayout(titleLine);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    chips->addWidget(new ExpensePaymentChip(state));
    // The list can hold empty places for badges that do not apply; they are skipped, so no gap
    // appears between the chips.
    for (const std::optional<ExpenseBadge>& badge : ExpenseBadge::badges(expense))
        if (badge)
            chips->addWidget(new ExpenseBadgeLabel(*badge));
    chips->addStretch(1);
    column->addLayout(chips);
    if (content.stateLine) {
        auto* line = new StyledLabel(
            *content.stateLine, FontSpec(TextStyle::Subheadline), ExpenseColors::color(state.color()));
        line->setObjectName(QStringLiteral("headerStateLine"));
        column->addWidget(line);
    }
    return card;
}

// Builds the scrolling column: header, notices, then the cards in a fixed order. The returned
// widget has no parent; the scroll area that receives it takes ownership. Notes and change log get
// a card only when they have content.
QWidget* ExpenseDetailView::buildDataColumn(bool withOriginalCard)
{
    Expense& expense = *m_expense;
    const CompanyCountry country = ExpenseCompanyRules::companyCountry(expense, m_services.currentProfile, m_context);
    const bool compact = width() > 0 && width() < compactWidth;

    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    const int padding = compact ? 16 : 24;
    centre->setContentsMargins(padding, padding, padding, padding);
    auto* content = new QWidget(holder);
    content->setObjectName(QStringLiteral("dataColumn"));
    // The column may grow wider when it stands alone (760) than beside the original (640); beyond
    // that the rest of the width stays empty.
    content->setMaximumWidth(withOriginalCard ? 760 : 640);
    centre->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    column->addWidget(buildHeader());
    addNotices(column, country);
    // Creates a card, adds it to the column and records it for card(). Cards appear in the order
    // of these calls. The lambda holds references to local variables and must not be kept beyond
    // this method.
    const auto addCard = [&](const QString& title, const QString& icon) {
        auto* card = new CardContainer(title, icon);
        // card() finds a card by this name, so it has to stay equal to the title.
        card->setObjectName(title);
        card->setCompact(compact);
        // The usual spacing; the original card and the change log set their own afterwards.
        card->contentLayout()->setSpacing(12);
        m_cards.append(card);
        column->addWidget(card);
        return card;
    };

    if (withOriginalCard)
        fillOriginalCard(addCard(QStringLiteral("Original"), QStringLiteral("doc")));
    addRows(addCard(QStringLiteral("Beleg"), QStringLiteral("doc.text"))->contentLayout(),
        Content::documentRows(expense, country));
    addRows(addCard(QStringLiteral("Beträge"), QStringLiteral("eurosign.circle"))->contentLayout(),
        Content::amountRows(expense, country));
    fillPaymentCard(addCard(QStringLiteral("Zahlung"), QStringLiteral("creditcard")));
    fillSupplierCard(addCard(QStringLiteral("Lieferant"), QStringLiteral("truck.box")));

    if (const std::optional<Content::Notes> notes = Content::notes(expense)) {
        CardContainer* card = addCard(notes->title, QStringLiteral("note.text"));
        auto* body = new StyledLabel(notes->text, FontSpec(TextStyle::Body), DesignTokens::primary());
        body->setWordWrap(true);
        // Lets the user select and copy part of the notes.
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        card->contentLayout()->addWidget(body);
    }

    // Computed before the card is made, so that an expense without recorded changes gets no empty
    // card.
    const QList<ExpenseChangeFormatter::Entry> entries = ExpenseChangeFormatter::entries(expense, country);
    if (!entries.isEmpty())
        fillChangeLogCard(addCard(QStringLiteral("Änderungsprotokoll"), QStringLiteral("clock.arrow.circlepath")), entries);
    column->addStretch(1);
    return holder;
}

// Adds the review and the lock notice above the cards, each only when its condition holds; both
// can appear together.
void ExpenseDetailView::addNotices(QVBoxLayout* column, const CompanyCountry& country)
{
    const Expense& expense = *m_expense;
    // The old notices go away with the old body. Cleared here, a pointer stays null when its
    // notice is not shown this time.
    m_reviewNotice = nullptr;
    m_lockNotice = nullptr;
    if (Content::showsReviewNotice(expense)) {
        // Without an editor the notice still appears, but offers no button.
        std::optional<QString> action;
        if (m_services.editor)
            action = text("Jetzt prüfen");
        m_reviewNotice = new ExpenseNoticeCard(QStringLiteral("exclamationmark.circle.fill"), DesignTokens::orange(),
            text("Bitte prüfen"), text("expense.review.message"), action, [this] { showEditor(); });
        m_reviewNotice->setObjectName(QStringLiteral("reviewNotice"));
        column->addWidget(m_reviewNotice);
    }
    if (Content::showsLockNotice(expense)) {
        m_lockNotice = new ExpenseNoticeCard(QStringLiteral("lock.fill"), DesignTokens::secondary(),
            Content::lockNoticeTitle(expense), ExpenseLockTexts::lockedMessage(country));
        m_lockNotice->setObjectName(QStringLiteral("lockNotice"));
        column->addWidget(m_lockNotice);
    }
}

// Stands in for the pane when no original is stored. An own receipt gets its own wording, chosen
// by the document kind.
void ExpenseDetailView::fillOriginalCard(CardContainer* card)
{
    const Expense& expense = *m_expense;
    card->contentLayout()->setSpacing(10);
    const bool ownReceipt
        = ExpenseDocumentKind::fromRawValue(expense.documentKindRaw()) == ExpenseDocumentKind::ownReceipt;
    auto* message = new StyledLabel(text(ownReceipt ? QStringLiteral("expense.original.none.ownReceipt")
                                                    : QStringLiteral("expense.original.none")),
        FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
    message->setObjectName(QStringLiteral("noOriginal"));
    message->setWordWrap(true);
    card->contentLayout()->addWidget(message);
    if (m_services.editor) {
        auto* add = new ModernActionButton(QStringLiteral("Datei hinzufügen"), QStringLiteral("paperclip"),
            ModernActionButton::ActionStyle::Secondary);
        add->setObjectName(QStringLiteral("addFile"));
        // The file is added in the editor; this screen attaches nothing itself.
        connect(add, &ModernActionButton::clicked, this, &ExpenseDetailView::showEditor);
        card->contentLayout()->addWidget(add, 0, Qt::AlignLeft);
    }
}

// Shows the payment state as of this moment, the payment rows and the toggle button. The state is
// not refreshed by a timer, so a state that depends on the date changes on screen only with the
// next rebuild.
void ExpenseDetailView::fillPaymentCard(CardContainer* payment)
{
    const Expense& expense = *m_expense;
    const ExpensePaymentState state = ExpenseDisplay::paymentState(expense, Date::now());
    const std::optional<ExpensePaymentMethod> method
        = ExpensePaymentMethod::fromRawValue(expense.paymentMethodRaw().value_or(QString()));
    auto* stateLine = new StyledLabel(
        state.text(method), FontSpec(TextStyle::Body, QFont::Medium), ExpenseColors::color(state.color()));
    stateLine->setObjectName(QStringLiteral("paymentState"));
    payment->contentLayout()->addWidget(stateLine);
    addRows(payment->contentLayout(), Content::paymentRows(expense));
    auto* toggle = new ModernActionButton(
        Content::paymentToggleTitle(expense), Content::paymentToggleSymbol(expense), ModernActionButton::ActionStyle::Secondary);
    toggle->setObjectName(QStringLiteral("paymentToggle"));
    // The click changes the expense and not the button; title and symbol follow when the screen is
    // rebuilt.
    connect(toggle, &ModernActionButton::clicked, this, &ExpenseDetailView::togglePayment);
    payment->contentLayout()->addWidget(toggle, 0, Qt::AlignLeft);
}

// Shows the supplier as a link to its own screen, or a note when there is none. A supplier that is
// deleted or has lost its context counts as none, so that its name is not read from a dead object.
void ExpenseDetailView::fillSupplierCard(CardContainer* supplierCard)
{
    Supplier* supplier = m_expense->supplier();
    if (supplier && supplier->isValid() && !supplier->isDeleted() && supplier->managedObjectContext()) {
        auto* link = new QPushButton;
        link->setObjectName(QStringLiteral("supplierLink"));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
        // The labels lie inside the button, so the whole row can be clicked and shows the hand
        // cursor.
        auto* linkRow = new QHBoxLayout(link);
        linkRow->setContentsMargins(0, 0, 0, 0);
        linkRow->setSpacing(12);
        auto* names = new QVBoxLayout;
        names->setSpacing(3);
        names->addWidget(new StyledLabel(
            supplier->name().trimmed(), FontSpec(TextStyle::Body, QFont::Medium), DesignTokens::primary()));
        if (const QString city = supplier->cityLine(); !city.isEmpty())
            names->addWidget(new StyledLabel(city, FontSpec(TextStyle::Subheadline), DesignTokens::secondary()));
        linkRow->addLayout(names, 1);
        linkRow->addWidget(new SymbolView(QStringLiteral("chevron.right"),
            FontSpec(TextStyle::Caption, QFont::DemiBold), DesignTokens::quaternary()));
        // A push button computes its size from its own text and icon and ignores a layout inside
        // it. Without this minimum the two lines of name and city would be squeezed.
        link->setMinimumHeight(linkRow->sizeHint().height());
        // The supplier can be deleted while the card is still shown, so it is checked again at the
        // click. Without the service, or when the service returns no screen, the click does
        // nothing.
        connect(link, &QPushButton::clicked, this, [this, supplier] {
            if (m_services.supplierDetail && supplier->isValid() && !supplier->isDeleted())
                if (QWidget* screen = m_services.supplierDetail(*supplier))
                    push(screen);
        });
        supplierCard->contentLayout()->addWidget(link);
    } else {
        auto* none = new StyledLabel(
            text("expense.supplier.none"), FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
        none->setObjectName(QStringLiteral("noSupplier"));
        none->setWordWrap(true);
        supplierCard->contentLayout()->addWidget(none);
    }
}

// Lists the changes, shortened by Content::listedChanges() until the user asks for all. Each entry
// is a widget of its own with title and date on one line and the change below, if it has a text.
void ExpenseDetailView::fillChangeLogCard(CardContainer* card, const QList<ExpenseChangeFormatter::Entry>& entries)
{
    QVBoxLayout* log = card->contentLayout();
    // The entries bring their own margins of 8 above and below, so the dividers lie evenly between
    // them.
    log->setSpacing(0);
    const QList<ExpenseChangeFormatter::Entry> listed = Content::listedChanges(entries, m_showsAllChanges);
    for (const ExpenseChangeFormatter::Entry& entry : listed) {
        auto* item = new QWidget;
        item->setObjectName(QStringLiteral("changeEntry"));
        auto* itemColumn = new QVBoxLayout(item);
        itemColumn->setContentsMargins(0, 8, 0, 8);
        itemColumn->setSpacing(3);
        auto* first = new QHBoxLayout;
        first->setSpacing(8);
        first->addWidget(
            new StyledLabel(entry.title, FontSpec(TextStyle::Subheadline, QFont::Medium), DesignTokens::primary()),
            1);
        auto* date = new StyledLabel(Content::changeDateText(entry.date),
            FontSpec(TextStyle::Caption, std::nullopt, true), DesignTokens::secondary());
        first->addWidget(date);
        itemColumn->addLayout(first);
        if (const std::optional<QString> change = Content::changeText(entry)) {
            auto* changeLabel = new StyledLabel(*change, FontSpec(TextStyle::Caption), DesignTokens::secondary());
            changeLabel->setWordWrap(true);
            changeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
            itemColumn->addWidget(changeLabel);
        }
        log->addWidget(item);
        // No divider after the last entry. The comparison is by id, so the ids within the list
        // must be unique; a repeated one would also lose the divider of the earlier entry.
        if (entry.id != listed.last().id)
            log->addWidget(detailDivider());
    }
    // The button appears only when entries were held back, and it names the total: with 5 of 12
    // entries listed it says 12.
    if (listed.size() < entries.size()) {
        auto* all = new QPushButton(
            LocalizedStrings::plural(QStringLiteral("Alle %lld Einträge anzeigen"), entries.size()));
        all->setObjectName(QStringLiteral("showAllChanges"));
        all->setFlat(true);
        all->setCursor(Qt::PointingHandCursor);
        all->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: none; padding: 8px 0 0 0; text-align: left; }")
                .arg(DesignTokens::accent().name()));
        connect(all, &QPushButton::clicked, this, &ExpenseDetailView::showAllChanges);
        log->addWidget(all, 0, Qt::AlignLeft);
    }
}

// Nothing here resets the flag, so the full list stays open through later rebuilds of this screen.
void ExpenseDetailView::showAllChanges()
{
    m_showsAllChanges = true;
    rebuild();
}

// Finds a card of the current body by its title. Null when there is none, for example for
// "Original" while the split layout is shown. The pointer is valid only until the next rebuild.
CardContainer* ExpenseDetailView::card(const QString& title) const
{
    for (CardContainer* card : m_cards)
        if (card->objectName() == title)
            return card;
    return nullptr;
}

// ---- Navigation ---------------------------------------------------------------------------------------

void ExpenseDetailView::push(QWidget* screen, bool withBackBar)
{
    // At most one screen lies above the detail; an earlier one is removed before the next takes
    // its place.
    popToDetail();
    if (withBackBar) {
        m_pushed
            = PushedPage::push(*m_pages, screen, ExpenseDisplay::displayTitle(*m_expense), [this] { popToDetail(); });
    } else {
        m_pushed = screen;
        m_pages->addWidget(screen);
        m_pages->setCurrentWidget(screen);
    }
}

// Returns to the main page and removes the pushed screen. Also used as a slot, for the back bar
// and for a duplicate that asks to be closed.
void ExpenseDetailView::popToDetail()
{
    PushedPage::pop(*m_pages, m_main, m_pushed);
}

QWidget* ExpenseDetailView::pushedScreen() const
{
    return m_pushed;
}

// Opens the editor in place of the detail. The edit button, the review notice and the button for
// adding a file all lead here, so the check for a missing editor or expense is made once, at this
// point.
void ExpenseDetailView::showEditor()
{
    if (!m_services.editor || isGone())
        return;
    // The editor takes the detail's place until it is dismissed.
    QPointer<ExpenseDetailView> self(this);
    // The editor calls back when it is dismissed, possibly after this screen is gone, hence the
    // guarded pointer. The work waits for the next turn of the event loop, so the editor is not
    // removed while its own call is still running.
    if (QWidget* editor = m_services.editor(*m_expense, [self] {
            if (self)
                QTimer::singleShot(0, self, [self] {
                    self->popToDetail();
                    // close() refuses while the editor holds input, so an expense that went away
                    // in the meantime is dealt with only now. Otherwise the focus returns to the
                    // edit button.
                    if (self->isGone())
                        self->close();
                    else
                        FocusReturn::returnFromEditor(self->m_edit, self->m_main);
                });
        }))
        push(editor, false);
}

// Shows the original large, in its own viewer. The original is fetched anew at the click, since it
// may have been removed since the pane was built.
void ExpenseDetailView::showOriginal()
{
    if (isGone())
        return;
    ExpenseDocument* original = m_expense->originalDocument();
    if (!original)
        return;
    ExpenseOriginalViewer::present(ExpenseOriginalSource::stored(*original), ExpenseDisplay::displayTitle(*m_expense),
        std::nullopt, m_services.eInvoice, this);
}

// The host presents the duplicate and reports the id of the saved expense, which may happen long
// after this call. The guarded pointer drops the report if the screen is gone by then.
void ExpenseDetailView::requestDuplicate()
{
    if (!m_services.presentDuplicate || isGone())
        return;
    QPointer<ExpenseDetailView> self(this);
    m_services.presentDuplicate(this, *m_expense, [self](const QUuid& id) {
        if (self)
            self->openDuplicate(id);
    });
}

void ExpenseDetailView::openDuplicate(const QUuid& id)
{
    // Not at once: the editor that saved is still closing.
    QTimer::singleShot(0, this, [this, id] {
        if (!m_services.expenseDetail)
            return;
        // Looked up by id in this screen's own context. If the expense is not found there, the
        // detail simply stays.
        Expense* duplicate = Expense::fetch(id, m_context);
        if (!duplicate)
            return;
        if (QWidget* screen = m_services.expenseDetail(*duplicate)) {
            // The duplicate trashed from its own detail returns here.
            if (auto* detail = qobject_cast<ExpenseDetailView*>(screen))
                connect(detail, &ExpenseDetailView::closeRequested, this, &ExpenseDetailView::popToDetail);
            push(screen);
        }
    });
}

// ---- Actions ------------------------------------------------------------------------------------------

void ExpenseDetailView::togglePayment()
{
    if (!isGone())
        ExpensePaymentToggle::toggleAndSavePaymentStatus(m_expense);
}

// Shows one alert at a time and takes care of its deletion. open() returns at once without waiting
// for an answer, so callers connect their buttons beforehand and the chosen action runs later as a
// slot.
void ExpenseDetailView::showAlert(QMessageBox* alert)
{
    if (m_alert)
        m_alert->close();
    m_alert = alert;
    // Each alert is created for one use; closing it, also from here for a newer one, deletes it.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

// Reads the original in the background and then hands it to the export service. Everything needed
// from the expense is taken first, because the expense can be gone by the time the bytes arrive.
void ExpenseDetailView::saveOriginal()
{
    if (isGone())
        return;
    ExpenseDocument* original = m_expense->originalDocument();
    if (!original)
        return;
    const ExpenseOriginalSource source = ExpenseOriginalSource::stored(*original);
    // An unknown type leaves the extension empty and falls back to the general binary MIME type
    // below, so the file can still be saved.
    const std::optional<FileType> type = source.contentType() ? FileTypes::find(*source.contentType()) : std::nullopt;
    const QString fileName
        = Content::originalFileName(*m_expense, *original, type ? type->preferredExtension : QString());
    const QString mimeType
        = type && !type->mimeType.isEmpty() ? type->mimeType : QStringLiteral("application/octet-stream");
    // A child of this screen: if the screen closes during the read, the watcher goes with it and
    // no save dialog or alert follows.
    auto* watcher = new QFutureWatcher<std::optional<QByteArray>>(this);
    // Connected before setFuture(), so that a read that finishes at once is not missed. The
    // handler runs in the thread of this screen and may therefore open windows.
    connect(watcher, &QFutureWatcher<std::optional<QByteArray>>::finished, this, [this, watcher, fileName, mimeType] {
        watcher->deleteLater();
        const std::optional<QByteArray> bytes = watcher->result();
        // No value means the original could not be read; the user is told and nothing is exported.
        if (!bytes) {
            showAlert(new HouseAlert(QMessageBox::Warning, text("Export fehlgeschlagen"),
                text("expense.original.loadFailed"), QMessageBox::Ok, this));
            return;
        }
        // The stored name comes from outside: the export service makes it a plain name.
        ExportService::save(ExportFile::attachment(*bytes, fileName, mimeType), {}, this);
    });
    // bytesReader() itself is called here; only the function it returns runs on a pool thread, so
    // a large file does not block the window.
    watcher->setFuture(QtConcurrent::run(source.bytesReader()));
}

// Asks before trashing and names the retention period of 30 days. A locked expense cannot be
// trashed, so the question is not even asked.
void ExpenseDetailView::requestTrash()
{
    if (isGone() || m_expense->isLocked())
        return;
    auto* alert = new HouseAlert(QMessageBox::Warning, text("Ausgabe löschen?"),
        LocalizedStrings::plural(QStringLiteral("expense.trash.confirm %lld"), trashRetentionDays),
        QMessageBox::NoButton, this);
    alert->addButton(text("Abbrechen"), QMessageBox::RejectRole);
    QPushButton* trash = alert->addButton(text("In den Papierkorb"), QMessageBox::DestructiveRole);
    trash->setObjectName(QStringLiteral("confirmTrash"));
    // Only this button leads to moveToTrash(); cancelling or closing the alert changes nothing.
    connect(trash, &QPushButton::clicked, this, &ExpenseDetailView::moveToTrash);
    showAlert(alert);
}

// Marks the expense as trashed and saves; the record itself is not deleted here. The conditions
// are checked again, because the expense can be locked or removed while the question is open.
void ExpenseDetailView::moveToTrash()
{
    if (isGone() || m_expense->isLocked())
        return;
    // The expense's own context, which isGone() has just shown to exist.
    ObjectContext* context = m_expense->managedObjectContext();
    // Taken before the first change, so that a failed save can undo exactly what follows.
    const ChangeSnapshot snapshot = context->changeSnapshot();
    // One moment for both fields, so the time of trashing and the time of the last update agree.
    const Date now = Date::now();
    m_expense->setTrashedAt(now);
    m_expense->setUpdatedAt(now);
    const Status saved = context->saveIfChanged();
    if (!saved) {
        // Rolled back before the report, which tells the user that the action was reverted.
        context->rollBack(snapshot);
        reportSaveFailure(saved.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
        return;
    }
    // The change notification may already have closed the screen; the second call then has no
    // effect.
    close();
}

// Asks before locking, with a text that depends on the country of the company. An expense already
// locked gets no question.
void ExpenseDetailView::requestLock()
{
    if (isGone() || m_expense->isLocked())
        return;
    const CompanyCountry country
        = ExpenseCompanyRules::companyCountry(*m_expense, m_services.currentProfile, m_context);
    auto* alert = new HouseAlert(QMessageBox::Question, text("Ausgabe festschreiben?"),
        ExpenseLockTexts::confirmMessage(country), QMessageBox::NoButton, this);
    alert->addButton(text("Abbrechen"), QMessageBox::RejectRole);
    QPushButton* lock = alert->addButton(text("Festschreiben"), QMessageBox::AcceptRole);
    lock->setObjectName(QStringLiteral("confirmLock"));
    connect(lock, &QPushButton::clicked, this, &ExpenseDetailView::confirmLock);
    showAlert(alert);
}

// Counts and announces the lock only after it has been saved; after a failure the user gets the
// error report alone.
void ExpenseDetailView::confirmLock()
{
    if (!lockExpense())
        return;
    ++m_lockFeedback;
    Motion::postAccessibilityAnnouncement(text("announce.expenseLocked"));
}

// Locks and saves without asking, and returns true only when the save succeeded. On failure the
// snapshot restores the state before lock(), so the expense does not look locked on screen while
// the store holds it unlocked.
bool ExpenseDetailView::lockExpense()
{
    if (isGone())
        return false;
    ObjectContext* context = m_expense->managedObjectContext();
    const ChangeSnapshot snapshot = context->changeSnapshot();
    m_expense->lock(Date::now());
    const Status saved = context->saveIfChanged();
    if (!saved) {
        context->rollBack(snapshot);
        reportSaveFailure(saved.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
        return false;
    }
    return true;
}
