// Starting the helper with its limits, and the helper's own work: one request in, one reply out.
#include "Murello/IsolatedReader.h"

#include "Murello/ImageTextReader.h"
#include "Murello/Murello.h"
#include "Murello/PDFTextReader.h"
#include "Murello/ReaderProtocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <sys/resource.h>
#include <unistd.h>

namespace Murello {

namespace {

const char helperName[] = "tallwick-murello-reader";
// The helper stops its own work this long before the parent would kill it, to hand back partial pages.
constexpr qint64 handBackMargin = 3000;

std::optional<QByteArray> runHelper(const ReaderProtocol::Request &request, const ReaderLimits &limits)
{
    const QString program = limits.resolvedHelperPath();
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setProgram(program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Tesseract's OpenMP workers spin while they wait; one thread per reading keeps a busy machine usable.
    environment.insert(u"OMP_THREAD_LIMIT"_qs, u"1"_qs);
    process.setProcessEnvironment(environment);
    const rlim_t memory = rlim_t(limits.memoryBytes);
    const rlim_t cpuSeconds = rlim_t(std::max<qint64>(1, limits.timeLimit.count() / 1000 + 1));
    // Set in the child between fork and exec, so the limits hold from the helper's first instruction.
    process.setChildProcessModifier([memory, cpuSeconds] {
        const rlimit addressSpace { memory, memory };
        setrlimit(RLIMIT_AS, &addressSpace);
        const rlimit cpu { cpuSeconds, cpuSeconds + 1 };
        setrlimit(RLIMIT_CPU, &cpu);
        const rlimit noCore { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
    });
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(5000))
        return std::nullopt;
    process.write(ReaderProtocol::encode(request));
    process.closeWriteChannel();
    if (!process.waitForFinished(int(limits.timeLimit.count()))) {
        process.kill();
        process.waitForFinished(5000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

qint64 helperBudget(const ReaderLimits &limits)
{
    return std::max<qint64>(1000, limits.timeLimit.count() - handBackMargin);
}

} // namespace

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
    QFile input;
    QFile output;
    if (!input.open(stdin, QIODevice::ReadOnly) || !output.open(stdout, QIODevice::WriteOnly))
        return 2;
    const auto request = ReaderProtocol::decodeRequest(input.readAll());
    if (!request)
        return 2;
    const Deadline deadline
        = Deadline::in(std::chrono::milliseconds(std::max<qint64>(request->timeBudgetMilliseconds, 1)));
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
    output.write(ReaderProtocol::encode(result));
    output.flush();
    return 0;
}

} // namespace Murello
