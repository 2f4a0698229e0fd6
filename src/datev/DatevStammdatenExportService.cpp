// The EXTF debtor master-data file of a company's clients.
#include "datev/DatevStammdatenExportService.h"

#include "datev/DatevExportConfig.h"

#include "company/CompanyDirectory.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/EuMemberStates.h"
#include "tax/TaxModeRules.h"
#include "tax/TextTrimming.h"

#include <algorithm>

namespace {

// Turns a company's clients into one delimited text file. exportFile() checks the profile, the
// clients and the configured numbers in that order, then lets render() join the header record, the
// line of column names and one record per client, and encodes the text. Positions tie the parts
// together: columnNames() fixes the order of the 254 columns and debtorRecord() writes into them
// by number, so the two must change together. Client texts other than the debtor number pass
// through setField(), which cleans, cuts and quotes them.
const qsizetype debtorColumnCount = 254;

// Selection and output share this one trimming, so the number that clientsWithDebtorNumber() tests
// is exactly the one debtorRecord() writes. A client without a number yields an empty text.
QString trimmedDebtorNumber(const Client& client)
{
    return TextTrimming::trimmedBlanks(client.datevDebitorNumber().value_or(QString()));
}

// Line breaks and every other control character would split or corrupt the record.
bool isControl(QChar c)
{
    // The first range includes tab, CR and LF, the second DEL and the C1 controls. The line and
    // paragraph separators U+2028 and U+2029 lie outside both ranges and need their own test.
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

// For failures whose message is a fixed text found by key. The invalidNumbers case builds its
// Failure by hand, because its message is gathered from the issues.
DatevStammdatenExportService::Failure failure(DatevStammdatenExportService::Failure::Kind kind, const QString& key)
{
    return { kind, LocalizedStrings::text(key) };
}

} // namespace

// The list is built on the first call and then shared; the returned reference stays valid for the
// rest of the program. An entry's index plus one is the column number setField() takes, so
// inserting or dropping a name shifts every later column.
const QStringList& DatevStammdatenExportService::columnNames()
{
    static const QStringList names = [] {
        QStringList list = {
            QStringLiteral("Konto"),
            QStringLiteral("Name (Adressatentyp Unternehmen)"),
            QStringLiteral("Unternehmensgegenstand"),
            QStringLiteral("Name (Adressatentyp natürl. Person)"),
            QStringLiteral("Vorname (Adressatentyp natürl. Person)"),
            QStringLiteral("Name (Adressatentyp keine Angabe)"),
            QStringLiteral("Adressatentyp"),
            QStringLiteral("Kurzbezeichnung"),
            QStringLiteral("EU-Land"),
            QStringLiteral("EU-USt-IdNr."),
            QStringLiteral("Anrede"),
            QStringLiteral("Titel/Akad. Grad"),
            QStringLiteral("Adelstitel"),
            QStringLiteral("Namensvorsatz"),
            QStringLiteral("Adressart"),
            QStringLiteral("Straße"),
            QStringLiteral("Postfach"),
            QStringLiteral("Postleitzahl"),
            QStringLiteral("Ort"),
            QStringLiteral("Land"),
            QStringLiteral("Versandzusatz"),
            QStringLiteral("Adresszusatz"),
            QStringLiteral("Abweichende Anrede"),
            QStringLiteral("Abw. Zustellbezeichnung 1"),
            QStringLiteral("Abw. Zustellbezeichnung 2"),
            QStringLiteral("Kennz. Korrespondenzadresse"),
            QStringLiteral("Adresse Gültig von"),
            QStringLiteral("Adresse Gültig bis"),
            QStringLiteral("Telefon"),
            QStringLiteral("Bemerkung (Telefon)"),
            QStringLiteral("Telefon Geschäftsleitung"),
            QStringLiteral("Bemerkung (Telefon GL)"),
            QStringLiteral("E-Mail"),
            QStringLiteral("Bemerkung (E-Mail)"),
            QStringLiteral("Internet"),
            QStringLiteral("Bemerkung (Internet)"),
            QStringLiteral("Fax"),
            QStringLiteral("Bemerkung (Fax)"),
            QStringLiteral("Sonstige"),
            QStringLiteral("Bemerkung (Sonstige)"),
        };
        // One bank account takes eleven columns, and the IBAN is the fifth of them.
        const auto bank = [&list](int n) {
            list << QStringLiteral("Bankleitzahl %1").arg(n) << QStringLiteral("Bankbezeichnung %1").arg(n)
                 << QStringLiteral("Bankkonto-Nummer %1").arg(n) << QStringLiteral("Länderkennzeichen %1").arg(n)
                 << QStringLiteral("IBAN %1").arg(n) << QStringLiteral("Leerfeld %1").arg(n)
                 << QStringLiteral("SWIFT-Code %1").arg(n) << QStringLiteral("Abw. Kontoinhaber %1").arg(n)
                 << QStringLiteral("Kennz. Haupt-Bankverb. %1").arg(n)
                 << QStringLiteral("Bankverb. %1 Gültig von").arg(n)
                 << QStringLiteral("Bankverb. %1 Gültig bis").arg(n);
        };
        // Forty names come before, so block n starts at column 41 + 11 * (n - 1). "IBAN 1"
        // therefore lands on 45, the column debtorRecord() fills, and block 5 ends at 95.
        for (int n = 1; n <= 5; ++n)
            bank(n);
        // This run starts at column 96, which puts "Kundennummer" on 99, where debtorRecord()
        // writes the customer number.
        list << QStringLiteral("Leerfeld 11") << QStringLiteral("Briefanrede") << QStringLiteral("Grußformel")
             << QStringLiteral("Kundennummer") << QStringLiteral("Steuernummer") << QStringLiteral("Sprache")
             << QStringLiteral("Ansprechpartner") << QStringLiteral("Vertreter") << QStringLiteral("Sachbearbeiter")
             << QStringLiteral("Diverse-Konto") << QStringLiteral("Ausgabeziel") << QStringLiteral("Währungssteuerung")
             << QStringLiteral("Kreditlimit (Debitor)") << QStringLiteral("Zahlungsbedingung")
             << QStringLiteral("Fälligkeit in Tagen (Debitor)") << QStringLiteral("Skonto in Prozent (Debitor)")
             << QStringLiteral("Kreditoren-Ziel 1 (Tage)") << QStringLiteral("Kreditoren-Skonto 1 (%)")
             << QStringLiteral("Kreditoren-Ziel 2 (Tage)") << QStringLiteral("Kreditoren-Skonto 2 (%)")
             << QStringLiteral("Kreditoren-Ziel 3 Brutto (Tage)") << QStringLiteral("Kreditoren-Ziel 4 (Tage)")
             << QStringLiteral("Kreditoren-Skonto 4 (%)") << QStringLiteral("Kreditoren-Ziel 5 (Tage)")
             << QStringLiteral("Kreditoren-Skonto 5 (%)") << QStringLiteral("Mahnung") << QStringLiteral("Kontoauszug")
             << QStringLiteral("Mahntext") << QStringLiteral("Mahntext 2") << QStringLiteral("Mahntext 3")
             << QStringLiteral("Kontoauszugstext") << QStringLiteral("Mahnlimit Betrag")
             << QStringLiteral("Mahnlimit %") << QStringLiteral("Zinsberechnung") << QStringLiteral("Mahnzinssatz 1")
             << QStringLiteral("Mahnzinssatz 2") << QStringLiteral("Mahnzinssatz 3") << QStringLiteral("Lastschrift")
             << QStringLiteral("Verfahren") << QStringLiteral("Mandantenbank") << QStringLiteral("Zahlungsträger");
        for (int n = 1; n <= 15; ++n)
            list << QStringLiteral("Indiv. Feld %1").arg(n);
        list << QStringLiteral("Abweichende Anrede (Rechnungsadresse)")
             << QStringLiteral("Adressart (Rechnungsadresse)") << QStringLiteral("Straße (Rechnungsadresse)")
             << QStringLiteral("Postfach (Rechnungsadresse)") << QStringLiteral("Postleitzahl (Rechnungsadresse)")
             << QStringLiteral("Ort (Rechnungsadresse)") << QStringLiteral("Land (Rechnungsadresse)")
             << QStringLiteral("Versandzusatz (Rechnungsadresse)") << QStringLiteral("Adresszusatz (Rechnungsadresse)")
             << QStringLiteral("Abw. Zustellbezeichnung 1 (Rechnungsadresse)")
             << QStringLiteral("Abw. Zustellbezeichnung 2 (Rechnungsadresse)")
             << QStringLiteral("Adresse Gültig von (Rechnungsadresse)")
             << QStringLiteral("Adresse Gültig bis (Rechnungsadresse)");
        // Accounts 6 to 10 do not follow the first five: they take columns 165 to 219, after the
        // billing address.
        for (int n = 6; n <= 10; ++n)
            bank(n);
        list << QStringLiteral("Nummer Fremdsystem") << QStringLiteral("Insolvent");
        // The references take columns 222 to 231; debtorRecord() uses the first of them.
        for (int n = 1; n <= 10; ++n)
            list << QStringLiteral("SEPA-Mandatsreferenz %1").arg(n);
        list << QStringLiteral("Verknüpftes OPOS-Konto") << QStringLiteral("Mahnsperre bis")
             << QStringLiteral("Lastschriftsperre bis") << QStringLiteral("Zahlungssperre bis")
             << QStringLiteral("Gebührenberechnung") << QStringLiteral("Mahngebühr 1") << QStringLiteral("Mahngebühr 2")
             << QStringLiteral("Mahngebühr 3") << QStringLiteral("Pauschalberechnung")
             << QStringLiteral("Verzugspauschale 1") << QStringLiteral("Verzugspauschale 2")
             << QStringLiteral("Verzugspauschale 3") << QStringLiteral("Alternativer Suchname")
             << QStringLiteral("Status") << QStringLiteral("Anschrift manuell geändert (Korrespondenzadresse)")
             << QStringLiteral("Anschrift individuell (Korrespondenzadresse)")
             << QStringLiteral("Anschrift manuell geändert (Rechnungsadresse)")
             << QStringLiteral("Anschrift individuell (Rechnungsadresse)")
             << QStringLiteral("Fristberechnung bei Debitor") << QStringLiteral("Mahnfrist 1")
             << QStringLiteral("Mahnfrist 2") << QStringLiteral("Mahnfrist 3") << QStringLiteral("Letzte Frist");
        return list;
    }();
    return names;
}

QString DatevStammdatenExportService::headerRecord(const DatevCSVWriter::Header& header)
{
    // Indexes here count from 0, unlike the column numbers of setField(). Positions not assigned
    // below stay empty but still get their separator from join(), so every field keeps its place
    // among the 31.
    QStringList fields(31);
    fields[0] = DatevCSVWriter::quoted(QStringLiteral("EXTF"));
    fields[1] = QStringLiteral("700");
    fields[2] = QStringLiteral("16");
    fields[3] = DatevCSVWriter::quoted(QStringLiteral("Debitoren/Kreditoren"));
    fields[4] = QStringLiteral("5");
    fields[5] = DatevCSVWriter::timestampText(header.generatedAt);
    fields[7] = DatevCSVWriter::quoted(QStringLiteral("TW"));
    fields[8] = DatevCSVWriter::quoted(QString());
    fields[9] = DatevCSVWriter::quoted(QString());
    fields[10] = header.beraterNumber;
    fields[11] = header.mandantNumber;
    fields[12] = DatevCSVWriter::dateText(header.fiscalYearStart);
    fields[13] = QString::number(header.sachkontenLength);
    fields[16] = DatevCSVWriter::quoted(DatevCSVWriter::descriptionField(header.bezeichnung));
    return fields.join(QLatin1Char(';'));
}

std::optional<std::pair<QString, QString>> DatevStammdatenExportService::splitVATID(const std::optional<QString>& vatID)
{
    if (!vatID)
        return std::nullopt;
    // Only the plain blank is dropped, so "de 123 456 789" is tested as "DE123456789", while dots
    // or hyphens stay in the text.
    QString compact;
    for (const QChar c : *vatID) {
        if (c != u' ')
            compact.append(c);
    }
    compact = compact.toUpper();
    // Two characters of prefix and at least two of number are needed. The check also keeps at(0)
    // and at(1) below within bounds.
    if (compact.size() < 4)
        return std::nullopt;
    const auto isLetter = [](QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; };
    if (!isLetter(compact.at(0)) || !isLetter(compact.at(1)))
        return std::nullopt;
    // "EU-Land" takes a member state's prefix; a Swiss "CHE…" or a British number is no EU VAT ID.
    const std::optional<QString> state = TaxModeRules::countryFromVATID(compact);
    if (!state || !euMemberStateCodes().contains(*state))
        return std::nullopt;
    // The prefix comes back as written in the ID, not as the state code looked up above;
    // "DE123456789" splits into "DE" and "123456789".
    return std::pair { compact.left(2), compact.mid(2) };
}

void DatevStammdatenExportService::setField(
    QStringList& record, int column, const QString& text, qsizetype maximumLength)
{
    // Blanks first: folding would turn a paragraph separator into "?".
    QString oneLine = text;
    // The pair is replaced before the single characters, so "A\r\nB" becomes "A B" with one blank
    // instead of two.
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : oneLine) {
        if (isControl(c))
            c = QLatin1Char(' ');
    }
    // The limit applies to the folded text, blanks at its start included, because trimming comes
    // later.
    const QString fitted = DatevCSVWriter::leftGraphemes(DatevCSVWriter::windows1252Folded(oneLine), maximumLength);
    // Trimming after the cut removes a blank that the cut has left at the end: "AB CD" with a
    // maximum of 3 becomes "AB " and then "AB".
    const QString value = TextTrimming::trimmedSpacesAndTabs(fitted).toString();
    // The column counts from 1 and must lie within the record. Empty values are skipped, so they
    // appear as nothing between two separators and not as a pair of quotes.
    if (!value.isEmpty())
        record[column - 1] = DatevCSVWriter::quoted(value);
}

