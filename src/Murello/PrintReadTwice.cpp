#include "Murello/PrintReadTwice.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Murello::PrintReadTwice {

namespace {

// The covering line is read sure, and surer by this much than the scrap's own.
constexpr float sureLine = 0.8f;
constexpr float surerBy = 0.3f;
// The share of the scrap's box within the covering word, and how tall the scrap stands beside it at most:
// a neighbouring line that a tilt or a tall letter lets reach into the word stands as tall as it.
constexpr double coveredShare = 0.6;
constexpr double tallestShare = 0.8;

bool covers(const Word &sure, const Word &word)
{
    if (sure.line == word.line || sure.lineConfidence < sureLine || word.lineConfidence > sure.lineConfidence - surerBy
        || word.box.height() > tallestShare * sure.box.height())
        return false;
    const QRectF common = sure.box.intersected(word.box);
    const double area = word.box.width() * word.box.height();
    return area > 0 && common.width() * common.height() >= coveredShare * area;
}

} // namespace

QList<bool> scraps(const QList<Word> &words)
{
    QList<bool> result(words.size(), false);
    // By their tops: a covering word starts above the bottom of the word it covers, and no higher than the
    // tallest word's height above it.
    std::vector<qsizetype> byTop(size_t(words.size()));
    std::iota(byTop.begin(), byTop.end(), qsizetype(0));
    std::sort(byTop.begin(), byTop.end(),
        [&words](qsizetype a, qsizetype b) { return words[a].box.top() < words[b].box.top(); });
    double tallest = 0;
    for (const Word &word : words)
        tallest = std::max(tallest, word.box.height());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word &word = words[i];
        auto from = std::lower_bound(byTop.cbegin(), byTop.cend(), word.box.top() - tallest,
            [&words](qsizetype at, double top) { return words[at].box.top() < top; });
        for (auto at = from; at != byTop.cend() && words[*at].box.top() <= word.box.bottom(); ++at) {
            if (covers(words[*at], word)) {
                result[i] = true;
                break;
            }
        }
    }
    return result;
}

} // namespace Murello::PrintReadTwice
