// The quote detail screen: its header, content cards, action tiles and document and status cards.
#include "quotes/views/QuoteDetailView.h"

#include "company/views/CompanyMismatchNotice.h"
#include "einvoice/archive/DocumentArchiveList.h"
#include "export/ExportFile.h"
#include "export/views/ExportService.h"
#include "invoices/editor_views/InvoiceActionCard.h"
#include "invoices/editor_views/InvoiceActionColors.h"
#include "invoices/editor_views/InvoiceDetailEntryRow.h"
#include "lists/QuoteRowMenu.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "numbering/vocabulary/DocumentKindWords.h"
#include "quotes/DeliveryNoteService.h"
#include "quotes/OrderConfirmationService.h"
#include "quotes/QuoteDetailContent.h"
#include "quotes/QuoteFollowUpMail.h"
#include "quotes/views/DeliveryNoteHintRow.h"
#include "quotes/views/DeliveryNotesCard.h"
#include "quotes/views/DepositInvoiceSheet.h"
#include "quotes/views/FollowUpSheetParts.h"
#include "quotes/views/QuoteDetailContentCards.h"
#include "quotes/views/QuoteDetailFollowUps.h"
#include "quotes/views/QuotePartialInvoiceSheet.h"
#include "settings/PDFPreviewItem.h"
#include "settings/views/PDFPreviewSheet.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CurrencyStore.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/DisabledWhileIssuing.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/ScrollPage.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Element = QuoteDetailActions::Element;

// The header card and the converted banner: a faint fill of their tint with a border of it.
RoundedBox* tintedBox(const QString& name, const QColor& tint, double fillOpacity)
{
    // The caller chooses the fill strength (0.04 for the header card, 0.06 for the converted
    // banner) while the border stays at 0.15, so the edge stands out from the fill. The box has no
    // parent yet; the layout it is added to gives it one.
    auto* box = new RoundedBox(12);
    box->setObjectName(name);
    box->setFill(DesignTokens::withOpacity(tint, fillOpacity));
    box->setBorder(DesignTokens::withOpacity(tint, 0.15));
    return box;
}

QWidget* statusTile(const QString& symbol, const QColor& tint)
{
    // The local box hides the function of the same name from here to the end of the body.
    auto* statusTile = new RoundedBox(12);
    statusTile->setFixedSize(56, 56);
    statusTile->setFill(DesignTokens::withOpacity(tint, 0.12));
    auto* tileLayout = new QVBoxLayout(statusTile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    // With the margins at 0 the whole 56 x 56 square is available, and the alignment keeps the
    // symbol at its own size in the middle.
    tileLayout->addWidget(new SymbolView(symbol, FontSpec(TextStyle::Title2), tint, statusTile), 0, Qt::AlignCenter);
    return statusTile;
}

// The object name set here is what showsExpiredBadge() searches for, so the two must change
// together.
QLabel* expiredBadge()
{
    auto* badge = new QLabel(QStringLiteral("ABGELAUFEN"));
    badge->setObjectName(QStringLiteral("expiredBadge"));
    badge->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 6px; padding: 4px 8px;"
                                        "font-weight: 700; font-size: 11px;")
                             .arg(DesignTokens::orange().name()));
    return badge;
}

// Returns a layout without a parent. Adding it to the header row with addLayout() hands its labels
// to the card, so it must be added to a layout to be shown and released.
QLayout* grossAmount(double grossTotal)
{
    auto* amounts = new QVBoxLayout;
    amounts->setSpacing(3);
    auto* gross = new StyledLabel(CurrencyStore::format(grossTotal), FontSpec(TextStyle::Title, QFont::Bold, true),
        DesignTokens::primary());
    gross->setAlignment(Qt::AlignRight);
    amounts->addWidget(gross);
    auto* grossCaption = new StyledLabel(LocalizedStrings::text(QStringLiteral("Brutto")), FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
    grossCaption->setAlignment(Qt::AlignRight);
    amounts->addWidget(grossCaption);
    return amounts;
}

// Built by buildHeaderCard() while the quote is locked; the same isLocked() check keeps the edit
// button out of the toolbar.
QLayout* lockNote()
{
    auto* lock = new QHBoxLayout;
    lock->setSpacing(6);
    lock->addWidget(new SymbolView(QStringLiteral("lock"), FontSpec(TextStyle::Subheadline), DesignTokens::secondary()));
    auto* note = new StyledLabel(
        LocalizedStrings::text(QStringLiteral("quote.locked.note")),
        FontSpec(TextStyle::Subheadline), DesignTokens::secondary());
    note->setObjectName(QStringLiteral("lockNote"));
    // Together with the stretch of 1 below, the text takes the width beside the symbol and
    // continues on further lines instead of forcing the card wider.
    note->setWordWrap(true);
    lock->addWidget(note, 1);
    return lock;
}

} // namespace

