// The kinds of rows that invoices, quotes, recurring templates and editors share, and the position
// numbers printed for them.
#pragma once

#include "tax/AmountLine.h"
#include "tax/DocumentTotals.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace DocumentLine {

// The stored `itemType` texts. Only standard rows carry amounts, count in totals and checks, and
// are numbered.
inline constexpr char16_t standardItemType[] = u"standard";
inline constexpr char16_t textItemType[] = u"text";
inline constexpr char16_t pageBreakItemType[] = u"pageBreak";

inline bool isStandard(QStringView itemType)
{
    return itemType == QStringView(standardItemType);
}

// The item type of a line held by pointer (a stored line) or by value (an editor row).
template <typename Line> QString itemTypeOf(const Line& line)
{
    if constexpr (std::is_pointer_v<Line>)
        return line->itemType();
    else
        return line.itemType();
}

// Stored lines in the order of their positions, equal positions as given. Each position is read
// once: a comparison that read both through the object costs more than the sort.
template <typename Line> QList<Line*> sortedByPosition(const QList<Line*>& lines)
{
    using Position = std::decay_t<decltype(std::declval<const Line*>()->position())>;
    QList<std::pair<Position, Line*>> keyed;
    keyed.reserve(lines.size());
    for (Line* line : lines)
        keyed.append({ line->position(), line });
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Line*> sorted;
    sorted.reserve(keyed.size());
    for (const auto& entry : keyed)
        sorted.append(entry.second);
    return sorted;
}

} // namespace DocumentLine

// Every line paired with its position number, in the given order: a standard line takes the next
// number (1, 2, 3, …), any other row the number of the last standard line before it (0 before the
// first).
template <typename Line> QList<std::pair<int, Line>> numberedLines(const QList<Line>& lines)
{
    QList<std::pair<int, Line>> result;
    result.reserve(lines.size());
    int counter = 0;
    for (const Line& line : lines) {
        if (DocumentLine::isStandard(DocumentLine::itemTypeOf(line)))
            ++counter;
        result.append({ counter, line });
    }
    return result;
}

// A line's net after its own discount, before the document discount, unrounded; 0 for rows that
// are not standard lines.
template <typename Line> double unroundedLineNet(const Line& line)
{
    const AmountLine input = line.amountInput();
    return input.base() - input.discountAmount();
}

// The unrounded nets of the lines summed per VAT rate, in the order the rates first appear. Rates
// are compared exactly: two rates that differ in the last binary digit stay two groups.
template <typename Line> QList<DocumentTotals::RateAmount> unroundedNetsByRate(const QList<Line*>& lines)
{
    QList<DocumentTotals::RateAmount> groups;
    for (const Line* line : lines) {
        const double rate = line->vatRate();
        const double net = unroundedLineNet(*line);
        const auto group = std::find_if(groups.begin(), groups.end(),
            [rate](const DocumentTotals::RateAmount& entry) { return entry.rate == rate; });
        if (group == groups.end())
            groups.append({ rate, net });
        else
            group->amount += net;
    }
    return groups;
}
