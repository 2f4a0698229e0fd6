// The read-only document sections of the invoice detail.
#include "invoices/InvoiceDocumentBody.h"

#include "catalog/UnitVocabulary.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/archive/InvoiceArchive.h"
#include "format/AmountInput.h"
#include "format/DateFormatting.h"
#include "format/NumericDateStyle.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "numbering/DocumentPlaceholders.h"
#include "numbering/vocabulary/DocumentKindWords.h"
#include "payments/InvoiceAmountFigures.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/MarginScheme.h"
#include "payments/SkontoTier.h"
#include "store/LocalizedStrings.h"
#include "payments/vocabulary/PaymentMethod.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CurrencyStore.h"
#include "tax/DeliveryAddress.h"
#include "tax/Money.h"
#include "tax/TaxMode.h"
#include "tax/TaxRegion.h"
#include "tax/TextTrimming.h"
#include "tax/VATBreakdownRow.h"
#include "tax/VATRate.h"

#include <QLocale>

#include <cmath>

namespace {

using LocalizedStrings::text;

// Formats an invoice for reading: detail rows, line rows, totals, note texts and the archive
// state, each built by its own function as plain label and value data without changing the
// invoice. Several functions take bare values instead of an invoice, and the invoice versions
// gather those values and pass them on. Totals is the widest path: it combines tax categories,
// amount figures, margin scheme and payment ledger, and its rows must be appended in the order in
// which they are shown. A missing company is allowed throughout and replaced by defaults.
QString amount(double value)
{
    return CurrencyStore::format(value);
}

QString quantityText(double quantity)
{
    // The company's number form with as many decimals as the quantity carries, at most three.
    const double rounded = Money::roundedToDecimals(quantity, 3);
    // A small negative quantity such as -0.0004 can round to negative zero, which equals 0 but may
    // print with a minus sign. Replacing it with 0.0 avoids that.
    return AmountInput::quantityText(rounded == 0 ? 0.0 : rounded, CurrencyStore::notation());
}

InvoiceDocumentBody::SummaryRow secondary(const QString& label, const QString& value)
{
    return { .label = label, .value = value, .isSecondary = true };
}

// A whole calendar month as its name and year in the user's locale, else both days.
QString periodText(const std::pair<Date, Date>& period)
{
    const QDate start = period.first.localDay();
    const QDate end = period.second.localDay();
    // The end must be the last day of the same month and year: 1 to 29 February 2024 becomes the
    // month name, while 1 to 28 February 2024 prints both days, because that month has 29.
    if (start.day() == 1 && end.year() == start.year() && end.month() == start.month() && end.day() == start.daysInMonth())
        return DocumentPlaceholders::dateText(period.first, QStringLiteral("LLLL yyyy"), std::nullopt);
    return DateFormatting::germanDate(period.first) + QStringLiteral(" – ") + DateFormatting::germanDate(period.second);
}

} // namespace

bool InvoiceDocumentBody::companyIsSwiss(const CompanyProfile* company)
{
    // The stored code is compared in upper case, so "ch" counts too. No company means not Swiss.
    return company && company->country().toUpper() == QLatin1String("CH");
}

QString InvoiceDocumentBody::quantityText(double quantity, const QString& unit)
{
    // The leading :: picks the file's own number formatter; without it the name would find this
    // class's two-argument function. The unit is inflected by the unrounded quantity.
    return ::quantityText(quantity) + QLatin1Char(' ') + UnitVocabulary::inflectedName(unit, quantity, std::nullopt);
}

QString InvoiceDocumentBody::discountLabel(const std::optional<QString>& label)
{
    const QString trimmed = TextTrimming::trimmed(label.value_or(QString()));
    // A label of blanks falls back to the default word. Others are cut to their first 30
    // characters after trimming, so leading blanks do not use up that length.
    return trimmed.isEmpty() ? text("Rabatt") : trimmed.left(30);
}

QString InvoiceDocumentBody::paidText(bool allCash, const QString& date)
{
    return text(allCash ? "Bar bezahlt am" : "Bezahlt am") + QLatin1Char(' ') + date;
}