QString DatevStammdatenExportService::debtorRecord(const Client& client)
{
    // All 254 columns exist from the start, so each record has as many separators as the line of
    // names, however little is known about the client.
    QStringList record(debtorColumnCount);
    // Written without quotes and without a check of its own; render() relies on being given
    // clients whose number has passed the digits test.
    record[0] = trimmedDebtorNumber(client);
    // The kind of client decides which name columns are filled, and column 7 has to agree with it:
    // "2" goes with the company name in column 2, "1" with last and first name in 4 and 5.
    if (client.isCompany()) {
        setField(record, 2, client.companyName().value_or(QString()), 50);
        record[6] = DatevCSVWriter::quoted(QStringLiteral("2"));
    } else {
        setField(record, 4, client.lastName().value_or(QString()), 30);
        setField(record, 5, client.firstName().value_or(QString()), 30);
        record[6] = DatevCSVWriter::quoted(QStringLiteral("1"));
        setField(record, 12, client.academicTitle().value_or(QString()), 25);
    }
    if (const auto split = splitVATID(client.vatID())) {
        setField(record, 9, split->first, 2);
        setField(record, 10, split->second, 13);
    }
    // The address type is set only together with a street, so a client without one gets neither
    // column 15 nor 16.
    if (!TextTrimming::trimmedSpacesAndTabs(client.street()).isEmpty()) {
        record[14] = DatevCSVWriter::quoted(QStringLiteral("STR"));
        setField(record, 16, client.street(), 36);
    }
    setField(record, 18, client.postalCode(), 10);
    setField(record, 19, client.city(), 30);
    // A country name without a known ISO code leaves column 20 empty; the free text is never
    // written there.
    if (const std::optional<QString> code = CountryNameNormalizer::isoCode(client.country()))
        setField(record, 20, *code, 2);
    setField(record, 29, client.phone().value_or(QString()), 60);
    setField(record, 33, client.email().value_or(QString()), 60);
    setField(record, 99, client.customerNumber().value_or(QString()), 15);
    // Bank details leave the house only for clients who pay by direct debit; for others both
    // columns stay empty even if an IBAN is stored.
    if (client.usesDirectDebit()) {
        // Blanks go before the cut: an IBAN of 34 characters written in groups of four has 42 with
        // its blanks and would lose its end.
        QString iban = client.debtorIBAN().value_or(QString());
        iban.remove(QLatin1Char(' '));
        setField(record, 45, iban.toUpper(), 34);
        setField(record, 222, client.mandateReference().value_or(QString()), 35);
    }
    return record.join(QLatin1Char(';'));
}

