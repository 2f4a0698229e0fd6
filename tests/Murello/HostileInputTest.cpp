// Hostile files: bombs, absurd sizes, endless content streams, cyclic objects and broken photos give
// nothing or a partial reading in time, and the helper's limits end a reading that oversteps them.
#include "Murello/ImageLoader.h"
#include "Murello/IsolatedReader.h"
#include "Murello/Murello.h"
#include "Murello/PDFPageInspector.h"
#include "Murello/PDFTextReader.h"

#include "TestDocumentsSupport.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <poll.h>
#include <sys/syscall.h>

#include <sys/types.h>
#include <unistd.h>

using namespace Murello;
using namespace TestDocuments;

namespace {

MurelloContext hostileContext(bool allowsRecognition = true)
{
    return MurelloContext({}, {}, {}, {}, QDateTime(QDate(2024, 3, 10), QTime(12, 0)), QCalendar(), u"DE"_qs,
        { u"de-DE"_qs }, allowsRecognition, 4, false);
}

ReaderLimits hostileLimits(std::chrono::milliseconds time, qint64 memory = qint64(3) << 30)
{
    ReaderLimits result;
    result.timeLimit = time;
    result.memoryBytes = memory;
    return result;
}

// Objects that refer to themselves: a page tree that is its own child and resources that contain themselves.
QByteArray cyclicPDF()
{
    return QByteArray(
        "%PDF-1.4\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources 4 0 R /Contents 5 0 R >> endobj\n"
        "4 0 obj << /XObject << /Im1 4 0 R >> /Font 4 0 R /Self 4 0 R >> endobj\n"
        "5 0 obj << /Length 5 0 R >> stream\nq /Im1 Do Q BT 3 Tr (Rechnung) Tj ET\nendstream endobj\n"
        "trailer << /Root 1 0 R /Size 6 >>\n%%EOF\n");
}


} // namespace

TEST(HostileInputTest, ImageBombsAndAbsurdSizesGiveNothing)
{
    for (const auto &[width, height] :
        { std::pair<quint32, quint32> { 60000, 60000 }, { 20000, 20000 }, { 1, 2000000000 } }) {
        const QByteArray bomb = pngBomb(width, height);
        EXPECT_FALSE(ImageLoader::load(bomb, 4096).has_value()) << width << "x" << height;
        EXPECT_FALSE(read(bomb, hostileContext(), AnalysisSteps::standard(),
            TextExtraction::isolated(hostileLimits(std::chrono::seconds(30))))
                         .has_value());
    }
}

TEST(HostileInputTest, BrokenPhotosGiveNothing)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    const QByteArray brokenHeic = QByteArray("\0\0\0\x18"
                                             "ftypheic\0\0\0\0mif1heic",
                                      24)
        + QByteArray(500, '\x7f');
    for (const QByteArray &file : { brokenHeic, jpeg.left(jpeg.size() / 3), QByteArray(4096, '\xff') }) {
        const auto reading = read(file, hostileContext(), AnalysisSteps::standard(),
            TextExtraction::isolated(hostileLimits(std::chrono::seconds(30))));
        // A cut-off JPEG may still decode its upper part; it must not bring anything but an empty page.
        if (reading) {
            EXPECT_TRUE(reading->isEmpty());
        }
    }
    EXPECT_FALSE(ImageLoader::load(brokenHeic, 4096).has_value());
}

TEST(HostileInputTest, CyclicObjectsDoNotHangOrCrash)
{
    const QByteArray pdf = cyclicPDF();
    const PDFPageInspector inspector(pdf);
    if (inspector.isOpen()) {
        EXPECT_EQ(inspector.inspect(0).largestImagePixels, 0);
    }
    // The helper's processor-time limit ends a reading that goes round in circles.
    const auto reading = read(pdf, hostileContext(), AnalysisSteps::standard(),
        TextExtraction::isolated(hostileLimits(std::chrono::seconds(20))));
    if (reading) {
        EXPECT_LE(reading->pageCount, 2);
    }
}

