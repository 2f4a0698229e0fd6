// libFuzzer target: any bytes through the reader's entry, as PDF or XML, then the checks, the value
// texts and the discount tiers, as the receipt intake runs them.
#include "einvoice_reading/CalculationChecker.h"
#include "einvoice_reading/CodeLists.h"
#include "einvoice_reading/EInvoiceParser.h"
#include "einvoice_reading/FacturXExtractor.h"
#include "einvoice_reading/Formatters.h"
#include "einvoice_reading/SkontoParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The listing also on bytes the entry takes as XML, so both paths meet every input.
    for (const auto& file : FacturXExtractor::embeddedFilesOrEmpty(bytes))
        (void)file.name.size();
    EInvoiceParser::Result result = EInvoiceParser::parse(bytes, QStringLiteral("eingang.pdf"));
    if (auto* error = std::get_if<EInvoiceParseError>(&result)) {
        (void)error->errorDescription();
        return 0;
    }
    const EInvoiceDocument& document = std::get<EInvoiceDocument>(result);
    for (const CheckResult& check : CalculationChecker::check(document)) {
        if (check.severity == CheckResult::Severity::passed && check.detail)
            __builtin_trap();
    }
    (void)document.documentKindText();
    (void)Formatters::amount(document.totals.due, document.currencyCode);
    (void)Formatters::preciseAmount(document.totals.due, document.currencyCode);
    (void)CodeLists::countryName(document.seller.address.countryCode);
    if (document.payment) {
        for (const auto& transfer : document.payment->creditTransfers)
            (void)Formatters::groupedIBAN(transfer.iban);
    }
    for (const SkontoParser::Tier& tier : SkontoParser::parse(document)) {
        (void)tier.amountAfterDiscount(document.totals.due);
        (void)tier.dueDate(document.issueDate);
    }
    (void)document.effectiveVATBreakdown();
    return 0;
}
