// Laying typed lines on a page as word boxes.
#include "GridPageSupport.h"

namespace MurelloTest {

using namespace Murello;

TextPage gridPage(const QStringList &lines, int64_t index)
{
    // Fractions of the page. Row 20 starts at 0.04 + 20 * 0.022 = 0.48, and 120 characters reach
    // the right edge.
    constexpr double pitch = 0.008, lineHeight = 0.012, left = 0.04, top = 0.04, lineStep = 0.022;
    TextPage page;
    page.index = index;
    // An empty line adds no words but still takes its row, which lowOnPage relies on.
    for (qsizetype row = 0; row < lines.size(); ++row) {
        const QString &line = lines[row];
        for (qsizetype column = 0; column < line.size();) {
            if (line[column] == u' ') {
                ++column;
                continue;
            }
            qsizetype end = column;
            while (end < line.size() && line[end] != u' ')
                ++end;
            // In "Nr.    4711-A" the first box runs from 0.04 to 0.064 and the second starts at
            // column 7, at 0.096, so the four spaces leave a gap of 0.032.
            page.words.append({ line.mid(column, end - column),
                Rect { left + pitch * double(column), top + lineStep * double(row), pitch * double(end - column),
                    lineHeight },
                1.0f, std::nullopt });
            column = end;
        }
    }
    return page;
}

TextLayout gridLayout(const QList<QStringList> &pages)
{
    QList<TextPage> laid;
    for (qsizetype i = 0; i < pages.size(); ++i)
        laid.append(gridPage(pages[i], i));
    return TextLayout::build(laid);
}

QStringList lowOnPage(const QStringList &lines)
{
    QStringList page(20, QString());
    page.append(lines);
    return page;
}

MurelloContext gridContext(std::optional<QString> country)
{
    // The clock is fixed at noon on 10 March 2024, so results do not depend on the day the tests
    // run.
    return MurelloContext({}, {}, {}, {}, QDateTime(QDate(2024, 3, 10), QTime(12, 0)), QCalendar(),
        std::move(country), {}, false, 0, false);
}

} // namespace MurelloTest
