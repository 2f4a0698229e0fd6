// A reading under way in the helper process ends at once when the program ends: nothing is handed
// back, the helper is gone, and no reading begins afterwards until readings are let go again.
#include "TestDocumentsSupport.h"
#include "TestSupport.h"

#include "Murello/IsolatedReader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <unistd.h>

using namespace Murello;
using namespace TestDocuments;

namespace {

// The helper processes this test process started, by the names in /proc.
int runningHelpers()
{
    int found = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // State, then the parent.
        if (close > 0 && fields.size() > 1 && fields.at(1).toLongLong() == ::getpid() && fields.at(0) != "Z"
            && line.contains("tallwick-murel"))
            ++found;
    }
    return found;
}

MurelloContext context()
{
    return MurelloContext({}, {}, {}, {}, QDateTime(QDate(2024, 3, 10), QTime(12, 0)), QCalendar(), u"DE"_qs,
        { u"de-DE"_qs }, true, 4, false);
}


} // namespace

TEST(StoppedReadingTest, AQuitEndsTheReadingUnderWayAndItsHelper)
{
    ReaderLimits limits;
    limits.timeLimit = std::chrono::seconds(120);
    std::atomic<bool> done = false;
    std::optional<ExtractedText> read;
    std::thread reading([&] {
        read = extractInHelper(endlessContentPDF(), context(), limits);
        done = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return runningHelpers() > 0 || done; }, 60000));
    ASSERT_FALSE(done.load()) << "the reading ended before the quit was asked";
    stopReadings();
    reading.join();
    EXPECT_FALSE(read.has_value()) << "the reading ran on to its end";
    EXPECT_TRUE(TestSupport::waitUntil([] { return runningHelpers() == 0; }));
    EXPECT_FALSE(extractInHelper(textPDF({ { u"Rechnung über 100,00 EUR"_qs, 60, 100, 12 } }), context(), limits).has_value())
        << "a reading began after the quit";

    stopReadings(false);
    const std::optional<ExtractedText> again
        = extractInHelper(textPDF({ { u"Rechnung über 100,00 EUR"_qs, 60, 100, 12 } }), context(), limits);
    ASSERT_TRUE(again.has_value());
    ASSERT_FALSE(again->pages.isEmpty());
    QStringList words;
    for (const TextWord& word : again->pages.first().words)
        words.append(word.text);
    EXPECT_TRUE(words.contains(u"100,00"_qs)) << qPrintable(words.join(u' '));
}
