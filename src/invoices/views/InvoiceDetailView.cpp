// The invoice detail screen: faces, content, guards and the host operations.
#include "invoices/views/InvoiceDetailView.h"

#include "invoices/views/InvoiceDocumentBodyView.h"
#include "invoices/views/RelatedDocumentRow.h"
#include "model/Quote.h"

#include "ui/views/HouseAlert.h"
#include "ui/views/SheetDialog.h"

#include "company/CompanyDirectory.h"
#include "company/views/CompanyMismatchNotice.h"
#include "invoices/InvoiceDetailRules.h"
#include "invoices/views/InvoiceActionsHost.h"
#include "recurring/RecurringDuplicateRow.h"
#include "invoices/views/InvoiceAttachmentsDetailCard.h"
#include "invoices/views/InvoiceDetailIssuing.h"
#include "invoices/views/InvoiceDetailSections.h"
#include "invoices/views/InvoiceEditorView.h"
#include "ui/views/FocusReturn.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Reminder.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "numbering/issuing/TrashRetention.h"
#include "payments/PaymentBooking.h"
#include "payments/views/PaymentEntrySheet.h"
#include "settings/PDFPreviewItem.h"
#include "settings/views/PDFPreviewSheet.h"
#include "store/LocalizedStrings.h"
#include "ui/AppFontScale.h"
#include "store/ObjectContext.h"
#include "store/PersistentHistory.h"
#include "ui/views/CardContainer.h"
#include "ui/views/IssuingProgressOverlay.h"
#include "ui/views/Motion.h"
#include "ui/views/PushedPage.h"
#include "ui/views/ScrollPage.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using LocalizedStrings::text;

// Milliseconds given to after() before the initial action is performed, both when the screen is
// first shown and when the editor closes again.
constexpr int initialActionDelay = 450;
constexpr int wideLayoutWidth = 680;

} // namespace

