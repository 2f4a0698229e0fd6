// Page classification: the findings of the content scan and whether extracted words are text at all.
#include "Murello/PDFPageInspector.h"

#include "Murello/QpdfContentScan.h"

namespace Murello {

namespace {

// An image of 1000 by 600 pixels just reaches this.
constexpr int64_t scannedImagePixels = 600000;

} // namespace

struct PDFPageInspector::Private
{
    explicit Private(const QByteArray &pdf)
        : scan(pdf)
    { }
    QpdfContentScan scan;
};

// A scan needs both a large image and hidden text at least as frequent as visible text: 40
// invisible operations against 2 visible ones pass, 40 against 41 do not. A large image with no
// invisible text gives false.
bool PDFPageInspector::Findings::isScannedPage() const
{
    return largestImagePixels >= scannedImagePixels && invisibleTextOperations >= 1
        && invisibleTextOperations >= visibleTextOperations;
}

PDFPageInspector::PDFPageInspector(const QByteArray &pdf)
    : d(std::make_unique<Private>(pdf))
{ }

PDFPageInspector::~PDFPageInspector() = default;

bool PDFPageInspector::isOpen() const
{
    return d->scan.isOpen();
}

int PDFPageInspector::pageCount() const
{
    return d->scan.pageCount();
}

PDFPageInspector::Findings PDFPageInspector::inspect(int pageIndex, const Deadline &deadline) const
{
    const QpdfContentScan::Counts counts = d->scan.scan(pageIndex, deadline);
    // The values are matched by position, so their order must follow the fields of Findings.
    return Findings { counts.visibleTextOperations, counts.invisibleTextOperations, counts.largestImagePixels,
        counts.largestImageDotsPerInch, counts.largestImageIsLineArt };
}

bool isUsableText(const QList<TextWord> &words)
{
    qsizetype all = 0;
    qsizetype good = 0;
    for (const TextWord &word : words) {
        // Taken as whole code points, so a character outside the basic plane counts once, not as
        // two surrogates.
        for (char32_t c : word.text.toUcs4()) {
            ++all;
            // These count towards the total but not as good. U+FFFD needs the explicit test
            // because its category is Symbol_Other, which the switch below accepts.
            if ((c >= 0xE000 && c <= 0xF8FF) || c == 0xFFFD)
                continue;
            switch (QChar::category(c)) {
            case QChar::Letter_Uppercase:
            case QChar::Letter_Lowercase:
            case QChar::Letter_Titlecase:
            case QChar::Letter_Modifier:
            case QChar::Letter_Other:
            case QChar::Mark_NonSpacing:
            case QChar::Mark_SpacingCombining:
            case QChar::Mark_Enclosing:
            case QChar::Number_DecimalDigit:
            case QChar::Number_Letter:
            case QChar::Number_Other:
            case QChar::Punctuation_Connector:
            case QChar::Punctuation_Dash:
            case QChar::Punctuation_Open:
            case QChar::Punctuation_Close:
            case QChar::Punctuation_InitialQuote:
            case QChar::Punctuation_FinalQuote:
            case QChar::Punctuation_Other:
            case QChar::Symbol_Math:
            case QChar::Symbol_Currency:
            case QChar::Symbol_Modifier:
            case QChar::Symbol_Other:
                ++good;
                break;
            // Spaces, control characters and unassigned code points weigh against the text.
            default:
                break;
            }
        }
    }
    // Of 20 characters 16 good ones are enough (0.8), 15 are not (0.75). The minimum of 12 is
    // tested first, so an empty page gives false without dividing by zero.
    return all >= 12 && double(good) / double(all) >= 0.8;
}

} // namespace Murello