// The key is the same cast that makeTile() uses. Null comes back for an element that is not
// offered and also for one drawn as a card, since cards are not entered in the map. A returned
// pointer holds until the next redraw() replaces the page.
QAbstractButton* QuoteDetailView::tile(Element element) const
{
    return m_tiles.value(static_cast<int>(element), nullptr);
}

// Finds a row by the name given to addActionRow(), which includes "duplicateQuote" from the
// duplicate card. As with tile(), the pointer ends with the page it was drawn on.
QAbstractButton* QuoteDetailView::actionRow(const QString& name) const
{
    return m_rows.value(name, nullptr);
}

// Empty until a header has been built, because buildHeaderTitles() sets the label.
QString QuoteDetailView::headerStatusText() const
{
    return m_statusLabel ? m_statusLabel->text() : QString();
}

// Answers from the drawn page, not from the quote: a quote that expires while the screen stands
// open changes the answer only after the next redraw(). Before the first page is set the result is
// false.
bool QuoteDetailView::showsExpiredBadge() const
{
    return m_scroll->widget() && m_scroll->widget()->findChild<QLabel*>(QStringLiteral("expiredBadge"));
}

// Builds a complete new page and swaps it in at the end. The build methods called on the way
// refill the members that point into the page (tiles, rows, status label, edit and delete
// buttons), so all of them refer to the new page when redrawn() is emitted.
void QuoteDetailView::redraw()
{
    // For a deleted quote the former page stays as it is and redrawn() is not emitted, so nobody
    // may wait for the signal unconditionally.
    if (!m_quote || m_quote->isDeleted())
        return;
    // Emptied before building, because an element that is no longer offered would otherwise keep
    // its entry, pointing to a button that goes away with the former page.
    m_tiles.clear();
    m_rows.clear();
    // May be null when no company is set up. The page is drawn all the same, and the cards for
    // details, notes and totals receive the null pointer.
    CompanyProfile* company = profile();
    // The content is at most 1200 wide and centred.
    auto* page = new ScrollPage;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(24, 16, 24, 24);
    auto* content = new QWidget;
    content->setMaximumWidth(1200);
    // The content takes the width first; beyond its maximum the two sides share what is left.
    centring->addStretch(0);
    // On a page 1600 wide the margins leave 1552; the content stops at 1200 and the remaining 352
    // become 176 on either side. On a page 1000 wide the content gets the whole 952.
    centring->addWidget(content, 1);
    centring->addStretch(0);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(buildHeader());
    // A client of another company than the quote's is pointed out.
    const Client* client = m_quote->client();
    // The notice is added on every redraw and receives both companies to compare. A quote without
    // a client passes no second company, which is different from a client whose own company is
    // unset.
    column->addWidget(new CompanyMismatchNotice(CompanyScope::fromCompanyID(m_quote->companyID()),
        client ? std::optional<CompanyScope>(CompanyScope::fromCompanyID(client->companyID())) : std::nullopt));

    // Left the client and the quote's data, right the positions, the amounts and what can be done.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(20);
    auto* left = new QWidget;
    // The left column has stretch 0 and the right one stretch 1, so extra width goes to the right.
    // With content 1200 wide, the left takes at most 340 and the gap 20, which leaves at least 840
    // for positions and amounts.
    left->setMinimumWidth(260);
    left->setMaximumWidth(340);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(20);
    leftColumn->addWidget(QuoteDetailContentCards::client(*m_quote));
    leftColumn->addWidget(QuoteDetailContentCards::details(*m_quote, company));
    // The notes card can be missing, unlike the two cards above; the null check keeps an empty
    // place out of the column.
    if (CardContainer* notes = QuoteDetailContentCards::notes(*m_quote, company))
        leftColumn->addWidget(notes);
    // The two columns are rarely equally tall. The stretch at the end takes up the difference, so
    // the cards stay at the top instead of being spread over the height.
    leftColumn->addStretch(1);
    columns->addWidget(left, 0);

    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(20);
    rightColumn->addWidget(QuoteDetailContentCards::positions(*m_quote));
    rightColumn->addWidget(QuoteDetailContentCards::totals(*m_quote, company));
    // Nothing else starts while the quote is being issued.
    rightColumn->addWidget(disabledWhileIssuing(buildActions(), m_quote));
    rightColumn->addStretch(1);
    columns->addWidget(right, 1);
    column->addLayout(columns);
    column->addStretch(1);
    // The scroll area takes ownership of the page and deletes the one it held. From here on,
    // pointers to the former tiles, rows and labels are invalid.
    m_scroll->setWidget(page);
    // Emitted last, so a listener can already reach the new buttons through tile(), actionRow()
    // and editButton().
    Q_EMIT redrawn();
}