// Sets up the parts that last as long as the screen (face stack, toolbar, scroll area), then fills
// the scroll area through build(). The invoice's ids are copied beside the pointer, so change
// notices can be compared with them without reading the invoice.
InvoiceDetailView::InvoiceDetailView(ObjectContext& context, Invoice& invoice, CompanyProfile* currentProfile,
    UserDefaults& defaults, Services services, std::optional<QUuid> parentInvoiceID,
    std::optional<DocumentMenuAction> initialAction, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_invoice(&invoice)
    , m_invoiceID(invoice.id())
    , m_originalID(invoice.originalInvoiceID())
    , m_currentProfile(currentProfile)
    , m_defaults(defaults)
    , m_services(std::move(services))
    , m_parentInvoiceID(parentInvoiceID)
    , m_initialAction(initialAction)
{
    setObjectName(QStringLiteral("invoiceDetail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The detail face stays in this stack for the life of the screen. The editor and pushed pages
    // are put beside it and taken out again when they close.
    m_faces = new QStackedWidget(this);
    layout->addWidget(m_faces);

    m_detailFace = new QWidget;
    m_detailColumn = new QVBoxLayout(m_detailFace);
    m_detailColumn->setContentsMargins(0, 0, 0, 0);
    m_detailColumn->setSpacing(0);
    // The toolbar lies outside the scroll area, so it is created once; build() replaces only the
    // scrolled content and brings the toolbar up to date separately.
    m_detailColumn->addWidget(InvoiceDetailSections::toolbar(*this));
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("detailScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_detailColumn->addWidget(m_scroll, 1);
    m_faces->addWidget(m_detailFace);
    // While this invoice is being issued, anywhere in the application, the progress shows over the content.
    m_issuingOverlay = new IssuingProgressOverlay(m_invoice, m_scroll);

    m_issuing = new InvoiceDetailIssuing(*this);
    connect(&m_context, &ObjectContext::objectsDidChange, this, &InvoiceDetailView::contextChanged);
    // Saves of other contexts: what they inserted is not among the context's own changes.
    connect(&m_context, &ObjectContext::didMergeChanges, this, &InvoiceDetailView::mergedChanges);
    connect(&AppFontScale::shared(), &AppFontScale::factorChanged, this, &InvoiceDetailView::followTextSize);
    // Has to come after the scroll area and the toolbar exist, as build() writes into both.
    build();
}

InvoiceDetailView::~InvoiceDetailView() = default;

// ---- Host ---------------------------------------------------------------------------------------------

CompanyProfile* InvoiceDetailView::invoiceProfile() const
{
    // The company is looked up from the invoice itself, which must not be read once it is gone.
    // Callers have to expect null.
    if (invoiceIsGone())
        return nullptr;
    return CompanyDirectory::profile(*m_invoice, m_currentProfile, m_context);
}

std::shared_ptr<NumberAuthority> InvoiceDetailView::numberAuthority() const
{
    return m_services.numberAuthority ? m_services.numberAuthority() : AttachedNumberAuthority::currentNumberAuthority();
}

bool InvoiceDetailView::invoiceIsGone() const
{
    // The validity test comes first, so the other questions are not put to an invalid object. An
    // invoice in the trash does not count as gone: it can still be read, shown and restored.
    return !m_invoice->isValid() || m_invoice->isDeleted() || !m_invoice->managedObjectContext();
}

void InvoiceDetailView::redraw()
{
    build();
}

// Delayed steps go through here so that none of them runs on a closed screen. A delay supplied by
// the services may hold its step longer than the screen lives, hence the guarded pointer, which
// turns a late step into nothing.
void InvoiceDetailView::after(int milliseconds, std::function<void()> step)
{
    if (m_services.delay) {
        m_services.delay(milliseconds, [screen = QPointer<InvoiceDetailView>(this), step = std::move(step)] {
            if (screen)
                step();
        });
        return;
    }
    // The timer belongs to the screen: closing it first deletes the timer and the step never runs.
    QTimer::singleShot(milliseconds, this, std::move(step));
}

void InvoiceDetailView::noteSuccess(const QString& announcementKey)
{
    // A counter instead of a flag: two successes in a row still leave two different values.
    ++m_successFeedback;
    if (!announcementKey.isEmpty()) {
        const QString message = LocalizedStrings::text(announcementKey);
        // The text is resolved beforehand and captured by value, so the delayed step reads nothing
        // from the screen.
        after(600, [message] { Motion::postAccessibilityAnnouncement(message); });
    }
}

void InvoiceDetailView::noteWarning()
{
    ++m_warningFeedback;
}

// Follows a link to another invoice, going back instead of deeper where the link leads to the
// screen's opener. If A opened B and B links to A, B asks to be dismissed and A reappears. Only
// the direct opener is compared: from A over B to C, a link in C to A pushes a new screen for A.
void InvoiceDetailView::openRelatedInvoice(const QUuid& id)
{
    if (m_parentInvoiceID && *m_parentInvoiceID == id) {
        requestDismiss();
        return;
    }
    openInvoice(id);
}

void InvoiceDetailView::openInvoice(const QUuid& id)
{
    // Looked up by id at the moment of opening, since the invoice may have been deleted after the
    // link was drawn. In that case nothing happens and the current page stays.
    Invoice* target = Invoice::fetch(id, m_context);
    if (!target || !target->isValid() || target->isDeleted())
        return;
    // One pushed page at a time: the earlier one goes before m_pushed and m_pushedPage are set to
    // the new one.
    popPushed();
    // This invoice's id is passed as the parent, which is what lets openRelatedInvoice() in the
    // new screen recognise a link back. No initial action is handed on.
    m_pushed = new InvoiceDetailView(m_context, *target, m_currentProfile, m_defaults, m_services, m_invoiceID, std::nullopt);
    connect(m_pushed, &InvoiceDetailView::dismissRequested, this, [this] { popPushed(); });
    connect(m_pushed, &InvoiceDetailView::profileRequested, this, &InvoiceDetailView::profileRequested);
    m_pushedPage = PushedPage::push(*m_faces, m_pushed, navigationTitle(), [this] { popPushed(); });
}

void InvoiceDetailView::setQuoteScreen(QuoteScreen screen)
{
    m_quoteScreen = std::move(screen);
    // The link to the quote follows; other invoices have none to show.
    if (m_invoice->sourceQuoteID())
        build();
}

void InvoiceDetailView::openSourceQuote()
{
    // The link may outlast its quote, so the quote is fetched again here; without it or without a
    // screen factory the click has no effect.
    const std::optional<QUuid> quoteID = m_invoice->sourceQuoteID();
    if (!m_quoteScreen || !quoteID || !Quote::fetch(*quoteID, m_context))
        return;
    popPushed();
    QPointer<InvoiceDetailView> self(this);
    // The quote screen receives this callback to close itself. The pop waits for the next pass of
    // the event loop, so the screen is not removed in the middle of its own call. The pointer is
    // tested twice because this view can vanish before the call as well as between the call and
    // the timer.
    QWidget* screen = m_quoteScreen(*quoteID, [self] {
        if (self)
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->popPushed();
            });
    });
    if (screen)
        m_pushedPage = PushedPage::push(*m_faces, screen, navigationTitle(), [this] { popPushed(); });
}

void InvoiceDetailView::popPushed()
{
    // Without a pushed page there is nothing to uncover, and the rebuild below is spared too.
    if (!m_pushedPage)
        return;
    m_pushed = nullptr;
    // The page uncovered is the editor if one is open, otherwise the detail face. The cast only
    // gives both branches of the conditional the same type.
    PushedPage::pop(*m_faces, m_editor ? static_cast<QWidget*>(m_editor) : m_detailFace, m_pushedPage);
    // Leaving the pushed screen shows what changed meanwhile.
    build();
}

void InvoiceDetailView::previewPDF(const PDFPreviewItem& item)
{
    PDFPreviewSheet::present(item, this);
}

void InvoiceDetailView::presentPaymentSheet(const PaymentEntryState& state)
{
    if (invoiceIsGone())
        return;
    auto* sheet = new PaymentEntrySheet(*m_invoice, state, this);
    sheet->setMinimumSize(PaymentEntrySheet::minimumSheetSize);
    // Shared between two handlers: confirmation fills it and the closing of the sheet empties it.
    // It stays empty if the sheet ends without confirmation.
    auto confirmed = std::make_shared<std::optional<PaymentEntryState>>();
    connect(sheet, &PaymentEntrySheet::confirmed, this, [sheet, confirmed] { *confirmed = sheet->state(); });
    presentSheet(sheet, [this, confirmed] {
        // Booked once, after the sheet has gone; a cancelled sheet books nothing.
        if (const std::optional<PaymentEntryState> entered = std::exchange(*confirmed, std::nullopt))
            recordPayment(*entered);
    });
}

void InvoiceDetailView::recordPayment(const PaymentEntryState& state)
{
    // Asked again although presentPaymentSheet() asked before: the invoice can disappear while the
    // sheet is open.
    if (invoiceIsGone())
        return;
    switch (PaymentBooking::record(*m_invoice, state)) {
    case PaymentBooking::Outcome::recorded: noteSuccess(QStringLiteral("announce.paymentRecorded")); break;
    case PaymentBooking::Outcome::refused:
        // The refusal is shown after a delay, since this runs while the payment sheet is just
        // finishing.
        after(PaymentEntrySheet::refusalDelay, [this] { presentAlert(PaymentEntrySheet::refusalAlert(this)); });
        break;
    case PaymentBooking::Outcome::saveFailed: break;
    }
    // Drawn anew whatever the outcome, so the content matches the state the booking left behind.
    build();
}

void InvoiceDetailView::showCorrectionError(const QString& message)
{
    auto* box = new HouseAlert(QMessageBox::Warning, text("Fehler"), text("Fehler"), QMessageBox::Ok, this);
    box->setInformativeText(message);
    box->setObjectName(QStringLiteral("correctionError"));
    presentAlert(box);
}

QMessageBox* InvoiceDetailView::presentAlert(QMessageBox* box)
{
    // The alerts raised in this class share the one m_alert slot, so new alerts should be opened
    // through here instead of directly.
    return HouseAlert::openInPlaceOf(m_alert, box);
}

// Shows one window-modal sheet at a time. The closed callback runs however the sheet ends,
// accepted or rejected, and is not told which; callers that need a result have to record it
// themselves, as the payment and follow-up sheets do with a shared optional.
void InvoiceDetailView::presentSheet(QDialog* sheet, std::function<void()> closed)
{
    // Closing a visible dialog emits finished at once, so the earlier sheet's closed callback runs
    // before the new sheet is opened.
    if (m_sheet)
        m_sheet->close();
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_sheet = sheet;
    if (closed)
        connect(sheet, &QDialog::finished, this, [closed = std::move(closed)] { closed(); });
    // open() returns immediately; what follows the sheet belongs in the closed callback, not after
    // this call.
    sheet->open();
}

void InvoiceDetailView::requestDismiss()
{
    // Asked for at most once per screen. build() comes here on every call while the invoice is
    // gone, and several change notices can arrive before the owner has removed the screen.
    if (m_dismissed)
        return;
    m_dismissed = true;
    Q_EMIT dismissRequested();
}

// ---- Faces ------------------------------------------------------------------------------------------

void InvoiceDetailView::build()
{
    // The editor of an invoice gone elsewhere keeps its input and says so; leaving it builds here again.
    if (invoiceIsGone() && m_editor && UnsavedChangesGuard::holdsInput(m_editor))
        return;
    if (invoiceIsGone()) {
        // The pointers below lead into the content being discarded, so they are cleared with it.
        // arrangeForWidth() and reloadAttachments() test them and then do nothing, for instance
        // when a resize still arrives before the screen is removed.
        discardContent(m_scroll->takeWidget());
        m_content = nullptr;
        m_sectionsRow = nullptr;
        m_leadingColumn = nullptr;
        m_trailingColumn = nullptr;
        m_attachmentsSlot = nullptr;
        m_attachmentsCard = nullptr;
        m_attachmentsDisplay.reset();
        requestDismiss();
        return;
    }
    // While the editor covers the detail face no content is built. closeEditor() clears m_editor
    // and builds then, so changes made in the meantime are not lost.
    if (m_editor)
        return;
    // Taken out first because setWidget() would delete the old content on the spot, even if one of
    // its own buttons had started this build.
    QWidget* old = m_scroll->takeWidget();
    // Read before setWidget(), which puts the scroll bars back to 0.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    m_content = buildContent();
    m_scroll->setWidget(m_content);
    discardContent(old);
    if (scrolled > 0) {
        // The new content has its height once laid out; until then the position would be cut to 0.
        m_content->adjustSize();
        m_scroll->verticalScrollBar()->setValue(scrolled);
        // Set once more in the next pass of the event loop, when the layout has settled and the
        // full scroll range is known.
        after(0, [this, scrolled] { m_scroll->verticalScrollBar()->setValue(scrolled); });
    }
    InvoiceDetailSections::updateToolbar(*this, m_detailFace);
    Q_EMIT redrawn();
}

void InvoiceDetailView::discardContent(QWidget* content)
{
    if (!content)
        return;
    // Taken out of the scroll area the content has no owner; kept as a hidden child it goes with the
    // screen at the latest, so that no timer of its parts (the actions column's rebuild reads the
    // invoice) outlives the screen and the invoice.
    content->hide();
    content->setParent(this);
    // Deferred, so that a widget in here that is still handling its own signal is not destroyed
    // under its feet.
    content->deleteLater();
}

QWidget* InvoiceDetailView::buildContent()
{
    auto* holder = new ScrollPage;
    holder->setObjectName(QStringLiteral("detailContent"));
    auto* outer = new QHBoxLayout(holder);
    auto* stack = new QWidget;
    // The cards use the full width up to 1200; beyond that the stretches on both sides take the
    // rest and keep them centred. With 1400 available, about 100 stays empty on each side.
    stack->setMaximumWidth(1200);
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    outer->addStretch(0);
    outer->addWidget(stack, 1);
    outer->addStretch(0);

    addHeaderRows(*column);
    column->addWidget(buildSections());
    column->addStretch(1);
    // Once the place sits in the content: showing or hiding it must not make it a window.
    reloadAttachments(false);
    // Set here already because arrangeForWidth() returns without m_content; build() only assigns
    // the same widget again. The sections must exist by now too, as buildSections() sets the row
    // and the columns that are arranged.
    m_content = holder;
    arrangeForWidth();
    return holder;
}

void InvoiceDetailView::addHeaderRows(QVBoxLayout& column)
{
    // The order of the calls in this method is the order on screen: related documents, source
    // quote, status, duplicate number, recurring duplicate, company mismatch.
    for (const InvoiceDetailRules::RelatedRow& row : InvoiceDetailRules::relatedRows(*m_invoice, m_context))
        column.addWidget(InvoiceDetailSections::relatedRow(*this, row, QStringLiteral("relatedRow")));
    // The quote the invoice was made from leads back to it.
    if (const Quote* quote = m_invoice->sourceQuoteID() ? Quote::fetch(*m_invoice->sourceQuoteID(), m_context) : nullptr;
        quote && m_quoteScreen) {
        // Reached only if the quote still exists and setQuoteScreen() has supplied a way to open
        // it, so the link is not drawn without a target.
        InvoiceDetailRules::RelatedRow row;
        row.symbol = QStringLiteral("doc.text.magnifyingglass");
        row.title = LocalizedStrings::format(QStringLiteral("Aus Angebot %@"), { quote->displayNumber() });
        row.subtitle = text("Angebot öffnen");
        row.target = quote->id();
        auto* link = new RelatedDocumentRow(row);
        link->setObjectName(QStringLiteral("sourceQuote"));
        connect(link, &QAbstractButton::clicked, this, &InvoiceDetailView::openSourceQuote);
        column.addWidget(link);
    }
    column.addWidget(InvoiceDetailSections::statusCard(*m_invoice));
    if (InvoiceDetailRules::hasDuplicateNumber(*m_invoice, m_context))
        column.addWidget(InvoiceDetailSections::duplicateNumberBanner());
    if (const auto row = RecurringDuplicateRow::forInvoice(*m_invoice, m_defaults))
        column.addWidget(InvoiceDetailSections::relatedRow(*this, *row, QStringLiteral("recurringDuplicate")));
    const Client* client = m_invoice->client();
    // Compares the company of the invoice with that of its client. An invoice without a client
    // passes no second scope, which differs from a client whose company id is empty.
    auto* mismatch = new CompanyMismatchNotice(CompanyScope::fromCompanyID(m_invoice->companyID()),
        client ? std::optional<CompanyScope>(CompanyScope::fromCompanyID(client->companyID())) : std::nullopt);
    column.addWidget(mismatch);
}

QWidget* InvoiceDetailView::buildSections()
{
    // Wide: the client and the document's details on the left, 260 to 340 wide, beside the
    // positions, the amounts and the actions; narrow: all of it in one column in that order.
    auto* sections = new QWidget;
    sections->setObjectName(QStringLiteral("sectionsRow"));
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, sections);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    // Both columns are made by the same helper, so their margins and spacing cannot drift apart.
    // It returns the holder for the row and the layout for the cards.
    const auto column = [](const QString& name) {
        auto* holder = new QWidget;
        holder->setObjectName(name);
        auto* cards = new QVBoxLayout(holder);
        cards->setContentsMargins(0, 0, 0, 0);
        cards->setSpacing(20);
        return std::pair { holder, cards };
    };
    const auto [leading, leadingCards] = column(QStringLiteral("leadingColumn"));
    const auto [trailing, trailingCards] = column(QStringLiteral("trailingColumn"));

    leadingCards->addWidget(InvoiceDetailSections::clientCard(*m_invoice));
    if (QWidget* body = m_services.documentBody ? m_services.documentBody(*this) : nullptr) {
        // A name the body already has is kept; the general one only fills a gap.
        body->setObjectName(body->objectName().isEmpty() ? QStringLiteral("documentBody") : body->objectName());
        // A body of this type gives its leading cards away to the left column, and what remains of
        // it goes to the right. Any other widget has no such split and lands on the right as a
        // whole.
        if (auto* document = qobject_cast<InvoiceDocumentBodyView*>(body)) {
            for (CardContainer* card : document->takeLeadingCards())
                leadingCards->addWidget(card);
        }
        trailingCards->addWidget(body);
    }
    // The attachments follow the document's own cards; loaded anew with every build of the content.
    auto* attachments = new QWidget;
    attachments->setObjectName(QStringLiteral("attachmentsSlot"));
    // Only the empty place is made here. buildContent() fills it through reloadAttachments() once
    // it sits in the content.
    m_attachmentsSlot = new QVBoxLayout(attachments);
    m_attachmentsSlot->setContentsMargins(0, 0, 0, 0);
    // The old card belongs to the content being replaced. If it stayed noted, reloadAttachments()
    // would try to remove it from the new place.
    m_attachmentsCard = nullptr;
    m_attachmentsDisplay.reset();
    leadingCards->addWidget(attachments);
    leadingCards->addStretch(1);

    auto* side = new QVBoxLayout;
    side->setSpacing(16);
    side->setContentsMargins(0, 0, 0, 0);
    // An invoice in the trash shows its notice in place of the actions, and the actions service is
    // not even asked.
    if (m_invoice->isTrashed()) {
        side->addWidget(InvoiceDetailSections::trashedNotice(*this));
    } else if (QWidget* actions = m_services.actionsColumn ? m_services.actionsColumn(*this) : nullptr) {
        side->addWidget(actions);
    }
    auto* sideHolder = new QWidget;
    sideHolder->setObjectName(QStringLiteral("actionsColumn"));
    sideHolder->setLayout(side);
    trailingCards->addWidget(sideHolder);
    trailingCards->addStretch(1);

    // These factors are only a start: arrangeForWidth() gives the trailing column its stretch in
    // the wide layout.
    row->addWidget(leading, 0);
    row->addWidget(trailing, 0);
    m_sectionsRow = row;
    m_leadingColumn = leading;
    m_trailingColumn = trailing;
    return sections;
}

// Applies the current layout choice to content that already exists, without rebuilding a card.
// Does nothing until both the content and its sections row are there.
void InvoiceDetailView::arrangeForWidth()
{
    if (!m_content || !m_sectionsRow)
        return;
    const int padding = m_fitsWideLayout ? 24 : 16;
    m_content->layout()->setContentsMargins(padding, padding, padding, padding);
    m_sectionsRow->setDirection(m_fitsWideLayout ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The client's name and the details' captions and values grow with the text size, and so does
    // their column.
    const double scale = AppFontScale::shared().factor();
    // At a factor of 1.5 the column is 390 to 510 wide. In the narrow layout both limits are
    // lifted, otherwise the client's card would stay slim above full-width positions.
    m_leadingColumn->setMinimumWidth(m_fitsWideLayout ? qRound(260 * scale) : 0);
    m_leadingColumn->setMaximumWidth(m_fitsWideLayout ? qRound(340 * scale) : QWIDGETSIZE_MAX);
    // Side by side, the trailing column takes the width the leading one leaves. Stacked, a stretch
    // would act on the height instead, so it goes back to 0.
    m_sectionsRow->setStretchFactor(m_trailingColumn, m_fitsWideLayout ? 1 : 0);
}

// Replaces the attachments card alone. buildContent() passes false because its place is new and
// empty; contextChanged() passes true, so an unrelated change to the invoice does not make the
// card flicker.
void InvoiceDetailView::reloadAttachments(bool onlyWhenChanged)
{
    if (!m_attachmentsSlot || invoiceIsGone())
        return;
    std::optional<InvoiceAttachmentsDisplay> display = InvoiceAttachmentsDisplay::of(*m_invoice);
    // Two missing displays count as the same, and so do two with equal attachments and caption. If
    // only one is present the first comparison already fails, so the missing one is never
    // dereferenced.
    const bool same = display.has_value() == m_attachmentsDisplay.has_value()
        && (!display
            || (display->attachments == m_attachmentsDisplay->attachments
                && display->captionKey == m_attachmentsDisplay->captionKey));
    if (onlyWhenChanged && same)
        return;
    if (m_attachmentsCard) {
        m_attachmentsSlot->removeWidget(m_attachmentsCard);
        m_attachmentsCard->deleteLater();
        m_attachmentsCard = nullptr;
    }
    // Moved only after the comparison above, which needs the previous display.
    m_attachmentsDisplay = std::move(display);
    QWidget* slot = m_attachmentsSlot->parentWidget();
    if (m_attachmentsDisplay) {
        m_attachmentsCard = new InvoiceAttachmentsDetailCard(*m_attachmentsDisplay, slot);
        m_attachmentsCard->setObjectName(QStringLiteral("attachmentsCard"));
        m_attachmentsSlot->addWidget(m_attachmentsCard);
    }
    // An empty place takes no spacing in the column.
    slot->setVisible(m_attachmentsCard != nullptr);
}

void InvoiceDetailView::applyWidth()
{
    // Side by side only where both columns' texts fit at the text size shown.
    const bool wide = width() >= qRound(wideLayoutWidth * AppFontScale::shared().factor());
    // Resizing calls this constantly; the columns are arranged anew only when the width crosses
    // the threshold.
    if (wide == m_fitsWideLayout)
        return;
    m_fitsWideLayout = wide;
    // A detail is built before its screen gives it a width: arranged anew, not built twice.
    arrangeForWidth();
}

void InvoiceDetailView::followTextSize()
{
    // Needed even if the layout does not switch, since the column's limits scale with the text.
    // applyWidth() then checks the threshold, which has moved too, and arranges a second time only
    // on a switch.
    arrangeForWidth();
    applyWidth();
}

void InvoiceDetailView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

// Starts the initial action the first time the screen appears. Show events come again, for example
// after a pushed page is left, and the flag keeps those from repeating it.
void InvoiceDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_initialActionRun || !m_initialAction || m_editor)
        return;
    // Set before the delay and not inside the step, so a second show event within the delay does
    // not queue the action twice.
    m_initialActionRun = true;
    const DocumentMenuAction action = *m_initialAction;
    after(initialActionDelay, [this, action] { perform(action); });
}

