// The summary card's rows and notes of the quote editor.
#include "quotes/QuoteEditorSummary.h"

#include "einvoice/amounts/CategorySums.h"
#include "quotes/QuoteEditorViewModel.h"

#include "invoices/LineItemRules.h"
#include "model/CompanyProfile.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CompanyCountry.h"
#include "tax/DocumentTotals.h"
#include "tax/TaxRegion.h"
#include "tax/VATBreakdownRow.h"
#include "tax/VATChoice.h"

#include <algorithm>
#include <cmath>

QString QuoteEditorSummary::discountLabel(const QString& label)
{
    return DocumentTotals::storedDiscountLabel(label).value_or(LocalizedStrings::text(QStringLiteral("Rabatt")));
}

bool QuoteEditorSummary::showsLaborCost(const CompanyProfile* profile)
{
    // The null test comes first because it guards the dereference; without a profile the German
    // rule holds.
    return !profile || profile->companyCountry() == CompanyCountry::germany;
}

QuoteEditorSummary QuoteEditorSummary::of(const QuoteEditorViewModel& model, const CompanyProfile* profile)
{
    QuoteEditorSummary summary;
    const EInvoiceAmounts amounts = model.amounts();
    // The subtotal, discount, net and total rows all combine these three sums, so the shown
    // figures follow from one another.
    const auto [lineNet, allowance, tax] = categorySums(amounts);
    const TaxMode taxMode = model.taxMode();
    auto text = [](const char* key) { return LocalizedStrings::text(QString::fromUtf8(key)); };

    // Amounts are doubles, so an allowance within 0.0001 of zero counts as no discount; a subtotal
    // would then merely repeat the net. A negative allowance passes the test too and appears as a
    // positive row.
    if (std::abs(allowance) > 0.0001) {
        summary.rows.append({ text("Zwischensumme"), lineNet, true, false });
        summary.rows.append({ discountLabel(model.discountLabel()), -allowance, true, false });
    }
    // Under a margin scheme neither a net row nor tax rows appear; the total stands without them.
    if (!taxMode.isMarginScheme())
        summary.rows.append({ text("Netto"), lineNet - allowance, false, false });
    if (taxMode == TaxMode::regular) {
        const TaxRegion region = profile ? profile->taxRegion() : TaxRegion(TaxRegion::germany);
        for (const VATBreakdownRow& row : VATBreakdownRow::rows(amounts.categories))
            summary.rows.append({ VATChoice { row.rate, row.isExempt }.summaryText(region), row.vat, true, false });
    }
    // With lines of 200, an allowance of 20 and tax of 34.20 the total is 214.20. The last flag
    // asks for the divider.
    summary.rows.append({ text("Gesamtbetrag"), lineNet - allowance + tax, false, true, true });
    if (model.hasLaborCostLines() && showsLaborCost(profile))
        summary.rows.append({ text("Enthaltene Arbeitskosten (brutto)"), model.laborCostGross(), true, false });
    if (const std::optional<MarginScheme> scheme = model.marginScheme()) {
        const bool anyPurchase = std::any_of(scheme->lines.cbegin(), scheme->lines.cend(),
            [](const MarginScheme::Line& line) { return line.purchase.has_value(); });
        // One line with a purchase price is enough for both internal rows; with none they are left
        // out.
        if (anyPurchase) {
            summary.rows.append({ text("Marge (intern)"), scheme->margin(), true, false });
            summary.rows.append({ text("Darin enthaltene USt (intern)"), scheme->containedVAT(), true, false });
        }
    }

    const CompanyCountry country = CompanyProfile::countryOf(profile);
    summary.taxNote = taxMode.invoiceNote(country, std::nullopt);
    // The tax mode's own note wins. The exemption is consulted only when the mode has none and the
    // rows need a reason.
    if (!summary.taxNote && model.needsExemptionReason()) {
        if (const std::optional<VATExemption>& exemption = model.vatExemption()) {
            // A known reason gives its localized legal text, otherwise the exemption's custom text
            // is shown.
            if (const std::optional<VATExemptionReason> reason = exemption->reason())
                summary.taxNote = DocumentLanguage::localizedString(reason->legalText(), std::nullopt);
            else
                summary.taxNote = exemption->customText();
        }
    }
    // Outside the flat-rate scheme the note stays empty; only taxable rows feed it.
    if (model.flatRateApplies())
        summary.flatRateNote
            = AgriculturalFlatRates::lineNotes(LineItemRules::taxableLineItems(model.lineItems()), std::nullopt);
    return summary;
}
