// The client CSV files the import benchmarks read: generated rows of firms and persons in the
// column names the import maps by itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ClientFile {

// A file at the import's size limit: just under 49 MB (the limit is 50 MiB) of short rows without
// phone, tax number or payment term, so that it holds as many clients as such a file can, more than
// half a million.
constexpr qint64 largeFileBytes = 49'000'000;

// The clients until the file holds `bytes`, or `count` of them; `shortRows` leaves out the phone, the
// tax number and the payment term.
inline QByteArray generate(int count, qint64 bytes = 0, bool shortRows = false)
{
    static const char* const cities[]
        = { "Berlin", "München", "Köln", "Düsseldorf", "Görlitz", "Würzburg", "Lübeck", "Tübingen" };
    static const char* const streets[]
        = { "Hauptstraße", "Königsallee", "Seeweg", "Bahnhofstraße", "Am Markt", "Lindenweg" };
    QByteArray file = shortRows ? "Kundentyp;Firmenname;Vorname;Nachname;Straße;PLZ;Ort;Land;E-Mail\n"
                                : "Kundentyp;Firmenname;Vorname;Nachname;Straße;PLZ;Ort;Land;E-Mail;Telefon;USt-IdNr;"
                                  "Zahlungsziel\n";
    if (bytes > 0)
        file.reserve(bytes);
    for (int i = 0; bytes > 0 ? file.size() < bytes : i < count; ++i) {
        const bool company = i % 3 == 0;
        QStringList cells = { company ? QStringLiteral("Unternehmen") : QStringLiteral("Privat"),
            company ? QStringLiteral("Firma %1 GmbH").arg(i) : QString(),
            company ? QString() : QStringLiteral("Vorname%1").arg(i),
            company ? QString() : QStringLiteral("Müller-%1").arg(i),
            QStringLiteral("%1 %2").arg(QString::fromUtf8(streets[i % 6])).arg(i % 200 + 1),
            QStringLiteral("%1").arg(10000 + i % 89999), QString::fromUtf8(cities[i % 8]),
            i % 10 == 0 ? QStringLiteral("Österreich") : QStringLiteral("DE"),
            QStringLiteral("kunde%1@beispiel.de").arg(i) };
        if (!shortRows) {
            cells << QStringLiteral("030 %1").arg(100000 + i)
                  << (company ? QStringLiteral("DE%1").arg(100000000 + i) : QString())
                  << QStringLiteral("%1").arg(i % 60);
        }
        const QByteArray line = cells.join(u';').toUtf8() + '\n';
        if (bytes > 0 && file.size() + line.size() > bytes)
            break;
        file += line;
    }
    return file;
}

} // namespace ClientFile
