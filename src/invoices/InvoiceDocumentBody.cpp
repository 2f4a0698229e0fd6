// The read-only document sections of the invoice detail.
#include "invoices/InvoiceDocumentBody.h"

#include "catalog/UnitVocabulary.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/archive/InvoiceArchive.h"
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

CompanyCountry countryOf(const CompanyProfile* company)
{
    return company ? company->companyCountry() : CompanyCountry(CompanyCountry::germany);
}

QString amount(double value)
{
    return CurrencyStore::format(value);
}

QString quantityText(double quantity)
{
    // The current locale's digits with as many decimals as the quantity carries, at most three.
    QString number = QLocale().toString(quantity, 'f', 3);
    const QChar separator = QLocale().decimalPoint().at(0);
    if (number.contains(separator)) {
        while (number.endsWith(u'0'))
            number.chop(1);
        if (number.endsWith(separator))
            number.chop(1);
    }
    return number;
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
    if (start.day() == 1 && end.year() == start.year() && end.month() == start.month() && end.day() == start.daysInMonth())
        return DocumentPlaceholders::dateText(period.first, QStringLiteral("LLLL yyyy"), std::nullopt);
    return DateFormatting::germanDate(period.first) + QStringLiteral(" – ") + DateFormatting::germanDate(period.second);
}

} // namespace

bool InvoiceDocumentBody::companyIsSwiss(const CompanyProfile* company)
{
    return company && company->country().toUpper() == QLatin1String("CH");
}

QString InvoiceDocumentBody::quantityText(double quantity, const QString& unit)
{
    return ::quantityText(quantity) + QLatin1Char(' ') + UnitVocabulary::inflectedName(unit, quantity, std::nullopt);
}

QString InvoiceDocumentBody::discountLabel(const std::optional<QString>& label)
{
    const QString trimmed = TextTrimming::trimmed(label.value_or(QString()));
    return trimmed.isEmpty() ? text("Rabatt") : trimmed.left(30);
}

QString InvoiceDocumentBody::paidText(bool allCash, const QString& date)
{
    return text(allCash ? "Bar bezahlt am" : "Bezahlt am") + QLatin1Char(' ') + date;
}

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
        if (value && !value->trimmed().isEmpty())
            add(label, value->trimmed());
    }
    if (const std::optional<DeliveryAddress> address = invoice.deliveryAddress()) {
        const std::optional<QString> home = company ? std::optional<QString>(company->country().toUpper()) : std::nullopt;
        add("Liefer-/Leistungsort", address->printedLine(home, std::nullopt));
    }
    const CompanyCountry country = countryOf(company);
    if (invoice.documentType().isOrdinaryInvoice()) {
        rows.append(InfoRow::divider());
        add("Fällig am", DateFormatting::germanDate(invoice.dueDate()));
        add("Zahlungsziel", LocalizedStrings::plural(QStringLiteral("%lld Tage"), invoice.paymentTermDays()));
        if (const std::optional<QString> skonto = SkontoTier::summary(SkontoTier::applicableTiers(invoice), invoice.invoiceDate()))
            add("Skonto", *skonto);
    }
    rows.append(InfoRow::divider());
    add("Besteuerung", TaxMode::fromStored(invoice.taxModeRaw()).displayName(country));
    if (country == CompanyCountry::france) {
        const OperationNature nature = invoice.operationNature().value_or(
            company ? company->defaultOperationNature() : OperationNature(OperationNature::services));
        add("Art der Umsätze", nature.localizedName());
    }
    return rows;
}

QList<InvoiceDocumentBody::LineRow> InvoiceDocumentBody::lineRows(const Invoice& invoice)
{
    QList<LineRow> rows;
    for (const InvoiceLineItem* item : invoice.sortedLineItems()) {
        if (item->itemType() == QLatin1String("pageBreak")) {
            rows.append({ .kind = LineRow::Kind::pageBreak });
            continue;
        }
        if (item->itemType() == QLatin1String("text")) {
            rows.append({ .kind = LineRow::Kind::text, .name = item->name() });
            continue;
        }
        LineRow row;
        row.name = item->name();
        row.description = item->itemDescription().value_or(QString());
        row.quantity = InvoiceDocumentBody::quantityText(item->quantity(), item->unit());
        row.price = amount(item->unitPrice());
        row.total = amount(item->lineTotal());
        rows.append(row);
    }
    return rows;
}

int InvoiceDocumentBody::positionCount(const Invoice& invoice)
{
    int count = 0;
    for (const InvoiceLineItem* item : invoice.sortedLineItems())
        count += item->itemType() == QLatin1String("pageBreak") ? 0 : 1;
    return count;
}