// Picks the smallest response that is enough: a gone invoice leads to dismissal through build(), a
// change to a related object redraws everything, and a change to this invoice alone reloads only
// the attachments.
void InvoiceDetailView::contextChanged(const ObjectChanges& changes)
{
    if (invoiceIsGone()) {
        build();
        return;
    }
    if (InvoiceDetailRules::isRelatedChange(changes, m_invoiceID, m_originalID)) {
        noteRelatedChange();
        return;
    }
    // A change of the invoice itself (its attachments edited in another window) loads the
    // attachments again without rebuilding the rest.
    for (const QList<ManagedObject*>* list : { &changes.updated, &changes.refreshed }) {
        if (list->contains(m_invoice)) {
            // Skipped behind the editor, because closeEditor() builds the content and loads the
            // attachments with it.
            if (!m_editor)
                reloadAttachments(true);
            return;
        }
    }
}

void InvoiceDetailView::mergedChanges(const SavedChanges& changes)
{
    if (!invoiceIsGone() && InvoiceDetailRules::isRelatedMerge(m_context, changes, m_invoiceID, m_originalID))
        noteRelatedChange();
}

// Gathers the change notices of one pass of the event loop: three of them raise the revision by
// one and cause one build.
void InvoiceDetailView::noteRelatedChange()
{
    // A merge reports its objects twice (the refreshed ones, then the saved ids): one revision each.
    if (m_relatedChangeQueued)
        return;
    m_relatedChangeQueued = true;
    after(0, [this] {
        // Cleared before the build, so a change reported during it queues another pass and is not
        // swallowed.
        m_relatedChangeQueued = false;
        // Counted even while the editor is open, although the redraw then waits until it closes.
        ++m_invoiceRevision;
        if (!m_editor)
            build();
    });
}

