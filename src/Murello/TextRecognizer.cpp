// Tesseract's words and line confidences, zxing-cpp's QR codes, and one engine per thread and language set.
#include "Murello/TextRecognizer.h"

#include "Murello/DateLines.h"
#include "Murello/HeadLines.h"
#include "Murello/ImageLoader.h"
#include "Murello/PagePreparation.h"
#include "Murello/PrintReadTwice.h"
#include "Murello/ReadingBudget.h"
#include "Murello/RecognitionPasses.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <ZXing/ReadBarcode.h>

#include <QDir>
#include <QHash>
#include <QRectF>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>

namespace Murello {

using namespace RecognitionPasses;

namespace {

// Paper at least this many times as long as wide is taken for a till receipt, and so is paper found on a
// background that is no wider than a till roll.
constexpr double receiptStripRatio = 1.6;
constexpr double widestTillRollMillimetres = 90;
// A column of print is measured without this share of the dark pixels at its edges (specks and dust).
constexpr double columnSpeckShare = 0.01;
// The least resolution believed when stated (photos state 72).
constexpr double leastStatedDotsPerInch = 100;
// Scans stating a finer resolution than this are read reduced to the assumed one.
constexpr double finestReadDotsPerInch = 400;

// The height in pixels of the print's characters above which the page is read reduced to it, and the least
// reduction (a page whose characters stand so tall holds little text).
constexpr double tallestReadPrint = 22;
constexpr double leastPageScale = 0.5;

const QStringList &nonLatinLanguages()
{
    static const QStringList codes { u"ru"_qs, u"uk"_qs, u"zh"_qs, u"yue"_qs, u"ko"_qs, u"ja"_qs, u"th"_qs, u"ar"_qs,
        u"ars"_qs, u"el"_qs, u"he"_qs, u"vi"_qs };
    return codes;
}

// The base language of a tag (ISO 639-1 or -3) to the Tesseract model that reads it.
QString modelForLanguage(const QString &tag)
{
    static const QHash<QString, QString> models { { u"de"_qs, u"deu"_qs }, { u"deu"_qs, u"deu"_qs },
        { u"en"_qs, u"eng"_qs }, { u"eng"_qs, u"eng"_qs }, { u"fr"_qs, u"fra"_qs }, { u"fra"_qs, u"fra"_qs },
        { u"nl"_qs, u"nld"_qs }, { u"nld"_qs, u"nld"_qs }, { u"pl"_qs, u"pol"_qs }, { u"pol"_qs, u"pol"_qs },
        { u"it"_qs, u"ita"_qs }, { u"es"_qs, u"spa"_qs }, { u"pt"_qs, u"por"_qs }, { u"da"_qs, u"dan"_qs },
        { u"sv"_qs, u"swe"_qs }, { u"cs"_qs, u"ces"_qs } };
    const QString base = tag.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
    return models.value(base);
}

// The models of the tags, in order and without repeats, only the installed ones when asked, or "eng".
QStringList modelsFor(const QStringList &languages, bool installedOnly)
{
    QStringList models;
    for (const QString &tag : languages) {
        const QString model = modelForLanguage(tag);
        if (!model.isEmpty() && (!installedOnly || supportedRecognitionLanguages().contains(model))
            && !models.contains(model))
            models.append(model);
    }
    if (models.isEmpty())
        models.append(u"eng"_qs);
    return models;
}

// An engine loaded with one set of models and one word-list setting, reused by its thread.
struct Engine
{
    tesseract::TessBaseAPI api;
    bool ready = false;
};

using EngineKey = std::pair<QString, bool>;

// Nothing when the models do not fit in the memory left: the engine is then loaded where it is asked for.
std::unique_ptr<Engine> loadEngine(const EngineKey &key)
{
    try {
        auto engine = std::make_unique<Engine>();
        // The word lists are the models' language correction; they can only be chosen when loading.
        // A line read unsure is read a second time inverted, in case it is light print on dark. Settings given
        // here reach every model, while the engine's setting afterwards reaches the first alone: the first
        // model keeps that second look, and the others, which read a line again only where the first was
        // unsure, go without: theirs cost a twentieth of a receipt's reading, for light print on dark that the
        // first model's inverted look has tried on the same line already.
        const char *flag = key.second ? "1" : "0";
        std::vector<std::string> names { "load_system_dawg", "load_freq_dawg", "debug_file", "tessedit_do_invert" };
        std::vector<std::string> values { flag, flag, "/dev/null", "0" };
        engine->ready = engine->api.Init(nullptr, key.first.toUtf8().constData(), tesseract::OEM_LSTM_ONLY, nullptr,
                            0, &names, &values, false)
            == 0;
        engine->api.SetPageSegMode(tesseract::PSM_AUTO);
        engine->api.SetVariable("tessedit_do_invert", "1");
        return engine;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// Engines being loaded ahead of the first page that needs them, taken over by the thread that reads it.
std::mutex preloadMutex;
std::map<EngineKey, std::future<std::unique_ptr<Engine>>> &preloads()
{
    static std::map<EngineKey, std::future<std::unique_ptr<Engine>>> pending;
    return pending;
}

Engine &engineFor(const QStringList &models, bool usesLanguageCorrection)
{
    thread_local std::map<EngineKey, std::unique_ptr<Engine>> engines;
    const EngineKey key = std::make_pair(models.join(u'+'), usesLanguageCorrection);
    auto &slot = engines[key];
    if (!slot) {
        std::future<std::unique_ptr<Engine>> preloaded;
        {
            const std::lock_guard lock(preloadMutex);
            const auto found = preloads().find(key);
            if (found != preloads().end()) {
                preloaded = std::move(found->second);
                preloads().erase(found);
            }
        }
        if (preloaded.valid())
            slot = preloaded.get();
        if (!slot)
            slot = loadEngine(key);
        if (!slot)
            throw std::bad_alloc();
    }
    return *slot;
}

// The grey image scaled by the factor, smoothly, and grey again (at least a pixel either way).
QImage scaledGray(const QImage &gray, double scale)
{
    return gray
        .scaled(std::max(1, int(std::lround(gray.width() * scale))), std::max(1, int(std::lround(gray.height() * scale))),
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}


// Scraps of print read twice are left out: the line the engine is sure of holds that print.
void dropScraps(QList<ReadWord> &words)
{
    QList<PrintReadTwice::Word> boxes;
    boxes.reserve(words.size());
    for (const ReadWord &word : std::as_const(words))
        boxes.append({ word.box, word.confidence, word.line });
    const QList<bool> scraps = PrintReadTwice::scraps(boxes);
    QList<ReadWord> kept;
    kept.reserve(words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!scraps[i])
            kept.append(words[i]);
    }
    words = std::move(kept);
}

// The quarter turns clockwise that stand the page's print upright, by the way most of its lines run from
// their first word to their last: the page analysis finds print lying sideways and reads it along its lines,
// in the places the words have on the page as it lies.
int uprightTurns(const QList<ReadWord> &words)
{
    std::array<int, 4> lines {};
    int counted = 0;
    qsizetype first = 0;
    for (qsizetype i = 1; i <= words.size(); ++i) {
        if (i < words.size() && words[i].line == words[first].line)
            continue;
        if (i - first >= 2) {
            const QPointF run = words[i - 1].box.center() - words[first].box.center();
            // Rightwards, downwards, leftwards, upwards.
            const int way = std::abs(run.x()) >= std::abs(run.y()) ? (run.x() >= 0 ? 0 : 2) : (run.y() >= 0 ? 1 : 3);
            ++lines[std::size_t(way)];
            ++counted;
        }
        first = i;
    }
    const auto most = std::max_element(lines.begin(), lines.end());
    if (2 * *most <= counted)
        return 0;
    // Lines running downwards stand on a page whose top points right: a quarter turn anticlockwise.
    static constexpr int turns[] { 0, 3, 2, 1 };
    return turns[most - lines.begin()];
}

// A page reading holding fewer sure lines than this among this many lines is print upside down, which the
// models read as scraps they are unsure of.
constexpr int leastSureLines = 3;
constexpr int linesOfPrint = 8;

struct PageWords
{
    QList<TextWord> words;
    // The lines the page reading is sure of, and all it read.
    int sureLines = 0;
    int lines = 0;
    // The quarter turns clockwise the print needs to stand upright, 0 when it does.
    int turns = 0;
    // The page segmentation the words were read in.
    tesseract::PageSegMode segmentation = tesseract::PSM_AUTO;
    // The letters and digits of the page reading by the lines it read, whichever way they run.
    double charactersPerLine = 0;
};

// How a page is read: in the segmentation its shape suggests, or in the one asked for. A glance reads the page
// once and keeps nothing unless it is sure of a line of it: no further look is spent on a page that shows no
// print.
struct PageReading
{
    std::optional<tesseract::PageSegMode> segmentation;
    bool glance = false;
    // A first reading short of its print returns without its second looks: it is read again otherwise first.
    bool mayStopShort = false;
};


// The least confidence of a line read in the print the page analysis left out.
constexpr float leftOutLeastConfidence = 0.5f;
// A word's box this many times as tall as wide stands on end.
constexpr double standingWordRatio = 1.5;

// The part of an image a word read covers: its box and a third of the print's height around it.
QRect readArea(const ReadWord &word, double textHeight, const QRect &image)
{
    const double margin = textHeight / 3;
    return word.box.adjusted(-margin, -margin, margin, margin).toAlignedRect() & image;
}

// The parts of the page the words read cover set to the value, in an image of the page's part whose top left stands at
// the origin.
void fillReadAreas(QImage &image, QPoint origin, const QList<ReadWord> &words, double textHeight, uchar value)
{
    for (const ReadWord &word : words) {
        const QRect box = readArea(word, textHeight, QRect(origin, image.size())).translated(-origin);
        for (int y = box.top(); y <= box.bottom(); ++y)
            std::fill_n(image.scanLine(y) + box.left(), box.width(), value);
    }
}

// The print the page analysis left out: the dark of the page outside every word read, in bands of rows as tall
// as its characters, within the box they span; nothing when fewer than three such bands remain. The page
// analysis may drop a whole column, the prices of a short receipt standing far right of their names, as if
// it were a picture. Specks, rules and pictures stand in no band of a character's height.
std::optional<QRect> printLeftOut(const QImage &gray, const QList<ReadWord> &words, double textHeight)
{
    if (textHeight < 1 || gray.isNull())
        return std::nullopt;
    QImage left(gray.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *from = gray.constScanLine(y);
        uchar *to = left.scanLine(y);
        for (int x = 0; x < gray.width(); ++x)
            to[x] = from[x] < 128 ? 1 : 0;
    }
    fillReadAreas(left, QPoint(0, 0), words, textHeight, 0);
    // A row holds print when a character's stroke or two cross it.
    std::vector<int> inRow(size_t(left.height()), 0);
    for (int y = 0; y < left.height(); ++y) {
        const uchar *row = left.constScanLine(y);
        inRow[size_t(y)] = std::accumulate(row, row + left.width(), 0);
    }
    std::vector<int> inColumn(size_t(left.width()), 0);
    int bands = 0;
    int top = left.height(), bottom = -1;
    for (int y = 0; y < left.height();) {
        if (inRow[size_t(y)] < 2) {
            ++y;
            continue;
        }
        const int start = y;
        while (y < left.height() && inRow[size_t(y)] >= 2)
            ++y;
        const int height = y - start;
        if (height >= textHeight / 2 && height <= 2.5 * textHeight) {
            ++bands;
            top = std::min(top, start);
            bottom = std::max(bottom, y - 1);
            for (int bandRow = start; bandRow < y; ++bandRow) {
                const uchar *row = left.constScanLine(bandRow);
                for (int x = 0; x < left.width(); ++x)
                    inColumn[size_t(x)] += row[x];
            }
        }
    }
    if (bands < 3)
        return std::nullopt;
    int first = 0, last = left.width() - 1;
    while (first < last && inColumn[size_t(first)] == 0)
        ++first;
    while (last > first && inColumn[size_t(last)] == 0)
        --last;
    const int pad = int(std::ceil(textHeight));
    return QRect(QPoint(first - pad, top - pad), QPoint(last + pad, bottom + pad)) & gray.rect();
}

// The words of a second reading that overlap no word held, read sure enough and hold a letter or a digit, added to
// those held: strokes alone read there are hairs, scratches and rules ("\", "/", "|"), which the page analysis left
// out rightly.
void addUncovered(QList<ReadWord> &words, const QList<ReadWord> &found)
{
    for (const ReadWord &word : found) {
        const bool overlaps = std::any_of(
            words.cbegin(), words.cend(), [&word](const ReadWord &held) { return held.box.intersects(word.box); });
        const bool printed
            = std::any_of(word.text.cbegin(), word.text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
        if (!overlaps && printed && word.confidence >= leftOutLeastConfidence)
            words.append(word);
    }
}

// Words read in the print the page analysis left out, as a block of its own; those that overlap a word read
// before are left to it, and lines read unsure are taken for the grain or the shadow of a photo's ground.
void readLeftOut(tesseract::TessBaseAPI &api, const PreparedPage &page, double dotsPerInch, QList<ReadWord> &words,
    const Deadline &deadline)
{
    const std::optional<QRect> region = printLeftOut(page.image, words, page.textHeight);
    if (!region || region->isEmpty() || deadline.hasPassed())
        return;
    // What was read is not read again, only to be left to its words: its print is whitened first. The block then
    // holds the left-out print alone, and costs what that print costs to read, not the receipt's.
    QImage leftOut = page.image.copy(*region);
    fillReadAreas(leftOut, region->topLeft(), words, page.textHeight, 255);
    api.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
    if (!recognizeImage(api, leftOut, deadline, dotsPerInch))
        return;
    addUncovered(words, readResults(api, region->topLeft(), 1, lineAfter(words)));
}

// A word of several characters in a box taller than wide stands on end. Amid lines that run across, it is print
// the page analysis took for a column of text running down: a short block set apart from the rest, such as the
// tax amounts at the end of two lines ("=  1,60" over "=  0,62"), read as nonsense letter by letter.
bool standsOnEnd(const ReadWord &word)
{
    return word.text.trimmed().size() >= 2 && word.box.height() >= standingWordRatio * word.box.width();
}

// The print of the words read standing on end, read again as a block of its own where the page's lines run
// across. What reads there level and sure takes the place of the lines read inside it; words of other lines
// read before keep theirs.
void rereadStanding(tesseract::TessBaseAPI &api, const PreparedPage &page, double dotsPerInch, QList<ReadWord> &words,
    const Deadline &deadline)
{
    const double margin = std::max(1.0, page.textHeight);
    QList<QRectF> regions;
    for (const ReadWord &word : std::as_const(words)) {
        if (!standsOnEnd(word))
            continue;
        QRectF region = word.box.adjusted(-margin, -margin, margin, margin);
        // A region joins those it meets, and they it.
        for (qsizetype i = regions.size() - 1; i >= 0; --i) {
            if (regions[i].intersects(region)) {
                region = region.united(regions[i]);
                regions.removeAt(i);
            }
        }
        regions.append(region);
    }
    for (const QRectF &found : std::as_const(regions)) {
        const QRect region = found.toAlignedRect() & page.image.rect();
        if (region.isEmpty() || deadline.hasPassed())
            return;
        api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
        if (!recognizeImage(api, page.image.copy(region), deadline, dotsPerInch))
            return;
        QList<ReadWord> again = readResults(api, region.topLeft(), 1, lineAfter(words));
        again.removeIf([](const ReadWord &word) { return word.text.trimmed().isEmpty(); });
        const bool level = !again.isEmpty() && std::none_of(again.cbegin(), again.cend(), [](const ReadWord &word) {
            return standsOnEnd(word) || word.confidence < leftOutLeastConfidence;
        });
        if (!level)
            continue;
        // The lines read wholly inside the region were read from its print; a line running on beyond it keeps
        // its words.
        QSet<int64_t> beyond;
        for (const ReadWord &word : std::as_const(words)) {
            if (!found.contains(word.box.center()))
                beyond.insert(word.line);
        }
        words.removeIf([&beyond](const ReadWord &word) { return !beyond.contains(word.line); });
        addUncovered(words, again);
    }
}

// The words read on the prepared page in the source image's coordinates, each piece of a word holding a space a word
// of its own.
void appendTextWords(const PreparedPage &page, const QList<ReadWord> &read, QList<TextWord> &words)
{
    for (const ReadWord &word : read) {
        const QStringList pieces = word.text.split(QRegularExpression(u"\\s+"_qs), Qt::SkipEmptyParts);
        const Rect box = page.sourceBox(word.box.left(), word.box.top(), word.box.right(), word.box.bottom());
        // Tesseract's words hold no spaces; should one, its pieces share the word's box by characters.
        qsizetype before = 0;
        qsizetype total = 0;
        for (const QString &piece : pieces)
            total += piece.size();
        for (const QString &piece : pieces) {
            const double start = total ? double(before) / double(total) : 0;
            const double end = total ? double(before + piece.size()) / double(total) : 1;
            words.append(TextWord { piece,
                Rect { box.x + box.width * start, box.y, box.width * (end - start), box.height }, word.confidence,
                word.line });
            before += piece.size();
        }
    }
}

// A reading holding fewer letters and digits than this share of the blobs the page prints read too little of it:
// the page analysis took its print for a picture or for grain, as it can with a receipt on a scanner's white lid
// taken whole for the paper. Readings of receipts hold half as many at least: touching characters make one blob.
constexpr double leastPrintReadShare = 0.4;
// No page prints more characters than this (a page of small type holds about 6,000): more blobs of a character's
// height are a background's grain, in which another segmentation's page analysis looks for lines for minutes, where
// no budget stops it, for its lines are found before the first word is read.
constexpr int mostPrintedCharacters = 12000;
// A page promising fewer characters than a receipt's shortest line holds is not read again for them.
constexpr int leastPromisedCharacters = 20;

template <typename Word> int charactersRead(const QList<Word> &words)
{
    int count = 0;
    for (const Word &word : words)
        count += int(std::count_if(word.text.cbegin(), word.text.cend(), [](QChar c) { return c.isLetterOrNumber(); }));
    return count;
}

// Whether a reading read fewer letters and digits than the page prints.
bool readsLessThanItsPrint(int characters, const PreparedPage &page)
{
    const PrintedCharacters &printed = page.printedCharacters;
    return printed.inLines >= leastPromisedCharacters && printed.blobs <= mostPrintedCharacters
        && characters < leastPrintReadShare * printed.inLines;
}

// A reading sure of no line whose lines hold fewer letters and digits than this read scraps: grain, scratches and
// ribs read as strokes, whose lines tell nothing of the way the print runs. Sideways print read along its lines
// gives lines of a dozen characters and more.
constexpr double leastLineCharacters = 4;

// Whether a page of white holds its print in one column no wider than a till roll, as a receipt printed or
// saved onto a page larger than itself does, on a page half as wide again at least. At a resolution the file
// states, the column's width tells on a page at least as tall as wide: a cropped scan of a short receipt, or
// one levelled from lying askew with wedges of white beside it, is no longer than a strip but still as narrow
// as one; a page wider than tall may hold such a receipt lying sideways, whose lines only the page analysis
// finds running down it (a short receipt upright on such a page keeps its prices through the second look at
// the print the page analysis left out; one no wider than a roll is tried as a strip first, see
// recognizeWords). All but the outermost specks of dark count.
bool printsInTillRollColumn(const QImage &gray, double dotsPerInch, bool resolutionStated)
{
    const int width = gray.width();
    const double widest = widestTillRollMillimetres / 25.4 * dotsPerInch;
    const bool narrowPage = resolutionStated && gray.height() >= width;
    if ((!narrowPage && width < 1.5 * widest) || gray.height() < 1)
        return false;
    std::vector<int64_t> columns(size_t(width), 0);
    int64_t dark = 0;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *row = gray.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (row[x] < 128) {
                ++columns[size_t(x)];
                ++dark;
            }
        }
    }
    if (dark == 0)
        return false;
    const int64_t outside = int64_t(double(dark) * columnSpeckShare / 2);
    size_t left = 0;
    for (int64_t seen = columns[0]; seen <= outside && left + 1 < columns.size(); seen += columns[++left]) { }
    size_t right = columns.size() - 1;
    for (int64_t seen = columns[right]; seen <= outside && right > left; seen += columns[--right]) { }
    return double(right - left + 1) <= widest;
}

PageWords recognizeWords(const PreparedPage &page, double dotsPerInch, bool resolutionStated, const QStringList &languages,
    bool usesLanguageCorrection, ReadingBudget &budget, const PageReading &how = {})
{
    const Deadline &deadline = budget.reading();
    const QImage &gray = page.image;
    PageWords result;
    QList<TextWord> &words = result.words;
    // Loading the models asked for shows whether they are installed (a missing one is left out); the
    // installed ones are listed, at the cost of loading a model of its own, only when the first is missing.
    Engine *engine = &engineFor(modelsFor(languages, false), usesLanguageCorrection);
    if (!engine->ready)
        engine = &engineFor(recognitionModels(languages), usesLanguageCorrection);
    if (!engine->ready || deadline.hasPassed())
        return result;
    tesseract::TessBaseAPI &api = engine->api;
    // A till receipt is one column of lines from top to bottom; read as one block, its prices stay in
    // their item's line instead of becoming a column of their own. Wider pages keep the page analysis.
    const bool onBackground = page.paper != QRect(QPoint(0, 0), page.sourceSize);
    const double rollWidth = widestTillRollMillimetres / 25.4 * dotsPerInch;
    bool isStrip = gray.height() >= receiptStripRatio * gray.width() || (onBackground && gray.width() <= rollWidth);
    // A receipt on a page of white is read as the strip it is, the page's white around it and all.
    isStrip = isStrip || (!onBackground && printsInTillRollColumn(gray, dotsPerInch, resolutionStated));
    // A page no wider than a till roll at the resolution its file states, though wider than tall, holds a short
    // receipt upright: read with the page analysis, a block of two short lines apart from the rest ("TOTAL EUR
    // 22,50" under a row of dashes) was lost or read on end. It may also hold one lying sideways, whose lines
    // only the page analysis finds: a reading as a strip that is sure of too few lines is done again with it.
    const bool shortStrip
        = !how.segmentation && !isStrip && !onBackground && resolutionStated && gray.width() <= rollWidth;
    isStrip = how.segmentation ? *how.segmentation == tesseract::PSM_SINGLE_BLOCK : isStrip || shortStrip;
    result.segmentation = how.segmentation.value_or(isStrip ? tesseract::PSM_SINGLE_BLOCK : tesseract::PSM_AUTO);
    api.SetPageSegMode(result.segmentation);
    // Print taller than the recogniser needs is read reduced: its lines come out at the height the models read
    // anyway, the page analysis sees fewer pixels and the grain of thermal print in bold type is smoothed.
    const double pageScale = page.textHeight > tallestReadPrint
        ? std::max(leastPageScale, tallestReadPrint / page.textHeight)
        : 1.0;
    // The page is read without the bars of its bar codes. Its lines read again are cut from it as it is: the
    // bars may run into the tops of the digits printed under them, and the day's line lies there.
    const QImage pageImage = withoutBars(pageScale == 1 ? gray : scaledGray(gray, pageScale), dotsPerInch * pageScale);
    if (!recognizeImage(api, pageImage, deadline, dotsPerInch * pageScale)) {
        api.Clear();
        return result;
    }
    QList<ReadWord> read = readResults(api, QPointF(0, 0), pageScale, 0);
    QHash<int64_t, ReadLine> lines = linesOf(read);
    const auto sureLines = [](const QHash<int64_t, ReadLine> &all) {
        return int(std::count_if(all.cbegin(), all.cend(), [](const ReadLine &line) { return line.isSure(); }));
    };
    if (shortStrip && sureLines(lines) < leastSureLines && !deadline.hasPassed()) {
        isStrip = false;
        result.segmentation = tesseract::PSM_AUTO;
        api.SetPageSegMode(tesseract::PSM_AUTO);
        if (!recognizeImage(api, pageImage, deadline, dotsPerInch * pageScale)) {
            api.Clear();
            return result;
        }
        read = readResults(api, QPointF(0, 0), pageScale, 0);
        lines = linesOf(read);
    }
    budget.mainReadingDone();
    result.sureLines = sureLines(lines);
    result.lines = int(lines.size());
    if (how.glance && result.sureLines == 0) {
        api.Clear();
        return result;
    }
    // Print lying sideways is read again turned upright and needs no second look at its lines as it stands.
    // Print that may be upside down, or only faint, keeps its second look, since the turned reading may be
    // no better.
    result.charactersPerLine = result.lines ? double(charactersRead(read)) / result.lines : 0;
    // A segmentation asked for reads a page taken to stand: its lines, sparse text's above all, tell no turn.
    result.turns = how.segmentation ? 0 : uprightTurns(read);
    if (result.turns != 0) {
        api.Clear();
        return result;
    }
    if (result.sureLines < leastSureLines && result.lines >= linesOfPrint)
        result.turns = 2;
    dropScraps(read);
    if (how.mayStopShort && result.turns == 0 && readsLessThanItsPrint(charactersRead(read), page)) {
        appendTextWords(page, read, words);
        api.Clear();
        return result;
    }
    if (!isStrip) {
        rereadStanding(api, page, dotsPerInch, read, budget.blocks());
        readLeftOut(api, page, dotsPerInch, read, budget.blocks());
    }
    api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    const int64_t readBefore = lineAfter(read);
    // The smoothings of the lines read again are set for scans at 300 dpi: the grain they smooth away is the
    // print's, as large on paper whatever the resolution, and a scan at another is smoothed as much on paper
    // (within the resolutions believed for receipts; a finer scan is reduced before it gets here).
    const double grain = std::clamp(double(std::lround(dotsPerInch)) / assumedDotsPerInch,
        leastStatedDotsPerInch / assumedDotsPerInch, finestReadDotsPerInch / assumedDotsPerInch);
    const Deadline linesUntil = budget.lines();
    rereadHead(api, page.plainImage, read, grain, linesUntil);
    // A till receipt is one column: its lines are read again across the page's width.
    if (isStrip)
        rereadNameLines(api, gray, read, readBefore, linesUntil);
    rereadDateLines(api, gray, read, grain, linesUntil);
    appendTextWords(page, read, words);
    api.Clear();
    return result;
}

QList<FoundCode> readQRCodes(const PreparedPage &page)
{
    const QImage &gray = page.image;
    QList<FoundCode> codes;
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(
        gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const QString payload = QString::fromUtf8(result.text());
        if (payload.isEmpty())
            continue;
        const auto &position = result.position();
        double minX = position[0].x, maxX = position[0].x, minY = position[0].y, maxY = position[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = std::min<double>(minX, position[i].x);
            maxX = std::max<double>(maxX, position[i].x);
            minY = std::min<double>(minY, position[i].y);
            maxY = std::max<double>(maxY, position[i].y);
        }
        codes.append(FoundCode { payload, page.sourceBox(minX, minY, maxX, maxY) });
    }
    return codes;
}

// The page's words as its print stands, stood upright first where the shapes of its letters tell so clearly: read
// as it lies, print laid upside down or sideways would come out as scraps, at the cost of a whole reading. The page
// learns the turns.
PageWords readAsItStands(PreparedPage &page, double dotsPerInch, bool resolutionStated, const QStringList &languages,
    bool usesLanguageCorrection, ReadingBudget &budget, const PageReading &how = {})
{
    if (const int turns = uprightTurnsByLetters(page.image))
        page = page.turnedClockwise(turns);
    return recognizeWords(page, dotsPerInch, resolutionStated, languages, usesLanguageCorrection, budget, how);
}

// The page's words read again turned, where its lines tell that its print lies otherwise; the page learns the turns.
void readTurnedUpright(PreparedPage &page, PageWords &read, double dotsPerInch, bool resolutionStated,
    const QStringList &languages, bool usesLanguageCorrection, ReadingBudget &budget)
{
    // A receipt laid on the scanner sideways or upside down is read again, turned upright. Print upside
    // down is only guessed at, and the reading sure of more lines is kept. Print read sideways may be sure
    // of its lines as well, but they run along the page and no row can be found across them; and the
    // page analysis reads lines running either way as if they ran one way, so that the turn it suggests
    // stands the print on its head as often as not. Print read along its lines the wrong way round comes out
    // as scraps: a sideways reading sure of too few lines has its lines run backwards, and the other way is
    // tried first. Either way, the other is tried when the first reads as scraps.
    const bool sideways = read.turns % 2 != 0;
    const int firstTurns = sideways && read.sureLines < leastSureLines ? (read.turns + 2) % 4 : read.turns;
    const PreparedPage unturned = page;
    bool turned = false;
    for (const int turns : { firstTurns, (firstTurns + 2) % 4 }) {
        if (turns == 0)
            break;
        budget.beginFurtherReadings();
        if (budget.reading().hasPassed())
            break;
        const PreparedPage upright = unturned.turnedClockwise(turns);
        PageWords again = recognizeWords(upright, dotsPerInch, resolutionStated, languages, usesLanguageCorrection, budget);
        const int sure = again.sureLines;
        if (again.sureLines > read.sureLines || (sideways && !turned && 2 * again.sureLines >= read.sureLines)) {
            read = std::move(again);
            page = upright;
            turned = true;
        }
        if (sure >= leastSureLines)
            break;
    }
}

// Whether the reading is read again segmented otherwise: it read less than the page prints, of print standing upright
// or of scraps alone.
bool isReadAgainSegmented(const PageWords &read, const PreparedPage &page)
{
    const bool scraps = read.sureLines == 0 && read.charactersPerLine < leastLineCharacters;
    return (read.turns == 0 || scraps) && readsLessThanItsPrint(charactersRead(read.words), page);
}

// The reading the same rules keep as the readings turned upright: sure of more lines, or, over print that stands
// upright, as sure of some and reading more of it. A reading sure of no line is grain read as scraps, and a page
// whose lines seem to run down keeps its reading for the readings turned upright, unless another is surer.
bool readsBetter(const PageWords &again, const PageWords &read)
{
    return again.sureLines > read.sureLines
        || (read.turns == 0 && again.sureLines > 0 && again.sureLines == read.sureLines
            && charactersRead(again.words) > charactersRead(read.words));
}

// A page read short of its print is read again as sparse text, then as one block of lines, in the segmentations it
// was not read in yet, until a reading reads its print's share; the better reading is kept each time. Sparse text
// comes first: it looks for print wherever it lies and costs about what the page analysis does, while one block
// laid over a background's grain or stripes looks for lines across all of it and can cost many times that.
void readSegmentedAgain(const PreparedPage &page, PageWords &read, double dotsPerInch, bool resolutionStated,
    const QStringList &languages, bool usesLanguageCorrection, ReadingBudget &budget)
{
    for (const tesseract::PageSegMode segmentation : { tesseract::PSM_SPARSE_TEXT, tesseract::PSM_SINGLE_BLOCK }) {
        if (budget.reading().hasPassed() || !isReadAgainSegmented(read, page))
            return;
        if (read.segmentation == segmentation)
            continue;
        budget.beginFurtherReadings();
        PageReading otherwise;
        otherwise.segmentation = segmentation;
        PageWords again
            = recognizeWords(page, dotsPerInch, resolutionStated, languages, usesLanguageCorrection, budget, otherwise);
        if (readsBetter(again, read))
            read = std::move(again);
    }
}

} // namespace

void preloadRecognition(const QStringList &languages, bool usesLanguageCorrection)
{
    const EngineKey key = std::make_pair(modelsFor(languages, false).join(u'+'), usesLanguageCorrection);
    const std::lock_guard lock(preloadMutex);
    if (!preloads().contains(key))
        preloads().emplace(key, std::async(std::launch::async, loadEngine, key));
}

QStringList recognitionModels(const QStringList &languages)
{
    return modelsFor(languages, true);
}

bool recognitionUsesWordLists(const QStringList &languages, bool usesLanguageCorrection)
{
    Engine &engine = engineFor(recognitionModels(languages), usesLanguageCorrection);
    bool systemWords = false;
    bool frequentWords = false;
    return engine.ready && engine.api.GetBoolVariable("load_system_dawg", &systemWords)
        && engine.api.GetBoolVariable("load_freq_dawg", &frequentWords) && systemWords && frequentWords;
}

const QSet<QString> &supportedRecognitionLanguages()
{
    static const QSet<QString> installed = [] {
        QSet<QString> result;
        tesseract::TessBaseAPI api;
        // The folder the engine reads its models from, as it resolves it itself. Only the model's settings
        // are read, not its network: that is a tenth of the time, which every reading would wait for.
        std::vector<std::string> names { "tessedit_init_config_only" };
        std::vector<std::string> values { "1" };
        if (api.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0)
            return result;
        std::vector<std::string> languages;
        api.GetAvailableLanguagesAsVector(&languages);
        for (const std::string &language : languages) {
            if (language != "osd" && language != "equ")
                result.insert(QString::fromStdString(language));
        }
        api.End();
        return result;
    }();
    return installed;
}

Recognition recognize(const QImage &image, const QStringList &languages, bool recognizeText,
    bool usesLanguageCorrection, const Deadline &deadline)
{
    Recognition result;
    if (image.isNull() || deadline.hasPassed())
        return result;
    ReadingBudget budget(deadline);
    const double statedDotsPerInch = image.dotsPerMeterX() * 0.0254;
    const bool resolutionStated
        = image.dotsPerMeterX() != ImageLoader::unstatedDotsPerMeter() && statedDotsPerInch >= leastStatedDotsPerInch;
    double dotsPerInch = resolutionStated ? statedDotsPerInch : assumedDotsPerInch;
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // A finer scan is read at the resolution the reading is set for: its measures of print in pixels are those
    // of scans at 300 dpi, and the recogniser reads lines at a height of its own anyway.
    if (dotsPerInch > finestReadDotsPerInch) {
        gray = scaledGray(gray, assumedDotsPerInch / dotsPerInch);
        dotsPerInch = assumedDotsPerInch;
    }
    PreparedPage page = preparePage(gray);
    if (page.sourceSize.width() > 0 && page.sourceSize.height() > 0) {
        const double width = page.sourceSize.width();
        const double height = page.sourceSize.height();
        result.paper = Rect { page.paper.x() / width, page.paper.y() / height, page.paper.width() / width,
            page.paper.height() / height };
    }
    const QRect whole(QPoint(0, 0), gray.size());
    if (recognizeText && page.textHeight <= 0) {
        // A page on which, made ready, no print shaped like characters was found holds no text: its light evened
        // out and its contrast stretched, a photo's grain turns into specks that keep the page analysis busy for
        // minutes. It is glanced at once as it came, at the cost of the one plain reading, and read no further.
        page = unpreparedPage(gray);
        result.paper = Rect { 0, 0, 1, 1 };
        PageReading glance;
        glance.glance = true;
        result.words
            = recognizeWords(page, dotsPerInch, resolutionStated, languages, usesLanguageCorrection, budget, glance).words;
    } else if (recognizeText) {
        // Paper found on the scan may not be the receipt's: a white lid brighter than a greyish receipt running
        // across it falls apart into pieces of its own, one of which is taken for the paper, and its grain and
        // scratches read as scraps. Where the paper's frame is doubtful (print lies more densely beside it than on
        // it), the part of the scan where the print lies is read first; and where the paper's reading is sure of
        // no line, the whole scan; either is kept where its reading is sure of a line, before the paper is turned.
        // A reading of the paper short of what its print promises is first read again as it stands, segmented
        // otherwise.
        PageWords read;
        const std::optional<QRect> elsewhere = page.printElsewhere;
        const auto readPart = [&](const QRect &part) {
            PreparedPage partPage = preparePart(gray, part);
            PageWords again
                = readAsItStands(partPage, dotsPerInch, resolutionStated, languages, usesLanguageCorrection, budget);
            if (again.sureLines == 0)
                return false;
            read = std::move(again);
            page = std::move(partPage);
            result.paper = Rect { double(part.x()) / whole.width(), double(part.y()) / whole.height(),
                double(part.width()) / whole.width(), double(part.height()) / whole.height() };
            return true;
        };
        const bool partRead = elsewhere && page.paper != whole && readPart(*elsewhere);
        if (!partRead) {
            PageReading first;
            first.mayStopShort = true;
            read = readAsItStands(
                page, dotsPerInch, resolutionStated, languages, usesLanguageCorrection, budget, first);
            readSegmentedAgain(page, read, dotsPerInch, resolutionStated, languages, usesLanguageCorrection, budget);
            if (read.sureLines == 0 && page.paper != whole && elsewhere != whole) {
                budget.beginFurtherReadings();
                if (!budget.reading().hasPassed())
                    readPart(whole);
            }
        }
        readTurnedUpright(page, read, dotsPerInch, resolutionStated, languages, usesLanguageCorrection, budget);
        result.quarterTurns = page.quarterTurns;
        result.words = std::move(read.words);
    }
    if (!deadline.hasPassed())
        result.codes = readQRCodes(page);
    return result;
}

bool expectsLatinScript(const QString &language)
{
    return !nonLatinLanguages().contains(language.section(u'-', 0, 0));
}

bool hasNonLatinLetter(const QString &text)
{
    for (char32_t c : text.toUcs4()) {
        if (!QChar::isLetter(c))
            continue;
        const bool latin = c < 0x0250 || (c >= 0x2C60 && c <= 0x2C7F) || (c >= 0x1E00 && c <= 0x1EFF)
            || (c >= 0xA720 && c <= 0xA7FF) || (c >= 0xFB00 && c <= 0xFB06);
        if (!latin)
            return true;
    }
    return false;
}

int foreignScriptScore(const QList<TextWord> &words, const QStringList &languages)
{
    if (!std::all_of(languages.cbegin(), languages.cend(), expectsLatinScript))
        return 0;
    return int(
        std::count_if(words.cbegin(), words.cend(), [](const TextWord &word) { return hasNonLatinLetter(word.text); }));
}

std::optional<Recognition> recognizeAtSizes(const std::function<std::optional<QImage>(int)> &makeImage,
    const QList<int> &sizes, const QStringList &languages, bool usesLanguageCorrection, const Deadline &deadline)
{
    std::optional<Recognition> best;
    int bestScore = 0;
    // A further size is a further reading of the page: it shares their budget, measured by the first size's cost.
    Deadline until = deadline;
    for (int size : sizes) {
        if (until.hasPassed())
            break;
        const WorkClock::time_point started = WorkClock::now();
        const std::optional<QImage> image = makeImage(size);
        if (!image)
            continue;
        Recognition attempt = recognize(*image, languages, true, usesLanguageCorrection, until);
        // A further size stopped by its budget read part of the page only, which would score better for its fewer
        // words.
        if (best && until.hasPassed())
            break;
        if (!best) {
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(WorkClock::now() - started);
            until = deadline.withinWork(
                std::chrono::milliseconds(std::llround(double(spent.count()) * ReadingBudget::furtherReadingsShare)));
        }
        const int score = foreignScriptScore(attempt.words, languages);
        if (!best || score < bestScore) {
            best = std::move(attempt);
            bestScore = score;
        }
        if (score == 0)
            break;
    }
    return best;
}

} // namespace Murello