// The header state is read once for one moment and passed on, so label, symbol, colour and the
// expired badge agree with each other even if the quote expires while the page is being built.
QWidget* QuoteDetailView::buildHeader()
{
    const QuoteDetailActions::Header state = QuoteDetailActions::header(*m_quote, Date::now());
    auto* wrapper = new QWidget;
    auto* outer = new QVBoxLayout(wrapper);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);
    outer->addLayout(buildToolbar());
    outer->addWidget(buildHeaderCard(state));
    return wrapper;
}

QLayout* QuoteDetailView::buildToolbar()
{
    // Changing and deleting sit above the card; nothing is offered that would only refuse: no
    // edit while locked, no delete with archived documents.
    m_editButton = nullptr;
    // Both members start from null, so editButton() and deleteButton() report "not offered" rather
    // than a button of the former page when the conditions below fail.
    m_deleteButton = nullptr;
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(8);
    auto* title = new StyledLabel(QuoteDetailActions::navigationTitle(*m_quote), { TextStyle::Title2, QFont::DemiBold },
        DesignTokens::primary());
    title->setObjectName(QStringLiteral("detailTitle"));
    // The stretch lets the title take the free width, which pushes the buttons to the right edge.
    toolbar->addWidget(title, 1);
    // A quote already in the trash gets neither button, whatever offersDeletion() says about it.
    if (!m_quote->isTrashed() && QuoteRowMenu::offersDeletion(*m_quote)) {
        m_deleteButton = new ModernActionButton(QStringLiteral("Löschen"), QStringLiteral("trash"),
            ModernActionButton::ActionStyle::Destructive);
        m_deleteButton->setObjectName(QStringLiteral("deleteQuote"));
        // The click leads to the confirmation, not directly to moveToTrash().
        connect(m_deleteButton, &QAbstractButton::clicked, this, &QuoteDetailView::confirmMoveToTrash);
        toolbar->addWidget(m_deleteButton);
    }
    // An empty factory means that no editor is installed, neither for this screen nor
    // process-wide; a button would then have nothing to open.
    if (editorFactory() && !m_quote->isTrashed() && !m_quote->isLocked(m_context)) {
        m_editButton = new ModernActionButton(QStringLiteral("Bearbeiten"), QStringLiteral("pencil"),
            ModernActionButton::ActionStyle::Primary);
        m_editButton->setObjectName(QStringLiteral("editQuote"));
        connect(m_editButton, &QAbstractButton::clicked, this, &QuoteDetailView::startEditing);
        // The layout receives what disabledWhileIssuing() returns, while m_editButton keeps the
        // button itself, so editButton() still gives the element that reacts to clicks.
        toolbar->addWidget(disabledWhileIssuing(m_editButton, m_quote));
    }
    return toolbar;
}

QWidget* QuoteDetailView::buildHeaderCard(const QuoteDetailActions::Header& state)
{
    // One tint serves the card's fill, its border and the status symbol, so the state's colour is
    // decided in a single place.
    const QColor tint(state.colorName);
    RoundedBox* card = tintedBox(QStringLiteral("quoteHeader"), tint, 0.04);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(24, 24, 24, 24);
    cardColumn->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(statusTile(state.symbol, tint), 0, Qt::AlignVCenter);
    // Only the titles have a stretch: they take the width left over between the status tile and
    // the gross amount.
    row->addLayout(buildHeaderTitles(state), 1);
    row->addLayout(grossAmount(m_quote->grossTotal()));
    cardColumn->addLayout(row);
    // The column has spacing 0, so the gap of 14 is added together with the note; an unlocked
    // quote shows no empty strip below the row.
    if (m_quote->isLocked(m_context)) {
        cardColumn->addSpacing(14);
        cardColumn->addLayout(lockNote());
    }
    return card;
}

