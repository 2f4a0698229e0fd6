// Letterhead files as the settings store them: new PDFs from pages of others (vectors, not
// images), the import of a main letterhead or a continuation page, and a cheap fingerprint.
#pragma once

#include "pdf/design/PDFLetterhead.h"
#include "store/Result.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

class QIODevice;
class QString;

class LetterheadComposer
{
public:
    LetterheadComposer() = delete;

    // A new A4 PDF with the given pages (0-based) in order, each fitted into the page keeping its
    // aspect ratio; none when a source does not open, is locked or lacks the page.
    static std::optional<QByteArray> composeLetterheadPDF(const QList<std::pair<QByteArray, int>>& pages);
    // What to store after importing a main letterhead: a one-page file keeps the stored
    // letterhead's continuation page; a file of two pages or more is taken as it is. None when the
    // new file has no page.
    static std::optional<QByteArray> mergedLetterhead(
        const QByteArray& newMain, const std::optional<QByteArray>& existing);
    // The letterhead with page 1 only; unchanged with fewer than two pages; none when no PDF.
    static std::optional<QByteArray> removingContinuationPage(const QByteArray& data);

    // The bytes of a picked letterhead file: a file known to be larger than 20 MiB is refused
    // before it is read; one of unknown size is read up to 20 MiB and one byte, never further, so
    // that an endless or huge stream ends as `tooLarge`. `unreadable` when it cannot be read. A
    // device opened unbuffered is not read ahead either.
    static Result<QByteArray, LetterheadImportError> readLetterheadFile(const QString& path);
    static Result<QByteArray, LetterheadImportError> readLetterheadFile(
        QIODevice& device, std::optional<qint64> knownSize);

    // The whole import of a chosen file as main letterhead: checked, merged with the stored one.
    static Result<QByteArray, LetterheadImportError> importMainLetterhead(
        const std::optional<QByteArray>& fileData, const std::optional<QByteArray>& existing);
    // The import of a file whose first page becomes the continuation page of the stored letterhead.
    static Result<QByteArray, LetterheadImportError> importContinuationPage(
        const std::optional<QByteArray>& fileData, const std::optional<QByteArray>& existing);

    // Whether the pages a letterhead lays under documents (the first two) are drawn within the
    // rasteriser's time: a letterhead that is not would be left off every document, so the import
    // refuses it.
    static bool pagesDrawInTime(const QByteArray& letterhead);

    // Byte count, first and last 256 bytes hashed: notices a changed letterhead within one run.
    static size_t letterheadFingerprint(const QByteArray& data);
};
