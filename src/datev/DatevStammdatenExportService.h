// The EXTF debtor master-data file: every client of a company with a usable DATEV debtor number, so
// that the debtor accounts of the bookings carry names and addresses at the tax adviser.
#pragma once

#include "datev/DatevCSVWriter.h"

#include "company/scope/CompanyScope.h"
#include "store/Date.h"
#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class Client;
class ObjectContext;

class DatevStammdatenExportService
{
public:
    DatevStammdatenExportService() = delete;

    struct Failure
    {
        enum class Kind : quint8 {
            // The company has no profile.
            noProfile,
            // No client of the company has a usable debtor number.
            noClients,
            // The adviser or client number cannot go into an EXTF header.
            invalidNumbers,
            // A text that Windows-1252 cannot hold.
            notEncodable,
        };
        Kind kind;
        // The German message for the alert.
        QString description;
    };

    struct ExportResult
    {
        QByteArray data;
        QString fileName;
    };

    static Result<ExportResult, Failure> exportFile(const CompanyScope& scope, ObjectContext& context, const Date& now);
    // The clients with a debtor number of digits only, by its value ascending.
    static QList<Client*> clientsWithDebtorNumber(const CompanyScope& scope, ObjectContext& context);

    static QString render(const QList<Client*>& clients, const DatevCSVWriter::Header& header);
    static QString headerRecord(const DatevCSVWriter::Header& header);
    static QString debtorRecord(const Client& client);
    static const QStringList& columnNames();
    // "EU-Land" and number of a VAT ID with an EU member-state prefix; none otherwise.
    static std::optional<std::pair<QString, QString>> splitVATID(const std::optional<QString>& vatID);
    // The field rule: folded into Windows-1252, line breaks and other control characters as blanks,
    // cut to the maximum length, trimmed, quoted; an empty result leaves the column as it was.
    static void setField(QStringList& record, int column, const QString& text, qsizetype maximumLength);
};
