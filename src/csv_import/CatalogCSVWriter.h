// The catalog's CSV export in the form the catalog import reads back: byte-order mark, header line,
// ";" between cells, CR LF after every line, numbers with the company's decimal separator.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class CatalogItem;

namespace CatalogCSVWriter {

// The ten column titles of the export.
const QStringList& columns();

// A number with minFractionDigits to 4 fraction digits, rounded half away from zero on its decimal
// digits, without grouping; empty for a value that is not finite.
QString numberText(double value, int minFractionDigits, const QString& decimalSeparator);

// The ten cells of one item.
QStringList row(const CatalogItem& item, const QString& decimalSeparator);

// The whole file for the items in the given order.
QByteArray data(const QList<CatalogItem*>& items, const QString& decimalSeparator);

// "Katalog 2025-03-07.csv": the localised word, the day and the extension.
QString fileName(const QString& extension, const QDate& day);

// The separator of "de_CH" for a company in Switzerland, of "de_DE" otherwise.
QString decimalSeparator(const QString& companyCountry);

} // namespace CatalogCSVWriter