QLayout* QuoteDetailView::buildHeaderTitles(const QuoteDetailActions::Header& state)
{
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    // headerStatusText() reads this label. The member is set anew with each header and belongs to
    // the page, not to the screen.
    m_statusLabel = new StyledLabel(state.label, FontSpec(TextStyle::Title2, QFont::DemiBold), DesignTokens::primary());
    m_statusLabel->setObjectName(QStringLiteral("quoteStatus"));
    titleLine->addWidget(m_statusLabel);
    // The badge stands beside the status label and does not replace it: the label keeps the text
    // of state.label.
    if (state.expired)
        titleLine->addWidget(expiredBadge(), 0, Qt::AlignVCenter);
    titleLine->addStretch(1);
    titles->addLayout(titleLine);
    // Both values go into one arg() call, which replaces them in a single pass. With two chained
    // calls, a quote number containing "%2" would have that part replaced by the date.
    titles->addWidget(new StyledLabel(QStringLiteral("%1 · %2").arg(m_quote->displayNumber(),
                                          QuoteDetailContent::dateText(m_quote->quoteDate())),
        FontSpec(TextStyle::Body), DesignTokens::secondary()));
    // This note and the one on the unconfirmed number are checked independently, so both can
    // appear, the trash note first.
    if (m_quote->isTrashed())
        titles->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("quote.trashed.note")),
            FontSpec(TextStyle::Subheadline), DesignTokens::red()));
    if (m_quote->numberNeedsConfirmation())
        titles->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("quote.numberUnconfirmed.note")),
            FontSpec(TextStyle::Subheadline), DesignTokens::orange()));
    return titles;
}

// Creates the tile, connects its click and enters it in m_tiles for tile(). Adding it to a layout
// is left to the caller; until then the tile has no parent.
QAbstractButton* QuoteDetailView::makeTile(Element element, const QString& symbol, const QColor& tint, const QString& title,
    const QString& subtitle, std::function<void()> action)
{
    auto* card = new InvoiceActionCard(symbol, Qt::white, tint, title, subtitle);
    // The name carries the numeric value of the element, so reordering the enumerators changes the
    // names by which tiles are found.
    card->setObjectName(QStringLiteral("tile%1").arg(static_cast<int>(element)));
    // With this screen as the context object, the action is disconnected when the screen is
    // destroyed, which the captured `this` in the actions relies on.
    connect(card, &QAbstractButton::clicked, this, std::move(action));
    m_tiles.insert(static_cast<int>(element), card);
    return card;
}

// Adds a row to a card and enters it in m_rows. The divider depends on what the column already
// holds: the first row finds a count of 0 and gets none, the second finds 1 and gets one before
// it.
QAbstractButton* QuoteDetailView::addActionRow(QVBoxLayout* column, const QString& name, const QString& symbol,
    const QColor& tint, const QString& title, const QString& subtitle, std::function<void()> action)
{
    // Rows after the first are set apart by a divider indented past the symbol column.
    if (column->count() > 0)
        column->addWidget(FollowUpSheetParts::divider(48));
    auto* row = new InvoiceDetailEntryRow(symbol, tint, title, subtitle);
    row->setObjectName(name);
    connect(row, &QAbstractButton::clicked, this, std::move(action));
    column->addWidget(row);
    // All cards share this one map, so a name must be unique on the whole page; a second row with
    // the same name would take the first one's place in actionRow().
    m_rows.insert(name, row);
    return row;
}