// Optional facts add a row only when present, whereas number, date and taxation always appear. The
// dividers separate the groups, so a new row must be appended in the right group.
QList<InvoiceDocumentBody::InfoRow> InvoiceDocumentBody::detailRows(const Invoice& invoice, const CompanyProfile* company)
{
    QList<InfoRow> rows;
    const auto add = [&rows](const char* label, const QString& value) { rows.append({ .label = text(label), .value = value }); };
    const DocumentKindWords words = DocumentKindWords::of(invoice.documentType());
    rows.append({ .label = words.numberLabel(), .value = invoice.displayNumber(), .isMono = true });
    rows.append(InfoRow::divider());
    rows.append({ .label = words.dateLabel(), .value = DateFormatting::germanDate(invoice.invoiceDate()) });
    if (invoice.deliveryDate())
        add("Leistungsdatum", DateFormatting::germanDate(*invoice.deliveryDate()));
    // Single service days take precedence over a period: with both set, just the days are shown.
    // The delivery date above is independent and may appear beside either.
    if (invoice.serviceDays())
        add("Leistungstage", invoice.serviceDaysText(std::nullopt).value_or(QString()));
    else if (invoice.servicePeriod())
        add("Leistungszeitraum", periodText(*invoice.servicePeriod()));
    const std::pair<const char*, std::optional<QString>> references[] = {
        { "Bestellnummer", invoice.purchaseOrderReferenceText() },
        { "Vertragsnummer", invoice.contractReferenceText() },
        { "Angebotsnummer", invoice.quoteReferenceText() },
        { "Auftragsnummer", invoice.orderConfirmationReferenceText() },
    };
    for (const auto& [label, value] : references) {
        // References made of blanks are skipped, so no label stands without a value; the others
        // are shown trimmed.
        if (value && !value->trimmed().isEmpty())
            add(label, value->trimmed());
    }
    if (const std::optional<DeliveryAddress> address = invoice.deliveryAddress()) {
        // Without a company there is no home country to pass on. It stays empty here instead of
        // taking a default, unlike the country used for the tax rows below.
        const std::optional<QString> home = company ? std::optional<QString>(company->country().toUpper()) : std::nullopt;
        add("Liefer-/Leistungsort", address->printedLine(home, std::nullopt));
    }
    const CompanyCountry country = CompanyProfile::countryOf(company);
    // Due date, payment term and early-payment discount belong to ordinary invoices; other kinds
    // skip the group together with its divider.
    if (invoice.documentType().isOrdinaryInvoice()) {
        rows.append(InfoRow::divider());
        add("Fällig am", DateFormatting::germanDate(invoice.dueDate()));
        add("Zahlungsziel", LocalizedStrings::plural(QStringLiteral("%lld Tage"), invoice.paymentTermDays()));
        // The summary gets the invoice date along with the tiers that apply, and the row is left
        // out when there is no summary.
        if (const std::optional<QString> skonto = SkontoTier::summary(SkontoTier::applicableTiers(invoice), invoice.invoiceDate()))
            add("Skonto", *skonto);
    }
    rows.append(InfoRow::divider());
    add("Besteuerung", TaxMode::fromStored(invoice.taxModeRaw()).displayName(country));
    if (country == CompanyCountry::france) {
        // The invoice's own choice wins, then the company's default, then services. The last step
        // also covers a missing company.
        const OperationNature nature = invoice.operationNature().value_or(
            company ? company->defaultOperationNature() : OperationNature(OperationNature::services));
        add("Art der Umsätze", nature.localizedName());
    }
    return rows;
}

QList<InvoiceDocumentBody::LineRow> InvoiceDocumentBody::lineRows(const Invoice& invoice)
{
    // Hands the sorted lines to the other overload together with this conversion, which turns one
    // line into finished text. Prices and totals are formatted as stored, not recalculated from
    // quantity and price.
    return lineRows(invoice.sortedLineItems(), [](const InvoiceLineItem& item) {
        return LineRow { .name = item.name(),
            .description = item.itemDescription().value_or(QString()),
            .quantity = quantityText(item.quantity(), item.unit()),
            .price = amount(item.unitPrice()),
            .total = amount(item.lineTotal()) };
    });
}

int InvoiceDocumentBody::positionCount(const Invoice& invoice)
{
    return positionCount(invoice.sortedLineItems());
}

