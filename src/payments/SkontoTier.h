// Early-payment discounts (Skonto): up to two tiers of an invoice, when they apply, and the three
// forms they are shown in: structured payment-terms lines for XML e-invoices, sentences for
// documents and a one-line summary for the screen.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/Date.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Invoice;

struct SkontoTier
{
    // Percent of the base amount (2 means 2 %), strictly between 0 and 100.
    double percent = 0;
    // Payment within this many days after the invoice date; at least 1.
    int days = 0;

    bool operator==(const SkontoTier&) const = default;

    // The tiers of two (percent, days) pairs: each pair judged by itself, sorted by days with the
    // first pair first on equal days.
    static QList<SkontoTier> tiers(double firstPercent, int firstDays, double secondPercent, int secondDays);
    static QList<SkontoTier> tiers(const Invoice& invoice);
    // The tiers to print or embed: none for cancellations, credit notes and corrections, for a
    // settled payment state and for an invoice collected by direct debit.
    static QList<SkontoTier> applicableTiers(const Invoice& invoice);

    // A whole percentage in plain digits ("2"); otherwise up to two decimals in the language's
    // locale ("2,5" in German, "2.5" in English), the system's locale without a language.
    static QString percentText(std::optional<DocumentLanguage> language, double percent);
    // One line per tier: "#SKONTO#TAGE=14#PROZENT=2.00#", with "BASISBETRAG=1190.00#" before the
    // closing unless the base is omitted. No locale: decimal point, two decimals, no grouping.
    static QStringList paymentTermsTokens(const QList<SkontoTier>& tiers, double baseAmount, bool omitBase);
    // The lines as the payment terms of an XRechnung carry them: each on its own line, the text
    // ending with a line break; empty without tiers.
    static QString paymentTermsText(const QList<SkontoTier>& tiers, double baseAmount, bool omitBase);
    // One sentence per tier (key "pdf.skontoLine" in the document language): the due date, the days,
    // the percent, the discount and the remaining amount, the amounts with two decimals in the
    // language's locale (de_DE, or de_CH for a Swiss seller, without a language) and the suffix.
    static QStringList pdfLines(const QList<SkontoTier>& tiers, const Date& invoiceDate,
        std::optional<DocumentLanguage> language, bool swiss, const QString& amountSuffix, double baseAmount);
    // "2 % Skonto bis 11.01.2024, 1 % Skonto bis 31.01.2024" in the interface language and the
    // current locale; none without tiers.
    static std::optional<QString> summary(const QList<SkontoTier>& tiers, const Date& invoiceDate);
};
