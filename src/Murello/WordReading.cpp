// The engine's words and line confidences as it gives them after reading an image.
#include "Murello/RecognitionPasses.h"

#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <memory>

namespace Murello::RecognitionPasses {

namespace {

// Runs Tesseract on a grey image within a time limit and turns what it found into words placed in
// the caller's coordinates. recognizeImage has to run on an api before readResults walks the
// results held there. The line number given to each word is what linesOf groups by, and lineAfter
// returns the first number still free for a further reading.
bool deadlineCancels(void *closure, int)
{
    return static_cast<const Deadline *>(closure)->hasPassed();
}

} // namespace

QList<ReadWord> readResults(tesseract::TessBaseAPI &api, QPointF origin, double scale, int64_t firstLine)
{
    QList<ReadWord> words;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it)
        return words;
    // One below firstLine, because the first word that is not empty raises it before use.
    int64_t line = firstLine - 1;
    float lineConfidence = 0;
    bool started = false;
    it->Begin();
    do {
        // In a do-while loop, continue still evaluates the condition, so the iterator moves on.
        if (it->Empty(tesseract::RIL_WORD))
            continue;
        if (!started || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            ++line;
            started = true;
            lineConfidence = it->Confidence(tesseract::RIL_TEXTLINE) / 100.0f;
        }
        std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
        int left = 0, top = 0, right = 0, bottom = 0;
        if (!text || !it->BoundingBox(tesseract::RIL_WORD, &left, &top, &right, &bottom))
            continue;
        // With scale 2 and an origin x of 10, a left edge at pixel 300 becomes 160.
        words.append(ReadWord { QString::fromUtf8(text.get()),
            QRectF(origin.x() + left / scale, origin.y() + top / scale, (right - left) / scale, (bottom - top) / scale),
            std::clamp(lineConfidence, 0.0f, 1.0f), line });
    } while (it->Next(tesseract::RIL_WORD));
    return words;
}

bool recognizeImage(
    tesseract::TessBaseAPI &api, const QImage &gray, const Deadline &deadline, double dotsPerInch)
{
    // One byte per pixel, so gray must be an 8-bit image. QImage pads rows to four bytes: 101
    // pixels take 104, hence bytesPerLine rather than the width.
    api.SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    api.SetSourceResolution(int(std::lround(dotsPerInch)));
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = deadlineCancels;
    monitor.cancel_this = const_cast<Deadline *>(&deadline);
    if (deadline.isLimited())
        monitor.set_deadline_msecs(int32_t(std::min<long long>(deadline.remaining().count(), INT32_MAX)));
    // Running out of time counts as success; false means the engine failed with time left.
    return api.Recognize(&monitor) == 0 || deadline.hasPassed();
}

int64_t lineAfter(const QList<ReadWord> &words)
{
    int64_t next = 0;
    for (const ReadWord &word : words)
        next = std::max(next, word.line + 1);
    return next;
}

QHash<int64_t, ReadLine> linesOf(const QList<ReadWord> &words)
{
    QHash<int64_t, ReadLine> lines;
    for (const ReadWord &word : words) {
        ReadLine &line = lines[word.line];
        // readResults gives all words of a line the same confidence, so overwriting it changes
        // nothing.
        line.confidence = word.confidence;
        line.letters += int(std::count_if(word.text.cbegin(), word.text.cend(), [](QChar c) { return c.isLetter(); }));
    }
    return lines;
}

} // namespace Murello::RecognitionPasses
