// libFuzzer target: any text as payment terms through the discount line parser and its removal.
#include "einvoice_reading/SkontoParser.h"

#include <QDate>

#include <cstddef>
#include <cstdint>

// Puts one text into a document twice, whole as the payment terms and its right half as a note, so
// a discount line can occur in both places. The results are then held to the parser's rules; a
// broken rule ends the process with a trap, which libFuzzer records as a crash together with the
// input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    EInvoiceDocument document;
    document.paymentTermsText = text;
    document.notes.append(EInvoiceDocument::Note { QUuid(), text.right(text.size() / 2), std::nullopt });
    const QList<SkontoParser::Tier> tiers = SkontoParser::parse(document);
    for (qsizetype i = 1; i < tiers.size(); ++i) {
        // Sorted by days and free of duplicates, or the parser is wrong.
        if (tiers[i - 1].days > tiers[i].days || tiers[i - 1].isSameTier(tiers[i]))
            __builtin_trap();
    }
    for (const SkontoParser::Tier& tier : tiers) {
        // Written as a negated greater-than, so a zero percentage stops the run just like a
        // negative one.
        if (!(tier.percent > Decimal(0)))
            __builtin_trap();
        (void)tier.discountAmount(Decimal(12345) * Decimal::parse(QStringLiteral("0.01")).value());
        (void)tier.amountAfterDiscount(tier.baseAmount);
        (void)tier.dueDate(QDate(2024, 12, 31));
        (void)tier.dueDate(QDate(-4713, 1, 2));
    }
    // When nothing is left the answer must be nullopt, not an empty string, and no line of the
    // rest may still count as a discount line.
    const std::optional<QString> rest = SkontoParser::removeSkontoLines(text);
    if (rest) {
        if (rest->isEmpty())
            __builtin_trap();
        for (const QString& line : SkontoParser::lines(*rest)) {
            if (SkontoParser::isTokenLine(line))
                __builtin_trap();
        }
    }
    return 0;
}