QWidget* QuoteDetailView::buildActions()
{
    // This list decides both what is offered and in which order. shownElements() returns it as it
    // stands, so it can name a follow-up card for which addFollowUpCard() had nothing to add.
    m_elements = QuoteDetailActions::elements(*m_quote, m_context);
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const QColor mint(0x00, 0xA8, 0x9D);
    const QColor teal(0x1E, 0x9B, 0xAF);
    for (Element element : m_elements) {
        // There is no default case, so a compiler with the usual warnings can point out an element
        // added later that is not drawn here.
        switch (element) {
        case Element::finalInvoice:
            column->addWidget(makeTile(element, QStringLiteral("checkmark.seal"), InvoiceActionColors::indigo(),
                QStringLiteral("Schlussrechnung erstellen"), QStringLiteral("Alle Positionen übernehmen, bezahlte Abschläge absetzen"),
                [this] { confirmFinalInvoice(); }));
            break;
        case Element::remainingLines:
        case Element::partialInvoice: {
            // Both elements open the same sheet and differ only in wording. The tile is still
            // entered under its own element, so tile() tells which of the two is offered.
            const bool remaining = element == Element::remainingLines;
            column->addWidget(makeTile(element, QStringLiteral("checklist"), mint,
                remaining ? QStringLiteral("Restliche Positionen abrechnen") : QStringLiteral("Einzelne Positionen abrechnen"),
                remaining ? QStringLiteral("Die noch offenen Positionen in Rechnung stellen")
                          : QStringLiteral("Nur ausgewählte Positionen in Rechnung stellen"),
                [this] { openPartialInvoiceSheet(); }));
            break;
        }
        case Element::convert:
            // The click goes to confirmConvert(), as the final invoice goes to
            // confirmFinalInvoice(); the deposit and partial invoices are settled in their sheets
            // instead.
            column->addWidget(makeTile(element, QStringLiteral("doc.badge.arrow.up"), InvoiceActionColors::green(),
                QStringLiteral("In Rechnung umwandeln"), QuoteDetailActions::convertSubtitle(*m_quote), [this] { confirmConvert(); }));
            break;
        case Element::deposit:
            column->addWidget(makeTile(element, QStringLiteral("percent"), teal, QStringLiteral("Abschlagsrechnung erstellen"),
                QuoteDetailActions::depositSubtitle(*m_quote), [this] { openDepositSheet(); }));
            break;
        case Element::markSent:
            column->addWidget(makeTile(element, QStringLiteral("paperplane.fill"), DesignTokens::blue(),
                QStringLiteral("Als versendet markieren"), DocumentKindWords(DocumentKind::quote).sentSubtitle(),
                [this] { markAsSent(); }));
            break;
        // From here on the elements are cards and do not go through makeTile(); the buttons inside
        // the duplicate, documents and status cards are reached through actionRow().
        case Element::convertedBanner: column->addWidget(buildConvertedBanner()); break;
        case Element::depositsCard:
        case Element::partialInvoicesCard:
        case Element::orderConfirmationCard:
        case Element::deliveryNotesCard: addFollowUpCard(element, column); break;
        case Element::documentsCard: column->addWidget(buildDocumentsCard()); break;
        case Element::duplicateCard: column->addWidget(buildDuplicateCard()); break;
        case Element::statusCard: column->addWidget(buildStatusCard()); break;
        }
    }
    return area;
}

void QuoteDetailView::openPartialInvoiceSheet()
{
    // The sheet reports the chosen lines through this callback. Without a company profile the
    // error appears and the callback returns before closing the sheet, so the selection is not
    // lost.
    auto* sheet = new QuotePartialInvoiceSheet(*m_quote, [this](const QList<QuoteLineItem*>& lines) {
        if (!profile())
            return showError(LocalizedStrings::text(QStringLiteral("company.profileNotSetUp")));
        // The sheet is looked up among the children because the callback is created before `sheet`
        // has its value and so cannot capture it.
        if (auto* open = findChild<QuotePartialInvoiceSheet*>())
            open->accept();
        // The invoice is created in the next turn of the event loop, after the closing sheet's own
        // handler has returned, so a message or screen that follows does not open from inside it.
        // The list copies pointers only; the lines themselves must still exist by then.
        QTimer::singleShot(0, this, [this, lines] { createPartialInvoice(lines); });
    }, this);
    FollowUpSheetParts::openWindowModal(sheet);
}

// Same course as the partial invoice: the sheet hands over its result, is closed, and the creation
// follows in the next turn.
void QuoteDetailView::openDepositSheet()
{
    auto* sheet = new DepositInvoiceSheet(m_context, *m_quote, [this](const QuoteDepositAllocation& allocation) {
        if (auto* open = findChild<DepositInvoiceSheet*>())
            open->accept();
        // The allocation is captured by value, because the reference passed in need not outlive
        // the callback. If the screen is destroyed first, the timer does not fire.
        QTimer::singleShot(0, this, [this, allocation] { createDepositInvoice(allocation); });
    }, this);
    FollowUpSheetParts::openWindowModal(sheet);
}

