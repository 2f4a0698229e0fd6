// The deposit split the deposit invoice sheet recomputes on every keystroke: five VAT rates, net
// prices (so the cent balancing searches all 3125 combinations whenever the rounded nets miss),
// over 2,000 typed values. Prints median, 99th percentile and worst time per split.
#include "quotes/QuoteDepositAllocation.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QList<QuoteDepositAllocation::RateBase> bases { { 0.2, 1234.57, 12.3 }, { 0.19, 9876.54, 98.7 },
        { 0.1, 333.33, 3.3 }, { 0.07, 4567.89, 45.6 }, { 0.055, 87.65, 0.8 } };
    std::vector<double> nanos;
    int searched = 0;
    int allocated = 0;
    for (int keystroke = 1; keystroke <= 2000; ++keystroke) {
        const auto mode = keystroke % 2 ? QuoteDepositAllocation::Mode::percent(keystroke * 0.05)
                                        : QuoteDepositAllocation::Mode::fixedGross(keystroke * 3.17);
        QElapsedTimer timer;
        timer.start();
        const std::optional<QuoteDepositAllocation> allocation
            = QuoteDepositAllocation::compute(bases, false, false, mode);
        nanos.push_back(double(timer.nsecsElapsed()));
        if (allocation) {
            ++allocated;
            searched += allocation->parts.size() == 5 ? 1 : 0;
        }
    }
    std::sort(nanos.begin(), nanos.end());
    const auto ms = [](double ns) { return ns / 1e6; };
    std::printf("deposit split, 5 rates, %zu keystrokes (%d allocated, %d over all five rates)\n", nanos.size(),
        allocated, searched);
    std::printf("median %.3f ms, p99 %.3f ms, worst %.3f ms\n", ms(nanos[nanos.size() / 2]),
        ms(nanos[nanos.size() * 99 / 100]), ms(nanos.back()));

    // The cent balancing alone, forced to search: the nets miss the target by three cents.
    const QList<double> nets { 1000.00, 800.00, 300.00, 4000.00, 80.00 };
    const QList<double> rates { 0.2, 0.19, 0.1, 0.07, 0.055 };
    const double target = QuoteDepositAllocation::grossOfNets(nets, rates) + 0.03;
    std::vector<double> searches;
    for (int i = 0; i < 500; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QList<double> balanced = QuoteDepositAllocation::balanceNetShares(nets, rates, target);
        searches.push_back(double(timer.nsecsElapsed()));
        if (balanced == nets)
            std::printf("search found nothing closer\n");
    }
    std::sort(searches.begin(), searches.end());
    std::printf("full cent search (3125 combinations): median %.3f ms, p99 %.3f ms, worst %.3f ms\n",
        ms(searches[searches.size() / 2]), ms(searches[searches.size() * 99 / 100]), ms(searches.back()));
    return 0;
}
