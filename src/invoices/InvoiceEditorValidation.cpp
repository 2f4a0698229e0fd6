// The checks the editor runs before a save, and the hints it shows while the user types.
#include "invoices/InvoiceEditorViewModel.h"

#include "einvoice/parties/EInvoiceSellerValues.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "numbering/CustomNumberValidator.h"
#include "numbering/issuing/InvoiceCorrectionService.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/FrenchRules.h"
#include "tax/Money.h"
#include "tax/TaxModeRules.h"

#include <algorithm>
#include <cmath>

namespace {

using LocalizedStrings::text;

QString rowField(const LineItemFormData& row)
{
    // The key uses the row's stored position, while messages show the count from numberedRows. The
    // two can differ as soon as text rows or page breaks are present.
    return QStringLiteral("lineItem.") + QString::number(row.position);
}

// Every row with the count of standard rows up to and including it.
QList<std::pair<const LineItemFormData*, int>> numberedRows(const QList<LineItemFormData>& rows)
{
    // Standard, text, standard gives 1, 1, 2. The pointers lead into the list passed in, so the
    // result must not outlive that list or any change to it.
    QList<std::pair<const LineItemFormData*, int>> result;
    int number = 0;
    for (const LineItemFormData& row : rows) {
        if (row.isStandard())
            ++number;
        result.append({ &row, number });
    }
    return result;
}

// Whole cents of an amount; 0 for one that is not finite or too large to count in cents.
qint64 amountInCents(double amount)
{
    // The limit lies just under 2^53, up to which a double holds every whole number. Checking it
    // first keeps the conversion to an integer in range.
    if (!std::isfinite(amount) || std::abs(amount * 100) >= 9e15)
        return 0;
    return Money::wholeCents(amount);
}

} // namespace

QString InvoiceEditorViewModel::creditExceededMessage(const CreditNoteBalance& balance)
{
    // Compared gross, the open amount is the invoice limit less what was credited before; it is
    // handed over already rounded to cents.
    if (balance.comparesGross)
        return InvoiceCorrectionService::CorrectionError(InvoiceCorrectionService::CorrectionError::Kind::creditExceedsInvoice,
            Money::roundedToCents(balance.limitGross - balance.creditedGross))
            .localizedDescription();
    // Compared net, the amount still open that the user can act on is the net one.
    const double remaining = balance.remaining();
    // Less than half a cent would be shown as zero, so the message says the invoice is fully
    // credited instead of naming an amount.
    if (remaining < 0.005)
        return LocalizedStrings::text(QStringLiteral("Die Rechnung ist bereits vollständig gutgeschrieben."));
    return LocalizedStrings::format(
        QStringLiteral("invoiceEditor.creditExceedsNet %@"), { CurrencyStore::format(remaining) });
}

InvoiceValidationResult InvoiceEditorViewModel::validate(const CompanyProfile* company) const
{
    // The checks do not stop at the first finding; all run and add to one list, in the order
    // numbered here. editorHints filters this same list, so changing a field key or severity in a
    // check also changes what the editor shows while typing.
    QList<ValidationIssue> issues;
    checkClientRowsAndNumber(issues, company); // 1 to 5
    checkServiceDate(issues); // 6
    // A missing company skips this check, since it takes a reference. The other checks receive the
    // pointer and deal with null themselves.
    if (company) // 7, 8
        checkCompanyTaxIDs(issues, *company);
    // 9
    if (needsExemptionReason() && !m_vatExemption)
        issues.append(ValidationIssue::error(text("vatExemption.missing"), QStringLiteral("vatExemption")));
    // Computed once and handed to the checks that compare totals, so these judge the same figures.
    // checkPayments goes through amountDue instead, which computes the amounts again.
    const EInvoiceAmounts computed = amounts();
    checkTaxMode(issues, company, computed); // 10
    // 11
    if (m_hasDeliveryAddress && !m_deliveryAddress.isUsable())
        issues.append(ValidationIssue::error(text("deliveryAddress.incomplete"), QStringLiteral("deliveryAddress")));
    checkFrenchRules(issues, company); // 12
    checkCreditNote(issues, computed); // 13
    checkPayments(issues); // 14 to 16
    checkDeductions(issues, computed); // 17, 18
    checkSkonto(issues); // 19
    return InvoiceValidationResult { issues };
}

bool InvoiceEditorViewModel::hasServiceDate() const
{
    // When single days are chosen, the switch alone is not enough: at least one day range must
    // exist. With the switch on and no days picked, the date counts as missing.
    return m_hasDeliveryDate && (!m_deliveryIsDays || !serviceDayRanges().isEmpty());
}