QWidget* QuoteDetailView::buildConvertedBanner()
{
    const QColor green = InvoiceActionColors::green();
    RoundedBox* banner = tintedBox(QStringLiteral("convertedBanner"), green, 0.06);
    auto* line = new QHBoxLayout(banner);
    line->setContentsMargins(18, 18, 18, 18);
    line->setSpacing(14);
    line->addWidget(new SymbolView(QStringLiteral("checkmark.seal.fill"), FontSpec(TextStyle::Title2), green, banner));
    line->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("quote.converted.banner")), FontSpec(TextStyle::Body, QFont::DemiBold),
        green, banner), 1);
    // The invoice made from the quote is one click away.
    if (const std::optional<QUuid> invoiceID = m_quote->convertedToInvoiceID();
        invoiceID && invoiceScreenFactory()) {
        // The banner keeps its text but gets no button when the stored id no longer leads to an
        // invoice.
        if (const Invoice* invoice = Invoice::fetch(*invoiceID, m_context)) {
            // A draft still waiting for its number is named as a draft, not by the pending-number text.
            const bool numbered = !invoice->invoiceNumber().isEmpty()
                || !invoice->customInvoiceNumber().value_or(QString()).trimmed().isEmpty();
            // The invoice number counts as soon as it is not empty, the custom number only if
            // something is left after trimming. With no invoice number and a custom number of two
            // blanks, the button reads "Rechnungsentwurf öffnen".
            const QString title = numbered
                ? LocalizedStrings::format(QStringLiteral("Rechnung %@ öffnen"), { invoice->displayNumber() })
                : LocalizedStrings::text(QStringLiteral("Rechnungsentwurf öffnen"));
            auto* open = new QPushButton(SymbolIcon::icon(QStringLiteral("arrow.right.circle")), title, banner);
            open->setObjectName(QStringLiteral("openConvertedInvoice"));
            open->setFlat(true);
            // The click keeps the id, not the invoice pointer: the invoice may be deleted while
            // the banner stands, and openInvoice() does nothing for an unknown id.
            const QUuid id = *invoiceID;
            connect(open, &QPushButton::clicked, this, [this, id] { openInvoice(id); });
            line->addWidget(open);
        }
    }
    return banner;
}

QWidget* QuoteDetailView::buildDuplicateCard()
{
    auto* card = new CardContainer(QStringLiteral("Duplizieren"), QStringLiteral("plus.square.on.square"));
    card->contentLayout()->setSpacing(0);
    // The row only emits the signal with this quote as the source. No copy is made here, so
    // without a connected presenter the click has no effect.
    addActionRow(card->contentLayout(), QStringLiteral("duplicateQuote"), QStringLiteral("plus.square.on.square"),
        DesignTokens::blue(), QStringLiteral("Angebot duplizieren"),
        QStringLiteral("Erstellt einen neuen Entwurf mit Kunde und Positionen – Angebotsdatum heute, Nummer beim Ausstellen"),
        [this] { Q_EMIT duplicateRequested(*m_quote); });
    return card;
}

QWidget* QuoteDetailView::buildStatusCard()
{
    auto* card = new CardContainer(QStringLiteral("Status ändern"), QStringLiteral("arrow.triangle.2.circlepath"));
    card->contentLayout()->setSpacing(0);
    // The current status only chooses the wording; which rows appear is decided by
    // statusChoices().
    const QuoteStatus current = QuoteDetailActions::storedStatus(*m_quote);
    for (QuoteStatus target : QuoteDetailActions::statusChoices(*m_quote, m_context)) {
        const QString name = QStringLiteral("status-%1").arg(target.rawValue());
        // The target is captured by value, since the loop variable is gone by the time a row is
        // clicked.
        auto apply = [this, target] { setStatus(target); };
        switch (target) {
        case QuoteStatus::sent:
            // Going back to sent means undoing an earlier decision: from rejected it takes back
            // the refusal, from any other status it is worded as taking back the acceptance.
            addActionRow(card->contentLayout(), name, QStringLiteral("arrow.uturn.backward"), DesignTokens::blue(),
                current == QuoteStatus::rejected ? QStringLiteral("Ablehnung zurücknehmen") : QStringLiteral("Annahme zurücknehmen"),
                QStringLiteral("Angebot wieder als versendet führen"), apply);
            break;
        case QuoteStatus::accepted:
            addActionRow(card->contentLayout(), name, QStringLiteral("checkmark.circle"), InvoiceActionColors::green(),
                QStringLiteral("Als angenommen markieren"),
                current == QuoteStatus::rejected ? QStringLiteral("Kunde hat doch noch zugesagt")
                                                 : QStringLiteral("Kunde hat das Angebot angenommen"),
                apply);
            break;
        case QuoteStatus::rejected:
            addActionRow(card->contentLayout(), name, QStringLiteral("xmark.circle"), DesignTokens::red(),
                QStringLiteral("Als abgelehnt markieren"), QStringLiteral("Kunde hat das Angebot abgelehnt"), apply);
            break;
        // Neither of these gets a row, even if it were among the choices; naming them keeps the
        // switch complete.
        case QuoteStatus::draft:
        case QuoteStatus::expired: break;
        }
    }
    return card;
}

