// Real receipt photos through the intake a dropped file takes (the loader, the reader helper, the analysis,
// the draft), folder by folder, against the truth in each file name: gross total, date, seller, and per
// rate net and VAT where the receipt prints them. Also the words read against the reference reading that
// lies beside each image (`*_blocks.json`: lines and words with geometry), how far the orange doubt marker
// can be trusted, and the time per photo beside the tesseract command line with the same languages and
// one thread, with the words that command line reads; and, for photos of paper on a background, beside the
// command line on the paper alone as the intake cuts it out, for the whole photo is cheap to a reader that
// finds next to nothing on it. Recall counts words read alike, and apart from them the
// words read right but split or joined differently from the reference, which splits words itself where a
// letter prints faint ("Doppe lbrotchen").
//
//   receipt_photo_benchmark [--jobs N] [--repeat N] [--no-command-line] [--verbose] [--keep-readings DIR]
//                           [--show NAME] [--askew DIR] [--made DIR] [FOLDER]
//
// --repeat times each photo N times on either side, alternating which goes first, and takes each side's
// median: a single run's times wander by a third on a busy machine.
// --keep-readings keeps each photo's recognised text in DIR and takes it from there on the next run, so that
// a change of the analysis alone is judged in seconds (the intake's time then means nothing). --show prints the
// recognised lines (confidence, top, words) of the photos whose name holds NAME. --askew also lays every photo
// of the first folder on a scanner's lid, turned by up to 3° either way, as receipts placed by hand on a
// flatbed come; it writes them to DIR as JPEG and reads them as a folder of their own, whose words are not
// counted, since the reference readings stand on the photos as they were. --made also reads the photos made for
// the hard cases (a clean receipt on a scanner's white lid and on a ribbed one, a photo of nothing), written to DIR
// as PNG; FOLDER may then be an empty folder, to read them alone.
//
// FOLDER holds subfolders of `MERCHANT_DDMMYYYY[_ITEMS]_TOTALCENTS[_B].jpg` with their readings beside them
// (default: the folder TALLWICK_RECEIPT_PHOTOS names, the development set's on this machine); a photo may also
// come as JPEG, PNG, TIFF, HEIC, WebP or PDF, as scanners and phones save them. The per-rate reference is the analysis of the reference reading
// where that reading gives the right gross and printed (not derived) rates.
#include "receipts/ReceiptFileLoader.h"
#include "receipts/ReceiptRecognition.h"

#include "MadePhotos.h"
#include "ReceiptTruth.h"
#include "ScannerLid.h"

#include "Murello/Murello.h"
#include "Murello/PagePreparation.h"
#include "Murello/ReaderProtocol.h"
#include "Murello/TextLayout.h"
#include "Murello/TextRecognizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThreadPool>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using ReceiptTruth::folded;
using ReceiptTruth::Reference;
using ReceiptTruth::Truth;
using ReceiptTruth::referenceOf;
using ReceiptTruth::truthOf;

struct Recalled
{
    // Words read alike, as a multiset, compared case-folded without punctuation.
    int alike = 0;
    // Besides those, words read with their letters and digits right but split or joined differently: a
    // reference word read as two words of one line ("Kartenzahl ung"), or two or more consecutive words of a
    // reference line read as one ("Doppe lbrotchen" for "Doppelbrötchen", which the paper prints as one word).
    int spacedApart = 0;
};

