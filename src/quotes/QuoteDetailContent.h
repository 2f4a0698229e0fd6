// What the quote detail shows of the quote itself, read-only and recomputed on every draw: the
// details, the positions with the lines the client did not order, the amounts with the order total,
// the internal margin rows and the legal notes, and the header and footer texts with their
// placeholders filled. Texts are final; the views only lay them out.
#pragma once

#include "invoices/InvoiceDocumentBody.h"
#include "store/Date.h"
#include "tax/CompanyCountry.h"

#include <QList>
#include <QString>
#include <QStringList>

class CompanyProfile;
class Invoice;
class Quote;

class QuoteDetailContent
{
public:
    QuoteDetailContent() = delete;

    using InfoRow = InvoiceDocumentBody::InfoRow;
    using LineRow = InvoiceDocumentBody::LineRow;
    using SummaryRow = InvoiceDocumentBody::SummaryRow;
    using TextBlock = InvoiceDocumentBody::TextBlock;

    struct Totals
    {
        QList<SummaryRow> rows;
        // The legal note and the flat-rate note, shown in orange under the rows.
        QStringList notes;
    };

    // Two-digit day and month and the full year in German order, whatever the document language.
    static QString dateText(const Date& date);
    // The company's country, read upper-cased; Germany without a profile or for an unknown code.
    static CompanyCountry country(const CompanyProfile* company);
    // "Angebotsnr." (with "Nr. folgt" while the number is not drawn), the dates, the references and
    // the taxation of the company's country.
    static QList<InfoRow> detailRows(const Quote& quote, const CompanyProfile* company);
    static QList<LineRow> lineRows(const Quote& quote);
    // The lines that are not page breaks (text lines count): the number in the card's title.
    static int positionCount(const Quote& quote);
    // The stored net, VAT and gross; the discount rows, the order total and the margin rows computed.
    static Totals totals(const Quote& quote, const CompanyProfile* company);
    // The deposits' sum (cancelled ones left out) and, when it exceeds the order total of a quote with
    // lines not ordered (else the quote's gross) by more than half a cent, the warning.
    struct Deposits
    {
        double sum = 0;
        std::optional<QString> warning;
    };
    static Deposits deposits(const Quote& quote, const QList<Invoice*>& depositInvoices);
    // "Abgerechnete Positionen" as "n von m", and the gross (net outside regular taxation) of the
    // lines still open, when there are any.
    struct Billed
    {
        QString billedLines;
        std::optional<SummaryRow> open;
    };
    static Billed billed(const Quote& quote);

    // "Kopftext" and "Fußtext" when not empty (blanks count as text), placeholders filled for the
    // quote's client in its document language.
    static QList<TextBlock> texts(const Quote& quote, const CompanyProfile* company);
};
