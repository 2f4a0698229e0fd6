// The opening check: the helper started with its limits, its answer read, verdicts kept by digest;
// and the helper's own opening.
#include "receipts/opening/PDFOpeningCheck.h"

#include <poppler-qt6.h>

#include <QCache>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <new>

#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

namespace PDFOpeningCheck {

namespace {

const char helperName[] = "tallwick-pdf-opener";
const QByteArray answerMark = QByteArrayLiteral("OPN1");
// The helper's exit status when an allocation failed under its memory limit, and when its processor
// time ran out: the parent tells the file's demands from a fault of the helper.
constexpr int exitOutOfMemory = 3;
constexpr int exitOutOfTime = 4;

QString helperPath(const Limits& limits)
{
    if (!limits.helperPath.isEmpty())
        return limits.helperPath;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(helperName);
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
#ifdef TALLWICK_PDF_OPENER_BUILD_PATH
    const QString built = QString::fromUtf8(TALLWICK_PDF_OPENER_BUILD_PATH);
    if (QFileInfo(built).isExecutable())
        return built;
#endif
    return QString();
}

struct Answer
{
    Verdict verdict;
    // The helper's own verdict, which the same bytes always get; a wall-clock stop or a helper
    // that could not start depend on the moment.
    bool lasting;
};

Answer runInHelper(const QByteArray& pdf, const Limits& limits)
{
    const QString program = helperPath(limits);
    if (program.isEmpty())
        return { Verdict::notChecked, false };
    QProcess process;
    process.setProgram(program);
    process.setArguments({ QString::number(limits.processorMilliseconds) });
    const rlim_t memory = rlim_t(limits.memoryBytes);
    // Backs up the helper's own timer of processor time, which always comes first.
    const rlim_t cpuSeconds = rlim_t(limits.processorMilliseconds / 1000 + 2);
    // Set in the child between fork and exec, so the limits hold from the helper's first instruction.
    process.setChildProcessModifier([memory, cpuSeconds] {
        // The data limit counts what poppler allocates, not the libraries' code.
        const rlimit data { memory, memory };
        setrlimit(RLIMIT_DATA, &data);
        const rlimit cpu { cpuSeconds, cpuSeconds + 1 };
        setrlimit(RLIMIT_CPU, &cpu);
        const rlimit noCore { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
    });
    QElapsedTimer clock;
    clock.start();
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(limits.wallMilliseconds))
        return { Verdict::notChecked, false };
    process.write(pdf);
    process.closeWriteChannel();
    const int left = int(std::max<qint64>(1, limits.wallMilliseconds - clock.elapsed()));
    if (!process.waitForFinished(left)) {
        process.kill();
        process.waitForFinished(1000);
        return { Verdict::tooSlow, false };
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == exitOutOfMemory)
        return { Verdict::tooMuchMemory, true };
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == exitOutOfTime)
        return { Verdict::tooSlow, true };
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return { Verdict::damaged, true };
    const QByteArray reply = process.readAllStandardOutput();
    const int code = reply.size() == answerMark.size() + 1 && reply.startsWith(answerMark) ? int(uchar(reply.back())) : 0;
    if (code < int(Verdict::opens) || code > int(Verdict::tooMuchMemory))
        return { Verdict::damaged, true };
    return { Verdict(code), true };
}

struct Kept
{
    QMutex mutex;
    QCache<QByteArray, Verdict> verdicts { 512 };
};

Kept& kept()
{
    static Kept instance;
    return instance;
}

void ignorePopplerMessage(const QString&, const QVariant&) { }

} // namespace

Verdict check(const QByteArray& pdf, const Limits& limits)
{
    if (pdf.size() > maximumBytes)
        return Verdict::tooMuchMemory;
    QByteArray key = QCryptographicHash::hash(pdf, QCryptographicHash::Sha256);
    key += QByteArray::number(limits.processorMilliseconds) + '/' + QByteArray::number(limits.memoryBytes) + '/'
        + limits.helperPath.toUtf8();
    {
        QMutexLocker locker(&kept().mutex);
        if (const Verdict* verdict = kept().verdicts.object(key))
            return *verdict;
    }
    const Answer answer = runInHelper(pdf, limits);
    if (answer.lasting) {
        QMutexLocker locker(&kept().mutex);
        kept().verdicts.insert(key, new Verdict(answer.verdict));
    }
    return answer.verdict;
}

std::unique_ptr<Poppler::Document> open(const QByteArray& pdf)
{
    if (check(pdf) != Verdict::opens)
        return nullptr;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->isLocked() || document->numPages() < 1)
        return nullptr;
    return document;
}

Verdict openedHere(const QByteArray& pdf)
{
    static const bool quiet = [] {
        // The parser's complaints about a damaged file are no news: the verdict says it.
        Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant());
        return true;
    }();
    Q_UNUSED(quiet);
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document)
        return Verdict::damaged;
    // Opening already tried the empty password; a document still locked needs a real one.
    if (document->isLocked() && (document->unlock(QByteArray(), QByteArray()) || document->isLocked()))
        return Verdict::locked;
    if (document->numPages() < 1)
        return Verdict::noPages;
    return Verdict::opens;
}

int runHelper(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const int milliseconds = QByteArray(argv[1]).toInt();
    if (milliseconds < 1)
        return 2;
    // Under the memory limit a failed allocation ends the helper in one of these two ways (poppler
    // aborts when its own allocation fails); the exit status tells the parent the file was the cause.
    std::set_new_handler([] { _exit(exitOutOfMemory); });
    std::signal(SIGABRT, [](int) { _exit(exitOutOfMemory); });
    QFile input;
    QFile output;
    if (!input.open(stdin, QIODevice::ReadOnly) || !output.open(stdout, QIODevice::WriteOnly))
        return 2;
    // A pipe hands over its bytes in pieces: read to its end, never beyond the limit, and in pieces
    // of a megabyte, since a read reserves all it may get.
    QByteArray data;
    while (data.size() <= maximumBytes) {
        const QByteArray piece = input.read(std::min<qint64>(1 << 20, maximumBytes + 1 - data.size()));
        if (piece.isEmpty())
            break;
        data += piece;
    }
    if (data.size() > maximumBytes)
        return 2;
    // The processor time of the opening alone, counted from here: poppler's repair cannot be stopped
    // from inside, so the timer ends the process.
    std::signal(SIGPROF, [](int) { _exit(exitOutOfTime); });
    itimerval budget {};
    budget.it_value.tv_sec = milliseconds / 1000;
    budget.it_value.tv_usec = (milliseconds % 1000) * 1000;
    if (setitimer(ITIMER_PROF, &budget, nullptr) != 0)
        return 2;
    const Verdict verdict = openedHere(data);
    output.write(answerMark + char(verdict));
    return output.flush() ? 0 : 2;
}

} // namespace PDFOpeningCheck
