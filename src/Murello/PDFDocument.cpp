// poppler's text layer and rendering, with the coordinates turned to the displayed page.
#include "Murello/PDFDocument.h"

#include "Murello/TextFolding.h"

#include <poppler-qt6.h>

#include <cmath>
#include <mutex>

namespace Murello {

namespace {

// Poppler calls this while it extracts or renders, and true asks it to stop. The closure carries
// the address of the caller's Deadline, so that object must outlive the poppler call.
bool deadlineHasPassed(const QVariant &closure)
{
    const auto *deadline = static_cast<const Deadline *>(closure.value<void *>());
    // A null pointer means no time limit: the work is never stopped.
    return deadline && deadline->hasPassed();
}

// The package writes no log: poppler's complaints about damaged files are dropped.
void ignorePopplerMessage(const QString &, const QVariant &) { }

bool isSingleCharacter(const TextWord &word)
{
    // Counted in graphemes, not UTF-16 units, so that a letter followed by its combining accent
    // still makes one character.
    return graphemes(word.text).size() == 1;
}

QString trimmedWord(const QString &text)
{
    return text.trimmed();
}

// Moves a run into the result, joined where the letters stand close enough, and leaves the run
// empty for the next one. Runs of one or two pass unchanged, since so few may well be separate
// words.
void flushRun(QList<TextWord> &run, QList<TextWord> &result, double aspectRatio)
{
    if (run.size() < 3) {
        result.append(run);
        run.clear();
        return;
    }
    // Each character is measured against the last joined word, so a wide gap starts a new word and
    // one run can yield several.
    QList<TextWord> joined { run.first() };
    for (qsizetype i = 1; i < run.size(); ++i) {
        const TextWord &c = run[i];
        TextWord &j = joined.last();
        const double h = std::max(j.box.height, c.box.height);
        const double gap = c.box.minX() - j.box.maxX();
        // Heights are fractions of the page's height and gaps fractions of its width, so
        // aspectRatio (height over width) turns one into the other. With h 0.01 and a ratio of
        // 1.4, the height is 0.014 of the width, and gaps between -0.0042 and 0.0063 join.
        if (std::abs(c.box.midY() - j.box.midY()) < 0.5 * h && gap > -0.3 * h * aspectRatio
            && gap < 0.45 * h * aspectRatio) {
            j.text += c.text;
            // The grown box moves the right edge that the next gap is measured from.
            j.box = j.box.united(c.box);
            j.confidence = 1.0f;
            j.group.reset();
        } else {
            joined.append(c);
        }
    }
    result.append(joined);
    run.clear();
}

} // namespace

struct PDFDocument::Private
{
    std::unique_ptr<Poppler::Document> document;
};

PDFDocument::PDFDocument(std::unique_ptr<Private> data)
    : d(std::move(data))
{ }
PDFDocument::~PDFDocument() = default;

std::unique_ptr<PDFDocument> PDFDocument::open(const QByteArray &pdf)
{
    // Poppler's error function is set for the whole process, so it is installed once even when
    // documents are opened from several threads.
    static std::once_flag quiet;
    std::call_once(quiet, [] { Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant()); });
    auto data = std::make_unique<Private>();
    data->document = Poppler::Document::loadFromData(pdf);
    if (!data->document)
        return nullptr;
    // Poppler's unlock returns true while the document is still locked, so true here means the
    // empty password failed.
    if (data->document->isLocked()
        && (data->document->unlock(QByteArray(), QByteArray()) || data->document->isLocked()))
        return nullptr;
    data->document->setRenderHint(Poppler::Document::Antialiasing, true);
    data->document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    return std::unique_ptr<PDFDocument>(new PDFDocument(std::move(data)));
}

int PDFDocument::pageCount() const
{
    return d->document->numPages();
}

int PDFDocument::rotation(int pageIndex) const
{
    std::unique_ptr<Poppler::Page> page(d->document->page(pageIndex));
    // A page that is missing reads as 0, the same as an upright one.
    if (!page)
        return 0;
    switch (page->orientation()) {
    case Poppler::Page::Landscape:
        return 90;
    case Poppler::Page::UpsideDown:
        return 180;
    case Poppler::Page::Seascape:
        return 270;
    default:
        return 0;
    }
}