void InvoiceEditorViewModel::checkClientRowsAndNumber(QList<ValidationIssue>& issues, const CompanyProfile* company) const
{
    // 1, 2
    if (m_selectedClient == nullptr)
        issues.append(ValidationIssue::error(text("Kein Kunde ausgewählt"), QStringLiteral("client")));
    if (m_lineItems.isEmpty())
        issues.append(ValidationIssue::error(text("Keine Positionen vorhanden"), QStringLiteral("lineItems")));
    // 3
    if (const std::optional<CustomNumberCheck> check = customNumberIssue(company))
        issues.append(
            ValidationIssue::error(CustomNumberValidator::message(*check), QStringLiteral("customInvoiceNumber")));
    // 4, 5
    for (const auto& [row, number] : numberedRows(m_lineItems)) {
        // Page breaks carry neither a name nor a quantity to check.
        if (row->itemType == QStringLiteral("pageBreak"))
            continue;
        if (row->name.isEmpty()) {
            // A text row has no number of its own, only the count of standard rows before it, so
            // its message names no position.
            const QString message = row->itemType == QStringLiteral("text")
                ? text("Freitext: Text fehlt")
                : LocalizedStrings::format(QStringLiteral("Position %lld: Bezeichnung fehlt"), { number });
            issues.append(ValidationIssue::error(message, rowField(*row)));
        }
        // Only a negative quantity blocks here. Zero passes and is raised by editorHints as a
        // warning for some document types.
        if (row->isStandard() && row->quantity < 0)
            issues.append(ValidationIssue::error(
                LocalizedStrings::format(QStringLiteral("Position %lld: Ungültige Menge"), { number }), rowField(*row)));
    }
}

void InvoiceEditorViewModel::checkServiceDate(QList<ValidationIssue>& issues) const
{
    // An intra-community supply is left out here; checkTaxMode passes the same fact on to
    // TaxModeRules as hasDeliveryInfo. The finding is a warning, so it does not count as an error
    // of the document.
    if (!hasServiceDate() && m_taxMode != TaxMode::intraCommunitySupply
        && (m_documentType == DocumentType::standard || m_documentType == DocumentType::finalInvoice
            || m_documentType == DocumentType::correction))
        issues.append(ValidationIssue::warning(
            text("Liefer-/Leistungsdatum oder -zeitraum fehlt (Pflichtangabe)"), QStringLiteral("deliveryDate")));
}

void InvoiceEditorViewModel::checkCompanyTaxIDs(QList<ValidationIssue>& issues, const CompanyProfile& company) const
{
    const EInvoiceSellerValues seller = EInvoiceSellerValues::fromCompany(company);
    const bool hasVATID = company.vatID().has_value() && !company.vatID()->isEmpty();
    // Either number is enough. The VAT ID is tested for empty text as well, because a stored but
    // empty value must not count as present.
    if (!seller.normalizedTaxNumber() && !hasVATID) {
        // For a Swiss company the missing number is only a warning, and in the Kleinunternehmer
        // mode it is not mentioned at all. Elsewhere it is an error.
        if (company.companyCountry() == CompanyCountry::switzerland) {
            if (m_taxMode != TaxMode::kleinunternehmer)
                issues.append(ValidationIssue::warning(
                    text("Keine Steuernummer hinterlegt (in der Schweiz optional)"), QStringLiteral("company.tax")));
        } else {
            issues.append(ValidationIssue::error(
                company.companyCountry().localizedText(QStringLiteral("Steuernummer oder USt-IdNr. in Einstellungen fehlt")),
                QStringLiteral("company.tax")));
        }
    }
    // Independent of the tax numbers above: a Dutch company with a valid VAT ID still needs its
    // KvK number. Trimming and upper case let entries such as " nl" match.
    if (company.country().trimmed().toUpper() == QStringLiteral("NL") && !seller.kvkNumber)
        issues.append(ValidationIssue::error(text("einvoice.nl.kvkRequired"), QStringLiteral("company.registerNumber")));
}

