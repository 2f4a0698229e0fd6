// The sample files the import wizard offers: a header line the column matching recognises and two
// rows in the notation the import reads.
#pragma once

#include "csv_import/ImportKind.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ImportTemplate {

// The eight header names of the catalog template.
const QStringList& catalogHeaders();
// The lines joined by CR LF, with a final CR LF.
QString text(ImportKind kind);
// The UTF-8 byte-order mark and the text.
QByteArray data(ImportKind kind);
// "Vorlage-Kunden.csv" or "Vorlage-Positionen.csv".
QString fileName(ImportKind kind);

} // namespace ImportTemplate
