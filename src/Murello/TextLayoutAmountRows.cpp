// Joining rows that hold only right-hand amounts to the label rows they face.
#include "Murello/TextLayout.h"

#include "Murello/Lexicon.h"
#include "Murello/TextFolding.h"

#include <QSet>

#include <algorithm>

namespace Murello {

namespace {

// Lower case, since isAmountLike lowers the letters it collected before looking them up here.
const QStringList &currencyCodeLetters()
{
    static const QStringList codes { u"eur"_qs, u"usd"_qs, u"chf"_qs, u"gbp"_qs };
    return codes;
}

// Matched against a word's whole text, case included.
const QStringList &currencyTokens()
{
    static const QStringList tokens { u"€"_qs, u"$"_qs, u"£"_qs, u"EUR"_qs, u"USD"_qs, u"CHF"_qs };
    return tokens;
}

// Every word must be amount-like, one must match twoDecimals, and the leftmost must start beyond
// 45 % of the page's width. "2" at 0.1 beside "3,50" at 0.8 is therefore no amount row.
bool isAmountRow(const RowCluster &cluster)
{
    if (cluster.words.isEmpty() || !std::all_of(cluster.words.cbegin(), cluster.words.cend(), isAmountLike))
        return false;
    const bool hasCents = std::any_of(cluster.words.cbegin(), cluster.words.cend(),
        [](const TextWord &word) { return Lexicon::regex(Pattern::twoDecimals).isMatchedIn(word.text); });
    double minX = cluster.words.first().box.minX();
    for (const TextWord &word : cluster.words)
        minX = std::min(minX, word.box.minX());
    return hasCents && minX > 0.45;
}

// A row with an amount already starting right of 0.45 is left out, so that it gets no second one;
// a quantity at 0.05 does not count against it.
bool isLabelRow(const RowCluster &cluster)
{
    const bool lettered = std::any_of(
        cluster.words.cbegin(), cluster.words.cend(), [](const TextWord &word) { return hasLetter(word.text); });
    const bool hasRightAmount = std::any_of(cluster.words.cbegin(), cluster.words.cend(),
        [](const TextWord &word) { return isAmountLike(word) && word.box.minX() > 0.45; });
    return lettered && !hasRightAmount;
}

double minXOf(const RowCluster &cluster)
{
    // value(0) gives a default word for an empty cluster, where first() would need one to exist.
    double value = cluster.words.value(0).box.minX();
    for (const TextWord &word : cluster.words)
        value = std::min(value, word.box.minX());
    return value;
}

double maxXOf(const RowCluster &cluster)
{
    double value = cluster.words.value(0).box.maxX();
    for (const TextWord &word : cluster.words)
        value = std::max(value, word.box.maxX());
    return value;
}

} // namespace

bool isAmountLike(const TextWord &word)
{
    QString letters;
    bool hasNumber = false;
    for (char32_t c : word.text.toUcs4()) {
        if (QChar::isLetter(c))
            letters.append(QString::fromUcs4(&c, 1));
        if (QChar::isNumber(c))
            hasNumber = true;
    }
    // "12,50EUR" passes through its letters "eur", "2x" fails on "x". Plain digits pass too, so a
    // date such as "12.05.2024" is amount-like.
    if (hasNumber && (letters.isEmpty() || currencyCodeLetters().contains(letters.toLower())))
        return true;
    return currencyTokens().contains(word.text);
}

QList<RowCluster> TextLayout::joinAmountRows(const QList<RowCluster> &clusters)
{
    QList<qsizetype> amountRows;
    QList<qsizetype> labelRows;
    for (qsizetype i = 0; i < clusters.size(); ++i) {
        if (isAmountRow(clusters[i]))
            amountRows.append(i);
        else if (isLabelRow(clusters[i]))
            labelRows.append(i);
    }
    if (amountRows.isEmpty() || labelRows.isEmpty())
        return clusters;

    // Keys and values are indexes into clusters. A label must end left of the amount's start, with
    // their middles at most 1.25 of the taller height apart: heights 0.010 and 0.012 allow 0.015.
    QHash<qsizetype, QList<qsizetype>> candidates;
    for (qsizetype a : amountRows) {
        const RowCluster &amount = clusters[a];
        for (qsizetype l : labelRows) {
            const RowCluster &label = clusters[l];
            if (maxXOf(label) < minXOf(amount)
                && std::abs(label.midY - amount.midY) <= 1.25 * std::max(label.height, amount.height))
                candidates[a].append(l);
        }
    }

    const auto byMidY = [&clusters](qsizetype x, qsizetype y) { return clusters[x].midY < clusters[y].midY; };
    QSet<qsizetype> grouped;
    QHash<qsizetype, qsizetype> pairs;
    for (qsizetype a : amountRows) {
        if (grouped.contains(a))
            continue;
        QList<qsizetype> group { a };
        QSet<qsizetype> labels(candidates.value(a).cbegin(), candidates.value(a).cend());
        // Gathers all amount rows linked through shared labels. It repeats because a late member
        // can link a row already passed: with A facing {1}, B {2,3} and C {1,2}, C joins first and
        // B only on the second pass.
        for (bool added = true; added;) {
            added = false;
            for (qsizetype b : amountRows) {
                if (group.contains(b))
                    continue;
                const QList<qsizetype> &own = candidates.value(b);
                if (std::any_of(own.cbegin(), own.cend(), [&labels](qsizetype l) { return labels.contains(l); })) {
                    group.append(b);
                    labels.unite(QSet<qsizetype>(own.cbegin(), own.cend()));
                    added = true;
                }
            }
        }
        for (qsizetype member : group)
            grouped.insert(member);
        std::stable_sort(group.begin(), group.end());
        std::stable_sort(group.begin(), group.end(), byMidY);
        QList<qsizetype> labelList(labels.cbegin(), labels.cend());
        // A QSet has no fixed order; sorting by index first makes ties in midY come out the same
        // each time.
        std::sort(labelList.begin(), labelList.end());
        std::stable_sort(labelList.begin(), labelList.end(), byMidY);
        // With equal counts the order down the page alone decides the pairs.
        if (group.size() == labelList.size()) {
            for (qsizetype i = 0; i < group.size(); ++i)
                pairs.insert(group[i], labelList[i]);
            continue;
        }
        // With unequal counts a row is paired only when exactly one of its labels is still free.
        // For A {4}, B {4,5} and C {5}, A takes 4, B takes 5 and C stays a row of its own.
        QSet<qsizetype> used;
        for (qsizetype member : group) {
            QList<qsizetype> free;
            for (qsizetype l : candidates.value(member)) {
                if (!used.contains(l))
                    free.append(l);
            }
            if (free.size() == 1) {
                pairs.insert(member, free.first());
                used.insert(free.first());
            }
        }
    }
    if (pairs.isEmpty())
        return clusters;

    // The label row keeps its midY and height. No index shifts until the paired amount rows are
    // left out below, which also keeps the ascending order.
    QList<RowCluster> joined = clusters;
    for (qsizetype a : amountRows) {
        if (pairs.contains(a))
            joined[pairs.value(a)].words.append(clusters[a].words);
    }
    QList<RowCluster> result;
    for (qsizetype i = 0; i < joined.size(); ++i) {
        if (!pairs.contains(i))
            result.append(joined[i]);
    }
    return result;
}

} // namespace Murello
