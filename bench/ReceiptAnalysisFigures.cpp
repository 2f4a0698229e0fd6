// The receipt analysis alone, judged on the development set of real receipts: the words the intake's recognition
// read from each photo (its receipt case) and, as a second input, the words of the reference reading beside the
// photo (`*_blocks.json`, a strong recogniser's), each analysed and held against the truth (the total, day and
// merchant in the photo's name, the VAT lines the paper prints). What the analysis misses on the reference words
// is the rules' loss; what it gets there but not on the recogniser's words is the recognition's.
//
//   receipt_analysis_figures [--data DIR] [--cases DIR] [--vat FILE] [--verbose] [--dump FILE] [--rules]
//
// DIR (default: the folder TALLWICK_RECEIPT_PHOTOS names) holds the halves of the set as folders (`A/` cropped, `B/`
// uncropped), each photo named
// `MERCHANT_DDMMYYYY[_ITEMS]_TOTALCENTS[_B].jpg`. --verbose prints each photo's readings; --dump writes every
// field of every reading, one line each, to tell that a change of the code changed no reading. --rules prints the
// analysis's weight tables (name, weight, why) as Markdown and nothing else.
#include "ReceiptCaseFile.h"
#include "ReceiptTruth.h"

#include "Murello/Murello.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>

#include <cstdio>

namespace {

// Runs the analysis twice for each photo, once on the words of its case file and once on the
// reference words, and counts how often each agrees with the truth. main() fills the options,
// loads the printed VAT table and walks the folders of the set; judge() turns a reading into
// flags, Tally sums them and printTally() sets the two sums side by side. Both inputs go through
// the same analyzeLayout() with the same context, so a difference between the columns comes from
// what was passed in. The copies at half resolution and on a lid are tallied apart from the
// halves.
struct Options
{
    // Empty when the variable isn't set; main() then stops with a message unless --data names a
    // folder.
    QString data = qEnvironmentVariable("TALLWICK_RECEIPT_PHOTOS");
    // This macro and the one for the VAT table must expand to string literals, as QStringLiteral
    // takes nothing else.
    QString cases = QStringLiteral(RECEIPT_CASES_DIR);
    QString vat = QStringLiteral(RECEIPT_VAT_TABLE);
    bool verbose = false;
    bool rules = false;
    // Empty means that no dump is written.
    QString dump;
};

void printRules()
{
    for (const Murello::RuleTable &table : Murello::ReceiptRules::tables) {
        // The texts are printed by pointer and length, so they need no terminating zero; the
        // precision of %.*s has to be an int, hence the casts.
        std::printf("\n### %.*s\n\n| rule | weight | why |\n|---|---|---|\n", int(table.name.size()), table.name.data());
        for (int i = 0; i < table.size; ++i) {
            const Murello::RuleWeight &row = table.rows[i];
            std::printf("| %.*s | %s | %.*s |\n", int(row.name.size()), row.name.data(),
                qPrintable(QString::number(row.weight)), int(row.why.size()), row.why.data());
        }
    }
}

// How one reading fares against the truth.
struct Judged
{
    // Whether there was a reading at all. Without one, the flags below stay false, except
    // vatKnown, which depends on the paper alone.
    bool read = false;
    bool total = false;
    bool date = false;
    bool seller = false;
    // Whether the paper's VAT is known, and whether the reading gives it: each printed rate's line as printed (read,
    // or computed from the total at the rate printed), or no line at all where the paper prints no rate.
    bool vatKnown = false;
    bool vat = false;
    bool consistent = false;
};

// Counts over a set of photos. Each ratio has its own base: photos for totals, dates and sellers,
// vatKnown for VAT lines, and consistent or total for the consistency figures.
struct Tally
{
    int photos = 0;
    int read = 0;
    int total = 0;
    int date = 0;
    int seller = 0;
    int vatKnown = 0;
    int vat = 0;
    int consistent = 0;
    int consistentRight = 0;
    // Consistent readings whose total is right and whose VAT is right or not known.
    int consistentAllRight = 0;

    // Each flag adds 0 or 1. A consistent reading with the right total but unknown VAT raises
    // consistent, consistentRight and consistentAllRight, yet neither vatKnown nor vat.
    void add(const Judged &judged)
    {
        ++photos;
        read += judged.read;
        total += judged.total;
        date += judged.date;
        seller += judged.seller;
        vatKnown += judged.vatKnown;
        vat += judged.vatKnown && judged.vat;
        consistent += judged.consistent;
        consistentRight += judged.consistent && judged.total;
        consistentAllRight += judged.consistent && judged.total && (!judged.vatKnown || judged.vat);
    }

