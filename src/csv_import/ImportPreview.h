// The preview of a loaded file, compact for a file at the size limit: per data row only its include
// flag, whether it has errors and its duplicate note, the values of edited rows, and the counts kept
// as rows change. A row's values, errors, warnings and keys are made from the table when asked for.
#pragma once

#include "csv_import/CSVTable.h"
#include "csv_import/ColumnMapping.h"
#include "csv_import/ImportFieldSpec.h"
#include "csv_import/ImportRow.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class RowImporter;

class ImportPreview
{
public:
    ImportPreview() = default;
    ImportPreview(std::shared_ptr<const CSVTable> table, ColumnMapping mapping, std::shared_ptr<const RowImporter> importer,
        QSet<QString> existingKeys);

    int size() const { return int(m_states.size()); }
    // The row with its checks and its note; none of it is kept.
    ImportRow row(int index) const;
    ImportValues values(int index) const;
    QString value(int index, const QString& key) const;
    bool include(int index) const { return m_states[index].include; }
    bool isEdited(int index) const { return m_edits.contains(index); }

    // Appends the next data row, checked, with the note the caller found.
    void append(bool hasErrors, int duplicateOf);
    // Stores the row's values as edited and checks them again: the note then only tells a stored
    // record, no longer an earlier row of the file.
    void setValues(int index, const ImportValues& values);
    void setInclude(int index, bool include);

    // Among the included rows: without errors and note, without errors with a note, with errors.
    int importableCount() const { return m_importable; }
    int duplicateCount() const { return m_duplicates; }
    int errorCount() const { return m_errors; }
    int includedCount() const { return m_included; }

    // The note of a row: none (0), a stored record (`storedRecord`), or the earlier row's line.
    static constexpr int storedRecord = -1;

private:
    struct State
    {
        qint32 duplicateOf = 0;
        bool include = true;
        bool hasErrors = false;
        bool operator==(const State&) const = default;
    };
    void count(const State& state, int sign);

    std::shared_ptr<const CSVTable> m_table;
    ColumnMapping m_mapping;
    std::shared_ptr<const RowImporter> m_importer;
    QList<ImportFieldSpec> m_fields;
    QSet<QString> m_existingKeys;
    QList<State> m_states;
    QHash<int, ImportValues> m_edits;
    int m_importable = 0;
    int m_duplicates = 0;
    int m_errors = 0;
    int m_included = 0;
};
