// The reminder letter: the overdue amount, fee and interest as the reminder stored them, the total
// now due with its new deadline, and a way to pay (EPC QR code or Swiss QR bill).
#include "pdf/render/PDFGenerator.h"

#include "pdf/blocks/PDFTextHelpers.h"
#include "pdf/render/PDFDocumentFlow.h"
#include "pdf/render/PDFNumberFormat.h"

#include "einvoice/qr/EPCQRPayload.h"
#include "format/DateFormatting.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Reminder.h"
#include "numbering/DocumentPlaceholders.h"
#include "payments/reminders/ReminderPaymentSnapshot.h"
#include "payments/reminders/ReminderService.h"
#include "tax/CollectionCosts.h"

#include <QStringList>

namespace {

// The quantity is fixed at 1, so the unit price and the line total both carry the given amount: a
// fee of 40 becomes 1 × 40 = 40. Nothing is calculated here, and the row can't disagree with the
// amount stored on the reminder.
PDFLineItemData flatRateItem(int position, const QString& name, std::optional<QString> description, double amount,
    const QString& unit)
{
    PDFLineItemData item;
    item.position = position;
    item.name = name;
    item.description = std::move(description);
    item.quantity = 1;
    item.unit = unit;
    item.unitPrice = amount;
    item.lineTotal = amount;
    return item;
}

} // namespace

// Returns nothing unless the reminder counts as a Dutch collection notice for this company.
// reminderBody passes the result straight into the closing text, where a missing notice simply
// drops out.
std::optional<QString> PDFGenerator::fourteenDayNotice(
    const Reminder& reminder, std::optional<DocumentLanguage> language) const
{
    if (!reminder.isDutchCollectionNotice(company))
        return std::nullopt;
    // The costs named in the notice are worked out from the original amount alone, not read from
    // the fee stored on the reminder. The notice can therefore state an amount even when the
    // letter has no fee row.
    return DocumentLanguage::localizedFormat(QStringLiteral("pdf.nl.fourteenDayNotice"), language,
        { formatAmount(CollectionCosts::netherlandsAmount(reminder.originalAmount()), language) });
}

