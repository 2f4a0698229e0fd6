// Layout and analysis of the words of a generated 12-page invoice with 400 amounts, without text
// extraction; prints the median and the slowest of the runs. The figure it is held to is under 50 ms.
#include "Murello/ReceiptAnalysis.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Builds a synthetic invoice as positioned words, then times layout and analysis over those same
// words. addLine turns text cells into word boxes, money formats integer cents, and invoicePages
// combines both into pages whose carry-overs and totals add up. main builds the pages once,
// outside the timing, and prints the last reading beside the times, so a change in speed can be
// seen together with what was read.
constexpr int runs = 20;
constexpr int pageCount = 12;
constexpr int itemsPerPage = 16;

using namespace Murello;

// Words in a fixed-pitch grid, as a PDF text layer of a plain invoice gives them.
void addLine(TextPage &page, int row, const QList<std::pair<int, QString>> &cells)
{
    // A column is a character cell, and a word starts one cell after the end of the word before
    // it. In a cell at column 0, "Rechnung" has its left edge at 0.05 and the next word sits at
    // column 9, so at 0.05 + 0.0075 * 9 = 0.1175. Runs of spaces count as one gap because empty
    // parts are dropped.
    for (const auto &[column, cell] : cells) {
        int at = column;
        for (const QString &word : cell.split(u' ', Qt::SkipEmptyParts)) {
            page.words.append({ word, Rect { 0.05 + 0.0075 * at, 0.04 + 0.0185 * row, 0.0075 * word.size(), 0.011 },
                1.0f, std::nullopt });
            at += int(word.size()) + 1;
        }
    }
}

// Pads the cents to two digits: 1905 gives 19,05 and 5 gives 0,05. Expects zero or more cents and
// sets no thousands separator.
QString money(long long cents)
{
    return QString::number(cents / 100) + u',' + QString::number(cents % 100).rightJustified(2, u'0');
}

QList<TextPage> invoicePages()
{
    QList<TextPage> pages;
    long long net = 0;
    int amounts = 0;
    for (int p = 0; p < pageCount; ++p) {
        TextPage page;
        page.index = p;
        page.aspectRatio = 1.414;
        addLine(page, 0, { { 0, u"Elektro Sommer GmbH · Hafenstraße 8 · 28217 Bremen"_qs } });
        addLine(page, 2, { { 0, u"Rechnung Nr. RE-2024-0912"_qs }, { 70, u"Seite %1 von %2"_qs.arg(p + 1).arg(pageCount) } });
        addLine(page, 3, { { 0, u"Rechnungsdatum: 12.03.2024"_qs }, { 70, u"Kundennr. 40117"_qs } });
        addLine(page, 5, { { 0, u"Pos"_qs }, { 6, u"Bezeichnung"_qs }, { 50, u"Menge"_qs }, { 60, u"Einzelpreis"_qs },
                             { 80, u"Gesamt"_qs } });
        for (int i = 0; i < itemsPerPage; ++i) {
            const int position = p * itemsPerPage + i + 1;
            const long long unit = 150 + (position * 7919) % 40000;
            const int quantity = 1 + position % 5;
            net += unit * quantity;
            addLine(page, 6 + i,
                { { 0, QString::number(position) }, { 6, u"Installationsmaterial Typ %1"_qs.arg(position * 13) },
                    { 50, QString::number(quantity) }, { 60, money(unit) }, { 80, money(unit * quantity) } });
            amounts += 2;
        }
        if (p + 1 < pageCount) {
            addLine(page, 6 + itemsPerPage, { { 50, u"Übertrag"_qs }, { 80, money(net) } });
            ++amounts;
        }
        pages.append(page);
    }
    // Refers into the list, so no page may be appended while it is in use.
    TextPage &last = pages.last();
    // Rounds half a cent up in whole cents: a net of 150 gives (2850 + 50) / 100 = 29.
    const long long tax = (net * 19 + 50) / 100;
    int row = 7 + itemsPerPage;
    addLine(last, row++, { { 50, u"Nettobetrag"_qs }, { 80, money(net) } });
    addLine(last, row++, { { 50, u"zzgl. 19 % MwSt"_qs }, { 80, money(tax) } });
    addLine(last, row++, { { 50, u"Rechnungsbetrag"_qs }, { 80, money(net + tax) + u" EUR"_qs } });
    addLine(last, row++, { { 0, u"MwSt-Satz"_qs }, { 20, u"Netto"_qs }, { 40, u"MwSt"_qs }, { 60, u"Brutto"_qs } });
    addLine(last, row++, { { 0, u"19 %"_qs }, { 20, money(net) }, { 40, money(tax) }, { 60, money(net + tax) } });
    amounts += 6;
    // Payment lines fill up to the 400 amounts the figure is stated for.
    for (int i = 0; amounts < 400; ++i, ++amounts)
        addLine(last, row++, { { 0, u"Abschlag %1 vom 0%2.02.2024"_qs.arg(i + 1).arg(i % 9 + 1) }, { 80, money(1000 * (i + 1)) } });
    std::printf("%d pages, %d amounts, gross %s EUR\n", pageCount, amounts, qPrintable(money(net + tax)));
    return pages;
}

} // namespace

int main()
{
    const QList<TextPage> pages = invoicePages();
    // A fixed moment eight days after the invoice date, so the reading does not depend on the day
    // of the run.
    const MurelloContext context({}, {}, {}, {}, QDateTime(QDate(2024, 3, 20), QTime(12, 0)), QCalendar(),
        u"DE"_qs, {}, false, 0, false);
    // Processor time as well as wall time: on a busy machine the wall time also counts the waits for a core.
    std::vector<double> times, cpuTimes;
    ReceiptReading reading;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpuStart = std::clock();
        ReceiptPage view(TextLayout::build(pages), {}, context);
        reading = analyzeReceipt(view, ReceiptTextSource::pdfText, pageCount);
        cpuTimes.push_back(1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // The lists are sorted separately, so the two medians may come from different runs. With 20
    // runs, index 10 is the upper of the two middle values.
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("layout and analysis: median %.2f ms (processor %.2f ms), slowest %.2f ms over %d runs (aim: under "
                "50 ms)\n",
        times[times.size() / 2], cpuTimes[cpuTimes.size() / 2], times.back(), runs);
    std::printf("read gross: %s, consistent: %s\n",
        reading.amounts ? qPrintable(reading.amounts->gross.toString()) : "none",
        reading.amounts && reading.amounts->isConsistent ? "yes" : "no");
    return 0;
}