// How many of the reference words (grouped by their lines) were read too.
Recalled recalled(const QList<Murello::TextWord> &reference, const QList<Murello::TextWord> &read)
{
    // A word printed letter-spaced ("K U N D E N B E L E G") is read as one word by one reader and letter by
    // letter by the other: a run may be as long as such a word.
    constexpr qsizetype longestRun = 24;
    QHash<QString, QList<qsizetype>> unused;
    QStringList readKeys;
    for (qsizetype i = 0; i < read.size(); ++i) {
        readKeys.append(folded(read[i].text));
        unused[readKeys.last()].append(i);
    }
    std::vector<bool> readUsed(size_t(read.size()), false);
    const auto take = [&](const QString &key) {
        auto it = unused.find(key);
        if (it == unused.end() || it->isEmpty())
            return false;
        readUsed[size_t(it->takeLast())] = true;
        return true;
    };
    Recalled result;
    std::vector<bool> found(size_t(reference.size()), false);
    for (qsizetype i = 0; i < reference.size(); ++i) {
        const QString key = folded(reference[i].text);
        if (!key.isEmpty() && take(key)) {
            found[size_t(i)] = true;
            ++result.alike;
        }
    }
    // Runs of consecutive reference words of one line that were not found, read as one word.
    for (qsizetype i = 0; i < reference.size(); ++i) {
        if (found[size_t(i)] || folded(reference[i].text).isEmpty())
            continue;
        QString joined = folded(reference[i].text);
        for (qsizetype j = i + 1; j < reference.size() && j - i < longestRun; ++j) {
            if (found[size_t(j)] || reference[j].group != reference[i].group)
                break;
            joined += folded(reference[j].text);
            if (take(joined)) {
                for (qsizetype k = i; k <= j; ++k)
                    found[size_t(k)] = true;
                result.spacedApart += int(j - i + 1);
                break;
            }
        }
    }
    // A reference word not found, read as consecutive words of one line not used otherwise.
    for (qsizetype i = 0; i < reference.size(); ++i) {
        const QString key = folded(reference[i].text);
        if (found[size_t(i)] || key.isEmpty())
            continue;
        for (qsizetype start = 0; start < read.size() && !found[size_t(i)]; ++start) {
            if (readUsed[size_t(start)] || readKeys[start].isEmpty() || !key.startsWith(readKeys[start]))
                continue;
            QString joined = readKeys[start];
            for (qsizetype end = start + 1; end < read.size() && end - start < longestRun; ++end) {
                if (readUsed[size_t(end)] || read[end].group != read[start].group)
                    break;
                joined += readKeys[end];
                if (!key.startsWith(joined))
                    break;
                if (joined == key) {
                    for (qsizetype k = start; k <= end; ++k) {
                        readUsed[size_t(k)] = true;
                        unused[readKeys[k]].removeOne(k);
                    }
                    found[size_t(i)] = true;
                    ++result.spacedApart;
                    break;
                }
            }
        }
    }
    return result;
}

int countableWords(const QList<Murello::TextWord> &reference)
{
    return int(std::count_if(reference.cbegin(), reference.cend(),
        [](const Murello::TextWord &word) { return !folded(word.text).isEmpty(); }));
}

bool sameRates(const QList<DraftVATLine> &ours, const QList<DraftVATLine> &reference)
{
    if (ours.size() != reference.size())
        return false;
    for (const DraftVATLine &line : reference) {
        const bool found = std::any_of(ours.cbegin(), ours.cend(), [&line](const DraftVATLine &candidate) {
            return std::abs(candidate.rate - line.rate) < 1e-6 && candidate.netCents == line.netCents
                && candidate.vatCents == line.vatCents;
        });
        if (!found)
            return false;
    }
    return true;
}

struct Outcome
{
    QString folder;
    QString name;
    bool loaded = false;
    bool drafted = false;
    bool grossRight = false;
    bool dateRight = false;
    bool sellerRight = false;
    bool consistent = false;
    bool ratesPrinted = false;
    bool ratesRight = false;
    // The analysis of the reference reading, to tell recognition faults from analysis faults.
    bool referenceGrossRight = false;
    bool referenceDateRight = false;
    bool referenceSellerRight = false;
    int words = 0;
    Recalled wordsRecalled;
    int sureWords = 0;
    Recalled sureWordsRecalled;
    double milliseconds = 0;
    double commandMilliseconds = 0;
    // The command line on the paper alone, cut out where the intake finds it; 0 when it fills the image.
    double paperCommandMilliseconds = 0;
    Recalled commandWordsRecalled;
    QString seller;
    QString rates;
    QString gross;
    QString date;
};

