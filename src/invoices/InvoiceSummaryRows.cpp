// The rows of the editor's totals summary.
#include "invoices/InvoiceSummaryRows.h"

#include "einvoice/amounts/CategorySums.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/LineItemRules.h"

#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CompanyCountry.h"
#include "tax/Money.h"
#include "tax/TaxRegion.h"
#include "tax/VATBreakdownRow.h"
#include "tax/VATChoice.h"

#include <cmath>

namespace {

// Builds the summary top down from the editor model: category sums first, then the blocks that
// depend on document type and tax mode, and the notes last. The append order is the display order,
// and amounts that reduce the total are stored with a negative sign. This limit counts UTF-16
// units, as QString does.
constexpr qsizetype discountLabelLimit = 30;

// The tax mode's own note wins. Only without one does the exemption count, and there a listed
// reason's legal text goes before the custom text.
std::optional<QString> legalNote(const InvoiceEditorViewModel& model, const CompanyProfile* company)
{
    if (std::optional<QString> note = model.taxMode().invoiceNote(CompanyProfile::countryOf(company)))
        return note;
    if (!model.needsExemptionReason() || !model.vatExemption())
        return std::nullopt;
    const VATExemption& exemption = *model.vatExemption();
    if (const std::optional<VATExemptionReason> reason = exemption.reason())
        return reason->legalText();
    return exemption.customText();
}

} // namespace

QString InvoiceSummaryRows::discountLabel(const QString& label)
{
    const QString trimmed = label.trimmed();
    if (trimmed.isEmpty())
        return LocalizedStrings::text(QStringLiteral("Rabatt"));
    return trimmed.left(discountLabelLimit);
}

QList<InvoiceSummaryRow> InvoiceSummaryRows::rows(const InvoiceEditorViewModel& model, const CompanyProfile* company)
{
    using Row = InvoiceSummaryRow;
    using Style = InvoiceSummaryRow::Style;
    QList<Row> rows;
    const EInvoiceAmounts amounts = model.amounts();
    const auto [subtotal, discount, tax] = categorySums(amounts);
    const double net = subtotal - discount;
    // With a subtotal of 100, a discount of 10 and tax of 17.10, net is 90 and gross is 107.10.
    const double gross = net + tax;
    const DocumentType type = model.documentType();

    // The tolerance keeps floating-point residue from producing a discount block of zero. The
    // absolute value lets a negative discount through as well, which then shows as a positive
    // amount.
    if (std::abs(discount) > 0.0001) {
        rows.append(Row::amount(QStringLiteral("Zwischensumme"), subtotal, Style::secondary));
        rows.append(Row::amount(discountLabel(model.discountLabel()), -discount, Style::secondary));
    }
    // Under a margin scheme the net row is left out, while the gross total below still appears.
    if (!model.taxMode().isMarginScheme())
        rows.append(Row::amount(QStringLiteral("Netto"), net));
    if (model.taxMode() == TaxMode::regular) {
        const std::optional<TaxRegion> region = company ? std::optional(company->taxRegion()) : std::nullopt;
        // VAT is listed per breakdown row in the regular mode only; the tax still counts in gross
        // in the other modes.
        for (const VATBreakdownRow& entry : VATBreakdownRow::rows(amounts.categories)) {
            const VATChoice choice { entry.rate, entry.isExempt };
            rows.append(Row::amount(choice.summaryText(region), entry.vat, Style::secondary));
        }
    }
    rows.append(Row::divider());
    rows.append(Row::amount(QStringLiteral("Gesamtbetrag"), gross, Style::total));

    // The total stays above and the remainder follows it: a gross of 1190 with deductions of 500
    // leaves 690.
    if (type == DocumentType::finalInvoice && !model.selectedDepositIDs().isEmpty()) {
        const double deductions = model.deductionsTotal();
        rows.append(Row::amount(QStringLiteral("Abzüglich Abschläge"), -deductions, Style::secondary));
        rows.append(Row::divider());
        rows.append(Row::amount(QStringLiteral("Restbetrag"), gross - deductions, Style::total));
    }
    // The open amount comes from the model and is not recomputed here from gross and payments.
    if (type.isOrdinaryInvoice() && !model.payments().isEmpty()) {
        rows.append(Row::amount(QStringLiteral("Bereits gezahlt"), -model.paymentsTotal(), Style::secondary));
        rows.append(Row::divider());
        rows.append(Row::amount(QStringLiteral("Restbetrag"), model.amountStillOpen(), Style::total));
    }
    // A correction uses the deductions carried on the model, summed here from their gross totals,
    // and not the selected deposits.
    if (type == DocumentType::correction && !model.carriedDeductions().isEmpty()) {
        double carried = 0;
        for (const DepositDeduction& deduction : model.carriedDeductions())
            carried += deduction.grossTotal;
        rows.append(Row::amount(QStringLiteral("Abzüglich Abschläge"), -carried, Style::secondary));
        rows.append(Row::divider());
        rows.append(Row::amount(QStringLiteral("Restbetrag"), gross - carried, Style::total));
    }
    if (model.showsLaborCost(company))
        rows.append(Row::amount(QStringLiteral("Enthaltene Arbeitskosten (brutto)"), model.laborCostTotal(), Style::secondary));
    if (const std::optional<double> marginVAT = model.marginVAT()) {
        // marginScheme() is dereferenced on the strength of marginVAT() alone, so the model must
        // supply both together.
        rows.append(Row::amount(QStringLiteral("Marge (intern)"), model.marginScheme()->margin(), Style::secondary));
        rows.append(Row::amount(QStringLiteral("Darin enthaltene USt (intern)"), *marginVAT, Style::secondary));
    }
    if (const std::optional<QString> note = legalNote(model, company))
        rows.append(Row::note(*note));
    if (model.appliesFlatRate()) {
        if (const std::optional<QString> note
            = AgriculturalFlatRates::lineNotes(LineItemRules::taxableLineItems(model.lineItems()), std::nullopt))
            rows.append(Row::note(*note));
    }
    return rows;
}

std::optional<double> InvoiceSummaryRows::firstAmount(const QList<InvoiceSummaryRow>& rows, const QString& label)
{
    // Labels can repeat, as "Restbetrag" is used by three blocks; the topmost amount row wins.
    // Dividers and notes are passed over even if their label matches.
    for (const InvoiceSummaryRow& row : rows) {
        if (row.kind == InvoiceSummaryRow::Kind::amount && row.label == label)
            return row.value;
    }
    return std::nullopt;
}
