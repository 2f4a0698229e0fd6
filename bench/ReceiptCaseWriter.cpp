// Writes real receipt photos as receipt cases: the words the intake's recognition reads from each photo, with
// their boxes, confidence and lines, and the fields the receipt must give, for the receipt analysis's
// data-driven test (tests/Murello/fixtures/cases/README.md describes the format). Run it again to remake a
// case after the recognition changed; never edit a case's words by hand.
//
//   receipt_case_writer [--scale FACTOR] [--lid DEGREES] [--suffix TEXT] [--misread FIELD]... OUTDIR PHOTO...
//
// Each photo's name holds its truth (`MERCHANT_DDMMYYYY[_ITEMS]_TOTALCENTS[_B].jpg`, as in the development set):
// the total, the day and the merchant the seller's name must contain are expected. The VAT lines per rate are
// expected where the reference reading beside the photo (`*_blocks.json`) shows them printed: where its
// analysis gives the right total from a tax table whose rows add up to it, as the receipt benchmark judges;
// the currency where that analysis reads one.
// --scale reads the photo resampled by FACTOR (0.5: a scan at half its resolution); --lid reads it laid on a
// scanner's dark lid turned by DEGREES, as the benchmark's --askew lays it. --suffix is added to the case's
// name (`aldi_02032020_19_02423-half.tsv`). --misread marks a field (total, date, seller, currency, vat) that
// this reading gets wrong: the test then holds it to still being wrong, so that mending it shows.
#include "receipts/ReceiptRecognition.h"

#include "ReceiptTruth.h"
#include "ScannerLid.h"

#include "Murello/Murello.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>
#include <QUrl>

#include <cstdio>

