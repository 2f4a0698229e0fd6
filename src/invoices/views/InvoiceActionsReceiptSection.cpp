// The receipt card.
#include "invoices/views/InvoiceActionsReceiptSection.h"

#include "invoices/editor_views/InvoiceActionColors.h"
#include "invoices/views/InvoiceActionEntryRow.h"
#include "invoices/views/InvoiceActionsHost.h"
#include "invoices/views/InvoiceActionsPanels.h"

#include "format/DateFormatting.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Offers the receipt for an invoice's payments as preview, export or mail, and lists archived
// receipts whose content differs from the current one. The constructor asks the host's service for
// the payment and its fingerprint, then builds the rows from them. Each of the three actions first
// goes through createOrReuse, which reports problems itself and returns an entry only when there
// is one to show. Entries already in the archive are merely previewed. The receipt functions come
// from the host's service, so without one the section stays empty.
constexpr int dividerInset = 48;

using LocalizedStrings::text;

QString methodName(ReceiptPayment::Method method)
{
    // There is no default branch, so a compiler can warn when an enumerator is added but not
    // handled. The empty string after the switch covers values outside the enumeration.
    switch (method) {
    case ReceiptPayment::Method::bankTransfer:
        return text("Überweisung");
    case ReceiptPayment::Method::cash:
        return text("Bar");
    case ReceiptPayment::Method::paypal:
        return QStringLiteral("PayPal");
    case ReceiptPayment::Method::creditCard:
        return text("Kreditkarte");
    case ReceiptPayment::Method::other:
        return text("Sonstige");
    case ReceiptPayment::Method::directDebit:
        return text("Lastschrift");
    }
    return {};
}

// A flat button that shows one earlier receipt: its day, the badge "ersetzt" and an eye.
QAbstractButton* earlierButton(const DocumentArchiveList::Entry& entry)
{
    auto* button = new QPushButton;
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 0; }"));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(8);
    row->addWidget(new StyledLabel(LocalizedStrings::format(QStringLiteral("vom %@"), { DateFormatting::germanDate(entry.date) }),
        { TextStyle::Subheadline }, DesignTokens::primary()));
    auto* badge = new RoundedBox(8);
    badge->setCapsule(true);
    badge->setFill(DesignTokens::withOpacity(DesignTokens::secondary(), 0.12));
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(6, 2, 6, 2);
    badgeRow->addWidget(new StyledLabel(text("ersetzt"), { TextStyle::Caption2, QFont::DemiBold }, DesignTokens::secondary()));
    row->addWidget(badge);
    row->addStretch(1);
    row->addWidget(new SymbolView(QStringLiteral("eye"), { TextStyle::Caption }, DesignTokens::secondary()));
    // A QPushButton works out its size hint from its own text and icon and ignores a layout inside
    // it. Without this minimum the row could be squeezed below the height of its labels and badge.
    button->setMinimumHeight(row->sizeHint().height());
    // The button has no text of its own, since the day sits in a child label; the name gives
    // screen readers something to announce.
    button->setAccessibleName(LocalizedStrings::format(QStringLiteral("vom %@"), { DateFormatting::germanDate(entry.date) }));
    return button;
}

} // namespace

bool InvoiceActionsReceiptSection::isComplete(const Service& service)
{
    // These are all the functions this section calls on a service, and it calls them without
    // testing them one by one. A function added to the service and used here belongs in this list
    // too, because calling an empty std::function throws.
    return service.canCreateReceipt && service.payments && service.contentFingerprint && service.create
        && service.fileName && service.mailText;
}

bool InvoiceActionsReceiptSection::offersReceipt(const InvoiceActionsHost& host)
{
    const Service* service = host.receiptService();
    // The null test comes first, so a host without a service simply offers no receipt.
    return service && service->canCreateReceipt(host.invoice());
}

QString InvoiceActionsReceiptSection::paymentLine(const ReceiptPayment& payment)
{
    QStringList parts;
    // With fewer than two days the single date field is used, so an empty list of days works as
    // well. One cash payment reads "Zahlung vom 03.04.2024 · Bar"; two days read "Zahlungen vom
    // 03.04.2024, 10.04.2024" before the method.
    if (payment.dates.size() < 2) {
        parts.append(LocalizedStrings::format(QStringLiteral("Zahlung vom %@"), { DateFormatting::germanDate(payment.date) }));
    } else {
        QStringList days;
        for (const Date& day : payment.dates)
            days.append(DateFormatting::germanDate(day));
        parts.append(LocalizedStrings::format(QStringLiteral("Zahlungen vom %@"), { days.join(QStringLiteral(", ")) }));
    }
    // A missing method adds no part, so no separator is left dangling.
    if (payment.method)
        parts.append(methodName(*payment.method));
    return parts.join(QStringLiteral(" · "));
}