// ---- Guards -------------------------------------------------------------------------------------------

bool InvoiceDetailView::isGoneOrTrashed() const
{
    // Guards edit and delete requests. The order matters, because the trash state may only be read
    // from an invoice that is still there.
    return invoiceIsGone() || m_invoice->isTrashed();
}

QString InvoiceDetailView::navigationTitle() const
{
    return invoiceIsGone() ? QString() : InvoiceDetailRules::navigationTitle(*m_invoice);
}

QString InvoiceDetailView::duplicateActionTitle() const
{
    return InvoiceDetailRules::duplicateActionTitle(*m_invoice);
}

void InvoiceDetailView::requestEdit()
{
    if (isGoneOrTrashed())
        return;
    if (!InvoiceDetailRules::isEditable(*m_invoice)) {
        const QString title = text("Bearbeitung nicht möglich");
        auto* box = new HouseAlert(QMessageBox::Information, title, title, QMessageBox::Ok, this);
        box->setInformativeText(InvoiceDetailRules::editRefusal(*m_invoice));
        box->setObjectName(QStringLiteral("editNotAllowed"));
        presentAlert(box);
        return;
    }
    InvoiceEditorView::Inputs inputs;
    inputs.existingInvoice = m_invoice;
    inputs.activeCompany = m_activeCompany;
    // The editor calls this from its own code, so taking it off the stack waits until that call
    // has returned.
    inputs.onDismiss = [this] { QTimer::singleShot(0, this, [this] { closeEditor(); }); };
    // Only noted here; closeEditor() reads the id to find out whether the editor saved under a
    // different invoice.
    inputs.onSave = [this](const QUuid& id) { m_editorSavedID = id; };
    m_editor = new InvoiceEditorView(
        m_context, CompanyScope::fromCompanyID(m_invoice->companyID()), invoiceProfile(), m_defaults, std::move(inputs));
    connect(m_editor, &InvoiceEditorView::profileRequested, this, &InvoiceDetailView::profileRequested);
    m_faces->addWidget(m_editor);
    m_faces->setCurrentWidget(m_editor);
}

