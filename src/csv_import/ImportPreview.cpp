// The compact preview of a loaded file.
#include "csv_import/ImportPreview.h"

#include "csv_import/RowImporter.h"
#include "store/LocalizedStrings.h"

// Holds a small state per row and derives the rest on demand from table, mapping and importer.
// Rows enter through append in table order, so that state and table row share an index; setValues
// and setInclude then change single rows. Edited values replace the table's wherever a row is
// read. The importer must not be null, since it is asked for its fields here.
ImportPreview::ImportPreview(std::shared_ptr<const CSVTable> table, ColumnMapping mapping,
    std::shared_ptr<const RowImporter> importer, QSet<QString> existingKeys)
    : m_table(std::move(table))
    , m_mapping(std::move(mapping))
    , m_importer(std::move(importer))
    , m_fields(m_importer->fields())
    , m_existingKeys(std::move(existingKeys))
{
    // Only reserves room: size() stays 0 until rows are appended.
    m_states.reserve(m_table->rowCount());
}

ImportValues ImportPreview::values(int index) const
{
    const auto edited = m_edits.constFind(index);
    if (edited != m_edits.cend())
        return edited.value();
    return m_mapping.values(m_table->row(index), m_fields);
}

QString ImportPreview::value(int index, const QString& key) const
{
    const auto edited = m_edits.constFind(index);
    // An edit replaces the whole row: a key it lacks reads as empty, not as the table's cell.
    if (edited != m_edits.cend())
        return edited.value().value(key);
    const std::optional<int> column = m_mapping.column(key);
    if (!column || *column < 0 || *column >= m_table->cellCount(index))
        return {};
    return ColumnMapping::unescaped(m_table->cell(index, *column).trimmed());
}

ImportRow ImportPreview::row(int index) const
{
    ImportRow row;
    row.sourceLine = index + 2;
    row.values = values(index);
    m_importer->check(row);
    const State& state = m_states[index];
    row.include = state.include;
    if (state.duplicateOf == storedRecord)
        row.duplicateInfo = LocalizedStrings::text(QStringLiteral("Bereits vorhanden"));
    else if (state.duplicateOf > 0)
        row.duplicateInfo = LocalizedStrings::format(QStringLiteral("Doppelt in Datei (Zeile %d)"), { state.duplicateOf });
    return row;
}

// Adds or takes back one row. Errors outrank a duplicate note, and excluded rows count nowhere, so
// importable, duplicates and errors add up to included.
void ImportPreview::count(const State& state, int sign)
{
    if (!state.include)
        return;
    m_included += sign;
    if (state.hasErrors)
        m_errors += sign;
    else if (state.duplicateOf != 0)
        m_duplicates += sign;
    else
        m_importable += sign;
}

void ImportPreview::append(bool hasErrors, int duplicateOf)
{
    m_states.append(State { duplicateOf, true, hasErrors });
    count(m_states.last(), 1);
}

void ImportPreview::setValues(int index, const ImportValues& values)
{
    m_edits.insert(index, values);
    State& state = m_states[index];
    // Must run before the state changes, or the row would be taken from the wrong counter.
    // Correcting a faulty row lowers errors here and raises importable below.
    count(state, -1);
    state.hasErrors = !m_importer->validate(values).isEmpty();
    state.duplicateOf = 0;
    for (const QString& key : m_importer->duplicateKeys(values)) {
        if (m_existingKeys.contains(key)) {
            state.duplicateOf = storedRecord;
            break;
        }
    }
    count(state, 1);
}

void ImportPreview::setInclude(int index, bool include)
{
    State& state = m_states[index];
    count(state, -1);
    state.include = include;
    count(state, 1);
}