// Sums the allowance and the line net over all tax categories, since the discount may be spread
// across several rates. Line nets of 100 and 50 with allowances of 10 and 5 give a subtotal of 150
// and a discount of -15.
QList<InvoiceDocumentBody::SummaryRow> InvoiceDocumentBody::discountRows(
    const EInvoiceAmounts& amounts, const std::optional<QString>& label)
{
    double allowance = 0;
    double lineNet = 0;
    for (const EInvoiceAmounts::Category& category : amounts.categories) {
        allowance += category.allowance;
        lineNet += category.lineNet;
    }
    // The tolerance treats floating-point residue as no discount. The subtotal then goes too,
    // because it would merely repeat the net amount.
    if (std::abs(allowance) <= 0.0001)
        return {};
    return { secondary(text("Zwischensumme"), amount(lineNet)), secondary(discountLabel(label), amount(-allowance)) };
}

QList<InvoiceDocumentBody::SummaryRow> InvoiceDocumentBody::marginRows(const std::optional<MarginScheme>& scheme)
{
    // At least one line must carry a purchase price; without one there is no margin worth showing.
    // The scheme is tested first, as the lines are read through it.
    if (!scheme || std::none_of(scheme->lines.cbegin(), scheme->lines.cend(),
                       [](const MarginScheme::Line& line) { return line.purchase.has_value(); }))
        return {};
    return { secondary(text("Marge (intern)"), amount(scheme->margin())),
        secondary(text("Darin enthaltene USt (intern)"), amount(scheme->containedVAT())) };
}

// Returns a single note: the one tied to the tax mode first, the exemption note only if that is
// missing or empty. Empty texts become no value, so callers need not test for them.
std::optional<QString> InvoiceDocumentBody::legalNote(
    const TaxMode& mode, const CompanyCountry& country, const std::optional<QString>& exemptionNote)
{
    if (std::optional<QString> note = mode.invoiceNote(country, std::nullopt); note && !note->isEmpty())
        return note;
    if (exemptionNote && !exemptionNote->isEmpty())
        return exemptionNote;
    return std::nullopt;
}

// Keeps the header note before the footer note and drops empty ones. Placeholders are filled in
// here, so the screen shows the finished wording and not the raw template.
QList<InvoiceDocumentBody::TextBlock> InvoiceDocumentBody::texts(const std::optional<QString>& headerNote,
    const std::optional<QString>& footerNote, const Client* client, const std::optional<QString>& languageCode,
    const DocumentPlaceholderContext& context)
{
    QList<TextBlock> blocks;
    const std::optional<DocumentLanguage> language = DocumentPlaceholders::language(languageCode);
    const std::optional<DocumentPlaceholderContext::Recipient> recipient = DocumentPlaceholders::recipient(client);
    const std::pair<const char*, QString> notes[] = {
        { "Kopftext", headerNote.value_or(QString()) },
        { "Fußtext", footerNote.value_or(QString()) },
    };
    for (const auto& [title, note] : notes) {
        if (!note.isEmpty())
            blocks.append({ .title = text(title), .text = DocumentPlaceholderContext::apply(note, recipient, language, context) });
    }
    return blocks;
}