void InvoiceDetailView::closeEditor()
{
    if (!m_editor)
        return;
    // The detail face is made current before the editor is removed, so the stack does not have to
    // choose a page itself.
    m_faces->setCurrentWidget(m_detailFace);
    m_faces->removeWidget(m_editor);
    m_editor->deleteLater();
    m_editor = nullptr;
    // "Als neu speichern" over an invoice deleted or trashed elsewhere: the user goes on with the new
    // draft, not with the one that went.
    if (const std::optional<QUuid> saved = std::exchange(m_editorSavedID, std::nullopt);
        saved && *saved != m_invoiceID) {
        // An id equal to the current one is an ordinary save and needs no switch. A different one
        // is taken over only if that invoice can still be found.
        if (Invoice* created = Invoice::fetch(*saved, m_context);
            created && created->isValid() && !created->isDeleted())
            adopt(*created);
    }
    // The detail face is built anew: the initial action may run again.
    m_initialActionRun = false;
    // Comes after m_editor has been cleared, as build() returns early while an editor is set, and
    // after a possible adopt(), so the content shows the right invoice.
    build();
    FocusReturn::returnFromEditor(m_detailFace->findChild<QWidget*>(QStringLiteral("edit")), m_detailFace);
    // If the screen is hidden now, the flag stays false and the next show event starts the action
    // instead.
    if (m_initialAction && isVisible()) {
        m_initialActionRun = true;
        const DocumentMenuAction action = *m_initialAction;
        after(initialActionDelay, [this, action] { perform(action); });
    }
}

