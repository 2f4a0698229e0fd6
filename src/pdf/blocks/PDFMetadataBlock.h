// The info block beside the address window: label and value rows of document number, date,
// references, service date or period, customer data and due date.
#pragma once

#include "pdf/design/PDFFont.h"

#include "store/Date.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/CompanyCountry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class CompanyProfile;
class PDFCanvas;
struct PDFPageLayout;
struct PDFStyleConfiguration;

struct PDFMetadataBlock
{
    enum class NumberKind { invoice, quote, orderConfirmation, deliveryNote, receipt, reminder };
    enum class SourceKind { quote, order, invoice };
    enum class OriginalInvoiceKind { corrected, cancelled, credited };

    struct Source
    {
        SourceKind kind = SourceKind::quote;
        QString reference;
    };
    struct OriginalInvoice
    {
        OriginalInvoiceKind kind = OriginalInvoiceKind::corrected;
        QString reference;
    };
    struct GoodsDelivery
    {
        // Expected when false, delivered when true.
        bool delivered = false;
        Date date;
    };
    struct Period
    {
        Date start;
        Date end;
    };
    struct SellerTaxID
    {
        QString label;
        QString value;
    };
    struct Row
    {
        QString label;
        QString value;
        bool operator==(const Row&) const = default;
    };

    // Drawn by the page renderer as part of the head, not as a row.
    QString title;
    NumberKind numberKind = NumberKind::invoice;
    QString documentNumber;
    Date documentDate;
    std::optional<Date> deliveryDate;
    std::optional<Period> servicePeriod;
    std::optional<QString> serviceDays;
    std::optional<QString> customerNumber;
    std::optional<QString> customerVATID;
    std::optional<QString> customerSIREN;
    std::optional<QString> purchaseOrderReference;
    std::optional<QString> contractReference;
    std::optional<QString> quoteReference;
    std::optional<QString> orderReference;
    std::optional<Source> source;
    std::optional<GoodsDelivery> goodsDelivery;
    std::optional<OriginalInvoice> originalInvoice;
    std::optional<Date> dueDate;
    std::optional<Date> validUntil;
    std::optional<SellerTaxID> sellerTaxID;
    CompanyCountry country = CompanyCountry::germany;
    std::optional<DocumentLanguage> language;

    // The rows that apply, in their fixed order.
    QList<Row> rows() const;
    // Draws the rows at the layout's info block position; returns the baseline the next row would
    // have had (the start when there are no rows).
    double draw(PDFCanvas& canvas, const PDFPageLayout& layout, const PDFStyleConfiguration& style) const;

    // The text broken at blanks into lines no wider than the width; a last line of one word takes
    // the previous line's last word along when that fits.
    static QStringList wrappedLines(const QString& text, const PDFFont& font, double maxWidth);
    // "RE-2026-001 vom 02.03.2026", or the number alone without a date.
    static QString correctedInvoiceLine(
        const QString& number, const std::optional<Date>& date, std::optional<DocumentLanguage> language);
    // The VAT number (else the tax number) of a company in Switzerland with its label; none elsewhere.
    static std::optional<SellerTaxID> swissSellerTaxID(
        const CompanyProfile& company, std::optional<DocumentLanguage> language);

    // 125 mm: the label column of the DIN placement; values 108 pt further right.
    static constexpr double dinLabelX = 354.33125;
    static constexpr double dinValueX = 462.33125;
    // 105 mm + 8 pt: the right-aligned block never reaches further left.
    static constexpr double rightAlignedMinimumX = 305.63825;
    // The service days row counts with at most this width when the right-aligned block is placed.
    static constexpr double serviceDaysCountedWidth = 160;
};
