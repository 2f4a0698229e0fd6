// The import templates.
#include "csv_import/ImportTemplate.h"

#include "store/LocalizedStrings.h"

namespace ImportTemplate {

// Builds the sample CSV of an import kind in memory: data() gives the file's bytes by putting a
// byte-order mark before the lines text() assembles, and fileName() gives the name to go with
// them. Both treat a kind other than catalog as the customer import. The catalog's header line
// comes from catalogHeaders(), one list built on first use and shared afterwards.
const QStringList& catalogHeaders()
{
    static const QStringList headers = { QStringLiteral("Bezeichnung"), QStringLiteral("Artikelnummer"),
        QStringLiteral("Beschreibung"), QStringLiteral("Einheit"), QStringLiteral("Einzelpreis"), QStringLiteral("MwSt"),
        QStringLiteral("Standardmenge"), QStringLiteral("Produktgruppe") };
    return headers;
}

QString text(ImportKind kind)
{
    QStringList lines;
    if (kind == ImportKind::catalog) {
        // Semicolons separate the cells, so 120,00 keeps its decimal comma without quotes. An
        // empty cell keeps its separator, or later cells would slip under the wrong header.
        lines << catalogHeaders().join(u';') << QStringLiteral("Beratungsstunde;ART-007;Senior-Beratung;Stunden;120,00;19;1;Beratung")
              << QStringLiteral("Webdesign-Paket;;Komplettpaket;Pauschal;1500,00;19;1;Design");
    } else {
        lines << QStringLiteral("Kundentyp;Firmenname;Vorname;Nachname;Adresszusatz;Straße;PLZ;Ort;Land;E-Mail;Telefon;"
                                "USt-IdNr;Leitweg-ID;Kundennummer;Zahlungsziel;SIRET")
              << QStringLiteral("Unternehmen;Probstein GmbH;;;Gebäude B;Hauptstr. 1;10115;Berlin;DE;info@probstein.example;"
                                "030 123456;DE123456789;;K-042;14;")
              << QStringLiteral("Privat;;Lena;Korff;;Seeweg 3;80331;München;DE;lena.korff@example.com;;;;;;");
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QByteArray data(ImportKind kind)
{
    // toUtf8() writes no mark itself; spreadsheet programs recognise UTF-8 by it.
    return QByteArray("\xEF\xBB\xBF") + text(kind).toUtf8();
}

QString fileName(ImportKind kind)
{
    return LocalizedStrings::text(kind == ImportKind::catalog ? QStringLiteral("Vorlage-Positionen.csv")
                                                                : QStringLiteral("Vorlage-Kunden.csv"));
}

} // namespace ImportTemplate