QSizeF PDFDocument::displayedSize(int pageIndex) const
{
    std::unique_ptr<Poppler::Page> page(d->document->page(pageIndex));
    // A default QSizeF is -1 by -1, so callers that test for sizes above 0 reject a missing page
    // too.
    return page ? page->pageSizeF() : QSizeF();
}

QList<TextWord> PDFDocument::pageWords(int pageIndex, const Deadline &deadline) const
{
    QList<TextWord> words;
    std::unique_ptr<Poppler::Page> page(d->document->page(pageIndex));
    if (!page)
        return words;
    // poppler lays the words out on the displayed page (its own rotation applied), in points from the
    // crop box's top-left corner; dividing by the displayed size gives the normalised boxes.
    const QSizeF size = page->pageSizeF();
    // Guards the divisions below; written as a negated comparison, it turns away NaN as well.
    if (!(size.width() > 0) || !(size.height() > 0))
        return words;
    const auto boxes = page->textList(Poppler::Page::Rotate0, deadlineHasPassed,
        QVariant::fromValue(static_cast<void *>(const_cast<Deadline *>(&deadline))));
    // Stopped extraction can leave a partial list, which is dropped so as not to pass for the
    // whole page.
    if (deadline.hasPassed())
        return words;
    for (const auto &box : boxes) {
        const QRectF bounds = box->boundingBox();
        if (!(bounds.width() > 0) || !(bounds.height() > 0))
            continue;
        const QString text = trimmedWord(box->text());
        if (text.isEmpty())
            continue;
        // On a page of 612 by 792 points, a corner at (61.2, 79.2) becomes (0.1, 0.1).
        const Rect normalised = Rect::fromCorners(bounds.left() / size.width(), bounds.top() / size.height(),
            bounds.right() / size.width(), bounds.bottom() / size.height());
        words.append(TextWord { text, normalised, 1.0f, std::nullopt });
    }
    return joinSingleCharacters(words, size.height() / size.width());
}

std::optional<QImage> PDFDocument::renderPage(int pageIndex, int longerSide, const Deadline &deadline) const
{
    std::unique_ptr<Poppler::Page> page(d->document->page(pageIndex));
    if (!page || longerSide < 1)
        return std::nullopt;
    const QSizeF size = page->pageSizeF();
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    // For 612 by 792 points and a longer side of 2400, the scale is about 3.03: the image is 1855
    // by 2400 pixels, drawn at about 218 dpi.
    const double scale = longerSide / std::max(size.width(), size.height());
    const int pixelWidth = std::max(1, int(std::lround(size.width() * scale)));
    const int pixelHeight = std::max(1, int(std::lround(size.height() * scale)));
    const double dpi = 72.0 * scale;
    QImage image = page->renderToImage(dpi, dpi, 0, 0, pixelWidth, pixelHeight, Poppler::Page::Rotate0, nullptr,
        nullptr, deadlineHasPassed, QVariant::fromValue(static_cast<void *>(const_cast<Deadline *>(&deadline))));
    // An image finished after the deadline is dropped as well, since it may be only partly
    // painted.
    if (image.isNull() || deadline.hasPassed())
        return std::nullopt;
    // poppler paints on white paper already; only the alpha channel goes.
    return image.convertToFormat(QImage::Format_RGB32);
}

// Gathers neighbouring one-character words into runs, ended by a longer word or a change of line,
// and lets flushRun decide what joins. The words must come in reading order, which the result
// keeps.
QList<TextWord> joinSingleCharacters(const QList<TextWord> &words, double aspectRatio)
{
    QList<TextWord> result;
    QList<TextWord> run;
    for (const TextWord &word : words) {
        if (!isSingleCharacter(word)) {
            // The run goes out before the longer word, or the order would change.
            flushRun(run, result, aspectRatio);
            result.append(word);
            continue;
        }
        if (!run.isEmpty()) {
            const TextWord &last = run.last();
            if (std::abs(word.box.midY() - last.box.midY()) > 0.5 * std::max(word.box.height, last.box.height))
                flushRun(run, result, aspectRatio);
        }
        run.append(word);
    }
    // Words that end in single characters leave a run still waiting here.
    flushRun(run, result, aspectRatio);
    return result;
}

} // namespace Murello
