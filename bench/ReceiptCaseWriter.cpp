// Writes real receipt photos as receipt cases: the words the intake's recognition reads from each photo, with
// their boxes, confidence and lines, and the fields the receipt must give, for the receipt analysis's
// data-driven test (tests/Murello/fixtures/cases/README.md describes the format; tests/support/ReceiptCaseFile
// reads and writes it). Run it again to remake a case after the recognition changed; never edit a case by hand.
//
//   receipt_case_writer [--scale FACTOR] [--lid DEGREES] [--suffix TEXT] [--misread FIELD]... [--vat FILE]
//                       OUTDIR PHOTO...
//   receipt_case_writer --expectations [--vat FILE] [--mark FIELD]... [--unmark FIELD]... CASE...
//
// Each photo's name holds its truth (`MERCHANT_DDMMYYYY[_ITEMS]_TOTALCENTS[_B].jpg`, as in the development set):
// the total, the day and the merchant the seller's name must contain are expected. The VAT lines per rate, or
// that the paper prints no rate, come from the table of what each receipt prints
// (tests/Murello/fixtures/receipts-de-vat.txt, or --vat FILE); the currency from the analysis of the reference
// reading beside the photo (`*_blocks.json`), where that reading names one.
// --scale reads the photo resampled by FACTOR (0.5: a scan at half its resolution); --lid reads it laid on a
// scanner's dark lid turned by DEGREES, as the benchmark's --askew lays it. --suffix is added to the case's
// name (`aldi_02032020_19_02423-half.tsv`). --misread marks a field (total, date, seller, currency, vat) that
// this reading gets wrong: the test then holds it to still being wrong, so that mending it shows.
// --expectations writes the expected fields of cases already made again from the truth, keeping their words,
// comments and marks; --mark and --unmark add or drop a field's misread mark.
#include "receipts/ReceiptRecognition.h"

#include "ReceiptCaseFile.h"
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

#include <cstdio>

namespace {

using ReceiptCaseFile::ReceiptCase;

struct Options
{
    double scale = 1;
    std::optional<double> lidDegrees;
    QString suffix;
    QStringList misread;
    QStringList unmark;
    bool expectationsOnly = false;
    QString vatTable = QStringLiteral(RECEIPT_VAT_TABLE);
    QString directory;
    QStringList photos;
};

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

// The currency the analysis of the reference reading beside the photo reads, where it reads one.
std::optional<QString> printedCurrency(const QString &path)
{
    const QImage image(path);
    const double aspectRatio = image.isNull() ? 1.0 : double(image.height()) / std::max(image.width(), 1);
    const ReceiptTruth::Reference reference
        = ReceiptTruth::referenceOf(path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("_blocks.json"),
            aspectRatio);
    if (reference.page.words.isEmpty())
        return std::nullopt;
    const Murello::ReceiptReading reading
        = Murello::analyzeLayout({ reference.page }, 1, {}, ReceiptRecognition::context({}));
    return reading.currencyCode ? std::optional(reading.currencyCode->value) : std::nullopt;
}

// The truth of the photo named so into the case's expected fields; false when the name holds none.
bool expectTruth(const QString &photoName, const ReceiptCaseFile::PrintedVATTable &vat, ReceiptCase &receiptCase)
{
    const std::optional<ReceiptTruth::Truth> truth = ReceiptTruth::truthOf(photoName);
    if (!truth)
        return false;
    receiptCase.total = Murello::Decimal::fromUnits(truth->cents, 2);
    receiptCase.date = Murello::ReceiptDay { truth->date.year(), truth->date.month(), truth->date.day() };
    receiptCase.seller = truth->merchant;
    receiptCase.printedVAT = ReceiptCaseFile::PrintedVAT::unknown;
    receiptCase.taxLines.clear();
    if (const auto printed = vat.constFind(QFileInfo(photoName).completeBaseName()); printed != vat.cend()) {
        receiptCase.printedVAT = printed->isEmpty() ? ReceiptCaseFile::PrintedVAT::none : ReceiptCaseFile::PrintedVAT::lines;
        receiptCase.taxLines = *printed;
    } else {
        std::fprintf(stderr, "%s: the VAT table does not say what it prints\n", qPrintable(photoName));
    }
    return true;
}

bool save(const ReceiptCase &receiptCase, const QString &target)
{
    QString error;
    const std::optional<QByteArray> bytes = ReceiptCaseFile::write(receiptCase, &error);
    QFile file(target);
    if (!bytes || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*bytes) < 0) {
        std::fprintf(stderr, "%s: cannot be written %s\n", qPrintable(target), qPrintable(error));
        return false;
    }
    std::printf("%s\n", qPrintable(target));
    return true;
}

