// Starting the helper with its limits and keeping it for the thread's next file, and the helper's own work:
// request after request in, a reply to each out.
#include "Murello/IsolatedReader.h"

#include "Murello/ImageTextReader.h"
#include "Murello/Murello.h"
#include "Murello/PDFTextReader.h"
#include "Murello/ReaderProtocol.h"
#include "Murello/TextRecognizer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <thread>
#include <tuple>

#include <malloc.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Murello {

namespace {

const char helperName[] = "tallwick-murello-reader";
// The helper stops its own work this long before the parent would kill it, to hand back partial pages.
constexpr qint64 handBackMargin = 3000;
// A helper reads this many files and is then started afresh, so that what one file leaves in its memory
// stays bounded.
constexpr int readingsPerHelper = 32;
// How often a wait for the helper looks whether the program ends meanwhile.
constexpr int stopLookMs = 50;

std::atomic<bool>& stopping()
{
    static std::atomic<bool> stop = false;
    return stop;
}

// Each request and reply travels behind its length, eight bytes big-endian, so that one helper serves one
// file after the other.
constexpr qsizetype frameHeaderSize = 8;
constexpr quint64 largestFrame = quint64(1) << 30;
// The status of a helper that ended because it was idle, and where it learns how long it may wait.
constexpr int idleExitCode = 3;
const char idleVariable[] = "TALLWICK_READER_IDLE_MS";
// The recognition settings a helper loads its models for as soon as it starts, while the file is still on its
// way and being decoded: the languages' tags after the word-list setting ("1:de-DE,en").
const char preloadVariable[] = "TALLWICK_READER_PRELOAD";

// What a helper started for this request loads ahead: the models of a reading of an image only, since a PDF
// mostly holds its text and needs none.
QString preloadFor(const ReaderProtocol::Request &request)
{
    if (request.command != ReaderProtocol::Command::extract || !request.allowsTextRecognition || isPDF(request.file))
        return QString();
    return (request.usesLanguageCorrection ? u"1:"_qs : u"0:"_qs) + request.recognitionLanguages.join(u',');
}

QByteArray framed(const QByteArray &payload)
{
    QByteArray frame(frameHeaderSize, Qt::Uninitialized);
    qToBigEndian(quint64(payload.size()), frame.data());
    return frame + payload;
}

// A helper kept running by its thread for the next file, so the models it loaded are loaded once.
struct RunningHelper
{
    QProcess process;
    int readings = 0;

    ~RunningHelper()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        if (stopping()) {
            process.kill();
            process.waitForFinished(1000);
            return;
        }
        // The end of its input tells an idle helper to leave.
        process.closeWriteChannel();
        if (!process.waitForFinished(2000)) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
};

// Waits for the helper's end on a thread of its own and collects its exit status at once. A kept helper
// ends by itself when idle while the thread that keeps it runs other work or none, and nothing there
// would collect it: it would stay behind as a zombie until that thread's next file or its end. The
// process is named by a descriptor of its own, never by its number, which the system may give to
// another process once this one is collected; the helper's QProcess then finds it collected.
void collectWhenEnded(qint64 pid)
{
    const int descriptor = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (descriptor < 0)
        return;
    std::thread([descriptor] {
        constexpr idtype_t byDescriptor = idtype_t(3); // P_PIDFD
        siginfo_t info {};
        while (::waitid(byDescriptor, id_t(descriptor), &info, WEXITED) < 0 && errno == EINTR) { }
        ::close(descriptor);
    }).detach();
}

std::unique_ptr<RunningHelper> startHelper(
    const QString &program, qint64 memoryBytes, std::chrono::milliseconds idle, const QString &preload)
{
    auto helper = std::make_unique<RunningHelper>();
    QProcess &process = helper->process;
    process.setProgram(program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Tesseract's OpenMP workers spin while they wait; one thread per reading keeps a busy machine usable.
    environment.insert(u"OMP_THREAD_LIMIT"_qs, u"1"_qs);
    environment.insert(QString::fromLatin1(idleVariable), QString::number(idle.count()));
    if (!preload.isEmpty())
        environment.insert(QString::fromLatin1(preloadVariable), preload);
    process.setProcessEnvironment(environment);
    // A helper that lives for many files would otherwise gather all it ever wrote there.
    process.setStandardErrorFile(QProcess::nullDevice());
    const rlim_t memory = rlim_t(memoryBytes);
    // Set in the child between fork and exec, so the limits hold from the helper's first instruction; the
    // helper bounds its processor time itself, file by file.
    process.setChildProcessModifier([memory] {
        const rlimit addressSpace { memory, memory };
        setrlimit(RLIMIT_AS, &addressSpace);
        const rlimit noCore { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
    });
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(5000))
        return nullptr;
    collectWhenEnded(process.processId());
    return helper;
}

// The reply to one framed request, or nothing when the helper ends, answers garbage or oversteps the time.
std::optional<QByteArray> exchange(QProcess &process, const QByteArray &request, const QDeadlineTimer &deadline)
{
    process.write(framed(request));
    while (process.bytesToWrite() > 0) {
        if (stopping() || deadline.hasExpired() || process.state() != QProcess::Running)
            return std::nullopt;
        process.waitForBytesWritten(int(std::clamp<qint64>(deadline.remainingTime(), 1, stopLookMs)));
    }
    QByteArray received;
    while (true) {
        received += process.readAllStandardOutput();
        if (received.size() >= frameHeaderSize) {
            const quint64 length = qFromBigEndian<quint64>(received.constData());
            if (length > largestFrame)
                return std::nullopt;
            if (quint64(received.size()) >= frameHeaderSize + length)
                return received.mid(frameHeaderSize, qsizetype(length));
        }
        if (process.state() != QProcess::Running || deadline.hasExpired() || stopping())
            return std::nullopt;
        process.waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, stopLookMs)));
    }
}