std::optional<QList<DocumentArchiveList::Entry>> InvoiceActionsReceiptSection::earlierReceipts(
    const Invoice& invoice, const QString& fingerprint)
{
    // No value means the archive could not be read, which the constructor tells apart from an
    // empty list: the first replaces the card's content with a message, the second just leaves out
    // the list of earlier receipts.
    const std::optional<DocumentArchiveList> archive = DocumentArchiveList::receipts(invoice);
    if (!archive)
        return std::nullopt;
    QList<DocumentArchiveList::Entry> earlier;
    for (const DocumentArchiveList::Entry& entry : archive->entries) {
        // An entry with the current fingerprint is the receipt the rows above stand for, so it
        // does not count as an earlier one.
        if (entry.contentFingerprint != fingerprint)
            earlier.append(entry);
    }
    // Turns the archive's order around. With entries A, B and C, where C matches the fingerprint,
    // A and B remain and are returned as B, A.
    std::reverse(earlier.begin(), earlier.end());
    return earlier;
}

InvoiceActionsReceiptSection::InvoiceActionsReceiptSection(InvoiceActionsHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
{
    QVBoxLayout* column = InvoiceActionsPanels::sectionColumn(this);
    const Invoice& invoice = host.invoice();
    const Service* service = host.receiptService();
    if (!service)
        return;
    const Service& receipts = *service;
    // Read once, so the fingerprint, the amount and the payment line all describe the same
    // payment.
    const ReceiptPayment payment = receipts.payments(invoice);
    const std::optional<QList<DocumentArchiveList::Entry>> earlier
        = earlierReceipts(invoice, receipts.contentFingerprint(payment));
    // The return comes before the action rows are built, so with an unreadable archive the card
    // offers no way to create a receipt, and the members for those rows stay null.
    if (!earlier) {
        m_unreadable = new StyledLabel(
            text("receipt.error.unreadableArchive"), { TextStyle::Subheadline }, DesignTokens::secondary());
        m_unreadable->setWordWrap(true);
        column->addWidget(m_unreadable);
        return;
    }
    m_amount = new StyledLabel(
        CurrencyStore::format(payment.amount), { TextStyle::Body, QFont::DemiBold, true }, DesignTokens::primary());
    m_paymentLine = new StyledLabel(paymentLine(payment), { TextStyle::Subheadline }, DesignTokens::secondary());
    m_paymentLine->setWordWrap(true);
    column->addWidget(m_amount);
    column->addSpacing(4);
    column->addWidget(m_paymentLine);
    column->addSpacing(8);

    const QColor green = InvoiceActionColors::green();
    column->addWidget(InvoiceActionsPanels::divider(dividerInset));
    m_preview = new InvoiceActionEntryRow(
        QStringLiteral("eye"), green, QStringLiteral("PDF-Vorschau"), QStringLiteral("Quittung als PDF anzeigen"));
    connect(m_preview, &QAbstractButton::clicked, this, &InvoiceActionsReceiptSection::createAndPreview);
    column->addWidget(m_preview);
    column->addWidget(InvoiceActionsPanels::divider(dividerInset));
    m_export = new InvoiceActionEntryRow(QStringLiteral("square.and.arrow.up"), green, QStringLiteral("PDF exportieren"),
        QStringLiteral("Als PDF-Datei speichern"));
    connect(m_export, &QAbstractButton::clicked, this, &InvoiceActionsReceiptSection::createAndExport);
    column->addWidget(m_export);
    // Asked only while building: the mail row appears or disappears with the next rebuild, not
    // while the card is showing.
    if (host.canComposeMail()) {
        column->addWidget(InvoiceActionsPanels::divider(dividerInset));
        m_mail = new InvoiceActionEntryRow(QStringLiteral("envelope.fill"), green, QStringLiteral("Per Mail senden"),
            QStringLiteral("receipt.mailSubtitle"));
        connect(m_mail, &QAbstractButton::clicked, this, &InvoiceActionsReceiptSection::createAndMail);
        column->addWidget(m_mail);
    }
    // From here on everything belongs to the earlier receipts; without them the toggle and its
    // list stay null.
    if (earlier->isEmpty())
        return;
    column->addWidget(InvoiceActionsPanels::divider(0));
    auto* toggle = new QPushButton(
        LocalizedStrings::plural(QStringLiteral("Quittungen früherer Zahlungen (%lld)"), double(earlier->size())));
    toggle->setFlat(true);
    toggle->setCheckable(true);
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 8px 0 0 0; }"));
    m_earlierToggle = toggle;
    column->addWidget(toggle);
    m_earlierList = new QWidget;
    auto* list = new QVBoxLayout(m_earlierList);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (const DocumentArchiveList::Entry& entry : *earlier) {
        QAbstractButton* button = earlierButton(entry);
        // The entry is captured by value because the list it comes from is local to the
        // constructor and gone by the time of a click.
        connect(button, &QAbstractButton::clicked, this, [this, entry] { previewEarlier(entry); });
        m_earlierButtons.append(button);
        list->addWidget(button);
    }
    // Starts hidden to match the unchecked toggle; afterwards the toggled signal passes its state
    // straight to setVisible, so the two stay in step.
    m_earlierList->setVisible(false);
    column->addWidget(m_earlierList);
    connect(toggle, &QAbstractButton::toggled, m_earlierList, &QWidget::setVisible);
}