QWidget* QuoteDetailView::buildDocumentsCard()
{
    auto* card = new CardContainer(QStringLiteral("Dokumente"), QStringLiteral("doc"));
    QVBoxLayout* rows = card->contentLayout();
    rows->setSpacing(0);
    const QColor blue = DesignTokens::blue();
    // The preview is the one output row that shows the quote without issuing it; export, print and
    // mail go through withIssuedPDF() and may give a draft its number first.
    addActionRow(rows, QStringLiteral("preview"), QStringLiteral("eye"), blue, QStringLiteral("PDF-Vorschau"),
        QStringLiteral("Angebot als PDF anzeigen"), [this] { previewPDF(); });
    addActionRow(rows, QStringLiteral("export"), QStringLiteral("square.and.arrow.up"), blue, QStringLiteral("PDF exportieren"),
        QStringLiteral("Als PDF-Datei speichern"), [this] { exportPDF(); });
    QAbstractButton* print = addActionRow(rows, QStringLiteral("print"), QStringLiteral("printer"), blue, QStringLiteral("Drucken"),
        QStringLiteral("Auf einem Drucker ausgeben"), [this] { printPDF(); });
    // The shortcut belongs to the row and is therefore set again on every redraw, along with the
    // new button.
    print->setShortcut(QKeySequence::Print);
    // Only where a mail program exists; the row names none.
    if (ExportService::canComposeMail())
        addActionRow(rows, QStringLiteral("mail"), QStringLiteral("envelope.fill"), blue, QStringLiteral("Per Mail senden"),
            QStringLiteral("Als PDF-Anhang an den Kunden senden"), [this] { mailPDF(); });
    // This row is for the first order confirmation. Once one exists, creating another is offered
    // on the order confirmation card, under the same isAllowed() check.
    if (!m_quote->hasOrderConfirmation()
        && OrderConfirmationService(m_context, makeIssuing(), true).isAllowed(*m_quote))
        addActionRow(rows, QStringLiteral("orderConfirmation"), QStringLiteral("checkmark.seal"), InvoiceActionColors::indigo(),
            QStringLiteral("Auftragsbestätigung erstellen"),
            QStringLiteral("Beauftragte Positionen bestätigen, das Angebot gilt danach als angenommen"),
            [this] { openOrderConfirmationSheet(); });
    const DeliveryNoteService::Source source(*m_quote);
    // There are three outcomes: with an archived delivery note this card shows nothing, as the
    // delivery notes card has its own way to create one; without one, an allowed quote gets the
    // row and any other the hint below, if there is one.
    if (!DocumentArchiveList::hasArchivedDeliveryNotes(*m_quote) && source.allowsDeliveryNote()) {
        addActionRow(rows, QStringLiteral("deliveryNote"), QStringLiteral("shippingbox"), InvoiceActionColors::brown(),
            QStringLiteral("Lieferschein erstellen"), QStringLiteral("Gelieferte Positionen und Mengen, ohne Preise"),
            [this] { openDeliveryNoteSheet(); });
    } else if (!DocumentArchiveList::hasArchivedDeliveryNotes(*m_quote)) {
        if (const std::optional<QString> hint = source.hint())
            rows->addWidget(new DeliveryNoteHintRow(*hint));
    }
    return card;
}