std::optional<QByteArray> runHelper(const ReaderProtocol::Request &request, const ReaderLimits &limits)
{
    const QString program = limits.resolvedHelperPath();
    if (program.isEmpty() || stopping())
        return std::nullopt;
    thread_local std::map<std::tuple<QString, qint64, qint64>, std::unique_ptr<RunningHelper>> helpers;
    std::unique_ptr<RunningHelper> &helper = helpers[{ program, limits.memoryBytes, qint64(limits.idleTime.count()) }];
    if (helper && helper->process.state() != QProcess::Running)
        helper.reset();
    const QString preload = preloadFor(request);
    // A helper started ahead of this file waited like a kept one, and may have ended just as it came.
    const bool keptBefore = helper != nullptr;
    if (!helper)
        helper = startHelper(program, limits.memoryBytes, limits.idleTime, preload);
    if (!helper)
        return std::nullopt;
    const QDeadlineTimer deadline(limits.timeLimit);
    // Encoded once: it holds the whole file, and a file may be sent a second time.
    const QByteArray encoded = ReaderProtocol::encode(request);
    std::optional<QByteArray> reply = exchange(helper->process, encoded, deadline);
    // A kept helper that failed on this file before its time was up may have failed for what it was left
    // with: it ended for being idle just as the file was sent, the files before it left its memory near
    // the limit, or it was ended from outside. The file goes to a fresh helper, within the same time; only
    // a fresh helper's failure is the file's own.
    if (!reply && keptBefore && !deadline.hasExpired() && !stopping()) {
        helper->process.kill();
        helper->process.waitForFinished(1000);
        helper = startHelper(program, limits.memoryBytes, limits.idleTime, preload);
        if (!helper)
            return std::nullopt;
        reply = exchange(helper->process, encoded, deadline);
    }
    if (!reply) {
        // Stalled, crashed or killed by its limits: the next file gets a fresh helper.
        helper->process.kill();
        helper->process.waitForFinished(stopping() ? 1000 : 5000);
        helper.reset();
        return std::nullopt;
    }
    // A helper that has read its share is replaced now rather than when the next file comes, so that the fresh
    // one loads its models while this file is analysed; unasked for, it ends when idle like any kept helper.
    if (++helper->readings >= readingsPerHelper) {
        helper.reset();
        helper = startHelper(program, limits.memoryBytes, limits.idleTime, preload);
    }
    return reply;
}

qint64 helperBudget(const ReaderLimits &limits)
{
    return std::max<qint64>(1000, limits.timeLimit.count() - handBackMargin);
}