    // Adds the sums of one half to those of the whole set. A new counter has to be added here as
    // well as in add(), or it stays 0 for the whole set.
    Tally &operator+=(const Tally &other)
    {
        photos += other.photos;
        read += other.read;
        total += other.total;
        date += other.date;
        seller += other.seller;
        vatKnown += other.vatKnown;
        vat += other.vat;
        consistent += other.consistent;
        consistentRight += other.consistentRight;
        consistentAllRight += other.consistentAllRight;
        return *this;
    }
};

// For the printed lines, no value means that the paper's VAT isn't known, while an empty list
// means that the paper prints no rate. The two are judged differently, so they must not be merged.
Judged judge(const std::optional<Murello::ReceiptReading> &reading, const ReceiptTruth::Truth &truth,
    const std::optional<QList<ReceiptCaseFile::ExpectedTaxLine>> &printed)
{
    Judged judged;
    // Set before the early return, so that a photo without a reading still counts in the base of
    // the VAT figure.
    judged.vatKnown = printed.has_value();
    if (!reading)
        return judged;
    judged.read = true;
    const std::optional<Murello::ReceiptAmounts> &amounts = reading->amounts;
    // The truth holds whole cents: 1234 is compared as 12.34 with the gross amount rounded to two
    // decimals.
    judged.total = amounts && amounts->gross.rounded(2) == Murello::Decimal::fromUnits(truth.cents, 2);
    judged.date = reading->invoiceDate
        && reading->invoiceDate->value == Murello::ReceiptDay { truth.date.year(), truth.date.month(), truth.date.day() };
    // The seller is right when the folded name contains the merchant, so additions around it do no
    // harm. Only the name read is folded here; the merchant is compared as it stands.
    judged.seller
        = reading->sellerName && ReceiptCaseFile::foldedName(reading->sellerName->value).contains(truth.merchant);
    // Where the paper prints no rate, a reading without amounts is right as well as one with
    // amounts but no tax lines. Where rates are printed, amounts are required and their lines must
    // match.
    if (printed && printed->isEmpty())
        judged.vat = !amounts || amounts->taxLines.isEmpty();
    else if (printed)
        judged.vat = amounts && ReceiptCaseFile::sameTaxLines(amounts->taxLines, *printed);
    judged.consistent = amounts && amounts->isConsistent;
    return judged;
}

QString doubtsText(const Murello::ReceiptAmounts &amounts)
{
    // Indexed by the number of the doubt's kind, so the order must follow the enum's, and a new
    // kind needs its name added here.
    static const char *const names[] = { "otherTotalPrinted", "taxLinesDisagree", "noRateRead", "taxAmountsNotRead",
        "taxComputed", "totalWorkedOut" };
    QStringList texts;
    for (const Murello::ReceiptAmountDoubt &doubt : amounts.doubts) {
        // The amount follows the name only where the doubt carries one.
        texts.append(QLatin1String(names[int(doubt.kind)])
            + (doubt.amount ? QLatin1Char(' ') + doubt.amount->toString() : QString()));
    }
    return texts.join(QStringLiteral(", "));
}

// Writes rate, net and tax of each line, with a slash between lines. The rate is rounded to four
// decimals, which keeps one with a long fraction short.
QString taxLinesText(const QList<Murello::ReceiptTaxLine> &lines)
{
    QStringList texts;
    for (const Murello::ReceiptTaxLine &line : lines)
        texts.append(QStringLiteral("%1 %2 %3").arg(ReceiptCaseFile::decimalText(line.rate.rounded(4)),
            ReceiptCaseFile::decimalText(line.net), ReceiptCaseFile::decimalText(line.tax)));
    return texts.join(QStringLiteral(" / "));
}

// Every field of the reading that the analysis decides, on one line.
QString readingText(const Murello::ReceiptReading &reading)
{
    QStringList fields;
    // Writes name=text@confidence, or just the name and the equals sign where the field wasn't
    // read, so a field that appears or disappears shows up when two dumps are compared. The
    // confidence has three decimals: 0.87654 becomes 0.877.
    const auto value = [&fields](const char *name, const auto &field, const auto &text) {
        fields.append(QLatin1String(name) + QLatin1Char('=')
            + (field ? text(field->value) + QStringLiteral("@%1").arg(field->confidence, 0, 'f', 3) : QString()));
    };
    const auto same = [](const QString &text) { return text; };
    const auto day = [](const Murello::ReceiptDay &d) { return d.description(); };
    value("seller", reading.sellerName, same);
    value("vatID", reading.sellerVATID, same);
    value("taxNumber", reading.sellerTaxNumber, same);
    value("iban", reading.iban, same);
    value("number", reading.invoiceNumber, same);
    value("date", reading.invoiceDate, day);
    value("due", reading.dueDate, day);
    value("terms", reading.paymentTermDays, [](int64_t days) { return QString::number(days); });
    value("service", reading.serviceDate, day);
    value("currency", reading.currencyCode, same);
    // The enums are written as their numbers, so reordering the enumerators changes the dump even
    // if the analysis decides the same.
    value("kind", reading.documentKind, [](Murello::ReceiptDocumentKind kind) { return QString::number(int(kind)); });
    value("method", reading.paymentMethod, [](Murello::ReceiptPaymentMethod m) { return QString::number(int(m)); });
    // Gives 1 or 0, so a receipt read as unpaid (paid=0 and its confidence) differs from one where
    // nothing was decided (paid= alone).
    value("paid", reading.isPaid, [](bool paid) { return QString::number(paid); });
    value("hint", reading.taxHint, [](Murello::ReceiptTaxHint hint) { return QString::number(int(hint)); });
    // Without amounts this whole group is left out, unlike the single fields above.
    if (const std::optional<Murello::ReceiptAmounts> &amounts = reading.amounts) {
        fields.append(QStringLiteral("gross=%1@%2 consistent=%3 derived=%4 lines=%5 doubts=%6")
                          .arg(amounts->gross.toString())
                          .arg(amounts->confidence, 0, 'f', 3)
                          .arg(amounts->isConsistent)
                          .arg(amounts->taxLinesAreDerived)
                          .arg(taxLinesText(amounts->taxLines), doubtsText(*amounts)));
    }
    // All candidates are kept with their confidences, so a shift among them shows even when the
    // chosen seller stays the same.
    QStringList candidates;
    for (const auto &candidate : reading.sellerNameCandidates)
        candidates.append(QStringLiteral("%1@%2").arg(candidate.value).arg(candidate.confidence, 0, 'f', 3));
    fields.append(QStringLiteral("candidates=") + candidates.join(QStringLiteral(" | ")));
    return fields.join(QLatin1Char(' '));
}

// The few fields that --verbose shows for a photo, with a dash for a missing seller, date or
// total. A "c" after the total marks consistent amounts.
QString shortText(const std::optional<Murello::ReceiptReading> &reading)
{
    if (!reading)
        return QStringLiteral("nothing read");
    const std::optional<Murello::ReceiptAmounts> &amounts = reading->amounts;
    // All texts go into a single arg() call, which replaces the markers in one pass, so a percent
    // sign in a seller's name isn't taken for a marker.
    return QStringLiteral("%1 | %2 | %3%4 | %5 | %6")
        .arg(reading->sellerName ? reading->sellerName->value : QStringLiteral("-"),
            reading->invoiceDate ? reading->invoiceDate->value.description() : QStringLiteral("-"),
            amounts ? amounts->gross.toString() : QStringLiteral("-"),
            amounts && amounts->isConsistent ? QStringLiteral(" c") : QString(),
            amounts ? taxLinesText(amounts->taxLines) + (amounts->taxLinesAreDerived ? QStringLiteral(" (derived)") : QString())
                    : QString(),
            amounts ? doubtsText(*amounts) : QString());
}

// Always five characters, so the marks line up below each other. "T.SVc" means total, seller and
// VAT right, date wrong, amounts consistent; a blank in fourth place means that the paper's VAT
// isn't known.
QString mark(const Judged &judged)
{
    QString text;
    text += judged.total ? u'T' : u'.';
    text += judged.date ? u'D' : u'.';
    text += judged.seller ? u'S' : u'.';
    text += !judged.vatKnown ? u' ' : judged.vat ? u'V' : u'.';
    text += judged.consistent ? u'c' : u' ';
    return text;
}

// The heading takes its photo count from the first tally. This holds for both, because main() adds
// each photo to the two tallies together.
void printTally(const char *title, const Tally &words, const Tally &reference)
{
    // An empty base gives 0 instead of a division by zero.
    const auto percent = [](int part, int whole) { return whole ? 100.0 * part / whole : 0.0; };
    std::printf("\n%s: %d photos                recogniser's words   reference words\n", title, words.photos);
    std::printf("  totals right                  %2d / %-2d              %2d / %d\n", words.total, words.photos,
        reference.total, reference.photos);
    std::printf("  dates right                   %2d / %-2d              %2d / %d\n", words.date, words.photos,
        reference.date, reference.photos);
    std::printf("  sellers right                 %2d / %-2d              %2d / %d\n", words.seller, words.photos,
        reference.seller, reference.photos);
    std::printf("  VAT lines right               %2d / %-2d              %2d / %d\n", words.vat, words.vatKnown,
        reference.vat, reference.vatKnown);
    std::printf("  shown consistent              %2d                   %2d\n", words.consistent, reference.consistent);
    // How often the consistent mark is right: with 8 readings shown consistent, 6 of them with the
    // right total, this prints 75 %.
    std::printf("    of them total right         %2d (%3.0f %%)           %2d (%3.0f %%)\n", words.consistentRight,
        percent(words.consistentRight, words.consistent), reference.consistentRight,
        percent(reference.consistentRight, reference.consistent));
    std::printf("    of them total and VAT right %2d (%3.0f %%)           %2d (%3.0f %%)\n", words.consistentAllRight,
        percent(words.consistentAllRight, words.consistent), reference.consistentAllRight,
        percent(reference.consistentAllRight, reference.consistent));
    // The same count seen from the other side: if 12 totals are right and 6 of them are shown
    // consistent, this prints 50 %.
    std::printf("  right totals shown consistent %2d / %-2d (%3.0f %%)      %2d / %d (%3.0f %%)\n", words.consistentRight,
        words.total, percent(words.consistentRight, words.total), reference.consistentRight, reference.total,
        percent(reference.consistentRight, reference.total));
}

} // namespace

