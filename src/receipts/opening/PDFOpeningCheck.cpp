// The opening check: the helper started with its limits, its answer read, verdicts kept by digest;
// and the helper's own opening.
#include "receipts/opening/PDFOpeningCheck.h"

#include "receipts/opening/PDFPageTree.h"

#include "store/process/HelperProcess.h"

#include <poppler-qt6.h>

#include <QCache>
#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <csignal>

#include <sys/time.h>
#include <unistd.h>

namespace PDFOpeningCheck {

namespace {

const char helperName[] = "tallwick-pdf-opener";
const QByteArray answerMark = QByteArrayLiteral("OPN1");
// The helper's exit status when its processor time ran out: the parent tells the file's demands from
// a fault of the helper.
constexpr int exitOutOfTime = 4;

struct Answer
{
    Verdict verdict;
    // The helper's own verdict, which the same bytes always get; a wall-clock stop or a helper
    // that could not start depend on the moment.
    bool lasting;
};

Answer runInHelper(const QByteArray& pdf, const Limits& limits)
{
#ifdef TALLWICK_PDF_OPENER_BUILD_PATH
    const QString built = QString::fromUtf8(TALLWICK_PDF_OPENER_BUILD_PATH);
#else
    const QString built;
#endif
    const QString program = limits.helperPath.isEmpty() ? HelperProcess::program(helperName, built) : limits.helperPath;
    HelperProcess::Limits bounds;
    bounds.memoryBytes = limits.memoryBytes;
    // Backs up the helper's own timer of processor time, which always comes first.
    bounds.processorSeconds = limits.processorMilliseconds / 1000 + 2;
    bounds.milliseconds = limits.wallMilliseconds;
    const HelperProcess::Run run
        = HelperProcess::run(program, { QString::number(limits.processorMilliseconds) }, pdf, bounds);
    switch (run.end) {
    case HelperProcess::Run::End::notStarted:
        return { Verdict::notChecked, false };
    case HelperProcess::Run::End::stoppedAtDeadline:
        return { Verdict::tooSlow, false };
    case HelperProcess::Run::End::finished:
        break;
    }
    if (run.exitedWith(HelperProcess::exitOutOfMemory))
        return { Verdict::tooMuchMemory, true };
    if (run.exitedWith(exitOutOfTime))
        return { Verdict::tooSlow, true };
    const QByteArray& reply = run.output;
    const int code = run.exitedWith(0) && reply.size() == answerMark.size() + 1 && reply.startsWith(answerMark)
        ? int(uchar(reply.back()))
        : 0;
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
    // A page tree too deep for poppler to find a page in time is refused without starting the helper,
    // whose opening never looks for a page.
    if (!PDFPageTree::isWithinLimit(pdf)) {
        QMutexLocker locker(&kept().mutex);
        kept().verdicts.insert(key, new Verdict(Verdict::tooSlow));
        return Verdict::tooSlow;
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
    const int pages = document->numPages();
    if (pages < 1)
        return Verdict::noPages;
    // Poppler walks the page tree up to a page the first time it is asked for it: asked for the last,
    // it walks the whole tree here, within the processor time, rather than later in the application.
    if (!document->page(pages - 1))
        return Verdict::damaged;
    return Verdict::opens;
}

int runHelper(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const int milliseconds = QByteArray(argv[1]).toInt();
    if (milliseconds < 1)
        return 2;
    HelperProcess::exitOnFailedAllocation();
    QFile output;
    const std::optional<QByteArray> data = HelperProcess::readStandardInput(maximumBytes);
    if (!data || !output.open(stdout, QIODevice::WriteOnly))
        return 2;
    // The processor time of the opening alone, counted from here: poppler's repair cannot be stopped
    // from inside, so the timer ends the process.
    std::signal(SIGPROF, [](int) { _exit(exitOutOfTime); });
    itimerval budget {};
    budget.it_value.tv_sec = milliseconds / 1000;
    budget.it_value.tv_usec = (milliseconds % 1000) * 1000;
    if (setitimer(ITIMER_PROF, &budget, nullptr) != 0)
        return 2;
    const Verdict verdict = openedHere(*data);
    output.write(answerMark + char(verdict));
    return output.flush() ? 0 : 2;
}

} // namespace PDFOpeningCheck