void InvoiceEditorViewModel::checkTaxMode(
    QList<ValidationIssue>& issues, const CompanyProfile* company, const EInvoiceAmounts& computed) const
{
    TaxModeRules::Input input;
    input.taxMode = m_taxMode;
    input.companyCountry = CompanyProfile::countryOf(company);
    input.companyVATID = company ? company->vatID() : std::nullopt;
    // Without a client these inputs keep their defaults; the missing client itself is reported by
    // checkClientRowsAndNumber.
    if (m_selectedClient) {
        input.clientCountry = m_selectedClient->country();
        input.clientVATID = m_selectedClient->vatID();
        input.clientIsBusiness = m_selectedClient->isCompany();
    }
    input.hasDeliveryInfo = hasServiceDate();
    int withoutPurchase = 0;
    int standardRows = 0;
    // Starts true and turns false at the first standard row that is not exempt. It would therefore
    // stay true for a document without standard rows, which is why the row count is tested too
    // when onlyExemptLines is set.
    bool allExempt = true;
    for (const LineItemFormData& row : m_lineItems) {
        if (!row.isStandard())
            continue;
        ++standardRows;
        allExempt = allExempt && row.isExempt();
        // Rows worth less than half a cent after their discount are not counted, so a free item
        // needs no purchase price. The absolute value also catches negative rows.
        if (!row.purchasePrice && std::abs(row.discountedTotal()) > 0.004)
            ++withoutPurchase;
    }
    input.positionsWithoutPurchasePrice = withoutPurchase;
    input.documentType = m_documentType;
    input.grossTotal = computed.grandTotal();
    input.onlyExemptLines = standardRows > 0 && allExempt;
    input.companyUsesAgriculturalFlatRate = companyUsesFlatRate();
    issues.append(TaxModeRules::warnings(input));
}

void InvoiceEditorViewModel::checkFrenchRules(QList<ValidationIssue>& issues, const CompanyProfile* company) const
{
    FrenchRules::Input input;
    input.companyCountry = CompanyProfile::countryOf(company);
    input.companySIRET = company ? company->siret() : std::nullopt;
    if (m_selectedClient)
        input.client = m_selectedClient->frenchRulesFacts();
    input.documentNumber = m_previewInvoiceNumber;
    issues.append(FrenchRules::documentIssues(input));
}

void InvoiceEditorViewModel::checkCreditNote(QList<ValidationIssue>& issues, const EInvoiceAmounts& computed) const
{
    if (m_documentType != DocumentType::creditNote || !m_creditNoteBalance)
        return;
    // The credit note must be measured on the same basis as the balance, gross against gross or
    // net against net, or the VAT would appear as excess.
    const double compared = m_creditNoteBalance->comparesGross ? computed.grandTotal() : computed.taxBasisTotal();
    // Half a cent of tolerance absorbs rounding noise in the doubles: with 100.00 remaining, a
    // credit of 100.00 passes and 100.01 is refused.
    if (compared - m_creditNoteBalance->remaining() > 0.005)
        issues.append(ValidationIssue::error(creditExceededMessage(*m_creditNoteBalance), QStringLiteral("creditNote")));
}

void InvoiceEditorViewModel::checkPayments(QList<ValidationIssue>& issues) const
{
    if (!isOrdinaryInvoiceType() || m_payments.isEmpty())
        return;
    // A payment that is zero, negative or not a finite number is caught here too, because
    // amountInCents gives less than 1 for each of them.
    const bool anyBelowCent = std::any_of(m_payments.cbegin(), m_payments.cend(),
        [](const PaymentDraft& draft) { return amountInCents(draft.amount) < 1; });
    if (anyBelowCent)
        issues.append(ValidationIssue::error(text("payments.error.amountMissing"), QStringLiteral("payments")));
    const double due = amountDue();
    const double paid = paymentsTotal();
    // Whole cents are compared, so tiny differences between doubles cannot make an exact payment
    // look too high. For a final invoice the amount due is already reduced by its deposits.
    if (amountInCents(due) < amountInCents(paid))
        issues.append(ValidationIssue::error(LocalizedStrings::format(QStringLiteral("payments.error.exceedsDue %@ %@"),
                                                 { CurrencyStore::format(paid), CurrencyStore::format(due) }),
            QStringLiteral("payments")));
    // Only the local calendar day counts; a payment later on the invoice day itself raises no
    // warning.
    const QDate invoiceDay = m_invoiceDate.localDay();
    const bool anyLater = std::any_of(m_payments.cbegin(), m_payments.cend(),
        [&invoiceDay](const PaymentDraft& draft) { return draft.date.localDay() > invoiceDay; });
    if (anyLater)
        issues.append(ValidationIssue::warning(text("payments.warning.afterInvoiceDate"), QStringLiteral("payments")));
}