QString DatevStammdatenExportService::render(const QList<Client*>& clients, const DatevCSVWriter::Header& header)
{
    const QLatin1String lineEnd("\r\n");
    // Each line ends in CR LF, the last one too.
    QString text = headerRecord(header) + lineEnd + columnNames().join(QLatin1Char(';')) + lineEnd;
    for (const Client* client : clients)
        text += debtorRecord(*client) + lineEnd;
    return text;
}

QList<Client*> DatevStammdatenExportService::clientsWithDebtorNumber(const CompanyScope& scope, ObjectContext& context)
{
    FetchRequest request(Client::entityDescription());
    request.where(scope.predicate());
    struct Entry
    {
        Client* client;
        qint64 value;
    };
    QList<Entry> entries;
    // A failed fetch counts as an empty list, which exportFile() then reports as noClients.
    for (Client* client : context.fetch<Client>(request).valueOr({})) {
        const QString number = trimmedDebtorNumber(*client);
        if (!DatevExportConfig::isDigitsOnly(number))
            continue;
        bool fits = false;
        // Sorting goes by value and not by text, so "9999" comes before "10000". A number too long
        // for 64 bits, such as one of 20 nines, keeps its client in the list but sorts as 0.
        const qint64 value = number.toLongLong(&fits);
        entries.append({ client, fits ? value : 0 });
    }
    // Being stable, the sort leaves equal values such as "70000" and "070000" in the order of the
    // fetch.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.value < b.value; });
    QList<Client*> clients;
    for (const Entry& entry : entries)
        clients.append(entry.client);
    return clients;
}

