// libFuzzer entry for the CSV import's reading: decoding any bytes, the delimiter, the table, the
// column mapping and the value readers, with the invariants every input must keep.
#include "csv_import/CSVDecoder.h"
#include "csv_import/CSVTable.h"
#include "csv_import/ColumnMapping.h"
#include "csv_import/ImportParsing.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Sends any bytes through the decoder, the delimiter detection, the table, the column mapping and
// the value readers, and aborts when a result breaks a rule, which libFuzzer reports as a crash.
// Bytes the decoder refuses end the run early. Decoded text is parsed twice, with the detected
// delimiter and with one that detection does not return, and each table then goes through the
// mapping and the readers.
void require(bool condition)
{
    if (!condition)
        std::abort();
}

const QList<ImportFieldSpec>& fields()
{
    // Built on the first call and kept for the life of the process, so later inputs reuse the same
    // list.
    static const QList<ImportFieldSpec> list = {
        { QStringLiteral("name"), QStringLiteral("Bezeichnung"), true, { QStringLiteral("bezeichnung"), QStringLiteral("name") } },
        { QStringLiteral("articleNumber"), QStringLiteral("Artikelnummer"), false, { QStringLiteral("artikelnr"), QStringLiteral("sku") } },
        { QStringLiteral("unitPrice"), QStringLiteral("Einzelpreis"), false, { QStringLiteral("preis"), QStringLiteral("einzelpreis") } },
        { QStringLiteral("vatRate"), QStringLiteral("MwSt."), false, { QStringLiteral("mwst"), QStringLiteral("vat") } },
        { QStringLiteral("street"), QStringLiteral("Straße"), true, { QStringLiteral("straße"), QStringLiteral("strasse") } },
    };
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<CSVDecoder::Result> decoded = CSVDecoder::decode(bytes);
    if (!decoded)
        return 0;
    require(!decoded->text.contains(u'\r'));
    const QString delimiter = CSVTable::detectDelimiter(decoded->text);
    require(delimiter == u";" || delimiter == u"," || delimiter == u"\t");
    // A header cell may span lines only inside quotes, so a line break in the header line needs a
    // quote somewhere in the text.
    require(!CSVTable::headerLine(decoded->text).contains(u'\n') || decoded->text.contains(u'"'));

    for (const QString& used : { delimiter, QStringLiteral("\u00E9") }) {
        const CSVTable table = CSVTable::parse(decoded->text, used);
        require(!table.headers.isEmpty() || table.rows().isEmpty());
        for (const QString& header : table.headers)
            require(header == header.trimmed());

        ColumnMapping mapping = ColumnMapping::autoMatch(table.headers, fields());
        // Collects the columns already seen: autoMatch may give a column to one field at most, and
        // only a column the table has.
        QSet<int> columns;
        for (const int column : mapping.fieldToColumn) {
            require(column >= 0 && column < table.headers.size());
            require(!columns.contains(column));
            columns.insert(column);
        }
        // A column chosen by hand from the data stays with one field only.
        if (!table.headers.isEmpty()) {
            // The input's size picks the column, so a run can be repeated: 17 bytes and 5 headers
            // give column 2. Without the check above, an empty header list would divide by zero.
            const int column = int(size % std::size_t(table.headers.size()));
            mapping.setColumn(column, QStringLiteral("unitPrice"));
            mapping.setColumn(column, QStringLiteral("name"));
            require(mapping.column(QStringLiteral("name")) == column && !mapping.column(QStringLiteral("unitPrice")));
        }
        for (const QStringList& row : table.rows()) {
            const ImportValues values = mapping.values(row, fields());
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                const std::optional<double> number = ImportParsing::decimal(it.value());
                // Text that is no number may give no value, but a value that is given must be
                // finite and below a billion either way.
                require(!number || (std::isfinite(*number) && std::abs(*number) < 1e9));
                // A rate can also hold something other than a number, so the finite check applies
                // to the double alone.
                if (const auto rate = ImportParsing::vatRate(it.value()); rate && std::holds_alternative<double>(*rate))
                    require(std::isfinite(std::get<double>(*rate)));
                (void)ImportParsing::itemType(it.value());
                (void)ImportParsing::boolean(it.value());
                (void)ColumnMapping::normalizedHeader(it.value());
            }
        }
    }
    return 0;
}
