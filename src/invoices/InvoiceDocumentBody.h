// What the invoice detail shows of the document itself, read-only and recomputed on every draw:
// the data block, the positions, the totals with the paid or open amount, the header and footer
// texts and the archive line. Texts are final; the views only lay them out.
#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

class Client;
class CompanyProfile;
class Invoice;
class TaxMode;
class CompanyCountry;
struct DocumentPlaceholderContext;
struct EInvoiceAmounts;
struct MarginScheme;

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
        // Drawn dimmed with "nicht beauftragt" (a quote's line the client did not order).
        bool notOrdered = false;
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

    // ---- Shared with the quote detail ---------------------------------------------------------
    // The rows of a document's sorted lines: page breaks and text lines as they stand, each priced
    // line as `itemRow` makes it.
    template <typename Line, typename ItemRow>
    static QList<LineRow> lineRows(const QList<Line*>& lines, const ItemRow& itemRow)
    {
        QList<LineRow> rows;
        for (const Line* line : lines) {
            if (line->itemType() == QLatin1String("pageBreak"))
                rows.append({ .kind = LineRow::Kind::pageBreak });
            else if (line->itemType() == QLatin1String("text"))
                rows.append({ .kind = LineRow::Kind::text, .name = line->name() });
            else
                rows.append(itemRow(*line));
        }
        return rows;
    }
    // The lines that are not page breaks (text lines count).
    template <typename Line>
    static int positionCount(const QList<Line*>& lines)
    {
        return int(std::count_if(lines.cbegin(), lines.cend(),
            [](const Line* line) { return line->itemType() != QLatin1String("pageBreak"); }));
    }
    // "Zwischensumme" and the discount under its label, when the document discount takes anything.
    static QList<SummaryRow> discountRows(const EInvoiceAmounts& amounts, const std::optional<QString>& label);
    // "Marge (intern)" and the VAT it contains, when some line of the scheme has a purchase price.
    static QList<SummaryRow> marginRows(const std::optional<MarginScheme>& scheme);
    // The mode's legal note for the country, else the document's exemption note; none when empty.
    static std::optional<QString> legalNote(const TaxMode& mode, const CompanyCountry& country,
        const std::optional<QString>& exemptionNote);
    // "Kopftext" and "Fußtext" when not empty (blanks count as text), placeholders filled for the
    // client in the document language.
    static QList<TextBlock> texts(const std::optional<QString>& headerNote, const std::optional<QString>& footerNote,
        const Client* client, const std::optional<QString>& languageCode, const DocumentPlaceholderContext& context);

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
