// Adds objects to an existing PDF file by one incremental update: the input's bytes stay in front,
// unchanged, followed by new objects, new versions of existing ones and a new cross-reference
// section whose trailer points back to the previous one.
#pragma once

#include "einvoice/pdf/PDFDictionary.h"

#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

// One update on one thread: open, read and write in any order, then close once.
// Only classic cross-reference tables are read; a file whose last section is a cross-reference
// stream, and an encrypted file, are refused at opening.
class PDFObjectInjector
{
public:
    enum class InjectorError : quint8 {
        missingEOFMarker,
        missingStartxref,
        invalidXrefOffset,
        malformedXref,
        missingTrailer,
        missingRootReference,
        catalogObjectNotFound,
        unreadableStream,
        // The last section is a cross-reference stream: appending a table to it is not supported.
        crossReferenceStream,
        // The trailer names an /Encrypt dictionary: new objects would have to be encrypted too.
        encrypted,
    };
    // A German sentence naming the cause, for logs and details.
    static QString describe(InjectorError error);

    struct XrefEntry
    {
        qint64 objectNumber = 0;
        // Where the object's header begins in the output.
        qint64 byteOffset = 0;
    };
    struct XrefSubsection
    {
        qint64 firstObjectNumber = 0;
        QList<XrefEntry> entries;
    };
    struct ExistingObject
    {
        qint64 number = 0;
        PDFDictionary dictionary;
        bool isStream = false;
        // The stream's data in the input.
        std::optional<std::pair<qint64, qint64>> streamRange;
    };

    // ---- Opening -----------------------------------------------------------------------------
    static Result<PDFObjectInjector, InjectorError> open(const QByteArray& pdfData);

    // ---- Reading the input ------------------------------------------------------------------
    const QByteArray& original() const { return m_original; }
    qint64 previousXrefOffset() const { return m_previousXrefOffset; }
    qint64 catalogObjectNumber() const { return m_catalogObjectNumber; }
    const PDFDictionary& catalog() const { return m_catalog; }
    const PDFDictionary& originalTrailer() const { return m_originalTrailer; }
    // Object number to offset in the input, newest section first; read on first use and kept.
    const QMap<qint64, qint64>& objectOffsets();
    // The object whose header stands at the offset; none when it does not hold a dictionary.
    std::optional<ExistingObject> existingObject(qint64 number, qint64 offset);
    // The stream's bytes, inflated for FlateDecode without parameters; none for other filters.
    std::optional<QByteArray> streamData(const ExistingObject& object) const;

    // ---- Writing ----------------------------------------------------------------------------
    // The next free object number; callers take numbers by reading and raising it.
    qint64 nextObjectNumber = 0;
    // `body` is inserted between "<<" and ">>" as it is: callers begin it with a space.
    void appendObject(qint64 number, const QString& body);
    void appendStreamObject(qint64 number, const QString& body, const QByteArray& stream);
    // A new version of an existing object; a stream's bytes are copied as they are, so the
    // dictionary must keep its /Length and /Filter. Fails for a stream without a readable range.
    Result<void, InjectorError> replaceObject(const ExistingObject& object, const PDFDictionary& dictionary);
    void replaceCatalog(const PDFDictionary& dictionary);
    // Closes the update with its cross-reference section and trailer and returns the whole file.
    QByteArray writeXrefAndTrailer(std::optional<qint64> infoObjectNumber);

    // Entries sorted by object number and cut into runs of consecutive numbers.
    static QList<XrefSubsection> subsections(QList<XrefEntry> entries);
    // The digest behind the /ID of a file that has none: of its size, beginning and end.
    static QByteArray fileIdentifierDigest(const QByteArray& original);
    // Lower-case hexadecimal digits of the bytes.
    static QString hexString(const QByteArray& bytes);
    // The inflated bytes of zlib data (two header bytes, raw DEFLATE, the checksum is not checked).
    static std::optional<QByteArray> inflate(const QByteArray& data);

private:
    PDFObjectInjector() = default;

    QMap<qint64, qint64> readXrefChain(qint64 startOffset) const;
    Result<PDFDictionary, InjectorError> readTrailer(qint64 offset) const;
    std::optional<qint64> objectBodyStart(qint64 offset, qint64 number) const;
    std::optional<qint64> scanForObject(qint64 number) const;
    std::optional<PDFDictionary> findDictionary(qint64 number, qint64 xrefOffset) const;
    std::optional<qint64> integerObjectValue(qint64 number);
    bool startsCrossReferenceStream(qint64 offset) const;
    void record(qint64 number, const QByteArray& bytes);
    void reserveFor(qsizetype more);

    QByteArray m_data;
    QByteArray m_original;
    qint64 m_previousXrefOffset = 0;
    qint64 m_catalogObjectNumber = 0;
    PDFDictionary m_catalog;
    PDFDictionary m_originalTrailer;
    std::optional<QMap<qint64, qint64>> m_objectOffsets;
    QList<XrefEntry> m_newEntries;
};