bool writeCase(const QString &path, const Options &options, const ReceiptCaseFile::PrintedVATTable &vat)
{
    const QString name = QFileInfo(path).fileName();
    ReceiptCase receiptCase;
    if (!expectTruth(name, vat, receiptCase)) {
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
    receiptCase.comments = QStringList {
        name + QStringLiteral(" of the development set of real receipts (softmatic/vision-data, folder 2D/Receipts,"),
        QStringLiteral("CC-BY-4.0, https://creativecommons.org/licenses/by/4.0/), as the intake's recognition read it")
            + (made.isEmpty() ? QStringLiteral(".") : QStringLiteral(",")),
    };
    if (!made.isEmpty())
        receiptCase.comments.append(made.trimmed() + QStringLiteral("."));
    receiptCase.comments.append(
        QStringLiteral("Made by bench/ReceiptCaseWriter.cpp; remake it with the tool, never edit the words by hand."));
    receiptCase.currency = printedCurrency(path);
    receiptCase.misread = options.misread;
    receiptCase.pageCount = extracted->pageCount;
    receiptCase.pages = extracted->pages;
    receiptCase.codes = extracted->codes;
    return save(receiptCase, QDir(options.directory).filePath(QFileInfo(path).completeBaseName() + options.suffix
                                 + QStringLiteral(".tsv")));
}

// The expected fields of a case made before, from the truth of its photo; its words, comments and marks stay.
bool rewriteExpectations(const QString &path, const Options &options, const ReceiptCaseFile::PrintedVATTable &vat)
{
    QString error;
    std::optional<ReceiptCase> receiptCase = ReceiptCaseFile::readFile(path, &error);
    if (!receiptCase) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    // The kept readings expect their seller alone, as they were read then.
    if (QFileInfo(path).fileName().contains(QStringLiteral("-kept-"))) {
        std::fprintf(stderr, "%s: a kept reading, left as it is\n", qPrintable(path));
        return true;
    }
    // The case is named after its photo, with the suffix of how it was read after a hyphen.
    const QString photo = QFileInfo(path).completeBaseName().section(QLatin1Char('-'), 0, 0) + QStringLiteral(".jpg");
    if (!expectTruth(photo, vat, *receiptCase)) {
        std::fprintf(stderr, "%s: no photo's truth in its name, left as it is\n", qPrintable(path));
        return true;
    }
    for (const QString &field : options.misread) {
        if (!receiptCase->misread.contains(field))
            receiptCase->misread.append(field);
    }
    for (const QString &field : options.unmark)
        receiptCase->misread.removeAll(field);
    return save(*receiptCase, path);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    Options options;
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        const bool valued = i + 1 < arguments.size();
        if (arguments[i] == QStringLiteral("--scale") && valued)
            options.scale = std::clamp(arguments[++i].toDouble(), 0.1, 4.0);
        else if (arguments[i] == QStringLiteral("--lid") && valued)
            options.lidDegrees = arguments[++i].toDouble();
        else if (arguments[i] == QStringLiteral("--suffix") && valued)
            options.suffix = arguments[++i];
        else if ((arguments[i] == QStringLiteral("--misread") || arguments[i] == QStringLiteral("--mark")) && valued)
            options.misread.append(arguments[++i]);
        else if (arguments[i] == QStringLiteral("--unmark") && valued)
            options.unmark.append(arguments[++i]);
        else if (arguments[i] == QStringLiteral("--vat") && valued)
            options.vatTable = arguments[++i];
        else if (arguments[i] == QStringLiteral("--expectations"))
            options.expectationsOnly = true;
        else
            rest.append(arguments[i]);
    }
    if (rest.size() < (options.expectationsOnly ? 1 : 2)) {
        std::fprintf(stderr,
            "usage: receipt_case_writer [--scale FACTOR] [--lid DEGREES] [--suffix TEXT] [--misread FIELD]... [--vat "
            "FILE] OUTDIR PHOTO...\n"
            "       receipt_case_writer --expectations [--vat FILE] [--mark FIELD]... [--unmark FIELD]... CASE...\n");
        return 2;
    }
    QString error;
    const std::optional<ReceiptCaseFile::PrintedVATTable> vat = ReceiptCaseFile::printedVATTable(options.vatTable, &error);
    if (!vat) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    bool allWritten = true;
    if (options.expectationsOnly) {
        for (const QString &path : rest)
            allWritten = rewriteExpectations(path, options, *vat) && allWritten;
        return allWritten ? 0 : 1;
    }
    options.directory = rest.takeFirst();
    options.photos = rest;
    if (!QDir().mkpath(options.directory)) {
        std::fprintf(stderr, "%s: cannot be made\n", qPrintable(options.directory));
        return 1;
    }
    for (const QString &photo : options.photos)
        allWritten = writeCase(photo, options, *vat) && allWritten;
    return allWritten ? 0 : 1;
}
