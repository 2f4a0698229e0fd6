// QDataStream forms of the helper's requests and replies, with a marker and a version so that a damaged
// or foreign reply reads as nothing.
#include "Murello/ReaderProtocol.h"

#include <QDataStream>
#include <QIODevice>

namespace Murello::ReaderProtocol {

namespace {

// Requests and replies become byte arrays that open with a marker and a version, and decoding
// refuses them unless both match. The write and read overloads for boxes and page lists are shared
// by both messages and mirror each other field by field. QDataStream stores no field names, so a
// field added, dropped or moved on one side must change on the other, and the version with it. Two
// further functions carry recognition settings from a context into a request and back.
constexpr quint32 requestMarker = 0x4d524551; // "MREQ"
constexpr quint32 replyMarker = 0x4d524550; // "MREP"
constexpr quint32 version = 3;

void write(QDataStream &out, const Rect &box)
{
    out << box.x << box.y << box.width << box.height;
}
void read(QDataStream &in, Rect &box)
{
    in >> box.x >> box.y >> box.width >> box.height;
}

void write(QDataStream &out, const QList<TextPage> &pages)
{
    // Counts and indexes are widened to qint64 so that their size in the stream is fixed, whatever
    // type the lists use.
    out << qint64(pages.size());
    for (const TextPage &page : pages) {
        out << qint64(page.index) << quint8(page.source) << page.aspectRatio << quint8(page.quarterTurns);
        write(out, page.paper);
        out << qint64(page.words.size());
        for (const TextWord &word : page.words) {
            out << word.text;
            write(out, word.box);
            // The flag tells group 0 from no group. The number is written either way, so every
            // word has the same layout.
            out << word.confidence << bool(word.group.has_value()) << qint64(word.group.value_or(0));
        }
    }
}

bool read(QDataStream &in, QList<TextPage> &pages)
{
    qint64 pageCount = 0;
    in >> pageCount;
    // The count comes from the data, so it is bounded before it drives the loop.
    if (pageCount < 0 || pageCount > 100000)
        return false;
    // A stream that ends early stops the loop at the first failed read instead of running through
    // the announced count.
    for (qint64 p = 0; p < pageCount && in.status() == QDataStream::Ok; ++p) {
        TextPage page;
        qint64 index = 0;
        quint8 source = 0;
        quint8 quarterTurns = 0;
        qint64 wordCount = 0;
        in >> index >> source >> page.aspectRatio >> quarterTurns;
        read(in, page.paper);
        in >> wordCount;
        // Checked before the cast below, so that no number above mixed becomes a
        // ReceiptTextSource. Quarter turns run from 0 to 3.
        if (source > quint8(ReceiptTextSource::mixed) || quarterTurns > 3 || wordCount < 0 || wordCount > 10000000)
            return false;
        page.quarterTurns = quarterTurns;
        page.index = index;
        page.source = ReceiptTextSource(source);
        for (qint64 w = 0; w < wordCount && in.status() == QDataStream::Ok; ++w) {
            TextWord word;
            bool hasGroup = false;
            qint64 group = 0;
            in >> word.text;
            read(in, word.box);
            in >> word.confidence >> hasGroup >> group;
            if (hasGroup)
                word.group = group;
            page.words.append(word);
        }
        pages.append(page);
    }
    // The stream keeps its first error, so this one check also covers whatever the caller read
    // from it before the pages.
    return in.status() == QDataStream::Ok;
}

} // namespace

QByteArray encode(const Request &request)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << requestMarker << version << quint8(request.command) << request.file << request.recognitionLanguages
        << request.allowsTextRecognition << request.maximumRecognizedPages << request.usesLanguageCorrection
        << request.timeBudgetMilliseconds;
    // Written for both commands; an extract request without pages carries just a count of 0.
    write(out, request.pages);
    return data;
}

std::optional<Request> decodeRequest(const QByteArray &data)
{
    QDataStream in(data);
    quint32 marker = 0;
    quint32 dataVersion = 0;
    quint8 command = 0;
    Request request;
    in >> marker >> dataVersion >> command;
    // Only 1 (extract) and 2 (complete) pass, so the cast below yields a named command.
    if (marker != requestMarker || dataVersion != version
        || (command != quint8(Command::extract) && command != quint8(Command::complete)))
        return std::nullopt;
    request.command = Command(command);
    in >> request.file >> request.recognitionLanguages >> request.allowsTextRecognition
        >> request.maximumRecognizedPages >> request.usesLanguageCorrection >> request.timeBudgetMilliseconds;
    // Also fails when one of the settings above was cut off, since the stream's error persists
    // into the page reading.
    if (!read(in, request.pages))
        return std::nullopt;
    return request;
}

QByteArray encode(const std::optional<ExtractedText> &text)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // The flag after marker and version separates nothing extracted, which ends here, from a text
    // with 0 pages, which goes on with its counts.
    out << replyMarker << version << bool(text.has_value());
    if (!text)
        return data;
    out << qint64(text->pageCount);
    write(out, text->pages);
    out << qint64(text->codes.size());
    for (const DetectedCode &code : text->codes) {
        out << code.payload << qint64(code.page);
        write(out, code.box);
    }
    return data;
}

std::optional<std::optional<ExtractedText>> decodeReply(const QByteArray &data)
{
    QDataStream in(data);
    quint32 marker = 0;
    quint32 dataVersion = 0;
    bool present = false;
    in >> marker >> dataVersion >> present;
    // The status matters here: a reply cut after 8 bytes has the right marker and version but
    // leaves present false, and would otherwise pass for a helper that extracted nothing.
    if (in.status() != QDataStream::Ok || marker != replyMarker || dataVersion != version)
        return std::nullopt;
    // Returns an outer value holding an empty inner one; std::nullopt here would report a damaged
    // reply instead.
    if (!present)
        return std::optional<ExtractedText>();
    ExtractedText text;
    qint64 pageCount = 0;
    qint64 codeCount = 0;
    in >> pageCount;
    text.pageCount = pageCount;
    if (!read(in, text.pages))
        return std::nullopt;
    in >> codeCount;
    if (codeCount < 0 || codeCount > 100000)
        return std::nullopt;
    for (qint64 i = 0; i < codeCount && in.status() == QDataStream::Ok; ++i) {
        DetectedCode code;
        qint64 page = 0;
        in >> code.payload >> page;
        read(in, code.box);
        code.page = page;
        text.codes.append(code);
    }
    // The loop also ends on a read error, so a half-read list of codes is refused here.
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return std::optional<ExtractedText>(text);
}

MurelloContext contextOf(const Request &request)
{
    // The arguments go by position. The time budget has no place in the context, so the caller
    // takes it from the request.
    return MurelloContext({}, {}, {}, {}, QDateTime(), QCalendar(), std::nullopt, request.recognitionLanguages,
        request.allowsTextRecognition, request.maximumRecognizedPages, request.usesLanguageCorrection);
}

Request requestFor(
    Command command, const QByteArray &file, const MurelloContext &context, qint64 timeBudgetMilliseconds)
{
    // The pages stay empty; for complete the caller adds them afterwards.
    Request request;
    request.command = command;
    request.file = file;
    request.recognitionLanguages = context.recognitionLanguages;
    request.allowsTextRecognition = context.allowsTextRecognition;
    request.maximumRecognizedPages = context.maximumRecognizedPages;
    request.usesLanguageCorrection = context.usesLanguageCorrection;
    request.timeBudgetMilliseconds = timeBudgetMilliseconds;
    return request;
}

} // namespace Murello::ReaderProtocol
