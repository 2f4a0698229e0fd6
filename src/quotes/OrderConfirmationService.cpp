// Order confirmations of a quote: checks, number claims, the confirmation written onto the quote,
// its PDF version in the archive and the fingerprint of the confirmed content.
#include "quotes/OrderConfirmationService.h"

#include "quotes/FollowUpArchiveSave.h"

#include "einvoice/amounts/QuoteAmountRules.h"
#include "einvoice/archive/DocumentArchiveList.h"
#include "invoices/DocumentSaveWrites.h"
#include "model/CompanyProfile.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "pdf/render/PDFGenerator.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"

#include <QCryptographicHash>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace {

// Turns a quote into a confirmed order in one transaction bounded by a snapshot. create validates,
// takes the snapshot, claims the missing numbers through callbacks and hands over to complete,
// which writes the quote, draws the PDF, archives it and saves. When a claim fails, the snapshot
// stays open in the outcome until completeWithoutGuarantee or abandon settles it. The fingerprint
// stored with the archived PDF is what isOutdated later compares with the live quote.
const QString confirmationName = QStringLiteral("Auftragsbestätigung");

// Fixed words, because they go into the hashed text of contentFingerprint.
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The shortest decimal text that reads back as the same double, with at least one fraction digit.
QString numberText(double value)
{
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the error code needs no check.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // 19 gives "19" and becomes "19.0"; 0.5 stays "0.5". Exponent forms such as "1e+30",
    // infinities and NaN stay as they are.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString OrderConfirmationService::Failure::description() const
{
    switch (kind) {
    case Kind::staleTotals:
        return text;
    case Kind::notAllowed:
        return LocalizedStrings::text(QStringLiteral("orderConfirmation.error.notAllowed"));
    case Kind::noOrderedItems:
        return LocalizedStrings::text(QStringLiteral("orderConfirmation.error.noOrderedItems"));
    case Kind::unreadableArchive:
        return LocalizedStrings::text(QStringLiteral("orderConfirmation.error.unreadableArchive"));
    }
    return text;
}

OrderConfirmationService::OrderConfirmationService(ObjectContext& viewContext, const DocumentIssuing& issuing,
    bool reportsSaveFailures, std::function<Date()> now)
    : m_context(&viewContext), m_issuing(issuing), m_reportsSaveFailures(reportsSaveFailures), m_now(std::move(now))
{
}

// A missing status does not bar the confirmation, nor does an earlier confirmation: confirming
// again adds a version. Once an invoice is linked, the quote can no longer be confirmed.
bool OrderConfirmationService::isAllowed(const Quote& quote) const
{
    if (quote.isTrashed())
        return false;
    const std::optional<QuoteStatus> status = quote.status();
    if (status && *status == QuoteStatus::rejected)
        return false;
    return !quote.hasLinkedInvoices(*m_context);
}

std::optional<OrderConfirmationService::Failure> OrderConfirmationService::validate(
    const Quote& quote, const Input& input) const
{
    if (!isAllowed(quote))
        return Failure { Failure::Kind::notAllowed, {} };
    // Read here only to see that the existing archive can be extended; an empty one passes.
    if (!DocumentArchiveList::orderConfirmations(quote))
        return Failure { Failure::Kind::unreadableArchive, {} };
    if (const std::optional<QString> warning = QuoteAmountRules::staleLineItemsWarning(quote))
        return Failure { Failure::Kind::staleTotals, *warning };
    for (const QuoteLineItem* line : quote.sortedLineItems()) {
        // One ordered standard line is enough. Ordered text lines alone end in noOrderedItems, and
        // so do IDs that match no line of this quote.
        if (line->itemType() == QLatin1String("standard") && input.orderedItemIDs.contains(line->objectID()))
            return std::nullopt;
    }
    return Failure { Failure::Kind::noOrderedItems, {} };
}

void OrderConfirmationService::create(Quote& quote, const Input& input, const CompanyProfile& company, CreateDone done) const
{
    if (const std::optional<Failure> failure = validate(quote, input)) {
        done(*failure);
        return;
    }
    // Taken before the first claim, so that a rollback also undoes counters raised by the claims.
    // It is shared because the callbacks and a numbersUnavailable outcome hold it after create has
    // returned.
    auto snapshot = std::make_shared<ChangeSnapshot>(m_context->changeSnapshot());
    // The callbacks work on a copy of the service, so the caller's may be gone by then. The quote,
    // the company and the context are held by pointer and must live until `done` is called.
    const OrderConfirmationService service = *this;
    Quote* target = &quote;
    const CompanyProfile* profile = &company;

    const auto claimOrder = [service, target, input, profile, snapshot, done](std::optional<QString> quoteNumber) {
        service.m_issuing.claimFollowUpNumber(false, service.m_now(), *profile,
            [service, target, input, profile, snapshot, done, quoteNumber](std::optional<QString> orderNumber) {
                if (!orderNumber) {
                    // No rollback here: the caller decides whether the quote number just claimed
                    // is kept or abandoned. It is none when the quote already had one.
                    done(Outcome { Outcome::Kind::numbersUnavailable, { quoteNumber, std::nullopt }, snapshot });
                    return;
                }
                // The quote may have changed while the claims ran.
                if (const std::optional<QString> warning = QuoteAmountRules::staleLineItemsWarning(*target)) {
                    // This failure carries no snapshot, so the claims must be undone before it is
                    // reported.
                    service.m_context->rollBack(*snapshot);
                    done(Failure { Failure::Kind::staleTotals, *warning });
                    return;
                }
                const bool saved
                    = service.complete(*target, input, *profile, quoteNumber, false, *orderNumber, false, *snapshot);
                // complete has already saved or rolled back, so there is nothing left to settle
                // and the outcome carries no snapshot.
                done(Outcome { saved ? Outcome::Kind::created : Outcome::Kind::notSaved, {}, nullptr });
            });
    };

    if (!quote.quoteNumber().isEmpty()) {
        // None tells complete to leave the existing quote number alone.
        claimOrder(std::nullopt);
        return;
    }
    m_issuing.claimQuoteNumber(company, [snapshot, done, claimOrder](std::optional<QString> quoteNumber) {
        if (!quoteNumber) {
            done(Outcome { Outcome::Kind::numbersUnavailable, {}, snapshot });
            return;
        }
        claimOrder(quoteNumber);
    });
}

bool OrderConfirmationService::complete(Quote& quote, const Input& input, const CompanyProfile& company,
    const std::optional<QString>& quoteNumber, bool quoteNumberNeedsConfirmation, const QString& orderNumber,
    bool orderNumberNeedsConfirmation, const ChangeSnapshot& snapshot) const
{
    // Read once, so that the date on the quote and the one in the archive entry agree even when
    // drawing runs past midnight.
    const Date date = m_now();
    // A number the quote already has is never replaced, even when one is passed in.
    if (quoteNumber && quote.quoteNumber().isEmpty()) {
        quote.setQuoteNumber(*quoteNumber);
        if (quoteNumberNeedsConfirmation)
            quote.setNumberNeedsConfirmation(true);
    }
    for (QuoteLineItem* line : quote.sortedLineItems()) {
        if (line->itemType() == QLatin1String("pageBreak"))
            continue;
        // Written for both values, so a new confirmation also clears old marks. With lines A and B
        // and only A ordered, A gets false and B true; if B is ordered next time, its mark goes
        // away.
        line->setNotOrdered(!input.orderedItemIDs.contains(line->objectID()));
    }
    // Must be read before the new number and date are set, as it tells whether an earlier
    // confirmation is being replaced.
    const bool hadConfirmation = quote.hasOrderConfirmation();

    quote.setOrderConfirmationNumber(orderNumber);
    quote.setOrderConfirmationDate(date);
    if (orderNumberNeedsConfirmation)
        quote.setOrderConfirmationNeedsConfirmation(true);
    // References are trimmed, so one made of blanks is stored as none; the notes below keep their
    // blanks.
    quote.setPurchaseOrderReference(DocumentSaveWrites::noneWhenEmpty(input.purchaseOrderReference.trimmed()));
    quote.setContractReference(DocumentSaveWrites::noneWhenEmpty(input.contractReference.trimmed()));
    quote.setDeliveryDate(input.deliveryDate);
    // An address without content is stored as none, like a missing one.
    quote.setDeliveryAddressJSON(
        input.deliveryAddress && !input.deliveryAddress->isEmpty() ? input.deliveryAddress->jsonString() : std::nullopt);
    quote.setOrderConfirmationHeaderNote(DocumentSaveWrites::noneWhenEmpty(input.headerNote));
    quote.setOrderConfirmationFooterNote(DocumentSaveWrites::noneWhenEmpty(input.footerNote));
    quote.setStatusRaw(QuoteStatus(QuoteStatus::accepted).rawValue());
    quote.setUpdatedAt(m_now());

    // Drawn only after all fields are set, because the generator gets its content from the quote.
    const Result<QByteArray> pdf = PDFGenerator::forCompany(company).makeOrderConfirmationPDF(quote);
    if (!pdf) {
        FollowUpArchiveSave::fail(*m_context, snapshot, pdf.error(), m_reportsSaveFailures, confirmationName);
        return false;
    }
    DocumentArchiveList archive = DocumentArchiveList::orderConfirmations(quote).value_or(DocumentArchiveList {});
    // The fingerprint covers the notOrdered marks, so it must be taken after the loop above. Taken
    // earlier, it could differ from the saved quote and isOutdated would report a change at once.
    DocumentArchiveList::Entry entry = DocumentArchiveList::Entry::make(orderNumber, date, *pdf, contentFingerprint(quote));
    entry.createdAt = m_now();
    archive.append(entry, hadConfirmation);
    const std::optional<QByteArray> encoded = archive.encoded();
    if (!encoded) {
        FollowUpArchiveSave::fail(*m_context, snapshot, FollowUpArchiveSave::unwritableArchive(confirmationName),
            m_reportsSaveFailures, confirmationName);
        return false;
    }
    quote.setOrderConfirmationArchiveData(*encoded);
    return FollowUpArchiveSave::save(*m_context, snapshot, m_reportsSaveFailures, confirmationName);
}

std::variant<bool, OrderConfirmationService::Failure> OrderConfirmationService::completeWithoutGuarantee(
    Quote& quote, const Input& input, const CompanyProfile& company, const Outcome& pending) const
{
    // The pending snapshot predates the failed claim, so rolling back to it also gives up numbers
    // claimed then. A fresh one would keep those raised counters.
    const ChangeSnapshot snapshot = pending.snapshot ? *pending.snapshot : m_context->changeSnapshot();
    // Checked again, because the quote or the choice may have changed since the claim failed.
    if (const std::optional<Failure> failure = validate(quote, input)) {
        m_context->rollBack(snapshot);
        return *failure;
    }
    std::optional<QString> quoteNumber;
    // Only a number from the local counter is flagged. If the quote number was claimed and the
    // order number was not, the first stays unflagged and the second is marked for reconciliation.
    bool quoteNumberFlag = false;
    if (quote.quoteNumber().isEmpty()) {
        if (pending.claimed.quote) {
            quoteNumber = pending.claimed.quote;
        } else {
            const Result<QString> local = m_issuing.nextLocalQuoteNumber(company);
            if (!local) {
                FollowUpArchiveSave::fail(*m_context, snapshot, local.error(), m_reportsSaveFailures, confirmationName);
                return false;
            }
            quoteNumber = local.value();
            quoteNumberFlag = true;
        }
    }
    QString orderNumber;
    bool orderNumberFlag = false;
    if (pending.claimed.order) {
        orderNumber = *pending.claimed.order;
    } else {
        const Result<QString> local = m_issuing.nextLocalFollowUpNumber(false, m_now(), company);
        if (!local) {
            FollowUpArchiveSave::fail(*m_context, snapshot, local.error(), m_reportsSaveFailures, confirmationName);
            return false;
        }
        orderNumber = local.value();
        orderNumberFlag = true;
    }
    return complete(quote, input, company, quoteNumber, quoteNumberFlag, orderNumber, orderNumberFlag, snapshot);
}

// Does nothing for an outcome without a snapshot, so created and notSaved outcomes may be passed
// too.
void OrderConfirmationService::abandon(const Outcome& pending) const
{
    if (pending.snapshot)
        m_context->rollBack(*pending.snapshot);
}

// Archived fingerprints are compared with newly computed ones, so changing the fields, their
// order, the number format or the separators makes existing confirmations look outdated. Quote
// number, references, delivery data and notes are not part of it; changing them does not outdate a
// confirmation.
QString OrderConfirmationService::contentFingerprint(const Quote& quote)
{
    QStringList fields {
        quote.clientNameSnapshot(),
        quote.clientAddressSnapshot(),
        quote.clientVATIDSnapshot().value_or(QString()),
        quote.taxModeRaw(),
        boolText(quote.pricesIncludeVat()),
        numberText(quote.discountValue()),
        boolText(quote.discountIsPercentage()),
        quote.discountLabel().value_or(QString()),
    };
    // Adds a field only when a scheme is set; without one the text has no gap for it.
    if (quote.flatRateSchemeRaw())
        fields.append(*quote.flatRateSchemeRaw());
    for (const QuoteLineItem* line : quote.sortedLineItems()) {
        const QStringList values {
            line->itemType(),
            line->name(),
            line->itemDescription().value_or(QString()),
            numberText(line->quantity()),
            line->unit(),
            numberText(line->unitPrice()),
            numberText(line->vatRate()),
            line->vatCategoryRaw().value_or(QString()),
            numberText(line->discountValue()),
            boolText(line->discountIsPercentage()),
            boolText(line->notOrdered()),
        };
        // Two separators keep the levels apart: 0x1F between the values of a line, 0x1E between
        // header fields and lines. Thus name "ab" with description "c" hashes differently from "a"
        // with "bc".
        fields.append(values.join(QChar(0x1F)));
    }
    const QByteArray digest
        = QCryptographicHash::hash(fields.join(QChar(0x1E)).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

// True only on a proven difference: an unreadable archive, no active entry or an entry without a
// fingerprint gives false. Restoring the old values makes the hashes equal again, and the
// confirmation is current once more.
bool OrderConfirmationService::isOutdated(const Quote& quote)
{
    const std::optional<DocumentArchiveList> archive = DocumentArchiveList::orderConfirmations(quote);
    if (!archive)
        return false;
    const std::optional<DocumentArchiveList::Entry> current = archive->latestActiveEntry();
    if (!current || !current->contentFingerprint)
        return false;
    return *current->contentFingerprint != contentFingerprint(quote);
}