// Fills four parts: amount rows, notes, and then either a paid line or payment rows. The last two
// exclude each other because a settled invoice returns early.
InvoiceDocumentBody::Totals InvoiceDocumentBody::totals(const Invoice& invoice, const CompanyProfile* company)
{
    Totals totals;
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
    const CompanyCountry country = CompanyProfile::countryOf(company);
    const TaxMode mode = TaxMode::fromStored(invoice.taxModeRaw());
    totals.rows.append(discountRows(amounts, invoice.discountLabel()));
    // Under the margin scheme no net amount is listed, and the tax rows below are limited to the
    // regular mode, so such an invoice shows no separate tax there.
    if (!mode.isMarginScheme())
        totals.rows.append({ .label = text("Netto"), .value = amount(invoice.netTotal()) });
    if (mode == TaxMode::regular) {
        // Without a company the tax word and percent form follow Germany. The language is that of
        // the interface, as these rows are read on screen.
        const TaxRegion region = company ? company->taxRegion() : TaxRegion(TaxRegion::germany);
        const DocumentLanguage language = DocumentLanguage::interfaceLanguage();
        // One row per entry of the breakdown. Exempt entries get a fixed label in place of a tax
        // word with a percentage.
        for (const VATBreakdownRow& row : VATBreakdownRow::rows(amounts.categories)) {
            const QString label = row.isExempt
                ? text("vat.exempt.summary")
                : region.taxWord(language) + QLatin1Char(' ') + region.percentLabel(row.rate, language);
            totals.rows.append(secondary(label, amount(row.vat)));
        }
    }
    totals.rows.append(SummaryRow::divider());
    const InvoiceAmountFigures figures = InvoiceAmountFigures::of(invoice);
    // Exactly one row carries the total mark: the gross amount without deductions, otherwise the
    // amount due below. Deposits are subtracted from what is owed while the gross stays as it is.
    totals.rows.append({ .label = text("Gesamtbetrag"), .value = amount(figures.gross), .isTotal = figures.deductions == 0 });
    if (figures.deductions != 0) {
        totals.rows.append(secondary(text("invoice.amounts.deposits"), amount(-figures.deductions)));
        totals.rows.append({ .label = text("invoice.amounts.due"), .value = amount(figures.amountDue), .isTotal = true });
    }
    // These rows are marked as internal and come after the total, outside the sum the customer
    // pays.
    totals.rows.append(marginRows(
        MarginScheme::forInvoice(invoice, country.standardVATRate().rate, country == CompanyCountry::switzerland)));
    if (std::optional<QString> note = legalNote(mode, country, invoice.exemptionNoteText(std::nullopt)))
        totals.notes.append(*note);
    // Comes in addition to the legal note, not instead of it, so both may be listed.
    if (invoice.appliesAgriculturalFlatRate(country))
        if (const std::optional<QString> flat = AgriculturalFlatRates::lineNotes(invoice.flatRateLineRates(), std::nullopt))
            totals.notes.append(*flat);

    const InvoicePaymentLedger ledger(invoice, EInvoiceAmounts::forInvoice(invoice));
    const std::optional<Date> settled = ledger.settledDate();
    // Settled does not guarantee a date. Without one the paid line stays empty, and the return
    // still keeps the payment rows away.
    if (ledger.isSettled()) {
        if (settled) {
            const std::optional<PaymentMethod> method = ledger.commonPaymentMethod();
            // The cash wording needs one common method for the payments, and that method must be
            // cash. With mixed methods there is no common one and the neutral wording is used.
            totals.paidLine = PaidLine { paidText(method && *method == PaymentMethod::cash, DateFormatting::germanDate(*settled)),
                amount(ledger.paidAmount()) };
        }
        return totals;
    }
    const double paid = InvoicePaymentLedger::total(ledger.entries);
    // Below one whole cent nothing counts as paid, so an invoice without payments gets no extra
    // rows.
    if (Money::wholeCents(paid) > 0) {
        // Overpayment shows 0 and not a negative rest: 500.00 due with 200.00 paid leaves 300.00.
        // An invoice that requests no payment also shows 0.
        const double open = ledger.requestsPayment ? std::max(0.0, Money::roundedToCents(ledger.amountDue - paid)) : 0.0;
        totals.paymentRows = { SummaryRow::divider(), secondary(text("Bereits gezahlt"), amount(paid)),
            { .label = text("Restbetrag"), .value = amount(open) } };
    }
    return totals;
}

QList<InvoiceDocumentBody::TextBlock> InvoiceDocumentBody::texts(const Invoice& invoice, const CompanyProfile* company)
{
    return texts(invoice.headerNote(), invoice.footerNote(), invoice.client(), invoice.languageCodeSnapshot(),
        DocumentPlaceholders::invoiceContext(invoice, companyIsSwiss(company)));
}

std::optional<InvoiceDocumentBody::ArchiveStatus> InvoiceDocumentBody::archiveStatus(const Invoice& invoice)
{
    // A draft or an invoice without archive data has no status at all, which differs from data
    // that is there but cannot be loaded: that case gets a warning below.
    if (!invoice.isIssued() || !invoice.documentArchiveData())
        return std::nullopt;
    const std::optional<InvoiceArchive> archive = InvoiceArchive::load(invoice);
    if (!archive)
        return ArchiveStatus { .text = text("invoice.archive.unreadable"), .symbol = QStringLiteral("exclamationmark.triangle") };
    const QString date = DateFormatting::numericDateStyle(QLocale().name()).format(archive->createdAt);
    // The wording tells an archive added afterwards from one sealed normally; both show the
    // archive's creation date and the same lock symbol.
    return ArchiveStatus {
        .text = LocalizedStrings::format(archive->isBackfilled ? QStringLiteral("invoice.archive.backfilled %@")
                                                               : QStringLiteral("invoice.archive.sealed %@"),
            { date }),
        .symbol = QStringLiteral("lock.doc"),
    };
}