TEST(HostileInputTest, MillionsOfOperatorsStopAtTheDeadline)
{
    const QByteArray pdf = endlessContentPDF();
    const PDFPageInspector inspector(pdf);
    ASSERT_TRUE(inspector.isOpen());
    const PDFPageInspector::Findings partial = inspector.inspect(0, Deadline::in(std::chrono::milliseconds(50)));
    EXPECT_EQ(partial.visibleTextOperations, 0) << "the text after the operators was not reached";
    // Given its time, the scan reaches the end.
    EXPECT_EQ(inspector.inspect(0).visibleTextOperations, 1);

    // The time limit ends the reading.
    const auto reading = read(pdf, hostileContext(), AnalysisSteps::standard(),
        TextExtraction::isolated(hostileLimits(std::chrono::seconds(8))));
    if (reading) {
        EXPECT_EQ(reading->pageCount, 1);
    }
}

namespace {

// 9000 × 9000 pixels lie within the pixel limit but need over 300 MB to decode.
QByteArray largeWhitePNG()
{
    QImage large(9000, 9000, QImage::Format_RGB32);
    large.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    large.save(&buffer, "PNG", 9);
    return png;
}

} // namespace

TEST(HostileInputTest, TheHelpersMemoryLimitEndsAReadingThatOverstepsIt)
{
    const QByteArray png = largeWhitePNG();
    const auto refused
        = extractInHelper(png, hostileContext(), hostileLimits(std::chrono::seconds(60), qint64(200) << 20));
    EXPECT_FALSE(refused.has_value());
    const auto read = extractInHelper(png, hostileContext(), hostileLimits(std::chrono::seconds(60)));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->pageCount, 1);
    EXPECT_NEAR(read->pages.value(0).aspectRatio, 1.0, 1e-9);
}

TEST(HostileInputTest, AMissingHelperGivesNothing)
{
    ReaderLimits missing;
    missing.helperPath = u"/nonexistent/tallwick-murello-reader"_qs;
    EXPECT_FALSE(extractInHelper(
        textPDF({ { u"Rechnung 2024-0815 über 100,00 EUR"_qs, 60, 100, 12 } }), hostileContext(), missing)
                     .has_value());
}

namespace {

QString wordsOf(const std::optional<ExtractedText> &text)
{
    QStringList words;
    if (text) {
        for (const TextPage &page : text->pages) {
            for (const TextWord &word : page.words)
                words.append(word.text);
        }
    }
    return words.join(u' ');
}

} // namespace

TEST(HostileInputTest, AHelperKeptForTheNextFileGivesEachFileItsOwnReading)
{
    ReaderLimits limits = hostileLimits(std::chrono::seconds(30));
    const QList<QByteArray> files { textPDF({ { u"Rechnung 2024-0815 über 100,00 EUR"_qs, 60, 100, 12 } }),
        textPDF({ { u"Quittung Nr. 17 Summe 23,50 EUR"_qs, 60, 100, 12 } }, 2),
        textPDF({ { u"Gutschrift zu Rechnung 2024-0815"_qs, 60, 300, 14 } }) };
    QStringList expected;
    for (const QByteArray &file : files) {
        expected.append(wordsOf(readPDF(file, hostileContext())));
        ASSERT_FALSE(expected.last().isEmpty());
    }
    // A helper kept waiting, and one that ends as soon as it has answered, so that the next file finds it
    // gone or going.
    for (const std::chrono::milliseconds idle : { std::chrono::milliseconds(20000), std::chrono::milliseconds(1) }) {
        limits.idleTime = idle;
        // Twice round: the second time every file meets a helper that has read the others before it.
        for (int round = 0; round < 2; ++round) {
            for (qsizetype i = 0; i < files.size(); ++i) {
                const auto read = extractInHelper(files[i], hostileContext(), limits);
                ASSERT_TRUE(read.has_value()) << "idle " << idle.count() << " ms, round " << round << ", file " << i;
                EXPECT_EQ(wordsOf(read), expected[i]) << "idle " << idle.count() << " ms, round " << round << ", file " << i;
                EXPECT_EQ(read->pageCount, i == 1 ? 2 : 1);
            }
        }
    }
}