InvoiceDocumentBody::Totals InvoiceDocumentBody::totals(const Invoice& invoice, const CompanyProfile* company)
{
    Totals totals;
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
    const CompanyCountry country = countryOf(company);
    const TaxMode mode = TaxMode::fromStored(invoice.taxModeRaw());
    double allowance = 0;
    double lineNet = 0;
    for (const EInvoiceAmounts::Category& category : amounts.categories) {
        allowance += category.allowance;
        lineNet += category.lineNet;
    }
    if (std::abs(allowance) > 0.0001) {
        totals.rows.append(secondary(text("Zwischensumme"), amount(lineNet)));
        totals.rows.append(secondary(discountLabel(invoice.discountLabel()), amount(-allowance)));
    }
    if (!mode.isMarginScheme())
        totals.rows.append({ .label = text("Netto"), .value = amount(invoice.netTotal()) });
    if (mode == TaxMode::regular) {
        const TaxRegion region = company ? company->taxRegion() : TaxRegion(TaxRegion::germany);
        const DocumentLanguage language = DocumentLanguage::interfaceLanguage();
        for (const VATBreakdownRow& row : VATBreakdownRow::rows(amounts.categories)) {
            const QString label = row.isExempt
                ? text("vat.exempt.summary")
                : region.taxWord(language) + QLatin1Char(' ') + region.percentLabel(row.rate, language);
            totals.rows.append(secondary(label, amount(row.vat)));
        }
    }
    totals.rows.append(SummaryRow::divider());
    const InvoiceAmountFigures figures = InvoiceAmountFigures::of(invoice);
    totals.rows.append({ .label = text("Gesamtbetrag"), .value = amount(figures.gross), .isTotal = figures.deductions == 0 });
    if (figures.deductions != 0) {
        totals.rows.append(secondary(text("invoice.amounts.deposits"), amount(-figures.deductions)));
        totals.rows.append({ .label = text("invoice.amounts.due"), .value = amount(figures.amountDue), .isTotal = true });
    }
    const double standardRate = country.standardVATRate().rate;
    if (const std::optional<MarginScheme> scheme
        = MarginScheme::forInvoice(invoice, standardRate, country == CompanyCountry::switzerland)) {
        const bool anyPurchase = std::any_of(scheme->lines.begin(), scheme->lines.end(),
            [](const MarginScheme::Line& line) { return line.purchase.has_value(); });
        if (anyPurchase) {
            const double margin = scheme->margin();
            totals.rows.append(secondary(text("Marge (intern)"), amount(margin)));
            totals.rows.append(secondary(text("Darin enthaltene USt (intern)"),
                amount(Money::roundedToCents(margin * standardRate / (1 + standardRate)))));
        }
    }
    if (std::optional<QString> note = mode.invoiceNote(country, std::nullopt); note && !note->isEmpty())
        totals.notes.append(*note);
    else if (std::optional<QString> exemption = invoice.exemptionNoteText(std::nullopt); exemption && !exemption->isEmpty())
        totals.notes.append(*exemption);
    if (invoice.appliesAgriculturalFlatRate(country))
        if (const std::optional<QString> flat = AgriculturalFlatRates::lineNotes(invoice.flatRateLineRates(), std::nullopt))
            totals.notes.append(*flat);

    const InvoicePaymentLedger ledger(invoice, EInvoiceAmounts::forInvoice(invoice));
    const std::optional<Date> settled = ledger.settledDate();
    if (ledger.isSettled()) {
        if (settled) {
            const std::optional<PaymentMethod> method = ledger.commonPaymentMethod();
            totals.paidLine = PaidLine { paidText(method && *method == PaymentMethod::cash, DateFormatting::germanDate(*settled)),
                amount(ledger.paidAmount()) };
        }
        return totals;
    }
    const double paid = InvoicePaymentLedger::total(ledger.entries);
    if (Money::wholeCents(paid) > 0) {
        const double open = ledger.requestsPayment ? std::max(0.0, Money::roundedToCents(ledger.amountDue - paid)) : 0.0;
        totals.paymentRows = { SummaryRow::divider(), secondary(text("Bereits gezahlt"), amount(paid)),
            { .label = text("Restbetrag"), .value = amount(open) } };
    }
    return totals;
}

QList<InvoiceDocumentBody::TextBlock> InvoiceDocumentBody::texts(const Invoice& invoice, const CompanyProfile* company)
{
    QList<TextBlock> blocks;
    const DocumentPlaceholderContext context = DocumentPlaceholders::invoiceContext(invoice, companyIsSwiss(company));
    const std::optional<DocumentLanguage> language = DocumentPlaceholders::language(invoice.languageCodeSnapshot());
    const std::optional<DocumentPlaceholderContext::Recipient> recipient = DocumentPlaceholders::recipient(invoice.client());
    const std::pair<const char*, QString> notes[] = {
        { "Kopftext", invoice.headerNote().value_or(QString()) },
        { "Fußtext", invoice.footerNote().value_or(QString()) },
    };
    for (const auto& [title, note] : notes) {
        if (!note.isEmpty())
            blocks.append({ .title = text(title), .text = DocumentPlaceholderContext::apply(note, recipient, language, context) });
    }
    return blocks;
}

std::optional<InvoiceDocumentBody::ArchiveStatus> InvoiceDocumentBody::archiveStatus(const Invoice& invoice)
{
    if (!invoice.isIssued() || !invoice.documentArchiveData())
        return std::nullopt;
    const std::optional<InvoiceArchive> archive = InvoiceArchive::load(invoice);
    if (!archive)
        return ArchiveStatus { .text = text("invoice.archive.unreadable"), .symbol = QStringLiteral("exclamationmark.triangle") };
    const QString date = DateFormatting::numericDateStyle(QLocale().name()).format(archive->createdAt);
    return ArchiveStatus {
        .text = LocalizedStrings::format(archive->isBackfilled ? QStringLiteral("invoice.archive.backfilled %@")
                                                               : QStringLiteral("invoice.archive.sealed %@"),
            { date }),
        .symbol = QStringLiteral("lock.doc"),
    };
}