// Returns 2 for wrong arguments or a missing set, 1 when the VAT table can't be loaded or the dump
// can't be opened, and 0 otherwise, however many readings are wrong.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    Options options;
    const QStringList arguments = application.arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        // An option that takes a value is matched only if another argument follows, so a trailing
        // --data ends in the usage message.
        const bool valued = i + 1 < arguments.size();
        if (arguments[i] == QStringLiteral("--data") && valued)
            options.data = arguments[++i];
        else if (arguments[i] == QStringLiteral("--cases") && valued)
            options.cases = arguments[++i];
        else if (arguments[i] == QStringLiteral("--vat") && valued)
            options.vat = arguments[++i];
        else if (arguments[i] == QStringLiteral("--dump") && valued)
            options.dump = arguments[++i];
        else if (arguments[i] == QStringLiteral("--verbose"))
            options.verbose = true;
        else if (arguments[i] == QStringLiteral("--rules"))
            options.rules = true;
        else {
            std::fprintf(stderr, "usage: receipt_analysis_figures [--data DIR] [--cases DIR] [--vat FILE] [--verbose] "
                                 "[--dump FILE] [--rules]\n");
            return 2;
        }
    }
    // Handled before the folder is checked, so the tables can be printed without a set of photos.
    if (options.rules) {
        printRules();
        return 0;
    }
    if (options.data.isEmpty() || !QDir(options.data).exists()) {
        std::fprintf(stderr, "no development set in \"%s\" (give --data DIR or set TALLWICK_RECEIPT_PHOTOS)\n",
            qPrintable(options.data));
        return 2;
    }
    QString error;
    const std::optional<ReceiptCaseFile::PrintedVATTable> vat = ReceiptCaseFile::printedVATTable(options.vat, &error);
    if (!vat) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QFile dumpFile(options.dump);
    // Declared after the file, so it is destroyed first and can still flush its buffer into the
    // open file. Without --dump the file is never opened and nothing is written to the stream.
    QTextStream dump(&dumpFile);
    if (!options.dump.isEmpty() && !dumpFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: cannot be written\n", qPrintable(options.dump));
        return 1;
    }
    const Murello::MurelloContext context = ReceiptCaseFile::analysisContext();
    Tally allWords, allReference;
    // Kept outside the loop over the halves, since these figures are printed once for the whole
    // set. The suffix is what stands between the photo's base name and .tsv.
    QList<std::pair<QString, Tally>> variants { { QStringLiteral("-half"), {} }, { QStringLiteral("-lid"), {} } };
    // Every folder in the set counts as a half. Sorting by name here and for the photos keeps the
    // order of the output the same from run to run.
    const QStringList halves = QDir(options.data).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &half : halves) {
        Tally words, reference;
        const QDir folder(QDir(options.data).filePath(half));
        for (const QString &name : folder.entryList({ QStringLiteral("*.jpg") }, QDir::Files, QDir::Name)) {
            // A photo whose name gives no truth is left out of all counts.
            const std::optional<ReceiptTruth::Truth> truth = ReceiptTruth::truthOf(name);
            if (!truth)
                continue;
            // The base name ties the inputs together: for a.jpg they are the entry "a" in the VAT
            // table, a.tsv, a-half.tsv and a-lid.tsv among the cases, and a_blocks.json beside the
            // photo.
            const QString base = QFileInfo(name).completeBaseName();
            const auto printed = vat->constFind(base);
            // A photo missing from the table has unknown VAT; one listed with no lines is known to
            // print no rate.
            const std::optional<QList<ReceiptCaseFile::ExpectedTaxLine>> printedLines
                = printed == vat->cend() ? std::nullopt : std::optional(*printed);

            // The recogniser's words of the photo as it is, and of its copies at half the resolution and on a lid.
            const auto caseReading = [&](const QString &suffix) -> std::optional<Murello::ReceiptReading> {
                const std::optional<ReceiptCaseFile::ReceiptCase> receiptCase = ReceiptCaseFile::readFile(
                    QDir(options.cases).filePath(base + suffix + QStringLiteral(".tsv")), &error);
                // A case that can't be read or has no pages gives no reading, which judge() counts
                // as a miss on a counted photo.
                if (!receiptCase || receiptCase->pages.isEmpty())
                    return std::nullopt;
                return Murello::analyzeLayout(receiptCase->pages, receiptCase->pageCount, receiptCase->codes, context);
            };
            const std::optional<Murello::ReceiptReading> wordsReading = caseReading(QString());
            for (qsizetype i = 0; i < variants.size(); ++i) {
                // A copy counts only if its case file exists, so these tallies can cover fewer
                // photos than the set. For the photo itself a missing case is a miss.
                if (QFile::exists(QDir(options.cases).filePath(base + variants[i].first + QStringLiteral(".tsv"))))
                    variants[i].second.add(judge(caseReading(variants[i].first), *truth, printedLines));
            }

            const QSize size = QImageReader(folder.filePath(name)).size();
            // Height over width: a photo 3000 wide and 4000 high gives 1.33. If the size can't be
            // read, 1.0 is used, and the maximum keeps a width of 0 from being divided by.
            const double aspectRatio = size.isValid() ? double(size.height()) / std::max(size.width(), 1) : 1.0;
            const ReceiptTruth::Reference cloud
                = ReceiptTruth::referenceOf(folder.filePath(base + QStringLiteral("_blocks.json")), aspectRatio);
            std::optional<Murello::ReceiptReading> referenceReading;
            // The reference is analysed as a single page without codes, whereas the case passes on
            // its own pages and codes. With no words there is no reading, and the photo counts as
            // missed.
            if (!cloud.page.words.isEmpty())
                referenceReading = Murello::analyzeLayout({ cloud.page }, 1, {}, context);

            const Judged onWords = judge(wordsReading, *truth, printedLines);
            const Judged onReference = judge(referenceReading, *truth, printedLines);
            words.add(onWords);
            reference.add(onReference);
            if (options.verbose) {
                std::printf("%s/%-36s %s %s\n    words:     %s\n    reference: %s\n", qPrintable(half), qPrintable(base),
                    qPrintable(mark(onWords)), qPrintable(mark(onReference)), qPrintable(shortText(wordsReading)),
                    qPrintable(shortText(referenceReading)));
            }
            // Two lines for each photo, even when nothing was read, so two dumps of the same set
            // can be compared line by line.
            if (!options.dump.isEmpty()) {
                dump << half << '/' << base << " words " << (wordsReading ? readingText(*wordsReading) : QString()) << '\n';
                dump << half << '/' << base << " reference "
                     << (referenceReading ? readingText(*referenceReading) : QString()) << '\n';
            }
        }
        printTally(qPrintable(QStringLiteral("half %1").arg(half)), words, reference);
        // The totals of the whole set are summed from the halves, so no photo is judged a second
        // time for them.
        allWords += words;
        allReference += reference;
    }
    printTally("the whole set", allWords, allReference);
    // The same receipts read at half their resolution and laid on a scanner's lid: further sets of the
    // recogniser's words, judged alike.
    for (const auto &[suffix, tally] : variants) {
        // Any suffix other than -half is described as the lid, so a third variant would need its
        // own text here.
        std::printf("\nthe set read%s: %d photos, totals %d, dates %d, sellers %d, VAT lines %d / %d, shown consistent %d "
                    "(total right %d), right totals shown consistent %d / %d\n",
            suffix == QStringLiteral("-half") ? " at half the resolution" : " on a scanner's lid", tally.photos,
            tally.total, tally.date, tally.seller, tally.vat, tally.vatKnown, tally.consistent, tally.consistentRight,
            tally.consistentRight, tally.total);
    }
    return 0;
}