namespace {

struct Options
{
    double scale = 1;
    std::optional<double> lidDegrees;
    QString suffix;
    QStringList misread;
    QString directory;
    QStringList photos;
};

QString sourceName(Murello::ReceiptTextSource source)
{
    return source == Murello::ReceiptTextSource::pdfText ? QStringLiteral("pdfText") : QStringLiteral("ocr");
}

QString number(double value)
{
    return QString::number(value, 'f', 6);
}

// An amount or rate without the zeros its scale leaves after the last digit ("0.07", not "0.0700").
QString decimalText(const Murello::Decimal &value)
{
    QString text = value.toString();
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

// The photo's bytes as the case reads them: unchanged, or resampled and laid on a lid, written as JPEG.
std::optional<QByteArray> photoBytes(const QString &path, const Options &options, QString *made)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    if (options.scale == 1 && !options.lidDegrees)
        return data;
    QImage image = QImage::fromData(data);
    if (image.isNull())
        return std::nullopt;
    if (options.scale != 1) {
        const int dotsPerMeter = image.dotsPerMeterX();
        image = image.scaled(QSize(int(image.width() * options.scale), int(image.height() * options.scale)),
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (dotsPerMeter > 0) {
            image.setDotsPerMeterX(int(dotsPerMeter * options.scale));
            image.setDotsPerMeterY(int(dotsPerMeter * options.scale));
        }
        *made += QStringLiteral(" resampled to %1 of its size").arg(options.scale);
    }
    if (options.lidDegrees) {
        image = laidOnScannerLid(image, *options.lidDegrees, QPointF(900, 80), 500, 7);
        *made += QStringLiteral(" laid on a scanner's dark lid turned by %1°").arg(*options.lidDegrees);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90))
        return std::nullopt;
    return bytes;
}

// What the reference reading beside the photo shows the paper prints: the VAT lines where its analysis gives the
// right total from a tax table whose rows add up to it, and the currency where its analysis reads one.
struct Printed
{
    QList<Murello::ReceiptTaxLine> taxLines;
    std::optional<QString> currency;
};

Printed printedFields(const QString &path, const ReceiptTruth::Truth &truth)
{
    const QImage image(path);
    const double aspectRatio = image.isNull() ? 1.0 : double(image.height()) / std::max(image.width(), 1);
    const ReceiptTruth::Reference reference
        = ReceiptTruth::referenceOf(path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("_blocks.json"),
            aspectRatio);
    if (reference.page.words.isEmpty())
        return {};
    const Murello::ReceiptReading reading
        = Murello::analyzeLayout({ reference.page }, 1, {}, ReceiptRecognition::context({}));
    Printed printed;
    if (reading.currencyCode)
        printed.currency = reading.currencyCode->value;
    if (reading.amounts && !reading.amounts->taxLinesAreDerived && reading.amounts->isConsistent
        && reading.amounts->gross == Murello::Decimal::fromUnits(truth.cents, 2))
        printed.taxLines = reading.amounts->taxLines;
    return printed;
}

bool writeCase(const QString &path, const Options &options)
{
    const QString name = QFileInfo(path).fileName();
    const std::optional<ReceiptTruth::Truth> truth = ReceiptTruth::truthOf(name);
    if (!truth) {
        std::fprintf(stderr, "%s: the name holds no truth (MERCHANT_DDMMYYYY[_ITEMS]_TOTALCENTS)\n", qPrintable(path));
        return false;
    }
    QString made;
    const std::optional<QByteArray> data = photoBytes(path, options, &made);
    if (!data) {
        std::fprintf(stderr, "%s: not readable as a photo\n", qPrintable(path));
        return false;
    }
    // The intake's recognition for a German company, as the receipt benchmark reads the photos.
    ReceiptRecognition::OwnIdentity identity;
    identity.countryCode = QStringLiteral("DE");
    const std::optional<Murello::ExtractedText> extracted
        = Murello::TextExtraction::isolated().extract(*data, ReceiptRecognition::context(identity));
    if (!extracted) {
        std::fprintf(stderr, "%s: no text recognised\n", qPrintable(path));
        return false;
    }

    QString text;
    QTextStream out(&text);
    out << "# " << name << " of the development set of real receipts (softmatic/vision-data, folder 2D/Receipts,\n"
        << "# CC-BY-4.0, https://creativecommons.org/licenses/by/4.0/), as the intake's recognition read it"
        << (made.isEmpty() ? QString() : QStringLiteral(",\n#") + made) << ".\n"
        << "# Made by bench/ReceiptCaseWriter.cpp; remake it with the tool, never edit the words by hand.\n";
    out << "expect\ttotal\t" << Murello::Decimal::fromUnits(truth->cents, 2).toString() << "\n";
    out << "expect\tdate\t" << truth->date.toString(Qt::ISODate) << "\n";
    out << "expect\tseller\t" << truth->merchant << "\n";
    const Printed printed = printedFields(path, *truth);
    if (printed.currency)
        out << "expect\tcurrency\t" << *printed.currency << "\n";
    for (const Murello::ReceiptTaxLine &line : printed.taxLines)
        out << "expect\tvat\t" << decimalText(line.rate) << "\t" << decimalText(line.net) << "\t" << decimalText(line.tax)
            << "\n";
    for (const QString &field : options.misread)
        out << "misread\t" << field << "\n";
    out << "pages\t" << extracted->pageCount << "\n";
    for (const Murello::TextPage &page : extracted->pages) {
        out << "page\t" << page.index << "\t" << sourceName(page.source) << "\t" << number(page.aspectRatio) << "\t"
            << page.quarterTurns << "\t" << number(page.paper.x) << "\t" << number(page.paper.y) << "\t"
            << number(page.paper.width) << "\t" << number(page.paper.height) << "\n";
        for (const Murello::TextWord &word : page.words) {
            if (word.text.contains(QLatin1Char('\t')) || word.text.contains(QLatin1Char('\n'))) {
                std::fprintf(stderr, "%s: a word holds a tab or a line break\n", qPrintable(path));
                return false;
            }
            out << "word\t" << word.text << "\t" << number(word.box.x) << "\t" << number(word.box.y) << "\t"
                << number(word.box.width) << "\t" << number(word.box.height) << "\t" << number(word.confidence)
                << "\t" << (word.group ? QString::number(*word.group) : QStringLiteral("-")) << "\n";
        }
    }
    for (const Murello::DetectedCode &code : extracted->codes) {
        out << "code\t" << code.page << "\t" << number(code.box.x) << "\t" << number(code.box.y) << "\t"
            << number(code.box.width) << "\t" << number(code.box.height) << "\t"
            << QString::fromLatin1(QUrl::toPercentEncoding(code.payload)) << "\n";
    }
    out.flush();

    const QString target = QDir(options.directory)
                               .filePath(QFileInfo(path).completeBaseName() + options.suffix + QStringLiteral(".tsv"));
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "%s: cannot be written\n", qPrintable(target));
        return false;
    }
    std::printf("%s\n", qPrintable(target));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    Options options;
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--scale") && i + 1 < arguments.size())
            options.scale = std::clamp(arguments[++i].toDouble(), 0.1, 4.0);
        else if (arguments[i] == QStringLiteral("--lid") && i + 1 < arguments.size())
            options.lidDegrees = arguments[++i].toDouble();
        else if (arguments[i] == QStringLiteral("--suffix") && i + 1 < arguments.size())
            options.suffix = arguments[++i];
        else if (arguments[i] == QStringLiteral("--misread") && i + 1 < arguments.size())
            options.misread.append(arguments[++i]);
        else
            rest.append(arguments[i]);
    }
    if (rest.size() < 2) {
        std::fprintf(stderr,
            "usage: receipt_case_writer [--scale FACTOR] [--lid DEGREES] [--suffix TEXT] [--misread FIELD]... OUTDIR "
            "PHOTO...\n");
        return 2;
    }
    options.directory = rest.takeFirst();
    options.photos = rest;
    if (!QDir().mkpath(options.directory)) {
        std::fprintf(stderr, "%s: cannot be made\n", qPrintable(options.directory));
        return 1;
    }
    bool allWritten = true;
    for (const QString &photo : options.photos)
        allWritten = writeCase(photo, options) && allWritten;
    return allWritten ? 0 : 1;
}
