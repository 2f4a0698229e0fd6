// The DATEV booking batch of a period: the preparation that selects and checks the documents and
// computes their bookings, and the export that renders a preparation without blocking findings.
#pragma once

#include "datev/DatevBooking.h"
#include "datev/DatevCSVWriter.h"
#include "datev/DatevExportConfig.h"
#include "datev/DatevValidationIssue.h"

#include "company/scope/CompanyScope.h"
#include "store/Date.h"
#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class Invoice;
class ObjectContext;
class PaymentAllocationLookup;
struct ObjectChanges;
struct SavedChanges;

class DatevExportService
{
public:
    DatevExportService() = delete;

    struct Preparation
    {
        // Midnight at the start of the first day.
        Date dateFrom;
        // 23:59:59 of the last day.
        Date dateTo;
        DatevValidationIssues issues;
        // Document by document in selection order.
        QList<DatevBooking> bookings;
        // The selected documents less those with nothing to book.
        int invoiceCount = 0;
        // Absent only when the company has no profile.
        std::optional<DatevExportConfig> config;

        bool hasBlockingIssues() const;
        qint64 sollCents() const;
        qint64 habenCents() const;
    };

    // The preparation may not be exported.
    enum class ExportError { blocked };
    using ExportFailure = std::variant<ExportError, DatevCSVWriter::WriteError>;
    static QString description(const ExportFailure& failure);

    struct ExportResult
    {
        QByteArray data;
        QString fileName;
    };

    // Selects, checks and books the documents of the days from–to; never fails, writes nothing.
    static Preparation prepare(
        const Date& from, const Date& to, bool includeCorrections, const CompanyScope& company, ObjectContext& context);
    // The EXTF file of a preparation without blocking findings, in Windows-1252.
    static Result<ExportResult, ExportFailure> exportBatch(const Preparation& preparation, const Date& generatedAt);

    // Whether a change of the view context touches what a preparation reads: invoices, their lines
    // and payments, clients, and the profile of the main or an additional company.
    static bool isRelevantChange(const ObjectChanges& changes);
    // The same for another context's save merged into the view context, whose new records the view
    // context did not hold before.
    static bool isRelevantMerge(const SavedChanges& changes);
    static const QStringList& watchedEntityNames();

    // Whole cents as "-0,05 €", "1234,56 €".
    static QString centsText(qint64 cents);

    // Appends no finding for an account of L digits, a warning for another length, else a block.
    static void checkAccount(const QString& account, const QString& label, int length, DatevValidationIssues& issues);
    // Not exactly L + 1 digits, or not beginning with 1 to 6.
    static bool isOutsideDebtorRange(const QString& number, int accountLength);

    // ---- Selection (a failed fetch gives nothing) -------------------------------------------------
    // Issued, numbered and not trashed; dated in [from, end) except deposits, which count by a
    // payment in the period; corrections never.
    static QList<Invoice*> fetchDocuments(const Date& from, const Date& end, bool includeCorrections,
        const CompanyScope& company, ObjectContext& context);
    static QStringList excludedCreditNumbers(
        const Date& from, const Date& end, const CompanyScope& company, ObjectContext& context);
    // The selected numbers that more than one issued invoice of the company carries, trashed ones
    // included, in code-point order.
    static QStringList duplicateNumbers(
        const QStringList& selected, const CompanyScope& company, ObjectContext& context);
    // Deposits dated in the period, neither marked paid nor cancelled, that received nothing. A
    // lookup shared with the bookings reads each deposit's receipts once.
    static QStringList unpaidDepositNumbers(const Date& from, const Date& end, const CompanyScope& company,
        ObjectContext& context, PaymentAllocationLookup* lookup = nullptr);
};