void QuoteDetailView::presentArchived(const DocumentArchiveList::Entry& entry, bool orderConfirmation)
{
    PDFPreviewItem item;
    // The archived bytes are shown as they are. Nothing is drawn again, so later changes to the
    // quote do not alter what the preview shows.
    item.data = entry.pdf;
    item.title = orderConfirmation ? QStringLiteral("Auftragsbestätigung") : entry.number;
    item.fileName = DeliveryNoteService::fileName(entry.number);
    // Without a mail program item.email stays unset.
    if (ExportService::canComposeMail()) {
        QPointer<QuoteDetailView> self(this);
        // The handler holds its own copy of the entry, because the reference passed in may be gone
        // when mail is chosen, and a guarded pointer, because the screen may be gone too.
        item.email = [self, entry, orderConfirmation] {
            if (!self)
                return;
            ExportService::mail(orderConfirmation ? QuoteFollowUpMail::orderConfirmation(*self->m_quote, self->profile(), entry)
                                                  : QuoteFollowUpMail::deliveryNote(*self->m_quote, self->profile(), entry),
                self);
        };
    }
    PDFPreviewSheet::present(std::move(item), this);
}

void QuoteDetailView::addFollowUpCard(Element element, QVBoxLayout* column)
{
    // Handlers are filled in per card; one left empty stands for an action that is not available,
    // as with mail and recreating below.
    QuoteDetailFollowUps::Actions actions;
    actions.openInvoice = [this](const QUuid& id) { openInvoice(id); };
    switch (element) {
    case Element::depositsCard:
        // A null card means there is nothing to show, and the column is left unchanged.
        if (CardContainer* card
            = QuoteDetailFollowUps::deposits(*m_quote, Invoice::depositsOfQuote(m_quote->id(), m_context), actions))
            column->addWidget(card);
        return;
    case Element::partialInvoicesCard:
        if (CardContainer* card = QuoteDetailFollowUps::partialInvoices(*m_quote, m_quote->partialInvoices(m_context), actions))
            column->addWidget(card);
        return;
    case Element::orderConfirmationCard: {
        const auto mail = [this](const DocumentArchiveList::Entry& entry) {
            ExportService::mail(QuoteFollowUpMail::orderConfirmation(*m_quote, profile(), entry), this);
        };
        actions.previewConfirmation = [this](const DocumentArchiveList::Entry& entry) { presentArchived(entry, true); };
        // A replaced confirmation does not go through presentArchived(): its preview has no mail
        // action and sets openFileName, as previewPDF() does, where current documents set
        // fileName.
        actions.viewReplacedConfirmation = [this](const DocumentArchiveList::Entry& entry) {
            PDFPreviewItem item;
            item.data = entry.pdf;
            item.title = QStringLiteral("Auftragsbestätigung");
            item.openFileName = DeliveryNoteService::fileName(entry.number);
            PDFPreviewSheet::present(std::move(item), this);
        };
        actions.exportConfirmation = [this](const DocumentArchiveList::Entry& entry) {
            ExportService::save(ExportFile::pdf(entry.pdf, DeliveryNoteService::fileName(entry.number)), {}, this);
        };
        if (ExportService::canComposeMail())
            actions.mailConfirmation = mail;
        // Checked again on each redraw, so the way to a new confirmation disappears once the
        // service no longer allows one for this quote.
        if (OrderConfirmationService(m_context, makeIssuing(), true).isAllowed(*m_quote))
            actions.recreateConfirmation = [this] { openOrderConfirmationSheet(); };
        column->addWidget(QuoteDetailFollowUps::orderConfirmation(*m_quote, actions));
        return;
    }
    case Element::deliveryNotesCard: {
        const DeliveryNoteService::Source source(*m_quote);
        auto* card = new DeliveryNotesCard(source.archive(), source.allowsDeliveryNote());
        card->setObjectName(QStringLiteral("deliveryNotesCard"));
        // The handler is set in any case; whether creating is allowed is passed to the card
        // separately in its constructor.
        card->setCreateHandler([this] { openDeliveryNoteSheet(); });
        const auto mail = [this](const DocumentArchiveList::Entry& entry) {
            ExportService::mail(QuoteFollowUpMail::deliveryNote(*m_quote, profile(), entry), this);
        };
        card->setEmailHandler(mail);
        card->setPreviewHandler([this](const DocumentArchiveList::Entry& entry) { presentArchived(entry, false); });
        column->addWidget(card);
        return;
    }
    // Reached only by elements that buildActions() draws itself; it passes just the four follow-up
    // cards to this method.
    default: return;
    }
}