struct Judged
{
    bool gross = false;
    bool date = false;
    bool seller = false;
};

Judged judge(const std::optional<ReceiptRecognitionDraft> &draft, const Truth &truth)
{
    Judged judged;
    if (!draft)
        return judged;
    judged.gross = draft->gross && draft->gross->rounded(2) == Murello::Decimal::fromUnits(truth.cents, 2);
    judged.date = draft->invoiceDate && draft->invoiceDate->localDay() == truth.date;
    judged.seller = draft->sellerName && folded(*draft->sellerName).contains(truth.merchant);
    return judged;
}

QString commandLanguages()
{
    return Murello::recognitionModels(ReceiptRecognition::recognitionLanguages(QStringLiteral("de")))
        .join(QLatin1Char('+'));
}

struct CommandLineReading
{
    double milliseconds = 0;
    QList<Murello::TextWord> words;
};

// The command line's time and, for its recall, the words it printed.
CommandLineReading commandLineReading(const QString &path)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("tesseract"), { path, QStringLiteral("-"), QStringLiteral("-l"), commandLanguages() });
    process.waitForFinished(-1);
    CommandLineReading reading;
    reading.milliseconds = double(timer.nsecsElapsed()) / 1e6;
    int64_t line = 0;
    for (const QString &text : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            reading.words.append(Murello::TextWord { word, {}, 1, line });
        ++line;
    }
    return reading;
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Outcome measure(const QString &folder, const QString &path, const Truth &truth, bool withCommandLine,
    const QString &keptReadings, const QString &shown, int repeats)
{
    Outcome outcome;
    outcome.folder = folder;
    outcome.name = QFileInfo(path).fileName();

    // The intake as a dropped file takes it; the extraction is wrapped only to keep the words read.
    std::optional<Murello::ExtractedText> extracted;
    const Murello::TextExtraction isolated = Murello::TextExtraction::isolated();
    ReceiptFileLoader::Reading reading;
    reading.recognizes = true;
    // The receipts are read for a German company, as its own country and rates give them to the intake.
    reading.identity.countryCode = QStringLiteral("DE");
    reading.identity.rates = { 0.19, 0.07, 0.0 };
    reading.extraction = isolated;
    const QString kept = keptReadings.isEmpty()
        ? QString()
        : QDir(keptReadings)
              .filePath(folder + QLatin1Char('_') + QFileInfo(path).completeBaseName() + QStringLiteral(".reading"));
    reading.extraction.extract
        = [&extracted, &isolated, &kept](const QByteArray &data, const Murello::MurelloContext &context) {
              QFile file(kept);
              if (!kept.isEmpty() && file.open(QIODevice::ReadOnly)) {
                  if (const auto decoded = Murello::ReaderProtocol::decodeReply(file.readAll())) {
                      extracted = *decoded;
                      return extracted;
                  }
              }
              extracted = isolated.extract(data, context);
              if (!kept.isEmpty() && file.open(QIODevice::WriteOnly))
                  file.write(Murello::ReaderProtocol::encode(extracted));
              return extracted;
          };
    QElapsedTimer timer;
    timer.start();
    ReceiptFileLoader::Loaded loaded = ReceiptFileLoader::load(path, reading);
    std::vector<double> intakeTimes { double(timer.nsecsElapsed()) / 1e6 };
    CommandLineReading command;
    std::vector<double> commandTimes;
    if (withCommandLine) {
        command = commandLineReading(path);
        commandTimes.push_back(command.milliseconds);
    }
    // An uncropped scan read whole by the command line costs little where it reads next to nothing of it; the
    // paper cut out as the intake finds it is the same work the intake does.
    std::vector<double> paperTimes;
    QString paperPath;
    if (withCommandLine) {
        const QImage image(path);
        const QRect paper = image.isNull() ? QRect() : Murello::findPaper(image.convertToFormat(QImage::Format_Grayscale8));
        if (!paper.isEmpty() && paper != image.rect()) {
            paperPath = QDir(QDir::tempPath()).filePath(QStringLiteral("receipt-paper-%1.png").arg(qHash(path)));
            // The copy keeps the photo's resolution.
            if (image.copy(paper).save(paperPath, "PNG"))
                paperTimes.push_back(commandLineReading(paperPath).milliseconds);
            else
                paperPath.clear();
        }
    }
    // Further rounds for the times alone, the command line first in every other one, so that neither side
    // always follows the other; each side's median counts. They time the recognition the loader calls, which
    // is all but a few milliseconds of it.
    if (keptReadings.isEmpty() && repeats > 1) {
        QFile file(path);
        const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        for (int round = 1; round < repeats; ++round) {
            const auto intake = [&] {
                QElapsedTimer roundTimer;
                roundTimer.start();
                if (!ReceiptRecognition::recognize(data, reading.identity, isolated))
                    std::fprintf(stderr, "%s: nothing read in a further round\n", qPrintable(path));
                intakeTimes.push_back(double(roundTimer.nsecsElapsed()) / 1e6);
            };
            if (round % 2 == 0 || !withCommandLine)
                intake();
            if (withCommandLine)
                commandTimes.push_back(commandLineReading(path).milliseconds);
            if (!paperPath.isEmpty())
                paperTimes.push_back(commandLineReading(paperPath).milliseconds);
            if (round % 2 != 0 && withCommandLine)
                intake();
        }
    }
    outcome.milliseconds = medianOf(intakeTimes);
    outcome.commandMilliseconds = commandTimes.empty() ? 0 : medianOf(commandTimes);
    outcome.paperCommandMilliseconds = paperTimes.empty() ? 0 : medianOf(paperTimes);
    if (!paperPath.isEmpty())
        QFile::remove(paperPath);

    std::optional<ReceiptRecognitionDraft> draft;
    outcome.loaded = loaded.ok();
    if (loaded.ok())
        draft = std::move(loaded).value().recognition;
    outcome.drafted = draft.has_value();
    const Judged judged = judge(draft, truth);
    outcome.grossRight = judged.gross;
    outcome.dateRight = judged.date;
    outcome.sellerRight = judged.seller;
    outcome.consistent = draft && draft->gross && draft->amountsAreConsistent;
    if (draft) {
        outcome.seller = draft->sellerName.value_or(QString());
        outcome.gross = draft->gross ? QString::number(*ReceiptRecognitionDraft::formAmount(draft->gross), 'f', 2) : QString();
        outcome.date = draft->invoiceDate ? draft->invoiceDate->localDay().toString(Qt::ISODate) : QString();
    }

    const QSize size = QImageReader(path).size();
    const double aspectRatio = size.isValid() ? double(size.height()) / std::max(size.width(), 1) : 1.0;
    const Reference reference
        = referenceOf(path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("_blocks.json"), aspectRatio);
    outcome.words = countableWords(reference.words);
    outcome.sureWords = countableWords(reference.sureWords);
    outcome.commandWordsRecalled = recalled(reference.words, command.words);
    if (extracted) {
        QList<Murello::TextWord> read;
        for (const Murello::TextPage &page : extracted->pages)
            read += page.words;
        outcome.wordsRecalled = recalled(reference.words, read);
        outcome.sureWordsRecalled = recalled(reference.sureWords, read);
        if (!shown.isEmpty() && outcome.name.contains(shown)) {
            QString lines;
            std::optional<int64_t> group;
            for (const Murello::TextWord &word : read) {
                if (word.group != group)
                    lines += QStringLiteral("\n%1 %2 ").arg(word.confidence, 0, 'f', 2).arg(word.box.y, 0, 'f', 3);
                group = word.group;
                lines += word.text + QLatin1Char(' ');
            }
            std::printf("%s:%s\n", qPrintable(outcome.name), qPrintable(lines));
            // The rows as the analysis sees them, segments apart, and the seller names it weighed.
            const Murello::TextLayout layout = Murello::TextLayout::build(extracted->pages);
            for (const Murello::TextRow &row : layout.rows) {
                QStringList segments;
                for (const int64_t id : row.segmentIDs)
                    segments.append(layout.segments[id].text);
                std::printf("  row %.3f: %s\n", row.box.y, qPrintable(segments.join(QStringLiteral(" || "))));
            }
            const Murello::ReceiptReading shownReading = Murello::analyzeLayout(
                extracted->pages, extracted->pageCount, extracted->codes, ReceiptRecognition::context({}));
            for (const auto &candidate : shownReading.sellerNameCandidates)
                std::printf("  seller candidate %.2f %s\n", candidate.confidence, qPrintable(candidate.value));
            // The reference's words read nowhere alike, by line, with its confidence.
            QSet<QString> readFolded;
            for (const Murello::TextWord &word : read)
                readFolded.insert(folded(word.text));
            QString missed;
            std::optional<int64_t> missedGroup;
            for (const Murello::TextWord &word : reference.words) {
                if (folded(word.text).isEmpty() || readFolded.contains(folded(word.text)))
                    continue;
                if (word.group != missedGroup)
                    missed += QStringLiteral("\n  missed %1:").arg(word.box.y, 0, 'f', 3);
                missedGroup = word.group;
                missed += QStringLiteral(" %1(%2)").arg(word.text).arg(int(word.confidence * 100));
            }
            std::printf("%s\n", qPrintable(missed));
        }
    }
    const Murello::ReceiptReading referenceReading
        = Murello::analyzeLayout({ reference.page }, 1, {}, ReceiptRecognition::context({}));
    const std::optional<ReceiptRecognitionDraft> referenceDraft = ReceiptRecognitionDraft::make(referenceReading);
    const Judged referenceJudged = judge(referenceDraft, truth);
    outcome.referenceGrossRight = referenceJudged.gross;
    outcome.referenceDateRight = referenceJudged.date;
    outcome.referenceSellerRight = referenceJudged.seller;
    outcome.ratesPrinted = referenceJudged.gross && !referenceDraft->vatLines.isEmpty()
        && !referenceDraft->vatLinesAreDerived && referenceDraft->amountsAreConsistent;
    outcome.ratesRight = outcome.ratesPrinted && draft && sameRates(draft->vatLines, referenceDraft->vatLines);
    const auto ratesText = [](const std::optional<ReceiptRecognitionDraft> &d) {
        QStringList lines;
        if (d) {
            for (const DraftVATLine &line : d->vatLines)
                lines.append(QStringLiteral("%1%:%2+%3")
                                 .arg(line.rate * 100)
                                 .arg(double(line.netCents) / 100, 0, 'f', 2)
                                 .arg(double(line.vatCents) / 100, 0, 'f', 2));
            if (d->vatLinesAreDerived)
                lines.append(QStringLiteral("derived"));
        }
        return lines.join(QLatin1Char(' '));
    };
    outcome.rates = ratesText(draft);
    if (outcome.ratesPrinted)
        outcome.rates += QStringLiteral(" [printed: ") + ratesText(referenceDraft) + QLatin1Char(']');
    return outcome;
}