void InvoiceEditorViewModel::checkDeductions(QList<ValidationIssue>& issues, const EInvoiceAmounts& computed) const
{
    if (m_documentType != DocumentType::finalInvoice)
        return;
    // Deposits may use up the total exactly. The half cent keeps rounding noise from reporting an
    // excess.
    if (computed.grandTotal() - deductionsTotal() < -0.005)
        issues.append(ValidationIssue::error(
            text("Abgesetzte Abschläge übersteigen den Rechnungsbetrag"), QStringLiteral("deductions")));
    if (m_selectedDepositIDs.isEmpty())
        issues.append(ValidationIssue::warning(
            text("Keine Abschläge abgesetzt: Die Schlussrechnung fordert den vollen Betrag"), QStringLiteral("deductions")));
}

void InvoiceEditorViewModel::checkSkonto(QList<ValidationIssue>& issues) const
{
    // Values left over in the fields are not judged while the discount is switched off or does not
    // apply to the document.
    if (!m_skontoEnabled || !skontoApplies())
        return;
    const QString field = QStringLiteral("skonto");
    if (m_skontoPercent <= 0 || m_skontoPercent >= 100)
        issues.append(ValidationIssue::error(text("Skontosatz muss zwischen 0 und 100 % liegen"), field));
    // Equal days are allowed: a discount period of 14 days fits a payment term of 14 days.
    if (m_paymentTermDays < m_skontoDays)
        issues.append(ValidationIssue::error(text("Skonto-Frist liegt nach dem Zahlungsziel"), field));
    if (m_skonto2Enabled) {
        // The two tiers are compared only once the second percentage is valid, so one wrong entry
        // does not bring two messages. The constructor's defaults pass: 2 % within 7 days, then 1
        // % within 14 days.
        if (m_skonto2Percent <= 0 || m_skonto2Percent >= 100)
            issues.append(ValidationIssue::error(
                text("Zweite Skonto-Staffel: Skontosatz muss zwischen 0 und 100 % liegen"), field));
        else if (!(m_skontoDays < m_skonto2Days && m_skonto2Percent < m_skontoPercent))
            issues.append(ValidationIssue::error(
                text("Zweite Skonto-Staffel: spätere Frist und kleinerer Prozentsatz als Staffel 1 nötig"), field));
        if (m_paymentTermDays < m_skonto2Days)
            issues.append(ValidationIssue::error(text("Skonto-Frist liegt nach dem Zahlungsziel"), field));
    }
}

QList<ValidationIssue> InvoiceEditorViewModel::editorHints(const CompanyProfile* company) const
{
    // Errors on these fields are kept out of the hints, though validate still reports them. The
    // match is on the whole key, so row errors such as "lineItem.3" remain, and so does the Swiss
    // warning on "company.tax", since only errors are dropped.
    static const QStringList editorOnlyErrors { QStringLiteral("client"), QStringLiteral("lineItems"),
        QStringLiteral("company.tax"), QStringLiteral("customInvoiceNumber") };
    QList<ValidationIssue> hints;
    // The French client findings are recognised by their message text, so both calls into
    // FrenchRules must word them alike for the filter to work.
    QStringList frenchClientMessages;
    if (m_isFrenchCompany && m_selectedClient) {
        for (const ValidationIssue& issue : FrenchRules::clientIssues(m_selectedClient->frenchRulesFacts()))
            frenchClientMessages.append(issue.message);
    }
    for (const ValidationIssue& issue : validate(company).issues) {
        if (issue.severity == ValidationIssue::Severity::error && editorOnlyErrors.contains(issue.field.value_or(QString())))
            continue;
        if (frenchClientMessages.contains(issue.message))
            continue;
        hints.append(issue);
    }
    // A missing company counts as German here, as it does in showsLaborCost. The hint appears
    // exactly where full cash payment makes that method hide the labour cost.
    const bool german = company == nullptr || company->companyCountry() == CompanyCountry::germany;
    if (hasLaborCostLines() && german && isPaidInCashInFull())
        hints.append(ValidationIssue::warning(text("laborCost.cashPayment.hint"), QStringLiteral("payments")));
    if (m_documentType == DocumentType::standard || m_documentType == DocumentType::creditNote
        || m_documentType == DocumentType::deposit || m_documentType == DocumentType::finalInvoice) {
        // Corrections and cancellations get no hint about a zero quantity.
        for (const auto& [row, number] : numberedRows(m_lineItems)) {
            if (row->isStandard() && row->quantity == 0)
                hints.append(ValidationIssue::warning(
                    LocalizedStrings::format(QStringLiteral("invoice.zeroQuantity %lld"), { number }), rowField(*row)));
        }
    }
    return hints;
}