// The reader helpers this process started and keeps, by their process numbers.
QList<pid_t> keptHelpers()
{
    QList<pid_t> found;
    const QString self = QString::number(::getpid());
    for (const QString &entry : QDir(u"/proc"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        QFile stat(u"/proc/"_qs + entry + u"/stat"_qs);
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …": the name may hold spaces, so the fields are counted after its end.
        const QByteArray line = stat.readAll();
        const qsizetype nameEnd = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self.toLatin1() && line.contains("(tallwick-murel"))
            found.append(pid);
    }
    return found;
}

TEST(HostileInputTest, AFileSentToAKeptHelperThatWentMeanwhileIsReadByAFreshOne)
{
    // Limits of this test alone, so that the file meets no helper kept by another test.
    const ReaderLimits limits = hostileLimits(std::chrono::seconds(30), (qint64(3) << 30) + (qint64(7) << 20));
    const QByteArray first = textPDF({ { u"Rechnung 2024-0815 über 100,00 EUR"_qs, 60, 100, 12 } });
    const QByteArray second = textPDF({ { u"Quittung Nr. 17 Summe 23,50 EUR"_qs, 60, 100, 12 } });
    const QList<pid_t> before = keptHelpers();
    ASSERT_TRUE(extractInHelper(first, hostileContext(), limits).has_value());
    QList<pid_t> kept = keptHelpers();
    kept.removeIf([&before](pid_t pid) { return before.contains(pid); });
    ASSERT_EQ(kept.size(), 1);
    // The kept helper ends between the files, as one does that a file left near its memory limit, or
    // that the system ends: the next file is not its fault.
    ASSERT_EQ(::kill(kept.first(), SIGKILL), 0);
    const auto read = extractInHelper(second, hostileContext(), limits);
    ASSERT_TRUE(read.has_value()) << "a file sent to a helper that went is read by a fresh one";
    EXPECT_EQ(wordsOf(read), wordsOf(readPDF(second, hostileContext())));
    EXPECT_FALSE(keptHelpers().contains(kept.first()));
}

TEST(HostileInputTest, AKeptHelperThatEndsWhenIdleIsCollected)
{
    // Limits of this test alone; the helper ends as soon as it has answered and waited a millisecond.
    ReaderLimits limits = hostileLimits(std::chrono::seconds(30), (qint64(3) << 30) + (qint64(11) << 20));
    limits.idleTime = std::chrono::milliseconds(1);
    const QList<pid_t> before = keptHelpers();
    ASSERT_TRUE(extractInHelper(textPDF({ { u"Summe 12,50 EUR"_qs, 60, 100, 12 } }), hostileContext(), limits));
    QList<pid_t> started = keptHelpers();
    started.removeIf([&before](pid_t pid) { return before.contains(pid); });
    for (const pid_t pid : std::as_const(started)) {
        // Its end, then its collection: a helper nobody collects stays in the process table as a zombie.
        const int descriptor = int(::syscall(SYS_pidfd_open, pid, 0));
        if (descriptor >= 0) {
            pollfd ended { descriptor, POLLIN, 0 };
            EXPECT_EQ(::poll(&ended, 1, 30000), 1) << "the idle helper ends";
            ::close(descriptor);
        }
        QDeadlineTimer deadline(10000);
        while (QFileInfo::exists(u"/proc/"_qs + QString::number(pid)) && !deadline.hasExpired())
            std::this_thread::yield();
        EXPECT_FALSE(QFileInfo::exists(u"/proc/"_qs + QString::number(pid))) << "helper " << pid << " left as a zombie";
    }
}

TEST(HostileInputTest, AHelperItsMemoryLimitEndedIsReplacedForTheNextFile)
{
    const QByteArray png = largeWhitePNG();
    const ReaderLimits tight = hostileLimits(std::chrono::seconds(60), qint64(200) << 20);
    const QByteArray small = textPDF({ { u"Rechnung 2024-0815 über 100,00 EUR"_qs, 60, 100, 12 } });
    ASSERT_TRUE(extractInHelper(small, hostileContext(), tight).has_value());
    EXPECT_FALSE(extractInHelper(png, hostileContext(), tight).has_value());
    const auto after = extractInHelper(small, hostileContext(), tight);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(wordsOf(after), wordsOf(readPDF(small, hostileContext())));
}