// The value at the share of the sorted values (0.5 the median, 1 the worst), nearest rank.
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = qsizetype(std::ceil(share * double(values.size())));
    return values[std::clamp<qsizetype>(rank - 1, 0, qsizetype(values.size()) - 1)];
}

void summarize(const QString &folder, const QList<Outcome> &outcomes, bool withCommandLine)
{
    int files = 0, drafted = 0, gross = 0, date = 0, seller = 0, printed = 0, rates = 0, words = 0, sureWords = 0;
    Recalled recalledWords, recalledSureWords, commandRecalledWords;
    const auto add = [](Recalled &sum, const Recalled &more) {
        sum.alike += more.alike;
        sum.spacedApart += more.spacedApart;
    };
    int consistent = 0, consistentRight = 0, referenceGross = 0, referenceDate = 0, referenceSeller = 0;
    std::vector<double> ours, command, ratios, paperCommand, paperRatios;
    for (const Outcome &outcome : outcomes) {
        if (outcome.folder != folder)
            continue;
        ++files;
        drafted += outcome.drafted;
        gross += outcome.grossRight;
        date += outcome.dateRight;
        seller += outcome.sellerRight;
        printed += outcome.ratesPrinted;
        rates += outcome.ratesRight;
        words += outcome.words;
        add(recalledWords, outcome.wordsRecalled);
        sureWords += outcome.sureWords;
        add(recalledSureWords, outcome.sureWordsRecalled);
        add(commandRecalledWords, outcome.commandWordsRecalled);
        consistent += outcome.consistent;
        consistentRight += outcome.consistent && outcome.grossRight;
        referenceGross += outcome.referenceGrossRight;
        referenceDate += outcome.referenceDateRight;
        referenceSeller += outcome.referenceSellerRight;
        ours.push_back(outcome.milliseconds);
        command.push_back(outcome.commandMilliseconds);
        if (outcome.commandMilliseconds > 0)
            ratios.push_back(outcome.milliseconds / outcome.commandMilliseconds);
        if (outcome.paperCommandMilliseconds > 0) {
            paperCommand.push_back(outcome.paperCommandMilliseconds / 1000);
            paperRatios.push_back(outcome.milliseconds / outcome.paperCommandMilliseconds);
        }
    }
    if (!files)
        return;
    std::printf("\nfolder %s: %d photos, %d drafts\n", qPrintable(folder), files, drafted);
    std::printf("  gross total right      %2d / %d\n", gross, files);
    std::printf("  date right             %2d / %d\n", date, files);
    std::printf("  seller right           %2d / %d\n", seller, files);
    if (words)
        std::printf("  per-rate net/VAT right %2d / %d (receipts printing a tax table the reference reading resolves)\n",
            rates, printed);
    const auto recall = [](const char *title, const Recalled &recalled, int of, const char *what) {
        const auto share = [of](int count) { return of ? 100.0 * count / of : 0.0; };
        std::printf("  %-23s%.1f %% alike, %.1f %% also split or joined differently (%d and %d more of %d %s)\n", title,
            share(recalled.alike), share(recalled.alike + recalled.spacedApart), recalled.alike, recalled.spacedApart,
            of, what);
    };
    if (words) {
        recall("word recall", recalledWords, words, "reference words");
        recall("of its sure words", recalledSureWords, sureWords, "words it reads with at least 90 % confidence");
    }
    std::printf("  shown consistent       %2d, of them right %d (%.0f %%)\n", consistent, consistentRight,
        consistent ? 100.0 * consistentRight / consistent : 0.0);
    std::printf("  right totals           %2d, of them shown consistent %d (%.0f %%)\n", gross, consistentRight,
        gross ? 100.0 * consistentRight / gross : 0.0);
    if (words)
        std::printf("  analysis of the reference reading: gross %d, date %d, seller %d\n", referenceGross, referenceDate,
            referenceSeller);
    const auto spread = [](const std::vector<double> &values, const char *unit) {
        return QStringLiteral("median %1, p90 %2, worst %3 %4")
            .arg(percentile(values, 0.5), 0, 'f', 2)
            .arg(percentile(values, 0.9), 0, 'f', 2)
            .arg(percentile(values, 1), 0, 'f', 2)
            .arg(QString::fromLatin1(unit));
    };
    std::vector<double> ourSeconds, commandSeconds;
    for (const double ms : ours)
        ourSeconds.push_back(ms / 1000);
    for (const double ms : command)
        commandSeconds.push_back(ms / 1000);
    std::printf("  time per photo, intake:                  %s\n", qPrintable(spread(ourSeconds, "s")));
    if (withCommandLine) {
        std::printf("  time per photo, tesseract command line:  %s\n", qPrintable(spread(commandSeconds, "s")));
        std::printf("  intake / command line, photo by photo:  %s (aim: at most 1.20)\n", qPrintable(spread(ratios, "")));
        if (words)
            recall("command line's recall", commandRecalledWords, words, "reference words");
        if (!paperCommand.empty()) {
            std::printf("  the command line on the paper the intake cuts out, %zu photos:\n", paperCommand.size());
            std::printf("    time per photo:                        %s\n", qPrintable(spread(paperCommand, "s")));
            std::printf("    intake / it, photo by photo:           %s\n", qPrintable(spread(paperRatios, "")));
        }
    }
}

