// Matching file columns to import fields.
#include "csv_import/ColumnMapping.h"

#include <QSet>

// Pairs file columns with import fields and reads rows through that pairing. autoMatch builds a
// first mapping from the headers, setColumn changes single pairs, and values uses the result to
// pick, trim and unescape the cells of a row. They share fieldToColumn, in which an unmapped field
// has no entry.
ColumnMapping ColumnMapping::autoMatch(const QStringList& headers, const QList<ImportFieldSpec>& fields)
{
    QStringList normalized;
    normalized.reserve(headers.size());
    for (const QString& header : headers)
        normalized.append(normalizedHeader(header));
    ColumnMapping mapping;
    QSet<int> used;
    // List order decides a contested header: when two fields share an alias, the earlier one takes
    // the column and the later one must find another.
    for (const ImportFieldSpec& field : fields) {
        for (int column = 0; column < normalized.size(); ++column) {
            if (used.contains(column) || normalized[column].isEmpty())
                continue;
            if (field.aliases.contains(normalized[column])) {
                mapping.fieldToColumn.insert(field.key, column);
                used.insert(column);
                break;
            }
        }
    }
    return mapping;
}

QString ColumnMapping::normalizedHeader(const QString& header)
{
    QString text = header;
    // Must go, or the first header of a file starting with a byte order mark would match no alias.
    text.remove(QChar(0xFEFF));
    text = text.trimmed().toLower();
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c != u'.' && c != u'-' && c != u'_' && c != u'/' && c != u' ')
            result.append(c);
    }
    return result;
}

// "'-5" gives "-5", while "'abc" and a lone apostrophe stay as they are.
QString ColumnMapping::unescaped(const QString& trimmedCell)
{
    if (trimmedCell.size() >= 2 && trimmedCell[0] == u'\'') {
        const QChar next = trimmedCell[1];
        if (next == u'=' || next == u'+' || next == u'-' || next == u'@' || next == u'\t')
            return trimmedCell.mid(1);
    }
    return trimmedCell;
}

ImportValues ColumnMapping::values(const QStringList& row, const QList<ImportFieldSpec>& fields) const
{
    ImportValues result;
    for (const ImportFieldSpec& field : fields) {
        const auto found = fieldToColumn.constFind(field.key);
        // A field whose column lies beyond a short row stays absent, whereas an empty cell gives
        // an empty value.
        if (found == fieldToColumn.cend() || found.value() < 0 || found.value() >= row.size())
            continue;
        result.insert(field.key, unescaped(row[found.value()].trimmed()));
    }
    return result;
}

void ColumnMapping::setColumn(std::optional<int> column, const QString& key)
{
    if (!column) {
        fieldToColumn.remove(key);
        return;
    }
    // Frees the column first: giving column 2 to one field erases another field's entry for it.
    // The field's own entry is simply overwritten below.
    for (auto it = fieldToColumn.begin(); it != fieldToColumn.end();) {
        if (it.value() == *column && it.key() != key)
            it = fieldToColumn.erase(it);
        else
            ++it;
    }
    fieldToColumn.insert(key, *column);
}

std::optional<int> ColumnMapping::column(const QString& key) const
{
    const auto found = fieldToColumn.constFind(key);
    if (found == fieldToColumn.cend())
        return std::nullopt;
    return found.value();
}
