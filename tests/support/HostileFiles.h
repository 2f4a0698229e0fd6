// The small hostile files of the readers of outside bytes, one or more per reader, with what each
// may cost before its refusal: the tests check that each is refused and say why, the hostile input
// benchmark measures the time and the peak memory above the resting process against these figures.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

namespace HostileFiles {

enum class Reader {
    xmlTree, // the hardened XML tree of the e-invoice reader
    ciiMapping, // the reader's entry on a hybrid PDF up to the CII mapping
    ublMapping, // the same up to the UBL mapping
    pdfEmbeddedFiles, // the embedded files of a received PDF
    receiptIntake, // the loading of a received receipt (PDF or picture) into a pending original
    letterhead, // the rasterised letterhead PDF
    logo, // the conversion of a chosen logo file
};

struct File
{
    Reader reader;
    // In tests/support/hostile; made by make-hostile-files.py there.
    const char* name;
    // What the file is made of.
    const char* what;
    // Part of the German refusal the reader gives.
    const char* refusal;
    // What reading and refusing it may cost: wall-clock milliseconds and megabytes of peak resident
    // memory above the process before the call.
    int milliseconds;
    int megabytes;
};

inline const std::vector<File>& all()
{
    static const std::vector<File> files {
        { Reader::xmlTree, "xml-entity-expansion.xml", "one 4,000-character entity referenced 100,000 times",
            "vereinbart Entitäten", 50, 10 },
        { Reader::pdfEmbeddedFiles, "facturx-entity-expansion.pdf", "the same XML deflated into a PDF of 1.2 KB",
            "vereinbart Entitäten", 100, 20 },
        { Reader::pdfEmbeddedFiles, "embedded-file-bomb.pdf", "an embedded XML stream inflating to 300 MiB",
            "größer als 20 MiB", 1000, 200 },
        { Reader::ciiMapping, "cii-line-flood.pdf", "a CII invoice of 500,000 empty lines (19.5 MB), deflated",
            "Positionen", 1000, 200 },
        { Reader::ublMapping, "ubl-line-flood.pdf", "a UBL invoice of 999,000 empty lines (14 MB), deflated",
            "Positionen", 1000, 200 },
        { Reader::receiptIntake, "receipt-picture-bomb.png",
            "a PNG of 9,999 × 9,999 grey pixels, just below the decoder's limit", "", 1000, 200 },
        // Found by fuzzing the pending originals, written out eight times over; not made by the script.
        { Reader::receiptIntake, "receipt-xref-rebuild.pdf",
            "a damaged PDF whose cross-reference repair takes poppler time quadratic in its size", "beschädigt", 1000,
            200 },
        // Found by fuzzing the pending originals as well, written out eight times over: qpdf opens it at
        // once, poppler's repair of its many trailers takes seconds (5.6 s alone).
        { Reader::receiptIntake, "receipt-trailer-repair.pdf",
            "a damaged PDF of many trailers that qpdf opens and poppler repairs in time quadratic in its size",
            "nicht in angemessener Zeit", 1000, 200 },
        { Reader::letterhead, "letterhead-operator-flood.pdf", "a page of 6 million drawing operators, deflated", "",
            1000, 200 },
        { Reader::logo, "letterhead-operator-flood.pdf", "the same page as a PDF logo, drawn by the logo reader helper",
            "nicht in angemessener Zeit", 1000, 200 },
        { Reader::logo, "logo-entity-expansion.svg", "an SVG whose entity is referenced 100,000 times",
            "vereinbart eigene Entitäten", 100, 20 },
    };
    return files;
}

inline QString path(const File& file)
{
    return QStringLiteral(HOSTILE_FILES_DIR "/") + QString::fromLatin1(file.name);
}

inline QByteArray bytes(const File& file)
{
    QFile source(path(file));
    return source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
}

} // namespace HostileFiles
