// Turns every file that is to become an expense — dropped, opened, picked, or handed over as bytes —
// into a `PendingOriginal` or a failure that says why. For each file, in this order: the size limit,
// the content type from the bytes (FileContentSniffer; the declared type counts only where the bytes
// say nothing or it names a more specific image type), the validity (a PDF that opens, an image that
// decodes), a cleaned file name with an extension that fits the content, the e-invoice read into an
// expense draft, and for a PDF or image without e-invoice the receipt text analysis into a
// recognition draft. The bytes then wait in a temporary file the pending original owns.
//
// Every entry blocks (files are read, PDFs opened, XML parsed, text analysed) and runs off the
// interface thread; no shared state is touched. The company's own identity is handed to each call:
// the receiving window passes its company's, so a file opened at launch is read for the right company.
#pragma once

#include "receipts/PendingOriginal.h"
#include "receipts/ReceiptLoadError.h"
#include "receipts/ReceiptRecognition.h"

#include "einvoice_reading/EInvoiceParser.h"

#include "company/ExpenseSourceKind.h"
#include "store/Date.h"
#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QMimeData;

namespace ReceiptFileLoader {

// A received file holds at most this many bytes (20 MiB); exactly this many are taken. An e-invoice
// read by any other way has the same limit.
inline constexpr qint64 maximumFileSize = 20'971'520;
static_assert(maximumFileSize == EInvoiceParser::maxFileBytes);
// A file read from a path must be at its end within this time (a pipe or a slow source).
inline constexpr int pathReadMilliseconds = 10'000;

using Loaded = Result<PendingOriginal, ReceiptLoadError>;

// What one load of several files gave: the files and the failures, each in the order given.
struct LoadResult
{
    QList<PendingOriginal> files;
    QList<ReceiptLoadFailure> failures;
};

// How a file is read besides its bytes: whether the text analysis may run, for which company, and
// where the analysis extracts text (the package's bounded reader helper unless a caller says otherwise).
struct Reading
{
    bool recognizes = true;
    ReceiptRecognition::OwnIdentity identity;
    Murello::TextExtraction extraction = Murello::TextExtraction::isolated();

    // Recognition as the setting "expenses.recognizeReceipts" says, for the identity.
    static Reading forIdentity(ReceiptRecognition::OwnIdentity identity);
};

// The content types the open dialogs allow (PDF, image, XML) and those a drop target takes (file URL,
// PDF, image, XML), as identifiers of the file-type table.
const QStringList& importableTypes();
const QStringList& droppableTypes();
// The name filter of an open dialog for the importable types.
QString fileDialogFilter();

// One file: a folder is `unsupported` and a file known to be over the limit `tooLarge`, neither read;
// a file of unknown size is read to at most one byte past the limit. The name is the given one, else
// the file's own; the declared type comes from the extension.
Loaded load(const QString& path, const Reading& reading, const std::optional<QString>& fileName = std::nullopt,
    const std::optional<ExpenseSourceKind>& sourceKind = std::nullopt);
// Files one after the other, in order; each failure named by the file's own name. The callback runs
// once after each file, on the loading thread.
LoadResult load(const QStringList& paths, const Reading& reading,
    const std::optional<ExpenseSourceKind>& sourceKind = std::nullopt, const std::function<void()>& progress = {});
// The files of a drop or paste: its local files, else the bytes of its first receipt type. A drop that
// gives neither is one `unreadable` failure under the default file name.
LoadResult load(const QMimeData& data, const Reading& reading,
    const std::optional<ExpenseSourceKind>& sourceKind = std::nullopt);
// The paths of the local files among the URLs of a drop, a paste or a hand-over; none when it carries
// other data.
QStringList localFiles(const QList<QUrl>& urls);
// The first type of a drop that is PDF, a concrete image type or XML; none otherwise (a drop of local
// files is judged by its files, not here).
std::optional<QString> preferredReceiptType(const QMimeData& data);
// The name of a file a source handed over: its own name, unless that is a made-up one (a UUID, a
// leading ".", "tmp…" in any case) and the source suggested a name.
QString providedFileName(const QString& ownName, const std::optional<QString>& suggestedName);

// The bytes in hand as a pending original: size, type, validity, name, e-invoice, source kind,
// recognition, storage, in that order.
Loaded makePendingOriginal(const QByteArray& data, const QString& fileName, const std::optional<QString>& declaredType,
    const std::optional<ExpenseSourceKind>& sourceKind, const Reading& reading);

// The sniffed type; a sniffed image type yields to a declared concrete image type; without a sniffed
// type a declared concrete image type whose bytes decode. A declared PDF or XML type never counts alone.
std::optional<QString> resolveContentType(const QByteArray& data, const std::optional<QString>& declaredType);
// None when valid: a PDF that opens (with the empty password at most) and has pages, an image that
// decodes, any XML. Otherwise why not.
std::optional<ReceiptLoadError> validateContent(const QByteArray& data, const QString& contentType);
// "/" and ":" become "-", blanks trimmed, an empty or hidden name gets the default name in front; the
// extension is added or replaced so that it fits the type (scan.pdf holding PNG → scan.png, scan.2024
// holding PDF → scan.2024.pdf, photo.jpeg stays).
QString normalizedFileName(const QString& name, const QString& contentType);
// The draft of an e-invoice in XML or PDF; none for other types and for a PDF without e-invoice. An
// XML root that is no e-invoice is `notAnEInvoice`, any other failure `invalidXML`; both carry the
// reader's own text as their reason.
Result<std::optional<EInvoiceExpenseDraft>, ReceiptLoadError> readEInvoice(
    const QByteArray& data, const QString& fileName, const QString& contentType);
// "<prefix> 2024-03-05 14.07.09" with the extension of the type.
QString timestampedFileName(const QString& prefix, const QDateTime& date, const QString& contentType);
// Removes the temporary files of received receipts; called once at launch before any window exists.
void clearTemporaryFolder();

} // namespace ReceiptFileLoader
