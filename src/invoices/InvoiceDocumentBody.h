// What the invoice detail shows of the document itself, read-only and recomputed on every draw:
// the data block, the positions, the totals with the paid or open amount, the header and footer
// texts and the archive line. Texts are final; the views only lay them out.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class CompanyProfile;
class Invoice;

class InvoiceDocumentBody
{
public:
    // A label and its value, or a divider between groups.
    struct InfoRow
    {
        QString label {};
        QString value {};
        bool isMono = false;
        bool isDivider = false;
        bool operator==(const InfoRow&) const = default;
        static InfoRow divider() { return { .isDivider = true }; }
    };

    struct LineRow
    {
        enum class Kind : quint8 { item, text, pageBreak };
        Kind kind = Kind::item;
        // The name, or the text of a text line.
        QString name {};
        QString description {};
        QString quantity {};
        QString price {};
        QString total {};
        bool operator==(const LineRow&) const = default;
    };

    struct SummaryRow
    {
        QString label {};
        QString value {};
        bool isSecondary = false;
        bool isTotal = false;
        bool isDivider = false;
        bool operator==(const SummaryRow&) const = default;
        static SummaryRow divider() { return { .isDivider = true }; }
    };

    // "Bezahlt am 05.03.2025" or "Bar bezahlt am …" with the paid amount.
    struct PaidLine
    {
        QString text {};
        QString amount {};
        bool operator==(const PaidLine&) const = default;
    };

    struct Totals
    {
        QList<SummaryRow> rows;
        // Legal and flat-rate notes, shown in orange under the rows.
        QStringList notes;
        // The settled line, or the paid and still open rows (each after its divider); neither when
        // nothing was paid.
        std::optional<PaidLine> paidLine;
        QList<SummaryRow> paymentRows;
    };

    struct TextBlock
    {
        QString title {};
        QString text {};
        bool operator==(const TextBlock&) const = default;
    };

    InvoiceDocumentBody() = delete;

    // `company` is the invoice's company profile; none reads as a German company.
    static QList<InfoRow> detailRows(const Invoice& invoice, const CompanyProfile* company);
    static QList<LineRow> lineRows(const Invoice& invoice);
    // The lines that are not page breaks: the count in the card's title.
    static int positionCount(const Invoice& invoice);
    static Totals totals(const Invoice& invoice, const CompanyProfile* company);
    static QList<TextBlock> texts(const Invoice& invoice, const CompanyProfile* company);

    // The archive line of an issued invoice with archive data, read from one decoding of the
    // archive; none otherwise.
    struct ArchiveStatus
    {
        // "Archiviert …", or the note that the archive cannot be read.
        QString text {};
        // "lock.doc" for a readable archive, "exclamationmark.triangle" otherwise.
        QString symbol {};
        bool operator==(const ArchiveStatus&) const = default;
    };
    static std::optional<ArchiveStatus> archiveStatus(const Invoice& invoice);
    // The invoice's company exists and is in Switzerland.
    static bool companyIsSwiss(const CompanyProfile* company);

    // The quantity in the current locale's digits (at most three decimals) and the unit word
    // inflected for it: "2,5 Stunden".
    static QString quantityText(double quantity, const QString& unit);
    // The label of the document discount: trimmed, at most 30 characters, "Rabatt" when empty.
    static QString discountLabel(const std::optional<QString>& label);
    // "Bar bezahlt am" when every payment was cash, else "Bezahlt am", then the date.
    static QString paidText(bool allCash, const QString& date);
};