std::optional<DocumentArchiveList::Entry> InvoiceActionsReceiptSection::createOrReuse()
{
    CompanyProfile* company = m_host.companyProfile();
    if (!company) {
        // Saying so instead of doing nothing: without a profile no receipt can be drawn.
        m_host.showError(text("receipt.noProfile"));
        return std::nullopt;
    }
    // The result has two layers. A failure carries an error that is shown, while a success may
    // still hold no entry, and then the action ends without a message.
    const Result<std::optional<DocumentArchiveList::Entry>> made
        = m_host.receiptService()->create(m_host.invoice(), *company, m_host.context());
    if (!made) {
        m_host.showError(made.error().description());
        return std::nullopt;
    }
    if (!made.value())
        return std::nullopt;
    // Reached only with an entry in hand, so a failed or empty attempt leaves the screen as it
    // was. The refresh happens before the caller previews, exports or mails.
    m_host.refresh();
    return made.value();
}

void InvoiceActionsReceiptSection::createAndPreview()
{
    const std::optional<DocumentArchiveList::Entry> entry = createOrReuse();
    if (!entry)
        return;
    PDFPreviewItem item;
    item.data = entry->pdf;
    item.title = text("Quittung");
    item.fileName = m_host.receiptService()->fileName(m_host.invoice());
    // The mail action may run long after this method has returned, so it carries its own copy of
    // the entry.
    const DocumentArchiveList::Entry shown = *entry;
    InvoiceActionsHost* host = &m_host;
    // The column is rebuilt after the receipt was saved: the mail action holds the host, not the card.
    item.email = [host, shown] { mail(*host, shown); };
    m_host.previewPDF(std::move(item));
}

void InvoiceActionsReceiptSection::createAndExport()
{
    if (const std::optional<DocumentArchiveList::Entry> entry = createOrReuse())
        m_host.exportPDF(entry->pdf, m_host.receiptService()->fileName(m_host.invoice()));
}

void InvoiceActionsReceiptSection::createAndMail()
{
    if (const std::optional<DocumentArchiveList::Entry> entry = createOrReuse())
        mail(m_host, *entry);
}

// Takes everything from its arguments and nothing from a section, which lets the preview's mail
// action call it without one.
void InvoiceActionsReceiptSection::mail(InvoiceActionsHost& host, const DocumentArchiveList::Entry& entry)
{
    const Invoice& invoice = host.invoice();
    const Service* service = host.receiptService();
    // Looked up again because the preview's mail action runs later, when the host's service may
    // have been replaced or removed.
    if (!service)
        return;
    const Service& receipts = *service;
    const auto [subject, body]
        = receipts.mailText(invoice, entry.date, host.companyProfile(), receipts.payments(invoice).amount);
    // An invoice without a client gives an empty recipient list; the mail is still composed, with
    // the addressee left open.
    const QStringList recipients = invoice.client() ? invoice.client()->emailRecipients() : QStringList();
    // The attachment is the PDF stored in the entry, so the mail carries the same document that
    // was previewed.
    host.composeMail({ recipients, subject, body, { ExportFile::pdf(entry.pdf, receipts.fileName(invoice)) } });
}

// Shows the stored PDF as it is. Nothing is created or saved here, so neither a company profile
// nor a refresh is needed.
void InvoiceActionsReceiptSection::previewEarlier(const DocumentArchiveList::Entry& entry)
{
    PDFPreviewItem item;
    item.data = entry.pdf;
    item.title = text("Quittung");
    // Viewable only: no file name means neither export nor mail.
    item.openFileName = m_host.receiptService()->fileName(m_host.invoice());
    m_host.previewPDF(std::move(item));
}
