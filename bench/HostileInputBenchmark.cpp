// Each small hostile file of the readers of outside bytes, read as the application reads it: prints
// the wall-clock time and the peak resident memory above the process before the call, against what
// the file may cost, and the reader's answer. Exits with 1 when a file cost more than it may. Besides
// the files on disk, a page tree nested 50,000 levels deep behind more pages than the check of the
// tree reads, made here, goes to each PDF reader.
#include "HostileFiles.h"
#include "NestedPageTree.h"

#include "einvoice_reading/EInvoiceParser.h"
#include "einvoice_reading/XMLTree.h"
#include "pdf/design/LetterheadRasterizer.h"
#include "receipts/ReceiptFileLoader.h"
#include "receipts/opening/PDFPageTree.h"
#include "settings/LogoConversion.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <cstdio>

namespace {

// A figure of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
qint64 statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Sets the peak resident memory back to the present one.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QString answerOf(const HostileFiles::File& file, const QByteArray& bytes)
{
    using HostileFiles::Reader;
    switch (file.reader) {
    case Reader::xmlTree: {
        const XMLTree::Result tree = XMLTree::parse(bytes);
        if (const auto* error = std::get_if<XMLTreeError>(&tree))
            return error->errorDescription();
        return QStringLiteral("gelesen");
    }
    case Reader::ciiMapping:
    case Reader::ublMapping:
    case Reader::pdfEmbeddedFiles: {
        const EInvoiceParser::Result parsed = EInvoiceParser::parse(bytes, QString::fromLatin1(file.name));
        if (const auto* error = std::get_if<EInvoiceParseError>(&parsed))
            return error->errorDescription();
        return QStringLiteral("gelesen");
    }
    case Reader::receiptIntake: {
        ReceiptFileLoader::Reading reading;
        reading.recognizes = false;
        const ReceiptFileLoader::Loaded loaded
            = ReceiptFileLoader::makePendingOriginal(bytes, QString::fromLatin1(file.name), std::nullopt, std::nullopt, reading);
        return loaded.ok() ? QStringLiteral("angenommen") : loaded.error().message();
    }
    case Reader::letterhead:
        return LetterheadRasterizer::shared().letterhead(bytes) ? QStringLiteral("gezeichnet")
                                                                : QStringLiteral("nicht gezeichnet");
    case Reader::logo: {
        const Result<QByteArray> converted = LogoConversion::convertLogo(bytes);
        return converted.ok() ? QStringLiteral("umgewandelt") : converted.error().description();
    }
    }
    return {};
}

// The files made here rather than read from disk, with what they may cost: the PDF readers' time
// limit covers the opening.
const std::vector<HostileFiles::File>& made()
{
    using HostileFiles::Reader;
    static const std::vector<HostileFiles::File> files {
        { Reader::receiptIntake, "page-tree-behind-pages.pdf", "", "nicht in angemessener Zeit", 750, 200 },
        { Reader::letterhead, "page-tree-behind-pages.pdf", "", "", 750, 200 },
        { Reader::logo, "page-tree-behind-pages.pdf", "", "", 750, 200 },
    };
    return files;
}

QByteArray bytesOf(const HostileFiles::File& file)
{
    if (QByteArray(file.name) == "page-tree-behind-pages.pdf")
        return NestedPageTree::pdf(50'000, PDFPageTree::maximumExamined + 1);
    return HostileFiles::bytes(file);
}

// One file measured in a process of its own, so that no file finds the memory an earlier one left.
int measure(const HostileFiles::File& file)
{
    const QByteArray bytes = bytesOf(file);
    if (bytes.isEmpty()) {
        std::printf("%-32s missing\n", file.name);
        return 1;
    }
    const qint64 resting = statusKilobytes("VmRSS");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    const QString answer = answerOf(file, bytes);
    const double milliseconds = double(clock.nsecsElapsed()) / 1e6;
    const double megabytes = double(statusKilobytes("VmHWM") - resting) / 1024.0;
    const bool exceeded = milliseconds > file.milliseconds || megabytes > file.megabytes;
    std::printf("%-32s %10.1f %10d %12.1f %12d  %s%s\n", file.name, milliseconds, file.milliseconds, megabytes,
        file.megabytes, exceeded ? "ZU TEUER: " : "", qPrintable(answer.left(110)));
    return exceeded ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    std::vector<HostileFiles::File> files = HostileFiles::all();
    files.insert(files.end(), made().cbegin(), made().cend());
    if (argc == 2)
        return measure(files.at(QByteArray(argv[1]).toULongLong()));
    int over = 0;
    std::printf("%-32s %10s %10s %12s %12s  %s\n", "hostile file", "ms", "may", "MB above", "may", "answer");
    std::fflush(stdout);
    for (std::size_t index = 0; index < files.size(); ++index) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        child.start(QCoreApplication::applicationFilePath(), { QString::number(index) });
        child.waitForFinished(-1);
        over += child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 ? 0 : 1;
    }
    return over == 0 ? 0 : 1;
}
