// The expense categories of the reports screen.
#include "reports/ReportCategoryShare.h"

#include "format/IcuText.h"

#include <unicode/numfmt.h>

#include <algorithm>
#include <memory>

namespace ReportCategoryShare {

// Picks the net or gross amount of each category row, then works out shares and order. It takes
// two passes, since a share needs the complete total. Percentages are formatted separately from
// the share as a fraction, so 0.25 is passed in and not 25.
QList<Line> lines(const QList<FinancialReport::CategoryRow>& rows, bool net)
{
    QList<Line> result;
    double total = 0;
    for (const FinancialReport::CategoryRow& row : rows) {
        const double amount = net ? row.amounts.netCost : row.amounts.gross;
        // Negative amounts stay out of the total, so the shares of the positive ones add up to 1:
        // amounts of 75, 25 and -10 give a total of 100 and shares of 0.75, 0.25 and 0.
        if (amount > 0)
            total += amount;
        result.append({ row, amount, 0 });
    }
    for (Line& line : result)
        line.share = total > 0 && line.amount > 0 ? line.amount / total : 0;
    std::stable_sort(result.begin(), result.end(), [](const Line& a, const Line& b) {
        if (a.row.key.has_value() != b.row.key.has_value())
            return a.row.key.has_value();
        return a.amount > b.amount;
    });
    return result;
}

QString percentText(double share, const QString& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createPercentInstance(icu::Locale(locale.toUtf8().constData()), status));
    // Without a usable ICU formatter the text is built by hand and ignores the locale: 0.256
    // becomes "26 %".
    if (U_FAILURE(status) || !format)
        return QString::number(qRound64(share * 100)) + QStringLiteral(" %");
    format->setMaximumFractionDigits(0);
    icu::UnicodeString text;
    format->format(share, text);
    return IcuText::fromUnicode(text);
}

} // namespace ReportCategoryShare