Result<DatevStammdatenExportService::ExportResult, DatevStammdatenExportService::Failure>
DatevStammdatenExportService::exportFile(const CompanyScope& scope, ObjectContext& context, const Date& now)
{
    const CompanyProfile* profile = CompanyDirectory::profile(scope, context);
    if (!profile)
        return failure(Failure::Kind::noProfile, QStringLiteral("datev.debtors.noProfile"));
    const QList<Client*> clients = clientsWithDebtorNumber(scope, context);
    if (clients.isEmpty())
        return failure(Failure::Kind::noClients, QStringLiteral("datev.debtors.noClients"));
    const DatevExportConfig config = DatevExportConfig::fromProfile(*profile);
    DatevValidationIssues issues;
    config.validateNumbers(issues);
    if (!issues.isEmpty()) {
        // All findings go into one message, a line each, so the user can correct them in one go.
        QStringList messages;
        for (const DatevValidationIssue& issue : issues)
            messages.append(issue.message);
        return Failure { Failure::Kind::invalidNumbers, messages.join(QLatin1Char('\n')) };
    }

    DatevCSVWriter::Header header;
    header.generatedAt = now;
    header.beraterNumber = config.beraterNumber;
    header.mandantNumber = config.mandantNumber;
    header.sachkontenLength = config.sachkontenLength;
    // The fiscal year is the one that belongs to the day of the export, since master data has no
    // booking period.
    header.fiscalYearStart = config.fiscalYearStart(now);
    header.dateFrom = now;
    header.dateTo = now;
    header.bezeichnung = QStringLiteral("Debitoren");
    header.festschreibung = false;
    header.kontenrahmen = config.kontenrahmen;
    const auto bytes = DatevCSVWriter::encoded(render(clients, header));
    if (!bytes)
        return failure(Failure::Kind::notEncodable, QStringLiteral("datev.notEncodable"));
    return ExportResult { bytes.value(),
        QStringLiteral("EXTF_Debitoren_Stammdaten_") + DatevCSVWriter::dateText(now) + QStringLiteral(".csv") };
}
