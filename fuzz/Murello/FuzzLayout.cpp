// Fuzzes the layout: words of arbitrary text, boxes (NaN and infinities included) and groups become rows
// and segments, and every query runs with indexes inside and outside the layout. The same words, taken as
// the readings of a day's line, go through the vote on the day.
#include "Murello/DateLines.h"
#include "Murello/TextFolding.h"
#include "Murello/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    { }
    bool atEnd() const { return m_offset >= m_size; }
    template <typename T> T take()
    {
        T value {};
        const size_t n = std::min(sizeof(T), m_size - std::min(m_offset, m_size));
        std::memcpy(&value, m_data + m_offset, n);
        m_offset += sizeof(T);
        return value;
    }
    QString text()
    {
        const size_t length = take<uint8_t>() % 24;
        QString result;
        for (size_t i = 0; i < length && !atEnd(); ++i)
            result.append(QChar(take<char16_t>()));
        return result;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_offset = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input input(data, size);
    QList<Murello::TextPage> pages;
    while (!input.atEnd() && pages.size() < 4) {
        Murello::TextPage page;
        page.index = pages.size();
        page.aspectRatio = input.take<double>();
        // The same byte says how many words and how the page's print is turned.
        const uint8_t counts = input.take<uint8_t>();
        const int words = counts % 64;
        page.quarterTurns = counts / 64;
        // A recognised page parts out the words it read as lines within other lines.
        page.source = input.take<uint8_t>() & 1 ? Murello::ReceiptTextSource::ocr : Murello::ReceiptTextSource::pdfText;
        for (int i = 0; i < words && !input.atEnd(); ++i) {
            Murello::TextWord word;
            word.text = input.text();
            word.box = Murello::Rect { input.take<double>(), input.take<double>(), input.take<double>(),
                input.take<double>() };
            word.confidence = input.take<float>();
            if (input.take<uint8_t>() & 1)
                word.group = input.take<int8_t>();
            page.words.append(word);
        }
        pages.append(page);
    }
    const Murello::TextLayout layout = Murello::TextLayout::build(pages);
    // Every word the layout takes stands in one segment, however the rows are parted.
    qsizetype laidWords = 0;
    for (const Murello::TextSegment &segment : layout.segments)
        laidWords += segment.words.size();
    qsizetype pageWords = 0;
    for (const Murello::TextPage &page : std::as_const(pages))
        pageWords += page.words.size();
    if (laidWords > pageWords)
        __builtin_trap();
    for (const Murello::TextSegment &segment : layout.segments) {
        layout.segmentsRight(segment);
        layout.segmentsBelow(segment, 3);
        segment.textSuffix(segment.folded.size() / 2);
        segment.textEvidence({ 0, segment.text.size() });
        Murello::correctKeyword(segment.folded);
    }
    for (int64_t row : { int64_t(-1), int64_t(0), int64_t(layout.rows.size()), int64_t(layout.rows.size()) + 5 }) {
        layout.segmentsInRow(row);
        layout.previousRow(row);
    }
    // Each page's words are one view's reading of the line.
    QList<QStringList> readings;
    for (const Murello::TextPage &page : std::as_const(pages)) {
        QStringList words;
        for (const Murello::TextWord &word : page.words) {
            words.append(word.text);
            Murello::DateLines::holdsDate(word.text);
            Murello::DateLines::isTime(word.text);
            if (const auto day = Murello::DateLines::dateWord(word.text); day && day->isEmpty())
                __builtin_trap();
        }
        Murello::DateLines::isDigitLine(words);
        if (const auto found = Murello::DateLines::dayIn(words)) {
            // The words a day stands in lie within the reading, in order.
            if (found->first < 0 || found->last < found->first || found->last >= words.size() || found->day.isEmpty())
                __builtin_trap();
        }
        readings.append(words);
    }
    for (qsizetype views = 0; views <= readings.size() + 1; ++views) {
        Murello::DateLines::agreedDate(readings, views);
        Murello::DateLines::canStillAgree(readings, views);
    }
    Murello::DateLines::unopposedDate(readings);
    return 0;
}