// Exactly size bytes of the input, fewer only at its end.
QByteArray readExactly(int descriptor, qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got = ::read(descriptor, data.data() + done, size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    data.truncate(done);
    return data;
}

bool writeAll(int descriptor, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t put = ::write(descriptor, data.constData() + done, size_t(data.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

// The helper's processor time for the next file: its budget and the parent's margin beyond what it has used,
// so that a decoder spinning past the deadline ends even if the parent were not watching.
void limitProcessorTime(qint64 budgetMilliseconds)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    rlimit cpu {};
    getrlimit(RLIMIT_CPU, &cpu);
    const rlim_t used = rlim_t(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1;
    const rlim_t allowed = used + rlim_t((budgetMilliseconds + handBackMargin) / 1000) + 1;
    cpu.rlim_cur = cpu.rlim_max == RLIM_INFINITY ? allowed : std::min(allowed, cpu.rlim_max);
    setrlimit(RLIMIT_CPU, &cpu);
}

} // namespace

void stopReadings(bool stopped)
{
    stopping() = stopped;
}

QString ReaderLimits::resolvedHelperPath() const
{
    if (!helperPath.isEmpty())
        return helperPath;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(helperName);
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
#ifdef TALLWICK_MURELLO_READER_BUILD_PATH
    const QString built = QString::fromUtf8(TALLWICK_MURELLO_READER_BUILD_PATH);
    if (QFileInfo(built).isExecutable())
        return built;
#endif
    return QString();
}

std::optional<ExtractedText> extractInHelper(
    const QByteArray &data, const MurelloContext &context, const ReaderLimits &limits)
{
    const auto reply = runHelper(
        ReaderProtocol::requestFor(ReaderProtocol::Command::extract, data, context, helperBudget(limits)), limits);
    if (!reply)
        return std::nullopt;
    const auto decoded = ReaderProtocol::decodeReply(*reply);
    return decoded ? *decoded : std::nullopt;
}

QList<TextPage> completeInHelper(
    const QList<TextPage> &pages, const QByteArray &pdf, const MurelloContext &context, const ReaderLimits &limits)
{
    ReaderProtocol::Request request
        = ReaderProtocol::requestFor(ReaderProtocol::Command::complete, pdf, context, helperBudget(limits));
    request.pages = pages;
    const auto reply = runHelper(request, limits);
    if (!reply)
        return pages;
    const auto decoded = ReaderProtocol::decodeReply(*reply);
    if (!decoded || !*decoded)
        return pages;
    return (*decoded)->pages;
}

int runReaderHelper()
{
    bool given = false;
    const int idleSetting = qEnvironmentVariableIntValue(idleVariable, &given);
    const int idleMilliseconds = given ? std::clamp(idleSetting, 1, 600000) : 20000;
    const QString preload = qEnvironmentVariable(preloadVariable);
    if (preload.size() >= 2 && preload[1] == u':') {
        // One heap for the loading thread and the reading: a thread's own heap would reserve address space
        // of its own against the helper's limit.
        mallopt(M_ARENA_MAX, 1);
        preloadRecognition(preload.mid(2).split(u',', Qt::SkipEmptyParts), preload[0] == u'1');
    }
    while (true) {
        pollfd input { STDIN_FILENO, POLLIN, 0 };
        int ready = 0;
        do
            ready = ::poll(&input, 1, idleMilliseconds);
        while (ready < 0 && errno == EINTR);
        if (ready == 0)
            return idleExitCode;
        const QByteArray header = readExactly(STDIN_FILENO, frameHeaderSize);
        // The parent closed the input between two files: done.
        if (header.isEmpty())
            return 0;
        if (header.size() < frameHeaderSize)
            return 2;
        const quint64 length = qFromBigEndian<quint64>(header.constData());
        if (length > largestFrame)
            return 2;
        const QByteArray payload = readExactly(STDIN_FILENO, qsizetype(length));
        if (quint64(payload.size()) != length)
            return 2;
        const auto request = ReaderProtocol::decodeRequest(payload);
        if (!request)
            return 2;
        const qint64 budget = std::max<qint64>(request->timeBudgetMilliseconds, 1);
        limitProcessorTime(budget);
        const Deadline deadline = Deadline::in(std::chrono::milliseconds(budget));
        const MurelloContext context = ReaderProtocol::contextOf(*request);
        std::optional<ExtractedText> result;
        if (request->command == ReaderProtocol::Command::extract) {
            result = isPDF(request->file) ? readPDF(request->file, context, deadline)
                                          : readImage(request->file, context, deadline);
        } else {
            ExtractedText completed;
            completed.pages = request->pages;
            addRecognizedText(completed.pages, request->file, context, deadline);
            result = completed;
        }
        if (!writeAll(STDOUT_FILENO, framed(ReaderProtocol::encode(result))))
            return 2;
    }
}

} // namespace Murello