// Only gathers content and draws nothing; makeReminderPDF hands the result to the renderer.
// Amounts are taken from the reminder as stored, so a change to the invoice's figures does not
// alter them through this method.
PDFDocumentBody PDFGenerator::reminderBody(const Reminder& reminder) const
{
    // The invoice may be null, so each later use is guarded. Without it the letter has no document
    // language, no customer number and no Swiss QR bill, but it still gets its rows, totals and
    // payment details.
    const Invoice* invoice = reminder.invoice();
    const std::optional<DocumentLanguage> language = invoice ? invoice->documentLanguage() : std::nullopt;
    const CompanyCountry country = companyCountry();
    const bool swiss = country == CompanyCountry::switzerland;
    const QString localeIdentifier = PDFNumberFormat::localeIdentifier(language, country);
    const PDFNumberFormatter amountFormatter = PDFNumberFormatter::decimal(localeIdentifier, 2, 2);
    const auto text = [language](const char* key) {
        return DocumentLanguage::localizedString(QString::fromUtf8(key), language);
    };
    const auto dateText = [language](const Date& date) {
        return DateFormatting::numericDate(date, language ? std::optional(language->rawValue()) : std::nullopt);
    };

    PDFDocumentBody body;
    // Name and address come from the copies held by the reminder, so the address block needs
    // neither the invoice nor its client.
    body.header = documentHeader(reminder.clientNameSnapshot(), reminder.clientAddressSnapshot());

    const QString title = reminder.title(language);
    PDFMetadataBlock& metadata = body.metadata;
    metadata.title = title.toUpper();
    // The reminder's own number, not labelled as an invoice number: the invoice is named in the lines.
    metadata.numberKind = PDFMetadataBlock::NumberKind::reminder;
    metadata.documentNumber = reminder.reminderNumber();
    metadata.documentDate = reminder.reminderDate();
    if (invoice && invoice->client())
        metadata.customerNumber = invoice->client()->customerNumber();
    metadata.dueDate = reminder.newDueDate();
    metadata.country = country;
    metadata.language = language;

    // A missing snapshot counts as nothing paid before. The zero then suppresses the earlier
    // payment both in the first row and in the introductory text.
    const std::optional<ReminderPaymentSnapshot> snapshot = ReminderPaymentSnapshot::of(reminder);
    const double paidBefore = snapshot ? snapshot->paidBefore : 0;
    const QString unit = text("Pauschal");

    PDFLineItemTable table;
    // This row is present on each reminder. An earlier payment appears only as its description and
    // is not subtracted here: the row shows the original amount unchanged.
    table.items.append(flatRateItem(1,
        DocumentLanguage::localizedFormat(QStringLiteral("pdf.outstandingAmount"), language, { reminder.invoiceNumber() }),
        paidBefore > 0 ? std::optional(DocumentLanguage::localizedFormat(QStringLiteral("pdf.reminder.paidBefore"),
                             language, { formatAmount(paidBefore, language) }))
                       : std::nullopt,
        reminder.originalAmount(), unit));
    // A zero fee gets no row at all. Position 2 can be fixed because only the outstanding amount
    // comes before it.
    if (reminder.feeAmount() > 0)
        table.items.append(flatRateItem(2,
            country == CompanyCountry::netherlands ? text("pdf.nl.collectionCosts") : text("Mahngebühr"), std::nullopt,
            reminder.feeAmount(), unit));
    if (reminder.interestAmount() > 0) {
        const PDFNumberFormatter rateFormatter = PDFNumberFormatter::decimal(localeIdentifier, 2, 2);
        const auto rateText = [&](double rate) { return PDFNumberFormatter::formattedNumber(rate, rateFormatter); };
        const auto periodLine = [&](double rate, double amount, const Date& start, const Date& end) {
            // The day count is used twice: as the count that the format is chosen by and as the
            // last of the five values put into the line.
            const qlonglong days = ReminderService::inclusiveDayCount(start, end);
            return DocumentLanguage::countedFormat(QStringLiteral("pdf.interestPeriodLine"), double(days), language,
                { rateText(rate), formatAmount(amount, language), dateText(start), dateText(end), days });
        };
        QString description;
        // The snapshot's segments are used if there are several, or if the single one carries its
        // own rate. One segment without a rate, an empty list or no snapshot falls through to the
        // reminder's own rate and dates. The order of the tests matters: the snapshot is checked
        // before it is dereferenced, and the size before first().
        const bool ownSegments = snapshot
            && (snapshot->segments.size() > 1
                || (snapshot->segments.size() == 1 && snapshot->segments.first().ratePercent));
        if (ownSegments) {
            QStringList lines;
            // A segment without its own rate takes the rate of the reminder; amount and dates are
            // always its own.
            for (const ReminderPaymentSnapshot::Segment& segment : snapshot->segments)
                lines.append(periodLine(segment.ratePercent.value_or(reminder.interestRate()), segment.amount,
                    segment.start, segment.end));
            // All periods stay in one row as lines of its description, because the interest is
            // charged as a single amount.
            description = lines.join(QLatin1Char('\n'));
        } else if (const std::optional<Date> start = reminder.interestStartDate()) {
            // Without segments the whole original amount is taken as the base for one period,
            // which ends on the date of the reminder.
            description = periodLine(reminder.interestRate(), reminder.originalAmount(), *start, reminder.reminderDate());
        } else {
            // With no start date there is no period to count, so only the rate is named.
            description = DocumentLanguage::localizedFormat(
                QStringLiteral("pdf.interestRateLine"), language, { rateText(reminder.interestRate()) });
        }
        // The number follows the rows already present: interest is position 2 without a fee and 3
        // with one, so the numbering has no gap.
        table.items.append(flatRateItem(int(table.items.size()) + 1, text("Verzugszinsen"), description,
            reminder.interestAmount(), unit));
    }
    table.showVATColumn = false;
    table.country = country;
    table.pricesIncludeVat = false;
    table.language = language;
    table.visibleColumns = design.tableColumns;
    table.numberFormatter = amountFormatter;
    table.unitPriceFormatter = amountFormatter;
    table.unitPriceMaximumFractionDigits = 2;
    table.quantityFormatter = quantityFormatter(language, country);
    body.lineItemTable = std::move(table);

    PDFTotalsBlock totals;
    // Net and gross both receive the stored total, since the letter shows no VAT of its own. The
    // total is not summed from the rows above, so those rows and the stored total have to agree
    // beforehand.
    totals.netTotal = reminder.totalAmount();
    totals.grossTotal = reminder.totalAmount();
    totals.totalOnly = true;
    totals.taxMode = TaxMode::regular;
    totals.country = country;
    totals.language = language;
    totals.numberFormatter = amountFormatter;
    body.totals = totals;

    PDFPaymentInfo info;
    info.dueDate = reminder.newDueDate();
    // Falls back to 14 days if no whole number of days can be had from the two dates.
    info.paymentTermDays = PDFTextHelpers::wholeDays(reminder.reminderDate(), reminder.newDueDate()).value_or(14);
    // The notes are printed once, in the closing text with their placeholders filled.
    info.country = country;
    info.language = language;
    info.showsPaymentTerms = true;
    // The EPC code needs a company, a payload for this reminder and an image made from it. If one
    // of them is missing, epcQR stays unset and the letter is still produced.
    if (company) {
        if (const std::optional<EPCQRPayload> payload = EPCQRPayload::forReminder(reminder, *company, language)) {
            if (const std::optional<QImage> image = EPCQRPayload::image(payload->text()))
                info.epcQR = PDFPaymentInfo::EPCQRDisplay { *image, text("pdf.qr.title"), text("pdf.qr.hint") };
        }
    }
    body.paymentInfo = std::move(info);

    // Depends on the company's country and on an invoice being there, not on whether an EPC code
    // was made above.
    if (swiss && invoice)
        body.swissQRBill = swissQRBill(reminder);

    // Uses the same condition as the first row, so introduction and table either both mention the
    // earlier payment or both leave it out.
    body.headerText = paidBefore > 0
        ? DocumentLanguage::localizedFormat(QStringLiteral("pdf.reminderNotePartial"), language,
              { reminder.invoiceNumber(), formatAmount(paidBefore, language) })
        : DocumentLanguage::localizedFormat(QStringLiteral("pdf.reminderNote"), language, { reminder.invoiceNumber() });

    std::optional<QString> notes;
    // The notes go through placeholder replacement even without an invoice, just with no recipient
    // and no invoice context to fill from.
    if (const std::optional<QString> stored = reminder.notes()) {
        if (invoice)
            notes = DocumentPlaceholderContext::apply(*stored, DocumentPlaceholders::recipient(invoice->client()),
                language, DocumentPlaceholders::invoiceContext(*invoice, swiss));
        else
            notes = DocumentPlaceholderContext::apply(*stored, std::nullopt, language, std::nullopt);
    }
    // Notes come first, then the Dutch notice. If neither yields a paragraph, the closing text is
    // an empty string.
    body.closingText
        = PDFTextHelpers::joinedParagraphs({ notes, fourteenDayNotice(reminder, language) }).value_or(QString());
    return body;
}

// The renderer is made for the same invoice language that reminderBody uses, so fixed texts of the
// template and the body match. A failure while drawing reaches the caller through the returned
// Result.
Result<QByteArray> PDFGenerator::makeReminderPDF(const Reminder& reminder) const
{
    const PDFDocumentBody body = reminderBody(reminder);
    const std::unique_ptr<PDFTemplateRenderer> renderer
        = makeRenderer(reminder.invoice() ? reminder.invoice()->documentLanguage() : std::nullopt);
    return PDFDocumentFlow::drawBody(*renderer, body);
}