// The first folder's photos laid askew into the directory; the ones written, with their folder's name.
QList<std::pair<QString, QString>> askewPhotos(const QList<std::pair<QString, QString>> &photos, const QString &directory)
{
    QList<std::pair<QString, QString>> laid;
    if (photos.isEmpty() || !QDir().mkpath(directory))
        return laid;
    const QString folder = photos.first().first + QStringLiteral("-askew");
    int index = 0;
    for (const auto &[from, path] : photos) {
        if (from != photos.first().first)
            continue;
        const QImage photo(path);
        if (photo.isNull())
            continue;
        const QString target = QDir(directory).filePath(QFileInfo(path).fileName());
        // Turned by up to 3° either way and moved about, the same for each photo in every run.
        ++index;
        const double degrees = double(index * 37 % 11 - 5) * 0.6;
        const QPointF at(700 + index * 131 % 700, 20 + index * 53 % 120);
        if (laidOnScannerLid(photo, degrees, at, 300 + index * 97 % 400, uint32_t(index)).save(target, "JPEG", 90))
            laid.append({ folder, target });
    }
    return laid;
}

// The photos made for the hard cases (MadePhotos.h), written to the directory: the receipt on a white lid and on a
// ribbed one, whose truth is its own, and the photos of nothing, a sensor's fine grain and coarse noise, whose truth no reading
// meets; they are there for their time.
QList<std::pair<QString, QString>> madePhotos(const QString &directory)
{
    QList<std::pair<QString, QString>> photos;
    const QDir dir(directory);
    if (!dir.mkpath(QStringLiteral(".")))
        return photos;
    const QString receipt = dir.filePath(QStringLiteral("frischmarkt_14032024_04_01234.png"));
    if (madeReceiptOnWhiteLid(7).save(receipt, "PNG"))
        photos.append({ QStringLiteral("made"), receipt });
    // The same receipt on a ribbed lid, which the page analysis reads next to nothing of.
    const QString ribbed = dir.filePath(QStringLiteral("frischmarkt_14032024_04_01234_B.png"));
    if (madeReceiptOnRibbedLid(5).save(ribbed, "PNG"))
        photos.append({ QStringLiteral("made"), ribbed });
    const QString grain = dir.filePath(QStringLiteral("grain_01012024_00000.jpg"));
    if (madeNoisePhoto(11, 128, 20).save(grain, "JPEG", 90))
        photos.append({ QStringLiteral("made"), grain });
    const QString noise = dir.filePath(QStringLiteral("noise_01012024_00000.jpg"));
    if (madeNoisePhoto(13, 128, 128).save(noise, "JPEG", 90))
        photos.append({ QStringLiteral("made"), noise });
    return photos;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    int jobs = 1;
    int repeats = 1;
    bool withCommandLine = true;
    bool verbose = false;
    QString keptReadings;
    QString shown;
    QString askew;
    QString made;
    QString root = qEnvironmentVariable("TALLWICK_RECEIPT_PHOTOS");
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--jobs") && i + 1 < arguments.size())
            jobs = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == QStringLiteral("--repeat") && i + 1 < arguments.size())
            repeats = std::clamp(arguments[++i].toInt(), 1, 99);
        else if (arguments[i] == QStringLiteral("--no-command-line"))
            withCommandLine = false;
        else if (arguments[i] == QStringLiteral("--verbose"))
            verbose = true;
        else if (arguments[i] == QStringLiteral("--keep-readings") && i + 1 < arguments.size())
            keptReadings = arguments[++i];
        else if (arguments[i] == QStringLiteral("--show") && i + 1 < arguments.size())
            shown = arguments[++i];
        else if (arguments[i] == QStringLiteral("--askew") && i + 1 < arguments.size())
            askew = arguments[++i];
        else if (arguments[i] == QStringLiteral("--made") && i + 1 < arguments.size())
            made = arguments[++i];
        else
            root = arguments[i];
    }

    QList<std::pair<QString, QString>> photos;
    const QDir base(root);
    // Without a folder, none: an empty name would be the working folder.
    const QStringList subfolders
        = root.isEmpty() ? QStringList() : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : subfolders) {
        const QDir dir(base.filePath(folder));
        for (const QString &name :
            dir.entryList({ QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"), QStringLiteral("*.tif"),
                              QStringLiteral("*.tiff"), QStringLiteral("*.heic"), QStringLiteral("*.webp"), QStringLiteral("*.pdf") },
                 QDir::Files, QDir::Name)) {
            if (truthOf(name))
                photos.append({ folder, dir.filePath(name) });
        }
    }
    if (!made.isEmpty())
        photos += madePhotos(made);
    if (photos.isEmpty()) {
        std::fprintf(stderr, "no receipt photos in \"%s\" (give FOLDER or set TALLWICK_RECEIPT_PHOTOS)\n", qPrintable(root));
        return 1;
    }
    if (!askew.isEmpty())
        photos += askewPhotos(photos, askew);
    std::printf("%lld photos in %s, languages %s, %d at a time%s\n", static_cast<long long>(photos.size()),
        qPrintable(root), qPrintable(commandLanguages()), jobs,
        jobs > 1 ? " (times are only comparable with --jobs 1)" : "");

    QList<Outcome> outcomes(photos.size());
    QThreadPool pool;
    pool.setMaxThreadCount(jobs);
    QMutex printing;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        pool.start([&, i] {
            const auto &[folder, path] = photos[i];
            outcomes[i]
                = measure(folder, path, *truthOf(QFileInfo(path).fileName()), withCommandLine, keptReadings, shown,
                    repeats);
            if (!verbose)
                return;
            const Outcome &o = outcomes[i];
            const QMutexLocker locker(&printing);
            std::printf("%s/%-36s %s%s%s%s %3d%% %6.0f ms %6.0f ms  %s | %s | %s\n", qPrintable(folder),
                qPrintable(o.name), o.grossRight ? "G" : "-", o.dateRight ? "D" : "-", o.sellerRight ? "S" : "-",
                o.consistent ? "c" : " ", o.words ? 100 * (o.wordsRecalled.alike + o.wordsRecalled.spacedApart) / o.words : 0, o.milliseconds,
                o.commandMilliseconds, qPrintable(o.gross), qPrintable(o.date), qPrintable(o.seller.left(40)));
            if (verbose)
                std::printf("    rates %s\n", qPrintable(o.rates));
            std::fflush(stdout);
        });
    }
    pool.waitForDone();

    QStringList folders;
    for (const auto &photo : photos) {
        if (!folders.contains(photo.first))
            folders.append(photo.first);
    }
    for (const QString &folder : folders)
        summarize(folder, outcomes, withCommandLine);
    return 0;
}
