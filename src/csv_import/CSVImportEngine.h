// One loaded CSV file of an import: its table, the preview rows with their checks and duplicate
// notes, and the commit of the chosen rows in one transaction of a context of its own.
#pragma once

#include "csv_import/CSVDecoder.h"
#include "csv_import/CSVTable.h"
#include "csv_import/ColumnMapping.h"
#include "csv_import/ImportKind.h"
#include "csv_import/ImportPreview.h"
#include "csv_import/ImportRow.h"
#include "csv_import/ImportSummary.h"
#include "csv_import/RowImporter.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class ObjectContext;
class PersistentContainer;

class CSVImportEngine
{
public:
    // `blankFile`: nothing in it; `notCSV`: binary bytes; `spreadsheet`: a spreadsheet program's own file.
    enum class ImportError { decodingFailed, emptyFile, noProfile, fileTooLarge, cancelled, blankFile, notCSV, spreadsheet };
    static QString errorDescription(ImportError error);

    // Why a file did not load, in the words the wizard shows.
    struct LoadFailure
    {
        ImportError error = ImportError::decodingFailed;
        QString message;
    };

    // Files beyond this size are refused before they are decoded: while it is read the file is held
    // as bytes, as text and as the table's cells.
    static constexpr qint64 maximumFileSize = 50 * 1024 * 1024;

    // What a load or a preview running on a worker is told and tells: a request to stop, and how far
    // it is in thousandths.
    struct WorkControl
    {
        std::atomic<bool> cancelled = false;
        std::atomic<int> permille = 0;
    };

    // Refuses what is no CSV text (empty, binary, a spreadsheet file), decodes (a refused mark names
    // its encoding and the line it breaks on), parses with the delimiter (detected when none is
    // given) and keeps the table. A cancelled load gives `cancelled`. Bytes nobody else holds are let
    // go once decoded.
    static std::variant<std::shared_ptr<CSVImportEngine>, LoadFailure> load(QByteArray data, ImportKind kind,
        std::shared_ptr<const RowImporter> importer, const std::optional<QString>& delimiter = std::nullopt,
        WorkControl* control = nullptr);

    ImportKind kind() const { return m_kind; }
    const RowImporter& importer() const { return *m_importer; }
    const CSVTable& table() const { return *m_table; }
    const QString& detectedDelimiter() const { return m_delimiter; }
    CSVDecoder::Encoding encoding() const { return m_encoding; }

    // The required fields without a column, in field order.
    QList<ImportFieldSpec> missingRequiredFields(const ColumnMapping& mapping) const;
    // One row per data row with its errors and the note of a stored or earlier duplicate; none when
    // cancelled. Runs on any thread: the stored records' keys are given.
    std::optional<ImportPreview> buildPreview(
        const ColumnMapping& mapping, const QSet<QString>& existingKeys, WorkControl* control = nullptr) const;
    // The keys of the company's stored records, read in the context.
    QSet<QString> existingKeys(ObjectContext& context) const;

    // What a running commit is told and tells: a request to stop (nothing is then stored), the
    // number of included rows handled so far, and the result as soon as it is known, on the
    // commit's thread, before the commit lets go of the records it wrote.
    struct CommitControl
    {
        std::atomic<bool> cancelled = false;
        std::atomic<int> handled = 0;
        std::function<void(const ImportSummary&)> resultKnown;
    };
    // Blocks until done, working on the calling thread (off the interface thread in the wizard).
    // Writes every included, valid row in one transaction of the store, saved a batch at a time
    // whose records are then let go; a failed or cancelled commit stores nothing and counts every
    // included row as failed.
    ImportSummary commit(const ImportPreview& preview, DedupStrategy strategy, PersistentContainer& container,
        CommitControl* control = nullptr) const;

private:
    CSVImportEngine() = default;

    ImportKind m_kind = ImportKind::clients;
    std::shared_ptr<const RowImporter> m_importer;
    std::shared_ptr<const CSVTable> m_table;
    QString m_delimiter;
    CSVDecoder::Encoding m_encoding = CSVDecoder::Encoding::utf8;
};