// Turns this screen over to another invoice. Pointer, ids and overlay have to change together, or
// change notices would be matched against the old invoice. It does not redraw; the caller builds
// afterwards.
void InvoiceDetailView::adopt(Invoice& invoice)
{
    m_invoice = &invoice;
    m_invoiceID = invoice.id();
    m_originalID = invoice.originalInvoiceID();
    ++m_invoiceRevision;
    // The overlay was created for the previous invoice and would go on following that one's
    // issuing.
    delete m_issuingOverlay;
    m_issuingOverlay = new IssuingProgressOverlay(m_invoice, m_scroll);
}

// Splits by state: a draft gets a confirmation that leads to the trash, an issued invoice only the
// explanation why it stays.
void InvoiceDetailView::requestDelete()
{
    if (isGoneOrTrashed())
        return;
    if (m_invoice->isIssued()) {
        showDeleteNotAllowed();
        return;
    }
    const QString title = text("Rechnung löschen?");
    auto* box = new HouseAlert(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    box->setInformativeText(InvoiceDetailRules::trashMessage(*m_invoice));
    box->setObjectName(QStringLiteral("deleteConfirmation"));
    QPushButton* trash = box->addButton(text("In den Papierkorb"), QMessageBox::DestructiveRole);
    trash->setObjectName(QStringLiteral("trash"));
    box->addButton(text("Abbrechen"), QMessageBox::RejectRole)->setObjectName(QStringLiteral("abort"));
    connect(box, &QMessageBox::buttonClicked, this, [this, trash](QAbstractButton* button) {
        if (button == trash)
            moveToTrash();
    });
    presentAlert(box);
}

void InvoiceDetailView::showDeleteNotAllowed()
{
    const bool offer = InvoiceDetailRules::offersCancellation(*m_invoice);
    const QString title = text("invoice.delete.blocked.title");
    auto* box = new HouseAlert(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    box->setInformativeText(text(offer ? "invoice.delete.blocked.cancellable" : "invoice.delete.blocked"));
    box->setObjectName(QStringLiteral("deleteNotAllowed"));
    // Stays null when no cancellation is offered, which the click handler tests before comparing.
    QPushButton* cancel = nullptr;
    if (offer) {
        cancel = box->addButton(text("Stornorechnung erstellen"), QMessageBox::AcceptRole);
        cancel->setObjectName(QStringLiteral("createCancellation"));
    }
    box->addButton(text("OK"), QMessageBox::RejectRole)->setObjectName(QStringLiteral("ok"));
    // Carries the choice from the click to the end of the alert. Reset here so that an earlier
    // alert cannot leave a wish behind.
    m_deleteBlockedWantsCancellation = false;
    connect(box, &QMessageBox::buttonClicked, this, [this, cancel](QAbstractButton* button) {
        if (cancel && button == cancel)
            m_deleteBlockedWantsCancellation = true;
    });
    // The prompt follows once the alert has gone.
    connect(box, &QMessageBox::finished, this, [this] {
        if (!std::exchange(m_deleteBlockedWantsCancellation, false))
            return;
        after(handOverDelay, [this] { requestCancellation(); });
    });
    presentAlert(box);
}

void InvoiceDetailView::moveToTrash()
{
    // Checked again because the confirmation may have been open for a while: the invoice can have
    // been issued or deleted in the meantime.
    if (invoiceIsGone() || m_invoice->isIssued())
        return;
    // The screen closes only if the move is reported as done; otherwise the draft stays in view.
    if (TrashRetention(m_context).moveDraftToTrash(*m_invoice, Date::now()))
        requestDismiss();
}

void InvoiceDetailView::restoreFromTrash()
{
    if (!invoiceIsGone()) {
        // Both values are set inside the one change handed to saveChange(), so the restored state
        // and its time of change belong to the same save.
        InvoiceActionsHost::saveChange(m_context, [this] {
            m_invoice->setTrashedAt(std::nullopt);
            m_invoice->setUpdatedAt(Date::now());
        });
    }
    // Also called for a gone invoice, where it leads to dismissal instead of a redraw.
    build();
}

// ---- Issuing and cancellation (InvoiceDetailIssuing) -----------------------------------------------

void InvoiceDetailView::requestIssue(std::function<void()> then)
{
    m_issuing->requestIssue(std::move(then));
}

void InvoiceDetailView::requestCancellation()
{
    m_issuing->requestCancellation();
}

// ---- Follow-ups and hand-overs ------------------------------------------------------------------------------

void InvoiceDetailView::openFollowUp(FollowUp kind)
{
    if (invoiceIsGone())
        return;
    InvoiceEditorView::Inputs inputs;
    // Whether the saved document is opened afterwards. Corrections and duplicates are; credit
    // notes and final invoices leave the user on this invoice.
    bool opens = false;
    switch (kind) {
    case FollowUp::creditNote: inputs.creditNoteSource = m_invoice; break;
    case FollowUp::remainderCreditNote:
        inputs.creditNoteSource = m_invoice;
        inputs.creditsRemainder = true;
        break;
    case FollowUp::correction:
        inputs.correctionSource = m_invoice;
        opens = true;
        break;
    // The only kind that names no source document: the editor gets the type and the client,
    // nothing else from this invoice.
    case FollowUp::finalInvoice:
        inputs.newDocumentType = DocumentType::finalInvoice;
        inputs.prefilledClient = m_invoice->client();
        break;
    case FollowUp::duplicate:
        inputs.duplicateSource = m_invoice;
        opens = true;
        break;
    }
    auto* sheet = new SheetDialog(this);
    sheet->setObjectName(QStringLiteral("followUpSheet"));
    sheet->setMinimumSize(1000, 720);
    sheet->resize(1100, 780);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    // Outlives the editor's callback and is read when the sheet has finished. Empty means it was
    // closed without saving, and then nothing is redrawn.
    auto saved = std::make_shared<std::optional<QUuid>>();
    inputs.onSave = [saved](const QUuid& id) { *saved = id; };
    inputs.onDismiss = [sheet] { sheet->accept(); };
    inputs.activeCompany = m_activeCompany;
    auto* editor = new InvoiceEditorView(m_context, CompanyScope::fromCompanyID(m_invoice->companyID()), invoiceProfile(),
        m_defaults, std::move(inputs), sheet);
    connect(editor, &InvoiceEditorView::profileRequested, this, &InvoiceDetailView::profileRequested);
    layout->addWidget(editor);
    presentSheet(sheet, [this, saved, opens] {
        const std::optional<QUuid> id = *saved;
        if (!id)
            return;
        build();
        // Opened one pass later, after the sheet has finished and this screen has been rebuilt.
        if (opens)
            after(0, [this, id] { openInvoice(*id); });
    });
}

void InvoiceDetailView::openDeliveryNoteSheet()
{
    if (invoiceIsGone() || !m_services.deliveryNoteSheet)
        return;
    CompanyProfile* profile = invoiceProfile();
    if (!profile)
        return;
    QDialog* sheet = m_services.deliveryNoteSheet(*this, *profile, [this] {
        // Set before the sheet is accepted: accept() emits finished, which runs
        // deliveryNoteSheetClosed(), and that reads the flag.
        m_previewCreatedDeliveryNote = true;
        if (m_sheet)
            m_sheet->accept();
        build();
    });
    if (!sheet)
        return;
    sheet->setMinimumSize(580, 680);
    presentSheet(sheet, [this] { deliveryNoteSheetClosed(); });
}

void InvoiceDetailView::deliveryNoteSheetClosed()
{
    // The flag is taken and cleared in one go, even if the invoice is gone, so a later sheet
    // closed without a new note shows no preview.
    if (!std::exchange(m_previewCreatedDeliveryNote, false) || invoiceIsGone())
        return;
    const std::optional<PDFPreviewItem> item = m_services.deliveryNotePreview
        ? m_services.deliveryNotePreview(*this)
        : InvoiceDetailSections::latestDeliveryNotePreview(*m_invoice);
    if (item)
        previewPDF(*item);
}

void InvoiceDetailView::openReminderSheet()
{
    if (invoiceIsGone() || !m_invoice->isRemindable() || !m_services.reminderSheet)
        return;
    QDialog* sheet = m_services.reminderSheet(*this);
    if (!sheet)
        return;
    sheet->setMinimumSize(480, 450);
    presentSheet(sheet, [this] { reminderSheetClosed(); });
}

// Kept until the reminder sheet has closed; reminderSheetClosed() then starts the export.
void InvoiceDetailView::setPendingReminderExport(Reminder* reminder)
{
    m_pendingReminderExport = reminder;
}

void InvoiceDetailView::setPendingReminderError(const QString& message)
{
    m_pendingReminderError = message;
}

void InvoiceDetailView::reminderSheetClosed()
{
    // A reminder is handed to the exporter only if it already carries its PDF data.
    if (m_pendingReminderExport && m_pendingReminderExport->pdfData()) {
        Reminder* reminder = std::exchange(m_pendingReminderExport, nullptr);
        const QUuid id = reminder->id();
        // The reminder can be deleted during the delay, so the step goes ahead only if it is still
        // valid and has the id noted beforehand.
        after(handOverDelay, [this, reminder, id] {
            if (!reminder->isValid() || reminder->isDeleted() || reminder->id() != id)
                return;
            if (m_services.reminderExporter)
                m_services.reminderExporter(*this, *reminder);
        });
    }
    // Taken out of the member so the same message is not shown again after the next sheet.
    if (const std::optional<QString> message = std::exchange(m_pendingReminderError, std::nullopt))
        after(handOverDelay, [this, text = *message] { showCorrectionError(text); });
    build();
}

void InvoiceDetailView::perform(DocumentMenuAction action)
{
    // Checked at the time of running, since the initial action arrives here after a delay in which
    // the invoice may have been trashed or deleted.
    if (invoiceIsGone() || m_invoice->isTrashed())
        return;
    switch (action) {
    // Mail has one more condition than export and print, that a message can be composed at all;
    // after that the three share the same service.
    case DocumentMenuAction::email:
        if (!PDFPreviewSheet::canComposeMail())
            return;
        [[fallthrough]];
    case DocumentMenuAction::exportPDF:
    case DocumentMenuAction::print:
        if (m_services.documentAction)
            m_services.documentAction(*this, action);
        return;
    case DocumentMenuAction::reminder: openReminderSheet(); return;
    case DocumentMenuAction::convertToInvoice: return;
    }
}
